// Intrusive smart pointers to engine interfaces: ZymPtr holds a counted
// reference; ZymIfPtr attaches through QueryInterface.
#pragma once

#include <memory>

#include "XBase/IUnknown.h"

template <class T>
class ZymPtr {
 public:
  ZymPtr() = default;
  ZymPtr(T* p) : m_p(p) {
    if (m_p) m_p->AddRef();
  }
  ZymPtr(const ZymPtr& o) : ZymPtr(o.m_p) {}
  ZymPtr(ZymPtr&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
  ~ZymPtr() {
    if (m_p) m_p->Release();
  }

  // The new object gains its reference before the old one loses its own,
  // so self-assignment is safe.
  ZymPtr& operator=(T* p) {
    if (p) p->AddRef();
    T* pOld = m_p;
    m_p = p;
    if (pOld) pOld->Release();
    return *this;
  }
  ZymPtr& operator=(const ZymPtr& o) { return *this = o.m_p; }
  ZymPtr& operator=(ZymPtr&& o) noexcept {
    if (this != std::addressof(o)) {
      T* pOld = m_p;
      m_p = o.m_p;
      o.m_p = nullptr;
      if (pOld) pOld->Release();
    }
    return *this;
  }

  T* Get() const { return m_p; }
  T* operator->() const { return m_p; }
  T& operator*() const { return *m_p; }
  operator T*() const { return m_p; }
  // Address of the held pointer for out parameters; the pointer must be
  // null (the callee stores a reference it already added).
  T** operator&() {
    ZYM_ASSERT(m_p == nullptr);
    return &m_p;
  }
  // Hands the reference to the caller.
  T* Detach() {
    T* p = m_p;
    m_p = nullptr;
    return p;
  }
  // Takes over a reference without adding one.
  void Attach(T* p) {
    T* pOld = m_p;
    m_p = p;
    if (pOld) pOld->Release();
  }

 private:
  T* m_p = nullptr;
};

template <class I, const _GUID* piid>
class ZymIfPtr : public ZymPtr<I> {
 public:
  ZymIfPtr() = default;
  explicit ZymIfPtr(IUnknown* p) { Attach(p); }
  // Releases the held pointer, then holds p's interface I (null when p is
  // null or does not offer it).
  void Attach(IUnknown* p) {
    ZymPtr<I>::Attach(nullptr);
    if (!p) return;
    void* pv = nullptr;
    if (p->QueryInterface(*piid, &pv) < 0) pv = nullptr;
    ZymPtr<I>::Attach(static_cast<I*>(pv));
  }
};
