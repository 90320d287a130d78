// Registers a test's implementation of an interface for the lifetime of the
// object and puts back whatever was registered before.
//   FakeSound sound;
//   ScopedGameInterface<ISoundService> use(g_Sound, &sound);
#pragma once

#include "base/GameInterfaceSlot.h"

template <class I>
class ScopedGameInterface {
 public:
  ScopedGameInterface(GameInterfaceSlot<I>& slot, I* pImplementation)
      : m_slot(slot), m_pPrevious(slot.Register(pImplementation)) {}
  ~ScopedGameInterface() { m_slot.Register(m_pPrevious); }
  ScopedGameInterface(const ScopedGameInterface&) = delete;
  ScopedGameInterface& operator=(const ScopedGameInterface&) = delete;

 private:
  GameInterfaceSlot<I>& m_slot;
  I* m_pPrevious;
};
