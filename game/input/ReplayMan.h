// ReplayMan: input replays. A golf shot is replayed by restoring the
// whole-game snapshot taken when the shot began (random state included) and
// offering the recorded pad states of that shot to the input players again,
// one recorded logic step per logic step.
//
// The manager records the pad states of the recordable input players once
// per logic step, keeps two whole-game snapshots as starting points (slot 0:
// the start of the game, for restarts; slot 1: the start of the current
// shot, for the instant replay), plays recordings back behind a "Replay"
// banner, and loads the packed replay files that the tutorials play as
// demonstrations.
//
// Replay record, 28 bytes, in the record buffer and in files:
//   0 step size u8: in the first record of one logic step's records, the
//     number of records of that step (1 to 4, one per recorded player);
//     0 in the other records,
//   1 three zero bytes,
//   4 the pad state (VPadStatus, 24 bytes) with its source set to 3.
// Packed replay file, little-endian: u32 segment count n (at most 8), then
// n times a u32 record count m (at most 8400) and m records.
//
// Files and buffers are hostile: a load checks every count and every step
// group of the whole input before it changes anything, and refuses the
// input with a status when any check fails.
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/ZymBase.h"
#include "input/VPadStatus.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"

ZYM_DECLARE_CLASS(ReplayMan);

class ReplayMan : public BaseManager {
  ZYM_CLASS_EX(ReplayMan, XEntityClass);

 public:
  static constexpr uint32_t kRecordSize = 28;
  static constexpr uint32_t kMaxRecords = 8400;
  static constexpr uint32_t kMaxSegments = 8;
  // Records one logic step can make: one per virtual player.
  static constexpr uint32_t kMaxStepRecords = 4;
  static constexpr uint32_t kNumSnapshots = 2;
  // Offset of the pad state, and of its source byte, in a record.
  static constexpr uint32_t kPadOffset = 4;
  static constexpr uint32_t kSourceOffset = kPadOffset + 11;
  // The largest packed file: every segment full.
  static constexpr uint32_t kMaxFileSize = 4 + kMaxSegments * (4 + kMaxRecords * kRecordSize);
  static constexpr float kfReplayScale_16_9 = 33.0f;
  static constexpr float kfReplayScale_4_3 = 30.0f;

  enum : uint32_t { kState_Recording = 0, kState_Replaying = 1, kState_None = 2 };
  enum : uint32_t { kBanner_Start = 1, kBanner_Loop = 2, kBanner_End = 3 };

  static ReplayMan* c_pTheInstance;
  // A pad state that is all zeros but its source, 4 (none).
  static VPadStatus s_EmptyPad;

  ReplayMan();
  ~ReplayMan() override;

  // Allocates the record buffer, state 2, no segments; creates the banner.
  void Initialize() override;
  // Frees the segments and the record buffer.
  void CleanUp() override;
  // Plays one recorded step while replaying; moves the banner on.
  int32_t LogicUpdate(uint32_t time) override;

  // Starts a new recording; the arguments have no effect.
  void StartRecording(bool bGameStart, uint32_t unused);
  // Records one pad state made at the time (the game clock).
  void RecordInput(uint32_t time, const VPadStatus* pPad);
  // Kind-1 snapshot into, or restore from, the slot (0 or 1; another slot
  // is refused with ZYM_E_INVALIDARG and nothing happens).
  ZRESULT CreateSnapshot(uint32_t slot);
  ZRESULT RestoreSnapshot(uint32_t slot);
  bool IsProcessed(uint32_t slot) const;
  // Plays back the recording in the buffer.
  void StartReplaying();
  void StopReplaying();
  // Copies a loaded segment into the record buffer (each step twice with
  // bSlow) and plays it. Refused, changing nothing, when the segment is not
  // loaded or does not fit the buffer.
  ZRESULT PlayReplay(uint32_t segment, bool bSlow);
  // Whether the segment holds at least one record.
  bool ReplayValid(uint32_t segment) const;
  // Reads a packed replay file; the folder and the number are not used. A
  // file that is missing or fails a check leaves the loaded segments as
  // they were.
  ZRESULT LoadSegmentedReplayFile(const char* pPath, const char* pFolder, uint32_t count);
  // The same from a packed file's bytes in memory.
  ZRESULT LoadSegmentedReplay(const uint8_t* pData, uint32_t size);

  // Writing packed files, for making demonstration replays: the loaded
  // segments, or the recording as one segment.
  ZRESULT SaveSegmentedReplayFile(const char* pPath) const;
  ZRESULT SaveRecordingFile(const char* pPath) const;
  // Adds the recording in the buffer as the next segment, so that several
  // recordings make one packed file. Refused, changing nothing, when all
  // segments are taken, there is no buffer, or the records do not form
  // whole step groups.
  ZRESULT AppendRecordingAsSegment();
  void WriteSegmentedReplay(std::vector<uint8_t>& out) const;
  void WriteRecording(std::vector<uint8_t>& out) const;

  // Whether the records form whole step groups: each group's first record
  // gives a size of 1 to 4 that fits in what is left, and every record's
  // source is 3.
  static bool AreRecordsValid(const uint8_t* pRecords, uint32_t count);

  uint32_t GetState() const { return m_nState; }
  uint32_t GetRecordCount() const { return m_nRecordCount; }
  uint32_t GetReplayPosition() const { return m_nReplayPosition; }
  const uint8_t* GetRecords() const { return m_pRecords; }
  uint32_t GetSegmentCount() const { return m_nSegmentCount; }
  uint32_t GetSegmentSize(uint32_t segment) const { return segment < kMaxSegments ? m_SegmentSizes[segment] : 0; }
  const uint8_t* GetSegment(uint32_t segment) const { return segment < kMaxSegments ? m_pSegments[segment] : nullptr; }
  uint32_t GetBannerState() const { return m_nBannerState; }
  const DataSnapshot& GetSnapshot(uint32_t slot) const { return m_Snapshots[slot < kNumSnapshots ? slot : 0]; }

 private:
  void PlayStep();
  void SetPlayersReplaying(bool bReplaying);
  // Ends the banner: "End" while looping, else the mesh goes.
  void EndBanner();
  void FreeSegments();
  static void WritePacked(std::vector<uint8_t>& out, uint32_t count, const uint32_t* pSizes,
                          const uint8_t* const* ppRecords);
  static ZRESULT WriteFile(const char* pPath, const std::vector<uint8_t>& bytes);

  DataSnapshot m_Snapshots[kNumSnapshots];
  uint8_t* m_pRecords = nullptr;
  uint32_t m_nRecordCount = 0;
  uint32_t m_nReplayPosition = 0;
  // Index of the first record of the step being recorded.
  uint32_t m_nGroupHead = 0;
  uint32_t m_nState = kState_None;
  uint32_t m_uLastRecordedTime = 0xFFFFFFFFu;
  uint32_t m_nSegmentCount = 0;
  uint32_t m_SegmentSizes[kMaxSegments] = {};
  uint8_t* m_pSegments[kMaxSegments] = {};
  // Whether this manager created the banner's mesh and has not destroyed
  // it since.
  bool m_bBannerMesh = false;
  uint32_t m_nBannerState = 0;
};
