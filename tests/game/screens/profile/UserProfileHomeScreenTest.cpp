// The pause menu and the options menu: the pause's entries by the state of
// the game, the pause held by its descriptor (also under the options menu)
// and given back when it leaves, the ways of quitting, and the options
// menu's entries and forced choice.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Xrm/XGraphicalResourceManager.h"
#include "battle/FiringRange.h"
#include "core/GameOptionFlags.h"
#include "flow/GameFlow.h"
#include "flow/PauseUtil.h"
#include "frontend/FrontendMan.h"
#include "game/frontend/TextTestSupport.h"
#include "game/screens/GolferScreensTestSupport.h"
#include "game/widgets/WidgetsTestSupport.h"
#include "hud/HudMan2.h"
#include "online/api/NetworkFallback.h"
#include "profile/UserProfileWiz.h"
#include "screens/profile/UserProfileHomeScreen.h"
#include "screens/settings/Options_ZUB2Screen.h"
#include "shell/api/ApplicationFallback.h"
#include "turns/TurnLogic.h"
#include "widgets/GridList.h"
#include "widgets/TextButtonGridItem.h"

namespace {

using Strings = std::vector<std::string>;

// Runs the pause and options menus in a game made of small parts. FakeNetwork and
// RecordingApplication take the place of the network and application interfaces; the first answers
// from settable flags, and both keep a record of calls made to them. PauseMenuTest adds turn
// logic, a HUD and, for some cases, a practice range, then each test pushes a menu, reads its rows
// with Entries and lets it go again. The pause count and the exit flag are statics shared by the
// tests, so SetUp resets them, and TearDown fails any test that leaves a pause or the menu behind.
class FakeNetwork : public NetworkFallback {
 public:
  bool IsMatchActive() override { return m_bActive; }
  bool IsMatchInPlay() override { return m_bInPlay; }
  // Arguments are kept in call order, so comparing the list with a single value also proves that
  // there was a single call.
  void ResetMatch(uint32_t how) override { m_Resets.push_back(how); }
  bool m_bActive = false, m_bInPlay = false;
  std::vector<uint32_t> m_Resets;
};

// Keeps each HideHudCam argument in order and counts the clear colour resets, which lets a test
// check how often the menu called as well as what it asked for.
class RecordingApplication : public ApplicationFallback {
 public:
  void HideHudCam(bool bHide) override { m_HudCam.push_back(bHide); }
  void ResetClearColour() override { ++m_uClearColourResets; }
  std::vector<bool> m_HudCam;
  uint32_t m_uClearColourResets = 0;
};

class PauseMenuTest : public screenstest::ScreensFixture {
 protected:
  void SetUp() override {
    screenstest::ScreensFixture::SetUp();
    if (HasFatalFailure()) return;
    ZymPtr<XTextDescriptor> pFont = texttest::MonospacedFont();
    LoadBundle("bundles:/Font.bdl", {{"Font", pFont.Get()}});
    ZymPtr<XSpriteSetDescriptor> pFrames = widgettest::FrameSheet();
    LoadBundle("bundles:/Menus.bdl", {{"FE_menus", pFrames.Get()}});
    m_UseNetwork.emplace(g_Network, &m_Network);
    m_UseApp.emplace(g_App, &m_App);
    m_pFlow->m_nState = GameFlow::kState_InGame;
    m_pTurn = ZymCreate<TurnLogic>();
    // State 4 is the "in play" state of the entries table below. With state 2 the menu leaves out
    // Restart.
    m_pTurn->m_eMainState = 4;
    m_pHud = ZymCreate<HudMan2>();
    m_pHud->Enable(true);
    // Both are statics that outlive a test, so a value left by an earlier one would reach this
    // one.
    PauseUtil::g_refs = 0;
    UserProfileHomeScreen::g_exit_after_save = false;
    // A game's front end: every push builds its screen at once.
    m_pManager->InGame();
  }
  // The base tear-down comes first, while the fakes, the HUD and the turn logic still exist for
  // the screens it takes down. The checks follow it, and only then are the objects given up.
  void TearDown() override {
    screenstest::ScreensFixture::TearDown();
    EXPECT_FALSE(UserProfileHomeScreen::IsOnScreen());
    EXPECT_EQ(0, PauseUtil::g_refs);
    m_pRange = nullptr;
    m_pHud = nullptr;
    m_pTurn = nullptr;
    m_UseApp.reset();
    m_UseNetwork.reset();
    // The buffer is global. An option left in it could be pressed in the next test that opens the
    // options menu.
    g_pszForceOptionsMenuOption[0] = '\0';
  }
  // Reads the button texts of the active screen's grid from top to bottom. A screen without a grid
  // gives an empty list, and an item that is no text button gives "?", so a stray item shows up as
  // a mismatch instead of vanishing.
  Strings Entries() {
    Strings out;
    auto* pScreen = dynamic_cast<RuvaBaseScreen*>(m_pManager->GetActiveScreen());
    GridList* pGrid = pScreen ? pScreen->GetGridList() : nullptr;
    for (uint32_t i = 0; pGrid && i < pGrid->GetItemCount(); ++i) {
      auto* pItem = dynamic_cast<TextButtonGridItem*>(pGrid->GetItem(i));
      out.push_back(pItem ? pItem->GetText().c_str() : "?");
    }
    return out;
  }
  // Null whenever another screen is on top, such as the options menu, so it is asked again after
  // each push or pop rather than kept.
  UserProfileHomeScreen* Menu() { return dynamic_cast<UserProfileHomeScreen*>(m_pManager->GetActiveScreen()); }
  // Forces the transition after the clear, so that the caller can check at once what the menu gave
  // back on its way out.
  void Clear() {
    m_pManager->ScreenStackClear();
    m_pManager->ScreenStackForceTransition(false);
  }

  // The fakes are declared before the scoped interfaces that point at them. Members are destroyed
  // in reverse order, so even without TearDown the interfaces go first.
  FakeNetwork m_Network;
  RecordingApplication m_App;
  std::optional<ScopedGameInterface<IApplication>> m_UseApp;
  std::optional<ScopedGameInterface<INetwork>> m_UseNetwork;
  ZymPtr<TurnLogic> m_pTurn;
  ZymPtr<HudMan2> m_pHud;
  ZymPtr<FiringRange> m_pRange;
};

TEST_F(PauseMenuTest, TheEntriesFollowTheStateOfTheGame) {
  // Each row sets up one game and lists the entries it must show. Restart appears with turn state
  // 4 and goes with state 2 or in a networked match; the four range entries need mode 7 and a live
  // FiringRange together.
  struct Case {
    const char* pName;
    uint32_t mode;
    bool bRange;
    uint32_t turnState;
    bool bNetworked;
    Strings entries;
  } cases[] = {
      {"in play", 8, false, 4, false, {"Text.Resume", "Text.Restart", "FEText.Options", "Text.Quit"}},
      {"before the first pre-turn", 8, false, 2, false, {"Text.Resume", "FEText.Options", "Text.Quit"}},
      {"networked", 8, false, 4, true, {"Text.Resume", "FEText.Options", "Text.Quit"}},
      {"practice range",
       7,
       true,
       4,
       false,
       {"Text.Resume", "Text.AddTargets", "Text.AddDummies", "Text.AdjustWind", "Text.AdjustWater", "Text.Restart",
        "FEText.Options", "Text.Quit"}},
      // Mode 7 without the range's manager has no range entries.
      {"practice range not built", 7, false, 4, false, {"Text.Resume", "Text.Restart", "FEText.Options", "Text.Quit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    m_pData->SetSinglePlayerMode(c.mode);
    // Set anew for every row, to null where no range is wanted; otherwise the range of the
    // "practice range" row would live on into "practice range not built".
    m_pRange = c.bRange ? ZymPtr<FiringRange>(ZymCreate<FiringRange>()) : nullptr;
    m_pTurn->m_eMainState = c.turnState;
    // Both flags move together, so this table does not tell which of them the menu goes by.
    m_Network.m_bActive = m_Network.m_bInPlay = c.bNetworked;
    UserProfileHomeScreen::ScreenStackPush();
    ASSERT_NE(nullptr, Menu());
    EXPECT_EQ(c.entries, Entries());
    // A networked match runs on under the menu; the HUD goes all the same.
    EXPECT_EQ(!c.bNetworked, PauseUtil::IsPaused());
    EXPECT_FALSE(m_pHud->IsHudEnabled());
    EXPECT_TRUE(UserProfileHomeScreen::IsOnScreen());
    // Each row needs an empty stack to start from, and the pause and the HUD can be checked as
    // given back only once the menu has gone.
    Clear();
    EXPECT_FALSE(PauseUtil::IsPaused());
    EXPECT_TRUE(m_pHud->IsHudEnabled());
  }
}

TEST_F(PauseMenuTest, OptionsOverThePauseKeepItPausedAndResumeGivesItBack) {
  UserProfileHomeScreen::ScreenStackPush();
  ASSERT_NE(nullptr, Menu());
  // The menu adds one modal when it opens. The same count is expected to be 0 at the end of the
  // test, which shows that opening and closing balance.
  EXPECT_EQ(1, m_pFlow->m_nModalCount);
  Menu()->OnOptions();
  ASSERT_NE(nullptr, dynamic_cast<Options_ZUB2Screen*>(m_pManager->GetActiveScreen()));
  // In a game the options have no credits.
  EXPECT_EQ((Strings{"FEText.HowToPlay", "FEText.Audio", "FEText.Video", "FEText.Controls"}), Entries());
  EXPECT_TRUE(PauseUtil::IsPaused());
  // True although the options menu is the active screen: the flag tells that the pause menu is
  // still on the stack, not that it is on top.
  EXPECT_TRUE(UserProfileHomeScreen::IsOnScreen());
  EXPECT_FALSE(m_pHud->IsHudEnabled());
  m_pManager->ScreenStackPop();
  ASSERT_NE(nullptr, Menu());
  EXPECT_EQ((Strings{"Text.Resume", "Text.Restart", "FEText.Options", "Text.Quit"}), Entries());
  EXPECT_TRUE(PauseUtil::IsPaused());
  // Back is Resume.
  Menu()->GetRootWindow()->OnCircle();
  Drain();
  m_pManager->ScreenStackForceTransition(false);
  EXPECT_EQ(0, m_pManager->GetStackSize());
  EXPECT_FALSE(PauseUtil::IsPaused());
  EXPECT_TRUE(m_pHud->IsHudEnabled());
  EXPECT_EQ(0, m_pFlow->m_nModalCount);
  EXPECT_FALSE(UserProfileHomeScreen::IsOnScreen());
}

// Each of the practice range's entries switches the range to its mode,
// shows its tip and ends the pause.
TEST_F(PauseMenuTest, ThePracticeRangeEntriesStartTheRangesModesAndResume) {
  m_pData->SetSinglePlayerMode(UserProfileHomeScreen::kPracticeRangeMode);
  m_pRange = ZymCreate<FiringRange>();
  struct Case {
    // The entries are called through member pointers instead of by row, so this test does not
    // depend on their order in the grid.
    void (UserProfileHomeScreen::*pEntry)();
    int32_t mode;
  } cases[] = {{&UserProfileHomeScreen::AddTargets, FiringRange::kModeAddTargets},
               {&UserProfileHomeScreen::AddDummies, FiringRange::kModeAddDummies},
               {&UserProfileHomeScreen::AdjustWind, FiringRange::kModeAdjustWind},
               {&UserProfileHomeScreen::AdjustWater, FiringRange::kModeAdjustWater}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    UserProfileHomeScreen::ScreenStackPush();
    ASSERT_NE(nullptr, Menu());
    // One range serves all four cases, so from the second case on this also shows that the tip of
    // the case before has gone by the time the menu is open again.
    EXPECT_FALSE(m_pRange->IsTipShown());
    (Menu()->*c.pEntry)();
    m_pManager->ScreenStackForceTransition(false);
    EXPECT_EQ(c.mode, m_pRange->GetMode());
    EXPECT_TRUE(m_pRange->IsTipShown());
    EXPECT_EQ(0, m_pManager->GetStackSize());
    EXPECT_FALSE(PauseUtil::IsPaused());
  }
}

// The menu moves the HUD camera away; every clean-up of the menu gives back
// the whole render range and the clear colour, which a landscape preview
// may have narrowed.
TEST_F(PauseMenuTest, TheMenuHidesTheHudCameraAndItsCleanUpRestoresTheWholeRenderRange) {
  ASSERT_NE(nullptr, m_pGrm);
  UserProfileHomeScreen::ScreenStackPush();
  ASSERT_NE(nullptr, Menu());
  EXPECT_EQ(std::vector<bool>{true}, m_App.m_HudCam);
  // Narrows the range from 38 to 40, and Clear must bring back 0 to 40. The last scene is 40 both
  // before and after, so it is the first one that shows the restore.
  m_pGrm->SetSceneRenderRange(38, 40);
  Clear();
  EXPECT_EQ(0, m_pGrm->GetFirstRenderedScene());
  EXPECT_EQ(40, m_pGrm->GetLastRenderedScene());
  EXPECT_EQ(1u, m_App.m_uClearColourResets);
}

TEST_F(PauseMenuTest, QuittingLeavesForTheFrontEndAfterAnySave) {
  // A tutorial comes back to the foyer alone.
  m_pData->SetSinglePlayerMode(UserProfileHomeScreen::kTutorialMode);
  // The same value, 20, is set for the tutorial and for the career hole below: the tutorial's quit
  // turns it into 0, the career hole's leaves it at 20.
  m_pData->SetReturnScreen(20);
  UserProfileHomeScreen::ScreenStackPush();
  Menu()->DoQuit1();
  EXPECT_EQ(0u, m_pData->GetReturnScreen());
  EXPECT_EQ(GameFlow::kRequest_Frontend, m_pFlow->m_nRequest);
  // Nothing empties m_Resets between the three parts of this test, so a check like this one
  // further down would have to allow for the entries already there.
  EXPECT_EQ(std::vector<uint32_t>{5}, m_Network.m_Resets);
  m_pManager->ScreenStackForceTransition(false);
  EXPECT_FALSE(UserProfileHomeScreen::IsOnScreen());

  // A career hole keeps its return screen.
  m_pFlow->m_nRequest = GameFlow::kRequest_None;
  m_pData->SetSinglePlayerMode(8);
  m_pData->SetReturnScreen(20);
  UserProfileHomeScreen::ScreenStackPush();
  Menu()->DoQuit1();
  EXPECT_EQ(20u, m_pData->GetReturnScreen());
  EXPECT_EQ(GameFlow::kRequest_Frontend, m_pFlow->m_nRequest);
  m_pManager->ScreenStackForceTransition(false);

  // The practice range saves first and leaves once the save is done.
  m_pFlow->m_nRequest = GameFlow::kRequest_None;
  m_pData->SetSinglePlayerMode(UserProfileHomeScreen::kPracticeRangeMode);
  // Holding this object lets the test decide when the save ends: after the quit IsBusy is true,
  // and it turns false once pWiz is released below.
  ZymPtr<UserProfileWiz> pWiz(ZymCreate<UserProfileWiz>());
  UserProfileWiz::ResetClassState();
  UserProfileHomeScreen::ScreenStackPush();
  Menu()->DoQuit1();
  EXPECT_TRUE(UserProfileWiz::IsBusy());
  EXPECT_TRUE(UserProfileHomeScreen::g_exit_after_save);
  // An update during the save must not send the request. The update at 32, after the release,
  // sends it and clears the exit flag.
  Menu()->LogicUpdate(16);
  EXPECT_EQ(GameFlow::kRequest_None, m_pFlow->m_nRequest);
  pWiz = nullptr;
  ASSERT_FALSE(UserProfileWiz::IsBusy());
  Menu()->LogicUpdate(32);
  EXPECT_EQ(GameFlow::kRequest_Frontend, m_pFlow->m_nRequest);
  EXPECT_FALSE(UserProfileHomeScreen::g_exit_after_save);
  m_pManager->ScreenStackForceTransition(false);
  UserProfileWiz::ResetClassState();
}

TEST_F(PauseMenuTest, TheOptionsMenuOffersTheCreditsOutsideAGameAndPressesTheForcedEntry) {
  // Replaces the in-game state from SetUp. Outside a game the options menu has a fifth entry, the
  // credits.
  m_pFlow->m_nState = GameFlow::kState_Frontend;
  // The forced name is matched against the menu's entries, and pushed lists the screens it should
  // open. "NOTHING" matches none of them, so no screen may come up.
  struct Case {
    const char* pForced;
    Strings pushed;
  } cases[] = {
      {"AUDIO", {"SoundScreen"}},
      {"HOW TO PLAY", {"HelpIndex"}},
      {"NOTHING", {}},
  };
  // The screens stacked above the options menu.
  auto pushed = [&] {
    Strings names;
    bool bAbove = false;
    for (int32_t i = 0; i < m_pManager->GetStackSize(); ++i) {
      const std::string name = m_pManager->GetStackEntry(i)->GetName();
      // The name is added before the flag is set, so the options menu itself is left out and the
      // list begins with the screen above it.
      if (bAbove) names.push_back(name);
      if (name == "Options_ZUB2") bAbove = true;
    }
    return names;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pForced);
    // With the count at 2, the update at 16 presses nothing and the one at 32 presses the forced
    // entry. The count is a static that the updates use up, so each case sets it again.
    Options_ZUB2Screen::uShortcutCountDown = 2;
    std::strcpy(g_pszForceOptionsMenuOption, c.pForced);
    Options_ZUB2Screen::ScreenStackPush();
    m_pManager->ScreenStackForceTransition(false);
    auto* pOptions = dynamic_cast<Options_ZUB2Screen*>(m_pManager->GetActiveScreen());
    ASSERT_NE(nullptr, pOptions);
    EXPECT_EQ((Strings{"FEText.HowToPlay", "FEText.Audio", "FEText.Video", "FEText.Controls", "FEText.Credits"}),
              Entries());
    // Down past the last entry goes to the back button.
    GridList* pGrid = pOptions->GetGridList();
    ASSERT_NE(nullptr, pGrid);
    pGrid->SetCurrentItem(pGrid->GetItemCount() - 1);
    pGrid->OnDown();
    Drain();
    EXPECT_TRUE(pOptions->DoesBackButtonHaveFocus());
    pOptions->LogicUpdate(16);
    Drain();
    EXPECT_TRUE(pushed().empty());
    pOptions->LogicUpdate(32);
    Drain();
    EXPECT_EQ(c.pushed, pushed());
    // The option is emptied even for "NOTHING", where no entry matched, so it is spent after one
    // try either way.
    EXPECT_EQ('\0', g_pszForceOptionsMenuOption[0]);
    // Once a run: back on the options menu, later updates press nothing.
    if (!c.pushed.empty()) {
      // The pushed screen has to go first, because the later updates are meant for the options
      // menu. With "NOTHING" no screen was pushed, so pOptions is still the active one.
      m_pManager->ScreenStackPop();
      m_pManager->ScreenStackForceTransition(false);
      pOptions = dynamic_cast<Options_ZUB2Screen*>(m_pManager->GetActiveScreen());
      ASSERT_NE(nullptr, pOptions);
    }
    for (uint32_t time : {48u, 64u, 80u}) {
      pOptions->LogicUpdate(time);
      Drain();
    }
    EXPECT_TRUE(pushed().empty());
    Clear();
  }
}

}  // namespace
