// The Steam match set-up over the network layer and the Steam lobby service
// on the in-process hub: a search waits 1500 ms, then joins a lobby it
// found and pushes the game lobby; a search that finds nothing asks to host
// ("No" returns to the form, "Yes" hosts); CreateLobby hosts after 1500 ms
// without asking; a private match hosts a friends-only lobby after 1000 ms
// or, after a join request, offers the join form and joins that lobby; the
// start-up options preset the form and start the search on the third
// update only; a cancelled search tears the session down.
#include <algorithm>
#include <cstring>
#include <string>

#include "SteamSetUpTestSupport.h"
#include "data/CommonGameData.h"
#include "data/LandRefData.h"
#include "data/SchemeData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "online/SteamLobbyScreen.h"
#include "steam/SteamApi.h"
#include "widgets/ListBox.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/ScrolledMenu.h"

namespace setuptest {
namespace {

using SMS = SteamMatchSetup;

class SteamMatchSetupTest : public SteamSetUpFixture {
 protected:
  void SetUp() override {
    SteamSetUpFixture::SetUp();
    if (HasFatalFailure()) return;
    AddTeam({"Alpha", 0});
    AddTeam({"Bravo", 0});
    for (const SchemeRow& row :
         {SchemeRow{"A0", 0, kDataSource_Default}, SchemeRow{"FEText.Pro", 0, kDataSource_Default},
          SchemeRow{"Zig", 0, kDataSource_Default}, SchemeRow{"Mine", 0, kDataSource_Profile}})
      AddScheme(row);
  }
  ZymPtr<SMS> Push() {
    SMS::ScreenStackPush();
    Drain();
    return ZymPtr<SMS>(Active<SMS>());
  }
  static uint32_t SchemeIndex(const SMS* p, const char* pName) {
    for (uint32_t i = 0; i < p->GetSchemeCount(); ++i)
      if (std::strcmp(p->GetSchemeName(i), pName) == 0) return i;
    return p->GetSchemeCount();
  }
  void PressRow(SMS* p, const char* pIdentifier) {
    ScrolledMenu* pMenu = p->GetList() ? p->GetList()->pMenu() : nullptr;
    const uint32_t row = RowOf(pMenu, pIdentifier);
    Press(pMenu, row);
  }
  bool Joined(const onlinetest::Peer& host) {
    return m_pMe->Steam().IsInLobby() &&
           m_pMe->Steam().GetLobbyID() == const_cast<onlinetest::Peer&>(host).Steam().GetLobbyID();
  }
};

TEST_F(SteamMatchSetupTest, ASearchWaitsThenJoinsTheLobbyItFoundAndPushesTheGameLobby) {
  onlinetest::Peer& host = HostLobby(NetSteam::kStyle_JustForFun, NetSteam::kScheme_Pro, 4);
  SetText(g_pszForceMatchType, "PLAYER");
  g_uForceNumPlayers = 4;
  ZymPtr<SMS> p = Push();
  ASSERT_TRUE(p);
  ASSERT_EQ(p->GetMatchType(), 1u);
  ASSERT_EQ(p->GetPlayersChoice(), 2u);
  XboxLiveMatchSetUp::m_as_select = SchemeIndex(p.Get(), "FEText.Pro");
  ASSERT_LT(XboxLiveMatchSetUp::m_as_select, p->GetSchemeCount());
  PressRow(p.Get(), "Start");
  EXPECT_EQ(TopAlertId(), "wffgs");
  EXPECT_EQ(TopAlertText(), "WiFi.Pen.Searching");
  EXPECT_TRUE(p->GetState() == &SMS::Update_Wait_SessionSearch);
  EXPECT_EQ(p->GetOpenPublicSlots(), 4u);
  // The found lobby waits for the 1500 ms to pass.
  ASSERT_TRUE(FramesUntil(p.Get(), [&] { return OnStack("SteamLobbyScreen"); }));
  EXPECT_GE(m_uTime - p->GetStartTime(), SMS::kSearchWaitMs);
  EXPECT_TRUE(p->GetState() == &SMS::Update_Idle);
  EXPECT_EQ(AlertCount(), 0);
  ASSERT_TRUE(FramesUntil(p.Get(), [&] { return Joined(host); }));
  // The finder handed the form's choices to the Steam service.
  EXPECT_EQ(m_pMe->Steam().GetSchemeMode(), NetSteam::kScheme_Pro);
  EXPECT_EQ(m_pMe->Steam().GetGameStyle(), NetSteam::kStyle_JustForFun);
  EXPECT_EQ(m_pMe->Steam().GetMaxPlayers(), 4u);
  EXPECT_STREQ(SteamLobbyScreen::State().m_strTeamName.c_str(), "Alpha");
  EXPECT_EQ(g_uRopeRaceFannyLevel, WiFiData::kNoRopeRace);
}

// The form's rows stood low in their box under an empty band, its last
// button on the box's foot: the rows stand in the middle of the box, on the
// set-up form and on the join form alike.
TEST_F(SteamMatchSetupTest, TheFormsRowsStandInTheMiddleOfTheirBox) {
  for (const bool bJoin : {false, true}) {
    if (bJoin) SMS::SetPublicLobbyToJoin(0x0186000000000042ull);
    ZymPtr<SMS> p = Push();
    ASSERT_TRUE(p);
    ListBox* pList = p->GetList();
    ASSERT_NE(nullptr, pList);
    ASSERT_NE(nullptr, pList->pMenu());
    ASSERT_GE(pList->pMenu()->CountItems(), 2u);
    const itemtest::RowsRoom room = itemtest::RoomAroundRows(pList);
    EXPECT_NEAR(room.above, room.below, ListBox::kMenuGap / 2.0f) << (bJoin ? "join form" : "set-up form");
    EXPECT_GE(room.below, ListBox::kMenuGap / 2.0f) << "the last row stands on the box's foot";
    m_pManager->ScreenStackPop();
    Drain();
    SMS::SetPublicLobbyToJoin(0);
  }
}

TEST_F(SteamMatchSetupTest, ASearchThatFindsNothingAsksToHostNoReturnsToTheFormYesHosts) {
  SetText(g_pszForceMatchType, "PLAYER");
  ZymPtr<SMS> p = Push();
  ASSERT_TRUE(p);
  PressRow(p.Get(), "Start");
  ASSERT_TRUE(FramesUntil(p.Get(), [&] { return TopAlertId() == "cmsu"; }));
  EXPECT_EQ(TopAlertText(), "WiFi.Req.StartLobby");
  EXPECT_EQ(AlertCount(), 1);
  Answer(2);
  Frame(p.Get());
  EXPECT_EQ(AlertCount(), 0);
  EXPECT_TRUE(p->GetState() == &SMS::Update_Idle);
  EXPECT_EQ(WiFiGame::GetMode(), WiFiGame::kMode_Offline);
  EXPECT_FALSE(m_pMe->Steam().IsInLobby());

  PressRow(p.Get(), "Start");
  ASSERT_TRUE(FramesUntil(p.Get(), [&] { return TopAlertId() == "cmsu"; }));
  Answer(1);
  Frame(p.Get());
  EXPECT_EQ(TopAlertId(), "wfhsus");
  ASSERT_TRUE(FramesUntil(p.Get(), [&] { return OnStack("SteamLobbyScreen"); }));
  EXPECT_TRUE(m_pMe->Steam().IsInLobby());
  EXPECT_TRUE(m_pMe->Steam().IsThisMyLobby());
  EXPECT_EQ(AlertCount(), 0);
}

TEST_F(SteamMatchSetupTest, CreateLobbyHostsAfterTheWaitWithoutAsking) {
  ZymPtr<SMS> p = Push();
  ASSERT_TRUE(p);
  PressRow(p.Get(), "CreateLobby");
  EXPECT_EQ(TopAlertId(), "wfhsus");
  EXPECT_EQ(TopAlertText(), "WiFi.Pen.StartLobby");
  bool bAsked = false;
  uint32_t startedAt = 0;
  ASSERT_TRUE(FramesUntil(p.Get(), [&] {
    bAsked = bAsked || TopAlertId() == "cmsu";
    if (startedAt == 0 && m_pMe->Steam().GetState() != NetSteam::kState_Idle &&
        m_pMe->Steam().GetState() != NetSteam::kState_Searching)
      startedAt = m_uTime;
    return OnStack("SteamLobbyScreen");
  }));
  EXPECT_FALSE(bAsked);
  EXPECT_GE(startedAt - p->GetStartTime(), SMS::kSearchWaitMs);
  EXPECT_TRUE(m_pMe->Steam().IsThisMyLobby());
  EXPECT_FALSE(g_bAutoCreateLobby);
  EXPECT_FALSE(SMS::g_bCreateLobbyOnly);
}

TEST_F(SteamMatchSetupTest, ALobbyThatCannotBeCreatedIsReportedAndTheSessionGoes) {
  ZymPtr<SMS> p = Push();
  ASSERT_TRUE(p);
  PressRow(p.Get(), "CreateLobby");
  // Steam refuses to create lobbies once the data files are modified.
  g_bFilesHaveBeenModified = true;
  ASSERT_TRUE(FramesUntil(p.Get(), [&] { return TopAlertId() == "slf"; }));
  EXPECT_EQ(TopAlertText(), "FEText.Lobby.FailedLobbyCreation");
  EXPECT_FALSE(OnStack("SteamLobbyScreen"));
  EXPECT_TRUE(p->GetState() == &SMS::Update_Idle);
  EXPECT_TRUE(p->GetSubState() == &SMS::Update_Sub_KillSession1);
  Frame(p.Get());
  EXPECT_EQ(TopAlertId(), "wfls");
  ASSERT_TRUE(FramesUntil(p.Get(), [&] { return p->GetSubState() == nullptr; }));
  EXPECT_TRUE(net::session.IsDead());
  EXPECT_TRUE(net::finder.IsDead());
  EXPECT_EQ(WiFiGame::GetMode(), WiFiGame::kMode_Offline);
  // The failure alert stays until answered; Okay closes it.
  EXPECT_EQ(TopAlertId(), "slf");
  Answer(1);
  Frame(p.Get());
  EXPECT_EQ(AlertCount(), 0);
}

TEST_F(SteamMatchSetupTest, APrivateMatchHostsAFriendsOnlyLobbyOrJoinsTheLobbyOfAJoinRequest) {
  ZymPtr<SMS> p = Push();
  ASSERT_TRUE(p);
  p->SetMatchType(XboxLiveMatchSetUp::kMatch_Private);
  p->OnMatchTypeChanged();
  PressRow(p.Get(), "Start");
  EXPECT_TRUE(p->GetState() == &SMS::Update_Wait_PrivateSessionSearch);
  EXPECT_EQ(p->GetOpenPublicSlots(), 4u);
  ASSERT_TRUE(FramesUntil(p.Get(), [&] { return OnStack("SteamLobbyScreen"); }));
  EXPECT_GE(m_uTime - p->GetStartTime(), SMS::kPrivateSearchWaitMs);
  EXPECT_TRUE(m_pMe->Steam().IsPrivateLobby());
  EXPECT_TRUE(m_pMe->Steam().IsThisMyLobby());
  p = nullptr;
  while (m_pManager->GetStackSize() > 0) m_pManager->ScreenStackPop();
  Drain();
  m_pMe->Steam().LeaveLobby();

  // A public lobby taken from the lobby browser, which has heard the data
  // its host published.
  onlinetest::Peer& host = HostLobby(NetSteam::kStyle_JustForFun, NetSteam::kScheme_Custom, 4);
  const uint64_t lobby = host.Steam().GetLobbyID();
  m_pMe->Use();
  ASSERT_TRUE(SteamMatchmaking()->RequestLobbyData(lobby));
  ASSERT_TRUE(FramesUntil(nullptr, [&] { return SteamMatchmaking()->GetLobbyData(lobby, "GameStyle")[0] != '\0'; }));
  // A lobby nobody has heard of counts as the private join it is; the
  // host's style, in either form it publishes, is read whole.
  EXPECT_EQ(SMS::JoinedMatchType(lobby + 1), uint32_t(XboxLiveMatchSetUp::kMatch_Private));
  EXPECT_EQ(SMS::JoinedMatchType(lobby), uint32_t(XboxLiveMatchSetUp::kMatch_Player));
  host.Use();
  ASSERT_TRUE(host.Context().SetLobbyData(lobby, "GameStyle", "1 JustforFun"));
  m_pMe->Use();
  ASSERT_TRUE(SteamMatchmaking()->RequestLobbyData(lobby));
  ASSERT_TRUE(FramesUntil(nullptr, [&] { return SteamMatchmaking()->GetLobbyData(lobby, "GameStyle")[1] != '\0'; }));
  EXPECT_EQ(SMS::JoinedMatchType(lobby), uint32_t(XboxLiveMatchSetUp::kMatch_Player))
      << SteamMatchmaking()->GetLobbyData(lobby, "GameStyle");
  SMS::SetPublicLobbyToJoin(lobby);
  p = Push();
  ASSERT_TRUE(p);
  // The join form: match type fixed, players and schemes and hosting gone.
  EXPECT_EQ(p->GetMatchType(), 2u);
  EXPECT_EQ(p->GetPlayersChoice(), 2u);
  ScrolledMenu* pMenu = p->GetList() ? p->GetList()->pMenu() : nullptr;
  ASSERT_NE(pMenu, nullptr);
  EXPECT_EQ(Rows(pMenu), (std::vector<std::string>{"SelectTeam", "SelectMatchType", "Start"}));
  BaseMenuItem* pType = pMenu->GetItem(RowOf(pMenu, "SelectMatchType"));
  EXPECT_FALSE(pType->IsEnabled());
  // It shows the host's player match, not the private search that joins it,
  // and keeps showing it after the form's updates.
  for (int i = 0; i < 3; ++i) Frame(p.Get());
  OptionMenuItem* pOption = dynamic_cast<OptionMenuItem*>(pType);
  ASSERT_NE(pOption, nullptr);
  EXPECT_STREQ(pOption->GetOption(pOption->GetCurrentIndex()).c_str(),
               p->GetMatchTypeOption(XboxLiveMatchSetUp::kMatch_Player));
  EXPECT_EQ(pOption->GetOptionCount(), 1u);
  PressRow(p.Get(), "Start");
  ASSERT_TRUE(FramesUntil(p.Get(), [&] { return OnStack("SteamLobbyScreen"); }));
  ASSERT_TRUE(FramesUntil(p.Get(), [&] { return Joined(host); }));
  EXPECT_FALSE(m_pMe->Steam().IsThisMyLobby());
}

// A join goes through a private search with the team the player chose;
// the set-up that comes back after it (the lobby left or lost) shows the
// match type, players, scheme and team the player had chosen, or a fresh
// form's when the join came straight from an invitation, and the start-up
// options are left as they were.
TEST_F(SteamMatchSetupTest, AfterAJoinTheSetUpShowsWhatThePlayerChose) {
  struct Case {
    const char* m_pName;
    bool m_bChosen;
    uint32_t m_uWantType, m_uWantPlayers;
    const char* m_pWantTeam;
    const char* m_pWantScheme;
  } cases[] = {
      {"from the games list", true, XboxLiveMatchSetUp::kMatch_Player, 1, "Bravo", "Zig"},
      {"from an invitation", false, XboxLiveMatchSetUp::kMatch_Ranked, 0, "Alpha", "FEText.Pro"},
  };
  onlinetest::Peer& host = HostLobby(NetSteam::kStyle_JustForFun, NetSteam::kScheme_Custom, 4);
  const uint64_t lobby = host.Steam().GetLobbyID();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    if (c.m_bChosen) {
      ZymPtr<SMS> p = Push();
      ASSERT_TRUE(p);
      p->SetMatchType(XboxLiveMatchSetUp::kMatch_Player);
      p->OnMatchTypeChanged();
      p->SetPlayersChoice(1);
      for (uint32_t i = 0; i < p->GetTeamCount(); ++i)
        if (std::strcmp(p->GetTeamName(i), "Bravo") == 0) p->SetTeamChoice(i);
      XboxLiveMatchSetUp::m_as_select = SchemeIndex(p.Get(), "Zig");
      // Show games, and a game of the list chosen: the set-up comes back as
      // the join form.
      PressRow(p.Get(), "ShowGames");
      p = nullptr;
      ASSERT_TRUE(OnStack("CurrentGamesScreen_PC"));
      SMS::SetPublicLobbyToJoin(lobby);
      m_pManager->ScreenStackPop();
      Drain();
    } else {
      SMS::SetLobbyToJoin(lobby);
      SMS::ScreenStackPush();
      Drain();
    }
    ZymPtr<SMS> p(Active<SMS>());
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->IsJoinForm());
    EXPECT_EQ(p->GetMatchType(), uint32_t(XboxLiveMatchSetUp::kMatch_Private));
    EXPECT_STREQ(p->GetTeamName(p->GetTeamChoice()), c.m_pWantTeam);
    PressRow(p.Get(), "Start");
    ASSERT_TRUE(FramesUntil(p.Get(), [&] { return OnStack("SteamLobbyScreen"); }));
    ASSERT_TRUE(FramesUntil(p.Get(), [&] { return Joined(host); }));
    p = nullptr;
    // The lobby left: the set-up below it is made again.
    m_pManager->ScreenStackPop();
    Drain();
    p = ZymPtr<SMS>(Active<SMS>());
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->IsJoinForm());
    EXPECT_EQ(p->GetMatchType(), c.m_uWantType);
    EXPECT_EQ(p->GetPlayersChoice(), c.m_uWantPlayers);
    EXPECT_STREQ(p->GetTeamName(p->GetTeamChoice()), c.m_pWantTeam);
    EXPECT_STREQ(p->GetSchemeName(XboxLiveMatchSetUp::m_as_select), c.m_pWantScheme);
    EXPECT_STREQ(g_pszForceMatchType, "");
    EXPECT_EQ(g_uForceNumPlayers, 0u);
    p = nullptr;
    while (m_pManager->GetStackSize() > 0) m_pManager->ScreenStackPop();
    Drain();
    m_pMe->Steam().LeaveLobby();
    ASSERT_TRUE(FramesUntil(nullptr, [&] { return !m_pMe->Steam().IsInLobby(); }));
  }
}

TEST_F(SteamMatchSetupTest, TheStartUpOptionsPresetTheForm) {
  struct Case {
    const char* m_pType;
    uint32_t m_uNumPlayers;
    uint32_t m_uWantType;
    uint32_t m_uWantPlayers;
  };
  // An unknown match type (compared exactly) leaves the form's own choice;
  // an unknown player count keeps the choice made before.
  for (const Case& c :
       {Case{"RANKED", 4, 0, 0}, Case{"PLAYER", 0, 1, 3}, Case{"PLAYER", 2, 1, 0}, Case{"PLAYER", 3, 1, 1},
        Case{"PLAYER", 4, 1, 2}, Case{"PLAYER", 9, 1, 0}, Case{"PRIVATE", 3, 2, 2}, Case{"player", 3, 0, 0}}) {
    SCOPED_TRACE(std::string(c.m_pType) + " " + std::to_string(c.m_uNumPlayers));
    SetText(g_pszForceMatchType, c.m_pType);
    g_uForceNumPlayers = c.m_uNumPlayers;
    ZymPtr<SMS> p = Push();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetMatchType(), c.m_uWantType);
    EXPECT_EQ(p->GetPlayersChoice(), c.m_uWantPlayers);
    // Only a player match lets the players be chosen.
    ScrolledMenu* pMenu = p->GetList() ? p->GetList()->pMenu() : nullptr;
    const uint32_t row = RowOf(pMenu, "SelectPlayers");
    ASSERT_LT(row, pMenu ? pMenu->CountItems() : 0u);
    EXPECT_EQ(pMenu->GetItem(row)->IsEnabled(), c.m_uWantType == 1u);
    p = nullptr;
    while (m_pManager->GetStackSize() > 0) m_pManager->ScreenStackPop();
    Drain();
  }
  // Scheme and team by their shown names, without regard to case.
  SetText(g_pszForceMatchType, "PLAYER");
  SetText(g_pszForceGameStyle, "zIG");
  SetText(g_pszForceTeamName, "bravo");
  ZymPtr<SMS> p = Push();
  ASSERT_TRUE(p);
  EXPECT_STREQ(p->GetSchemeName(XboxLiveMatchSetUp::m_as_select), "Zig");
  EXPECT_STREQ(p->GetTeamName(p->GetTeamChoice()), "Bravo");
}

TEST_F(SteamMatchSetupTest, AutoStartSearchesOnTheThirdUpdateOnlyAndACancelTearsTheSessionDown) {
  g_bAutoStartMatch = true;
  SetText(g_pszForceMatchType, "PLAYER");
  ZymPtr<SMS> p = Push();
  ASSERT_TRUE(p);
  Frame(p.Get());
  Frame(p.Get());
  EXPECT_TRUE(p->GetState() == &SMS::Update_Idle);
  Frame(p.Get());
  EXPECT_TRUE(p->GetState() == &SMS::Update_Wait_SessionSearch);
  EXPECT_EQ(p->GetStartTime(), m_uTime);
  EXPECT_EQ(TopAlertId(), "wffgs");
  // Cancel: the session and the finder go behind "wfls".
  Answer(2);
  Frame(p.Get());
  EXPECT_TRUE(p->GetState() == &SMS::Update_Idle);
  EXPECT_TRUE(p->GetSubState() == &SMS::Update_Sub_KillSession1);
  Frame(p.Get());
  EXPECT_EQ(TopAlertId(), "wfls");
  ASSERT_TRUE(FramesUntil(p.Get(), [&] { return p->GetSubState() == nullptr; }));
  EXPECT_EQ(AlertCount(), 0);
  EXPECT_TRUE(net::session.IsDead());
  EXPECT_TRUE(net::finder.IsDead());
  // The search never starts again by itself.
  for (int i = 0; i < 20; ++i) Frame(p.Get());
  EXPECT_TRUE(p->GetState() == &SMS::Update_Idle);
  EXPECT_EQ(AlertCount(), 0);
}

TEST_F(SteamMatchSetupTest, RememberedChoicesComeBackAndAMissingTeamFallsToTheFirst) {
  struct Case {
    uint32_t m_uTeamIdent;
    const char* m_pWantTeam;
  };
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  uint32_t bravo = 0;
  while (TeamData* t = it.Next())
    if (std::strcmp(t->GetTitle()->GetName().c_str(), "Bravo") == 0) bravo = t->GetIdent();
  ASSERT_NE(bravo, 0u);
  for (const Case& c : {Case{bravo, "Bravo"}, Case{0xBAD0BAD0u, "Alpha"}}) {
    g_uTeamDataHack = c.m_uTeamIdent;
    g_uSchemeDataHack = 2;
    g_uGameTypeHack = XboxLiveMatchSetUp::kMatch_Player;
    g_uPlayerHack = 1;
    ZymPtr<SMS> p = Push();
    ASSERT_TRUE(p);
    EXPECT_STREQ(p->GetTeamName(p->GetTeamChoice()), c.m_pWantTeam);
    EXPECT_EQ(p->GetMatchType(), 1u);
    EXPECT_EQ(p->GetPlayersChoice(), 1u);
    EXPECT_EQ(g_uTeamDataHack, 0u);
    EXPECT_EQ(g_uSchemeDataHack, 0xFFFFFFFFu);
    EXPECT_EQ(g_uGameTypeHack, 0xFFFFFFFFu);
    EXPECT_EQ(g_uPlayerHack, 0xFFFFFFFFu);
    p = nullptr;
    while (m_pManager->GetStackSize() > 0) m_pManager->ScreenStackPop();
    Drain();
  }
}

TEST_F(SteamMatchSetupTest, TheGolfSchemeHostsAGolfHoleAndTheOtherSchemesABattle) {
  // The stock golf scheme sets up golf on the first hole of the first
  // course, its landscape the hole's level, the chosen team one golfer in
  // the first slot; the others, and a player's scheme of the golf
  // scheme's name, set up the battle of the scheme chosen.
  struct Case {
    const char* m_pName;
    DataSource m_eSource;
    bool m_bGolf;
  };
  for (const Case& c : {Case{"FEText.Ruva", kDataSource_Default, true}, Case{"FEText.Pro", kDataSource_Default, false},
                        Case{"FEText.Ruva", kDataSource_Profile, false}}) {
    SCOPED_TRACE(std::string(c.m_pName) + (c.m_eSource == kDataSource_Profile ? " (player's)" : ""));
    SchemeData* pScheme = AddScheme({c.m_pName, 3, c.m_eSource});
    ASSERT_NE(pScheme, nullptr);
    SetText(g_pszForceMatchType, "PLAYER");
    ZymPtr<SMS> p = Push();
    ASSERT_TRUE(p);
    uint32_t chosen = p->GetSchemeCount();
    for (uint32_t i = 0; i < p->GetSchemeCount(); ++i)
      if (p->GetScheme(i) == pScheme) chosen = i;
    ASSERT_LT(chosen, p->GetSchemeCount());
    XboxLiveMatchSetUp::m_as_select = chosen;
    EXPECT_EQ(SMS::IsGolfScheme(pScheme), c.m_bGolf);
    PressRow(p.Get(), "CreateLobby");
    if (c.m_bGolf) {
      EXPECT_EQ(CommonGameData::GetLogicType(), uint32_t(CommonGameData::kLogicType_Golf));
      EXPECT_EQ(CommonGameData::GetCurrentCourse(), 0u);
      EXPECT_EQ(CommonGameData::GetCurrentHole(), 0u);
      ASSERT_NE(CommonGameData::GetLandRefData(), nullptr);
      EXPECT_EQ(CommonGameData::GetLandRefData()->GetLandscapeType(), kLandRefType_ImageFull);
      ASSERT_EQ(CommonGameData::GetGameSlotCount(), 1u);
      const TeamData* pTeam = CommonGameData::GetGameSlotTeam(0);
      ASSERT_NE(pTeam, nullptr);
      EXPECT_STREQ(pTeam->GetTitle()->GetName().c_str(), "Alpha");
      EXPECT_EQ(pTeam->GetNumPlobs(), 1u);
      // The lobby names the rules as the form did.
      ASSERT_NE(CommonGameData::GetScheme(), nullptr);
      ASSERT_NE(CommonGameData::GetScheme()->GetTitle(), nullptr);
      EXPECT_STREQ(CommonGameData::GetScheme()->GetTitle()->GetName().c_str(), "FEText.Ruva");
    } else {
      EXPECT_NE(CommonGameData::GetLogicType(), uint32_t(CommonGameData::kLogicType_Golf));
      EXPECT_EQ(CommonGameData::GetGameType(), 3u);
      EXPECT_EQ(CommonGameData::GetGameSlotCount(), 0u);
    }
    ASSERT_TRUE(FramesUntil(p.Get(), [&] { return OnStack("SteamLobbyScreen"); }));
    // The lobby publishes the kind of game the members are to play.
    EXPECT_EQ(uint32_t(m_pMe->Steam().GetGameMode()), c.m_bGolf ? 5u : 3u);
    p = nullptr;
    while (m_pManager->GetStackSize() > 0) m_pManager->ScreenStackPop();
    Drain();
    m_pMe->Steam().LeaveLobby();
  }
}

TEST_F(SteamMatchSetupTest, TheSchemeModeFollowsTheSchemesNameKey) {
  struct Case {
    const char* m_pName;
    DataSource m_eSource;
    int32_t m_iMode;
  };
  for (const Case& c : {Case{"FEText.Beginner", kDataSource_Default, 1}, Case{"FEText.Pro", kDataSource_Default, 3},
                        Case{"Full Plobage", kDataSource_Default, 4}, Case{"FEText.BnG", kDataSource_Default, 9},
                        Case{"FEText.pro", kDataSource_Default, 0}, Case{"FEText.Pro", kDataSource_Profile, 0}}) {
    SchemeData* pScheme = AddScheme({c.m_pName, 0, c.m_eSource});
    ASSERT_NE(pScheme, nullptr);
    EXPECT_EQ(SMS::SchemeModeOf(pScheme), c.m_iMode) << c.m_pName;
  }
  EXPECT_EQ(SMS::SchemeModeOf(nullptr), 0);
}

}  // namespace
}  // namespace setuptest
