/*
 * Reads one word further on in a snapshot by stepping a copy of the reader.
 */
#include "course/InteractiveObjRecord.h"

#include "tasks/SnapshotReader.h"

uint32_t InteractiveObjRecord::PeekFlags(const SnapshotReader& in) { return PeekWord(in, kFlagsOffset); }

uint32_t InteractiveObjRecord::PeekWaypointCount(const SnapshotReader& in) {
  return PeekWord(in, kWaypointCountOffset);
}

uint32_t InteractiveObjRecord::PeekWord(const SnapshotReader& in, uint32_t offset) {
  SnapshotReader ahead = in;
  uint32_t skipped = 0;
  // Whole words are skipped, so offsets must be multiples of 4: 268 takes 67 reads.
  for (uint32_t i = 0; i < offset / 4; ++i) ahead.GetU32(skipped);
  uint32_t value = 0;
  ahead.GetU32(value);
  return ahead.IsFailed() ? 0 : value;
}
