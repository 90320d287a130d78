// A whole random landscape, 2560 x 1280, every stage: the mask from the
// seed's template (outlines and fill), the textured fill, the side-edge
// shading, the fringes, a bridge, ten objects and the blend, with tiles,
// fringe, objects and bridge of the sizes the placeholder packs use.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

#include "XApp/TaskManager.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XBase/ZymLogging.h"
#include "data/CommonGameData.h"
#include "data/LandRefData.h"
#include "landscape/LandscapeMan.h"
#include "landscape/RandomLandscape.h"
#include "landscape/ThemeMan.h"
#include "shell/PlobsVAZMain.h"
#include "visuals/TexturePack.h"

namespace {

std::vector<uint8_t> Pack(uint32_t count, uint32_t width, uint32_t height, uint8_t opacity) {
  std::vector<uint8_t> b;
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((uint8_t)(v >> (8 * i)));
  };
  put32(count);
  put32(0);
  for (uint32_t e = 0; e < count; ++e) {
    put32(width);
    put32(height);
    put32(width / 2);
    put32(height - 2);
    for (uint32_t i = 0; i < width * height; ++i) {
      const uint16_t c = (uint16_t)((e * 9 + i) & 0x7FFF);
      b.push_back((uint8_t)c);
      b.push_back((uint8_t)(c >> 8));
    }
    for (uint32_t i = 0; i < width * height; ++i) b.push_back(opacity);
  }
  return b;
}

void Load(RandomLandscape& generator, uint32_t set, const std::vector<uint8_t>& bytes) {
  generator.GetTextureSet(set).Read(bytes.data(), bytes.size(), TexturePack::eOpacity::kLand, "bench");
}

void BM_GenerateWholeLandscape(benchmark::State& state) {
  ZymStartup();
  ZymInitialize(0);
  ZymClassManager::InitAllClasses();
  ZymSetDebugOutEnableMask(0);
  TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
  CommonGameData data;
  ZymPtr<LandRefData> pRef(ZymCreate<LandRefData>());
  CommonGameData::SetLandRefData(pRef.Get());
  CommonGameData::SetTheme(kThemeEngland);
  ZymPtr<LandscapeMan> pMan(ZymCreate<LandscapeMan>());
  pMan->Initialize();
  ZymPtr<RandomLandscape> pGenerator(ZymCreate<RandomLandscape>());
  pGenerator->Initialize();
  const std::vector<uint8_t> fringe = Pack(4, 64, 16, 200);
  const std::vector<uint8_t> objects = Pack(4, 40, 40, 255);
  const std::vector<uint8_t> bridge = Pack(1, 128, 16, 255);
  uint32_t seed = 0x10;
  for (auto _ : state) {
    pGenerator->GenerateLandscape(seed, true, false);
    // The base pack: three 64 x 16 tiles and the fringe of that size.
    Load(*pGenerator, 0, fringe);
    Load(*pGenerator, 1, objects);
    Load(*pGenerator, 4, bridge);
    while (pGenerator->GetStage() != RandomLandscape::kStageFinished) pGenerator->LogicUpdate(0);
    benchmark::DoNotOptimize(pMan->GetLandscape().GetPixelColor(1280, 640));
    seed = seed * 5 + 1;
  }
  pGenerator->CleanUp();
  pMan->CleanUp();
}
BENCHMARK(BM_GenerateWholeLandscape)->Unit(benchmark::kMillisecond);

}  // namespace
