// Hot-seat golf in the real game, driven by keys through the harness: the
// foyer's Multi Player opens the multiplayer menu, whose Hotseat opens
// the set-up; its roster takes the profile's two
// golfers, the game type's first course and its "1-9" cell come back to the
// set-up showing code 24, and Create starts the match on course 1, holes 1
// to 9, with both golfers in slot order. Quit from the pause menu rebuilds
// the foyer, the set-up and the course choice: the golfers stay, the course
// and holes are chosen again, so Create is locked.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "TestDataPaths.h"
#include "data/CommonGameData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "flow/GameFlow.h"
#include "frontend/FrontendMan.h"
#include "hud/IntroCameraMan.h"
#include "screens/career/HoleGridItem.h"
#include "screens/hotseat/MultiHotSeatScreen.h"
#include "screens/profile/UserProfileHomeScreen.h"
#include "turns/api/IGameLogic.h"
#include "widgets/BaseGridItem.h"
#include "widgets/GridList.h"
#include "widgets/basescreens/GenericScreen.h"
#include "widgets/basescreens/RuvaBaseScreen.h"

namespace {

using HotSeatScreens = std::vector<std::string>;
constexpr uint32_t kHotSeatSettle = 8;
constexpr uint32_t kHotSeatBudget = 1500;

struct HotSeatSeen {
  int m_nStatus = -1;
  HotSeatScreens m_ToMenu;
  HotSeatScreens m_ToSetUp;
  bool m_bRoster = false;
  // The first roster cell's hat colour, and the pixels of that colour over
  // the cell before and after its golfer joins the match.
  bool m_bHatSampled = false;
  uint32_t m_uHatPixelsOut = 0, m_uHatPixelsIn = 0;
  // The pixels of the golfer's warm paper colour over the cell, before and
  // after.
  uint32_t m_uPaperOut = 0, m_uPaperIn = 0;
  // Pixels of the cell that changed when the golfer joined the match.
  uint32_t m_uChanged = 0;
  HotSeatScreens m_RosterSlots;
  bool m_bPlayersSet = false;
  HotSeatScreens m_ToHoles;
  HotSeatScreens m_BackToSetUp;
  uint32_t m_uShownCode = 99;
  bool m_bHoleSet = false;
  bool m_bInGame = false;
  uint32_t m_uCourse = 99, m_uFirst = 99, m_uLast = 99, m_uReturn = 0;
  HotSeatScreens m_GameSlots;
  bool m_bQuit = false;
  HotSeatScreens m_Rebuilt;
  bool m_bTeamsStay = false;
  bool m_bCreateLocked = false;
};
HotSeatSeen g_HotSeat;

uint32_t HotSeatFlowState() { return GameFlow::c_pTheInstance ? GameFlow::c_pTheInstance->m_nState : 0; }

bool HotSeatUntilState(FrontEndHarness& harness, uint32_t state) {
  for (uint32_t i = 0; i < kHotSeatBudget; ++i) {
    if (HotSeatFlowState() == state) return true;
    harness.Step();
  }
  return HotSeatFlowState() == state;
}

// Steps until the screen log holds the name after where it stood.
bool HotSeatWait(FrontEndHarness& harness, const std::string& name, HotSeatScreens& seen) {
  const size_t start = harness.GetScreenLog().size();
  for (uint32_t i = 0; i < kHotSeatBudget; ++i) {
    const HotSeatScreens& log = harness.GetScreenLog();
    seen.assign(log.begin() + long(start), log.end());
    for (const std::string& s : seen)
      if (s == name) return true;
    harness.Step();
  }
  return false;
}

void HotSeatPress(FrontEndHarness& harness, FrontEndHarness::Key key, uint32_t settle = kHotSeatSettle) {
  harness.Type(key);
  harness.Step(settle);
}

HotSeatScreens SlotTitles() {
  HotSeatScreens out;
  for (uint32_t i = 0; i < CommonGameData::GetGameSlotCount(); ++i) {
    const TeamData* pTeam = CommonGameData::GetGameSlotTeam(i);
    out.push_back(pTeam && pTeam->GetTitle() ? pTeam->GetTitle()->GetName().c_str() : "?");
  }
  return out;
}

// The names of the screen descriptors on the stack, bottom first.
HotSeatScreens HotSeatStack() {
  HotSeatScreens names;
  FrontendMan* pMan = FrontendMan::c_pTheInstance;
  if (!pMan) return names;
  for (int32_t i = 0; i < pMan->GetStackSize(); ++i) names.push_back(pMan->GetStackEntry(i)->GetName());
  return names;
}

// The first cell of the roster's grid: its middle and size in pixels.
bool RosterCell(FrontEndHarness& harness, float& x, float& y, float& w, float& h, float& hatY) {
  FrontendMan* pMan = FrontendMan::c_pTheInstance;
  auto* pScreen = pMan ? dynamic_cast<RuvaBaseScreen*>(pMan->GetActiveScreen()) : nullptr;
  GridList* pGrid = pScreen ? pScreen->GetGridList() : nullptr;
  BaseWindow* pCell = pGrid ? pGrid->GetItem(0) : nullptr;
  if (!pCell) return false;
  const XVector3 at = pCell->AbsolutePosition();
  const XVector2f size = pCell->GetSize();
  float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f, unused = 0.0f;
  if (!harness.FrontEndToPixel(at, x, y) ||
      !harness.FrontEndToPixel(XVector3{at.x - size.x / 2.0f, at.y - size.y / 2.0f, 0.0f}, left, top) ||
      !harness.FrontEndToPixel(XVector3{at.x + size.x / 2.0f, at.y + size.y / 2.0f, 0.0f}, right, bottom) ||
      !harness.FrontEndToPixel(XVector3{at.x, at.y + 0.125f * size.y, 0.0f}, unused, hatY))
    return false;
  w = right > left ? right - left : left - right;
  h = bottom > top ? bottom - top : top - bottom;
  return w > 0.0f && h > 0.0f;
}

// The pixels over the cell within a small distance of the colour.
uint32_t CountColour(const FrontEndHarness::Frame& frame, float x, float y, float w, float h, const uint8_t* pColour) {
  uint32_t n = 0;
  for (int32_t row = int32_t(y - h / 2.0f); row <= int32_t(y + h / 2.0f); ++row)
    for (int32_t col = int32_t(x - w / 2.0f); col <= int32_t(x + w / 2.0f); ++col) {
      const uint8_t* p = frame.At(col, row);
      if (!p) continue;
      bool bNear = true;
      for (int k = 0; k < 3; ++k) bNear = bNear && std::abs(int(p[k]) - int(pColour[k])) <= 4;
      if (bNear) ++n;
    }
  return n;
}

// The pixels over the cell in the golfer's paper colours: warm, red above
// green above blue, whatever the light.
uint32_t CountPaper(const FrontEndHarness::Frame& frame, float x, float y, float w, float h) {
  uint32_t n = 0;
  for (int32_t row = int32_t(y - h / 2.0f); row <= int32_t(y + h / 2.0f); ++row)
    for (int32_t col = int32_t(x - w / 2.0f); col <= int32_t(x + w / 2.0f); ++col)
      if (const uint8_t* p = frame.At(col, row); p && p[0] > 120 && p[0] > p[1] + 20 && p[1] > p[2] + 30) ++n;
  return n;
}

// The pixels over the cell that differ between two frames by more than 24
// in red, green or blue.
uint32_t CountChanged(const FrontEndHarness::Frame& a, const FrontEndHarness::Frame& b, float x, float y, float w,
                      float h) {
  uint32_t n = 0;
  for (int32_t row = int32_t(y - h / 2.0f); row <= int32_t(y + h / 2.0f); ++row)
    for (int32_t col = int32_t(x - w / 2.0f); col <= int32_t(x + w / 2.0f); ++col) {
      const uint8_t* p = a.At(col, row);
      const uint8_t* q = b.At(col, row);
      if (!p || !q) continue;
      bool bSame = true;
      for (int k = 0; k < 3; ++k) bSame = bSame && std::abs(int(p[k]) - int(q[k])) <= 24;
      if (!bSame) ++n;
    }
  return n;
}

MultiHotSeatScreen* SetUpOnTop() {
  FrontendMan* pMan = FrontendMan::c_pTheInstance;
  return pMan ? dynamic_cast<MultiHotSeatScreen*>(pMan->GetActiveScreen()) : nullptr;
}

void DriveHotSeat(FrontEndHarness& harness) {
  for (uint32_t i = 0; i < kHotSeatBudget && harness.GetScreenLog().empty(); ++i) harness.Step();
  harness.Step(80);
  harness.Type(FrontEndHarness::kReturn);
  HotSeatScreens toFoyer;
  if (!HotSeatWait(harness, "RuvaFoyerScreen", toFoyer)) return;
  harness.Step(20);

  // Multi Player, the second button, opens the multiplayer menu; its first
  // item, Hotseat, the set-up.
  HotSeatPress(harness, FrontEndHarness::kDown);
  harness.Type(FrontEndHarness::kReturn);
  if (!HotSeatWait(harness, "MultiPlayer", g_HotSeat.m_ToMenu)) return;
  harness.Step(kHotSeatSettle);
  harness.Type(FrontEndHarness::kReturn);
  if (!HotSeatWait(harness, "MultiHotSeatScreen", g_HotSeat.m_ToSetUp)) return;
  harness.Step(kHotSeatSettle);

  // The roster: the first two golfers, then back.
  harness.Type(FrontEndHarness::kReturn);
  HotSeatScreens roster;
  g_HotSeat.m_bRoster = HotSeatWait(harness, "RuvaRosterScreen", roster);
  if (!g_HotSeat.m_bRoster) return;
  harness.Step(kHotSeatSettle);
  // The first golfer, not yet in the match, shows its portrait (with its
  // hat); once in the match, the golfer itself in the portrait's place.
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f, hatY = 0.0f;
  FrontEndHarness::Frame before, after;
  uint8_t hat[3] = {};
  if (RosterCell(harness, x, y, w, h, hatY) && harness.DrawFrame(before)) {
    if (const uint8_t* p = before.At(int32_t(x), int32_t(hatY))) {
      for (int k = 0; k < 3; ++k) hat[k] = p[k];
      g_HotSeat.m_bHatSampled = true;
      g_HotSeat.m_uHatPixelsOut = CountColour(before, x, y, w, h, hat);
      g_HotSeat.m_uPaperOut = CountPaper(before, x, y, w, h);
    }
  }
  HotSeatPress(harness, FrontEndHarness::kReturn, 30);
  if (g_HotSeat.m_bHatSampled && RosterCell(harness, x, y, w, h, hatY) && harness.DrawFrame(after)) {
    g_HotSeat.m_uHatPixelsIn = CountColour(after, x, y, w, h, hat);
    g_HotSeat.m_uPaperIn = CountPaper(after, x, y, w, h);
    g_HotSeat.m_uChanged = CountChanged(before, after, x, y, w, h);
  }
  std::printf(
      "Roster cell: hat colour %u %u %u on %u pixels out of the match, %u in it; paper %u, then %u; %u changed\n",
      hat[0], hat[1], hat[2], g_HotSeat.m_uHatPixelsOut, g_HotSeat.m_uHatPixelsIn, g_HotSeat.m_uPaperOut,
      g_HotSeat.m_uPaperIn, g_HotSeat.m_uChanged);
  HotSeatPress(harness, FrontEndHarness::kRight);
  HotSeatPress(harness, FrontEndHarness::kReturn);
  g_HotSeat.m_RosterSlots = SlotTitles();
  harness.Type(FrontEndHarness::kEscape);
  HotSeatScreens back;
  if (!HotSeatWait(harness, "MultiHotSeatScreen", back)) return;
  harness.Step(kHotSeatSettle);
  if (MultiHotSeatScreen* p = SetUpOnTop()) g_HotSeat.m_bPlayersSet = p->ArePlayersSet();

  // Game Type (the cursor is on it now), the first course, then "1-9",
  // the second cell.
  harness.Type(FrontEndHarness::kReturn);
  HotSeatScreens one, two;
  if (!HotSeatWait(harness, "MultiGameTypeScreen", one)) return;
  harness.Step(kHotSeatSettle);
  HotSeatPress(harness, FrontEndHarness::kDown);
  harness.Type(FrontEndHarness::kReturn);
  if (!HotSeatWait(harness, "MultiHoleScreen", two)) return;
  g_HotSeat.m_ToHoles = {one.back(), two.back()};
  harness.Step(kHotSeatSettle);
  HotSeatPress(harness, FrontEndHarness::kRight);
  harness.Type(FrontEndHarness::kReturn);
  HotSeatScreens backToSetUp;
  if (!HotSeatWait(harness, "MultiHotSeatScreen", backToSetUp)) return;
  harness.Step(kHotSeatSettle);
  g_HotSeat.m_BackToSetUp = HotSeatStack();
  MultiHotSeatScreen* pSetUp = SetUpOnTop();
  if (!pSetUp) return;
  g_HotSeat.m_bHoleSet = pSetUp->IsHoleSet();
  if (GridList* pHole = pSetUp->GetHoleList())
    if (auto* pCell = dynamic_cast<HoleGridItem*>(pHole->GetItem(0))) g_HotSeat.m_uShownCode = pCell->GetCode();

  // Create, now the current button.
  harness.Type(FrontEndHarness::kReturn);
  if (!HotSeatUntilState(harness, GameFlow::kState_InGame)) return;
  harness.Step(kHotSeatSettle);
  g_HotSeat.m_bInGame = true;
  if (CommonGameData* pData = CommonGameData::c_pTheInstance) {
    const CommonGameData::GameData& game = pData->GetGameData();
    g_HotSeat.m_uCourse = game.m_nCurrentCourse;
    g_HotSeat.m_uFirst = game.m_nFirstHole;
    g_HotSeat.m_uLast = game.m_nLastHole;
    g_HotSeat.m_uReturn = pData->GetReturnScreen();
  }
  g_HotSeat.m_GameSlots = SlotTitles();

  // The pause menu's Quit, answered Yes. The introduction is skipped first:
  // no pause while its banner shows.
  for (uint32_t i = 0; i < kHotSeatBudget / 10; ++i) {
    const IntroCameraMan* pIntro = IntroCameraMan::c_pTheInstance;
    if (!g_InGame->IsShotBannerVisible() && (!pIntro || !pIntro->IsSequenceInProgress())) break;
    harness.Type(FrontEndHarness::kSpace);
    harness.Step(10);
  }
  harness.Step(kHotSeatSettle);
  harness.Type(FrontEndHarness::kEscape);
  harness.Step(kHotSeatSettle);
  FrontendMan* pMan = FrontendMan::c_pTheInstance;
  auto* pMenu = pMan ? dynamic_cast<UserProfileHomeScreen*>(pMan->GetActiveScreen()) : nullptr;
  if (!pMenu) return;
  pMenu->OnQuit();
  harness.Step(kHotSeatSettle);
  GenericScreen::SetOptionEx(1);
  harness.Step(kHotSeatSettle);
  if (!HotSeatUntilState(harness, GameFlow::kState_Frontend)) return;
  g_HotSeat.m_bQuit = true;
  for (uint32_t i = 0; i < kHotSeatBudget; ++i) {
    FrontendMan* p = FrontendMan::c_pTheInstance;
    if (p && p->GetActiveScreen() && std::string(p->GetActiveScreen()->GetClass()->GetName()) == "MultiGameTypeScreen")
      break;
    harness.Step();
  }
  harness.Step(kHotSeatSettle);
  g_HotSeat.m_Rebuilt = HotSeatStack();
  // Back from the course choice to the set-up.
  harness.Type(FrontEndHarness::kEscape);
  HotSeatScreens setUp;
  if (!HotSeatWait(harness, "MultiHotSeatScreen", setUp)) return;
  harness.Step(kHotSeatSettle);
  if (MultiHotSeatScreen* p = SetUpOnTop()) {
    g_HotSeat.m_bTeamsStay = p->ArePlayersSet();
    BaseGridItem* pCreate =
        p->GetGridList() ? p->GetGridList()->GetItemByID(MultiHotSeatScreen::kButtonCreate) : nullptr;
    g_HotSeat.m_bCreateLocked = pCreate && pCreate->QueryStatus(BaseGridItem::eStatusLocked) && !p->IsHoleSet();
  }
}

class HotSeatHarnessRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (g_HotSeat.m_nStatus >= 0) return;
    g_HotSeat.m_nStatus =
        FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, [](FrontEndHarness& harness) { DriveHotSeat(harness); });
  }
};

TEST_F(HotSeatHarnessRun, MultiPlayerOpensTheSetUpAndTheRosterTakesTwoGolfers) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_HotSeat.m_nStatus);
  EXPECT_EQ((HotSeatScreens{"MultiPlayer"}), g_HotSeat.m_ToMenu);
  EXPECT_EQ((HotSeatScreens{"MultiHotSeatScreen"}), g_HotSeat.m_ToSetUp);
  ASSERT_TRUE(g_HotSeat.m_bRoster);
  EXPECT_EQ(2u, g_HotSeat.m_RosterSlots.size());
  EXPECT_TRUE(g_HotSeat.m_bPlayersSet);
}

TEST_F(HotSeatHarnessRun, AGolferInTheMatchShowsItselfWhereItsPortraitWas) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_HotSeat.m_nStatus);
  ASSERT_TRUE(g_HotSeat.m_bHatSampled);
  // Out of the match the cell shows the golfer's portrait in the golfer's
  // colours; in it, the paper golfer takes the portrait's place, so a good
  // part of the cell is drawn anew.
  EXPECT_GT(g_HotSeat.m_uPaperOut, 40u) << "the portrait shows";
  EXPECT_GT(g_HotSeat.m_uPaperIn, 40u) << "the paper golfer shows";
  EXPECT_GT(g_HotSeat.m_uChanged, 200u) << "the golfer takes the portrait's place";
}

TEST_F(HotSeatHarnessRun, TheFirstCourseAndItsFrontNineComeBackToTheSetUpAsCode24) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_HotSeat.m_nStatus);
  EXPECT_EQ((HotSeatScreens{"MultiGameTypeScreen", "MultiHoleScreen"}), g_HotSeat.m_ToHoles);
  // The choice pops itself and the course choice: the set-up is on top of
  // the foyer again.
  EXPECT_EQ((HotSeatScreens{"RuvaFoyerScreen", "MultiPlayer", "MultiHotSeatScreen"}), g_HotSeat.m_BackToSetUp);
  EXPECT_TRUE(g_HotSeat.m_bHoleSet);
  EXPECT_EQ(24u, g_HotSeat.m_uShownCode);
}

TEST_F(HotSeatHarnessRun, CreateStartsTheFrontNineOfTheFirstCourseWithBothGolfersInOrder) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_HotSeat.m_nStatus);
  ASSERT_TRUE(g_HotSeat.m_bInGame);
  EXPECT_EQ(0u, g_HotSeat.m_uCourse);
  EXPECT_EQ(0u, g_HotSeat.m_uFirst);
  EXPECT_EQ(8u, g_HotSeat.m_uLast);
  EXPECT_EQ(22u, g_HotSeat.m_uReturn);
  EXPECT_EQ(g_HotSeat.m_RosterSlots, g_HotSeat.m_GameSlots);
}

TEST_F(HotSeatHarnessRun, QuitRebuildsTheSetUpWithTheGolfersButNotTheChoices) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_HotSeat.m_nStatus);
  ASSERT_TRUE(g_HotSeat.m_bQuit);
  EXPECT_EQ((HotSeatScreens{"RuvaFoyerScreen", "MultiHotSeatScreen", "MultiGameTypeScreen"}), g_HotSeat.m_Rebuilt);
  EXPECT_TRUE(g_HotSeat.m_bTeamsStay);
  EXPECT_TRUE(g_HotSeat.m_bCreateLocked);
}

}  // namespace
