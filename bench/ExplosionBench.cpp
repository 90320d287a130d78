// An explosion's crater of radius 30 on a 2560 x 1280 level of solid land
// at one world unit a pixel: the region stored, a round 64 x 64 explosion
// mask cut, the burnt rim blended from a 128 x 128 burn image over one and
// a half radii, and the collision-mask updates until no chunk it edited
// waits to be classified. The land is put back outside the timing.
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <vector>

#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XBase/ZymLogging.h"
#include "creatures/ExplosionMan.h"
#include "landscape/PCLandscape.h"
#include "shell/PlobsVAZMain.h"

namespace {

constexpr int32_t kWidth = 2560;
constexpr int32_t kHeight = 1280;
constexpr uint32_t kMaskSize = 64;
constexpr uint32_t kBurnSize = 128;

struct Crater {
  std::unique_ptr<PCLandscape> land;
  std::vector<uint8_t> mask;
  std::vector<uint32_t> burn;
  ExplosionMan::CraterImages images;
};

Crater& TheCrater() {
  static Crater* s_pCrater = nullptr;
  if (s_pCrater) return *s_pCrater;
  ZymStartup();
  ZymInitialize(0);
  ZymClassManager::InitAllClasses();
  ZymSetDebugOutEnableMask(0);
  // The crater draws its burn orientation from the logic stream, which
  // only a logic update may touch.
  TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
  XApp::SSRCreateLogicalState(1);
  s_pCrater = new Crater;
  Crater& c = *s_pCrater;
  c.land = std::make_unique<PCLandscape>();
  c.land->SetBaseWorldUnitsPerPixel(1.0f);
  c.land->CreateBlankLandscape(kWidth, kHeight, false, XColor4ub{0, 0, 0, 0});
  const XColor4ub rock = {90, 60, 30, 255};
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) c.land->SetPixel(x, y, rock);
  for (uint32_t i = 0; i < c.land->GetChunkCount(); ++i) c.land->UpdateCollisionMap();
  // A disc of solid mask with a ragged edge.
  std::mt19937 random(3);
  c.mask.resize(kMaskSize * kMaskSize);
  const float half = (float)kMaskSize / 2.0f;
  for (uint32_t y = 0; y < kMaskSize; ++y)
    for (uint32_t x = 0; x < kMaskSize; ++x) {
      const float dx = (float)x + 0.5f - half, dy = (float)y + 0.5f - half;
      const float edge = half - 2.0f + (float)(random() % 3);
      c.mask[y * kMaskSize + x] = dx * dx + dy * dy <= edge * edge ? 255 : 0;
    }
  // Dark soot fading out towards the image's edge.
  c.burn.resize(kBurnSize * kBurnSize);
  const float bh = (float)kBurnSize / 2.0f;
  for (uint32_t y = 0; y < kBurnSize; ++y)
    for (uint32_t x = 0; x < kBurnSize; ++x) {
      const float dx = (float)x + 0.5f - bh, dy = (float)y + 0.5f - bh;
      const float d = dx * dx + dy * dy;
      const uint32_t a = d < bh * bh ? (uint32_t)(200.0f * (1.0f - d / (bh * bh))) : 0;
      c.burn[y * kBurnSize + x] = a << 24 | 0x101010u;
    }
  c.images.m_pMask = c.mask.data();
  c.images.m_uMaskWidth = c.images.m_uMaskHeight = kMaskSize;
  c.images.m_pBurn = c.burn.data();
  c.images.m_uBurnWidth = c.images.m_uBurnHeight = kBurnSize;
  return c;
}

void BM_ExplosionCraterRadius30(benchmark::State& state) {
  Crater& c = TheCrater();
  PCLandscape& land = *c.land;
  const XColor4ub rock = {90, 60, 30, 255};
  const float x = 1000.0f, y = 600.0f;
  const int32_t x0 = 1000 - 50, x1 = 1000 + 50;
  const int32_t r0 = kHeight - 600 - 50, r1 = kHeight - 600 + 50;
  for (auto _ : state) {
    state.PauseTiming();
    for (int32_t row = r0; row < r1; ++row)
      for (int32_t px = x0; px < x1; ++px) land.SetPixel(px, row, rock);
    for (int i = 0; i < 20; ++i) land.UpdateCollisionMap();
    state.ResumeTiming();
    ExplosionMan::CutCrater(land, x, y, 30.0f, true, c.images);
    // Every chunk under the burnt square of 90 x 90 pixels: at most 4 x 4.
    for (int i = 0; i < 16; ++i) land.UpdateCollisionMap();
  }
  state.SetItemsProcessed((int64_t)state.iterations());
}
BENCHMARK(BM_ExplosionCraterRadius30)->Unit(benchmark::kMicrosecond);

}  // namespace
