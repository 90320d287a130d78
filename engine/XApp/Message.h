// Message: the base of every message sent to tasks. A message is a type code
// and whatever fields its type adds; it is taken from the message pool and
// handed to a task's HandleMessage. Messages are never destroyed one by one:
// the pool reuses their memory.
#pragma once

#include "XBase/ZymBase.h"

// Message types of the task base.
enum : uint16_t {
  kMsgTaskBirth = 64,
  kMsgTaskIdCheck = 65,
  kMsgTaskDeath = 66,
};
// Types with this bit set are registered messages; the rest of the type is
// the message index.
constexpr uint16_t kMsgRegisteredBit = 0x8000;

class Message {
 public:
  explicit Message(uint16_t type) : m_nType(type) {}

  // Whether the message was taken care of by other means; registered
  // messages are forwarded to the tasks interested in them only when this
  // returns false.
  virtual bool Delegate() const { return false; }

  uint16_t GetType() const { return m_nType; }

 protected:
  ~Message() = default;

 private:
  uint16_t m_nType;
};
