// TimerService: publishes the task manager's logic time as the engine's
// current game time, which every task reads through BaseTask::GetCurrentTime.
// It runs every 10 ms of logic time.
#pragma once

#include "XApp/Service.h"

ZYM_DECLARE_CLASS(TimerService);

class TimerService : public Service {
  ZYM_CLASS_EX(TimerService, XServiceClass);

 public:
  // The current game time in milliseconds; 0 whenever a timer service is
  // created.
  static uint32_t c_tCurrentGameTime;

  TimerService();

  uint32_t GetUpdateType() override;
  int32_t Update(uint32_t time) override;
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
};
