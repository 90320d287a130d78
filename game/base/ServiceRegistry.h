// ServiceRegistry: the services the program put in their interface slots,
// remembered as they are registered so that one call clears them all again,
// last registered first, each followed by the clean-up its area gave with
// it. Each area registers its own services (Register<Area>Services beside
// its classes) and so names its clean-up in the same line; the program's
// composition only calls the areas in turn and, at shutdown, Clear.
//   registry.Add(g_Hud, &HudService::Instance());
#pragma once

#include <cstdint>
#include <type_traits>

#include "base/GameInterfaceSlot.h"

class ServiceRegistry {
 public:
  // More than the program's slots, which are fewer than 60.
  static constexpr uint32_t kMaxServices = 64;

  // Registers the service in the slot and remembers the slot with the
  // clean-up to run once the slot is cleared again (none when null). With
  // no room left nothing is registered and a line is logged: the slot
  // stays empty, so the start-up's report names it.
  template <class I>
  void Add(GameInterfaceSlot<I>& slot, std::type_identity_t<I>* pService, void (*pfnCleanUp)() = nullptr) {
    if (Remember(slot, pfnCleanUp)) slot.Register(pService);
  }
  // Clears every slot registered here, the last first, and runs each
  // slot's clean-up after it; forgets them all.
  void Clear();
  uint32_t GetCount() const { return m_uCount; }

 private:
  bool Remember(GameInterfaceSlotBase& slot, void (*pfnCleanUp)());

  struct Entry {
    GameInterfaceSlotBase* pSlot;
    void (*pfnCleanUp)();
  };
  Entry m_Entries[kMaxServices] = {};
  uint32_t m_uCount = 0;
};
