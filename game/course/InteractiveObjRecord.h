// InteractiveObjRecord: looks ahead into the interactive object's snapshot
// block while a kind checks its own words. A kind's words come first in
// its record, and whether its state agrees with the object's active flag
// and waypoint count can only be told from the block that follows; the
// look-ahead reads a copy of the reader, so the restore itself is not
// moved.
#pragma once

#include <cstdint>

class SnapshotReader;

class InteractiveObjRecord {
 public:
  // Offsets in the object block (after the kind's words) of the waypoint
  // count and of the flags word.
  static constexpr uint32_t kWaypointCountOffset = 268;
  static constexpr uint32_t kFlagsOffset = 468;

  // The flags word and the waypoint count of the block the reader stands
  // at; 0 when the data ends first.
  static uint32_t PeekFlags(const SnapshotReader& in);
  static uint32_t PeekWaypointCount(const SnapshotReader& in);

 private:
  static uint32_t PeekWord(const SnapshotReader& in, uint32_t offset);
};
