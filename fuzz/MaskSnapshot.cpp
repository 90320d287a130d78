// Packed collision masks from outside (snapshots from peers, landscape
// blobs): the input is a packed stream. It is unpacked into a buffer of a
// 256 x 128 landscape's mask size, where the checker and the unpacker must
// agree and an accepted stream must pack again to a stream that unpacks to
// the same bytes; then it is restored into a 256 x 128 landscape with the
// image following the mask.
//
// With the environment variable ZYM_MASK_SNAPSHOT_SEEDS set to a folder, the
// program writes its seed streams there and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "landscape/MaskCodec.h"
#include "landscape/PCLandscape.h"
#include "shell/PlobsVAZMain.h"

namespace MaskSnapshotFuzz {

namespace {

constexpr uint32_t kMaskSize = 256 / 32 * 128 / 16 * 64;
PCLandscape* s_pLand = nullptr;

std::string Packed(const std::vector<uint8_t>& bytes) {
  std::string out(bytes.size() + 1024, '\0');
  out.resize(compression::Ensquish(bytes.data(), (unsigned)bytes.size(), out.data(), (unsigned)out.size()));
  return out;
}

Fuzz::SeedList MakeSeeds() {
  Fuzz::SeedList seeds;
  std::vector<uint8_t> mask(kMaskSize, 0);
  seeds.push_back({"free.bin", Packed(mask)});
  for (uint32_t i = kMaskSize / 2; i < kMaskSize; ++i) mask[i] = 0xFF;
  for (uint32_t i = 100; i < 300; i += 3) mask[i] = (uint8_t)(i * 13);
  seeds.push_back({"mixed.bin", Packed(mask)});
  std::vector<uint8_t> literals(600);
  for (uint32_t i = 0; i < literals.size(); ++i) literals[i] = (uint8_t)(i * 7 + i / 256);
  seeds.push_back({"literals.bin", Packed(literals)});
  return seeds;
}

}  // namespace

int Initialize(int*, char***) {
  ZymStartup();
  Fuzz::StartEngine(Fuzz::ClassInit::kAll, "ZYM_MASK_SNAPSHOT_SEEDS", &MakeSeeds);
  s_pLand = new PCLandscape;
  s_pLand->SetBaseWorldUnitsPerPixel(0.24f);
  if (!s_pLand->CreateBlankLandscape(256, 128, false, XColor4ub{0, 0, 0, 0}) || s_pLand->GetMaskSize() != kMaskSize)
    std::abort();
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 0x10000) return 0;
  std::vector<uint8_t> out(kMaskSize);
  const bool bAccepted = compression::CheckSquished(pData, (unsigned)size, kMaskSize);
  Fuzz::CountTaken(bAccepted);
  const unsigned n = compression::Desquish(pData, (unsigned)size, out.data(), kMaskSize);
  if (!bAccepted && n != 0) std::abort();
  if (bAccepted) {
    out.resize(n);
    std::vector<uint8_t> again(n + 1024);
    const unsigned packed = compression::Ensquish(out.data(), n, again.data(), (unsigned)again.size());
    std::vector<uint8_t> back(n);
    if (packed == 0 || compression::Desquish(again.data(), packed, back.data(), n) != n || back != out) std::abort();
  }
  s_pLand->Restore(pData, (uint32_t)size, 0, true);
  return 0;
}

}  // namespace MaskSnapshotFuzz

ZYM_FUZZ_TARGET(MaskSnapshot, MaskSnapshotFuzz::TestOneInput, MaskSnapshotFuzz::Initialize);
