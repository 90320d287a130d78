/*
 * Starts the engine once for the test program and supplies blank, painted and settled landscapes
 * along with their raw image bytes and mask words. StartEngine is called by the global test
 * environment and again by MakeLandscape; one shared flag makes later calls return at once and
 * tells the teardown whether there is anything to clean up. Tests usually make a landscape, paint
 * it, settle it and then compare the bytes or words.
 */
#include "LandscapeTestSupport.h"

#include <gtest/gtest.h>

#include "ArchiveBytes.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "ZymHelp/ZymHelpUnit.h"
#include "engine/XBase/LogTestSupport.h"

namespace landtest {

namespace {

bool l_bStarted = false;

class LandscapeEnvironment : public testing::Environment {
 public:
  void SetUp() override { StartEngine(); }
  void TearDown() override {
    if (!l_bStarted) return;
    StdoutCapture quiet;
    ZymCleanup();
  }
};
testing::Environment* const l_pEnvironment = testing::AddGlobalTestEnvironment(new LandscapeEnvironment);

}  // namespace

void StartEngine() {
  if (l_bStarted) return;
  // Set before the start rather than after it, so a failed start is not tried again: the ASSERT
  // below only returns from this function.
  l_bStarted = true;
  ZymStartEngineUnits();
  RegisterAreas();
  StdoutCapture quiet;
  ASSERT_EQ(ZYM_OK, ZymInitialize(0));
  ZymClassManager::InitAllClasses();
}

std::unique_ptr<PCLandscape> MakeLandscape(uint32_t width, uint32_t height) {
  StartEngine();
  auto p = std::make_unique<PCLandscape>();
  p->SetBaseWorldUnitsPerPixel(0.24f);
  bool bMade = false;
  Logged([&] { bMade = p->CreateBlankLandscape(width, height, false, XColor4ub{0, 0, 0, 0}); });
  EXPECT_TRUE(bMade);
  return p;
}

void Fill(BaseLandscape& land, int32_t x0, int32_t row0, int32_t x1, int32_t row1, XColor4ub colour) {
  for (int32_t row = row0; row < row1; ++row)
    for (int32_t x = x0; x < x1; ++x) land.SetPixel(x, row, colour);
}

std::vector<uint8_t> ImageBytes(const PCLandscape& land) {
  std::vector<uint8_t> out;
  for (uint32_t tile = 0; tile < land.GetTileCount(); ++tile) {
    const uint8_t* p = land.GetTileImage(tile)->GetData().GetData();
    out.insert(out.end(), p, p + BaseLandscape::kTileBytes);
  }
  return out;
}

std::vector<uint32_t> MaskWords(const BaseLandscape& land) {
  std::vector<uint32_t> out;
  for (uint32_t c = 0; c < land.GetChunkCount(); ++c)
    for (uint32_t r = 0; r < 16; ++r) out.push_back(land.GetMaskWord(c, r));
  return out;
}

bool AnyChunkIn(const BaseLandscape& land, uint32_t state) {
  for (uint32_t i = 0; i < land.GetChunkCount(); ++i)
    if (land.GetChunkState(i) == state) return true;
  return false;
}

void Settle(BaseLandscape& land) {
  // The first update runs unconditionally, because the loop looks only for edited chunks and would
  // miss ones that are merely stale.
  land.UpdateCollisionMap();
  while (AnyChunkIn(land, BaseLandscape::kChunkEdited)) land.UpdateCollisionMap();
}

std::string Logged(const std::function<void()>& f) {
  // googletest allows one stdout capture at a time, so f must not call MakeLandscape, Archive or
  // Logged itself.
  testing::internal::CaptureStdout();
  f();
  return testing::internal::GetCapturedStdout();
}

std::string Archive(IXSerializable* pRoot) {
  std::string bytes;
  landtest::Logged([&] { bytes = ArchiveBytes::Write(pRoot); });
  EXPECT_FALSE(bytes.empty()) << "the archive writer failed";
  return bytes;
}

}  // namespace landtest
