// Hot-seat golf's screens: the hole-choice code table, the set-up's road
// from the foyer through the roster, the course choice and the hole choice
// to the match (teams in alliance order, the holes the code plays, the
// quick game's draws), the refusals, the roster's line-up rules, the
// rebuild after a match, and the tournament and campaign starters.
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "XBase/XRandom.h"
#include "Xrm/XBitmapInstance.h"
#include "data/CommonGameData.h"
#include "data/RuvaShopCatalogue.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "flow/GameFlow.h"
#include "flow/GameFlowService.h"
#include "frontend/FrontendMan.h"
#include "game/screens/ScreensTestSupport.h"
#include "profile/UserProfileMan.h"
#include "screens/career/CampaignScreen.h"
#include "screens/career/HoleGridItem.h"
#include "screens/career/TournamentScreen.h"
#include "screens/foyer/RuvaFoyerScreen.h"
#include "screens/golfers/PlobCustomisationScreen.h"
#include "screens/golfers/SelectItemScreen.h"
#include "screens/hotseat/MultiGameTypeScreen.h"
#include "screens/hotseat/MultiHoleScreen.h"
#include "screens/hotseat/MultiHotSeatScreen.h"
#include "screens/hotseat/RuvaRosterScreen.h"
#include "widgets/EditMenuItem.h"
#include "widgets/GridList.h"
#include "widgets/ListBox.h"
#include "widgets/PlayerGridItem.h"
#include "widgets/ScrolledMenu.h"

namespace {

using HotSeatNames = std::vector<std::string>;

// Adds nothing to the noting hooks it derives from; a test reads m_Calls to see which online
// screen the front end asked for.
class HotSeatCustomiseHooks : public screentest::NotingOnlineScreens {};

// Carries the steps the tests share: PushSetUp opens the set-up, Roster and Choose walk through
// the screens above it and come back, and Slots reads the line-up that results. SetUp gives every
// test an empty profile, four courses with predictable texts, cursors at 0 and a fixed random
// stream.
class HotSeatScreensTest : public screentest::ScreensFixture {
 protected:
  void SetUp() override {
    screentest::ScreensFixture::SetUp();
    if (HasFatalFailure()) return;
    // The game's flow, served to the areas below as the program serves it.
    m_pFlow = ZymCreate<GameFlow>();
    // The two overrides sit in optionals so that they can begin here, after the base SetUp, and be
    // ended by hand in TearDown.
    m_UseFlow.emplace(g_Flow, &GameFlowService::Instance());
    m_UseCustomise.emplace(g_OnlineScreens, &m_Customise);
    // Course and hole numbers are built into the texts, so a wrong index shows in the result: hole
    // index 3 of course 2 has the picture SG/Holes/c2h3.tga.
    for (uint32_t c = 0; c < 4; ++c) {
      RuvaCourseCatalogue::CourseInfo& info = *m_pData->GetCourseInfo(c);
      info.m_CourseName = XString(("Course" + std::to_string(c)).c_str());
      info.m_CourseDescription = XString(("Course" + std::to_string(c) + "Desc").c_str());
      info.m_CourseGraphicResource = XString(("SG/Courses/c" + std::to_string(c) + ".tga").c_str());
      info.m_CourseSingleHoleDesc = XString("Single");
      info.m_CourseRandomHoleDesc = XString("Random");
      info.m_CourseRangeHoleDesc = XString("Range");
      for (uint32_t h = 0; h < 18; ++h)
        info.m_InfoImage[h] = XString(("SG/Holes/c" + std::to_string(c) + "h" + std::to_string(h) + ".tga").c_str());
    }
    // The profile holds exactly the golfers a test adds.
    std::vector<TeamData*> doomed;
    UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
    // The teams are gathered first and removed afterwards, so the iterator does not walk a list
    // that is being changed.
    for (TeamData* p = it.Next(); p; p = it.Next()) doomed.push_back(p);
    for (TeamData* p : doomed) UserProfileMan::RemoveTeam(p);
    // These cursors are static and outlive their screens; without the reset a test would open them
    // where an earlier one left off.
    MultiGameTypeScreen::c_LastItem = 0;
    RuvaRosterScreen::c_LastItem = 0;
    for (uint32_t& last : MultiHoleScreen::c_LastItem) last = 0;
    // Logic() writes the phase in two places, the static shadow and the manager, so both are saved
    // here and put back in TearDown.
    m_uSavedPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
    if (TaskManager* pManager = TaskManager::c_pInstance) m_uSavedManagerPhase = pManager->GetPhase();
    // A fixed seed gives the logic stream the same draws on each run, whatever tests ran before.
    XApp::SSRCreateLogicalState(4242);
  }
  void TearDown() override {
    if (TaskManager* pManager = TaskManager::c_pInstance) pManager->SetPhase(m_uSavedManagerPhase);
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedPhase;
    // Undone before the fixture's own hooks, which these were set over.
    m_UseCustomise.reset();
    m_UseFlow.reset();
    // The flow is let go only after the override that served it has ended.
    m_pFlow = nullptr;
    screentest::ScreensFixture::TearDown();
  }
  // The screens draw the logic stream as they do in the game's logic
  // updates, where the front end runs its callbacks and builds its screens;
  // the fixture's own updates leave that phase.
  static void Logic() {
    // Shadow and manager are set together so that they agree. The manager may be absent, in which
    // case the shadow alone is set.
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    if (TaskManager* pManager = TaskManager::c_pInstance) pManager->SetPhase(TaskManager::kPhaseTimedUpdate);
  }
  // Golfers are named after their number, G0, G1 and so on. The second argument is the first
  // number to use, so AddGolfers(1, 15) adds just G15 to the fifteen already there.
  static void AddGolfers(uint32_t n, uint32_t from = 0) {
    for (uint32_t i = from; i < from + n; ++i) {
      ZymPtr<TeamData> pTeam = UserProfileMan::CreateGolferTeam();
      ZymPtr<StringName> pTitle(ZymCreate<StringName>());
      pTitle->SetName(XString(("G" + std::to_string(i)).c_str()));
      // The title is marked as plain text, so "G0" is a name and not the key of a text to look up.
      pTitle->SetTranslatable(false);
      pTeam->SetTitle(pTitle.Get());
      ASSERT_NE(nullptr, UserProfileMan::InsertTeam(pTeam.Get()));
    }
  }
  // The game slots' titles and their team copies' allied groups, in slot
  // order.
  static HotSeatNames Slots() {
    // Each entry is the title and the allied group, as in "G2/0", so one comparison covers who
    // plays, in which order and in which group.
    HotSeatNames out;
    for (uint32_t i = 0; i < CommonGameData::GetGameSlotCount(); ++i)
      out.push_back(std::string(CommonGameData::GetGameSlotTeam(i)->GetTitle()->GetName().c_str()) + "/" +
                    std::to_string(CommonGameData::GetGameSlotTeam(i)->GetAlliedGroup()));
    return out;
  }
  // The active screen if it is a T, otherwise null. Callers fetch the screen again after each
  // change of the stack instead of keeping an old pointer.
  template <class T>
  T* Top() {
    return dynamic_cast<T*>(m_pManager->GetActiveScreen());
  }
  // Pushing as from the menu drops the golfers, course and holes chosen earlier, so a test can
  // call this again for a fresh start. The result is null if another screen ended up on top.
  MultiHotSeatScreen* PushSetUp() {
    m_pManager->ScreenStackClear();
    MultiHotSeatScreen::ScreenStackPushFromMenu();
    Drain();
    return Top<MultiHotSeatScreen>();
  }
  // Opens the roster over the set-up, chooses the golfers and goes back.
  void Roster(std::initializer_list<uint32_t> teams) {
    ASSERT_NE(nullptr, Top<MultiHotSeatScreen>());
    Top<MultiHotSeatScreen>()->OnRuvaRoster();
    Drain();
    RuvaRosterScreen* pRoster = Top<RuvaRosterScreen>();
    ASSERT_NE(nullptr, pRoster);
    // Selecting is a toggle: a golfer who is already in the match is taken out. An empty list just
    // opens and closes the roster, which is enough to renumber the groups.
    for (uint32_t t : teams) pRoster->OnSelected(t);
    pRoster->PopScreen();
    Drain();
  }
  // Course choice, then the hole choice of the course with the code.
  void Choose(uint32_t course, uint32_t code) {
    // Expects the set-up on top and ends there again. Logic() is repeated before each step because
    // the updates inside Drain leave the logic phase.
    ASSERT_NE(nullptr, Top<MultiHotSeatScreen>());
    Logic();
    Top<MultiHotSeatScreen>()->OnGameType();
    Drain();
    ASSERT_NE(nullptr, Top<MultiGameTypeScreen>());
    Logic();
    Top<MultiGameTypeScreen>()->OnType(course);
    Drain();
    // The quick game has no hole choice and goes straight back to the set-up, so the code passed
    // in is not used.
    if (course == MultiGameTypeScreen::kQuickGame) return;
    ASSERT_NE(nullptr, Top<MultiHoleScreen>());
    Logic();
    Top<MultiHoleScreen>()->OnHole(code);
    Drain();
  }
  // Returns the sounds logged while f runs, so that a refusal can be compared with a directly
  // played sound.
  static std::string Sounds(const std::function<void()>& f) { return itemtest::SoundsIn(vistest::Logged(f)); }

  uint32_t m_uSavedPhase = 0;
  uint32_t m_uSavedManagerPhase = 0;
  // Members are destroyed in reverse order, so the overrides declared last would go before the
  // flow and the hooks above them.
  ZymPtr<GameFlow> m_pFlow;
  HotSeatCustomiseHooks m_Customise;
  std::optional<ScopedGameInterface<IGameFlow>> m_UseFlow;
  std::optional<ScopedGameInterface<IOnlineScreens>> m_UseCustomise;
};

// Codes 0 to 17 are single holes and name themselves. 24 and 25 are the two nines, 26 the whole
// course, and 27 to 32 are runs of three that start at 3 * (code - 27): code 31 plays 12 to 14.
TEST(HotSeatHoleCodes, EachCodePlaysItsRowOfHolesAndTheOthersPlayNone) {
  struct Row {
    uint32_t code;
    bool bRange;
    uint32_t first, last;
  };
  const Row rows[] = {{0, true, 0, 0},   {9, true, 9, 9},    {17, true, 17, 17},        {18, false, 0, 0},
                      {22, false, 0, 0}, {23, false, 0, 0},  {24, true, 0, 8},          {25, true, 9, 17},
                      {26, true, 0, 17}, {27, true, 0, 2},   {28, true, 3, 5},          {29, true, 6, 8},
                      {30, true, 9, 11}, {31, true, 12, 14}, {32, true, 15, 17},        {33, false, 0, 0},
                      {34, false, 0, 0}, {35, false, 0, 0},  {0xFFFFFFFFu, false, 0, 0}};
  for (const Row& r : rows) {
    // 99 is no hole, so a range that reports success without filling in its results would be
    // noticed.
    uint32_t first = 99, last = 99;
    EXPECT_EQ(r.bRange, MultiHotSeatScreen::GetHoleRange(r.code, first, last)) << r.code;
    // For a code without a range only the return value is checked; the two holes carry no meaning
    // then.
    if (!r.bRange) continue;
    EXPECT_EQ(r.first, first) << r.code;
    EXPECT_EQ(r.last, last) << r.code;
  }
}

TEST_F(HotSeatScreensTest, TheFoyersMultiplayerButtonOpensTheMenuAndTheSetUpFromItStartsAfresh) {
  AddGolfers(2);
  // The static choices are filled in as if left over from an earlier visit, so the checks below
  // prove that the set-up clears them and does not merely find them empty.
  MultiHotSeatScreen::c_uCurrentCourse = 2;
  MultiHotSeatScreen::c_eHoleNumbers = kHoleNumbers_Back9;
  MultiHotSeatScreen::c_bCourseSet = true;
  m_pManager->ScreenStackClear();
  RuvaFoyerScreen::ScreenStackPush();
  Drain();
  auto* pFoyer = Top<RuvaFoyerScreen>();
  ASSERT_NE(nullptr, pFoyer);
  Run(12);
  // The button opens the multiplayer menu (local or network play), whose
  // local match opens the set-up from a menu.
  m_Customise.m_Calls.clear();
  pFoyer->OnMultiplayer();
  Drain();
  // The menu is reached through the online hook, which notes the call and pushes nothing, so the
  // stack still shows the foyer alone. The test then pushes the set-up itself, in place of the
  // menu's local match.
  EXPECT_EQ((HotSeatNames{"multiplayer menu"}), m_Customise.m_Calls);
  EXPECT_EQ((HotSeatNames{"RuvaFoyerScreen"}), Stack());
  MultiHotSeatScreen::ScreenStackPushFromMenu();
  Drain();
  EXPECT_EQ((HotSeatNames{"RuvaFoyerScreen", "MultiHotSeatScreen"}), Stack());
  EXPECT_EQ(MultiHotSeatScreen::kRandomCourse, MultiHotSeatScreen::c_uCurrentCourse);
  EXPECT_EQ(kHoleNumbers_None, MultiHotSeatScreen::c_eHoleNumbers);
  EXPECT_FALSE(MultiHotSeatScreen::c_bCourseSet);
  MultiHotSeatScreen* pSetUp = Top<MultiHotSeatScreen>();
  ASSERT_NE(nullptr, pSetUp);
  EXPECT_FALSE(pSetUp->ArePlayersSet());
  EXPECT_FALSE(pSetUp->IsHoleSet());
  // Four blank player cells, a blank grey hole cell and the tinted quick
  // game picture; create is locked and the cursor on the roster button.
  ASSERT_NE(nullptr, pSetUp->GetPlayersList());
  EXPECT_EQ(4u, pSetUp->GetPlayersList()->GetItemCount());
  ASSERT_EQ(1u, pSetUp->GetHoleList()->GetItemCount());
  auto* pHole = dynamic_cast<HoleGridItem*>(pSetUp->GetHoleList()->GetItem(0));
  ASSERT_NE(nullptr, pHole);
  EXPECT_EQ(uint32_t(kHoleNumbers_None), pHole->GetCode());
  EXPECT_FALSE(pHole->IsEnabled());
  EXPECT_EQ(std::string("common:/RuvaScreens/QuickGame.tga"), pSetUp->GetCourseIconPath().c_str());
  ASSERT_NE(nullptr, pSetUp->GetCourseIcon());
  // The tint darkens the picture as long as no course is chosen; after a choice the same channel
  // reads 255.
  EXPECT_EQ(60, pSetUp->GetCourseIcon()->GetColor().r);
  GridList* pButtons = pSetUp->GetGridList();
  ASSERT_NE(nullptr, pButtons);
  EXPECT_EQ(0u, pButtons->GetCurrentIndex());
  // ID 2 is the create button, which stays locked until both the golfers and the holes are chosen.
  EXPECT_TRUE(pButtons->GetItemByID(2)->QueryStatus(BaseGridItem::eStatusLocked));
}

// Golfer 2 is chosen before golfer 0, out of three, so that the order of choice differs from the
// profile's order and a mix-up between the two would show.
TEST_F(HotSeatScreensTest, TwoGolfersAndTheFrontNineOfCourseOneStartTheMatch) {
  AddGolfers(3);
  ASSERT_NE(nullptr, PushSetUp());
  Roster({2, 0});
  EXPECT_EQ((HotSeatNames{"G2/0", "G0/0"}), Slots()) << "renumbered when the roster opens again";
  MultiHotSeatScreen* pSetUp = Top<MultiHotSeatScreen>();
  ASSERT_NE(nullptr, pSetUp);
  EXPECT_TRUE(pSetUp->ArePlayersSet());
  EXPECT_FALSE(pSetUp->IsHoleSet());
  // The player cells follow the slot order, then blanks.
  auto* pFirst = dynamic_cast<PlayerGridItem*>(pSetUp->GetPlayersList()->GetItem(0));
  auto* pSecond = dynamic_cast<PlayerGridItem*>(pSetUp->GetPlayersList()->GetItem(1));
  auto* pThird = dynamic_cast<PlayerGridItem*>(pSetUp->GetPlayersList()->GetItem(2));
  ASSERT_TRUE(pFirst && pSecond && pThird);
  // The cell holds the golfer's index in the profile, not the slot number: slot 0 shows golfer 2.
  EXPECT_EQ(2, pFirst->GetTeamIndex());
  EXPECT_EQ(0, pSecond->GetTeamIndex());
  EXPECT_EQ(-1, pThird->GetTeamIndex()) << "a blank cell";
  EXPECT_EQ(1u, pSetUp->GetGridList()->GetCurrentIndex()) << "the game type is next";

  Choose(0, kHoleNumbers_Front9);
  EXPECT_EQ((HotSeatNames{"MultiHotSeatScreen"}), Stack());
  EXPECT_EQ(0u, MultiHotSeatScreen::c_uCurrentCourse);
  EXPECT_EQ(kHoleNumbers_Front9, MultiHotSeatScreen::c_eHoleNumbers);
  // The set-up is fetched again, since the course and hole choices were opened and closed above it
  // in the meantime.
  pSetUp = Top<MultiHotSeatScreen>();
  ASSERT_NE(nullptr, pSetUp);
  EXPECT_TRUE(pSetUp->IsHoleSet());
  auto* pHole = dynamic_cast<HoleGridItem*>(pSetUp->GetHoleList()->GetItem(0));
  ASSERT_NE(nullptr, pHole);
  EXPECT_EQ(24u, pHole->GetCode());
  EXPECT_EQ(std::string("common:/RuvaScreens/SG/Courses/c0.tga"), pSetUp->GetCourseIconPath().c_str());
  EXPECT_EQ(2u, pSetUp->GetGridList()->GetCurrentIndex()) << "create is next";

  pSetUp->OnCreateGame();
  const CommonGameData::GameData& game = m_pData->GetGameData();
  EXPECT_EQ(0u, game.m_nCurrentCourse);
  // Holes count from 0, so code 24, the front nine, becomes first hole 0 and last hole 8.
  EXPECT_EQ(0u, game.m_nFirstHole);
  EXPECT_EQ(8u, game.m_nLastHole);
  // This number is what ReturnFromGame later uses to rebuild the hot-seat screens once the match
  // is over.
  EXPECT_EQ(22u, m_pData->GetReturnScreen());
  ASSERT_EQ(2u, CommonGameData::GetGameSlotCount());
  EXPECT_STREQ("G2", CommonGameData::GetGameSlotTeam(0)->GetTitle()->GetName().c_str());
  EXPECT_STREQ("G0", CommonGameData::GetGameSlotTeam(1)->GetTitle()->GetName().c_str());
  // Creating the game only leaves a request with the flow; no match is loaded inside the test.
  EXPECT_EQ(GameFlow::kRequest_LoadGame, m_pFlow->m_nRequest);
}

// Takes the far end of both ranges: the last of the four courses and code 32, whose holes are 15
// to 17 counted from 0.
TEST_F(HotSeatScreensTest, ALaterCodeOfTheTablePlaysItsRun) {
  AddGolfers(2);
  ASSERT_NE(nullptr, PushSetUp());
  Roster({0, 1});
  Choose(3, kHoleNumbers_16To18);
  ASSERT_NE(nullptr, Top<MultiHotSeatScreen>());
  Top<MultiHotSeatScreen>()->OnCreateGame();
  const CommonGameData::GameData& game = m_pData->GetGameData();
  EXPECT_EQ(3u, game.m_nCurrentCourse);
  EXPECT_EQ(15u, game.m_nFirstHole);
  EXPECT_EQ(17u, game.m_nLastHole);
}

TEST_F(HotSeatScreensTest, TheQuickGameDrawsTheHoleThenTheCourseFromTheLogicStream) {
  AddGolfers(2);
  ASSERT_NE(nullptr, PushSetUp());
  Roster({0, 1});
  Choose(MultiGameTypeScreen::kQuickGame, 0);
  EXPECT_EQ((HotSeatNames{"MultiHotSeatScreen"}), Stack());
  EXPECT_EQ(MultiHotSeatScreen::kRandomCourse, MultiHotSeatScreen::c_uCurrentCourse);
  // The choice is stored as "random" and not as a hole; the actual hole and course are drawn when
  // the game is created.
  EXPECT_EQ(kHoleNumbers_Random, MultiHotSeatScreen::c_eHoleNumbers);
  EXPECT_TRUE(MultiHotSeatScreen::c_bCourseSet);
  MultiHotSeatScreen* pSetUp = Top<MultiHotSeatScreen>();
  ASSERT_NE(nullptr, pSetUp);
  EXPECT_EQ(std::string("common:/RuvaScreens/QuickGame.tga"), pSetUp->GetCourseIconPath().c_str());
  EXPECT_EQ(255, pSetUp->GetCourseIcon()->GetColor().r) << "a chosen course is not tinted";
  // The same draws made on a copy of the stream, independently.
  XRandom copy;
  // The state is copied before the game is created, so the copy gives the same two numbers the
  // screen is about to draw, without using them up.
  copy.GetState() = XApp::SSRGetLogicalState();
  // The order matters: the first number of the stream decides the hole out of 18 and the second
  // the course out of 4. Swapping the draws would give another game from the same seed.
  const uint32_t hole = copy.GetRandU() % 18;
  const uint32_t course = copy.GetRandU() % 4;
  // The game is created in the logic phase, the one in which the screens draw from the logic
  // stream.
  Logic();
  pSetUp->OnCreateGame();
  const CommonGameData::GameData& game = m_pData->GetGameData();
  EXPECT_EQ(course, game.m_nCurrentCourse);
  EXPECT_EQ(hole, game.m_nFirstHole);
  // A quick game is a single hole, so its first and last hole are the same.
  EXPECT_EQ(hole, game.m_nLastHole);
}

TEST_F(HotSeatScreensTest, CreateIsRefusedWithSoundTwoWithoutTwoGolfersOrAHoleChoice) {
  // The expected sound is recorded by playing it, so the test does not depend on how the log
  // writes it. It must not be empty, or a silent refusal would compare equal.
  const std::string refused = Sounds([] { FrontendMan::PlaySound(2); });
  ASSERT_FALSE(refused.empty());
  AddGolfers(2);
  ASSERT_NE(nullptr, PushSetUp());
  Roster({0});
  // Course 1 and hole code 5 make the choice complete, so the missing second golfer is the one
  // reason left to refuse.
  Choose(1, 5);
  MultiHotSeatScreen* pSetUp = Top<MultiHotSeatScreen>();
  ASSERT_NE(nullptr, pSetUp);
  EXPECT_FALSE(pSetUp->ArePlayersSet()) << "one golfer is not a match";
  EXPECT_EQ(refused, Sounds([&] { pSetUp->OnCreateGame(); }));
  EXPECT_EQ(GameFlow::kRequest_None, m_pFlow->m_nRequest);

  // The other way round: a fresh set-up with two golfers and no hole choice.
  ASSERT_NE(nullptr, PushSetUp());
  Roster({0, 1});
  pSetUp = Top<MultiHotSeatScreen>();
  ASSERT_NE(nullptr, pSetUp);
  EXPECT_TRUE(pSetUp->ArePlayersSet());
  EXPECT_FALSE(pSetUp->IsHoleSet());
  EXPECT_EQ(refused, Sounds([&] { pSetUp->OnCreateGame(); }));
  EXPECT_EQ(GameFlow::kRequest_None, m_pFlow->m_nRequest);

  // A course the catalogue does not hold is refused too, not handed on.
  Choose(1, 5);
  // The courses are 0 to 3, so 4 is one past the end. Golfers and holes are still set, as the
  // assertion below confirms, which leaves the course as the reason for the refusal.
  MultiHotSeatScreen::c_uCurrentCourse = 4;
  pSetUp = Top<MultiHotSeatScreen>();
  ASSERT_NE(nullptr, pSetUp);
  ASSERT_TRUE(pSetUp->ArePlayersSet() && pSetUp->IsHoleSet());
  EXPECT_EQ(refused, Sounds([&] { pSetUp->OnCreateGame(); }));
  EXPECT_EQ(GameFlow::kRequest_None, m_pFlow->m_nRequest);
}

TEST_F(HotSeatScreensTest, TheRosterKeepsFourGolfersClosesGapsAndRenumbersOnReopening) {
  AddGolfers(6);
  ASSERT_NE(nullptr, PushSetUp());
  Roster({0, 1, 2, 3});
  EXPECT_EQ((HotSeatNames{"G0/0", "G1/0", "G2/0", "G3/0"}), Slots()) << "new golfers take group 0";
  // Opening the roster first renumbers the four to groups 0, 1, 2 and 3. With the line-up full,
  // golfer 4 then takes the last slot from G3 and enters with group 0 like any newcomer.
  Roster({4});
  EXPECT_EQ((HotSeatNames{"G0/0", "G1/1", "G2/2", "G4/0"}), Slots()) << "renumbered; the fifth replaces the fourth";
  // On opening, G4 becomes group 3; then G1 goes and the later golfers move up a slot. They keep
  // their groups, so the numbers run 0, 2, 3 until the next opening.
  Roster({1});
  EXPECT_EQ((HotSeatNames{"G0/0", "G2/2", "G4/3"}), Slots()) << "taking one out closes the gap";
  // Nobody is selected here, which shows that opening the roster is what closes the numbers up to
  // 0, 1, 2.
  Roster({});
  EXPECT_EQ((HotSeatNames{"G0/0", "G2/1", "G4/2"}), Slots());
  // The grid: the golfers in the match first, then the others, then the
  // new-golfer entry.
  Top<MultiHotSeatScreen>()->OnRuvaRoster();
  Drain();
  RuvaRosterScreen* pRoster = Top<RuvaRosterScreen>();
  ASSERT_NE(nullptr, pRoster);
  GridList* pGrid = pRoster->GetGridList();
  ASSERT_NE(nullptr, pGrid);
  std::vector<int32_t> order;
  for (uint32_t i = 0; i < pGrid->GetItemCount(); ++i)
    order.push_back(dynamic_cast<PlayerGridItem*>(pGrid->GetItem(i))->GetTeamIndex());
  // 0, 2 and 4 are in the match, 1, 3 and 5 are not, and -1 marks the new-golfer entry at the end.
  EXPECT_EQ((std::vector<int32_t>{0, 2, 4, 1, 3, 5, -1}), order);
}

// The roster's information list stands where its rows meet the roster's
// bars, high and tall enough to show all seven rows and their spacers
// without a scroll bar (with the golfer choice's list it ran below the
// box, its bars two rows above their labels, a scroll bar through it).
TEST_F(HotSeatScreensTest, TheRostersInformationListShowsEveryRowWhereItsBarsAre) {
  Top<MultiHotSeatScreen>()->OnRuvaRoster();
  Drain();
  RuvaRosterScreen* pRoster = Top<RuvaRosterScreen>();
  ASSERT_NE(nullptr, pRoster);
  ListBox* pInfo = pRoster->GetPreview().GetInfoList();
  ASSERT_TRUE(pInfo && pInfo->pMenu());
  EXPECT_EQ(330.0f, pInfo->RelativePosition().x);
  EXPECT_EQ(123.0f, pInfo->RelativePosition().y);
  ScrolledMenu* pMenu = pInfo->pMenu();
  EXPECT_EQ(14u, pMenu->CountItems());
  EXPECT_EQ(pMenu->CountItems(), pMenu->NumVisibleItems());
}

// The grid has 16 cells in both halves of the test: first fifteen golfers and the new-golfer
// entry, then sixteen golfers and no entry.
TEST_F(HotSeatScreensTest, SixteenGolfersLeaveNoNewGolferEntryAndOnlyGolfersCanBeCustomised) {
  AddGolfers(15);
  ASSERT_NE(nullptr, PushSetUp());
  Top<MultiHotSeatScreen>()->OnRuvaRoster();
  Drain();
  RuvaRosterScreen* pRoster = Top<RuvaRosterScreen>();
  ASSERT_NE(nullptr, pRoster);
  ASSERT_EQ(16u, pRoster->GetGridList()->GetItemCount());
  EXPECT_EQ(-1, dynamic_cast<PlayerGridItem*>(pRoster->GetGridList()->GetItem(15))->GetTeamIndex());
  // CustomisePlob works on the golfer last reported through PlobInfoRequired, so the test sets the
  // selection first and then asks for the customisation.
  pRoster->PlobInfoRequired(RuvaRosterScreen::kNewGolfer);
  pRoster->CustomisePlob();
  EXPECT_EQ(pRoster, Top<RuvaRosterScreen>()) << "the new-golfer entry has nothing to customise";
  pRoster->PlobInfoRequired(7);
  pRoster->CustomisePlob();
  ASSERT_NE(nullptr, Top<PlobCustomisationScreen>());
  // The customisation learns its golfer from this static index, which the roster has to set to the
  // selected one.
  EXPECT_EQ(7u, PlobCustomisationScreen::c_uTeamIndex);
  m_pManager->ScreenStackPop();
  Drain();
  pRoster = Top<RuvaRosterScreen>();
  ASSERT_NE(nullptr, pRoster);
  pRoster->PopScreen();
  Drain();
  // The roster was closed before the sixteenth golfer is added and is opened again afterwards, so
  // its cells are built from the full profile.
  AddGolfers(1, 15);
  Top<MultiHotSeatScreen>()->OnRuvaRoster();
  Drain();
  pRoster = Top<RuvaRosterScreen>();
  ASSERT_NE(nullptr, pRoster);
  ASSERT_EQ(16u, pRoster->GetGridList()->GetItemCount());
  for (uint32_t i = 0; i < 16; ++i)
    EXPECT_EQ(int32_t(i), dynamic_cast<PlayerGridItem*>(pRoster->GetGridList()->GetItem(i))->GetTeamIndex());
}

TEST_F(HotSeatScreensTest, TheRosterPreviewsTheGolferUnderTheCursorAndCyclesItsClub) {
  AddGolfers(3);
  ASSERT_NE(nullptr, PushSetUp());
  Top<MultiHotSeatScreen>()->OnRuvaRoster();
  Drain();
  RuvaRosterScreen* pRoster = Top<RuvaRosterScreen>();
  ASSERT_NE(nullptr, pRoster);
  EXPECT_STREQ("G2", pRoster->GetDetails(2).m_Name.c_str());
  EXPECT_EQ(2u, pRoster->GetDetails(2).m_uIndex);
  ASSERT_NE(nullptr, pRoster->GetPreview().GetMenuBox());
  EXPECT_EQ(nullptr, pRoster->GetPreview().GetGolferMesh()) << "the cells show the golfers themselves";
  // The roster's information list: no name line (the name has its own
  // text), narrower rows, each followed by a spacer.
  ASSERT_NE(nullptr, pRoster->GetPreview().GetInfoList());
  ScrolledMenu* pInfo = pRoster->GetPreview().GetInfoList()->pMenu();
  ASSERT_NE(nullptr, pInfo);
  HotSeatNames rows;
  for (uint32_t i = 0; i < pInfo->CountItems(); ++i) {
    std::string row = pInfo->GetItem(i)->GetIdentifier().c_str();
    // Only edit rows have a width to note. The spacers fail the cast and stay as a bare "Pad",
    // which lets one list check order, widths and spacers together.
    if (auto* pRow = dynamic_cast<EditMenuItem*>(pInfo->GetItem(i))) row += "/" + std::to_string(int(pRow->GetWidth()));
    rows.push_back(row);
  }
  EXPECT_EQ((HotSeatNames{"Control/200", "Pad", "SpeechBank/200", "Pad", "ClubType/200", "Pad", "ClubName/200", "Pad",
                          "Power/200", "Pad", "Charge/200", "Pad", "Difficulty/200", "Pad"}),
            rows);
  pRoster->PlobInfoRequired(2);
  EXPECT_EQ(2u, pRoster->GetSelection());
  // A golfer put into the match loads its speech bank; taking it out again
  // keeps the bank; leaving frees it.
  EXPECT_EQ(-1, pRoster->GetLoadedBank());
  // The first call puts golfer 2 into the match and the second takes it out again; the bank loaded
  // in between has to remain.
  pRoster->OnSelected(2);
  const uint32_t bank = CommonGameData::GetGameSlotTeam(0)->GetSpeechBank();
  EXPECT_EQ(int32_t(bank), pRoster->GetLoadedBank());
  pRoster->OnSelected(2);
  EXPECT_EQ(0u, CommonGameData::GetGameSlotCount());
  EXPECT_EQ(int32_t(bank), pRoster->GetLoadedBank());
  ASSERT_NE(nullptr, pRoster->GetHelpText());
  const uint32_t club = pRoster->GetPreview().GetClub();
  pRoster->ChangeClub();
  // There are four clubs, counted from 0, so after club 3 comes club 0 again. With the three
  // changes in the loop below, the count returns to where it began.
  EXPECT_EQ((club + 1) % 4, pRoster->GetPreview().GetClub());
  for (int i = 0; i < 3; ++i) pRoster->ChangeClub();
  EXPECT_EQ(club, pRoster->GetPreview().GetClub()) << "four changes come back round";
}

TEST_F(HotSeatScreensTest, ReopeningTheRosterUsesTheCustomisedGolfer) {
  AddGolfers(2);
  ASSERT_NE(nullptr, PushSetUp());
  Roster({0, 1});
  // The customisation changes the profile's golfer, not the slot's copy.
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  // The first team of the iterator is golfer 0, the same one that slot 0 holds a copy of after
  // Roster({0, 1}).
  TeamData* pProfileTeam = it.Next();
  ASSERT_NE(nullptr, pProfileTeam);
  // The cast keeps the sum within a byte. Adding 7 gives a different value even when it wraps, as
  // 250 becomes 1, so profile and copy are sure to differ.
  pProfileTeam->SetHelmet(static_cast<unsigned char>(pProfileTeam->GetHelmet() + 7));
  EXPECT_NE(pProfileTeam->GetHelmet(), CommonGameData::GetGameSlotTeam(0)->GetHelmet());
  // Opening the roster copies the profile's golfers into their slots again, although nobody is
  // selected.
  Roster({});
  EXPECT_EQ(pProfileTeam->GetHelmet(), CommonGameData::GetGameSlotTeam(0)->GetHelmet());
  EXPECT_NE(pProfileTeam, CommonGameData::GetGameSlotTeam(0)) << "the slot holds a copy";
}

// Follows one change through every place that keeps its own view of the golfer: the profile, the
// roster's cell, its preview and the copy in the game slot.
TEST_F(HotSeatScreensTest, AGolferCustomisedFromTheRosterComesBackChangedInItsCellPreviewAndLineUp) {
  AddGolfers(2);
  // Two owned drivers of different power and two owned hats.
  const uint32_t catalogue[][3] = {{1, RuvaShopCatalogue::kShopItem_Driver, 0},
                                   {2, RuvaShopCatalogue::kShopItem_Driver, 1},
                                   {40, RuvaShopCatalogue::kShopItem_Hat, 0},
                                   {43, RuvaShopCatalogue::kShopItem_Hat, 3}};
  uint32_t slot = 0;
  for (const auto& c : catalogue) {
    // Each row is the item's global ID, its kind and its number within that kind. The items cost
    // nothing, have no condition and are marked as bought, so the item choice can equip them.
    RuvaShopCatalogue::ShopItemInfo& item = *m_pData->GetShopItemInfo(slot++);
    item.m_GlobalItemID = c[0];
    item.m_ItemType = c[1];
    item.m_ItemTypeID = c[2];
    item.m_Cost = 0;
    item.m_UnlockPrerequisite = 0;
    UserProfileMan::SetRuvaShopItemBought(static_cast<uint16_t>(c[0]));
  }
  // The modifiers are indexed by the driver's number within its kind: driver 0 has power 2 and
  // driver 1 has power 7. The preview's first bar shows these values before and after the change.
  m_pData->m_ClubTweakModifiers[0].m_StatMaxPower = 2;
  m_pData->m_ClubTweakModifiers[1].m_StatMaxPower = 7;
  // Walks from the first team on each call, so the checks read the profile as it is then. An index
  // past the last golfer gives null.
  const auto profileTeam = [](uint32_t index) {
    UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
    TeamData* p = it.Next();
    for (uint32_t i = 0; p && i < index; ++i) p = it.Next();
    return p;
  };
  ASSERT_NE(nullptr, profileTeam(1));
  // The golfer starts with hat 0 and driver 0, so hat 3 and driver 1 further down are real
  // changes.
  ASSERT_EQ(0u, profileTeam(1)->GetHelmet());
  ASSERT_EQ(0u, profileTeam(1)->GetDriver());
  const uint32_t otherHat = profileTeam(0)->GetHelmet();

  ASSERT_NE(nullptr, PushSetUp());
  // Golfer 1 goes first, so its slot, 0, differs from its profile index, and a mix-up of the two
  // would update the wrong golfer.
  Roster({1, 0});
  ASSERT_EQ((HotSeatNames{"G1/0", "G0/0"}), Slots());
  Top<MultiHotSeatScreen>()->OnRuvaRoster();
  Drain();
  RuvaRosterScreen* pRoster = Top<RuvaRosterScreen>();
  ASSERT_NE(nullptr, pRoster);
  // The cursor is moved to the same golfer as the selection, so that the two agree when the roster
  // is left for the customisation.
  pRoster->GetGridList()->SetCurrentItemByID(1);
  pRoster->PlobInfoRequired(1);
  EXPECT_EQ(2.0f, pRoster->GetPreview().GetTarget(0));
  pRoster->CustomisePlob();
  Drain();

  // A new hat, then a new driver, each chosen in the item choice.
  const auto equip = [&](uint32_t category, uint32_t item) {
    PlobCustomisationScreen* pCustomise = Top<PlobCustomisationScreen>();
    ASSERT_NE(nullptr, pCustomise);
    pCustomise->OverItem(category);
    pCustomise->OnSelected(category);
    Drain();
    SelectItemScreen* pItems = Top<SelectItemScreen>();
    ASSERT_NE(nullptr, pItems);
    pItems->OnItemSelected(item);
    Drain();
    pItems->PopScreen();
    Drain();
  };
  // The item choice takes global IDs, while the golfer stores the number within the kind: item 43
  // becomes hat 3 and item 2 becomes driver 1.
  equip(RuvaShopCatalogue::kShopItem_Hat, 43);
  equip(RuvaShopCatalogue::kShopItem_Driver, 2);
  ASSERT_EQ(3u, profileTeam(1)->GetHelmet());
  ASSERT_EQ(1u, profileTeam(1)->GetDriver());
  ASSERT_NE(nullptr, Top<PlobCustomisationScreen>());
  Top<PlobCustomisationScreen>()->PopScreen();
  Drain();

  pRoster = Top<RuvaRosterScreen>();
  ASSERT_NE(nullptr, pRoster);
  // The cells: the customised golfer in its new hat, the other as it was.
  GridList* pGrid = pRoster->GetGridList();
  ASSERT_NE(nullptr, pGrid);
  std::vector<std::string> cells;
  for (uint32_t i = 0; i < pGrid->GetItemCount(); ++i) {
    auto* pCell = dynamic_cast<PlayerGridItem*>(pGrid->GetItem(i));
    ASSERT_NE(nullptr, pCell);
    // A negative index is the new-golfer entry, which has no hat to compare.
    if (pCell->GetTeamIndex() < 0) continue;
    cells.push_back(std::to_string(pCell->GetTeamIndex()) + ":" + std::to_string(pCell->GetHat()));
  }
  EXPECT_EQ((std::vector<std::string>{"1:3", "0:" + std::to_string(otherHat)}), cells);
  // The preview: back on the customised golfer, with its new driver.
  EXPECT_EQ(1u, pRoster->GetSelection());
  EXPECT_EQ(3u, pRoster->GetDetails(1).m_uHat);
  EXPECT_EQ(1u, pRoster->GetDetails(1).m_uClubSkin[0]);
  EXPECT_EQ(0u, pRoster->GetPreview().GetClub());
  EXPECT_EQ(7.0f, pRoster->GetPreview().GetTarget(0));
  // The line-up: the same order, copies of the customised golfers.
  EXPECT_EQ((HotSeatNames{"G1/0", "G0/1"}), Slots());
  EXPECT_EQ(3u, CommonGameData::GetGameSlotTeam(0)->GetHelmet());
  EXPECT_EQ(1u, CommonGameData::GetGameSlotTeam(0)->GetDriver());
  EXPECT_NE(profileTeam(1), CommonGameData::GetGameSlotTeam(0));
}

TEST_F(HotSeatScreensTest, TheHoleChoiceOffersEveryCodeInOrderAndRemembersTheCursorPerCourse) {
  Logic();
  MultiHoleScreen::ScreenStackPush(2);
  Drain();
  Logic();
  MultiHoleScreen* pHoles = Top<MultiHoleScreen>();
  ASSERT_NE(nullptr, pHoles);
  GridList* pGrid = pHoles->GetGridList();
  ASSERT_NE(nullptr, pGrid);
  // The random choice, 23, comes first, then the nine runs from 24 to 32, then the single holes 0
  // to 17: 1 + 9 + 18 = 28 cells.
  const uint32_t order[] = {23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 0,  1,  2,  3,
                            4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17};
  ASSERT_EQ(28u, pGrid->GetItemCount());
  for (uint32_t i = 0; i < 28; ++i) {
    auto* pCell = dynamic_cast<HoleGridItem*>(pGrid->GetItem(i));
    ASSERT_NE(nullptr, pCell);
    EXPECT_EQ(order[i], pCell->GetCode());
    EXPECT_FALSE(pCell->QueryStatus(BaseGridItem::eStatusLocked)) << i;
  }
  EXPECT_EQ(0u, pGrid->GetCurrentIndex());
  EXPECT_EQ(uint32_t(kHoleNumbers_Random), pHoles->GetHoleCode());
  EXPECT_STREQ("Random", pHoles->GetInfoText().c_str()) << "a key without text shows itself";
  // A run cycles through its holes, starting on the first.
  pHoles->UpdateHoleInfo(kHoleNumbers_4To6);
  // Holes 4 to 6 are 3 to 5 counted from 0. Two picture changes lead from 3 to 5, and the third
  // starts over at 3.
  EXPECT_EQ(3u, pHoles->GetShownHole());
  EXPECT_STREQ("SG/Holes/c2h3.tga", pHoles->GetShownImage().c_str());
  pHoles->DisplayNewImage();
  pHoles->DisplayNewImage();
  EXPECT_EQ(5u, pHoles->GetShownHole());
  pHoles->DisplayNewImage();
  EXPECT_EQ(3u, pHoles->GetShownHole());
  // A single hole keeps its picture without reloading it.
  pHoles->UpdateHoleInfo(9);
  // The load count is taken after the hole's own picture is in place, so an equal count afterwards
  // means the change did not load it again.
  const uint32_t loads = pHoles->GetImageLoads();
  pHoles->DisplayNewImage();
  EXPECT_EQ(9u, pHoles->GetShownHole());
  EXPECT_EQ(loads, pHoles->GetImageLoads());
  Logic();
  pGrid->SetCurrentItem(12);
  pHoles->PopScreen();
  Drain();
  // Leaving the screen stores the cursor under the course it was opened for, so the entry of
  // course 1 stays at 0.
  EXPECT_EQ(12u, MultiHoleScreen::c_LastItem[2]);
  EXPECT_EQ(0u, MultiHoleScreen::c_LastItem[1]);
  Logic();
  MultiHoleScreen::ScreenStackPush(2);
  Drain();
  Logic();
  ASSERT_NE(nullptr, Top<MultiHoleScreen>());
  EXPECT_EQ(12u, Top<MultiHoleScreen>()->GetGridList()->GetCurrentIndex());
  // The ten cells for random and the runs come before the single holes, so cell 12 holds hole code
  // 2.
  EXPECT_EQ(2u, Top<MultiHoleScreen>()->GetHoleCode());
}

TEST_F(HotSeatScreensTest, TheCourseChoiceListsTheQuickGameAndFourCourses) {
  Logic();
  MultiGameTypeScreen::ScreenStackPush();
  Drain();
  Logic();
  MultiGameTypeScreen* pTypes = Top<MultiGameTypeScreen>();
  ASSERT_NE(nullptr, pTypes);
  ASSERT_EQ(5u, pTypes->GetGridList()->GetItemCount());
  EXPECT_EQ(MultiGameTypeScreen::kQuickGame, pTypes->GetInfoIndex());
  EXPECT_STREQ("common:/RuvaScreens/QuickGame.tga", pTypes->GetEmblemPath().c_str());
  EXPECT_STREQ("FEText.GameTypeQuickGame", pTypes->GetDescriptionKey().c_str());
  // The test reports the course itself and does not move the cursor; emblem and description must
  // both change to those of course 1.
  pTypes->CourseInfoRequired(1);
  EXPECT_STREQ("common:/RuvaScreens/SG/Courses/c1.tga", pTypes->GetEmblemPath().c_str());
  EXPECT_STREQ("Course1Desc", pTypes->GetDescriptionKey().c_str());
  // Never the same hole twice in a row.
  for (int i = 0; i < 40; ++i) {
    // The picture is drawn by chance, so a single change could differ by luck; the forty rounds
    // compare each picture with the one before it and check that it is a hole from 0 to 17.
    const uint32_t before = pTypes->GetLastPicture();
    pTypes->DisplayNewImage();
    EXPECT_NE(before, pTypes->GetLastPicture());
    EXPECT_LT(pTypes->GetLastPicture(), 18u);
  }
  pTypes->GetGridList()->SetCurrentItem(3);
  // The cursor is stored when the screen is left, not when it moves, so the static value is read
  // after the pop.
  pTypes->PopScreen();
  Drain();
  EXPECT_EQ(3u, MultiGameTypeScreen::c_LastItem);
}

TEST_F(HotSeatScreensTest, TheRebuildAfterAMatchKeepsTheTeamsButNotTheChoices) {
  AddGolfers(2);
  ASSERT_NE(nullptr, PushSetUp());
  Roster({0, 1});
  Choose(0, kHoleNumbers_Front9);
  ASSERT_NE(nullptr, Top<MultiHotSeatScreen>());
  Top<MultiHotSeatScreen>()->OnCreateGame();
  ASSERT_EQ(22u, m_pData->GetReturnScreen());
  // The empty stack stands for the time spent in the match; ReturnFromGame then rebuilds the
  // screens from the return screen number stored by OnCreateGame.
  m_pManager->ScreenStackClear();
  Logic();
  m_pManager->ReturnFromGame();
  Drain();
  // The course choice is opened on top of the set-up, since the course and holes for the next
  // match have to be chosen again.
  EXPECT_EQ((HotSeatNames{"RuvaFoyerScreen", "MultiHotSeatScreen", "MultiGameTypeScreen"}), Stack());
  EXPECT_EQ(kHoleNumbers_None, MultiHotSeatScreen::c_eHoleNumbers);
  EXPECT_FALSE(MultiHotSeatScreen::c_bCourseSet);
  // The course choice is left without choosing anything, so the golfers are set but the holes are
  // not, and create stays locked.
  m_pManager->ScreenStackPop();
  Drain();
  MultiHotSeatScreen* pSetUp = Top<MultiHotSeatScreen>();
  ASSERT_NE(nullptr, pSetUp);
  EXPECT_TRUE(pSetUp->ArePlayersSet()) << "the teams stay";
  EXPECT_FALSE(pSetUp->IsHoleSet());
  EXPECT_TRUE(pSetUp->GetGridList()->GetItemByID(2)->QueryStatus(BaseGridItem::eStatusLocked));
}

TEST_F(HotSeatScreensTest, TheTournamentAlternatesTwoGroupsOfTheFirstFourGolfers) {
  // One golfer more than the game has room for, so that the limit of four is put to the test.
  AddGolfers(5);
  m_pManager->ScreenStackClear();
  TournamentScreen::ScreenStackPush();
  Drain();
  TournamentScreen* pTournament = Top<TournamentScreen>();
  ASSERT_NE(nullptr, pTournament);
  EXPECT_EQ(4u, pTournament->GetTeamCount()) << "only four fit the game";
  pTournament->SetChoice(3, 17);
  pTournament->StartTournament();
  // This 17 is the number of the return screen. It happens to equal the chosen hole, which is
  // checked separately further down.
  EXPECT_EQ(17u, m_pData->GetReturnScreen());
  ASSERT_EQ(4u, CommonGameData::GetGameSlotCount());
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_STREQ(("G" + std::to_string(i)).c_str(), CommonGameData::GetGameSlotTeam(i)->GetTitle()->GetName().c_str());
    // The groups follow the slot's parity: G0 and G2 are in group 0, G1 and G3 in group 1.
    EXPECT_EQ(i % 2, CommonGameData::GetGameSlotTeam(i)->GetAlliedGroup()) << i;
    EXPECT_EQ(1u, CommonGameData::GetGameSlotTeam(i)->GetNumPlobs()) << i;
  }
  EXPECT_EQ(3u, m_pData->GetGameData().m_nCurrentCourse);
  EXPECT_EQ(17u, m_pData->GetGameData().m_nCurrentHole);
  EXPECT_EQ(GameFlow::kRequest_LoadGame, m_pFlow->m_nRequest);
  // The rebuild after it.
  m_pManager->ScreenStackClear();
  m_pManager->ReturnFromGame();
  Drain();
  EXPECT_EQ((HotSeatNames{"RuvaFoyerScreen", "RuvaSinglePlayerScreen", "TournamentScreen"}), Stack());
}

TEST_F(HotSeatScreensTest, TheCampaignStartsTheChosenHoleWithTheTeamsItHolds) {
  AddGolfers(1);
  m_pManager->ScreenStackClear();
  CampaignScreen::ScreenStackPush();
  Drain();
  CampaignScreen* pCampaign = Top<CampaignScreen>();
  ASSERT_NE(nullptr, pCampaign);
  // With no game held (fresh game data) there is nothing to continue:
  // refused, nothing loads.
  const std::string refused = Sounds([] { FrontendMan::PlaySound(2); });
  // Makes sure that no game is held before the refusal is tested; a game left in the data would
  // let the campaign start.
  ASSERT_EQ(nullptr, CommonGameData::GetLandRefData());
  EXPECT_EQ(refused, Sounds([&] { pCampaign->StartCampaign(); }));
  EXPECT_EQ(GameFlow::kRequest_None, m_pFlow->m_nRequest);
  // A game held (the hot-seat one here) is continued on the chosen hole.
  ZymPtr<TeamData> teams[1] = {UserProfileMan::CreateGolferTeam()};
  // The game is set up on course 0 and hole 0, so the course 2 and hole 6 checked below can only
  // come from SetChoice.
  m_pData->SetupCustomRuvaGame(0, 0, 0, true, teams, 1);
  ASSERT_NE(nullptr, CommonGameData::GetLandRefData());
  pCampaign->SetChoice(2, 6);
  pCampaign->StartCampaign();
  // The campaign has its own return screen number, 16, which makes the rebuild end on the campaign
  // screen and not on the hot-seat ones.
  EXPECT_EQ(16u, m_pData->GetReturnScreen());
  EXPECT_EQ(2u, m_pData->GetGameData().m_nCurrentCourse);
  EXPECT_EQ(6u, m_pData->GetGameData().m_nCurrentHole);
  EXPECT_EQ(GameFlow::kRequest_LoadGame, m_pFlow->m_nRequest);
  m_pManager->ScreenStackClear();
  m_pManager->ReturnFromGame();
  Drain();
  EXPECT_EQ((HotSeatNames{"RuvaFoyerScreen", "RuvaSinglePlayerScreen", "CampaignScreen"}), Stack());
}

}  // namespace
