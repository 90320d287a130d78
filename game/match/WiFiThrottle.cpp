/*
 * Sets the game's speed from the distance between the game clock and the goal, the time up to
 * which input is available. Reset sets the thresholds, SetMode and SetGoal supply the inputs, and
 * each Update picks a rate that SetRate applies.
 */
#include "match/WiFiThrottle.h"

#include <algorithm>

#include "flow/FlowEngine.h"
#include "flow/GameFlowService.h"
#include "flow/PauseUtil.h"
#include "tasks/TaskMan.h"

namespace WiFiThrottle {

namespace {

float g_rate = 1.0f;
uint32_t g_goal = 0;
eMode g_mode = kMode_Normal;
uint32_t g_goal_delay = 2000;
uint32_t g_halt_enter = 1000;
uint32_t g_halt_leave = 4000;

uint32_t GameClock() { return TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uGameClock : 0; }

// The buffered time in units of the target delay.
float Buffered(uint32_t clock) { return (float)(g_goal - clock) / (float)g_goal_delay; }

}  // namespace

void Reset(uint32_t delay) {
  // A delay of 0 would divide by zero below; the smallest delay is 1 ms.
  g_goal_delay = std::max(delay, 1u);
  // With a delay of 1000 the game pauses below 500 buffered and resumes above 2000. The gap keeps
  // it from flipping between the two.
  g_halt_leave = 2 * delay;
  g_halt_enter = delay >= 80 ? delay / 2 : 40;
  g_mode = kMode_Normal;
  SetRate(1.0f);
}

// Modes other than halt change the rate only at the next Update.
void SetMode(eMode mode) {
  g_mode = mode;
  if (mode == kMode_Halt) SetRate(0.0f);
}

void SetGoal(uint32_t time) { g_goal = time; }

void SetTime(uint32_t time) {
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->m_uGameClock = time;
}

bool IsPaused() { return g_rate == 0.0f; }

// PauseUtil is called only when the rate moves to or from 0, so the repeated calls from Update do
// not stack up pauses.
void SetRate(float rate) {
  if (rate != 0.0f) {
    if (g_rate == 0.0f && GameFlowService::Running()) PauseUtil::Leave();
    g_rate = rate;
    FlowEngine::SetTimeScale(rate);
  } else {
    if (g_rate != 0.0f && GameFlowService::Running()) PauseUtil::Enter();
    g_rate = 0.0f;
    FlowEngine::SetTimeScale(1.0f);
  }
}

void Update() {
  const uint32_t c = GameClock();
  switch (g_mode) {
    case kMode_Normal:
      SetRate(1.0f);
      break;
    case kMode_Follow:
      if (IsPaused()) {
        SetRate(c + g_halt_leave < g_goal ? 1.0f : 0.0f);
      } else if (g_goal < c + g_halt_enter) {
        SetRate(0.0f);
      } else {
        // The pause test above has ruled out a goal behind the clock, whose unsigned difference in
        // Buffered would wrap to a huge value.
        const float r = std::clamp(Buffered(c), 0.5f, 3.0f);
        // A rise covers 15% of the gap per step: from 1.0 toward 2.0 the next rate is 1.15. A fall
        // is taken at once, since the buffer is running low.
        SetRate(g_rate < r ? (g_rate * 850.0f + r * 150.0f) / 1000.0f : r);
      }
      break;
    case kMode_Drain:
      // Here the rate eases both up and down. The cap of 450 is a target of 3 times the weight of
      // 150. Once less than the target delay is left, the rest plays at normal speed without a
      // pause.
      if (g_goal >= c + g_goal_delay)
        SetRate((g_rate * 850.0f + std::min(Buffered(c) * 150.0f, 450.0f)) / 1000.0f);
      else
        SetRate(1.0f);
      break;
    case kMode_Halt:
      SetRate(0.0f);
      break;
  }
}

float GetRate() { return g_rate; }
eMode GetMode() { return g_mode; }
uint32_t GetGoal() { return g_goal; }
uint32_t GetHaltEnter() { return g_halt_enter; }
uint32_t GetHaltLeave() { return g_halt_leave; }

}  // namespace WiFiThrottle
