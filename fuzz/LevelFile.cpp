// Level files (".qap" files and zipped levels) as the landscape builds from
// them: the input is handed to PCLandscape::CreateLevelB as the level's
// stream. A level that is built has its mask brought up to date, a row of
// pixels read, a crater cut and its mask snapshot packed and restored.
//
// With the environment variable ZYM_LEVEL_FILE_SEEDS set to a folder, the
// program writes its seed levels there and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "XBase/Vezed.h"
#include "XBase/XMemoryStream.h"
#include "landscape/PCLandscape.h"
#include "shell/PlobsVAZMain.h"

namespace LevelFileFuzz {

namespace {

PCLandscape* s_pLand = nullptr;

// A level of the size with a hill of land, made and archived the way a
// level file is.
std::string SeedLevel(uint32_t width, uint32_t height) {
  PCLandscape land;
  land.SetBaseWorldUnitsPerPixel(0.24f);
  if (!land.CreateBlankLandscape(width, height, false, XColor4ub{0, 0, 0, 0})) std::abort();
  for (int32_t row = 0; row < (int32_t)height; ++row)
    for (int32_t x = 0; x < (int32_t)width; ++x)
      if (row > (int32_t)height / 2 + (x % 64) - 32) land.SetPixel(x, row, XColor4ub{90, 60, 30, 255});
  return Fuzz::Archive(land.GetLevelContainer());
}

Fuzz::SeedList MakeSeeds() {
  Fuzz::SeedList seeds;
  seeds.push_back({"one-tile.qap", SeedLevel(128, 128)});
  seeds.push_back({"two-tiles.qap", SeedLevel(256, 128)});
  return seeds;
}

}  // namespace

int Initialize(int*, char***) {
  ZymStartup();
  Fuzz::StartEngine(Fuzz::ClassInit::kAll, "ZYM_LEVEL_FILE_SEEDS", &MakeSeeds);
  s_pLand = new PCLandscape;
  s_pLand->SetBaseWorldUnitsPerPixel(0.24f);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 0x200000) return 0;
  ZymPtr<XMemoryStream> pStream(ZymCreate<XMemoryStream>());
  if (!pStream || pStream->Open(pData, (uint32_t)size) < 0) return 0;
  const bool bMade = s_pLand->CreateLevelB("Fuzz", "NewLandscape", pStream.Get());
  Fuzz::CountTaken(bMade);
  if (!bMade) return 0;
  s_pLand->UpdateCollisionMap();
  uint32_t sum = 0;
  for (int32_t x = 0; x < s_pLand->GetImageWidth(); ++x) sum += s_pLand->GetPixelColorAt(x, s_pLand->GetBottomRow());
  s_pLand->Explosion(s_pLand->PixelToWorldX(64), s_pLand->PixelToWorldY(64), 5.0f, sum);
  std::vector<uint8_t> mask(s_pLand->GetMaskSize());
  mask.resize(s_pLand->Snapshot(mask.data(), (uint32_t)mask.size(), 0));
  s_pLand->Restore(mask.data(), (uint32_t)mask.size(), 0, true);
  s_pLand->DestroyLevel();
  return 0;
}

}  // namespace LevelFileFuzz

ZYM_FUZZ_TARGET(LevelFile, LevelFileFuzz::TestOneInput, LevelFileFuzz::Initialize);
