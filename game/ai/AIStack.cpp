/*
 * Keeps command ids in a fixed array under m_iTop, which is -1 when empty. A refused push sets
 * m_bOverflow, which lasts until clear or a successful Set.
 */
#include "ai/AIStack.h"

#include <cstring>

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

bool AIStack::push(uint32_t id, const char* pName) {
  if (m_iTop + 1 >= (int32_t)kMaxEntries) {
    // Logs only the first refusal.
    if (!m_bOverflow) {
      g_PlobsVAZ_LogContext.Error().PrintF("AIStack: full (%u entries), %s (0x%x) not pushed\n", kMaxEntries,
                                           pName ? pName : "?", (unsigned)id);
    }
    m_bOverflow = true;
    return false;
  }
  m_Entries[++m_iTop] = id;
  return true;
}

void AIStack::pop(uint32_t n) {
  // Popping more than is held just empties the stack.
  const uint32_t held = size();
  m_iTop -= (int32_t)(n < held ? n : held);
}

// Depth 0 is the top and -1 the entry below; anything outside gives 0xFFFFFFFF.
uint32_t AIStack::top(int32_t depth) const {
  if (depth > 0) return 0xFFFFFFFFu;
  const int32_t index = m_iTop + depth;
  return index >= 0 ? m_Entries[index] : 0xFFFFFFFFu;
}

void AIStack::clear() {
  std::memset(m_Entries, 0, sizeof(m_Entries));
  m_iTop = -1;
  m_bOverflow = false;
}

bool AIStack::Set(const uint32_t* pEntries, int32_t top) {
  if (top < -1 || top >= (int32_t)kMaxEntries) return false;
  // Copies the whole array, so pEntries must be full size whatever top is.
  std::memcpy(m_Entries, pEntries, sizeof(m_Entries));
  m_iTop = top;
  m_bOverflow = false;
  return true;
}
