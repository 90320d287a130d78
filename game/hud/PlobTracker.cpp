/*
 * Keeps the class-wide HUD positions and scale, plus each instance's count and two tables, of
 * which only the instance data goes through the snapshot. SnapshotTo and RestoreFrom must handle
 * the same fields in the same order, since the block carries no field names.
 */
#include "hud/PlobTracker.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"

XVector2f PlobTracker::m_positions[PlobTracker::kMaxTracked];
XVector2f PlobTracker::m_hud_scale;

PlobTracker::PlobTracker() { Reset(); }

void PlobTracker::Reset() {
  for (uint32_t i = 0; i < kMaxTracked; ++i) {
    m_iFirst[i] = kNoEntry;
    m_uSecond[i] = 0;
  }
}

void PlobTracker::SetNumPlobs(uint32_t count) { m_uNumPlobs = count < kMaxTracked ? count : kMaxTracked; }

uint32_t PlobTracker::SnapshotTo(SnapshotWriter& out) const {
  uint32_t n = out.PutU32(m_uNumPlobs);
  for (uint32_t i = 0; i < kMaxTracked; ++i) n += out.PutS32(m_iFirst[i]);
  for (uint32_t i = 0; i < kMaxTracked; ++i) n += out.PutU32(m_uSecond[i]);
  return n;
}

// The whole block is read into locals first, so a read that fails halfway or a refused count
// leaves the tracker as it was.
uint32_t PlobTracker::RestoreFrom(SnapshotReader& in) {
  uint32_t count = 0;
  int32_t first[kMaxTracked] = {};
  uint32_t second[kMaxTracked] = {};
  uint32_t n = in.GetU32(count);
  for (uint32_t i = 0; i < kMaxTracked; ++i) n += in.GetS32(first[i]);
  for (uint32_t i = 0; i < kMaxTracked; ++i) n += in.GetU32(second[i]);
  // A count of 16 passes and 17 is refused, unlike in SetNumPlobs, which would lower it to 16.
  if (!in.IsFailed() && count > kMaxTracked) {
    g_PlobsVAZ_LogContext.Error().PrintF("PlobTracker: snapshot refused (%u creatures tracked, at most %u)\n",
                                         (unsigned)count, (unsigned)kMaxTracked);
    in.Fail();
  }
  if (in.IsApplying() && !in.IsFailed()) {
    m_uNumPlobs = count;
    for (uint32_t i = 0; i < kMaxTracked; ++i) {
      m_iFirst[i] = first[i];
      m_uSecond[i] = second[i];
    }
  }
  return n;
}
