// The landscape's hot paths on a 2560 x 1280 level of random caves (empty,
// full and mixed chunks): the land test at pixels and at world points, with
// a plain bitmap of the same land read by a plain loop beside it as the
// baseline, and a radius-30 crater cut with DrawCircle followed by the
// mask updates that classify every chunk it edited; and packing and
// unpacking the level's collision mask with the mask codec, with zlib's
// compress and uncompress of the same bytes beside them as the baseline.
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <vector>
#include <zlib.h>

#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XBase/ZymLogging.h"
#include "landscape/MaskCodec.h"
#include "landscape/PCLandscape.h"
#include "shell/PlobsVAZMain.h"

namespace {

constexpr int32_t kWidth = 2560;
constexpr int32_t kHeight = 1280;
constexpr size_t kPoints = 1 << 16;

struct Level {
  std::unique_ptr<PCLandscape> land;
  // The same land, one bit per pixel row-major, for the baseline.
  std::vector<uint64_t> bits;
  std::vector<int32_t> xs, rows;
  std::vector<float> wxs, wys;
};

void Disc(PCLandscape& land, int32_t cx, int32_t cy, int32_t r, XColor4ub colour) {
  for (int32_t y = cy - r; y <= cy + r; ++y)
    for (int32_t x = cx - r; x <= cx + r; ++x)
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) land.SetPixel(x, y, colour);
}

Level& TheLevel() {
  static Level* s_pLevel = nullptr;
  if (s_pLevel) return *s_pLevel;
  ZymStartup();
  ZymInitialize(0);
  ZymClassManager::InitAllClasses();
  ZymSetDebugOutEnableMask(0);
  s_pLevel = new Level;
  Level& level = *s_pLevel;
  level.land = std::make_unique<PCLandscape>();
  level.land->SetBaseWorldUnitsPerPixel(0.24f);
  level.land->CreateBlankLandscape(kWidth, kHeight, false, XColor4ub{0, 0, 0, 0});
  std::mt19937 random(1);
  const XColor4ub rock = {90, 60, 30, 255};
  for (int32_t y = 800; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) level.land->SetPixel(x, y, rock);
  for (int i = 0; i < 300; ++i)
    Disc(*level.land, (int32_t)(random() % kWidth), (int32_t)(random() % kHeight), 10 + (int32_t)(random() % 80), rock);
  for (int i = 0; i < 300; ++i)
    Disc(*level.land, (int32_t)(random() % kWidth), (int32_t)(random() % kHeight), 5 + (int32_t)(random() % 40),
         XColor4ub{0, 0, 0, 0});
  level.land->UpdateCollisionMap();
  for (uint32_t i = 0; i < level.land->GetChunkCount(); ++i) level.land->UpdateCollisionMap();
  level.bits.assign((size_t)kWidth * kHeight / 64, 0);
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x)
      if (level.land->GetLandAt(x, y)) {
        const size_t i = (size_t)y * kWidth + (size_t)x;
        level.bits[i / 64] |= 1ull << (i % 64);
      }
  // Mostly inside the level, some just outside.
  for (size_t i = 0; i < kPoints; ++i) {
    level.xs.push_back(-16 + (int32_t)(random() % (kWidth + 32)));
    level.rows.push_back(-16 + (int32_t)(random() % (kHeight + 32)));
    level.wxs.push_back(level.land->PixelToWorldX(level.xs.back()) + 0.05f);
    level.wys.push_back(level.land->PixelToWorldY(level.rows.back()) - 0.05f);
  }
  return level;
}

void BM_GetLandAtPixel(benchmark::State& state) {
  Level& level = TheLevel();
  const BaseLandscape& land = *level.land;
  uint64_t hits = 0;
  for (auto _ : state)
    for (size_t i = 0; i < kPoints; ++i) hits += land.GetLandAt(level.xs[i], level.rows[i]) != 0;
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)kPoints);
}
BENCHMARK(BM_GetLandAtPixel);

void BM_GetLandAtWorld(benchmark::State& state) {
  Level& level = TheLevel();
  const BaseLandscape& land = *level.land;
  uint64_t hits = 0;
  for (auto _ : state)
    for (size_t i = 0; i < kPoints; ++i) hits += land.GetLandAt(level.wxs[i], level.wys[i]) != 0;
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)kPoints);
}
BENCHMARK(BM_GetLandAtWorld);

// The baseline: the same lookups in a plain row-major bitmap, with the same
// outside test.
void BM_PlainBitmapLookup(benchmark::State& state) {
  Level& level = TheLevel();
  const uint64_t* pBits = level.bits.data();
  uint64_t hits = 0;
  for (auto _ : state)
    for (size_t i = 0; i < kPoints; ++i) {
      const int32_t x = level.xs[i], y = level.rows[i];
      if ((uint32_t)x >= (uint32_t)kWidth || (uint32_t)y >= (uint32_t)kHeight) continue;
      const size_t bit = (size_t)y * kWidth + (size_t)x;
      hits += (pBits[bit / 64] >> (bit % 64)) & 1;
    }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)kPoints);
}
BENCHMARK(BM_PlainBitmapLookup);

// A radius-30 crater in solid land and the updates until no chunk it
// edited waits to be classified; the land is put back outside the timing.
void BM_CraterRadius30(benchmark::State& state) {
  Level& level = TheLevel();
  PCLandscape& land = *level.land;
  const XColor4ub rock = {90, 60, 30, 255};
  const int32_t cx = 1000, cy = 1100;
  for (auto _ : state) {
    state.PauseTiming();
    Disc(land, cx, cy, 31, rock);
    for (int i = 0; i < 15; ++i) land.UpdateCollisionMap();
    state.ResumeTiming();
    land.DrawCircle(cx, cy, 30, 30, 1, false);
    // Every chunk under the crater's square of 61 x 61 pixels: at most
    // 3 x 5 chunks.
    for (int i = 0; i < 15; ++i) land.UpdateCollisionMap();
  }
  state.SetItemsProcessed((int64_t)state.iterations());
}
BENCHMARK(BM_CraterRadius30)->Unit(benchmark::kMicrosecond);

// The level's mask bytes (as a snapshot packs them), and room for a
// packed form.
struct MaskBytes {
  std::vector<uint8_t> mask, packed, unpacked;
};

MaskBytes& TheMask() {
  static MaskBytes* s_pMask = nullptr;
  if (s_pMask) return *s_pMask;
  Level& level = TheLevel();
  s_pMask = new MaskBytes;
  MaskBytes& m = *s_pMask;
  const uint32_t size = level.land->GetMaskSize();
  m.packed.resize(size + 1024);
  m.packed.resize(level.land->Snapshot(m.packed.data(), (uint32_t)m.packed.size(), 0));
  m.mask.resize(size);
  compression::Desquish(m.packed.data(), (unsigned)m.packed.size(), m.mask.data(), size);
  m.unpacked.resize(size);
  return m;
}

void BM_MaskPack(benchmark::State& state) {
  MaskBytes& m = TheMask();
  std::vector<uint8_t> out(m.mask.size() + 1024);
  unsigned n = 0;
  for (auto _ : state) {
    n = compression::Ensquish(m.mask.data(), (unsigned)m.mask.size(), out.data(), (unsigned)out.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["packed"] = (double)n;
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)m.mask.size());
}
BENCHMARK(BM_MaskPack)->Unit(benchmark::kMicrosecond);

void BM_MaskUnpack(benchmark::State& state) {
  MaskBytes& m = TheMask();
  for (auto _ : state) {
    compression::Desquish(m.packed.data(), (unsigned)m.packed.size(), m.unpacked.data(), (unsigned)m.unpacked.size());
    benchmark::DoNotOptimize(m.unpacked.data());
  }
  if (m.unpacked != m.mask) state.SkipWithError("unpacked mask differs");
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)m.mask.size());
}
BENCHMARK(BM_MaskUnpack)->Unit(benchmark::kMicrosecond);

// The baseline: zlib at its fastest level, the same bytes.
void BM_ZlibPackMask(benchmark::State& state) {
  MaskBytes& m = TheMask();
  std::vector<uint8_t> out(compressBound((uLong)m.mask.size()));
  uLongf n = 0;
  for (auto _ : state) {
    n = (uLongf)out.size();
    compress2(out.data(), &n, m.mask.data(), (uLong)m.mask.size(), 1);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["packed"] = (double)n;
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)m.mask.size());
}
BENCHMARK(BM_ZlibPackMask)->Unit(benchmark::kMicrosecond);

void BM_ZlibUnpackMask(benchmark::State& state) {
  MaskBytes& m = TheMask();
  std::vector<uint8_t> packed(compressBound((uLong)m.mask.size()));
  uLongf n = (uLongf)packed.size();
  compress2(packed.data(), &n, m.mask.data(), (uLong)m.mask.size(), 1);
  for (auto _ : state) {
    uLongf size = (uLongf)m.unpacked.size();
    uncompress(m.unpacked.data(), &size, packed.data(), n);
    benchmark::DoNotOptimize(m.unpacked.data());
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)m.mask.size());
}
BENCHMARK(BM_ZlibUnpackMask)->Unit(benchmark::kMicrosecond);

}  // namespace
