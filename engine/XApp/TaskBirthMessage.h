// TaskBirthMessage: sent at once to a task when it is added to the task tree;
// it carries the task's new id. Bit 31 of the id field flags the birth.
#pragma once

#include "XApp/Message.h"

class TaskBirthMessage : public Message {
 public:
  static constexpr uint32_t kFlagBit = 0x80000000u;

  explicit TaskBirthMessage(uint32_t id) : Message(kMsgTaskBirth), m_uId(id) {}

  // The id with the flag bit cleared.
  uint32_t GetTaskId() const { return m_uId & ~kFlagBit; }
  bool IsFlagged() const { return (m_uId & kFlagBit) != 0; }
  uint32_t GetRawId() const { return m_uId; }

 private:
  uint32_t m_uId;
};
