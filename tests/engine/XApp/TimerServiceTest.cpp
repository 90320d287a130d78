// The timer service publishes the logic time as the current game time.
#include <gtest/gtest.h>

#include "TestTasks.h"
#include "XApp/TimerService.h"

namespace {

TEST(TimerService, RunsEveryTenMillisecondsOfLogicTime) {
  ZymPtr<TaskManager> m = MakeTaskManager(true);
  TimerService* timer = ZymCreate<TimerService>();
  EXPECT_EQ(timer->GetUpdateType(), 6u);
  m->AddTask(timer, TaskManager::kRootTaskId);
  // Listed for per-frame updates until its first one answers -1.
  const auto& perFrame = m->GetTaskTree()->GetScheduleState(TaskManager::TaskTree::kTaskCategoryService).m_PerFrame;
  EXPECT_EQ(perFrame.size(), 1u);
  // Published times are whole multiples of ten: 25 gives 20, 39 gives 30, and 40 is reached
  // exactly.
  uint32_t t = 25;
  m->Update(t);
  EXPECT_EQ(BaseTask::GetCurrentTime(), 20u);
  EXPECT_EQ(perFrame.size(), 0u);
  t = 39;
  m->Update(t);
  EXPECT_EQ(BaseTask::GetCurrentTime(), 30u);
  t = 40;
  m->Update(t);
  EXPECT_EQ(BaseTask::GetCurrentTime(), 40u);
}

TEST(TimerService, QuantisedUpdateAndANewTimerResetTheTime) {
  ZymPtr<TaskManager> m = MakeTaskManager(false);
  m->AddTask(ZymCreate<TimerService>(), TaskManager::kRootTaskId);
  uint32_t t = 55;
  m->Update(t);
  EXPECT_EQ(BaseTask::GetCurrentTime(), 50u);
  // Creating a second timer is enough to put the shared time back from 50 to 0; it is not added to
  // the manager.
  ZymPtr<TimerService> second = ZymCreate<TimerService>();
  EXPECT_EQ(BaseTask::GetCurrentTime(), 0u);
  // The rounding comes from the manager's schedule: called directly, Update publishes 7 as it
  // stands and answers 10, the step seen above.
  EXPECT_EQ(second->Update(7), 10);
  EXPECT_EQ(BaseTask::GetCurrentTime(), 7u);
  EXPECT_EQ(second->GraphicUpdate(8), -1);
}

}  // namespace
