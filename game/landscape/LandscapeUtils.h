// LandscapeUtils: the saved landscape file. A landscape the player received
// is kept as one file, the landscape blob byte for byte, in the storage's
// first slot of "LAND1" to "LAND10" under the file name "LAND0.DAT" (the
// storage names it "LAND1_LAND0.DAT" in the user folder); there is one saved
// received landscape and a new save replaces it. The landscape set-up keeps
// its own landscapes as named files beside it, "<name>.lds" in the user
// folder, read and written through the same storage. A name comes from the
// player or from a folder listing and is a file name only, never a path:
// IsSaveName refuses separators, drive colons, the other characters file
// names cannot hold, control characters, names of dots alone, device names
// and names too long for the storage's name field. All operations share
// one file operation record of the storage, so callers start one request
// at a time.
#pragma once

#include <cstdint>

#include "profile/MemStickUtil.h"

class LandscapeUtils {
 public:
  static constexpr uint32_t kNumSlots = 10;
  static constexpr const char* kFileName = "LAND0.DAT";
  static constexpr uint32_t kTextSize = 128;
  // The extension of the set-up's named landscape files.
  static constexpr const char* kExtension = ".lds";
  // The longest name (bytes, without the extension): name and extension
  // fit the storage's 128-character name field with its terminator.
  static constexpr uint32_t kMaxNameBytes = kTextSize - 1 - 4;

  // Writes the blob as the saved landscape file. The picture and the two
  // description lines go with a save on platforms whose storage keeps them;
  // this storage keeps only the data.
  static void Save(const void* pData, uint32_t size, const void* pPicture, uint32_t pictureSize, const char* pFirstText,
                   const char* pSecondText);
  // Writes the blob as the named landscape file "<name>.lds", replacing
  // one of that name; false (logged, nothing written) for a name
  // IsSaveName refuses or when the storage could not write every byte.
  static bool SavePC(const char* pName, const void* pData, uint32_t size);
  // Reads a landscape file into the buffer, at most `capacity` bytes: the
  // named file "<name>.lds" for a name, the saved landscape file for an
  // empty or null name. A refused name reads nothing (logged): the storage
  // reports the read failed and GetSize keeps the capacity.
  static void LoadPC(void* pBuffer, uint32_t capacity, const char* pName);
  static void Load(void* pBuffer, uint32_t capacity) { LoadPC(pBuffer, capacity, nullptr); }
  // The data size of the last request: the bytes read after a load, the
  // size written after a save; a failed read leaves the capacity asked for.
  static uint32_t GetSize() { return s_FileOp.m_nSize; }
  // The number of exit-point placements (type 9) of the blob of `size`
  // bytes: N at offset 21, the table at the offset held at 24; only records
  // that lie inside the blob are read. The magic is not examined.
  static int32_t GetNumExitPoints(const void* pBlob, uint32_t size);
  // Whether the text is a name a landscape file may have (see above).
  static bool IsSaveName(const char* pName);
  // The slot names "LAND1" to "LAND10".
  static const char* const kSlotNames[kNumSlots];

 private:
  // Sets the shared request to the named file "<name>.lds".
  static void SetNamedFile(const char* pName);

  static MemStickUtil::tFileOp s_FileOp;
  // The named file's name of the shared request.
  static char s_NamedFile[kTextSize];
};
