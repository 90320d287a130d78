// DataSnapshotFile: a whole-game snapshot kept in a file between runs: "PLSN",
// the task part's size and the landscape part's size (unsigned 32 bits,
// little-endian), then the two parts' bytes. Reading treats the file as
// hostile: the sizes must be within bounds and account for the file exactly.
#pragma once

#include <cstdint>
#include <vector>

class DataSnapshot;

class DataSnapshotFile {
 public:
  // The most bytes of one part.
  static constexpr uint32_t kMaxPartSize = 64u << 20;
  static constexpr uint32_t kHeadSize = 12;

  // The file's bytes of the snapshot.
  static std::vector<uint8_t> Encode(const DataSnapshot& snapshot);
  // Fills the snapshot's two parts from the bytes; false when they are bad,
  // and then the snapshot must not be restored.
  static bool Decode(const uint8_t* pBytes, uint32_t size, DataSnapshot& snapshot);

  static bool Save(const char* pPath, const DataSnapshot& snapshot);
  // False, with a log line, when the file cannot be read or is bad.
  static bool Load(const char* pPath, DataSnapshot& snapshot);
};
