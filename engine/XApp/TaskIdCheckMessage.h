// TaskIdCheckMessage: asks a task to confirm that it carries a given id. The
// task asserts that the id is its own and sets the answer byte.
#pragma once

#include "XApp/Message.h"

class TaskIdCheckMessage : public Message {
 public:
  explicit TaskIdCheckMessage(uint32_t id) : Message(kMsgTaskIdCheck), m_uId(id) {}

  uint32_t GetTaskId() const { return m_uId; }
  bool GetAnswer() const { return m_bAnswer != 0; }
  // Written by the task that receives the message.
  void SetAnswer() const { m_bAnswer = 1; }

 private:
  uint32_t m_uId;
  mutable uint8_t m_bAnswer = 0;
};
