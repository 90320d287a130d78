/*
 * Remembers reported names as hashes in a fixed table searched linearly; two names with the same
 * key count as one.
 */
#include "base/MissedNames.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

uint32_t MissedNames::KeyOf(const char* pName) {
  uint32_t h = 5381u;
  if (!pName) return h;
  // "a" gives 5381 * 33 = 177573, then ^ 97 = 177604. The cast keeps bytes above 127 from being
  // sign-extended.
  for (const char* p = pName; *p; ++p) h = (h * 33u) ^ (uint8_t)*p;
  return h;
}

bool MissedNames::FirstMiss(uint32_t key) {
  for (uint32_t i = 0; i < m_nCount; ++i)
    if (m_Keys[i] == key) return false;
  if (m_nCount == kMaxNames) {
    if (!m_bFullReported)
      g_PlobsVAZ_LogContext.Warning().PrintF("MissedNames: %u missing names reported; further ones are not\n",
                                             kMaxNames);
    m_bFullReported = true;
    return false;
  }
  m_Keys[m_nCount++] = key;
  return true;
}

void MissedNames::Clear() {
  m_nCount = 0;
  m_bFullReported = false;
}
