// LandscapeUtils: the saved landscape file. A landscape the player received
// is kept as one file, the landscape blob byte for byte, in the storage's
// first slot of "LAND1" to "LAND10" under the file name "LAND0.DAT" (the
// storage names it "LAND1_LAND0.DAT" in the user folder); there is one saved
// landscape and a new save replaces it. All operations share one file
// operation record of the storage, so callers start one request at a time.
#pragma once

#include <cstdint>

#include "profile/MemStickUtil.h"

class LandscapeUtils {
 public:
  static constexpr uint32_t kNumSlots = 10;
  static constexpr const char* kFileName = "LAND0.DAT";
  static constexpr uint32_t kTextSize = 128;

  // Writes the blob as the saved landscape file. The picture and the two
  // description lines go with a save on platforms whose storage keeps them;
  // this storage keeps only the data.
  static void Save(const void* pData, uint32_t size, const void* pPicture, uint32_t pictureSize, const char* pFirstText,
                   const char* pSecondText);
  // Reads the saved landscape file into the buffer, at most `capacity`
  // bytes. The name is recorded where the storage keeps names (not here).
  static void LoadPC(void* pBuffer, uint32_t capacity, const char* pName);
  static void Load(void* pBuffer, uint32_t capacity) { LoadPC(pBuffer, capacity, nullptr); }
  // The data size of the last request: the bytes read after a load, the
  // size written after a save; a failed read leaves the capacity asked for.
  static uint32_t GetSize() { return s_FileOp.m_nSize; }
  // The number of exit-point placements (type 9) of the blob of `size`
  // bytes: N at offset 21, the table at the offset held at 24; only records
  // that lie inside the blob are read. The magic is not examined.
  static int32_t GetNumExitPoints(const void* pBlob, uint32_t size);
  // The slot names "LAND1" to "LAND10".
  static const char* const kSlotNames[kNumSlots];

 private:
  static MemStickUtil::tFileOp s_FileOp;
};
