// net::hTaskOf: the handle form of every task of the network layer: the
// object handle with the task's queries. An empty handle is never busy,
// always dead and reports result 0. The object class may still be only
// declared where a handle is merely held or released.
#pragma once

#include <cstdint>

#include "net/hObject.h"
#include "net/tTask.h"

namespace net {

template <class T>
class hTaskOf : public hOf<T> {
 public:
  hTaskOf() = default;
  explicit hTaskOf(T* pTask) : hOf<T>(pTask) {}

  // The task is working (kState_Unstable).
  bool IsBusy() const { return Task() && Task()->IsInState(tTask::kState_Unstable); }
  // The task is closed; true for an empty handle.
  bool IsDead() const { return !Task() || Task()->IsInState(tTask::kState_Closed); }
  void Kill() {
    if (tTask* pTask = Task()) pTask->Kill();
  }
  int32_t GetResult() const { return Task() ? Task()->GetResult() : 0; }

 private:
  tTask* Task() const { return static_cast<tTask*>(this->GetObject()); }
};

// The handle of a task of any class.
class hTask : public hTaskOf<tTask> {
 public:
  hTask() = default;
  explicit hTask(tTask* pTask) : hTaskOf<tTask>(pTask) {}
};

}  // namespace net
