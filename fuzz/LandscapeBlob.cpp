// Landscape blobs from outside (downloads, network peers, the saved
// landscape file): the input is handed whole to LandscapeMan::LoadLandscape,
// forced (so that level-file and zipped-level blobs are built too) and with
// an exit point required on every other input. A landscape that is built is
// brought up to date and its mask snapshot packed.
//
// With the environment variable ZYM_LANDSCAPE_BLOB_SEEDS set to a folder,
// the program writes its seed blobs there and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "XBase/Vezed.h"
#include "data/CommonGameData.h"
#include "data/LandRefData.h"
#include "landscape/LandscapeMan.h"
#include "landscape/MaskCodec.h"
#include "shell/PlobsVAZMain.h"

namespace LandscapeBlobFuzz {

namespace {

CommonGameData* s_pData = nullptr;
LandscapeMan* s_pMan = nullptr;

void Put32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (char)(v >> (8 * i));
}

// A blob of a mask landscape with one exit point and one creature.
std::string SeedBlob(LandRefType type, uint32_t width, uint32_t height) {
  ZymPtr<LandRefData> pRecord = Fuzz::Make<LandRefData>();
  pRecord->SetLandscapeType(type);
  pRecord->SetCavernLandscape(1);
  pRecord->SetLandscapeFile(XString("Unlock1"));
  const std::string record = Fuzz::Archive(pRecord);
  std::vector<uint8_t> mask(width / 8 * height, 0);
  for (size_t i = mask.size() / 2; i < mask.size(); ++i) mask[i] = 0xFF;
  std::string land(mask.size() + 1024, '\0');
  land.resize(compression::Ensquish(mask.data(), (unsigned)mask.size(), land.data(), (unsigned)land.size()));
  std::string b(48, '\0');
  Put32(b, 0, LandscapeMan::kBlobMagic);
  Put32(b, 12, 48);
  Put32(b, 16, (uint32_t)record.size());
  b += record;
  b[20] = 13;
  b[21] = 2;
  Put32(b, 24, (uint32_t)b.size());
  for (uint32_t kind : {0u, 9u}) {
    std::string placement(44, '\0');
    Put32(placement, 0, kind);
    Put32(placement, 12, 0xFFFFFFFFu);
    b += placement;
  }
  Put32(b, 32, width);
  Put32(b, 36, height);
  Put32(b, 40, (uint32_t)b.size());
  Put32(b, 44, (uint32_t)land.size());
  return b + land;
}

Fuzz::SeedList MakeSeeds() {
  Fuzz::SeedList seeds;
  seeds.push_back({"mask.blob", SeedBlob(kLandRefType_ElectRand, 256, 128)});
  seeds.push_back({"level-file.blob", SeedBlob(kLandRefType_ImageFull, 256, 128)});
  seeds.push_back({"zipped.blob", SeedBlob(kLandRefType_ZippedQap, 256, 128)});
  return seeds;
}

}  // namespace

int Initialize(int*, char***) {
  ZymStartup();
  Fuzz::StartEngine(Fuzz::ClassInit::kAll, "ZYM_LANDSCAPE_BLOB_SEEDS", &MakeSeeds);
  s_pData = new CommonGameData;
  s_pMan = ZymCreate<LandscapeMan>();
  s_pMan->AddRef();
  s_pMan->Initialize();
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 0x100000) return 0;
  s_pMan->SetLoadFlags(size % 2 ? LandscapeMan::kRequireExitPoint : 0);
  const bool bTaken = s_pMan->LoadLandscape(pData, (uint32_t)size, true);
  Fuzz::CountTaken(bTaken);
  if (bTaken) {
    PCLandscape& land = s_pMan->GetLandscape();
    land.UpdateCollisionMap();
    std::vector<uint8_t> mask(land.GetMaskSize());
    land.Snapshot(mask.data(), (uint32_t)mask.size(), 0);
  }
  Fuzz::TakeApartGameRecords();
  return 0;
}

}  // namespace LandscapeBlobFuzz

ZYM_FUZZ_TARGET(LandscapeBlob, LandscapeBlobFuzz::TestOneInput, LandscapeBlobFuzz::Initialize);
