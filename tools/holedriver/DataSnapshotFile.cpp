/*
 * Packs a DataSnapshot into one flat run of bytes and back, and moves that run to and from disk.
 * Save writes what Encode builds; Load gathers the file under a size cap and hands it to Decode,
 * which checks the whole head before it touches the snapshot.
 */
#include "DataSnapshotFile.h"

#include <cstdio>
#include <cstring>

#include "tasks/DataSnapshot.h"

namespace {

constexpr uint8_t kSnapshotFileMagic[4] = {'P', 'L', 'S', 'N'};

void SnapshotFilePutU32(std::vector<uint8_t>& out, uint32_t v) {
  // Lowest byte first whatever the host's order: 0x01020304 goes out as 04 03 02 01.
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

uint32_t SnapshotFileGetU32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

}  // namespace

std::vector<uint8_t> DataSnapshotFile::Encode(const DataSnapshot& snapshot) {
  std::vector<uint8_t> out(kSnapshotFileMagic, kSnapshotFileMagic + 4);
  SnapshotFilePutU32(out, snapshot.GetSnapSize());
  SnapshotFilePutU32(out, snapshot.GetLandSize());
  if (snapshot.GetSnapSize())
    out.insert(out.end(), snapshot.GetSnapData(), snapshot.GetSnapData() + snapshot.GetSnapSize());
  if (snapshot.GetLandSize())
    out.insert(out.end(), snapshot.GetLandData(), snapshot.GetLandData() + snapshot.GetLandSize());
  return out;
}

bool DataSnapshotFile::Decode(const uint8_t* pBytes, uint32_t size, DataSnapshot& snapshot) {
  if (!pBytes || size < kHeadSize || std::memcmp(pBytes, kSnapshotFileMagic, 4) != 0) return false;
  const uint32_t snap = SnapshotFileGetU32(pBytes + 4);
  const uint32_t land = SnapshotFileGetU32(pBytes + 8);
  if (snap > kMaxPartSize || land > kMaxPartSize) return false;
  // With parts of 100 and 20 bytes only a size of 132 passes, so the copies below stay inside
  // pBytes.
  if (uint64_t(kHeadSize) + snap + land != size) return false;
  // The parts are sized before they are filled; a failure from here on can leave the snapshot
  // changed.
  if (!snapshot.SetSnapSize(snap) || !snapshot.SetLandSize(land)) return false;
  if (snap && !snapshot.SetSnapData(0, snap, pBytes + kHeadSize)) return false;
  if (land && !snapshot.SetLandData(0, land, pBytes + kHeadSize + snap)) return false;
  return true;
}

bool DataSnapshotFile::Save(const char* pPath, const DataSnapshot& snapshot) {
  const std::vector<uint8_t> bytes = Encode(snapshot);
  FILE* pFile = std::fopen(pPath, "wb");
  if (!pFile) return false;
  const bool bOk = std::fwrite(bytes.data(), 1, bytes.size(), pFile) == bytes.size();
  // The close comes first so that it happens after a short write too; its result counts because
  // buffered bytes may only reach the disk then.
  return std::fclose(pFile) == 0 && bOk;
}

bool DataSnapshotFile::Load(const char* pPath, DataSnapshot& snapshot) {
  FILE* pFile = std::fopen(pPath, "rb");
  if (!pFile) {
    std::fprintf(stderr, "HoleDriver: cannot open the snapshot %s\n", pPath);
    return false;
  }
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  size_t n;
  bool bTooLarge = false;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pFile)) > 0) {
    // Stops at the largest size Decode could accept, 12 bytes and two full parts, which also keeps
    // the 32-bit cast below exact.
    if (bytes.size() + n > uint64_t(kHeadSize) + 2ull * kMaxPartSize) {
      bTooLarge = true;
      break;
    }
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  std::fclose(pFile);
  if (bTooLarge || !Decode(bytes.data(), uint32_t(bytes.size()), snapshot)) {
    std::fprintf(stderr, "HoleDriver: the snapshot %s is not a whole snapshot\n", pPath);
    return false;
  }
  return true;
}
