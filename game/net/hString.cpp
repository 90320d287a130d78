#include "net/hString.h"

#include <cstring>

namespace net {

void hString::Init(const char* pText) {
  Done();
  if (!pText) pText = "";
  const size_t length = std::strlen(pText);
  // Texts of the layer are short; one past 32 bits is refused outright.
  if (length > UINT32_MAX - 1) return;
  Reset(tString::Create((uint32_t)length, pText));
}

const char* hString::GetText() const { return IsValid() ? Get()->GetText() : ""; }

uint32_t hString::GetSize() const { return IsValid() ? Get()->GetSize() : 0; }

bool hString::Cmp(const hString& other) const {
  if (!IsValid() || !other.IsValid()) return IsValid() == other.IsValid();
  return *Get() == *other.Get();
}

}  // namespace net
