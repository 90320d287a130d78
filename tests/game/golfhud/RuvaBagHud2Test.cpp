// The golf bag's chooser: a held direction repeats once after 400 ms and
// then every 100 ms, wraps and skips the items not in use; the pointer
// picks and a click on an icon confirms; empty and spent utilities cannot
// be confirmed; the confirmed club goes to the weapon manager; the
// chooser holds at most six of the team's utilities; and the club card
// pops in with its panel.
#include <algorithm>
#include <gtest/gtest.h>

#include "GolfHudSheetsTestSupport.h"
#include "XS/XImage.h"
#include "XS/XOglTextureMap.h"
#include "XS/XTexFont.h"
#include "Xrm/XBitmapDescriptor.h"
#include "data/SchemeData.h"
#include "data/TeamData.h"
#include "golf/WeaponMan.h"
#include "golfhud/RuvaBagHud2.h"

using namespace golfhudsheets;

namespace {

class TestBag : public RuvaBagHud2 {
 public:
  uint32_t GetEngineTime() const override { return m_uNow; }
  GamePad& Pad() { return m_Pad; }
  uint32_t m_uNow = 0;
};

class RuvaBagHud2Test : public GolfHudSheetsFixture {
 protected:
  void SetUp() override {
    GolfHudSheetsFixture::SetUp();
    if (HasFatalFailure()) return;
    m_pScheme = ZymCreate<SchemeData>();
    CommonGameData::SetScheme(m_pScheme.Get());
    m_pTeam = ZymCreate<TeamData>();
    m_pTeam->SetNumPlobs(2);
    SetUtilities({0, 3, 7});
    ASSERT_TRUE(m_pData->AppendGameSlot(m_pTeam.Get(), 0, "T"));
    m_pPlob->m_uTeam = 0;
    StartHud();
    m_pWeapons = ZymCreate<WeaponMan>();
    m_pWeapons->SetCurrentClub(0, false);
    m_pBag = std::make_unique<TestBag>();
    vistest::Logged([&] { m_pBag->Initialize(); });
    m_pBag->Show(BaseHud::kTransition_Immediate);
  }
  void TearDown() override {
    if (m_pBag) m_pBag->CleanUp();
    m_pBag.reset();
    m_pWeapons = nullptr;
    GolfHudSheetsFixture::TearDown();
  }
  void SetUtilities(const std::vector<uint8_t>& utilities) {
    uint8_t* p = m_pTeam->m_UtilitySlots.Edit((uint32_t)utilities.size());
    for (size_t i = 0; i < utilities.size(); ++i) p[i] = utilities[i];
  }
  // Opens the chooser and steps until its items have come up.
  void Open(uint32_t mode) {
    m_pBag->SetActive(true, mode);
    for (int i = 0; i < 100 && (m_pBag->GetState() != BaseRuvaHudElement::kActive || m_pBag->IsAnimating()); ++i)
      m_pBag->LogicUpdate();
    ASSERT_EQ(m_pBag->GetState(), BaseRuvaHudElement::kActive);
    ASSERT_FALSE(m_pBag->IsAnimating());
  }
  // One read of the pad at a time.
  void Input(uint32_t now, uint32_t held, uint32_t pressed = 0) {
    GamePad& pad = m_pBag->Pad();
    pad.m_uHeld = held;
    pad.m_uPressed = pressed;
    pad.m_nMouseDX = pad.m_nMouseDY = 0;
    m_pBag->ProcessPad(now);
  }
  void Point(float x, float y) {
    GamePad& pad = m_pBag->Pad();
    // The pad's deltas are bytes: a long move reads as the largest.
    pad.m_nMouseDX = (int8_t)std::clamp((int)x - (int)pad.m_nMouseX, -127, 127);
    pad.m_nMouseDY = 1;
    pad.m_nMouseX = (int16_t)x;
    pad.m_nMouseY = (int16_t)y;
    pad.m_uHeld = pad.m_uPressed = 0;
    m_pBag->ProcessPad(m_pBag->m_uNow);
  }

  // The club card's bitmap resource, a picture of a plain 4 x 4 image.
  void LoadCardResource() {
    ASSERT_EQ(ZYM_OK, XBitmapDescriptor::SetMaxInstances(2));
    ZymPtr<XImage> pImage(ZymCreate<XImage>());
    pImage->SetWidth(4);
    pImage->SetHeight(4);
    pImage->SetMipLevels(1);
    pImage->SetFormat(kImageFormat_A8R8G8B8);
    ASSERT_EQ(ZYM_OK, pImage->Initialize());
    ZymPtr<XTexFont> pFont(ZymCreate<XTexFont>());
    ZymPtr<XOglTextureMap> pMap(ZymCreate<XOglTextureMap>());
    pMap->SetEnable(true);
    pMap->SetTexture(pImage.Get());
    pFont->GetTextureStages().Append(pMap.Get());
    ZymPtr<XBitmapDescriptor> p(ZymCreate<XBitmapDescriptor>());
    p->SetResourceId("ClubPlaceHolder");
    p->SetSectionId(1);
    p->SetStoredSceneIndex(18);
    p->SetSpriteShader(pFont.Get());
    p->SetImageSize(4, 4);
    p->SetFrameGrid(1, 1, 4, 4, 1);
    LoadBundle("bundles:/ClubCard.bdl", {{"ClubPlaceHolder", p.Get()}});
  }

  ZymPtr<SchemeData> m_pScheme;
  ZymPtr<TeamData> m_pTeam;
  ZymPtr<WeaponMan> m_pWeapons;
  std::unique_ptr<TestBag> m_pBag;
};

TEST_F(RuvaBagHud2Test, AHeldDirectionMovesOnceThenAfter400MsThenEvery100MsAndWraps) {
  Open(0);
  ASSERT_EQ(m_pBag->GetItemCount(), 4);
  ASSERT_EQ(m_pBag->GetSelection(), 0u);
  const uint32_t R = RuvaBagHud2::kPadRight, L = RuvaBagHud2::kPadLeft;
  const struct {
    uint32_t now, held, selection;
  } steps[] = {
      {1000, R, 1}, {1016, R, 1}, {1384, R, 1}, {1400, R, 1}, {1416, R, 2},
      {1432, R, 2}, {1516, R, 2}, {1532, R, 3}, {1632, R, 3}, {1648, R, 0},  // wraps past the last club
      {1664, 0, 0}, {1680, L, 3}, {1696, L, 3}, {1712, 0, 3},                // released: the next press moves at once
      {1728, L, 2},
  };
  for (const auto& s : steps) {
    Input(s.now, s.held);
    EXPECT_EQ(m_pBag->GetSelection(), s.selection) << "at " << s.now;
  }
  Input(1744, 0);
  EXPECT_EQ(m_pBag->GetRepeatTime(), 0u);
}

TEST_F(RuvaBagHud2Test, ItemsNotInUseAreSkipped) {
  Open(RuvaBagHud2::kModeUtilities);
  ASSERT_EQ(m_pBag->GetSelectionType(), RuvaBagHud2::kSelectUtilities);
  ASSERT_EQ(m_pBag->GetItemCount(), 3);
  uint32_t now = 1000;
  for (uint32_t expected : {1u, 2u, 0u, 1u}) {
    Input(now, RuvaBagHud2::kPadRight);
    Input(now + 16, 0);
    now += 32;
    EXPECT_EQ(m_pBag->GetSelection(), expected);
  }
  for (uint32_t expected : {0u, 2u}) {
    Input(now, RuvaBagHud2::kPadLeft);
    Input(now + 16, 0);
    now += 32;
    EXPECT_EQ(m_pBag->GetSelection(), expected);
  }
}

TEST_F(RuvaBagHud2Test, ThePointerPicksTheIconUnderItAndAClickThereConfirms) {
  Open(0);
  const XVector2f third = m_pBag->GridPosition(2);
  Point(third.x + 20.0f, third.y - 20.0f);
  EXPECT_EQ(m_pBag->GetSelection(), 2u);
  // A click away from the icons (on the bag's own cards) confirms nothing.
  Point(30.0f, 30.0f);
  Input(m_pBag->m_uNow, 0, RuvaBagHud2::kPadPointerClick);
  EXPECT_EQ(m_pBag->GetState(), BaseRuvaHudElement::kActive);
  EXPECT_EQ(m_pBag->GetSelection(), 2u);
  Point(third.x, third.y);
  Input(m_pBag->m_uNow, 0, RuvaBagHud2::kPadPointerClick);
  EXPECT_EQ(m_pBag->GetState(), BaseRuvaHudElement::kChosen);
  EXPECT_TRUE(m_pBag->IsAnimating());
  // Five steps later the club is the weapon manager's.
  for (int i = 0; i < 4; ++i) m_pBag->LogicUpdate();
  EXPECT_EQ(m_pWeapons->GetCurrentClub(), 0u);
  m_pBag->LogicUpdate();
  EXPECT_EQ(m_pWeapons->GetCurrentClub(), 2u);
}

TEST_F(RuvaBagHud2Test, TheSelectButtonConfirmsWhereverThePointerIs) {
  Open(0);
  Input(1000, RuvaBagHud2::kPadLeft);
  ASSERT_EQ(m_pBag->GetSelection(), 3u);
  Point(30.0f, 30.0f);
  Input(1016, 0, RuvaBagHud2::kPadSelect);
  EXPECT_EQ(m_pBag->GetState(), BaseRuvaHudElement::kChosen);
  for (int i = 0; i < 5; ++i) m_pBag->LogicUpdate();
  EXPECT_EQ(m_pWeapons->GetCurrentClub(), 3u);
}

TEST_F(RuvaBagHud2Test, AnEmptyOrSpentUtilityCannotBeConfirmed) {
  m_pPlob->m_uRuvaUtilityLeft[0] = 0;
  m_pPlob->m_uRuvaUtilityLeft[3] = 2500;
  Open(RuvaBagHud2::kModeUtilities);
  const struct {
    uint32_t slot;
    bool bConfirmed;
  } cases[] = {{0, false}, {2, false}, {1, true}};  // spent, empty, 2.5 s left
  uint32_t now = 1000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    while (m_pBag->GetSelection() != c.slot) {
      Input(now, RuvaBagHud2::kPadRight);
      Input(now + 16, 0);
      now += 32;
    }
    Input(now, 0, RuvaBagHud2::kPadSelect);
    EXPECT_EQ(m_pBag->GetState() == BaseRuvaHudElement::kChosen, c.bConfirmed);
  }
}

TEST_F(RuvaBagHud2Test, TheChooserTakesAtMostSixUtilitiesInOneRowCentredOnTheScreen) {
  SetUtilities({0, 1, 2, 3, 4, 5, 0, 1});
  Open(RuvaBagHud2::kModeUtilities);
  EXPECT_EQ(m_pBag->GetItemCount(), 6);
  EXPECT_EQ(RuvaBagHud2::TeamUtility(6), RuvaBagHud2::kEmptyUtility);
  for (uint32_t i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(m_pBag->GridPosition(i).x + m_pBag->GridPosition(5 - i).x, 480.0f) << i;
    EXPECT_FLOAT_EQ(m_pBag->GridPosition(i).y, 136.0f) << i;
  }
  // A value that names no utility reads as an empty slot.
  SetUtilities({0, 200});
  EXPECT_EQ(RuvaBagHud2::TeamUtility(1), RuvaBagHud2::kEmptyUtility);
}

TEST_F(RuvaBagHud2Test, TheClubCardPopsInWithItsPanelAtEveryAppearance) {
  // Out between two turns and back: at every step of the appearance in
  // which the panel has a size on screen, the club card shows on it, as it
  // does when it first comes up. The card is a bitmap
  // resource of its own, which a bag made now takes.
  LoadCardResource();
  m_pBag->CleanUp();
  m_pBag = std::make_unique<TestBag>();
  vistest::Logged([&] { m_pBag->Initialize(); });
  m_pBag->Show(BaseHud::kTransition_Immediate);
  for (int turn = 0; turn < 2; ++turn) {
    m_pBag->Hide(BaseHud::kTransition_Animated);
    for (int i = 0; i < 100 && m_pBag->GetState() != BaseRuvaHudElement::kHidden; ++i) m_pBag->LogicUpdate();
    ASSERT_EQ(m_pBag->GetState(), BaseRuvaHudElement::kHidden);
    ASSERT_NE(m_pBag->GetClubCard(), nullptr);
    EXPECT_FALSE(m_pBag->GetClubCard()->GetVisibility());
    m_pWeapons->SetCurrentClub(turn == 0 ? 1 : 0, false);
    m_pBag->Show(BaseHud::kTransition_Animated);
    int steps = 0;
    for (; steps < 100 && m_pBag->GetState() == BaseRuvaHudElement::kAppearing; ++steps) {
      m_pBag->LogicUpdate();
      if (m_pBag->GetScale() <= 0.0f) continue;
      EXPECT_TRUE(m_pBag->GetClubCard()->GetVisibility()) << "turn " << turn << ", step " << steps;
    }
    EXPECT_EQ(m_pBag->GetState(), BaseRuvaHudElement::kShown);
    EXPECT_GT(steps, 20) << "the bag waits its turn before it pops in";
  }
}

TEST_F(RuvaBagHud2Test, UtilityTimesPrintSecondsAndHundredths) {
  const struct {
    uint32_t ms;
    const char* pText;
  } cases[] = {{0, "00:00"}, {2500, "02:50"}, {9999, "09:99"}, {61005, "61:00"}};
  for (const auto& c : cases) EXPECT_STREQ(RuvaBagHud2::FormatUtilityTime(c.ms).c_str(), c.pText) << c.ms;
}

}  // namespace
