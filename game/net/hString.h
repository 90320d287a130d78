// net::hString: the handle of a network text object (tString). An empty
// handle reads as the empty text.
#pragma once

#include <cstdint>

#include "net/hObject.h"
#include "net/tString.h"

namespace net {

class hString : public hOf<tString> {
 public:
  hString() = default;
  explicit hString(tString* pString) : hOf<tString>(pString) {}

  // Releases the current string and holds a new copy of the text (none
  // gives the empty string); empty when no memory is left.
  void Init(const char* pText);
  // The text, or "" for an empty handle.
  const char* GetText() const;
  // The size, or 0 for an empty handle.
  uint32_t GetSize() const;
  // Two empty handles are equal, an empty and a full one are not; else the
  // strings' own comparison.
  bool Cmp(const hString& other) const;

  hString& operator=(tString* pString) {
    Reset(pString);
    return *this;
  }
};

}  // namespace net
