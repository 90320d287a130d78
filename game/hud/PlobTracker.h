// PlobTracker: where the creatures are on the HUD. The class-wide tables
// hold the HUD position of every creature (by the creature manager's index)
// and the HUD scale (HUD units per world unit on each axis); the HUD manager
// rewrites both at each of its logic steps and the reticle, the weapon icon
// and the power bar read them. An instance lives inside the HUD manager: the
// number of creatures and two tables of 16 entries that the manager resets
// when it builds the HUD and carries in its snapshot.
#pragma once

#include <cstdint>

#include "XMath/XVector2.h"

class SnapshotWriter;
class SnapshotReader;

class PlobTracker {
 public:
  // One entry per creature the creature manager can hold.
  static constexpr uint32_t kMaxTracked = 16;
  // Bytes of the instance's snapshot block: the count and the two tables.
  static constexpr uint32_t kRecordSize = 4 + kMaxTracked * 4 * 2;
  // The first table's value of an unused entry.
  static constexpr int32_t kNoEntry = -1;

  // HUD positions of the creatures, indexed as the creature manager
  // numbers them.
  static XVector2f m_positions[kMaxTracked];
  // HUD units per world unit, x and y.
  static XVector2f m_hud_scale;

  PlobTracker();

  // The two tables back to their initial values (first -1, second 0); the
  // count is left alone.
  void Reset();

  // The number of creatures tracked, never above kMaxTracked: a larger
  // number is held at kMaxTracked, since the tables have no room beyond.
  void SetNumPlobs(uint32_t count);
  uint32_t GetNumPlobs() const { return m_uNumPlobs; }

  int32_t GetFirst(uint32_t i) const { return i < kMaxTracked ? m_iFirst[i] : kNoEntry; }
  uint32_t GetSecond(uint32_t i) const { return i < kMaxTracked ? m_uSecond[i] : 0; }
  void SetFirst(uint32_t i, int32_t value) {
    if (i < kMaxTracked) m_iFirst[i] = value;
  }
  void SetSecond(uint32_t i, uint32_t value) {
    if (i < kMaxTracked) m_uSecond[i] = value;
  }

  // The snapshot block, little-endian: count (u32), first table (16 x i32),
  // second table (16 x u32). Returns the bytes written.
  uint32_t SnapshotTo(SnapshotWriter& out) const;
  // Reads the same block. A count above kMaxTracked fails the reader with a
  // log line; the instance changes only when the reader applies and has not
  // failed. Returns the bytes read.
  uint32_t RestoreFrom(SnapshotReader& in);

 private:
  uint32_t m_uNumPlobs = 0;
  int32_t m_iFirst[kMaxTracked];
  uint32_t m_uSecond[kMaxTracked];
};
