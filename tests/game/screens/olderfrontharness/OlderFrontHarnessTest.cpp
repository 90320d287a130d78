// The older front end in the real game, through the harness: the main menu
// on its packed layout, each of its entries pushing its screen, the forced
// "/MAINMENU" entry, the screens made by class, and the location screen's
// bundle loaded while the screen is built and gone after it. No screen
// logs a "could not be found" or "did not load" line.
#include <cstdint>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "TestDataPaths.h"
#include "Xrm/GRM.h"
#include "core/GameOptionFlags.h"
#include "frontend/BaseScreen.h"
#include "frontend/ClsInfo.h"
#include "frontend/FrontendMan.h"
#include "frontend/TextMan.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "screens/foyer/NewMainScreen.h"
#include "screens/golfers/SelectGolferScreen.h"
#include "screens/help/MoviesSelectScreen.h"
#include "screens/help/WhatsNewTopicScreen.h"
#include "screens/profile/AchievementsScreen_PC.h"
#include "screens/profile/LocationScreen.h"
#include "screens/settings/LanguageScreen.h"
#include "screens/shop/RuvaShopScreen.h"
#include "widgets/BaseMenuItem.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"

namespace {

// Steps run after each push before the log is read, so that the screen is built and its load
// messages are in by then.
constexpr uint32_t kOlderShowSteps = 30;

// One record for each OlderShow call. m_Name is the name the caller expects and m_Built the one
// the harness noted, so the two agree only when the push really made that screen.
struct OlderShown {
  std::string m_Name;
  std::string m_Built;
  std::vector<std::string> m_Missing;
};

// Filled once by OlderDrive and only read by the tests. The starting values are ones the tests
// reject (status -1, the map absent while shown and present after, an impossible language id), so
// a step that was never reached shows up as a failure and not as a pass.
struct OlderObserved {
  int m_nStatus = -1;
  std::vector<std::string> m_MenuRows;
  std::vector<OlderShown> m_Screens;
  std::vector<std::string> m_ForcedStack;
  bool m_bMapWhileShown = false;
  bool m_bMapAfter = true;
  uint32_t m_uChosenLanguage = 0xFFFFFFFFu;
  std::string m_ShopTextAfterLanguage;
  std::vector<std::string> m_StackAfterLanguage;
};
OlderObserved g_Older;

// Names from the bottom of the stack up: with the shop open over the main menu this gives
// "NewMain", "Shop". Without a manager the list is empty.
std::vector<std::string> OlderStack() {
  std::vector<std::string> names;
  FrontendMan* pMan = FrontendMan::c_pTheInstance;
  for (int32_t i = 0; pMan && i < pMan->GetStackSize(); ++i) names.push_back(pMan->GetStackEntry(i)->GetName());
  return names;
}

// Looks the menu up afresh on each call, and finds it only while the main menu is the active
// screen; with another screen on top, or none, the result is null. Callers therefore have to test
// it, and should not hold it past the life of that screen.
ScrolledMenu* OlderMainMenu() {
  BaseScreen* p = FrontendMan::c_pTheInstance ? FrontendMan::c_pTheInstance->GetActiveScreen() : nullptr;
  auto* pBox = p && p->GetRootWindow() ? dynamic_cast<ListBox*>(p->GetRootWindow()->FindChild("NewMain")) : nullptr;
  return pBox ? pBox->pMenu() : nullptr;
}

// Runs the push, shows the screen and notes what was built and missed.
void OlderShow(FrontEndHarness& harness, const char* pName, const std::function<void()>& push) {
  // The log is brought up to date before its count is taken, so that lines from earlier screens
  // are not charged to this one.
  harness.ReadLog();
  const uint64_t before = harness.GetLog().GetLineCount();
  push();
  harness.Step(kOlderShowSteps);
  OlderShown shown;
  shown.m_Name = pName;
  const std::vector<std::string>& screens = harness.GetScreenLog();
  // The last screen noted. If the push builds nothing, this is still the name of the screen
  // before, and the comparison with m_Name fails.
  shown.m_Built = screens.empty() ? "" : screens.back();
  const std::deque<std::string>& lines = harness.GetLog().GetLines();
  const uint64_t fresh = harness.GetLog().GetLineCount() - before;
  // Only the lines added since the push are searched. With 500 lines held and 12 of them fresh the
  // search starts at index 488. The sizes are unsigned, so the comparison keeps the subtraction
  // from wrapping when the fresh lines are as many as those held or more; the search then starts
  // at 0.
  for (size_t i = lines.size() > fresh ? lines.size() - fresh : 0; i < lines.size(); ++i)
    if (lines[i].find("could not be found") != std::string::npos || lines[i].find("did not load") != std::string::npos)
      shown.m_Missing.push_back(lines[i]);
  g_Older.m_Screens.push_back(shown);
}

// Takes off whatever is on top, so each call has to follow exactly one push. The steps let the
// screen below become active before the next push.
void OlderPop(FrontEndHarness& harness) {
  FrontendMan::c_pTheInstance->ScreenStackPop();
  harness.Step(8);
}

// Plays the whole walk and only records what it sees; the checks are in the tests. The main menu
// is pushed once and stays at the bottom, and each later screen is taken off again before the
// next, because the menu's rows can be pressed only while it is the active screen.
void OlderDrive(FrontEndHarness& harness) {
  if (!FrontendMan::c_pTheInstance) return;
  UserProfileWiz::Open();
  // The wait is capped at 200 steps, so a profile load that never ends cannot hang the run.
  for (int i = 0; i < 200 && UserProfileWiz::IsBusy(); ++i) harness.Step();
  harness.Step(8);
  // Empties the stack of what the start-up left there, so that the main menu becomes its bottom
  // entry; the stacks compared later count on that.
  FrontendMan::c_pTheInstance->ScreenStackClear();
  harness.Step(8);
  // The holiday check is left out of this walk: its boxes are the menu's
  // own tests' matter.
  NewMainScreen::c_eHolidayHatsDialogVisible = NewMainScreen::kHolidayHats_Finished;
  OlderShow(harness, "NewMain", [] { NewMainScreen::ScreenStackPush(); });
  ScrolledMenu* pMenu = OlderMainMenu();
  for (uint32_t i = 0; pMenu && i < pMenu->CountItems(); ++i)
    g_Older.m_MenuRows.push_back(pMenu->GetItem(i)->GetIdentifier().c_str());
  // The names of the screens built, in the order of the menu's rows. They are not the rows'
  // identifiers: row 2 is "Options" but builds "Options_ZUB2".
  const char* kPushed[] = {"SinglePlayer", "Shop", "Options_ZUB2", "WhatsNew", "Links"};
  for (uint32_t i = 0; i < sizeof kPushed / sizeof kPushed[0]; ++i) {
    OlderShow(harness, kPushed[i], [i] {
      // The index is captured by value and the menu found again at the time of the press. A
      // missing row pushes nothing, which the record then shows as a wrong screen name.
      if (ScrolledMenu* p = OlderMainMenu(); p && i < p->CountItems()) p->GetItem(i)->OnCross();
    });
    OlderPop(harness);
  }
  OlderShow(harness, "WhatsNewTopicScreen", [] { WhatsNewTopicScreen::ScreenStackPush(3); });
  OlderPop(harness);
  OlderShow(harness, "MoviesSelect",
            [] { BaseScreen::ScreenStackPushT(ClsInfo<MoviesSelectScreen>(), "MoviesSelect"); });
  OlderPop(harness);
  // No OlderPop follows this one, since choosing a language takes the list off by itself. A second
  // pop would remove the main menu.
  OlderShow(harness, "Language", [] { BaseScreen::ScreenStackPushT(ClsInfo<LanguageScreen>(), "Language"); });
  // German (list position 3): the game has no German table, so the texts
  // stay readable in English; the profile keeps the choice.
  if (BaseScreen* p = FrontendMan::c_pTheInstance->GetActiveScreen()) {
    auto* pBox = p->GetRootWindow() ? dynamic_cast<ListBox*>(p->GetRootWindow()->FindChild("Language")) : nullptr;
    if (pBox && pBox->pMenu() && pBox->pMenu()->CountItems() > 3) {
      pBox->pMenu()->SetCursor(3);
      pBox->pMenu()->GetItem(3)->OnCross();
    }
  }
  harness.Step(8);
  g_Older.m_StackAfterLanguage = OlderStack();
  if (UserProfileMan::GetCurrent()) g_Older.m_uChosenLanguage = UserProfileMan::GetCurrent()->GetLanguageId();
  g_Older.m_ShopTextAfterLanguage = TextMan::GetText("FEText.Shop").c_str();
  // Lets any profile work still running after the choice finish, again for at most 200 steps,
  // before more screens are pushed.
  for (int i = 0; i < 200 && UserProfileWiz::IsBusy(); ++i) harness.Step();
  OlderShow(harness, "Achievements",
            [] { BaseScreen::ScreenStackPushT(ClsInfo<AchievementsScreen_PC>(), "Achievements"); });
  OlderPop(harness);
  OlderShow(harness, "RuvaShop", [] { BaseScreen::ScreenStackPushT(ClsInfo<RuvaShopScreen>(), "RuvaShop"); });
  OlderPop(harness);
  OlderShow(harness, "SelectGolfer",
            [] { BaseScreen::ScreenStackPushT(ClsInfo<SelectGolferScreen>(), "SelectGolfer"); });
  OlderPop(harness);
  OlderShow(harness, "Location", [] { LocationScreen::ScreenStackPush(0, UserProfileMan::GetCurrent()); });
  // Has to be read before the pop, while the screen still stands.
  g_Older.m_bMapWhileShown = GRM::GetResourceDescriptor("LocationMap") != nullptr;
  OlderPop(harness);
  // With the 8 steps inside OlderPop this gives the screen 16 steps to go and release its bundle
  // before the map is looked for again.
  harness.Step(8);
  g_Older.m_bMapAfter = GRM::GetResourceDescriptor("LocationMap") != nullptr;

  // "/MAINMENU SHOP": the shop opens on the menu's second update.
  std::strcpy(g_pszForceMainMenuOption, "SHOP");
  // Nothing is pushed here by the test: the main menu is alone on the stack again, and its own
  // updates act on the option.
  harness.Step(kOlderShowSteps);
  g_Older.m_ForcedStack = OlderStack();
}

// The game is played once for the whole suite, and every test reads the same record.
class OlderFrontHarnessRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A status of 0 or more means the walk has been played, so setting the suite up again, as a
    // repeated run does, keeps the first record.
    if (g_Older.m_nStatus >= 0) return;
    g_Older.m_nStatus =
        FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, [](FrontEndHarness& harness) { OlderDrive(harness); });
  }
};

TEST_F(OlderFrontHarnessRun, EveryScreenShowsAndFindsWhatItLoads) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Older.m_nStatus);
  EXPECT_EQ((std::vector<std::string>{"Single Player", "Shop", "Options", "WhatsNew", "Links"}), g_Older.m_MenuRows);
  // Without this an empty record would pass, as the loop below would have nothing to check.
  ASSERT_FALSE(g_Older.m_Screens.empty());
  for (const OlderShown& shown : g_Older.m_Screens) {
    SCOPED_TRACE(shown.m_Name);
    EXPECT_EQ(shown.m_Name, shown.m_Built);
    // Each missing line is a failure of its own, so one run names everything that was not found.
    for (const std::string& line : shown.m_Missing) ADD_FAILURE() << line;
  }
}

// Both halves are needed: a map that never loaded would also be absent afterwards.
TEST_F(OlderFrontHarnessRun, TheLocationMapIsLoadedWhileTheScreenIsBuiltAndGoneAfter) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Older.m_nStatus);
  EXPECT_TRUE(g_Older.m_bMapWhileShown);
  EXPECT_FALSE(g_Older.m_bMapAfter);
}

TEST_F(OlderFrontHarnessRun, ALanguageWithoutATableIsKeptInTheProfileAndTheTextsStayEnglish) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Older.m_nStatus);
  // The id is not the list position: the row at position 3 stores language id 5.
  EXPECT_EQ(5u, g_Older.m_uChosenLanguage);
  EXPECT_EQ(std::vector<std::string>{"NewMain"}, g_Older.m_StackAfterLanguage) << "the choice pops the list";
  EXPECT_EQ("Shop", g_Older.m_ShopTextAfterLanguage);
}

TEST_F(OlderFrontHarnessRun, TheForcedShopEntryOpensTheShop) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Older.m_nStatus);
  EXPECT_EQ((std::vector<std::string>{"NewMain", "Shop"}), g_Older.m_ForcedStack);
}

}  // namespace
