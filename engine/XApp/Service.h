// Service: the task kind of long-lived managers (the timer service, the input
// service, the game's services). In quantised scheduling its Update answers 0
// by default, which keeps it on the per-frame list.
#pragma once

#include "XApp/BaseTask.h"
#include "XApp/XServiceClass.h"

ZYM_DECLARE_CLASS(Service);

class Service : public BaseTask {
  ZYM_CLASS_EX(Service, XServiceClass);

 public:
  int32_t Update(uint32_t time) override;
};
