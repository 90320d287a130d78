/*
 * Packs flags 32 to a word and searches them a word at a time. No flag of a given value lies below
 * that value's hint: setting a flag can only lower a hint, and a search from the front moves it up
 * to the match.
 */
#include "Xrm/FlagList.h"

#include <bit>

#include "XBase/ZymBase.h"

uint32_t FlagList::AddFlag(bool value) {
  uint32_t index = m_nCount;
  if (index / 32 + 1 > m_words.size()) m_words.push_back(0);
  // The count goes up first because SetFlag asserts that the index is below it.
  ++m_nCount;
  SetFlag(index, value);
  return index;
}

void FlagList::SetFlag(uint32_t index, bool value) {
  ZYM_ASSERT(index < m_nCount);
  uint32_t& word = m_words[index / 32];
  uint32_t bit = 1u << (index % 32);
  if (value) {
    word |= bit;
    if (index < m_nFirstSet) m_nFirstSet = index;
  } else {
    word &= ~bit;
    if (index < m_nFirstClear) m_nFirstClear = index;
  }
}

bool FlagList::GetFlag(uint32_t index) const {
  ZYM_ASSERT(index < m_nCount);
  return (m_words[index / 32] >> (index % 32) & 1u) != 0;
}

bool FlagList::FindFirstFlag(bool value, uint32_t& index) {
  if (m_nCount == 0) return false;
  uint32_t& hint = value ? m_nFirstSet : m_nFirstClear;
  if (hint < m_nCount && GetFlag(hint) == value) {
    index = hint;
    return true;
  }
  // The hint is advanced in place; with no match left it becomes kNone, which any later SetFlag of
  // this value undercuts.
  if (FindNextFlag(value, hint)) {
    index = hint;
    return true;
  }
  index = kNone;
  return false;
}

bool FlagList::FindNextFlag(bool value, uint32_t& index) const {
  if (index >= m_nCount) return false;
  uint32_t start = index + 1;
  index = kNone;
  if (start >= m_nCount) return false;
  size_t words = m_words.size();
  for (size_t w = start / 32; w < words; ++w) {
    uint32_t bits = value ? m_words[w] : ~m_words[w];
    // In the first word only the bits from the start on count.
    if (w == start / 32) bits &= ~0u << (start % 32);
    if (bits == 0) continue;
    // Bit 3 of word 1 gives 35. Unused bits of the last word can match too, hence the check
    // against the count.
    uint32_t found = (uint32_t)w * 32 + (uint32_t)std::countr_zero(bits);
    if (found >= m_nCount) return false;
    index = found;
    return true;
  }
  return false;
}

void FlagList::SetNumFlags(uint32_t count, bool value) {
  if (count == 0) {
    std::vector<uint32_t>().swap(m_words);
    m_nCount = 0;
    m_nFirstClear = 0;
    m_nFirstSet = 0;
    return;
  }
  // Every flag takes the value, the old ones too, so that both hints hold.
  m_words.assign((count - 1) / 32 + 1, value ? ~0u : 0u);
  m_nCount = count;
  m_nFirstSet = value ? 0 : count;
  m_nFirstClear = value ? count : 0;
}
