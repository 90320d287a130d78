/*
 * Keeps a growable list of container references in storage of its own. Adding goes through Grow,
 * which reserves room by way of SetSize; assignment sizes the array first and then fills the
 * slots. Setting a slot to null releases its reference, and shrinking, erasing and freeing rely on
 * this.
 */
#include "XCtr/ZymCtrArray.h"

#include "XCtr/XContainer.h"

ZymCtrArrayBase::ZymCtrArrayBase(const ZymCtrArrayBase& other) { *this = other; }

ZymCtrArrayBase& ZymCtrArrayBase::operator=(const ZymCtrArrayBase& other) {
  if (this == &other) return *this;
  SetSize((int32_t)other.m_nSize);
  for (uint32_t i = 0; i < other.m_nSize; ++i) m_pElements[i] = other.m_pElements[i];
  return *this;
}

void ZymCtrArrayBase::ReleaseData() {
  for (uint32_t i = m_nCapacity; i-- > 0;) m_pElements[i] = nullptr;
  delete[] m_pElements;
  m_pElements = nullptr;
  m_nSize = 0;
  m_nCapacity = 0;
  m_nStep = 4;
}

int32_t ZymCtrArrayBase::SetSize(int32_t n) {
  // The capacity is kept in 16 bits.
  ZYM_ASSERT(n >= 0 && n <= 0xFFFF);
  uint32_t size = (uint32_t)n;
  if (m_nCapacity >= size) {
    for (uint32_t i = size; i < m_nSize; ++i) m_pElements[i] = nullptr;
    m_nSize = size;
    return n;
  }
  ZymPtr<XContainer>* pNew = new ZymPtr<XContainer>[size];
  for (uint32_t i = 0; i < m_nSize; ++i) pNew[i] = m_pElements[i];
  for (uint32_t i = m_nCapacity; i-- > 0;) m_pElements[i] = nullptr;
  delete[] m_pElements;
  m_pElements = pNew;
  m_nSize = size;
  m_nCapacity = (uint16_t)size;
  return n;
}

void ZymCtrArrayBase::Grow(uint32_t n) {
  if (m_nCapacity >= n) return;
  uint32_t step = m_nStep;
  // After the growth to 32768 elements the doubled step no longer fits.
  ZYM_ASSERT(step != 0 && (step & (step - 1)) == 0);
  uint32_t size = m_nSize;
  // Rounds to the multiple of the step above n: from empty, n 1 with step 4 gives 4, then n 5 with
  // step 8 gives 8. SetSize also changes the size, so the old one is put back below.
  SetSize((int32_t)((n + step) & ~(step - 1)));
  m_nStep = (uint16_t)(step * 2);
  m_nSize = size;
}

void ZymCtrArrayBase::Erase(ZymPtr<XContainer>* pFirst, ZymPtr<XContainer>* pLast) {
  ZYM_ASSERT(m_pElements <= pFirst && pFirst <= pLast && pLast <= m_pElements + m_nSize);
  for (ZymPtr<XContainer>* p = pFirst; p != pLast; ++p) *p = nullptr;
  ZymPtr<XContainer>* pEnd = m_pElements + m_nSize;
  // With 5 elements and slots 1 and 2 erased, 3 and 4 move down and the size becomes 3.
  ZymPtr<XContainer>* pDst = pFirst;
  // Moving leaves the vacated slots at the end null without releasing
  // anything twice.
  for (ZymPtr<XContainer>* p = pLast; p != pEnd; ++p, ++pDst) *pDst = static_cast<ZymPtr<XContainer>&&>(*p);
  m_nSize -= (uint32_t)(pLast - pFirst);
}
