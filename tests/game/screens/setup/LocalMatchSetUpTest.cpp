// The local match set-up (with the team editor's control and personality
// on their way to the game's slots), the standings, the in-game standings'
// order and figures, the golf multiplayer menu and the debug start menu,
// built from the game's own packed layouts.
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "TestDataPaths.h"
#include "Xrm/XMeshInstance.h"
#include "core/ParserMan.h"
#include "core/TxtFilenames.h"
#include "data/SchemeData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "data/UserProfileData.h"
#include "flow/GameFlow.h"
#include "flow/GameFlowService.h"
#include "frontend/FrontendMan.h"
#include "game/screens/ScreensTestSupport.h"
#include "screens/foyer/StartScreen.h"
#include "screens/hotseat/RuvaMultiplayerScreen.h"
#include "screens/results/IngameStatsScreen.h"
#include "screens/results/OfflineStatsScreen.h"
#include "screens/results/TeamStatsScreen.h"
#include "screens/setup/CustomiseSchemeScreen.h"
#include "screens/setup/CustomiseTeamScreen.h"
#include "screens/setup/GameSetUp.h"
#include "screens/setup/TeamBox.h"
#include "turns/TeamLogic.h"
#include "widgets/FrontEndParserMan.h"
#include "widgets/ListBox.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"

namespace localmatchtest {

// A null character pointer becomes an empty string, since building a std::string from null is
// undefined.
std::string Text(const XString& s) { return s.c_str() ? s.c_str() : ""; }

// Reads the packed file byte for byte. A file that cannot be opened gives an empty string, which
// SetUp turns into a fatal failure naming the path.
std::string ReadPacked() {
  std::ifstream in(ZYM_PACKED_TEXT_FILE, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Adds nothing to its base; SetUp puts it in the place of the online screens that the base fixture
// installed.
class EditorHooks : public screentest::NotingOnlineScreens {};

// Control 0 is a player's team; the tests use other values, such as 1 or 2, for computer teams.
struct TeamRow {
  const char* m_pName;
  uint8_t m_nControl;
};
// Game type 2 marks a scheme for player teams only; with type 0 computer teams may join.
struct SchemeRow {
  const char* m_pName;
  uint8_t m_nGameType;
};

// Runs the set-up and standings screens on the game's real packed layouts, with an empty profile
// that each test fills through AddTeam and AddScheme. GameSetUp keeps the chosen teams and scheme
// in static members (c_ut_count, c_ut_idents, c_ut_alliances, c_ut_sizes, c_as_select), so tests
// can read and write them directly, and they outlive both the screen and the test.
class LocalMatchTest : public screentest::ScreensFixture {
 protected:
  void SetUp() override {
    screentest::ScreensFixture::SetUp();
    if (HasFatalFailure()) return;
    // The base fixture has already installed its online screens; they give way to m_Editors before
    // a test pushes its first screen.
    m_UseOnlineScreens.reset();
    m_UseOnlineScreens.emplace(g_OnlineScreens, &m_Editors);
    // The game's flow, served to the areas below as the program serves it.
    m_pFlow = ZymCreate<GameFlow>();
    // Start and the mission entry leave their load request in this flow object, where the tests
    // read it from m_nRequest.
    m_UseFlow.emplace(g_Flow, &GameFlowService::Instance());
    m_pParser = ZymCreate<ParserMan>();
    const std::string packed = ReadPacked();
    ASSERT_FALSE(packed.empty()) << ZYM_PACKED_TEXT_FILE;
    // The screens pushed later take their layouts from this parser, so it has to be loaded before
    // the first push.
    ASSERT_EQ(ZYM_OK,
              m_pParser->LoadConcatBuffer(reinterpret_cast<const uint8_t*>(packed.data()), uint32_t(packed.size())));
    GenericScreen::GetInstanceEx();
    // The static set-up of an earlier test would otherwise be taken for a remembered one, and the
    // first-visit choices would not be made.
    GameSetUp::ResetRemembered();
    ClearProfile();
  }
  // The screens go before what they use: the alerts and the base fixture's screens first, then the
  // parser, then the flow's interface, and the flow object last.
  void TearDown() override {
    GenericScreen::KillEx();
    GameSetUp::ResetRemembered();
    screentest::ScreensFixture::TearDown();
    m_pParser = nullptr;
    m_UseFlow.reset();
    m_pFlow = nullptr;
  }
  // Empties the profile in two passes for teams and again for schemes. The pointers are collected
  // first, because removing a record while the iterator walks the list would change the list under
  // it.
  static void ClearProfile() {
    std::vector<TeamData*> teams;
    UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
    while (TeamData* p = it.Next()) teams.push_back(p);
    for (TeamData* p : teams) UserProfileMan::RemoveTeam(p);
    std::vector<SchemeData*> schemes;
    UserProfileMan::SchemeIter si(UserProfileMan::kDataAccess_Current);
    while (SchemeData* p = si.Next()) schemes.push_back(p);
    for (SchemeData* p : schemes) UserProfileMan::RemoveScheme(p);
  }
  // Builds a titled team and inserts it. The tests go on with the pointer that InsertTeam returns,
  // for instance to set games played that the standings then show.
  static TeamData* AddTeam(const TeamRow& row) {
    ZymPtr<TeamData> pTeam = UserProfileMan::CreateTeam();
    ZymPtr<StringName> pTitle(ZymCreate<StringName>());
    pTitle->SetName(row.m_pName);
    pTeam->SetTitle(pTitle.Get());
    pTeam->SetControl(row.m_nControl);
    return UserProfileMan::InsertTeam(pTeam.Get());
  }
  // These schemes are marked as default data, which sets them apart from one made in the editor,
  // whose source is the profile.
  static SchemeData* AddScheme(const SchemeRow& row) {
    ZymPtr<SchemeData> pScheme = UserProfileMan::CreateScheme();
    ZymPtr<StringName> pTitle(ZymCreate<StringName>());
    pTitle->SetName(row.m_pName);
    pScheme->SetTitle(pTitle.Get());
    pScheme->SetGameType(row.m_nGameType);
    pScheme->SetDataSource(kDataSource_Default);
    return UserProfileMan::InsertScheme(pScheme.Get());
  }
  // The result is null when the active screen after the push is not a set-up, so each test asserts
  // it before use.
  GameSetUp* PushSetUp() {
    GameSetUp::ScreenStackPush();
    return dynamic_cast<GameSetUp*>(m_pManager->GetActiveScreen());
  }
  // Adds the team of that display name through the "AddTeam" entry.
  static void Add(GameSetUp* pScreen, const char* pName) {
    // The name is looked up afresh for each call, because a team leaves the offered list once
    // added and the indices after it move down. The match is exact, so a computer team must be
    // given by the marked name that the list shows.
    for (uint32_t i = 0; i < pScreen->GetTeamCount(); ++i)
      if (pScreen->GetTeamName(i) == pName) {
        pScreen->SetTeamChoice(i);
        pScreen->AddTeam();
        // The loop ends here because AddTeam has just changed the list it walks.
        return;
      }
    // An unknown name fails the test without stopping it.
    ADD_FAILURE() << "no team " << pName << " to add";
  }
  // Finds an entry by identifier and not by its shown text, so it works without loaded texts. A
  // missing list, menu or entry gives null.
  static BaseMenuItem* Entry(ListBox* pList, const char* pIdentifier) {
    for (uint32_t i = 0; pList && pList->pMenu() && i < pList->pMenu()->CountItems(); ++i)
      if (pList->pMenu()->GetItem(i)->GetIdentifier() == pIdentifier) return pList->pMenu()->GetItem(i);
    return nullptr;
  }
  // Only the first c_ut_count names are in use; what stands behind them in the array is not part
  // of the set-up.
  static std::vector<std::string> AddedNames() {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < GameSetUp::c_ut_count; ++i) out.push_back(Text(GameSetUp::c_ut_names[i]));
    return out;
  }

  EditorHooks m_Editors;
  ZymPtr<GameFlow> m_pFlow;
  // Optional, because the interface can be installed only once SetUp has made the flow, and must
  // be taken out before TearDown drops it.
  std::optional<ScopedGameInterface<IGameFlow>> m_UseFlow;
  ZymPtr<ParserMan> m_pParser;
};

// ---- Layouts --------------------------------------------------------------

TEST_F(LocalMatchTest, EveryLayoutTheseScreensReadIsPackedAndHoldsItsWindows) {
  // Each case ties a screen's file index to the file name it must stand for, and lists windows
  // that the layout has to create.
  struct Case {
    int32_t m_iFile;
    const char* m_pName;
    std::vector<const char*> m_Windows;
  } cases[] = {
      {GameSetUp::kLayoutFileIndex, "FrontEnd/GameSetUp.txt", {"GameSetUp", "AddedTeams", "ModifyTeam"}},
      {OfflineStatsScreen::kLayoutFileIndex, "FrontEnd/OfflineStats.txt", {"OfflineStats"}},
      {TeamStatsScreen::kLayoutFileIndex, "FrontEnd/TeamStats.txt", {"TeamStats"}},
      {IngameStatsScreen::kLayoutFileIndex, "FrontEnd/IngameStats.txt", {"IngameStats"}},
      {StartScreen::kLayoutFileIndex, "FrontEnd/StartScreen.txt", {"MainMenu"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    // The index is a constant in the screen's class while the name table is kept apart, so an
    // entry added to or removed from the table would make the screen read another layout.
    EXPECT_EQ(c.m_iFile, ParserMan::GetFileID(c.m_pName));
    ASSERT_TRUE(m_pParser->IsFileLoaded(c.m_iFile));
    ASSERT_NE(nullptr, m_pParser->GetFileBuffer(c.m_iFile));
    EXPECT_GT(m_pParser->GetFileBufferSize(c.m_iFile), 0u);
    // A new root for each file, so a window found below cannot come from the file parsed before.
    ZymPtr<BaseWindow> pRoot = ZymCreate<BaseWindow>();
    ASSERT_TRUE(FrontEndParserMan::ParseFile(c.m_iFile, pRoot.Get(), nullptr));
    for (const char* pWindow : c.m_Windows) EXPECT_NE(nullptr, pRoot->FindChild(pWindow)) << pWindow;
  }
}

// ---- GameSetUp --------------------------------------------------------------

TEST_F(LocalMatchTest, TheFirstVisitChoosesTheSecondSchemeOrTheOnlyOne) {
  // The first push has one scheme to choose, index 0. The second has two and chooses index 1.
  AddTeam({"Alpha", 0});
  AddScheme({"Basic", 0});
  {
    // The block ends this pointer's life before the stack is cleared below.
    GameSetUp* pScreen = PushSetUp();
    ASSERT_NE(nullptr, pScreen);
    EXPECT_EQ(0u, GameSetUp::c_as_select);
    EXPECT_EQ(1u, pScreen->GetSchemeCount());
  }
  m_pManager->ScreenStackClear();
  // Without the reset the second push would be a return to a set-up instead of a first visit.
  GameSetUp::ResetRemembered();
  AddScheme({"Classic", 0});
  GameSetUp* pScreen = PushSetUp();
  ASSERT_NE(nullptr, pScreen);
  EXPECT_EQ(1u, GameSetUp::c_as_select);
  EXPECT_EQ(0u, GameSetUp::c_ut_count);
  EXPECT_FALSE(pScreen->IsStartAllowed());
  ListBox* pTeams = pScreen->GetAddedTeamsList();
  ASSERT_NE(nullptr, pTeams);
  // The list has four rows even when empty: one prompt to add a team and three spacers, one row
  // for each place a team can take.
  ASSERT_EQ(4u, pTeams->pMenu()->CountItems());
  EXPECT_EQ("please add", std::string(pTeams->pMenu()->GetItem(0)->GetIdentifier().c_str()));
  for (uint32_t i = 1; i < 4; ++i)
    EXPECT_EQ("Spacer", std::string(pTeams->pMenu()->GetItem(i)->GetIdentifier().c_str()));
  BaseMenuItem* pStart = Entry(pScreen->GetOptionsList(), "Start");
  ASSERT_NE(nullptr, pStart);
  // Start stays in the menu and is only disabled.
  EXPECT_FALSE(pStart->IsEnabled());
}

// The set-up's rows stood low in their box under an empty band as tall as
// a row: the rows stand in the middle of the box, with as much room above
// the first as below the last.
TEST_F(LocalMatchTest, TheSetUpsRowsStandInTheMiddleOfTheirBox) {
  AddTeam({"Alpha", 0});
  AddScheme({"Basic", 0});
  GameSetUp* pScreen = PushSetUp();
  ASSERT_NE(nullptr, pScreen);
  ListBox* pList = pScreen->GetOptionsList();
  ASSERT_NE(nullptr, pList);
  ASSERT_NE(nullptr, pList->pMenu());
  ASSERT_GE(pList->pMenu()->CountItems(), 2u);
  // The helper measures the room above the first row and below the last; a difference of up to one
  // unit is accepted.
  const itemtest::RowsRoom room = itemtest::RoomAroundRows(pList);
  EXPECT_NEAR(room.above, room.below, 1.0f) << "box height " << room.boxHeight;
  // Rows too tall for the box could overflow equally at both ends and pass the comparison above,
  // so the room itself is checked too.
  EXPECT_GE(room.below, 0.0f) << "the last row runs out of the box";
}

TEST_F(LocalMatchTest, StartIsAllowedOnlyWithTwoAllianceGroups) {
  // Alliance groups as the set-up leaves them, and whether forts-mode
  // alliances (only the lowest bit counts) are set.
  struct Case {
    // With forts alliances groups 0 and 2 both have lowest bit 0, count as one side and block
    // Start. Without them 0 and 2 differ and Start is allowed. Groups 0 and 1 differ either way,
    // and a single team is one group.
    std::vector<uint32_t> m_Groups;
    bool m_bForts;
    bool m_bStart;
  } cases[] = {
      {{0, 1}, false, true}, {{0, 1}, true, true},   {{0, 2}, true, false},
      {{0, 2}, false, true}, {{0, 0}, false, false}, {{1}, false, false},
  };
  for (const char* pName : {"Alpha", "Bravo", "Charlie"}) AddTeam({pName, 0});
  AddScheme({"Basic", 0});
  AddScheme({"Classic", 0});
  GameSetUp* pScreen = PushSetUp();
  ASSERT_NE(nullptr, pScreen);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.m_Groups) + (c.m_bForts ? " forts" : ""));
    // The static set-up is written directly, because AddTeam hands out the next group by itself
    // and would not give pairs such as 0 and 2.
    GameSetUp::c_ut_count = uint32_t(c.m_Groups.size());
    UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
    for (uint32_t i = 0; i < c.m_Groups.size(); ++i) {
      // The idents must belong to real teams. Three teams were added and no case has more than two
      // groups, so Next does not run out here.
      GameSetUp::c_ut_idents[i] = it.Next()->GetIdent();
      GameSetUp::c_ut_alliances[i] = c.m_Groups[i];
    }
    CommonGameData::SetFortsModeAlliances(c.m_bForts);
    // Direct writes to the set-up do not reach the menu, so the options are rebuilt and the Start
    // entry is looked up again afterwards.
    pScreen->PopulateOptions();
    EXPECT_EQ(c.m_bStart, pScreen->IsStartAllowed());
    BaseMenuItem* pStart = Entry(pScreen->GetOptionsList(), "Start");
    ASSERT_NE(nullptr, pStart);
    EXPECT_EQ(c.m_bStart, pStart->IsEnabled());
  }
}

TEST_F(LocalMatchTest, AddedTeamsTakeTheNextGroupAndComputerTeamsGoAfterPlayerTeams) {
  // The insertion order differs from the expected order in both respects: Zed comes before Amy,
  // and the computer team stands between them.
  AddTeam({"Zed", 0});
  AddTeam({"Bot", 2});
  AddTeam({"Amy", 0});
  AddScheme({"Basic", 0});
  AddScheme({"Classic", 0});
  GameSetUp* pScreen = PushSetUp();
  ASSERT_NE(nullptr, pScreen);
  // Player teams by name, then computer teams.
  ASSERT_EQ(3u, pScreen->GetTeamCount());
  EXPECT_EQ("Amy", Text(pScreen->GetTeamName(0)));
  EXPECT_EQ("Zed", Text(pScreen->GetTeamName(1)));
  // A computer team's name is shown with a mark, so only its beginning is compared.
  EXPECT_EQ(0u, Text(pScreen->GetTeamName(2)).find("Bot"));
  // The shown name is kept for Add and for the comparison below, which both need it in full.
  const std::string bot = Text(pScreen->GetTeamName(2));
  Add(pScreen, bot.c_str());
  Add(pScreen, "Zed");
  // Bot was added first, yet Zed stands before it, because player teams go ahead of computer teams
  // among the added ones as well.
  EXPECT_EQ((std::vector<std::string>{"Zed", bot}), AddedNames());
  // By row the groups are 0 and 1, so two sides exist and Start is allowed.
  EXPECT_EQ(0u, GameSetUp::c_ut_alliances[0]);
  EXPECT_EQ(1u, GameSetUp::c_ut_alliances[1]);
  // A team is added with four players unless the set-up is changed.
  EXPECT_EQ(4u, GameSetUp::c_ut_sizes[0]);
  EXPECT_TRUE(pScreen->IsStartAllowed());
  EXPECT_TRUE(pScreen->HasChanged());
  // The added rows show the names.
  auto* pRow = dynamic_cast<TabularTextItem*>(pScreen->GetAddedTeamsList()->pMenu()->GetItem(0));
  ASSERT_NE(nullptr, pRow);
  EXPECT_EQ("Zed", Text(pRow->GetString(0)));
  // Three teams were offered and two are added, which leaves Amy.
  EXPECT_EQ(1u, pScreen->GetTeamCount());
}

TEST_F(LocalMatchTest, FourTeamsDisableAddingAndASchemeWithoutComputersRemovesThem) {
  // D is the only computer team, so it is offered last, at index 4, although E was inserted after
  // it.
  for (const TeamRow& t : {TeamRow{"A", 0}, TeamRow{"B", 0}, TeamRow{"C", 0}, TeamRow{"D", 1}, {"E", 0}}) AddTeam(t);
  AddScheme({"Basic", 0});
  AddScheme({"Duel", 2});
  GameSetUp* pScreen = PushSetUp();
  ASSERT_NE(nullptr, pScreen);
  // The chosen (second) scheme is the player-only one.
  SchemeData* pChosen = pScreen->GetScheme(GameSetUp::c_as_select);
  ASSERT_NE(nullptr, pChosen);
  const bool bDuelChosen = pChosen->GetGameType() == 2;
  // With two schemes, 1 minus the index is the other one. The test starts from the scheme that
  // admits computer teams, whichever position it has.
  GameSetUp::c_as_select = bDuelChosen ? 1 - GameSetUp::c_as_select : GameSetUp::c_as_select;
  // Writing c_as_select alone changes nothing on the screen; this call applies the scheme to the
  // offered and the added teams.
  pScreen->OnSchemeChanged();
  EXPECT_EQ(5u, pScreen->GetTeamCount());
  const std::string computer = Text(pScreen->GetTeamName(4));
  // The computer team goes in first, so its last place at the end is the work of the sorting and
  // not of the order of adding. With three player teams the four places are full, while E is still
  // on offer.
  for (const char* pName : {computer.c_str(), "A", "B", "C"}) Add(pScreen, pName);
  EXPECT_EQ(4u, GameSetUp::c_ut_count);
  BaseMenuItem* pAdd = Entry(pScreen->GetOptionsList(), "AddTeam");
  ASSERT_NE(nullptr, pAdd);
  EXPECT_FALSE(pAdd->IsEnabled());
  // With no place left the entry is also rebuilt as a plain item, not an option item whose teams
  // could be stepped through.
  EXPECT_EQ(nullptr, dynamic_cast<OptionMenuItem*>(pAdd));
  // The computer team went last; choosing the player-only scheme drops it.
  EXPECT_EQ(computer, AddedNames().back());
  GameSetUp::c_as_select = 1 - GameSetUp::c_as_select;
  ASSERT_EQ(2, pScreen->GetScheme(GameSetUp::c_as_select)->GetGameType());
  pScreen->OnSchemeChanged();
  EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), AddedNames());
  // The offered list is filtered as well, so the computer team taken out of the match does not
  // come back as a choice.
  for (uint32_t i = 0; i < pScreen->GetTeamCount(); ++i) EXPECT_EQ(0, pScreen->GetTeam(i)->GetControl());
  // Removing the computer team frees the fourth place, and the entry is an option item again.
  EXPECT_NE(nullptr, dynamic_cast<OptionMenuItem*>(Entry(pScreen->GetOptionsList(), "AddTeam")));
}

TEST_F(LocalMatchTest, StartSetsUpTheCustomGameWithTheCopiesAndAsksForTheLoad) {
  AddTeam({"Alpha", 0});
  AddTeam({"Bravo", 0});
  AddScheme({"Basic", 0});
  AddScheme({"Classic", 0});
  GameSetUp* pScreen = PushSetUp();
  ASSERT_NE(nullptr, pScreen);
  Add(pScreen, "Alpha");
  Add(pScreen, "Bravo");
  // Differs from the default of 4, so a copy that ignored the size of its own team would be
  // noticed.
  GameSetUp::c_ut_sizes[1] = 3;
  // What the set-up hands over: copies with the group + 1 and the size.
  ZymPtr<TeamData> copies[GameSetUp::kMaxAddedTeams];
  // MakeCopies fills one entry per added team and returns how many it made.
  ASSERT_EQ(2u, GameSetUp::MakeCopies(copies));
  for (uint32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(nullptr, copies[i].Get());
    EXPECT_EQ(GameSetUp::c_ut_idents[i], copies[i]->GetIdent());
    // The set-up counts groups from 0 and the team record from 1: Alpha's group 0 becomes 1 and
    // Bravo's 1 becomes 2.
    EXPECT_EQ(GameSetUp::c_ut_alliances[i] + 1, copies[i]->GetAlliedGroup());
    EXPECT_EQ(GameSetUp::c_ut_sizes[i], copies[i]->GetNumPlobs());
    // The ident is the same but the object is not, so the match's group and size stay out of the
    // profile's record.
    EXPECT_NE(copies[i].Get(), UserProfileMan::GetTeam(UserProfileMan::kDataAccess_Current, GameSetUp::c_ut_idents[i]));
  }
  pScreen->Start();
  // Start only leaves the request in the flow; no game is loaded in this test.
  EXPECT_EQ(GameFlow::kRequest_LoadGame, m_pFlow->m_nRequest);
  // Return screen 1 is the value with which ReturnFromGame rebuilds the stack up to the set-up.
  EXPECT_EQ(1u, m_pData->GetReturnScreen());
  const CommonGameData::GameData& game = m_pData->GetGameData();
  ASSERT_EQ(2u, game.m_nNumTeams);
  // The custom game begins at the first course and the first hole, both counted from 0.
  EXPECT_EQ(0u, game.m_nCurrentCourse);
  EXPECT_EQ(0u, game.m_nCurrentHole);
  for (uint32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const TeamData* pTeam = game.m_Slots[i].m_pTeam.Get();
    ASSERT_NE(nullptr, pTeam);
    EXPECT_EQ(GameSetUp::c_ut_idents[i], pTeam->GetIdent());
    EXPECT_EQ(GameSetUp::c_ut_alliances[i] + 1, pTeam->GetAlliedGroup());
    // A copy: the profile's record is untouched.
    EXPECT_NE(pTeam, UserProfileMan::GetTeam(UserProfileMan::kDataAccess_Current, GameSetUp::c_ut_idents[i]));
  }
  EXPECT_TRUE(GameSetUp::c_bRememberTeams);
  // The set-up is still there when the screen is built again.
  m_pManager->ScreenStackClear();
  pScreen = PushSetUp();
  ASSERT_NE(nullptr, pScreen);
  // The new screen object takes the teams from the static set-up, which Start marked as
  // remembered.
  EXPECT_EQ((std::vector<std::string>{"Alpha", "Bravo"}), AddedNames());
  EXPECT_EQ(1u, GameSetUp::c_as_select);
}

// The team editor's Control and Personality, reached from "AddTeam" and
// accepted, reach the profile's team, the set-up's list and the game's slot:
// a computer team's slot is the computer's and its team copy carries the
// personality + 1 that the computer golfer reads; set back to Human, the
// team is a player's again.
TEST_F(LocalMatchTest, TheEditorsControlAndPersonalityReachTheSetUpAndTheGamesSlot) {
  // The control value is 0 for a human and otherwise the personality's index plus 1. Switching to
  // computer gives 1, two steps make it 3, and four more from there make it 7. The game's slot
  // does not tell personalities apart: it holds 2 for a computer team and 0 for a player's, and
  // the personality travels in the team copy.
  struct Case {
    const char* m_pWhat;
    // A press on "Control" (1 Right, -1 Left, 0 none), then Right presses
    // on "CPU"; each case goes on from the one before.
    int m_iControlStep;
    uint32_t m_uPersonalitySteps;
    uint8_t m_nControl;
    uint32_t m_uSlotControl;
  } cases[] = {
      {"computer, first personality", 1, 0, 1, 2},
      {"computer, third personality", 0, 2, 3, 2},
      {"computer, last personality", 0, 4, 7, 2},
      {"human again", -1, 0, 0, 0},
  };
  AddTeam({"Alpha", 0});
  AddTeam({"Bravo", 0});
  AddScheme({"Basic", 0});
  AddScheme({"Classic", 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pWhat);
    // The screens and the remembered set-up start anew for each case, but the profile stays, so
    // Bravo keeps the control stored by the case before.
    m_pManager->ScreenStackClear();
    GameSetUp::ResetRemembered();
    GameSetUp* pScreen = PushSetUp();
    ASSERT_NE(nullptr, pScreen);
    // Bravo under "AddTeam", edited there.
    uint32_t bravo = pScreen->GetTeamCount();
    for (uint32_t i = 0; i < pScreen->GetTeamCount(); ++i)
      if (Text(pScreen->GetTeamName(i)).rfind("Bravo", 0) == 0) bravo = i;
    ASSERT_LT(bravo, pScreen->GetTeamCount());
    pScreen->SetTeamChoice(bravo);
    pScreen->OnEditTeam();
    m_pManager->ScreenStackForceTransition(false);
    auto* pEditor = dynamic_cast<CustomiseTeamScreen*>(m_pManager->GetActiveScreen());
    ASSERT_NE(nullptr, pEditor);
    TeamBox* pBox = pEditor->GetBox();
    ASSERT_NE(nullptr, pBox);
    ASSERT_EQ(TeamBox::kTab_Setup, pBox->GetTab());
    auto* pControl = dynamic_cast<OptionMenuItem*>(pBox->GetList()->FindChild("Control"));
    auto* pPersonality = dynamic_cast<OptionMenuItem*>(pBox->GetList()->FindChild("CPU"));
    ASSERT_NE(nullptr, pControl);
    ASSERT_NE(nullptr, pPersonality);
    if (c.m_iControlStep > 0) pControl->OnRight();
    if (c.m_iControlStep < 0) pControl->OnLeft();
    // The press is drained before the personality is touched, since that item is enabled only
    // under computer control.
    Drain();
    for (uint32_t i = 0; i < c.m_uPersonalitySteps; ++i) {
      pPersonality->OnRight();
      Drain();
    }
    // A human team has no personality to choose, so the item must be disabled with control 0.
    EXPECT_EQ(c.m_nControl != 0, pPersonality->IsEnabled());
    // Accepting stores the edited copy in the profile, which the search below then reads.
    pBox->Accept();
    m_pManager->ScreenStackForceTransition(false);
    // The profile's team, then the set-up built again on the way back.
    const TeamData* pStored = nullptr;
    UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
    while (const TeamData* p = it.Next())
      if (p->GetTitle() && Text(p->GetTitle()->GetName()) == "Bravo") pStored = p;
    ASSERT_NE(nullptr, pStored);
    EXPECT_EQ(c.m_nControl, pStored->GetControl());
    // The set-up is fetched again because the screen that opened the editor is not the one that
    // comes back.
    pScreen = dynamic_cast<GameSetUp*>(m_pManager->GetActiveScreen());
    ASSERT_NE(nullptr, pScreen);
    ASSERT_EQ(2u, pScreen->GetTeamCount());
    // A computer team is offered after the player teams, marked.
    EXPECT_EQ("Alpha", Text(pScreen->GetTeamName(0)));
    const std::string shown = Text(pScreen->GetTeamName(1));
    EXPECT_EQ(0u, shown.find("Bravo")) << shown;
    // The mark appears exactly when the control is not 0.
    EXPECT_EQ(c.m_nControl != 0, shown != "Bravo") << shown;
    // Both added, the match started: the slots follow the teams' control.
    pScreen->SetTeamChoice(0);
    pScreen->AddTeam();
    pScreen->SetTeamChoice(0);
    pScreen->AddTeam();
    ASSERT_EQ(2u, GameSetUp::c_ut_count);
    pScreen->Start();
    const CommonGameData::GameData& game = m_pData->GetGameData();
    ASSERT_EQ(2u, game.m_nNumTeams);
    for (uint32_t i = 0; i < 2; ++i) {
      const TeamData* pTeam = game.m_Slots[i].m_pTeam.Get();
      ASSERT_NE(nullptr, pTeam);
      ASSERT_NE(nullptr, pTeam->GetTitle());
      // The slot's team is recognised by its title, so the check does not depend on the order in
      // which the teams were set up.
      const bool bBravo = Text(pTeam->GetTitle()->GetName()) == "Bravo";
      EXPECT_EQ(bBravo ? c.m_nControl : 0, pTeam->GetControl()) << i;
      EXPECT_EQ(bBravo ? c.m_uSlotControl : 0u, game.m_Slots[i].m_nControl) << i;
    }
  }
}

TEST_F(LocalMatchTest, BackAsksAfterAChangeAndLeavesAndForgetsWithout) {
  AddTeam({"Alpha", 0});
  AddScheme({"Basic", 0});
  AddScheme({"Classic", 0});
  // The menu below is what the stack must show once the set-up is left.
  RuvaMultiplayerScreen::ScreenStackPush();
  GameSetUp* pScreen = PushSetUp();
  ASSERT_NE(nullptr, pScreen);
  // Adding a team is the change that makes Discard ask.
  Add(pScreen, "Alpha");
  pScreen->Discard();
  EXPECT_TRUE(GenericScreen::IsInStack(GameSetUp::kLeaveAlert));
  // Option 2 is No and option 1 is Yes. The answer takes effect in the Run that follows, so the
  // stack is compared only after it.
  GenericScreen::SetOptionEx(2);
  Run();
  EXPECT_FALSE(GenericScreen::IsInStack(GameSetUp::kLeaveAlert));
  EXPECT_EQ((std::vector<std::string>{"RuvaMultiplayerScreen", "GameSetUp"}), Stack());
  pScreen->Discard();
  GenericScreen::SetOptionEx(1);
  Run();
  EXPECT_EQ((std::vector<std::string>{"RuvaMultiplayerScreen"}), Stack());
  EXPECT_FALSE(GameSetUp::c_bRememberTeams);

  // Without a change Back leaves at once and the set-up is forgotten.
  GameSetUp::c_bRememberTeams = true;
  GameSetUp::c_ut_count = 1;
  pScreen = PushSetUp();
  ASSERT_NE(nullptr, pScreen);
  // The push alone has not reset the count, so the forgetting below is the work of Discard.
  EXPECT_EQ(1u, GameSetUp::c_ut_count);
  pScreen->Discard();
  EXPECT_FALSE(GenericScreen::IsInStack(GameSetUp::kLeaveAlert));
  EXPECT_EQ((std::vector<std::string>{"RuvaMultiplayerScreen"}), Stack());
  EXPECT_FALSE(GameSetUp::c_bRememberTeams);
  // Leaving the set-up puts no team into the game's slots.
  EXPECT_EQ(0u, m_pData->GetGameData().m_nNumTeams);
}

TEST_F(LocalMatchTest, ARememberedTeamDeletedMeanwhileLeavesTheSetUp) {
  AddTeam({"Alpha", 0});
  // Bravo is the middle one of three, so its removal leaves a gap that the set-up has to close.
  TeamData* pBravo = AddTeam({"Bravo", 0});
  AddTeam({"Charlie", 0});
  AddScheme({"Basic", 0});
  AddScheme({"Classic", 0});
  GameSetUp* pScreen = PushSetUp();
  ASSERT_NE(nullptr, pScreen);
  for (const char* pName : {"Alpha", "Bravo", "Charlie"}) Add(pScreen, pName);
  // The standings open above the set-up, which gives the test a moment to delete Bravo while the
  // set-up is not the active screen.
  pScreen->ViewStandings();
  EXPECT_EQ("OfflineStatsScreen", Stack().back());
  UserProfileMan::RemoveTeam(pBravo);
  m_pManager->ScreenStackPop();
  pScreen = dynamic_cast<GameSetUp*>(m_pManager->GetActiveScreen());
  ASSERT_NE(nullptr, pScreen);
  // On the way back the idents that no longer name a team in the profile are dropped and the rest
  // move together.
  EXPECT_EQ((std::vector<std::string>{"Alpha", "Charlie"}), AddedNames());
  EXPECT_EQ(0u, GameSetUp::c_ut_alliances[0]);
  // Charlie keeps group 2: the rows close up, but the groups are not counted anew.
  EXPECT_EQ(2u, GameSetUp::c_ut_alliances[1]);
  pScreen->Start();
  ASSERT_EQ(2u, m_pData->GetGameData().m_nNumTeams);
  // A deleted team must not reach the game as an empty slot.
  for (uint32_t i = 0; i < 2; ++i) EXPECT_NE(nullptr, m_pData->GetGameData().m_Slots[i].m_pTeam.Get());
}

TEST_F(LocalMatchTest, TheEditorsAreReachedWithCopies) {
  AddTeam({"Alpha", 0});
  AddScheme({"Basic", 0});
  AddScheme({"Classic", 0});
  GameSetUp* pScreen = PushSetUp();
  ASSERT_NE(nullptr, pScreen);
  // No choice is set first, so this edits the team that the list offers at the start, here the
  // only one.
  pScreen->OnEditTeam();
  auto* pTeamEditor = dynamic_cast<CustomiseTeamScreen*>(m_pManager->GetActiveScreen());
  ASSERT_NE(nullptr, pTeamEditor);
  ASSERT_NE(nullptr, pTeamEditor->GetTeam());
  EXPECT_STREQ("Alpha", pTeamEditor->GetTeam()->GetTitle()->GetName().c_str());
  // Edits go into a separate profile object, so leaving the editor without accepting cannot change
  // the current one.
  EXPECT_NE(UserProfileMan::GetCurrent(), pTeamEditor->GetProfile()) << "a copy of the profile";
  EXPECT_TRUE(GameSetUp::c_bRememberTeams) << "the set-up is kept for the way back";
  // Back on the set-up: Create on the scheme side edits a new profile scheme.
  m_pManager->ScreenStackPop();
  m_pManager->ScreenStackForceTransition(false);
  pScreen = dynamic_cast<GameSetUp*>(m_pManager->GetActiveScreen());
  ASSERT_NE(nullptr, pScreen);
  pScreen->OnCreateScheme();
  auto* pSchemeEditor = dynamic_cast<CustomiseSchemeScreen*>(m_pManager->GetActiveScreen());
  ASSERT_NE(nullptr, pSchemeEditor);
  ASSERT_NE(nullptr, pSchemeEditor->GetScheme());
  // The test's own schemes are default data, so this source shows that the editor holds a new
  // scheme and not one of them.
  EXPECT_EQ(kDataSource_Profile, pSchemeEditor->GetScheme()->GetDataSource());
}

// A team created from the set-up (R on "Add team") wiped the teams already
// chosen for the match by the time its editor came back.
TEST_F(LocalMatchTest, TheTeamsChosenStayWhenATeamIsCreatedOrEdited) {
  AddTeam({"Alpha", 0});
  AddTeam({"Bravo", 0});
  AddScheme({"Basic", 0});
  AddScheme({"Classic", 0});
  GameSetUp* pScreen = PushSetUp();
  ASSERT_NE(nullptr, pScreen);
  // Alpha leaves the offered list here, and Bravo remains as the team that the edit pass can open.
  Add(pScreen, "Alpha");
  // The second pass goes on with the set-up that the first one returned to, so Alpha has to
  // survive both trips in a row.
  for (const bool bCreate : {true, false}) {
    SCOPED_TRACE(bCreate ? "created" : "edited");
    if (bCreate)
      pScreen->OnCreateTeam();
    else
      pScreen->OnEditTeam();
    ASSERT_NE(nullptr, dynamic_cast<CustomiseTeamScreen*>(m_pManager->GetActiveScreen()));
    // Leaves the editor without accepting, so no team is created and just the remembered set-up is
    // compared.
    m_pManager->ScreenStackPop();
    m_pManager->ScreenStackForceTransition(false);
    pScreen = dynamic_cast<GameSetUp*>(m_pManager->GetActiveScreen());
    ASSERT_NE(nullptr, pScreen);
    EXPECT_EQ((std::vector<std::string>{"Alpha"}), AddedNames());
  }
}

TEST_F(LocalMatchTest, CreatingIsOfferedOnlyBelowTheProfileLimits) {
  // The profile's limits are 16 teams and 28 schemes. The four cases stand one below and exactly
  // at each limit, and show that one limit does not affect the other.
  struct Case {
    uint32_t m_uTeams, m_uSchemes;
    bool m_bCreateTeam, m_bCreateScheme;
  } cases[] = {{15, 27, true, true}, {16, 27, false, true}, {15, 28, true, false}, {16, 28, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.m_uTeams) + " teams, " + std::to_string(c.m_uSchemes) + " schemes");
    m_pManager->ScreenStackClear();
    GameSetUp::ResetRemembered();
    // Each case counts its records from zero, so those of the case before are removed.
    ClearProfile();
    // Reaching the limit is itself allowed: the sixteenth team and the twenty-eighth scheme must
    // still be inserted.
    for (uint32_t i = 0; i < c.m_uTeams; ++i) ASSERT_NE(nullptr, AddTeam({("T" + std::to_string(i)).c_str(), 0}));
    for (uint32_t i = 0; i < c.m_uSchemes; ++i) ASSERT_NE(nullptr, AddScheme({("S" + std::to_string(i)).c_str(), 0}));
    GameSetUp* pScreen = PushSetUp();
    ASSERT_NE(nullptr, pScreen);
    BaseMenuItem* pAdd = Entry(pScreen->GetOptionsList(), "AddTeam");
    BaseMenuItem* pScheme = Entry(pScreen->GetOptionsList(), "Scheme");
    ASSERT_NE(nullptr, pAdd);
    ASSERT_NE(nullptr, pScheme);
    // At the limit the entry has no callback on Triangle, while the one on Square stays in each
    // case.
    EXPECT_EQ(c.m_bCreateTeam, pAdd->GetCallbackOn(FE::Triangle) != nullptr);
    EXPECT_EQ(c.m_bCreateScheme, pScheme->GetCallbackOn(FE::Triangle) != nullptr);
    EXPECT_NE(nullptr, pAdd->GetCallbackOn(FE::Square));
    EXPECT_NE(nullptr, pScheme->GetCallbackOn(FE::Square));
    // The button line must agree with the callback, so the create hint disappears together with
    // the key.
    const std::string teamHints = Text(pAdd->GetDefButtonText(1));
    EXPECT_EQ(c.m_bCreateTeam, teamHints.find("FEText.CreateTeam") != std::string::npos) << teamHints;
    const std::string schemeHints = Text(pScheme->GetDefButtonText(0));
    EXPECT_EQ(c.m_bCreateScheme, schemeHints.find("FEText.CreateScheme") != std::string::npos) << schemeHints;
  }
}

// ---- Rebuilding after a game, the golf multiplayer menu, the start menu ---

TEST_F(LocalMatchTest, ReturnScreenOneRebuildsTheFoyerTheMultiplayerMenuAndTheSetUp) {
  AddTeam({"Alpha", 0});
  AddScheme({"Basic", 0});
  // Return screen 1 stands for the local match set-up; ReturnFromGame builds the screens from the
  // bottom up, so Back from the set-up leads to the multiplayer menu and then to the foyer.
  m_pData->SetReturnScreen(1);
  m_pManager->ReturnFromGame();
  EXPECT_EQ((std::vector<std::string>{"RuvaFoyerScreen", "RuvaMultiplayerScreen", "GameSetUp"}), Stack());
}

TEST_F(LocalMatchTest, TheMultiplayerMenuOffersThreeEntriesAndOnlyHotSeatLeadsOn) {
  RuvaMultiplayerScreen::ScreenStackPush();
  auto* pMenu = dynamic_cast<RuvaMultiplayerScreen*>(m_pManager->GetActiveScreen());
  ASSERT_NE(nullptr, pMenu);
  ListBox* pList = pMenu->GetListBox();
  ASSERT_NE(nullptr, pList);
  // The entries are compared by identifier and in their order on the screen.
  ASSERT_EQ(3u, pList->pMenu()->CountItems());
  const char* ids[] = {"Hotseat", "JoinNet", "HostNet"};
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(ids[i], std::string(pList->pMenu()->GetItem(i)->GetIdentifier().c_str()));
  // Both network entries leave the stack as it is; only the hot-seat entry pushes a screen.
  pMenu->OnJoinNetGame();
  pMenu->OnHostNetGame();
  EXPECT_EQ((std::vector<std::string>{"RuvaMultiplayerScreen"}), Stack());
  pMenu->OnHotseatGame();
  EXPECT_EQ((std::vector<std::string>{"RuvaMultiplayerScreen", "GameSetUp"}), Stack());
  m_pManager->ScreenStackPop();
  // The menu is fetched again after the pop instead of using the pointer from before.
  pMenu = dynamic_cast<RuvaMultiplayerScreen*>(m_pManager->GetActiveScreen());
  ASSERT_NE(nullptr, pMenu);
  // The menu was the only screen left, so popping it empties the stack.
  pMenu->PopScreen();
  EXPECT_TRUE(Stack().empty());
}

TEST_F(LocalMatchTest, TheStartMenuLoadsTheTestMissionAndOpensTheSetUp) {
  RuvaMultiplayerScreen::ScreenStackPush();
  // The start menu is created and initialised by hand and not pushed on the stack, so the test
  // must also call CleanUp itself.
  ZymPtr<StartScreen> pStart = ZymCreate<StartScreen>();
  pStart->Initialize();
  BaseWindow* pRoot = pStart->GetRootWindow();
  ASSERT_NE(nullptr, pRoot);
  auto* pList = dynamic_cast<ListBox*>(pRoot->FindChild("MainMenu"));
  ASSERT_NE(nullptr, pList);
  std::vector<std::string> ids;
  for (uint32_t i = 0; i < pList->pMenu()->CountItems(); ++i)
    ids.push_back(pList->pMenu()->GetItem(i)->GetIdentifier().c_str());
  EXPECT_EQ((std::vector<std::string>{"IntroWizard", "PlayGame", "Debug", "Mission"}), ids);
  // A left-over team count is planted, so that the zero below shows the mission clearing the
  // slots.
  m_pData->GetGameData().m_nNumTeams = 3;
  pStart->OnLoadMission();
  EXPECT_EQ(GameFlow::kRequest_LoadGame, m_pFlow->m_nRequest);
  EXPECT_EQ(0u, m_pData->GetGameData().m_nNumTeams);
  // The set-up is pushed on the stack although the start menu itself is not on it.
  pStart->OnPlayGame();
  EXPECT_EQ("GameSetUp", Stack().back());
  pStart->CleanUp();
}

// ---- Standings ---------------------------------------------------------------

TEST(LocalMatchStandings, TheStandingsOrderRanksByRatioThenDifferenceThenKills) {
  // The order of the fields is the order of the figures in the cases: played, won, lost, killed
  // and own losses.
  struct Stats {
    uint32_t m_uPlayed, m_uWon, m_uLost, m_uKilled, m_uPlobsLost;
  };
  auto make = [](const Stats& s) {
    ZymPtr<TeamData> p = ZymCreate<TeamData>();
    p->SetGamesPlayed(s.m_uPlayed);
    p->SetGamesWon(s.m_uWon);
    p->SetGamesLost(s.m_uLost);
    p->SetPlobsKilled(s.m_uKilled);
    p->SetPlobsLost(s.m_uPlobsLost);
    return p;
  };
  // A ratio of (won + 1) / (lost + 1) fits the first case: 4 / 2 and 2 / 1 are both 2.0. The
  // differences 5 - 1 = 4 and 3 - 2 = 1 then decide. In the second case both differences are 2,
  // and 5 kills beat 4. A team with no games goes last whatever its other figures say.
  struct Case {
    const char* m_pWhat;
    Stats m_A, m_B;
    bool m_bAFirst, m_bBFirst;
  } cases[] = {
      {"equal ratios 2.0: the greater kills minus losses", {4, 3, 1, 5, 1}, {1, 1, 0, 3, 2}, true, false},
      {"equal ratios, equal difference: the greater kills", {4, 3, 1, 5, 3}, {1, 1, 0, 4, 2}, true, false},
      {"all equal: not ordered", {1, 1, 0, 4, 2}, {1, 1, 0, 4, 2}, false, false},
      {"no games ranks below any played", {0, 9, 0, 50, 0}, {9, 0, 8, 0, 30}, false, true},
      {"a higher ratio first", {3, 1, 2, 0, 0}, {3, 2, 1, 0, 0}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pWhat);
    ZymPtr<TeamData> a = make(c.m_A), b = make(c.m_B);
    // The predicate is asked both ways round, because sorting needs a strict order: two equal
    // teams must give false in both directions.
    EXPECT_EQ(c.m_bAFirst, OfflineStatsScreen::TeamDataPred(a.Get(), b.Get()));
    EXPECT_EQ(c.m_bBFirst, OfflineStatsScreen::TeamDataPred(b.Get(), a.Get()));
  }
}

TEST(LocalMatchStandings, TheTableNeverExceeds400AndNarrowsGapsThenNameThenTheRest) {
  // T is the sum of the six widths and five gaps of 13. Above 400 the gaps give way first, down to
  // 6.5, then the name column down to half its width, and what is still too much is shared by the
  // other five columns.
  struct Case {
    float m_Widths[6];
    float m_fTable, m_fGap, m_fName, m_fRank;
  } cases[] = {
      // Fits: T = 200 + 65.
      {{20, 100, 20, 20, 20, 20}, 265.0f, 13.0f, 100.0f, 20.0f},
      // T = 420: gaps shrink by 20 / 5.
      {{20, 255, 20, 20, 20, 20}, 400.0f, 9.0f, 255.0f, 20.0f},
      // T = 500, T' = 467.5: the name gives 67.5.
      {{20, 335, 20, 20, 20, 20}, 400.0f, 6.5f, 267.5f, 20.0f},
      // T = 915, T' = 882.5: the name halves to 350 and the rest shrink by
      // (882.5 - 350 - 400) / 5.
      {{30, 700, 30, 30, 30, 30}, 400.0f, 6.5f, 350.0f, 3.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_Widths[1]);
    const OfflineStatsScreen::Columns cols = OfflineStatsScreen::FitColumns(c.m_Widths);
    EXPECT_FLOAT_EQ(c.m_fTable, cols.m_fTable);
    EXPECT_FLOAT_EQ(c.m_fGap, cols.m_fGap);
    EXPECT_FLOAT_EQ(c.m_fName, cols.m_fWidth[1]);
    EXPECT_FLOAT_EQ(c.m_fRank, cols.m_fWidth[0]);
    // Six columns have five gaps between them. Their total must match the table width that
    // FitColumns reports, with a small allowance for rounding in the limit check.
    float sum = 5.0f * cols.m_fGap;
    for (float w : cols.m_fWidth) sum += w;
    EXPECT_LE(sum, 400.0f + 1e-3f);
    EXPECT_FLOAT_EQ(cols.m_fTable, sum);
  }
}

TEST_F(LocalMatchTest, StandingsListPlayerTeamsBestFirstAndHoverExplainsTheHeadings) {
  TeamData* pA = AddTeam({"Alpha", 0});
  TeamData* pB = AddTeam({"Bravo", 0});
  // A computer team, which the standings must leave out.
  AddTeam({"Robot", 1});
  AddTeam({"Newbie", 0});
  // Alpha has one win and one loss, Bravo three wins and no loss, and Newbie has not played, which
  // ranks it below both.
  pA->SetGamesPlayed(2);
  pA->SetGamesWon(1);
  pA->SetGamesLost(1);
  pB->SetGamesPlayed(3);
  pB->SetGamesWon(3);
  LoadTexts({{"FEText.TeamName", "Team"},
             {"FEText.P", "P"},
             {"FEText.W", "W"},
             {"FEText.WL", "L"},
             {"FEText.WK", "K"},
             {"FEText.Defeated", "Games won"}});
  OfflineStatsScreen::ScreenStackPush();
  auto* pScreen = dynamic_cast<OfflineStatsScreen*>(m_pManager->GetActiveScreen());
  ASSERT_NE(nullptr, pScreen);
  ScrolledMenu* pMenu = pScreen->GetMenu();
  ASSERT_NE(nullptr, pMenu);
  std::vector<std::string> rows;
  for (uint32_t i = 0; i < pMenu->CountItems(); ++i) {
    auto* pRow = dynamic_cast<TabularTextItem*>(pMenu->GetItem(i));
    // The menu may hold other rows too, so only those identified as "Team" are counted; string 2
    // of a row is the team's name.
    if (pRow && pRow->GetIdentifier() == "Team") rows.push_back(Text(pRow->GetString(2)));
  }
  EXPECT_EQ((std::vector<std::string>{"Bravo", "Alpha", "Newbie"}), rows);
  EXPECT_LE(pScreen->GetColumns().m_fTable, 400.0f);
  TabularTextItem* pTitle = pScreen->GetTitleRow();
  ASSERT_NE(nullptr, pTitle);
  // The columns take their places in the row's graphic update.
  pMenu->GraphicUpdate(16);
  pTitle->GraphicUpdate(16);
  XVector3 at = {0.0f, 0.0f, 0.0f};
  // The point is taken from the row itself, so the test follows the layout when the columns move.
  pTitle->GetStringPosition(6, at);
  pScreen->UpdateHover(at);
  bool bUnder = pTitle->IsTextUnder(6, at);
  // When the point misses the column, the text is not compared, so a wrong position is reported
  // once, at the end, and the clearing of the text is still tested.
  if (bUnder) {
    EXPECT_EQ("Games won", Text(pScreen->GetHoverText()));
  }
  // A point far outside the heading must empty the text instead of keeping the last explanation.
  pScreen->UpdateHover(XVector3{-5000.0f, -5000.0f, 0.0f});
  EXPECT_EQ("", Text(pScreen->GetHoverText()));
  EXPECT_TRUE(bUnder) << "the heading's W column is not under its own position";
}

TEST_F(LocalMatchTest, ClearingOneTeamLeavesTheOthersAndClearingAllSparesComputerTeams) {
  TeamData* pA = AddTeam({"Alpha", 0});
  TeamData* pB = AddTeam({"Bravo", 0});
  TeamData* pR = AddTeam({"Robot", 1});
  for (TeamData* p : {pA, pB, pR}) {
    p->SetGamesPlayed(5);
    p->SetGamesWon(2);
    p->SetPlobsKilled(7);
  }
  // The idents are kept and the teams looked up again for each check, so the figures come from the
  // profile as it stands after the clearing.
  const uint32_t a = pA->GetIdent(), b = pB->GetIdent(), r = pR->GetIdent();
  auto played = [](uint32_t ident) {
    return UserProfileMan::GetTeam(UserProfileMan::kDataAccess_Current, ident)->GetGamesPlayed();
  };
  // The screen is pushed with an ident and opens on that team, not on the first in the list.
  TeamStatsScreen::ScreenStackPush(b);
  auto* pStats = dynamic_cast<TeamStatsScreen*>(m_pManager->GetActiveScreen());
  ASSERT_NE(nullptr, pStats);
  // Robot is a computer team and is not among those that can be viewed.
  ASSERT_EQ(2u, pStats->GetTeamCount());
  EXPECT_EQ(b, pStats->GetTeam(pStats->GetCurrentTeam())->GetIdent());
  ASSERT_NE(nullptr, pStats->GetStatRow(0));
  // Row 0 shows the games won and row 3 the kills, each in string 2.
  EXPECT_EQ("2", Text(pStats->GetStatRow(0)->GetString(2)));
  EXPECT_EQ("7", Text(pStats->GetStatRow(3)->GetString(2)));
  pStats->ClearTeamStats();
  EXPECT_EQ(0u, played(b));
  EXPECT_EQ(5u, played(a));
  // The row on the screen is refreshed as well, not just the profile's record.
  EXPECT_EQ("0", Text(pStats->GetStatRow(0)->GetString(2)));
  m_pManager->ScreenStackClear();

  OfflineStatsScreen::ScreenStackPush();
  auto* pScreen = dynamic_cast<OfflineStatsScreen*>(m_pManager->GetActiveScreen());
  ASSERT_NE(nullptr, pScreen);
  pScreen->ClearAllOfflineStats();
  EXPECT_TRUE(GenericScreen::IsInStack(OfflineStatsScreen::kClearAlert));
  // With No, Alpha's five games stay; Bravo's were cleared above and cannot show a difference
  // here.
  GenericScreen::SetOptionEx(2);
  Run();
  EXPECT_EQ(5u, played(a));
  pScreen->ClearAllOfflineStats();
  GenericScreen::SetOptionEx(1);
  Run();
  EXPECT_EQ(0u, played(a));
  EXPECT_EQ(0u, played(b));
  // Robot is left out of the clearing, just as it is left out of the lists.
  EXPECT_EQ(5u, played(r));
}

// ---- In-game standings ---------------------------------------------------------

TEST(LocalMatchIngameStats, TeamsAreListedStrongestFirstAndFiguresSitBesideTheirRow) {
  // The result lists team indices by falling strength, and equal strengths keep their index order.
  // For 10, 30, 20, 30 that gives 1, 3, 2, 0.
  struct Case {
    std::vector<uint32_t> m_Strengths;
    std::vector<uint8_t> m_Order;
  } cases[] = {
      {{10, 30, 20, 30}, {1, 3, 2, 0}},
      {{5, 5}, {0, 1}},
      {{0, 1, 2}, {2, 1, 0}},
  };
  for (const Case& c : cases) {
    uint8_t order[IngameStatsScreen::kMaxTeams] = {};
    IngameStatsScreen::OrderTeams(c.m_Strengths.data(), uint32_t(c.m_Strengths.size()), order);
    EXPECT_EQ(c.m_Order, std::vector<uint8_t>(order, order + c.m_Strengths.size()));
  }
  // The cases stand on both sides of each limit: 50 is still healthy and 49 is ill, 1 is still
  // ill, and 0 or less is dead. Only the healthy figure does not loop its clip.
  struct Figure {
    int32_t m_iHealth;
    const char* m_pName;
    bool m_bLoops;
  } figures[] = {{50, "HealthyPlob", false},
                 {49, "IllPlob", true},
                 {1, "IllPlob", true},
                 {0, "DeadPlob", true},
                 {-3, "DeadPlob", true}};
  for (const Figure& f : figures) {
    SCOPED_TRACE(f.m_iHealth);
    EXPECT_STREQ(f.m_pName, IngameStatsScreen::FigureFor(f.m_iHealth));
    EXPECT_EQ(f.m_bLoops, IngameStatsScreen::FigureLoops(f.m_iHealth));
  }
  // The first figure stands 20 units to the right and each further one 30 more.
  EXPECT_FLOAT_EQ(20.0f, IngameStatsScreen::FigureOffsetX(0));
  EXPECT_FLOAT_EQ(50.0f, IngameStatsScreen::FigureOffsetX(1));
}

TEST_F(LocalMatchTest, TheInGameStandingsListTheMatchsTeamsStrongestFirstWithTheirFigures) {
  // The figures' meshes must be loaded before Initialize, which creates the figures.
  for (const char* pName : {"DeadPlob", "IllPlob", "HealthyPlob"}) LoadMesh(pName, {{"Idle", 1.0f}});
  ZymPtr<TeamLogic> pLogic = ZymCreate<TeamLogic>();
  // Teams 1 and 3 are equal, so the tie rule is tested on the screen too.
  const uint32_t strengths[] = {10, 30, 20, 30};
  std::vector<ZymPtr<TeamData>> teams;
  for (uint32_t t = 0; t < 4; ++t) {
    teams.push_back(ZymCreate<TeamData>());
    // The slots give the teams their names, while the strengths come from the team logic, so both
    // are filled for the same index.
    ASSERT_TRUE(m_pData->AppendGameSlot(teams.back().Get(), 0, ("Team" + std::to_string(t)).c_str()));
    pLogic->m_Teams[t].m_uStrength = strengths[t];
    pLogic->m_Teams[t].m_uNumPlobs = 0;
    // An id of -1 stands for no creature, and with a count of 0 a team has no figures at all.
    for (int32_t& id : pLogic->m_Teams[t].m_PlobIds) id = -1;
  }
  // Team 0 has two creatures no longer in play: two dead figures.
  pLogic->m_Teams[0].m_uNumPlobs = 2;
  pLogic->m_uNumTeams = 4;
  ZymPtr<IngameStatsScreen> pScreen = ZymCreate<IngameStatsScreen>();
  pScreen->Initialize();
  EXPECT_EQ(pScreen.Get(), IngameStatsScreen::c_pTheInstance);
  ASSERT_EQ(4u, pScreen->GetTeamCount());
  std::vector<std::string> names;
  for (uint32_t row = 0; row < 4; ++row) {
    ASSERT_NE(nullptr, pScreen->GetRow(row));
    names.push_back(Text(pScreen->GetRow(row)->GetString(0)));
    // String 2 shows the strength of the team in that row, so GetTeamOrder and the drawn rows must
    // agree.
    EXPECT_EQ(std::to_string(strengths[pScreen->GetTeamOrder(row)]), Text(pScreen->GetRow(row)->GetString(2)));
  }
  EXPECT_EQ((std::vector<std::string>{"Team1", "Team3", "Team2", "Team0"}), names);
  for (uint32_t k = 0; k < 2; ++k) {
    ASSERT_NE(nullptr, pScreen->GetFigure(k));
    EXPECT_STREQ("DeadPlob", pScreen->GetFigureResource(k));
    EXPECT_NE(IngameStatsScreen::kNoAnim, pScreen->GetFigureAnim(k)) << "a dead figure loops its idle clip";
  }
  // Only team 0 has creatures, so the places after its two figures stay empty.
  for (uint32_t i = 2; i < IngameStatsScreen::kMaxFigures; ++i) EXPECT_EQ(nullptr, pScreen->GetFigure(i));
  // The figures sit beside the placement column of team 0's row (the last).
  pScreen->GetRow(3)->GraphicUpdate(16);
  pScreen->UpdateStats();
  XVector3 p = {0.0f, 0.0f, 0.0f};
  pScreen->GetRow(3)->GetStringPosition(IngameStatsScreen::GetPlacementColumn(), p);
  // The offsets from the placement column are 20 for the first figure and 50 for the second, and
  // the figures stand 10 units below the text's position.
  EXPECT_FLOAT_EQ(p.x + 20.0f, pScreen->GetFigure(0)->GetPosition().x);
  EXPECT_FLOAT_EQ(p.x + 50.0f, pScreen->GetFigure(1)->GetPosition().x);
  EXPECT_FLOAT_EQ(p.y - 10.0f, pScreen->GetFigure(1)->GetPosition().y);
  // The screen was never pushed, so the test cleans it up itself; the figures go with it.
  pScreen->CleanUp();
  EXPECT_EQ(nullptr, pScreen->GetFigure(0));
}

TEST_F(LocalMatchTest, AfterTheMatchOrItsReplayTheFrontEndComesBackToTheSetUpWithItsTeamsAndScheme) {
  AddTeam({"Alpha", 0});
  AddTeam({"Bravo", 0});
  AddScheme({"Basic", 0});
  AddScheme({"Classic", 0});
  AddScheme({"Extra", 0});
  GameSetUp* pScreen = PushSetUp();
  ASSERT_NE(nullptr, pScreen);
  // Bravo goes first, against the order of the profile, so a list rebuilt from the profile would
  // not pass below.
  Add(pScreen, "Bravo");
  Add(pScreen, "Alpha");
  // A first visit with three schemes would choose index 1, so 2 can only come from the remembered
  // set-up.
  GameSetUp::c_as_select = 2;
  pScreen->Start();
  // Left from the scorecard: the set-up again, over the golf multiplayer
  // menu, not the hot-seat screens; the match's teams stay in the slots.
  EXPECT_EQ(1u, m_pData->GetReturnScreen());
  m_pManager->ScreenStackClear();
  m_pManager->ReturnFromGame();
  EXPECT_EQ((std::vector<std::string>{"RuvaFoyerScreen", "RuvaMultiplayerScreen", "GameSetUp"}), Stack());
  pScreen = dynamic_cast<GameSetUp*>(m_pManager->GetActiveScreen());
  ASSERT_NE(nullptr, pScreen);
  EXPECT_EQ((std::vector<std::string>{"Bravo", "Alpha"}), AddedNames());
  EXPECT_EQ(2u, GameSetUp::c_as_select);
  // Coming back to the set-up does not empty the game's slots, and the replay below depends on
  // their teams.
  EXPECT_EQ(2u, m_pData->GetGameData().m_nNumTeams);

  // Replayed from the scorecard, the match is set up again on its hole and
  // still comes back to the set-up when it is left.
  m_pManager->ScreenStackClear();
  // The request from the first start is cleared, so the one checked below must come from the
  // replay.
  m_pFlow->m_nRequest = GameFlow::kRequest_None;
  // Return screen 23 asks for a replay: ReturnFromGame requests the load again with the teams in
  // the slots and sets the return screen back to 1.
  m_pData->SetReturnScreen(23);
  m_pManager->ReturnFromGame();
  EXPECT_EQ(GameFlow::kRequest_LoadGame, m_pFlow->m_nRequest);
  EXPECT_EQ(2u, m_pData->GetGameData().m_nNumTeams);
  EXPECT_EQ(1u, m_pData->GetReturnScreen());
}

}  // namespace localmatchtest
