/*
 * Stores and frees the list's text copies, moving just the pointers when the array grows.
 */
#include "core/OptionNames.h"

#include <cstring>

#include "XBase/ZymBase.h"

OptionNames::OptionNames(unsigned) {}

OptionNames::~OptionNames() {
  for (char** pp = m_ppFirst; pp != m_ppLast; ++pp) delete[] * pp;
  delete[] m_ppFirst;
}

void OptionNames::PushBack(const char* pText) {
  ZYM_ASSERT(pText != nullptr);
  size_t length = std::strlen(pText) + 1;
  char* pCopy = new char[length];
  std::memcpy(pCopy, pText, length);
  if (m_ppLast == m_ppEnd) {
    uint32_t n = GetCount();
    // The n + 1 floor keeps small lists growing: for n = 1, 1 + 1 / 2 is still 1, so 2 is taken.
    uint32_t grown = n + n / 2 > n + 1 ? n + n / 2 : n + 1;
    char** ppArray = new char*[grown];
    for (uint32_t i = 0; i < n; ++i) ppArray[i] = m_ppFirst[i];
    delete[] m_ppFirst;
    m_ppFirst = ppArray;
    m_ppLast = ppArray + n;
    m_ppEnd = ppArray + grown;
  }
  *m_ppLast++ = pCopy;
}
