// DataSnapshot: one whole-game snapshot in two owned buffers, the landscape
// part (the landscape's packed collision mask, opaque here) and the task
// part (see TaskMan: random state, game clock, task records). The landscape
// part is taken and put back at the moment of the call; the task part at
// the end of the current logic step, after which IsProcessed is true and
// GetResult tells whether the request was carried out or refused
// (SnapshotNow takes both parts at the moment of the call).
//
// CRC-32 (zlib's) is kept over each whole part when asked (flag 0x04) and
// can be computed per hunk, so that peers can find and exchange the hunks
// that differ. Hunks and sizes received from a peer are checked against the
// part's size before they are copied.
#pragma once

#include <cstdint>

#include "XBase/ZymBase.h"

class DataSnapshot {
 public:
  // Flag bits.
  enum : uint8_t {
    kFlagCalcCrcs = 0x04,
    kFlagProcessed = 0x08,
    kFlagKind1 = 0x10,
    kFlagKind2 = 0x20,
  };
  // Landscape slot asking a restore to use slot 0 and repaint the whole
  // landscape.
  static constexpr uint32_t kRepaintSlot = 0xFFFFFFFFu;

  DataSnapshot() = default;
  ~DataSnapshot();
  DataSnapshot(const DataSnapshot&) = delete;
  DataSnapshot& operator=(const DataSnapshot&) = delete;

  // Captures the landscape part now and requests the task part.
  void Snapshot(uint8_t flags, uint32_t slot);
  // Both parts as the game stands now, written at once and changing
  // nothing in the game: the landscape's mask packed without the region
  // set bookkeeping of Snapshot's slot (no landscape: an empty part), and
  // the task part outside the end-of-step requests, so that a request the
  // game has pending is neither carried out nor refused. Processed on
  // return; the result fails when a part could not be written.
  void SnapshotNow(uint8_t flags);
  // Puts the landscape part back now and requests the restore of the task
  // part; does nothing without a task part.
  void Restore(uint8_t flags, uint32_t slot);
  bool IsProcessed() const { return (m_nFlags & kFlagProcessed) != 0; }
  // The result of the last request once processed: 0, or the failure
  // status of a refused request.
  ZRESULT GetResult() const { return m_Result; }
  // 2 when flag 0x20 is set, else 1 when flag 0x10 is set, else 0.
  uint8_t GetKind() const;

  // The game clock at offset 20 of the task part (0 without a whole head).
  uint32_t GetSnapshotTime() const;
  // The task part, whose first 20 bytes are the random state.
  const uint8_t* GetRandState() const { return m_pSnapData; }

  // Resize a part, keeping the bytes that fit; false when memory runs out
  // (the part is then as it was).
  bool SetSnapSize(uint32_t size);
  bool SetLandSize(uint32_t size);
  // Copy bytes into a part; false, copying nothing, when they would not fit
  // inside the part's size.
  bool SetSnapData(uint32_t position, uint32_t length, const void* pBytes);
  bool SetLandData(uint32_t position, uint32_t length, const void* pBytes);
  // Computes both CRC-32s anew from the parts as they now stand (a part
  // patched after its snapshot was processed).
  void RecalcCrcs();

  // Number of hunks of the length the part splits into (0 for a hunk
  // length of 0).
  uint32_t GetSnapHunkCount(uint32_t hunk) const;
  uint32_t GetLandHunkCount(uint32_t hunk) const;
  // Write the CRC-32 of each hunk, at most capacity values; return the
  // number written.
  uint32_t CalcSnapHunkCrcs(uint32_t* pCrcs, uint32_t capacity, uint32_t hunk) const;
  uint32_t CalcLandHunkCrcs(uint32_t* pCrcs, uint32_t capacity, uint32_t hunk) const;

  // zlib's CRC-32 of the bytes (0 for none).
  static uint32_t Crc32(const uint8_t* pBytes, uint32_t size);
  // The completion callbacks handed to TaskMan with this snapshot.
  static void Callback(void* pSnapshot, ZRESULT result);
  static void SnapshotCallback(void* pSnapshot, ZRESULT result);
  // The task part refitted to the size the tree needs when the snapshot is
  // carried out; null when memory runs out.
  static uint8_t* SnapshotFit(void* pSnapshot, uint32_t size);

  uint8_t GetFlags() const { return m_nFlags; }
  uint32_t GetSnapSize() const { return m_nSnapSize; }
  const uint8_t* GetSnapData() const { return m_pSnapData; }
  uint32_t GetLandSize() const { return m_nLandSize; }
  const uint8_t* GetLandData() const { return m_pLandData; }
  uint32_t GetLandCrc() const { return m_uLandCrc; }
  uint32_t GetSnapCrc() const { return m_uSnapCrc; }

 private:
  static bool Resize(uint8_t*& pData, uint32_t& size, uint32_t newSize);
  static bool CopyInto(uint8_t* pData, uint32_t size, uint32_t position, uint32_t length, const void* pBytes);
  static uint32_t HunkCrcs(const uint8_t* pData, uint32_t size, uint32_t* pCrcs, uint32_t capacity, uint32_t hunk);
  // Drops a pending request for this snapshot before its buffer changes.
  void CancelPending();
  void FreeSnap();

  uint8_t m_nFlags = 0;
  uint32_t m_nSnapSize = 0;
  uint8_t* m_pSnapData = nullptr;
  uint32_t m_nLandSize = 0;
  uint8_t* m_pLandData = nullptr;
  uint32_t m_uLandCrc = 0;
  uint32_t m_uSnapCrc = 0;
  ZRESULT m_Result = ZYM_OK;
};
