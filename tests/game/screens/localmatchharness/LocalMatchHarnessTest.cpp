// The local match set-up in the real game, driven by keys through the
// harness: from the foyer the golf multiplayer menu's hot-seat entry opens
// the set-up built from the game's packed layout, with the profile's teams
// and schemes on offer; adding a team and going back asks before leaving;
// the debug start menu's "Mission" asks the game flow for the load.
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "TestDataPaths.h"
#include "flow/GameFlow.h"
#include "frontend/FrontendMan.h"
#include "screens/hotseat/RuvaMultiplayerScreen.h"
#include "screens/setup/GameSetUp.h"
#include "widgets/BaseMenuItem.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/basescreens/GenericScreen.h"

namespace {

using Screens = std::vector<std::string>;
// Counted in harness steps, not time; it bounds the wait for the first screen and, afresh, each
// call of LocalMatchWaitFor.
constexpr uint32_t kLocalMatchBudget = 600;

// Filled by a single drive through the game and only read by the tests. The defaults stand for
// steps not reached: when DriveLocalMatch returns early, the lists stay empty and the counts zero,
// so the tests' expectations fail instead of the drive itself reporting anything.
struct LocalMatchSeen {
  int m_nStatus = -1;
  bool m_bFoyer = false;
  Screens m_ToSetUp;
  Screens m_Entries;
  uint32_t m_uSchemes = 0;
  uint32_t m_uTeams = 0;
  uint32_t m_uAddedAfterReturn = 0;
  bool m_bAsked = false;
  Screens m_AfterYes;
  bool m_bMissing = false;
};
LocalMatchSeen g_LocalMatch;

// Compares only screens logged after the call, in order and from the first one. With two names and
// a log already one long, entries 1 and 2 must match; a different screen among them gives false at
// once, without waiting out the budget. On a timeout, seen still holds what was logged.
bool LocalMatchWaitFor(FrontEndHarness& harness, const Screens& names, Screens& seen) {
  const size_t start = harness.GetScreenLog().size();
  for (uint32_t i = 0; i < kLocalMatchBudget; ++i) {
    const Screens& log = harness.GetScreenLog();
    seen.assign(log.begin() + long(start), log.end());
    if (seen.size() >= names.size()) return Screens(seen.begin(), seen.begin() + long(names.size())) == names;
    harness.Step();
  }
  return false;
}

bool LocalMatchLogHas(FrontEndHarness& harness, const char* pText) {
  for (const std::string& line : harness.GetLog().GetLines())
    if (line.find(pText) != std::string::npos) return true;
  return false;
}

// Names in the stack's index order; without a front end manager the list is empty.
Screens LocalMatchStack() {
  Screens names;
  FrontendMan* pMan = FrontendMan::c_pTheInstance;
  for (int32_t i = 0; pMan && i < pMan->GetStackSize(); ++i) names.push_back(pMan->GetStackEntry(i)->GetName());
  return names;
}

void DriveLocalMatch(FrontEndHarness& harness) {
  for (uint32_t i = 0; i < kLocalMatchBudget && harness.GetScreenLog().empty(); ++i) harness.Step();
  // The log must hold this one screen and nothing else, since the key presses below assume it is
  // showing.
  if (harness.GetScreenLog() != Screens{"AttractScreen"}) return;
  harness.Step(80);
  harness.Type(FrontEndHarness::kReturn);
  Screens toFoyer;
  g_LocalMatch.m_bFoyer = LocalMatchWaitFor(harness, {"Select Profile", "RuvaFoyerScreen"}, toFoyer);
  if (!g_LocalMatch.m_bFoyer) return;
  harness.Step(20);

  // The golf multiplayer menu on its own; Return on its first entry.
  FrontendMan* pMan = FrontendMan::c_pTheInstance;
  if (!pMan) return;
  pMan->ScreenStackClear();
  harness.Step(2);
  // Taken before the push because the wait below counts from its own call, 20 steps later, and
  // would miss the multiplayer menu's own entry.
  const size_t before = harness.GetScreenLog().size();
  RuvaMultiplayerScreen::ScreenStackPush();
  harness.Step(20);
  harness.Type(FrontEndHarness::kReturn);
  Screens toSetUp;
  LocalMatchWaitFor(harness, {"GameSetUp"}, toSetUp);
  const Screens& log = harness.GetScreenLog();
  g_LocalMatch.m_ToSetUp.assign(log.begin() + long(before), log.end());
  harness.Step(10);
  // The cast gives null when another screen is on top, and the drive ends with the entries and
  // counts unset.
  auto* pSetUp = dynamic_cast<GameSetUp*>(pMan->GetActiveScreen());
  if (!pSetUp || !pSetUp->GetOptionsList() || !pSetUp->GetOptionsList()->pMenu()) return;
  ScrolledMenu* pMenu = pSetUp->GetOptionsList()->pMenu();
  for (uint32_t i = 0; i < pMenu->CountItems(); ++i)
    g_LocalMatch.m_Entries.push_back(pMenu->GetItem(i)->GetIdentifier().c_str());
  // Read before a team is added, so these are the counts the set-up opened with.
  g_LocalMatch.m_uSchemes = pSetUp->GetSchemeCount();
  g_LocalMatch.m_uTeams = pSetUp->GetTeamCount();

  // The cursor rests on "Scheme": Up to "AddTeam", Return adds a team.
  harness.Type(FrontEndHarness::kUp);
  harness.Step(6);
  harness.Type(FrontEndHarness::kReturn);
  harness.Step(10);
  g_LocalMatch.m_uAddedAfterReturn = GameSetUp::c_ut_count;

  // Escape asks before the added team is forgotten; Yes leaves.
  harness.Type(FrontEndHarness::kEscape);
  harness.Step(10);
  g_LocalMatch.m_bAsked = GenericScreen::IsInStack(GameSetUp::kLeaveAlert);
  // The prompt is answered by a direct call rather than a key; option 1 is the Yes.
  GenericScreen::SetOptionEx(1);
  harness.Step(10);
  g_LocalMatch.m_AfterYes = LocalMatchStack();
  // Searched at the end, so the log lines of the whole run up to here count, not just those of the
  // set-up.
  g_LocalMatch.m_bMissing = LocalMatchLogHas(harness, "could not be found") ||
                            LocalMatchLogHas(harness, "did not load") || LocalMatchLogHas(harness, "is not loaded");
}

class LocalMatchHarnessRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A status of zero or more means the game has already been played; a repeated suite then
    // reuses those results.
    if (g_LocalMatch.m_nStatus >= 0) return;
    g_LocalMatch.m_nStatus =
        FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, [](FrontEndHarness& harness) { DriveLocalMatch(harness); });
  }
};

TEST_F(LocalMatchHarnessRun, HotSeatOpensTheSetUpWithTheProfilesTeamsAndSchemes) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_LocalMatch.m_nStatus);
  ASSERT_TRUE(g_LocalMatch.m_bFoyer);
  EXPECT_EQ((Screens{"RuvaMultiplayerScreen", "GameSetUp"}), g_LocalMatch.m_ToSetUp);
  // The order matters to the drive as well: one Up from "Scheme" at index 1 reaches "AddTeam" at
  // index 0.
  EXPECT_EQ((Screens{"AddTeam", "Scheme", "viewStandings", "Start"}), g_LocalMatch.m_Entries);
  EXPECT_GT(g_LocalMatch.m_uSchemes, 0u);
  EXPECT_GT(g_LocalMatch.m_uTeams, 0u);
  EXPECT_FALSE(g_LocalMatch.m_bMissing);
}

TEST_F(LocalMatchHarnessRun, AddingATeamThenBackAsksAndYesLeavesAndForgets) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_LocalMatch.m_nStatus);
  EXPECT_EQ(1u, g_LocalMatch.m_uAddedAfterReturn);
  EXPECT_TRUE(g_LocalMatch.m_bAsked);
  // The stack was cleared before this menu was pushed, so it alone is left once the set-up closes.
  EXPECT_EQ((Screens{"RuvaMultiplayerScreen"}), g_LocalMatch.m_AfterYes);
  EXPECT_FALSE(GameSetUp::c_bRememberTeams);
}

}  // namespace
