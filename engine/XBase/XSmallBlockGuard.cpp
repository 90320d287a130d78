#include "XBase/XSmallBlockGuard.h"

#include <cstring>

namespace {

// The marker in front of a live block and of a block given back.
constexpr uint32_t kLiveMarker = 0x4C42534Cu;
constexpr uint32_t kFreeMarker = 0x46425346u;

// The known bytes after a live block's end: each differs from its
// neighbours and from the free fill, so that a run of any one byte written
// over them is seen.
inline uint8_t BackByte(size_t i) { return (uint8_t)(0xA1 + i * 3); }

inline size_t Used(size_t size) { return size ? size : 1; }

uint32_t ReadMarker(const char* pRaw) {
  uint32_t marker;
  std::memcpy(&marker, pRaw, sizeof marker);
  return marker;
}

uint64_t ReadSize(const char* pRaw) {
  uint64_t size;
  std::memcpy(&size, pRaw + 8, sizeof size);
  return size;
}

void WriteFront(char* pRaw, uint32_t marker, uint64_t size) {
  std::memcpy(pRaw, &marker, sizeof marker);
  const uint32_t inverse = ~marker;
  std::memcpy(pRaw + 4, &inverse, sizeof inverse);
  std::memcpy(pRaw + 8, &size, sizeof size);
}

std::atomic<uint32_t> l_nextThread{0};

}  // namespace

XSmallBlockGuard::eDamage XSmallBlockGuard::CheckFree(const void* pRaw, size_t capacity) {
  const char* p = static_cast<const char*>(pRaw);
  if (capacity < kFront + 1 + kBack || ReadMarker(p) != kFreeMarker) return kDamage_None;
  const uint64_t size = ReadSize(p);
  // The size recorded is that of the block given back there last, which
  // fitted the same block: one that does not fit is damage too.
  if (size == 0 || size > capacity - kFront - kBack) return kDamage_WhileFree;
  const uint8_t* pFill = reinterpret_cast<const uint8_t*>(p + kFront);
  for (size_t i = 0; i < size + kBack; ++i) {
    if (pFill[i] != kFreeFill) return kDamage_WhileFree;
  }
  return kDamage_None;
}

void* XSmallBlockGuard::Mark(void* pRaw, size_t size) {
  char* p = static_cast<char*>(pRaw);
  WriteFront(p, kLiveMarker, size);
  uint8_t* pBack = reinterpret_cast<uint8_t*>(p + kFront + Used(size));
  for (size_t i = 0; i < kBack; ++i) pBack[i] = BackByte(i);
  return p + kFront;
}

XSmallBlockGuard::eDamage XSmallBlockGuard::Check(const void* pBlock, size_t size) {
  const char* p = static_cast<const char*>(pBlock) - kFront;
  uint32_t inverse;
  std::memcpy(&inverse, p + 4, sizeof inverse);
  if (ReadMarker(p) != kLiveMarker || inverse != ~kLiveMarker) return kDamage_Front;
  if (ReadSize(p) != size) return kDamage_Size;
  const uint8_t* pBack = reinterpret_cast<const uint8_t*>(p + kFront + Used(size));
  for (size_t i = 0; i < kBack; ++i) {
    if (pBack[i] != BackByte(i)) return kDamage_Back;
  }
  return kDamage_None;
}

void XSmallBlockGuard::Fill(void* pBlock, size_t size) {
  char* p = static_cast<char*>(pBlock) - kFront;
  WriteFront(p, kFreeMarker, Used(size));
  std::memset(p + kFront, kFreeFill, Used(size) + kBack);
}

const char* XSmallBlockGuard::DamageText(eDamage damage) {
  switch (damage) {
    case kDamage_None:
      return "no damage";
    case kDamage_Front:
      return "the marker in front of it was overwritten (or it is no live block)";
    case kDamage_Size:
      return "it was given back with another size than it was made with";
    case kDamage_Back:
      return "it was written past its end";
    case kDamage_WhileFree:
      return "it was written while it was free";
  }
  return "unknown damage";
}

uint32_t XSmallBlockGuard::ThreadNumber() {
  thread_local uint32_t t_number = 0;
  if (t_number == 0) t_number = l_nextThread.fetch_add(1, std::memory_order_relaxed) + 1;
  return t_number;
}

XSmallBlockGuard::eEntry XSmallBlockGuard::Enter() {
  const uint32_t number = ThreadNumber();
  const uint32_t inside = m_inside.fetch_add(1, std::memory_order_acq_rel);
  const uint32_t last = m_lastThread.exchange(number, std::memory_order_acq_rel);
  if (inside != 0) return kEntry_Concurrent;
  return last != 0 && last != number ? kEntry_NewThread : kEntry_Same;
}

void XSmallBlockGuard::Leave() { m_inside.fetch_sub(1, std::memory_order_acq_rel); }
