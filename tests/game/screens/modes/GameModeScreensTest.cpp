// The artillery game-mode choice screens and the team choice: the puzzles,
// time attacks and lessons a profile is offered, the team lists (player
// teams first, computer teams left out), the team editor calls, and the
// games the class-wide Play operations set up, or refuse without a team.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "frontend/FEBind.h"
#include "frontend/TextMan.h"
#include "game/screens/ModeScreensTestSupport.h"
#include "profile/UserProfileMan.h"
#include "screens/ScreensService.h"
#include "screens/modes/CampaignGameScreen.h"
#include "screens/modes/DLCCampaignScreen.h"
#include "screens/modes/PuzzleGameScreen.h"
#include "screens/modes/SurvivalScreen.h"
#include "screens/modes/TeamSelectScreen.h"
#include "screens/modes/TimeAttackGameScreen.h"
#include "screens/modes/TrainingGameScreen.h"
#include "visuals/Dizudive.h"
#include "widgets/TabularTextItem.h"

namespace gamemodetest {

using modetest::Str;

// Runs each choice screen on the test screen manager and profile of ModeScreenFixture, with no
// player input: a test adds teams and unlocks, creates the screen, writes its selection fields
// directly and then runs the handler a button would call. A started game shows up as m_nRequest on
// the flow, as the return screen and single-player mode in the game data, and for scripted games
// as a script name in the log. Several choices live in static members that outlast a screen and a
// test, such as c_uLastTeamIdent and m_uSelectedSurvival, so a test that depends on one sets it
// first. A request stays set until it is put back to kRequest_None, so tests clear it before
// checking the next start.
class GameModeScreensTest : public modetest::ModeScreenFixture {};

// A label is the puzzle index plus one. Puzzle 0 is offered from the start, and each completed
// puzzle opens the one after it, even when there is a gap: completing 0 to 3 and 7 offers 1 to 5
// and then 9, while 8 stays out because index 6 is not completed. Unlocking item 211 adds index
// 27, shown as 28, without any completed puzzle before it.
TEST_F(GameModeScreensTest, ThePuzzleListFollowsTheSolvedPuzzlesAndTheBoughtBonusOnes) {
  AddTeam("Reds");
  struct Case {
    std::vector<uint8_t> completed;
    std::vector<uint32_t> unlocks;
    std::vector<std::string> labels;
  };
  const std::vector<Case> cases = {
      {{}, {}, {"1"}},
      {{0}, {}, {"1", "2"}},
      {{0, 1, 2, 3, 7}, {}, {"1", "2", "3", "4", "5", "9"}},
      {{0, 1, 2, 3, 7}, {211}, {"1", "2", "3", "4", "5", "9", "28"}},
  };
  for (const Case& c : cases) {
    // Completed puzzles and unlocks can only be added here, so the profile is remade for each
    // case; otherwise the third case's puzzles would still count in a later one. The teams are
    // then reset to the single one the screen needs.
    UserProfileMan::Kill();
    UserProfileMan::Init();
    ClearTeams();
    AddTeam("Reds");
    for (uint8_t p : c.completed) UserProfileMan::SetPuzzleCompleted(p);
    for (uint32_t u : c.unlocks) UserProfileMan::SetIsUnlocked(u, true);
    PuzzleGameScreen* pScreen = Create<PuzzleGameScreen>(CLSID_PuzzleGameScreen);
    ASSERT_TRUE(pScreen && pScreen->GetList());
    EXPECT_EQ(c.labels, Labels(pScreen->GetLabels()));
    // The screen is taken off the stack before the next pass kills the profile it was built from.
    // The forced transition carries out the clear at once instead of leaving it pending.
    m_pManager->ScreenStackClear();
    m_pManager->ScreenStackForceTransition(false);
  }
}

// Covers the class-wide Play twice: first with a team passed in, then through the service, which
// passes none and relies on the identifier that the first call stored.
TEST_F(GameModeScreensTest, PuzzlePlayStartsTheMappedScriptAndRemembersTheTeamForTheChain) {
  const uint32_t reds = AddTeam("Reds");
  AddTeam("Blues");
  // The mapping holds the script number itself, not an index: entry 4 set to 12 gives
  // Puzzle12.mss. The untouched entry 0 gives Puzzle1.mss, so the default is the index plus one.
  m_pData->m_PuzzleMissionMapping[4] = 12;
  TeamData* pReds = TeamSelectScreen::FindTeamByIdent(reds);
  ASSERT_TRUE(pReds);
  std::string log = vistest::Logged([&] { EXPECT_TRUE(PuzzleGameScreen::Play(0, pReds)); });
  EXPECT_NE(std::string::npos, log.find("\"Puzzle1.mss\"")) << log;
  EXPECT_EQ(3u, m_pData->GetReturnScreen());
  EXPECT_EQ(2u, m_pData->GetSinglePlayerMode());
  EXPECT_EQ(GameFlow::kRequest_LoadGame, m_pFlow->m_nRequest);
  // Cleared so that the next kRequest_LoadGame can only come from the second start.
  m_pFlow->m_nRequest = GameFlow::kRequest_None;
  EXPECT_EQ(reds, PuzzleGameScreen::c_uLastTeamIdent);
  // The chain's next puzzle: no team given, the last one found by its
  // identifier; the mapping picks the script.
  log = vistest::Logged([&] { EXPECT_TRUE(ScreensService::Instance().PlayPuzzle(4)); });
  EXPECT_NE(std::string::npos, log.find("\"Puzzle12.mss\"")) << log;
  EXPECT_EQ(4u, UserProfileMan::GetCurrentPuzzle());
  EXPECT_EQ(GameFlow::kRequest_LoadGame, m_pFlow->m_nRequest);
  m_pFlow->m_nRequest = GameFlow::kRequest_None;
  // No team of any profile holds the remembered identifier: nothing starts.
  PuzzleGameScreen::c_uLastTeamIdent = 9999;
  vistest::Logged([&] { EXPECT_FALSE(ScreensService::Instance().PlayPuzzle(5)); });
  // The refused call must leave the profile as it was: the current puzzle stays at 4 and does not
  // become the 5 that was asked for.
  EXPECT_EQ(4u, UserProfileMan::GetCurrentPuzzle());
  EXPECT_EQ(GameFlow::kRequest_None, m_pFlow->m_nRequest);
}

TEST_F(GameModeScreensTest, PuzzleStartUsesTheChosenTeamAndEntryAndAnEmptyTeamListStartsNothing) {
  AddTeam("Reds");
  const uint32_t blues = AddTeam("Blues");
  // Completing puzzles 0 and 1 makes the list offer 0, 1 and 2, so that entry 2 chosen below
  // exists and stands for puzzle 2.
  UserProfileMan::SetPuzzleCompleted(0);
  UserProfileMan::SetPuzzleCompleted(1);
  PuzzleGameScreen* pScreen = Create<PuzzleGameScreen>(CLSID_PuzzleGameScreen);
  ASSERT_TRUE(pScreen && pScreen->GetList());
  // Both fields are positions in the screen's lists. Team 1 is Blues, the second one added, which
  // is why its identifier and not that of Reds must be remembered.
  pScreen->m_uSelectedTeam = 1;
  pScreen->m_uSelectedPuzzle = 2;
  // Play is overloaded: a static one takes the puzzle and team, and a member without arguments
  // reads the screen's selection. The cast picks the member, as Bind could not tell which one is
  // meant from the name alone.
  Run(FE::Bind(static_cast<void (PuzzleGameScreen::*)()>(&PuzzleGameScreen::Play), pScreen));
  EXPECT_EQ(blues, PuzzleGameScreen::c_uLastTeamIdent);
  EXPECT_EQ(2u, UserProfileMan::GetCurrentPuzzle());
  EXPECT_EQ(GameFlow::kRequest_LoadGame, m_pFlow->m_nRequest);
  m_pFlow->m_nRequest = GameFlow::kRequest_None;
  m_pManager->ScreenStackClear();
  m_pManager->ScreenStackForceTransition(false);
  // Without teams the option shows one disabled entry and Start does nothing.
  ClearTeams();
  pScreen = Create<PuzzleGameScreen>(CLSID_PuzzleGameScreen);
  ASSERT_TRUE(pScreen);
  BaseMenuItem* pTeams = Item(pScreen->GetList(), "Edit");
  ASSERT_TRUE(pTeams);
  EXPECT_FALSE(pTeams->IsEnabled());
  Run(FE::Bind(static_cast<void (PuzzleGameScreen::*)()>(&PuzzleGameScreen::Play), pScreen));
  EXPECT_EQ(GameFlow::kRequest_None, m_pFlow->m_nRequest);
}

// Follows one entry from its place in the list to its index. Unlock 219 + n opens time attack n,
// so 2 and 5 are offered as "3" and "6", and list position 1 means time attack 5.
TEST_F(GameModeScreensTest, TimeAttackShowsTheChosenEntrysThreeBestTimes) {
  AddTeam("Reds");
  UserProfileMan::SetIsUnlocked(219 + 2, true);
  UserProfileMan::SetIsUnlocked(219 + 5, true);
  // Every stored time slow, then three better ones for time attack 5 and
  // one for 2.
  ZymMF<float>& records = UserProfileMan::GetCurrent()->m_TimeAttackRecords;
  ASSERT_GE(records.GetCount(), 30u);
  // Edit gives write access to the whole record array. Filling it with 600000 ms, ten minutes,
  // makes every time submitted below fast enough to enter the best three, whatever a new profile
  // holds.
  float* pTimes = records.Edit(records.GetCount());
  for (uint32_t i = 0; i < records.GetCount(); ++i) pTimes[i] = 600000.0f;
  // Submitted out of order on purpose: 62, 61 and 90 seconds must come back as 61, 62 and 90.
  UserProfileMan::SubmitFastTimeAttack(5, 62000.0f);
  UserProfileMan::SubmitFastTimeAttack(5, 61000.0f);
  UserProfileMan::SubmitFastTimeAttack(5, 90000.0f);
  // One second for time attack 2 beats all of the others, so it would show in the first row if the
  // screen read the records of the wrong entry.
  UserProfileMan::SubmitFastTimeAttack(2, 1000.0f);
  TimeAttackGameScreen* pScreen = Create<TimeAttackGameScreen>(CLSID_TimeAttackGameScreen);
  ASSERT_TRUE(pScreen && pScreen->GetList());
  EXPECT_EQ((std::vector<std::string>{"3", "6"}), Labels(pScreen->GetLabels()));
  pScreen->m_uSelectedTimeAttack = 1;
  // Writing the field bypasses the option widget, so the change handler is called by hand; the
  // rows checked below are those of the newly chosen entry.
  pScreen->TimeAttackChanged();
  for (uint32_t k = 0; k < 3; ++k) {
    ASSERT_TRUE(pScreen->GetRecordRow(k));
    XString expected;
    // The expected text goes through the same formatter as the screen's, so the test does not
    // depend on how a time is written. Column 1 of a record row holds the time.
    Dizudive::MilliSecToString(UserProfileMan::RetrieveFastTimeAttack(5, k), expected);
    EXPECT_EQ(Str(expected), Str(pScreen->GetRecordRow(k)->GetString(1))) << k;
  }
  // Checked against the times given, not the profile's reading of them.
  const float given[3] = {61000.0f, 62000.0f, 90000.0f};
  for (uint32_t k = 0; k < 3; ++k) {
    XString time;
    Dizudive::MilliSecToString(given[k], time);
    EXPECT_EQ(Str(time), Str(pScreen->GetRecordRow(k)->GetString(1))) << k;
  }
  Run(FE::Bind(static_cast<void (TimeAttackGameScreen::*)()>(&TimeAttackGameScreen::Play), pScreen));
  // The profile receives the time attack's own index, 5, and not its list position, 1.
  EXPECT_EQ(5u, UserProfileMan::GetCurrentTimeAttack());
  EXPECT_EQ(8u, m_pData->GetReturnScreen());
  EXPECT_EQ(5u, m_pData->GetSinglePlayerMode());
}

// No 219 + n item is unlocked, so the list is empty although a team exists. The option item is
// still there but disabled, and running Play directly shows that the handler itself refuses and
// does not rely on the disabled entry.
TEST_F(GameModeScreensTest, WithNoTimeAttackBoughtTheOptionShowsOneDisabledEntryAndStartsNothing) {
  AddTeam("Reds");
  TimeAttackGameScreen* pScreen = Create<TimeAttackGameScreen>(CLSID_TimeAttackGameScreen);
  ASSERT_TRUE(pScreen && pScreen->GetList());
  EXPECT_EQ(0u, pScreen->GetEntryCount());
  auto* pOption = dynamic_cast<OptionMenuItem*>(Item(pScreen->GetList(), "TimeAttack"));
  ASSERT_TRUE(pOption);
  EXPECT_FALSE(pOption->IsEnabled());
  Run(FE::Bind(static_cast<void (TimeAttackGameScreen::*)()>(&TimeAttackGameScreen::Play), pScreen));
  EXPECT_EQ(GameFlow::kRequest_None, m_pFlow->m_nRequest);
}

// A completed value of n offers tutorials 1 to n + 1, followed by the three firing ranges, which
// are there from the start. The chosen entry is the profile's current tutorial: with 2 and 2 the
// list has six entries and opens on position 2, Tutorial3.
TEST_F(GameModeScreensTest, TrainingListsTheReachedTutorialsAndTheFiringRanges) {
  AddTeam("Reds");
  struct Case {
    uint8_t completed, current;
    std::vector<std::string> labels;
    uint32_t chosen;
  };
  const std::vector<Case> cases = {
      {0, 0, {"FEText.Tutorial1", "FEText.FiringRange1", "FEText.FiringRange2", "FEText.FiringRange3"}, 0},
      {1,
       1,
       {"FEText.Tutorial1", "FEText.Tutorial2", "FEText.FiringRange1", "FEText.FiringRange2", "FEText.FiringRange3"},
       1},
      {2,
       2,
       {"FEText.Tutorial1", "FEText.Tutorial2", "FEText.Tutorial3", "FEText.FiringRange1", "FEText.FiringRange2",
        "FEText.FiringRange3"},
       2},
  };
  for (const Case& c : cases) {
    // Both values are overwritten on each pass, so the profile need not be remade between cases.
    UserProfileMan::SetCompletedTutorials(c.completed);
    UserProfileMan::SetCurrentTutorial(c.current);
    TrainingGameScreen* pScreen = Create<TrainingGameScreen>(CLSID_TrainingGameScreen);
    ASSERT_TRUE(pScreen && pScreen->GetList());
    EXPECT_EQ(c.labels, Labels(pScreen->GetLabels()));
    EXPECT_EQ(c.chosen, pScreen->m_uSelectedEntry);
    m_pManager->ScreenStackClear();
    m_pManager->ScreenStackForceTransition(false);
  }
}

// The second argument counts from zero within its kind. Lessons set single-player mode 6 and
// firing ranges mode 7.
TEST_F(GameModeScreensTest, TrainingPlaySetsUpALessonOrAFiringRangeAndNeedsATeam) {
  const uint32_t reds = AddTeam("Reds");
  TeamData* pReds = TeamSelectScreen::FindTeamByIdent(reds);
  EXPECT_TRUE(TrainingGameScreen::Play(TrainingGameScreen::kTutorial, 1, pReds));
  EXPECT_EQ(6u, m_pData->GetSinglePlayerMode());
  EXPECT_EQ(1u, UserProfileMan::GetCurrentTutorial());
  EXPECT_EQ(9u, m_pData->GetReturnScreen());
  EXPECT_EQ(GameFlow::kRequest_LoadGame, m_pFlow->m_nRequest);
  m_pFlow->m_nRequest = GameFlow::kRequest_None;
  const std::string log =
      vistest::Logged([&] { EXPECT_TRUE(TrainingGameScreen::Play(TrainingGameScreen::kFiringRange, 2, pReds)); });
  EXPECT_EQ(7u, m_pData->GetSinglePlayerMode());
  // Starting firing range 2 must not touch the lesson progress: the current tutorial is still the
  // 1 set by the lesson before.
  EXPECT_EQ(1u, UserProfileMan::GetCurrentTutorial());
  EXPECT_EQ(GameFlow::kRequest_LoadGame, m_pFlow->m_nRequest);
  m_pFlow->m_nRequest = GameFlow::kRequest_None;
  // Two separate reasons to refuse: no team for a valid lesson, and a valid team for range 3, one
  // past the last of the ranges 0 to 2.
  EXPECT_FALSE(TrainingGameScreen::Play(TrainingGameScreen::kTutorial, 0, nullptr));
  EXPECT_FALSE(TrainingGameScreen::Play(TrainingGameScreen::kFiringRange, 3, pReds));
  EXPECT_EQ(GameFlow::kRequest_None, m_pFlow->m_nRequest);
}

// The profile order is mixed so that sorting shows. Teams from the profile come first, then the
// others, and both groups keep the order in which they were added. Cpu is left out by its second
// argument, 1, although it comes from the profile.
TEST_F(GameModeScreensTest, TeamListsPutPlayerTeamsFirstAndLeaveOutComputerTeams) {
  AddTeam("Builtin", 0, kDataSource_Default);
  AddTeam("Cpu", 1, kDataSource_Profile);
  AddTeam("Mine", 0, kDataSource_Profile);
  AddTeam("Shared", 0, kDataSource_Shared);
  AddTeam("Mine2", 0, kDataSource_Profile);
  const std::vector<std::string> expected = {"Mine", "Mine2", "Builtin", "Shared"};
  TeamSelectScreen* pTeams = Push<TeamSelectScreen>(&TeamSelectScreen::ScreenStackPush);
  ASSERT_TRUE(pTeams && pTeams->GetList());
  EXPECT_EQ(expected, Labels(pTeams->GetTeamNames()));
  // Square edits the team shown, not the one at that place in the profile.
  TeamSelectScreen::m_uSelectedTeam = 0;
  // List position 0 is Mine, while place 0 in the profile is Builtin and Mine is at place 2. Using
  // the list position as a profile index would open the wrong team.
  Run(FE::Bind(&TeamSelectScreen::EditSelectedTeam, pTeams));
  EXPECT_EQ("Mine", EditedTeam());
  m_pManager->ScreenStackPop();
  m_pManager->ScreenStackForceTransition(false);
  // The editor has been on top in the meantime, so the team screen is looked up again instead of
  // reusing the earlier pointer.
  pTeams = dynamic_cast<TeamSelectScreen*>(m_pManager->GetActiveScreen());
  ASSERT_NE(nullptr, pTeams);
  // The continue target at its start value leads nowhere.
  TeamSelectScreen::SetContinueToScreen(TeamSelectScreen::kContinueTo_Nowhere);
  Run(FE::Bind(&TeamSelectScreen::OnContinue, pTeams));
  EXPECT_EQ(pTeams, m_pManager->GetActiveScreen());
  m_pManager->ScreenStackClear();
  m_pManager->ScreenStackForceTransition(false);
  TrainingGameScreen* pTraining = Create<TrainingGameScreen>(CLSID_TrainingGameScreen);
  ASSERT_TRUE(pTraining);
  // The training screen must build the same order as the team screen, since a selected position
  // only has a meaning within its own list.
  EXPECT_EQ(expected, Labels(pTraining->GetTeamNames()));
}

// The survival, training and extra-mission screens share their team row:
// Square opens the editor on the team the row shows, whichever screen it is.
TEST_F(GameModeScreensTest, SquareEditsTheChosenTeamOnEveryTeamRow) {
  AddTeam("Reds");
  AddTeam("Blues");
  // The selection is passed by reference because it is an ordinary member on two of the screens
  // and static on DLCCampaignScreen. A failed ASSERT in here only leaves the lambda; the test
  // itself goes on.
  auto check = [&](auto* pScreen, uint32_t& selected, auto onEdit, const char* pWhat) {
    ASSERT_TRUE(pScreen && pScreen->GetList()) << pWhat;
    EXPECT_EQ(0u, selected) << pWhat;
    selected = 1;
    Run(FE::Bind(onEdit, pScreen));
    EXPECT_EQ("Blues", EditedTeam()) << pWhat;
    m_pManager->ScreenStackClear();
    m_pManager->ScreenStackForceTransition(false);
  };
  SurvivalScreen* pSurvival = Create<SurvivalScreen>(CLSID_SurvivalScreen);
  check(pSurvival, pSurvival->m_uSelectedTeam, &SurvivalScreen::OnEditTeam, "survival");
  TrainingGameScreen* pTraining = Create<TrainingGameScreen>(CLSID_TrainingGameScreen);
  check(pTraining, pTraining->m_uSelectedTeam, &TrainingGameScreen::OnEditTeam, "training");
  DLCCampaignScreen* pMissions = Create<DLCCampaignScreen>(CLSID_DLCCampaignScreen);
  check(pMissions, DLCCampaignScreen::m_uSelectedTeam, &DLCCampaignScreen::OnEditTeam, "extra missions");
  pSurvival = Create<SurvivalScreen>(CLSID_SurvivalScreen);
  ASSERT_TRUE(pSurvival);
  // Two teams give positions 0 and 1, so 2 is the first one past the end.
  pSurvival->m_uSelectedTeam = 2;
  Run(FE::Bind(&SurvivalScreen::OnEditTeam, pSurvival));
  EXPECT_EQ("", EditedTeam()) << "a choice past the list edits nothing";
}

// Sixteen teams are the limit here. The create hint disappears from the team row and the edit hint
// stays.
TEST_F(GameModeScreensTest, WithSixteenTeamsTriangleCreatesNothingAndTheHintsAreTwo) {
  for (int i = 0; i < 16; ++i) AddTeam(("T" + std::to_string(i)).c_str());
  ASSERT_EQ(16u, UserProfileMan::GetTeamCount(UserProfileMan::kDataAccess_Current));
  SurvivalScreen* pScreen = Create<SurvivalScreen>(CLSID_SurvivalScreen);
  ASSERT_TRUE(pScreen && pScreen->GetList());
  BaseMenuItem* pTeams = Item(pScreen->GetList(), "Edit");
  ASSERT_TRUE(pTeams);
  const std::string hints = Str(pTeams->GetDefButtonText(0));
  EXPECT_EQ(std::string::npos, hints.find(Str(TextMan::GetText("FEText.CreateTeam"))));
  EXPECT_NE(std::string::npos, hints.find(Str(TextMan::GetText("FEText.EditSquare"))));
  // Called directly although the hint is hidden, since the handler has to check the limit itself.
  Run(FE::Bind(&SurvivalScreen::OnNewTeam, pScreen));
  EXPECT_NE("CustomiseTeamScreen", TopDescriptor()) << "no team editor";
  m_pManager->ScreenStackClear();
  m_pManager->ScreenStackForceTransition(false);
  // One team fewer: Triangle opens the editor with a new team.
  ClearTeams();
  // With a single team in the profile, both the hint and the handler must offer creation again.
  AddTeam("Reds");
  pScreen = Create<SurvivalScreen>(CLSID_SurvivalScreen);
  ASSERT_TRUE(pScreen);
  const std::string moreHints = Str(Item(pScreen->GetList(), "Edit")->GetDefButtonText(0));
  EXPECT_NE(std::string::npos, moreHints.find(Str(TextMan::GetText("FEText.CreateTeam"))));
  Run(FE::Bind(&SurvivalScreen::OnNewTeam, pScreen));
  EXPECT_EQ("CustomiseTeamScreen", TopDescriptor()) << "the team editor on a new team";
}

// The chosen survival is static, so it outlives the screen object. It is set to 0 first, because a
// value left by another test would otherwise carry over.
TEST_F(GameModeScreensTest, SurvivalRemembersItsThemeAcrossVisitsAndStartsWithTheChosenTeam) {
  AddTeam("Reds");
  SurvivalScreen::m_uSelectedSurvival = 0;
  SurvivalScreen* pScreen = Create<SurvivalScreen>(CLSID_SurvivalScreen);
  ASSERT_TRUE(pScreen);
  // Changed while the first screen is up; the second screen must neither reset it nor fall back to
  // the 0 it was first created with.
  SurvivalScreen::m_uSelectedSurvival = 3;
  m_pManager->ScreenStackClear();
  m_pManager->ScreenStackForceTransition(false);
  pScreen = Create<SurvivalScreen>(CLSID_SurvivalScreen);
  ASSERT_TRUE(pScreen);
  auto* pOption = dynamic_cast<OptionMenuItem*>(Item(pScreen->GetList(), "Survival"));
  ASSERT_TRUE(pOption);
  EXPECT_EQ(3u, SurvivalScreen::m_uSelectedSurvival);
  Run(FE::Bind(&SurvivalScreen::OnPlay, pScreen));
  // OnPlay hands the static choice on to the game data, where the theme must be the same 3.
  EXPECT_EQ(3u, m_pData->GetSurvivalTheme());
  EXPECT_EQ(GameFlow::kRequest_LoadGame, m_pFlow->m_nRequest);
}

// Each mode remembers its own team: puzzles and campaigns get the identifier of Reds, the extra
// missions one that no team holds. One mode can therefore refuse while the other two start.
TEST_F(GameModeScreensTest, TheChainsNextGamesReachThePlayOperationsThroughTheScreensInterface) {
  const uint32_t reds = AddTeam("Reds");
  PuzzleGameScreen::c_uLastTeamIdent = reds;
  CampaignGameScreen::c_uLastTeamIdent = reds;
  DLCCampaignScreen::c_uLastTeamIdent = 9999;
  // Puts the real service behind g_Screens for this test, so the calls below go through the
  // IScreens interface and not straight to the class.
  ScopedGameInterface<IScreens> useScreens(g_Screens, &ScreensService::Instance());
  IScreens& service = g_Screens.Get();
  std::string log = vistest::Logged([&] { EXPECT_TRUE(service.PlayPuzzle(6)); });
  // With the default mapping the script number is the index plus one: puzzle 6 runs Puzzle7.mss
  // and campaign 2 runs Scenario3.mss.
  EXPECT_NE(std::string::npos, log.find("\"Puzzle7.mss\"")) << log;
  EXPECT_EQ(GameFlow::kRequest_LoadGame, m_pFlow->m_nRequest);
  m_pFlow->m_nRequest = GameFlow::kRequest_None;
  log = vistest::Logged([&] { EXPECT_TRUE(service.PlayCampaign(2)); });
  EXPECT_NE(std::string::npos, log.find("\"Scenario3.mss\"")) << log;
  EXPECT_EQ(GameFlow::kRequest_LoadGame, m_pFlow->m_nRequest);
  m_pFlow->m_nRequest = GameFlow::kRequest_None;
  // No team holds the extra missions' remembered identifier: the chain ends.
  vistest::Logged([&] { EXPECT_FALSE(service.PlayWarZoneMission(1)); });
  EXPECT_EQ(GameFlow::kRequest_None, m_pFlow->m_nRequest);
}

}  // namespace gamemodetest
