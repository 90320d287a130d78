// net::tString: a text object of the network layer. The text is fixed at
// creation and lives in the same block as the object, directly behind its
// fields. Two strings are equal when their sizes are equal and the texts
// compare equal without regard to letter case.
#pragma once

#include <cstdint>

#include "net/tObject.h"

namespace net {

class tString final : public tObject {
 public:
  // A string holding a copy of the first size bytes of the text (which
  // holds at least that many), zero-terminated; null when no memory is
  // left.
  static tString* Create(uint32_t size, const char* pText);

  const char* GetText() const { return reinterpret_cast<const char*>(this + 1); }
  uint32_t GetSize() const { return m_size; }

  bool operator==(const tString& other) const;
  bool operator!=(const tString& other) const { return !(*this == other); }

  bool IsKindOf(eClassId id) const override;
  // Frees the single block of object and text.
  void OnFinalDecRef() override;

 private:
  explicit tString(uint32_t size) : m_size(size) {}

  uint32_t m_size;
};

}  // namespace net
