// net::hEvent: the handle of an inbox event, through which the message
// screens show an event and mark it read.
#pragma once

#include <cstdint>

#include "net/hObject.h"
#include "net/hString.h"
#include "net/tEvent.h"

namespace net {

class hEvent : public hOf<tEvent> {
 public:
  hEvent() = default;
  explicit hEvent(tEvent* pEvent) : hOf<tEvent>(pEvent) {}
  using hOf<tEvent>::operator=;

  // 0, empty names and false for an empty handle.
  uint32_t GetCode() const { return Get() ? Get()->GetCode() : 0; }
  hString GetSenderName() const { return hString(Get() ? Get()->GetSenderName() : nullptr); }
  hString GetClanName() const { return hString(Get() ? Get()->GetClanName() : nullptr); }
  bool HasBeenRead() const { return Get() && Get()->HasBeenRead(); }
  void MarkAsRead() {
    if (tEvent* p = Get()) p->MarkAsRead();
  }
};

}  // namespace net
