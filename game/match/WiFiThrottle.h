// WiFiThrottle: the playback speed of a follower in a networked match. The
// follower replays the lead's relayed pads about a target delay behind it;
// the throttle pauses the game when too little relayed input is left,
// resumes it when enough has arrived, and in between runs it at the
// buffered time divided by the target delay (between half and three times
// normal speed), rising gradually and falling at once. A static module: its
// state is module-wide.
#pragma once

#include <cstdint>

namespace WiFiThrottle {

enum eMode : uint32_t {
  kMode_Normal = 0,  // rate 1
  kMode_Follow = 1,  // replaying a lead's turn
  kMode_Drain = 2,   // the lead's turn is over: play out what is buffered
  kMode_Halt = 3,    // paused until the turn starts
};

// Target delay in ms; the pause threshold is half of it (40 below 80) and
// the resume threshold twice it. Mode normal at rate 1.
void Reset(uint32_t delay);
// Stores the mode; halt also pauses at once.
void SetMode(eMode mode);
// The game-clock time up to which relayed input is available.
void SetGoal(uint32_t time);
// Sets the game clock of the task manager.
void SetTime(uint32_t time);
bool IsPaused();
// 0 pauses the game (and sets the time scale back to 1); any other rate
// resumes it and becomes the application's time scale.
void SetRate(float rate);
// One step against the game clock.
void Update();

float GetRate();
eMode GetMode();
uint32_t GetGoal();
uint32_t GetHaltEnter();
uint32_t GetHaltLeave();

}  // namespace WiFiThrottle
