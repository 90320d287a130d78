// The slot through which game areas reach one interface of a subsystem
// above them or beside them. The program's composition registers the
// implementation at start-up and clears it at shutdown; tests register
// fakes the same way. While nothing is registered, callers get the
// interface's fallback object, whose methods do what the interface's header
// says a caller does then, and the slot logs the interface's name the first
// time.
//   g_Sound->PlayFrontendSound(3);
#pragma once

#include "base/GameInterfaceSlotBase.h"

template <class I>
class GameInterfaceSlot final : public GameInterfaceSlotBase {
 public:
  GameInterfaceSlot(const char* pName, I& fallback) : GameInterfaceSlotBase(pName), m_pFallback(&fallback) {}

  // Sets the implementation (null clears it); returns the one it replaces.
  I* Register(I* pImplementation) {
    I* pOld = m_pImplementation;
    m_pImplementation = pImplementation;
    if (pImplementation) ResetNote();
    return pOld;
  }
  bool IsRegistered() const override { return m_pImplementation != nullptr; }
  void Unregister() override { m_pImplementation = nullptr; }
  // The implementation, or null.
  I* GetImplementation() const { return m_pImplementation; }
  // For a caller whose own fallback differs from the interface's: the
  // implementation, or null after the slot has noted (once, as Get does)
  // that the caller takes its fallback.
  I* Find() {
    if (!m_pImplementation) NoteFallback();
    return m_pImplementation;
  }

  I& Get() {
    if (m_pImplementation) return *m_pImplementation;
    NoteFallback();
    return *m_pFallback;
  }
  I* operator->() { return &Get(); }

 private:
  I* m_pImplementation = nullptr;
  I* m_pFallback;
};
