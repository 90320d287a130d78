// A whole-game snapshot file of the headless hole driver: any bytes either
// decode into the two parts whose encoding gives the same bytes back, or are
// refused.
#include "DataSnapshotFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "tasks/DataSnapshot.h"

namespace DataSnapshotFileFuzz {

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > (1u << 20)) return 0;
  DataSnapshot snapshot;
  const bool bTaken = DataSnapshotFile::Decode(pData, uint32_t(size), snapshot);
  Fuzz::CountTaken(bTaken);
  if (!bTaken) return 0;
  const std::vector<uint8_t> again = DataSnapshotFile::Encode(snapshot);
  if (again.size() != size || std::memcmp(again.data(), pData, size) != 0) abort();
  return 0;
}

}  // namespace DataSnapshotFileFuzz

ZYM_FUZZ_TARGET(DataSnapshotFile, DataSnapshotFileFuzz::TestOneInput, nullptr);
