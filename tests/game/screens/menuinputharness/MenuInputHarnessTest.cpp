// The golf menus worked as a person works them, in the real game through
// the harness: the pointer over a menu row lights that row alone; on the
// golfer choice a click on the new golfer row opens the name box, a name
// typed with capitals shows in the box as typed, and Return adds the golfer
// under that name (its row shows it, the profile keeps it in its case); a
// click on the third golfer row picks that golfer; in play, the pause menu
// lights one row at a time and, after Options and back, has its cursor on
// Options again; the pointer over its first row lights that row alone,
// and Down with the pointer resting there moves the light to the second
// row alone for good; Down to the last row and Return ask to quit.
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "TestDataPaths.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "flow/GameFlow.h"
#include "frontend/FrontendMan.h"
#include "frontend/StaticText.h"
#include "hud/IntroCameraMan.h"
#include "profile/UserProfileMan.h"
#include "screens/foyer/RuvaFoyerScreen.h"
#include "screens/golfers/PlobSelectScreen.h"
#include "screens/profile/UserProfileHomeScreen.h"
#include "screens/settings/Options_ZUB2Screen.h"
#include "turns/api/IGameLogic.h"
#include "widgets/GridList.h"
#include "widgets/SWKeyboard2.h"
#include "widgets/TextButtonGridItem.h"

namespace {

constexpr uint32_t kSettleSteps = 8;
constexpr uint32_t kBudget = 1500;

// What a menu showed: its current row, the row of the focused window (-1:
// the focus is elsewhere) and the rows lit.
struct Lit {
  uint32_t m_uCurrent = 9999;
  int32_t m_nFocused = -2;
  std::vector<uint32_t> m_Lit;
};

struct Observed {
  int m_nStatus = -1;
  std::vector<Lit> m_Hover;
  bool m_bNameBox = false;
  std::string m_Typed, m_Shown, m_Row, m_Saved;
  uint32_t m_uClickedRow = 9999, m_uSelected = 9999, m_uRowTeam = 9998;
  bool m_bPauseMenu = false, m_bOptions = false;
  Lit m_PauseFirst, m_PauseBack, m_PauseHover, m_PauseKeyed, m_PauseRested;
  std::string m_PauseBackKey;
  std::string m_Prompt;
};
Observed g_Seen;

BaseScreen* Active() { return FrontendMan::c_pTheInstance ? FrontendMan::c_pTheInstance->GetActiveScreen() : nullptr; }

GridList* GridOf(BaseScreen* pScreen) {
  auto* pRuva = dynamic_cast<RuvaBaseScreen*>(pScreen);
  return pRuva ? pRuva->GetGridList() : nullptr;
}

Lit LitOf(GridList* pGrid) {
  Lit lit;
  if (!pGrid) return lit;
  lit.m_uCurrent = pGrid->GetCurrentIndex();
  BaseWindow* pFocus = FrontendMan::c_pTheInstance->GetFocusHelper().GetFocusedWindow();
  lit.m_nFocused = -1;
  for (uint32_t i = 0; i < pGrid->GetItemCount(); ++i) {
    BaseGridItem* pCell = pGrid->GetItem(i);
    if (pCell == pFocus) lit.m_nFocused = int32_t(i);
    if (pCell->IsFocused()) lit.m_Lit.push_back(i);
  }
  return lit;
}

void PointAt(FrontEndHarness& harness, BaseWindow* pWindow) {
  const XVector3 at = pWindow->AbsolutePosition();
  harness.MoveMouse(at.x, at.y);
  harness.Step(kSettleSteps);
}

std::string TextOf(BaseGridItem* pCell) {
  auto* pText = dynamic_cast<TextButtonGridItem*>(pCell);
  return pText ? pText->GetText().c_str() : "";
}

uint32_t FlowState() { return GameFlow::c_pTheInstance ? GameFlow::c_pTheInstance->m_nState : 0; }

template <typename T>
T* WaitForScreen(FrontEndHarness& harness) {
  for (uint32_t i = 0; i < kBudget; ++i) {
    if (auto* p = dynamic_cast<T*>(Active()))
      if (!FrontendMan::c_pTheInstance->IsChanging()) return p;
    harness.Step();
  }
  return nullptr;
}

void Drive(FrontEndHarness& harness) {
  // Past the attract screen to the golf main menu.
  for (uint32_t i = 0; i < kBudget && harness.GetScreenLog().empty(); ++i) harness.Step();
  harness.Step(80);
  harness.Type(FrontEndHarness::kReturn);
  RuvaFoyerScreen* pFoyer = WaitForScreen<RuvaFoyerScreen>(harness);
  if (!pFoyer) return;
  harness.Step(kSettleSteps * 4);

  // The pointer over the third row, then the fourth.
  GridList* pGrid = GridOf(pFoyer);
  for (uint32_t row : {2u, 3u}) {
    if (!pGrid || row >= pGrid->GetItemCount()) return;
    PointAt(harness, pGrid->GetItem(row));
    g_Seen.m_Hover.push_back(LitOf(pGrid));
  }

  // The golfer choice, alone on the stack.
  FrontendMan::c_pTheInstance->ScreenStackClear();
  harness.Step(kSettleSteps);
  PlobSelectScreen::c_LastItem = 0;
  PlobSelectScreen::ScreenStackPushSinglePlayer(1, 0, 0, 20);
  PlobSelectScreen* pSelect = WaitForScreen<PlobSelectScreen>(harness);
  if (!pSelect) return;
  harness.Step(kSettleSteps);
  pGrid = GridOf(pSelect);
  // A click on the new golfer row (the last) opens the name box; the name
  // is typed with its capitals, as a quick typist does.
  auto addGolfer = [&](const std::string& name) {
    if (!pGrid || pGrid->GetItemCount() == 0) return false;
    PointAt(harness, pGrid->GetItem(pGrid->GetItemCount() - 1));
    harness.Click(FrontEndHarness::kLeftButton);
    harness.Step(kSettleSteps);
    SWKeyboard2* pBox = SWKeyboard2::c_pTheInstance;
    if (!pBox) return false;
    harness.TypeText(name);
    harness.Step(kSettleSteps);
    if (g_Seen.m_Typed.empty()) {
      g_Seen.m_Typed = pBox->GetText().c_str();
      g_Seen.m_Shown = pBox->GetTextItem() ? pBox->GetTextItem()->GetLabel().c_str() : "";
    }
    harness.Type(FrontEndHarness::kReturn);
    harness.Step(kSettleSteps);
    return true;
  };
  g_Seen.m_bNameBox = addGolfer("Newbie");
  for (uint32_t i = 0; pGrid && i < pGrid->GetItemCount(); ++i)
    if (TextOf(pGrid->GetItem(i)) == "Newbie") g_Seen.m_Row = "Newbie";
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  for (TeamData* pTeam = it.Next(); pTeam; pTeam = it.Next())
    if (pTeam->GetTitle() && std::string(pTeam->GetTitle()->GetName().c_str()) == "Newbie") g_Seen.m_Saved = "Newbie";
  // Enough golfers for a third row, then a click on it.
  while (pGrid && pGrid->GetItemCount() < 4 && addGolfer("Golfer" + std::to_string(pGrid->GetItemCount()))) {
  }
  if (!pGrid || pGrid->GetItemCount() < 4) return;
  g_Seen.m_uClickedRow = 2;
  g_Seen.m_uRowTeam = pGrid->GetItem(2)->GetGridIdentifier();
  PointAt(harness, pGrid->GetItem(2));
  harness.Click(FrontEndHarness::kLeftButton);
  harness.Step(kSettleSteps);
  g_Seen.m_uSelected = pSelect->GetSelection();

  // Start, then the pause menu in play.
  pSelect->SetCursorByName("StartGame");
  harness.Step(kSettleSteps);
  harness.Type(FrontEndHarness::kReturn);
  for (uint32_t i = 0; i < kBudget && FlowState() != GameFlow::kState_InGame; ++i) harness.Step();
  // Space skips the fly-over and closes the help texts; the pause menu
  // opens once the introduction is over.
  for (uint32_t i = 0; i < kBudget / 10; ++i) {
    const IntroCameraMan* pIntro = IntroCameraMan::c_pTheInstance;
    if (pIntro && pIntro->GetState() == IntroCameraMan::kState_Finished && !g_InGame->IsShotBannerVisible()) break;
    harness.Type(FrontEndHarness::kSpace);
    harness.Step(10);
  }
  harness.Step(kSettleSteps);
  harness.Type(FrontEndHarness::kEscape);
  auto* pPause = WaitForScreen<UserProfileHomeScreen>(harness);
  if (!pPause) return;
  harness.Step(kSettleSteps);
  g_Seen.m_bPauseMenu = true;
  g_Seen.m_PauseFirst = LitOf(GridOf(pPause));
  // Down to Options and into it; Escape comes back.
  GridList* pMenu = GridOf(pPause);
  // Options is the row before Quit, the last.
  if (!pMenu || pMenu->GetItemCount() < 3) return;
  const uint32_t options = pMenu->GetItemCount() - 2;
  for (uint32_t i = 0; i < options; ++i) {
    harness.Type(FrontEndHarness::kDown);
    harness.Step(kSettleSteps);
  }
  const std::string optionsText = TextOf(pMenu->GetItem(options));
  harness.Type(FrontEndHarness::kReturn);
  g_Seen.m_bOptions = WaitForScreen<Options_ZUB2Screen>(harness) != nullptr;
  harness.Step(kSettleSteps);
  harness.Type(FrontEndHarness::kEscape);
  pPause = WaitForScreen<UserProfileHomeScreen>(harness);
  if (!pPause) return;
  harness.Step(kSettleSteps);
  g_Seen.m_PauseBack = LitOf(GridOf(pPause));
  if (GridList* pBack = GridOf(pPause))
    if (BaseGridItem* pCurrent = pBack->GetCurrentItem())
      g_Seen.m_PauseBackKey = TextOf(pCurrent) == optionsText ? "Options" : TextOf(pCurrent);
  // The pointer over the first row lights it alone; Down moves the light to
  // the second row alone, and the pointer resting over the first row does
  // not take it back.
  GridList* pRows = GridOf(pPause);
  if (!pRows || pRows->GetItemCount() < 3) return;
  PointAt(harness, pRows->GetItem(0));
  g_Seen.m_PauseHover = LitOf(pRows);
  harness.Type(FrontEndHarness::kDown);
  harness.Step(kSettleSteps);
  g_Seen.m_PauseKeyed = LitOf(pRows);
  harness.Step(kSettleSteps * 8);
  g_Seen.m_PauseRested = LitOf(pRows);
  // Down to Quit, the last row, and Return: the quit prompt.
  for (uint32_t i = 0; i < pRows->GetItemCount() && pRows->GetCurrentIndex() + 1 < pRows->GetItemCount(); ++i) {
    harness.Type(FrontEndHarness::kDown);
    harness.Step(kSettleSteps);
  }
  harness.Type(FrontEndHarness::kReturn);
  harness.Step(kSettleSteps);
  g_Seen.m_Prompt = FrontendMan::c_pTheInstance->GetPromptName().c_str();
}

class MenuInputHarnessRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (g_Seen.m_nStatus >= 0) return;
    g_Seen.m_nStatus = FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, [](FrontEndHarness& harness) { Drive(harness); });
  }
};

TEST_F(MenuInputHarnessRun, ThePointerOverARowLightsThatRowAlone) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  ASSERT_EQ(2u, g_Seen.m_Hover.size());
  for (uint32_t i = 0; i < 2; ++i) {
    const Lit& lit = g_Seen.m_Hover[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(2u + i, lit.m_uCurrent);
    EXPECT_EQ(int32_t(2 + i), lit.m_nFocused);
    EXPECT_EQ(std::vector<uint32_t>{2u + i}, lit.m_Lit);
  }
}

TEST_F(MenuInputHarnessRun, ANameTypedWithCapitalsShowsAsTypedAndTheGolferKeepsIt) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  ASSERT_TRUE(g_Seen.m_bNameBox) << "a click on the new golfer row opens the name box";
  EXPECT_EQ("Newbie", g_Seen.m_Typed);
  EXPECT_EQ("Newbie", g_Seen.m_Shown);
  EXPECT_EQ("Newbie", g_Seen.m_Row);
  EXPECT_EQ("Newbie", g_Seen.m_Saved);
}

TEST_F(MenuInputHarnessRun, AClickOnTheThirdGolferRowPicksThatGolfer) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  ASSERT_EQ(2u, g_Seen.m_uClickedRow);
  EXPECT_EQ(g_Seen.m_uRowTeam, g_Seen.m_uSelected);
}

TEST_F(MenuInputHarnessRun, ThePauseMenuLightsOneRowAndKeepsItsCursorAcrossOptions) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  ASSERT_TRUE(g_Seen.m_bPauseMenu);
  EXPECT_EQ(std::vector<uint32_t>{0u}, g_Seen.m_PauseFirst.m_Lit);
  EXPECT_EQ(0, g_Seen.m_PauseFirst.m_nFocused);
  ASSERT_TRUE(g_Seen.m_bOptions);
  EXPECT_EQ("Options", g_Seen.m_PauseBackKey);
  EXPECT_EQ(std::vector<uint32_t>{g_Seen.m_PauseBack.m_uCurrent}, g_Seen.m_PauseBack.m_Lit);
  EXPECT_EQ(int32_t(g_Seen.m_PauseBack.m_uCurrent), g_Seen.m_PauseBack.m_nFocused);
  EXPECT_EQ("Quit", g_Seen.m_Prompt);
}

TEST_F(MenuInputHarnessRun, ThePauseMenuLightsOneRowWhetherThePointerOrTheKeysMovedLast) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  ASSERT_TRUE(g_Seen.m_bPauseMenu);
  struct Case {
    const char* what;
    const Lit& lit;
    uint32_t row;
  } cases[] = {{"the pointer over the first row", g_Seen.m_PauseHover, 0},
               {"Down with the pointer there", g_Seen.m_PauseKeyed, 1},
               {"the pointer resting after Down", g_Seen.m_PauseRested, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.row, c.lit.m_uCurrent);
    EXPECT_EQ(int32_t(c.row), c.lit.m_nFocused);
    EXPECT_EQ(std::vector<uint32_t>{c.row}, c.lit.m_Lit);
  }
}

}  // namespace
