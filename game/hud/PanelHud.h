// PanelHud: the order of the 50 weapons and utilities in the weapon panel,
// with each entry's name key and whether it can be used while flying a
// jetpack. The creature's jetpack input steps through this order to the
// next weapon it can use in flight.
#pragma once

#include <cstdint>

class PanelHud {
 public:
  static constexpr uint32_t kNumEntries = 50;
  // The weapon id of the two last, empty entries.
  static constexpr uint32_t kNoWeapon = 0xFFFFFFFFu;

  struct Entry {
    uint32_t m_uWeaponId;
    const char* m_pNameKey;
    bool m_bJetpack;
  };
  static const Entry c_Entries[kNumEntries];

  // The panel index of the first entry with the weapon id, or -1.
  static int GetIndexOfWeapon(unsigned id);
  // The weapon id of entry index modulo 50.
  static uint32_t GetWeaponIdForIndex(unsigned index);
  // Whether entry index modulo 50 can be used on a jetpack.
  static bool CanIndexBeUsedOnJetpack(unsigned index);
};
