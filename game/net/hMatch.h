// net::hMatch: the handle through which the game reads a match record.
#pragma once

#include <cstdint>

#include "net/hDataPage.h"
#include "net/hObject.h"
#include "net/tMatch.h"

namespace net {

class hMatch : public hOf<tMatch> {
 public:
  hMatch() = default;
  explicit hMatch(tMatch* pMatch) : hOf<tMatch>(pMatch) {}
  using hOf<tMatch>::operator=;

  // The match as a page (empty for an empty handle).
  hDataPage GetDataPage() const { return hDataPage(Get()); }
  // 0 for an empty handle.
  int32_t GetUsedSlots() const { return Get() ? Get()->GetUsedSlots() : 0; }
  int32_t GetOpenSlots() const { return Get() ? Get()->GetOpenSlots() : 0; }
};

}  // namespace net
