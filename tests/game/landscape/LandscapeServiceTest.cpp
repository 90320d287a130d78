// The landscape area's service as the areas below reach it through
// g_Landscape: no landscape while none holds a level; the mask snapshot a
// whole-game snapshot takes (a buffer of the mask size, shrunk to the packed
// size) restores mask and image exactly, with the image repainted when
// asked; the restart fold; themes forwarded to the theme service; and the
// services not built here answered through IBackdrop.
#include <gtest/gtest.h>
#include <vector>

#include "LandscapeTestSupport.h"
#include "backdrop/api/BackdropFallback.h"
#include "data/CommonGameData.h"
#include "game/base/ScopedGameInterface.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "landscape/RandomLandscape.h"
#include "landscape/ThemeMan.h"
#include "landscape/api/LandscapeServiceFallback.h"
#include "tasks/TaskObject.h"

using landtest::Fill;
using landtest::ImageBytes;
using landtest::kRock;
using landtest::MakeLandscape;
using landtest::MaskWords;
using landtest::Settle;

namespace {

class LandscapeServiceTest : public testing::Test {
 protected:
  ScopedGameInterface<ILandscapeService> m_use{g_Landscape, &LandscapeService::Instance()};
};

TEST_F(LandscapeServiceTest, NoLandscapeWithoutALevel) {
  ASSERT_EQ(nullptr, LandscapeMan::c_pTheInstance);
  auto stray = MakeLandscape(256, 128);
  EXPECT_FALSE(g_Landscape->HasLandscape()) << "a landscape without a manager";
  EXPECT_EQ(0u, g_Landscape->GetMaskSize());
  uint8_t buffer[16] = {};
  EXPECT_EQ(0u, g_Landscape->Snapshot(buffer, sizeof(buffer), 0));
  EXPECT_EQ(0u, g_Landscape->PackMask(buffer, sizeof(buffer)));
  g_Landscape->Restore(buffer, 0, 0, true);
  g_Landscape->UpdateRestartSnapshot();
  ZymPtr<LandscapeMan> pMan(ZymCreate<LandscapeMan>());
  EXPECT_FALSE(g_Landscape->HasLandscape()) << "a manager without a level";
}

// The areas above the landscape reach the manager through the service:
// without one each answer is the fallback's; with one the manager's own.
TEST_F(LandscapeServiceTest, TheAreasAboveReachTheManagerThroughTheService) {
  ASSERT_EQ(nullptr, LandscapeMan::c_pTheInstance);
  LandscapeService& s = LandscapeService::Instance();
  LandscapeServiceFallback fallback;
  EXPECT_EQ(nullptr, LandscapeService::Running());
  for (ILandscapeService* p : {static_cast<ILandscapeService*>(&s), static_cast<ILandscapeService*>(&fallback)}) {
    EXPECT_FALSE(p->IsRunning());
    EXPECT_EQ(nullptr, p->GetLandscape());
    EXPECT_FALSE(p->IsIndestructible());
    XVector3 at = {1.0f, 2.0f, 3.0f};
    EXPECT_FALSE(p->GetRandomPlacement(4.0f, true, at, 0, 0, 10));
    EXPECT_EQ(2.0f, at.y);
    const XVector3 drop = p->GetRandomDrop(2.9f, -1.0f, true, true, true, false);
    EXPECT_EQ(-1.0f, drop.x);
    EXPECT_EQ(-1.0f, drop.y);
    EXPECT_EQ(-1.0f, drop.z);
    EXPECT_EQ(0, p->GetLoadStatus());
    EXPECT_FALSE(p->IsLoadPending());
    std::vector<uint8_t> blob;
    EXPECT_FALSE(p->ComposeBlob(0, blob));
    EXPECT_TRUE(blob.empty());
    const uint8_t bytes[4] = {1, 2, 3, 4};
    EXPECT_FALSE(p->LoadLandscape(bytes, sizeof(bytes), true));
  }

  ZymPtr<LandscapeMan> pMan(ZymCreate<LandscapeMan>());
  EXPECT_EQ(&s, LandscapeService::Running());
  EXPECT_TRUE(s.IsRunning());
  EXPECT_EQ(&pMan->GetLandscape(), s.GetLandscape());
  pMan->SetIndestructible(true);
  EXPECT_TRUE(s.IsIndestructible());
  pMan->SetIndestructible(false);
  EXPECT_FALSE(s.IsIndestructible());
  pMan->SetLoadStatus(LandscapeMan::kNoExitPoint);
  EXPECT_EQ((int32_t)LandscapeMan::kNoExitPoint, s.GetLoadStatus());
  EXPECT_FALSE(s.IsLoadPending());
}

TEST_F(LandscapeServiceTest, WholeGameSnapshotOfTheLandscapeRestoresExactly) {
  CommonGameData data;
  ZymPtr<LandscapeMan> pMan(ZymCreate<LandscapeMan>());
  landtest::Logged([&] { pMan->Initialize(); });
  PCLandscape* land = &pMan->GetLandscape();
  Fill(*land, 0, 300, 2560, 1280, kRock);
  Settle(*land);
  ASSERT_TRUE(g_Landscape->HasLandscape());
  ASSERT_EQ(land->GetMaskSize(), g_Landscape->GetMaskSize());
  std::vector<uint8_t> buffer(g_Landscape->GetMaskSize());
  buffer.resize(g_Landscape->Snapshot(buffer.data(), (uint32_t)buffer.size(), 0));
  ASSERT_FALSE(buffer.empty());
  // Packing alone gives the snapshot's bytes.
  std::vector<uint8_t> packed(g_Landscape->GetMaskSize());
  packed.resize(g_Landscape->PackMask(packed.data(), (uint32_t)packed.size()));
  EXPECT_EQ(packed, buffer);
  const std::vector<uint32_t> mask = MaskWords(*land);
  const std::vector<uint8_t> image = ImageBytes(*land);
  for (int i = 0; i < 4; ++i) land->Explosion(20.0f + 60.0f * (float)i, 76.0f, 10.0f, 0);
  Settle(*land);
  ASSERT_NE(mask, MaskWords(*land));
  // Restored as the snapshot's repaint slot asks: set 0, image repainted.
  g_Landscape->Restore(buffer.data(), (uint32_t)buffer.size(), 0, true);
  EXPECT_EQ(mask, MaskWords(*land));
  EXPECT_EQ(image, ImageBytes(*land));
  // A shot snapshot, a crater, then the restart fold and restore of set 0.
  g_Landscape->Snapshot(std::vector<uint8_t>(g_Landscape->GetMaskSize()).data(), g_Landscape->GetMaskSize(), 1);
  land->Explosion(200.0f, 76.0f, 10.0f, 0);
  ASSERT_EQ(1u, land->GetCurrentRegionSet());
  // Packing the mask starts no region set and keeps the crater's region
  // for the restore below.
  std::vector<uint8_t> again(g_Landscape->GetMaskSize());
  EXPECT_GT(g_Landscape->PackMask(again.data(), (uint32_t)again.size()), 0u);
  EXPECT_EQ(1u, land->GetCurrentRegionSet());
  g_Landscape->UpdateRestartSnapshot();
  EXPECT_EQ(0u, land->GetCurrentRegionSet());
  g_Landscape->Restore(buffer.data(), (uint32_t)buffer.size(), 0, true);
  EXPECT_EQ(mask, MaskWords(*land));
  EXPECT_EQ(image, ImageBytes(*land));
}

class GeneratorBackdrop : public BackdropFallback {
 public:
  void ResetBackgroundAnims() override { ++m_nAnims; }
  TaskObject* GetWaterMan() override { return m_pWater.Get(); }
  int m_nAnims = 0;
  ZymPtr<TaskObject> m_pWater{ZymCreate<TaskObject>()};
};

TEST_F(LandscapeServiceTest, ThemesAndTheServicesBuiltElsewhere) {
  landtest::StartEngine();
  CommonGameData data;
  g_Landscape->SetTheme(11);
  EXPECT_EQ(11u, ThemeMan::GetTheme());
  g_Landscape->ChooseRandomTheme(true);
  EXPECT_EQ(11u, ThemeMan::GetTheme()) << "the choice is only answered";
  g_Landscape->LoadThemeResources(ThemeMan::kLoadColours);  // no theme service: nothing
  EXPECT_EQ(nullptr, g_Landscape->GetWaterMan());
  EXPECT_EQ(nullptr, g_Landscape->GetBackgroundMan());
  GeneratorBackdrop neighbours;
  ScopedGameInterface<IBackdrop> use(g_Backdrop, &neighbours);
  {
    // The generator is initialised and reset in place.
    ZymPtr<RandomLandscape> pGenerator(ZymCreate<RandomLandscape>());
    ASSERT_EQ(RandomLandscape::kFlagBuffersReleased, pGenerator->GetFlags());
    g_Landscape->InitializeRandomLandscape();
    EXPECT_EQ(0u, pGenerator->GetFlags());
    EXPECT_EQ(-1, pGenerator->GetTemplateVariant());
    g_Landscape->ResetRandomLandscape();
    EXPECT_EQ(RandomLandscape::kFlagBuffersReleased, pGenerator->GetFlags());
    EXPECT_EQ(RandomLandscape::kStageIdle, pGenerator->GetStage());
  }
  g_Landscape->InitializeRandomLandscape();  // no generator: nothing
  g_Landscape->ResetBackgroundAnims();
  EXPECT_EQ(1, neighbours.m_nAnims);
  EXPECT_EQ(neighbours.m_pWater.Get(), g_Landscape->GetWaterMan());
}

}  // namespace
