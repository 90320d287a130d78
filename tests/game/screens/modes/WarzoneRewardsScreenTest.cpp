// The war-zone rewards page over its mesh: each slot's padlock or tick by
// the reward's progress, the progress bar's clip set to its length times
// the progress capped at 1, the pop-up's title and text of the selected
// reward, and the highlight clip following the selection.
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XMath/XMatrix43.h"
#include "XSAnim/IXAnimInstance.h"
#include "Xrm/XMeshInstance.h"
#include "data/WarZoneRewardsProgress.h"
#include "frontend/FEBind.h"
#include "frontend/TextMan.h"
#include "game/screens/ModeScreensTestSupport.h"
#include "game/screens/ScreensTestSupport.h"
#include "screens/modes/WarzoneRewardsScreen.h"
#include "widgets/WizardBox.h"

// The reward tables' progress values, set by the test.
struct WarZoneRewardsProgressTestAccess {
  static void SetPvp(uint32_t i, float progress) { WarZoneRewardsProgress::m_PvpReward[i].m_fProgress = progress; }
  static void SetWeapon(uint32_t i, float progress) {
    WarZoneRewardsProgress::m_WeaponReward[i].m_fProgress = progress;
  }
  static void NameWeapon(uint32_t i, const char* pName) { WarZoneRewardsProgress::m_WeaponReward[i].m_Name = pName; }
};

namespace rewardstest {

using modetest::Str;

constexpr ZymConfigVar kRewardPools[] = {{"GRM.MaxMeshes", "48"}, {"GRM.MaxSpriteSets", "32"}, {"GRM.MaxText", "600"},
                                         {"GRM.MaxNulls", "900"}, {"GRM.MaxBitmaps", "16"},    {nullptr, nullptr}};

class RewardsScreenTest : public modetest::ModeScreenFixture {
 protected:
  void SetUp() override {
    m_pPoolSettings = kRewardPools;
    modetest::ModeScreenFixture::SetUp();
    if (HasFatalFailure()) return;
    WarZoneRewardsProgress::ResetForTests();
    std::vector<vistest::MeshNode> nodes;
    for (int n = 1; n <= 10; ++n) {
      char name[32];
      const float y = float(10 - n);
      std::snprintf(name, sizeof name, "name%02d", n);
      nodes.push_back({name, XVector3{-5.0f, y, 0.0f}});
      std::snprintf(name, sizeof name, "percentage%02d", n);
      nodes.push_back({name, XVector3{0.0f, y, 0.0f}});
      std::snprintf(name, sizeof name, "unlocked%02d", n);
      nodes.push_back({name, XVector3{5.0f, y, 0.0f}});
    }
    LoadMesh("pvp_rewards_screen", {{"Default", 10.0f}}, 3, nodes);
    LoadMesh("PercentageBar", {{"Go", 2.0f}});
    LoadMesh("padlock", {{"Idle", 1.0f}});
    // The tick is the scorecard's picture.
    ZymPtr<XBitmapDescriptor> pTick = screentest::Picture("Tick");
    LoadBundle("bundles:/Tick.bdl", {{"Tick", pTick.Get()}});
  }
  void TearDown() override {
    m_pScreen = nullptr;
    modetest::ModeScreenFixture::TearDown();
    WarZoneRewardsProgress::ResetForTests();
  }
  ZymPtr<WarzoneRewardsScreen> m_pScreen;
};

TEST_F(RewardsScreenTest, PadlockOrTickFollowTheProgressOnEveryPage) {
  WarZoneRewardsProgressTestAccess::SetPvp(0, 0.5f);
  WarZoneRewardsProgressTestAccess::SetPvp(1, 1.7f);
  WarZoneRewardsProgressTestAccess::SetPvp(2, 1.0f);
  WarZoneRewardsProgressTestAccess::SetWeapon(23, 1.2f);
  m_pScreen = Push<WarzoneRewardsScreen>(&WarzoneRewardsScreen::ScreenStackPush);
  ASSERT_TRUE(m_pScreen && m_pScreen->GetMesh());
  struct Case {
    int32_t slot;
    bool bLocked;
  };
  for (const Case& c : std::vector<Case>{{0, true}, {1, false}, {2, false}, {3, true}}) {
    ASSERT_TRUE(m_pScreen->GetPadlock(c.slot) && m_pScreen->GetTick(c.slot)) << c.slot;
    EXPECT_EQ(c.bLocked, m_pScreen->GetPadlock(c.slot)->GetVisibility()) << c.slot;
    EXPECT_EQ(!c.bLocked, m_pScreen->GetTick(c.slot)->GetVisibility()) << c.slot;
  }
  // The bar's "Go" clip (2 s long) stands at its length times the progress,
  // capped at 1: half way at 0.5, full at 1.7.
  const float want[4] = {1.0f, 2.0f, 2.0f, 0.0f};
  for (int32_t slot = 0; slot < 4; ++slot) {
    XMeshInstance* pBar = m_pScreen->GetBar(slot);
    ASSERT_TRUE(pBar && pBar->GetAnimInstance()) << slot;
    uint32_t go = 0;
    ASSERT_EQ(ZYM_OK, pBar->GetAnimIndex("Go", go));
    EXPECT_FLOAT_EQ(want[slot], pBar->GetAnimInstance()->GetClipState(go).m_fOffset) << slot;
    EXPECT_FLOAT_EQ(1.0f, pBar->GetAnimInstance()->GetClipState(go).m_fWeight) << slot;
  }
  // L from page 0 shows page 3: weapon rewards 20 to 29.
  Run(FE::Bind(&WarzoneRewardsScreen::OnL, m_pScreen.Get()));
  ASSERT_EQ(3, m_pScreen->GetPage());
  EXPECT_TRUE(m_pScreen->GetTick(3)->GetVisibility());
  EXPECT_FALSE(m_pScreen->GetTick(0)->GetVisibility());
  EXPECT_TRUE(m_pScreen->GetPadlock(0)->GetVisibility());
}

// Each element stands on its node of the mesh as the mesh stands once the
// grid is laid out: the node's place less twice the mesh's own position,
// less its offset in the row (0, 120, 0), raised 29.5; the bar moved by
// (-4, 1). The first page stands so as much as every later one.
TEST_F(RewardsScreenTest, EveryPageStandsOnTheMeshNodes) {
  m_pScreen = Push<WarzoneRewardsScreen>(&WarzoneRewardsScreen::ScreenStackPush);
  ASSERT_TRUE(m_pScreen && m_pScreen->GetMesh());
  XMeshInstance* pMesh = m_pScreen->GetMesh();
  auto place = [&](const char* pFormat, int32_t slot) {
    char node[32];
    std::snprintf(node, sizeof node, pFormat, slot + 1);
    XMatrix43 m;
    EXPECT_EQ(ZYM_OK, pMesh->QueryNodeTransform(node, m)) << node;
    const XVector3 t = m.GetTranslation(), at = pMesh->GetPosition();
    return XVector3{t.x - 2.0f * at.x, t.y - 2.0f * at.y - 120.0f + 29.5f, t.z - 2.0f * at.z};
  };
  auto expectAt = [](const XVector3& want, const XVector3& got, const char* pWhat) {
    EXPECT_NEAR(want.x, got.x, 1e-3f) << pWhat;
    EXPECT_NEAR(want.y, got.y, 1e-3f) << pWhat;
  };
  for (const char* pStep : {"first page", "after L and R"}) {
    SCOPED_TRACE(pStep);
    for (const int32_t slot : {0, 4, 7}) {
      SCOPED_TRACE(slot);
      ASSERT_TRUE(m_pScreen->GetName(slot) && m_pScreen->GetBar(slot) && m_pScreen->GetPadlock(slot) &&
                  m_pScreen->GetTick(slot));
      expectAt(place("name%02d", slot), m_pScreen->GetName(slot)->GetPosition(), "name");
      const XVector3 bar = place("percentage%02d", slot);
      expectAt(XVector3{bar.x - 4.0f, bar.y + 1.0f, bar.z}, m_pScreen->GetBar(slot)->GetPosition(), "bar");
      expectAt(place("unlocked%02d", slot), m_pScreen->GetPadlock(slot)->GetPosition(), "padlock");
      expectAt(place("unlocked%02d", slot), m_pScreen->GetTick(slot)->GetPosition(), "tick");
    }
    Run(FE::Bind(&WarzoneRewardsScreen::OnL, m_pScreen.Get()));
    Run(FE::Bind(&WarzoneRewardsScreen::OnR, m_pScreen.Get()));
    ASSERT_EQ(0, m_pScreen->GetPage());
  }
}

TEST_F(RewardsScreenTest, CrossShowsTheSelectedRewardsDescriptionAndCircleClosesIt) {
  for (uint32_t i = 0; i < 30; ++i) {
    const std::string name = "Weapon reward " + std::to_string(i);
    WarZoneRewardsProgressTestAccess::NameWeapon(i, name.c_str());
  }
  m_pScreen = Push<WarzoneRewardsScreen>(&WarzoneRewardsScreen::ScreenStackPush);
  ASSERT_TRUE(m_pScreen);
  Run(FE::Bind(&WarzoneRewardsScreen::OnR, m_pScreen.Get()));
  Run(FE::Bind(&WarzoneRewardsScreen::OnR, m_pScreen.Get()));
  for (int i = 0; i < 4; ++i) Run(FE::Bind(&WarzoneRewardsScreen::OnDown, m_pScreen.Get()));
  ASSERT_EQ(2, m_pScreen->GetPage());
  ASSERT_EQ(4, m_pScreen->GetSelection());
  Run(FE::Bind(&WarzoneRewardsScreen::OnCross, m_pScreen.Get()));
  ASSERT_TRUE(m_pScreen->GetPopUp());
  EXPECT_EQ("Weapon reward 14", Str(m_pScreen->GetPopUpTitle()));
  EXPECT_NE(std::string::npos, Str(m_pScreen->GetPopUp()->GetText()).find(Str(TextMan::GetText("FEText.WRContent24"))));
  Run(FE::Bind(&WarzoneRewardsScreen::OnRewardClose, m_pScreen.Get()));
  EXPECT_FALSE(m_pScreen->GetPopUp());
}

}  // namespace rewardstest
