// net::tMessage: a typed network message, one type byte followed by the
// fields its writer appended in order, with no tags and no gaps: flags and
// 8-bit values as one byte, 16-, 32- and 64-bit values little-endian, byte
// blocks as a 32-bit little-endian length and the bytes. Two encodings of
// the same bytes exist: tMessageInfra while a service root runs, and
// tMessageAdhoc for the ad-hoc streams. Reads of a message built from
// received bytes never go past those bytes.
#pragma once

#include <cstdint>

#include "net/tObject.h"

namespace net {

class tMessage : public tObject {
 public:
  // Answers kClass_Message (and kClass_Object) for both encodings.
  bool IsKindOf(eClassId id) const override;

  virtual bool IsWritable() const = 0;
  virtual uint8_t GetType() = 0;
  virtual void Set1(bool value) = 0;
  virtual void Get1(bool* pValue) = 0;
  virtual void Set8(uint8_t value) = 0;
  virtual void Get8(uint8_t* pValue) = 0;
  virtual void Set16(uint16_t value) = 0;
  virtual void Get16(uint16_t* pValue) = 0;
  virtual void Set32(uint32_t value) = 0;
  virtual void Get32(uint32_t* pValue) = 0;
  virtual void Set64(uint64_t value) = 0;
  virtual void Get64(uint64_t* pValue) = 0;
  virtual void SetBlob(const void* pData, uint32_t length) = 0;
  // On entry *pLength is the buffer's capacity; on return the number of
  // bytes stored. The part of the block that does not fit is skipped.
  virtual void GetBlob(void* pBuffer, uint32_t* pLength) = 0;
  // The bytes of a readable message not read yet (0 for a writable one),
  // so that a reader can check a message's length before trusting it.
  virtual uint32_t GetUnread() const { return 0; }

  // The member the message came from, set by whoever received it: the
  // peer a packet was read from, the local player for a message looped
  // back, the stream's member in ad-hoc mode. 0 for a message not
  // received. Receivers judge a message by this, never by its fields.
  uint64_t GetSender() const { return m_sender; }
  void SetSender(uint64_t sender) { m_sender = sender; }

 private:
  uint64_t m_sender = 0;
};

}  // namespace net
