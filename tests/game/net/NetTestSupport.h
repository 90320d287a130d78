// What the network layer's tests share: the memory hooks installed over the
// C library heap (as start-up installs the engine allocator), and a spooler
// that keeps the layer's diagnostic text for the tests to read.
#pragma once

#include <cstdlib>
#include <string>

#include "net/hString.h"
#include "net/tDebug.h"
#include "net/tSetup.h"

namespace nettest {

inline std::string& Spooled() {
  static std::string s_text;
  return s_text;
}

inline void SpoolToString(const char* pText) { Spooled() += pText; }

inline void* Alloc(size_t size) { return std::malloc(size ? size : 1); }
inline void* Realloc(void* p, size_t size) { return std::realloc(p, size); }
inline void Free(void* p) { std::free(p); }
inline void* AlignedAlloc(size_t size, size_t) { return std::malloc(size ? size : 1); }
inline void* AlignedRealloc(void*, size_t, size_t) { return nullptr; }

// Installs all six hooks and the string spooler at the given level.
inline void InstallHooks(int32_t level = net::hDebug::kLevel_Spew) {
  net::tSetup& setup = net::tSetup::Get();
  setup.SetAlloc(&Alloc);
  setup.SetRealloc(&Realloc);
  setup.SetFree(&Free);
  setup.SetAlignedAlloc(&AlignedAlloc);
  setup.SetAlignedRealloc(&AlignedRealloc);
  setup.SetAlignedFree(&Free);
  net::tDebug::SetSpooler(&SpoolToString);
  net::tDebug::SetGlobalLevel(level);
  Spooled().clear();
}

// A string handle holding the text.
inline net::hString Text(const char* pText) {
  net::hString h;
  h.Init(pText);
  return h;
}

}  // namespace nettest
