// net::hObject: the value handle through which the game reaches every
// object of the network layer. A handle holds one reference on its object,
// or nothing (an empty handle); copying shares the object, assignment takes
// the new reference before it lets the old one go, and the last holder to
// let go destroys the object. hOf<T> is the typed form each handle class
// of the layer derives from (hString holds a tString, hMessage a tMessage).
#pragma once

#include "net/tObject.h"

namespace net {

class hObject {
 public:
  hObject() = default;
  // Takes a reference when the pointer is not null.
  explicit hObject(tObject* pObject) : m_pObject(pObject) {
    if (m_pObject) m_pObject->IncRef();
  }
  hObject(const hObject& other) : hObject(other.m_pObject) {}
  hObject& operator=(const hObject& other) {
    Reset(other.m_pObject);
    return *this;
  }
  ~hObject() { Done(); }

  // Releases the reference and empties the handle.
  void Done() {
    tObject* pOld = m_pObject;
    m_pObject = nullptr;
    if (pOld) pOld->DecRef();
  }
  bool IsValid() const { return m_pObject != nullptr; }

 protected:
  tObject* GetObject() const { return m_pObject; }
  // Holds the object: the new reference first, so holding the object
  // already held is safe.
  void Reset(tObject* pObject) {
    if (pObject) pObject->IncRef();
    tObject* pOld = m_pObject;
    m_pObject = pObject;
    if (pOld) pOld->DecRef();
  }

 private:
  tObject* m_pObject = nullptr;
};

template <class T>
class hOf : public hObject {
 public:
  hOf() = default;
  explicit hOf(T* pObject) : hObject(pObject) {}

  // The object, for the layer's own use.
  T* Get() const { return static_cast<T*>(GetObject()); }
  operator T*() const { return Get(); }

  hOf& operator=(T* pObject) {
    Reset(pObject);
    return *this;
  }
};

}  // namespace net
