/*
 * Keeps the live entries at indices 0 to m_iTop, so pushing and popping only move that index and
 * popped values stay in the array.
 */
#include "golf/AIStack.h"

#include <cstring>

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

bool AIStack::push(uint32_t value, const char*) {
  if (m_iTop + 1 >= (int32_t)kCapacity) {
    g_PlobsVAZ_LogContext.Warning().PrintF("AIStack: full at %u entries; %u is not pushed\n", (unsigned)kCapacity,
                                           (unsigned)value);
    m_bOverflow = true;
    return false;
  }
  m_Entries[++m_iTop] = value;
  return true;
}

void AIStack::pop(int32_t count) {
  if (count <= 0) return;
  m_iTop = count > m_iTop ? -1 : m_iTop - count;
}

uint32_t AIStack::top(int32_t depth) const {
  const int32_t i = m_iTop + depth;
  // A positive depth would reach above the top into stale entries, so it gives 0 like a depth
  // below the bottom.
  return depth <= 0 && i >= 0 ? m_Entries[i] : 0u;
}

bool AIStack::Set(const uint32_t* pEntries, int32_t top) {
  if (top < -1 || top >= (int32_t)kCapacity) return false;
  // All 256 entries are copied whatever the top index is, so the source must be a full-size array.
  std::memcpy(m_Entries, pEntries, sizeof(m_Entries));
  m_iTop = top;
  m_bOverflow = false;
  return true;
}
