// The fixed pool of one instance class: every instance object exists from
// the moment the pool is sized, so taking an instance and giving it back
// is only a pop or a push of its pool position on the stack of free
// positions. Each typed descriptor class keeps one pool as a class-wide
// member; the graphical resource manager reaches the seven pools by
// resource type through XInstancePoolBase.
#pragma once

#include <cstdint>
#include <new>

#include "XBase/ZymBase.h"
#include "Xrm/IXBaseResourceDescriptor.h"

class XResourceInstance;

class XInstancePoolBase {
 public:
  // Enters the pool as the one of its resource type.
  explicit XInstancePoolBase(ResourceDescriptorTypeEnum type);
  virtual ~XInstancePoolBase();
  XInstancePoolBase(const XInstancePoolBase&) = delete;
  XInstancePoolBase& operator=(const XInstancePoolBase&) = delete;

  // The pool of a resource type 0 to 6, or null when no class of that type
  // is part of the program.
  static XInstancePoolBase* GetPool(ResourceDescriptorTypeEnum type);

  // Every instance must be free. A new count destroys the old instances
  // (last first) and constructs count new ones, instance i with index i
  // and at stack position i; 0 leaves no storage.
  virtual void SetSize(uint16_t count) = 0;
  virtual XResourceInstance* GetInstanceAt(uint16_t index) = 0;

  uint16_t GetSize() const { return m_nSize; }
  uint16_t GetAvailable() const { return m_nAvailable; }
  uint16_t GetNumAllocated() const { return (uint16_t)(m_nSize - m_nAvailable); }

  // The position of the next free instance, popped from the stack; the
  // stack must not be empty.
  uint16_t Pop();
  // A free position back on the stack (it must be a position of the pool
  // and the stack must have room).
  void Push(uint16_t index);

 protected:
  uint16_t* m_pAvailable = nullptr;
  uint16_t m_nSize = 0;
  uint16_t m_nAvailable = 0;

 private:
  ResourceDescriptorTypeEnum m_eType;
};

// The pool of instances of class T (derived from XResourceInstance).
template <class T>
class XInstancePool : public XInstancePoolBase {
 public:
  explicit XInstancePool(ResourceDescriptorTypeEnum type) : XInstancePoolBase(type) {}
  ~XInstancePool() override { Free(); }

  void SetSize(uint16_t count) override {
    ZYM_ASSERT(m_nAvailable == m_nSize);
    if (count == m_nSize) return;
    Free();
    if (count == 0) return;
    m_pInstances = static_cast<T*>(::operator new(sizeof(T) * count));
    m_pAvailable = new uint16_t[count];
    for (uint16_t i = 0; i < count; ++i) {
      T* p = new (&m_pInstances[i]) T();
      p->SetInstanceIndex(i);
      m_pAvailable[i] = i;
    }
    m_nSize = count;
    m_nAvailable = count;
  }

  XResourceInstance* GetInstanceAt(uint16_t index) override { return Get(index); }

  // The first position at or after start whose instance is in use by the
  // descriptor, or -1.
  int FindLive(const IXBaseResourceDescriptor* pDescriptor, int start) {
    for (int i = start; i < (int)m_nSize; ++i) {
      T* p = Get((uint16_t)i);
      if (p->IsUsed() && p->GetDescriptor() == pDescriptor) return i;
    }
    return -1;
  }
  // The descriptor's live instance at index, moving index on to the next
  // one (-1 after the last); null once index is -1.
  T* NextLive(const IXBaseResourceDescriptor* pDescriptor, int& index) {
    if (index < 0) return nullptr;
    ZYM_ASSERT(index < (int)m_nSize);
    T* p = Get((uint16_t)index);
    ZYM_ASSERT(p->IsUsed() && p->GetDescriptor() == pDescriptor);
    index = FindLive(pDescriptor, index + 1);
    return p;
  }
  T* Get(uint16_t index) {
    ZYM_ASSERT(index < m_nSize);
    return &m_pInstances[index];
  }

 private:
  void Free() {
    for (uint16_t i = m_nSize; i-- > 0;) m_pInstances[i].~T();
    ::operator delete(m_pInstances);
    delete[] m_pAvailable;
    m_pInstances = nullptr;
    m_pAvailable = nullptr;
    m_nSize = 0;
    m_nAvailable = 0;
  }

  T* m_pInstances = nullptr;
};
