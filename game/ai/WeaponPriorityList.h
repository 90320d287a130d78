// WeaponPriorityList: the order in which the computer player tries its
// weapons during a turn. It holds the weapons the team may fire, each with
// a weight that shrinks when the weapon is scarce, and draws the next one
// at random in proportion to the weights (from the computer player's own
// stream), without putting it back. It also gives the low-ammunition
// penalty the shot and position scoring use.
#pragma once

#include <cstdint>

class SnapshotReader;
class SnapshotWriter;

class WeaponPriorityList {
 public:
  static constexpr uint32_t kMaxEntries = 50;
  static constexpr uint32_t kNumWeaponIds = 50;

  // The one list, made on first use and kept for the process.
  static WeaponPriorityList* GetInstance();

  // Rebuilds the list for the computer's creature.
  void Reset();
  // False when a weapon was picked (written to weapon and taken out of the
  // list); true when nothing is left to pick.
  bool PickNextWeapon(uint32_t& weapon);
  // The weapon's weight becomes 0: it stays in the list but is never drawn.
  void ForbidWeapon(uint32_t weapon);
  // 0 to 1: how much scarcity of a weapon counts against using it.
  float GetLowAmmoPenalty(uint32_t ammo, float risk, uint32_t ownStrength, uint32_t enemyStrength) const;

  // The weight a weapon id starts from: 10 for the weapons and utilities
  // the computer may choose, 0 for the others.
  static uint32_t GetBaseWeight(uint32_t weapon);
  // The weight an entry gets: the base weight less the penalty's share,
  // whole units (0 keeps the weapon out of the list).
  static uint32_t GetWeight(uint32_t weapon, float penalty);

  // ---- Inspection --------------------------------------------------------
  uint32_t GetCount() const { return m_uCount; }
  uint32_t GetWeapon(uint32_t index) const { return index < m_uCount ? m_Entries[index].m_uWeapon : 0xFFFFFFFFu; }
  uint32_t GetWeight(uint32_t index) const { return index < m_uCount ? m_Entries[index].m_uWeight : 0; }
  // Empties the list, then adds one entry (false when full).
  void Clear() { m_uCount = 0; }
  bool Add(uint32_t weapon, uint32_t weight);

  // ---- The computer player's snapshot --------------------------------------
  // The count, then every entry's weapon and weight, in the computer
  // player manager's record.
  static constexpr uint32_t kMaxWeight = 10;
  static constexpr uint32_t kStateSize = 4 + kMaxEntries * 8;
  uint32_t WriteState(SnapshotWriter& out) const;
  // A count beyond the list, a weapon beyond the table or a weight above
  // the base weight fails the reader (logged); applied only while applying.
  uint32_t ReadState(SnapshotReader& in);

 private:
  struct Entry {
    uint32_t m_uWeapon;
    uint32_t m_uWeight;
  };
  Entry m_Entries[kMaxEntries] = {};
  uint32_t m_uCount = 0;
};
