/*
 * Turns the peers' snapshot summaries into one shared verdict and, when they differ, a repair in
 * hunks. Judge compares the summaries and picks a source, whose part sizes the state machine
 * applies to its snapshot before it builds CRC tables. MarkHunks turns those tables into a map,
 * which sender and receivers each walk with TakeMarkedHunk. Repair messages carry no hunk index,
 * so both sides must hold the same map and take hunks in the same order.
 */
#include <algorithm>
#include <cstring>

#include "match/WiFiGame.h"
#include "tasks/DataSnapshot.h"

namespace WiFiGame {

SessionMessages::Summary Summarise(const DataSnapshot& snapshot, uint64_t id, uint32_t leadTurns) {
  SessionMessages::Summary s;
  s.m_id = id;
  s.m_leadTurns = leadTurns;
  s.m_clock = snapshot.GetSnapshotTime();
  s.m_landSize = snapshot.GetLandSize();
  s.m_landCrc = snapshot.GetLandCrc();
  s.m_taskSize = snapshot.GetSnapSize();
  s.m_taskCrc = snapshot.GetSnapCrc();
  // The task part opens with the random state; a shorter part gives zeros.
  const uint32_t n = std::min(snapshot.GetSnapSize(), SessionMessages::kRandState_Size);
  if (n != 0) std::memcpy(s.m_randState, snapshot.GetRandState(), n);
  return s;
}

uint32_t Compare(const SessionMessages::Summary& own, const SessionMessages::Summary& other) {
  uint32_t diff = 0;
  if (own.m_clock != other.m_clock) diff |= kDiff_Clock;
  if (own.m_landSize != other.m_landSize) diff |= kDiff_LandSize;
  if (own.m_landCrc != other.m_landCrc) diff |= kDiff_LandCrc;
  if (own.m_taskSize != other.m_taskSize) diff |= kDiff_TaskSize;
  if (own.m_taskCrc != other.m_taskCrc) diff |= kDiff_TaskCrc;
  if (std::memcmp(own.m_randState, other.m_randState, sizeof own.m_randState) != 0) diff |= kDiff_RandState;
  return diff;
}

int32_t ChooseSource(const uint32_t* pLeadTurns, uint32_t count) {
  int32_t source = -1;
  uint32_t best = 0;
  for (uint32_t i = 0; i < count; ++i) {
    // Strictly greater, so a tie goes to the earlier record: counts 3, 5, 5 give index 1.
    if (pLeadTurns[i] > best) {
      best = pLeadTurns[i];
      source = (int32_t)i;
    }
  }
  return source;
}

Verdict Judge(const SessionMessages::Summary& own, const SessionMessages::Summary* pSummaries,
              const uint32_t* pLeadTurns, uint32_t count) {
  Verdict v;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t diff = Compare(own, pSummaries[i]);
    if (diff != 0) v.m_bInStep = false;
    if (diff & kDiff_Land) v.m_bLandDiffers = true;
  }
  // In step, the source also stays -1, so callers must test m_bInStep before reading -1 as a
  // failure.
  if (v.m_bInStep) return v;
  v.m_source = ChooseSource(pLeadTurns, count);
  if (v.m_source >= 0) {
    v.m_landSize = pSummaries[v.m_source].m_landSize;
    v.m_taskSize = pSummaries[v.m_source].m_taskSize;
  }
  return v;
}

uint32_t HunkCount(uint32_t partSize) { return partSize / kHunk + (partSize % kHunk != 0 ? 1 : 0); }

uint32_t HunkLength(uint32_t partSize, uint32_t i) {
  // Keeps the subtraction below from wrapping: for 2500 bytes, hunk 2 gives 452 and hunk 3 gives
  // 0.
  if (i >= HunkCount(partSize)) return 0;
  return std::min(kHunk, partSize - i * kHunk);
}

bool MarkHunks(const SessionMessages::CrcTable& source, const SessionMessages::CrcTable* pTables, uint32_t tables,
               uint32_t partSize, uint8_t* pMap, uint32_t mapCapacity) {
  const uint32_t n = HunkCount(partSize);
  // At four bytes per CRC the buffer holds 2048 hunks, a part of 2 MiB.
  if ((uint64_t)n * 4 > kExchangeBuffer || n > mapCapacity) return false;
  if (source.m_count != n) return false;
  std::memset(pMap, 0, n);
  for (uint32_t t = 0; t < tables; ++t) {
    if (pTables[t].m_count != n) return false;
    // Marks add up over all tables, so a peer whose hunk already matches still receives it when
    // another peer needs it.
    for (uint32_t i = 0; i < n; ++i)
      if (pTables[t].m_crcs[i] != source.m_crcs[i]) pMap[i] = 255;
  }
  return true;
}

int32_t TakeMarkedHunk(uint8_t* pMap, uint32_t hunks, uint32_t* pTail) {
  // With hunks 1 and 4 marked, successive calls return 1, 4 and -1.
  for (uint32_t i = *pTail; i < hunks; ++i) {
    if (pMap[i] == 0) continue;
    pMap[i] = 0;
    *pTail = i + 1;
    return (int32_t)i;
  }
  *pTail = hunks;
  return -1;
}

bool RepairLandHunk(DataSnapshot& snapshot, uint32_t i, const uint8_t* pBytes, uint32_t length) {
  const uint32_t n = std::min(length, HunkLength(snapshot.GetLandSize(), i));
  // An empty block also fails here, and RecvHunks then gives up the match.
  if (n == 0) return false;
  return snapshot.SetLandData(i * kHunk, n, pBytes);
}

bool RepairTaskHunk(DataSnapshot& snapshot, uint32_t i, const uint8_t* pBytes, uint32_t length) {
  const uint32_t n = std::min(length, HunkLength(snapshot.GetSnapSize(), i));
  if (n == 0) return false;
  return snapshot.SetSnapData(i * kHunk, n, pBytes);
}

}  // namespace WiFiGame
