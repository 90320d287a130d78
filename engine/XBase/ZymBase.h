// Basic definitions shared by every engine unit: fixed-width types, the
// 32-bit status codes, GUIDs and the always-on invariant check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

typedef int32_t ZRESULT;

// General status codes.
constexpr ZRESULT ZYM_OK = 0;
constexpr ZRESULT ZYM_E_FAIL = (ZRESULT)0x80004005u;
constexpr ZRESULT ZYM_E_NOTIMPL = (ZRESULT)0x80004001u;
constexpr ZRESULT ZYM_E_NOINTERFACE = (ZRESULT)0x80004002u;
constexpr ZRESULT ZYM_E_POINTER = (ZRESULT)0x80004003u;
constexpr ZRESULT ZYM_E_INVALIDARG = (ZRESULT)0x80070057u;

// Stream status codes.
constexpr ZRESULT ZYM_E_ENDOFSTREAM = (ZRESULT)0x90000001u;
constexpr ZRESULT ZYM_E_SEEKORIGIN = (ZRESULT)0x90000002u;
constexpr ZRESULT ZYM_E_SEEKRANGE = (ZRESULT)0x90000003u;
constexpr ZRESULT ZYM_E_FILENOTOPEN = (ZRESULT)0x90000004u;

inline bool ZYM_SUCCEEDED(ZRESULT r) { return r >= 0; }
inline bool ZYM_FAILED(ZRESULT r) { return r < 0; }

// A 16-byte identifier. Equality and ordering compare the 16 bytes in memory
// order (Data1, Data2 and Data3 little-endian), unsigned, first byte first.
struct _GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};
static_assert(sizeof(_GUID) == 16, "GUIDs are 16 bytes");
typedef _GUID GUID;

inline int ZymCompareGuid(const _GUID& a, const _GUID& b) { return std::memcmp(&a, &b, sizeof(_GUID)); }
inline bool operator==(const _GUID& a, const _GUID& b) { return ZymCompareGuid(a, b) == 0; }
inline bool operator!=(const _GUID& a, const _GUID& b) { return ZymCompareGuid(a, b) != 0; }
inline bool operator<(const _GUID& a, const _GUID& b) { return ZymCompareGuid(a, b) < 0; }

// Builds a GUID from its text form 8-4-4-4-12 split into the usual fields:
// ZYM_GUID(0x5E1CD446, 0x48A3, 0x44FE, 0xA55A, 0xE247B8F5E713).
#define ZYM_GUID(d1, d2, d3, d4, d5)                                                                         \
  _GUID {                                                                                                    \
    (uint32_t)(d1), (uint16_t)(d2), (uint16_t)(d3), {                                                        \
      (uint8_t)((d4) >> 8), (uint8_t)(d4), (uint8_t)((uint64_t)(d5) >> 40), (uint8_t)((uint64_t)(d5) >> 32), \
          (uint8_t)((uint64_t)(d5) >> 24), (uint8_t)((uint64_t)(d5) >> 16), (uint8_t)((uint64_t)(d5) >> 8),  \
          (uint8_t)(d5)                                                                                      \
    }                                                                                                        \
  }

// Declares and defines a named GUID constant (CLSID_..., IID_..., GUID_...).
#define ZYM_DECLARE_GUID(name) extern const _GUID name
#define ZYM_DEFINE_GUID(name, d1, d2, d3, d4, d5) extern const _GUID name = ZYM_GUID(d1, d2, d3, d4, d5)

// Invariant violations stop the program whatever the build type.
[[noreturn]] void ZymAssertFailed(const char* expr, const char* file, int line);
#define ZYM_ASSERT(cond) ((cond) ? (void)0 : ZymAssertFailed(#cond, __FILE__, __LINE__))

// Everything runs on the game thread: the global mutex does nothing.
inline int32_t ZymAcquireGlobalMutex(uint32_t) { return 0; }
inline void ZymReleaseGlobalMutex() {}
// Whether a block may be used; only a null pointer is refused.
inline bool ZymIsValidAddress(const void* p, size_t, bool) { return p != nullptr; }
