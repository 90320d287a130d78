// TaskDeathMessage: sent at once to a task when it is removed from the task
// tree; the task forgets its id on it.
#pragma once

#include "XApp/Message.h"

class TaskDeathMessage : public Message {
 public:
  TaskDeathMessage() : Message(kMsgTaskDeath) {}
};
