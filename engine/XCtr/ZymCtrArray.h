// A small growable array of counted container references for engine code
// that keeps lists of containers outside container fields (an action's
// default attributes, the render manager's defaults, proxy records). Each
// array owns its references; nothing is shared or copied on write. The
// capacity grows by a step that starts at 4 and doubles with every growth,
// so an array holds at most 32768 elements.
#pragma once

#include "XBase/ZymPtr.h"

class XContainer;

class ZymCtrArrayBase {
 public:
  ZymCtrArrayBase() = default;
  // A copy holds its own reference to every element.
  ZymCtrArrayBase(const ZymCtrArrayBase& other);
  ZymCtrArrayBase& operator=(const ZymCtrArrayBase& other);
  ~ZymCtrArrayBase() { ReleaseData(); }

  // Releases every element and frees the storage: size 0, capacity 0,
  // step 4.
  void ReleaseData();
  // Within the capacity, drops (releases) the elements from n on; beyond
  // it, moves to exactly n allocated elements. Returns the new size.
  int32_t SetSize(int32_t n);
  // Makes the capacity at least n: the multiple of the step above n. The
  // size is unchanged.
  void Grow(uint32_t n);
  // Removes and releases the elements in [pFirst, pLast), keeping the order
  // of the others.
  void Erase(ZymPtr<XContainer>* pFirst, ZymPtr<XContainer>* pLast);

  uint32_t GetSize() const { return m_nSize; }
  uint32_t size() const { return m_nSize; }
  uint32_t GetCapacity() const { return m_nCapacity; }
  uint32_t GetGrowthStep() const { return m_nStep; }
  ZymPtr<XContainer>& operator[](uint32_t i) { return m_pElements[i]; }
  const ZymPtr<XContainer>& operator[](uint32_t i) const { return m_pElements[i]; }
  ZymPtr<XContainer>* begin() { return m_pElements; }
  ZymPtr<XContainer>* end() { return m_pElements + m_nSize; }

 protected:
  uint32_t m_nSize = 0;
  uint16_t m_nCapacity = 0;
  uint16_t m_nStep = 4;
  ZymPtr<XContainer>* m_pElements = nullptr;
};

// The typed array of references to containers of class T.
template <class T>
class ZymCtrArray : public ZymCtrArrayBase {
 public:
  void push_back(T* p) {
    Grow(m_nSize + 1);
    m_pElements[m_nSize] = p;
    ++m_nSize;
  }
  T* GetAt(uint32_t i) const { return static_cast<T*>(m_pElements[i].Get()); }
};
