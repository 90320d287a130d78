// net::hMessage: the handle through which the game writes and reads a
// network message. Init makes an infrastructure message while a service
// root exists and an ad-hoc one otherwise; an empty handle reads zeros.
#pragma once

#include <cstdint>

#include "net/hObject.h"
#include "net/tMessage.h"

namespace net {

class hMessage : public hOf<tMessage> {
 public:
  // The first type that belongs to the game.
  static constexpr uint8_t kType_Custom = 128;

  hMessage() = default;
  explicit hMessage(tMessage* pMessage) : hOf<tMessage>(pMessage) {}

  // Releases the current message and holds a new writable one with only
  // the type byte; empty when no memory is left.
  void Init(uint8_t type);
  // The type byte; 0 for an empty handle.
  uint8_t GetType() const;
  // Append a field; nothing for an empty handle.
  void Set8(uint8_t value);
  void Set32(uint32_t value);
  void Set64(uint64_t value);
  void SetBlob(const void* pData, uint32_t length);
  // Read the next field; an empty handle stores 0.
  void Get8(uint8_t* pValue);
  void Get32(uint32_t* pValue);
  void Get64(uint64_t* pValue);
  // *pLength: the capacity on entry, the bytes stored on return; an empty
  // handle zero-fills the whole capacity and leaves the length.
  void GetBlob(void* pBuffer, uint32_t* pLength);
  // The bytes not read yet of a received message; 0 for an empty handle.
  uint32_t GetUnread() const { return Get() ? Get()->GetUnread() : 0; }
  // The member the message was received from; 0 for an empty handle or a
  // message not received.
  uint64_t GetSender() const { return Get() ? Get()->GetSender() : 0; }

  hMessage& operator=(tMessage* pMessage) {
    Reset(pMessage);
    return *this;
  }
};

}  // namespace net
