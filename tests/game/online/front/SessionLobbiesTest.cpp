// The open lobby driven headless against the in-process hub: this machine
// (Alice) runs the network layer and hosts the session; the other member
// (Bob) is scripted. The host alone is accepted, told there are too few
// alliances and back to idle; with Bob ready the host confirms and the
// match is entered once, the first profile team in game slot 0; leaving
// asks first and pops the screen only once the session and finder are
// idle; the list shows a row per player and blank rows otherwise.
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "frontend/FrontendMan.h"
#include "game/match/LobbyPacketSupport.h"
#include "game/online/front/OnlineFrontTestSupport.h"
#include "game/screens/OlderFrontEndTestSupport.h"
#include "input/GamePad.h"
#include "input/VPadStatus.h"
#include "match/WiFiError.h"
#include "net/hFinder.h"
#include "net/hSession.h"
#include "net/net.h"
#include "net/tFinder.h"
#include "net/tSession.h"
#include "online/WiFiLobbyScreen.h"
#include "online/WifiPlayerLobbyScreen.h"
#include "online/WifiRankedLobbyScreen.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/basescreens/GenericScreen.h"

namespace sessionlobbiestest {

using lobbytest::Writer;
using WLS = WiFiLobbyScreen;

class SessionLobbiesTest : public fronttest::LobbyScreensFixture {
 protected:
  void SetUp() override {
    fronttest::LobbyScreensFixture::SetUp();
    if (HasFatalFailure()) return;
    // The lobby's layout read from the data folder.
    m_UseLayouts.emplace(g_Menus, &m_layouts);
  }
  void TearDown() override {
    WiFiError::Reset();
    WLS::Lobby() = LobbyHandshake(LobbyHandshake::kColumn_Open);
    WifiPlayerLobbyScreen::Lobby() = LobbyHandshake(LobbyHandshake::kColumn_Player);
    WifiRankedLobbyScreen::Lobby() = LobbyHandshake(LobbyHandshake::kColumn_Ranked);
    FrontendMan::m_eSkin = m_uSkin;
    m_UseLayouts.reset();
    fronttest::LobbyScreensFixture::TearDown();
  }
  // Alice's layer publishes a session; with bBob, Bob joins it.
  void AliceHosts(bool bBob) {
    ASSERT_NO_FATAL_FAILURE(StartAlicesNetwork());
    lobbytest::InitLobbyFinder(m_schema, 2, 1);
    ASSERT_NO_FATAL_FAILURE(PublishSession());
    if (bBob) {
      BobJoins();
      ASSERT_TRUE(RunNet([&] { return m_pBob->Steam().AreConnectionsReady(); }));
    }
  }
  // Bob's Steam lobby (scripted host); Alice's layer finds and joins it.
  void BobHostsAliceJoins() {
    m_pBob->Steam().SetSchemeMode(NetSteam::kScheme_Beginner);
    m_pBob->Steam().SetGameStyle(NetSteam::kStyle_JustForFun);
    m_Online.Host(*m_pBob, 3);
    m_pAlice->Use();
    ASSERT_NO_FATAL_FAILURE(StartAlicesNetwork());
    lobbytest::InitLobbyFinder(m_schema, 4, 3);
    net::finder.Discover();
    ASSERT_TRUE(RunNet([] { return net::finder.Get()->IsInState(net::tTask::kState_Open); }));
    net::session.Init(net::finder, false);
    m_pAlice->Steam().JoinLobby(0);
    ASSERT_TRUE(RunNet([] { return net::session.Get()->IsInState(net::tTask::kState_Open); }));
    ASSERT_TRUE(RunNet([&] { return m_pAlice->Steam().AreConnectionsReady(); }));
    ASSERT_FALSE(net::session.IsLocal());
  }
  // Every packet Bob has from Alice, in order.
  std::vector<lobbytest::Packet> BobHears() { return lobbytest::Heard(*m_pBob, *m_pAlice); }
  WLS* Push() { return PushScreen<WLS>(); }
  // The text of the top alert and its identifier ("" when none).
  static std::string TopAlert(std::string* pIdentifier = nullptr) {
    GenericScreen* p = GenericScreen::GetInstance();
    if (!p || p->GetAlertCount() == 0) return "";
    const GenericScreen::AlertInfo& alert = p->GetAlert((uint32_t)p->GetAlertCount() - 1);
    if (pIdentifier) *pIdentifier = alert.m_strIdentifier.c_str();
    return alert.m_strText.c_str();
  }
  static std::string Cell(WLS& screen, uint32_t row, uint32_t column) {
    ScrolledMenu* pMenu = screen.GetList() ? screen.GetList()->pMenu() : nullptr;
    auto* pRow = pMenu ? dynamic_cast<TabularTextItem*>(pMenu->GetItem(row)) : nullptr;
    return pRow ? pRow->GetString(column).c_str() : "<none>";
  }
  static void Press(WLS& screen, uint32_t button) { screen.LobbyPad().m_uReleased = button; }

  olderfronttest::OlderLayoutHooks m_layouts;
  std::optional<ScopedGameInterface<IMenus>> m_UseLayouts;
  uint32_t m_uSkin = FrontendMan::m_eSkin;
};

TEST_F(SessionLobbiesTest, TheHostAloneIsAcceptedToldOfTooFewAlliancesAndReturnsToIdle) {
  ASSERT_NO_FATAL_FAILURE(AliceHosts(false));
  WLS* pScreen = Push();
  ASSERT_NE(pScreen, nullptr);
  LobbyHandshake& l = WLS::Lobby();
  ASSERT_TRUE(RunAll([&] { return l.m_player_count == 1; }));
  EXPECT_EQ(l.m_token, 1u);
  // Cross is not the open lobby's ready button.
  Press(*pScreen, VPadStatus::kCross);
  Step();
  EXPECT_EQ(l.m_update, &LobbyHandshake::Update_Idle);
  Press(*pScreen, VPadStatus::kTriangle);
  Step();
  EXPECT_NE(l.m_update, &LobbyHandshake::Update_Idle);
  // Accepted by itself, then told: one alliance is not enough.
  std::string id;
  ASSERT_TRUE(RunAll([&] { return l.m_update == &LobbyHandshake::Update_Wait_Ready_3; }));
  EXPECT_EQ(TopAlert(&id), "FEText.TooFewAlliances");
  EXPECT_EQ(id, "wfls");
  // The host took its readiness back.
  ASSERT_TRUE(RunAll([&] { return l.m_player_array[0].m_ready == LobbySlot::kReady_No; }));
  GenericScreen::SetOptionEx(1);
  Step();
  EXPECT_EQ(TopAlert(), "WiFi.Join.Waiting");
  ASSERT_TRUE(RunAll([&] { return l.m_update == &LobbyHandshake::Update_Idle; }));
  EXPECT_EQ(TopAlert(), "");
  EXPECT_EQ(m_start.m_uCalls, 0u);
}

TEST_F(SessionLobbiesTest, EveryoneReadyTheHostConfirmsAndTheMatchIsEnteredOnce) {
  ASSERT_NO_FATAL_FAILURE(AliceHosts(true));
  WLS* pScreen = Push();
  ASSERT_NE(pScreen, nullptr);
  LobbyHandshake& l = WLS::Lobby();
  ASSERT_TRUE(RunAll([&] { return l.m_player_count == 2; }));
  // Two profile teams; the empty team name takes the first.
  ZymPtr<TeamData> pFirst = ZymCreate<TeamData>(), pSecond = ZymCreate<TeamData>();
  pFirst->SetNumPlobs(1);
  l.m_teams[0] = pFirst;
  l.m_teams[1] = pSecond;
  // The table: a row per player, blank rows after.
  EXPECT_NE(Cell(*pScreen, 0, 0).find("alice"), std::string::npos);
  EXPECT_NE(Cell(*pScreen, 1, 0).find("bob"), std::string::npos);
  EXPECT_EQ(Cell(*pScreen, 1, 1), "2");
  EXPECT_EQ(Cell(*pScreen, 2, 0), " ");
  EXPECT_FALSE(pScreen->GetList()->pMenu()->GetItem(3)->IsNavigable());

  const uint64_t bob = m_pBob->Id();
  BobSays(Writer(129).U64(bob).U32(1));
  ASSERT_TRUE(RunAll([&] { return l.FindSlot(bob)->m_ready == LobbySlot::kReady_Accepted; }));
  EXPECT_EQ(Cell(*pScreen, 1, 2), "Text.NetworkIcon");
  Press(*pScreen, VPadStatus::kTriangle);
  ASSERT_TRUE(RunAll([&] { return TopAlert() == "WiFi.Host.Ready"; }));
  EXPECT_EQ(l.m_update, &LobbyHandshake::Update_Wait_Ready_2);
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(m_start.m_uCalls, 0u);
  // The host's confirmation starts the match.
  GenericScreen::SetOptionEx(1);
  Step();
  EXPECT_TRUE(l.m_play);
  EXPECT_EQ(m_start.m_uCalls, 1u);
  EXPECT_EQ(l.m_update, nullptr);
  EXPECT_TRUE(l.front_end_hack_the_umpteenth);
  EXPECT_EQ(TopAlert(), "");
  // The first team's copy went in as game slot 0 with the local slot's
  // alliance and team size.
  ASSERT_TRUE(l.m_localTeam);
  EXPECT_NE(l.m_localTeam.Get(), pFirst.Get());
  EXPECT_EQ(l.m_localTeam->GetAlliedGroup(), 1u);
  EXPECT_EQ(l.m_localTeam->GetNumPlobs(), 4u);
  EXPECT_EQ(CommonGameData::c_pTheInstance->GetReturnScreen(), 2u);
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(m_start.m_uCalls, 1u);
}

// In the running game the alert screen is not the front end's active
// screen, so the host's Cross reaches the lobby screen's own pad: it
// confirms the start there too, but only once everyone is ready.
TEST_F(SessionLobbiesTest, TheHostsCrossOnTheLobbyScreenConfirmsOnceEveryoneIsReady) {
  ASSERT_NO_FATAL_FAILURE(AliceHosts(true));
  WLS* pScreen = Push();
  ASSERT_NE(pScreen, nullptr);
  LobbyHandshake& l = WLS::Lobby();
  ASSERT_TRUE(RunAll([&] { return l.m_player_count == 2; }));
  ZymPtr<TeamData> pTeam = ZymCreate<TeamData>();
  l.m_teams[0] = pTeam;
  Press(*pScreen, VPadStatus::kTriangle);
  ASSERT_TRUE(RunAll([&] { return l.m_update == &LobbyHandshake::Update_Wait_Ready_2; }));
  // Bob is not ready: Cross starts nothing.
  Press(*pScreen, VPadStatus::kCross);
  Step();
  EXPECT_FALSE(l.m_play);
  EXPECT_EQ(m_start.m_uCalls, 0u);
  pScreen->LobbyPad() = GamePad();
  const uint64_t bob = m_pBob->Id();
  BobSays(Writer(129).U64(bob).U32(1));
  ASSERT_TRUE(RunAll([&] { return l.FindSlot(bob)->m_ready == LobbySlot::kReady_Accepted; }));
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_EQ(m_start.m_uCalls, 0u);
  Press(*pScreen, VPadStatus::kCross);
  Step();
  EXPECT_TRUE(l.m_play);
  EXPECT_EQ(m_start.m_uCalls, 1u);
  EXPECT_EQ(l.m_update, nullptr);
}

TEST_F(SessionLobbiesTest, LeavingAsksFirstAndPopsOnceTheSessionAndFinderAreIdle) {
  ASSERT_NO_FATAL_FAILURE(AliceHosts(true));
  WLS* pScreen = Push();
  ASSERT_NE(pScreen, nullptr);
  ZymPtr<WLS> hold(pScreen);
  LobbyHandshake& l = WLS::Lobby();
  ASSERT_TRUE(RunAll([&] { return l.m_player_count == 2; }));
  pScreen->OnCancel();
  EXPECT_EQ(TopAlert(), "WiFi.Req.LeaveLobby");
  EXPECT_EQ(l.m_update, &LobbyHandshake::Update_Wait_Cancel_1);
  // Circle again while an alert shows does nothing.
  l.m_update = &LobbyHandshake::Update_Idle;
  pScreen->OnCancel();
  EXPECT_EQ(l.m_update, &LobbyHandshake::Update_Idle);
  l.m_update = &LobbyHandshake::Update_Wait_Cancel_1;
  // "No": back to idle, the lobby stays.
  GenericScreen::SetOptionEx(2);
  Step();
  EXPECT_EQ(l.m_update, &LobbyHandshake::Update_Idle);
  EXPECT_EQ(TopAlert(), "");
  // "Yes": the leaving alert stays while the session and finder end,
  // then the screen goes.
  pScreen->OnCancel();
  GenericScreen::SetOptionEx(1);
  Step();
  EXPECT_EQ(m_match.m_leaves, 1u);
  bool bAlertWhileBusy = true;
  ASSERT_TRUE(RunAll([&] {
    if (m_pManager->GetActiveScreen() != pScreen) return true;
    bAlertWhileBusy = bAlertWhileBusy && TopAlert() == "WiFi.Pen.LeaveLobby";
    return false;
  }));
  EXPECT_TRUE(bAlertWhileBusy);
  EXPECT_FALSE(net::session.IsBusy());
  EXPECT_FALSE(net::finder.IsBusy());
  EXPECT_EQ(m_match.m_resets, std::vector<uint32_t>({5u}));
  EXPECT_TRUE(l.front_end_hack_the_umpteenth);
  EXPECT_EQ(TopAlert(), "");
}

TEST_F(SessionLobbiesTest, AnEmptyTableShowsFourBlankRows) {
  ASSERT_NO_FATAL_FAILURE(AliceHosts(false));
  // No match running: the pump leaves the table empty.
  m_match.m_bActive = false;
  WLS* pScreen = Push();
  ASSERT_NE(pScreen, nullptr);
  ScrolledMenu* pMenu = pScreen->GetList() ? pScreen->GetList()->pMenu() : nullptr;
  ASSERT_NE(pMenu, nullptr);
  ASSERT_EQ(pMenu->CountItems(), 4u);
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Cell(*pScreen, i, 0), " ");
    EXPECT_FALSE(pMenu->GetItem(i)->IsNavigable());
  }
}

TEST_F(SessionLobbiesTest, AJoinersRequestWithAnOldTokenIsRefusedAndTheNextSucceeds) {
  using WPLS = WifiPlayerLobbyScreen;
  ASSERT_NO_FATAL_FAILURE(BobHostsAliceJoins());
  WPLS* pScreen = PushScreen<WPLS>();
  ASSERT_NE(pScreen, nullptr);
  LobbyHandshake& l = WPLS::Lobby();
  EXPECT_EQ(l.m_token, 0u);
  ASSERT_TRUE(RunAll([&] { return l.m_player_count == 2; }));
  const uint64_t alice = m_pAlice->Id(), bob = m_pBob->Id();
  EXPECT_EQ(l.m_player_array[0].m_id, alice);
  // The host's table and status: two alliances, the host's token.
  Writer table(158);
  table.U64(bob).U8(0).U8(4).U64(alice).U8(1).U8(3).U64(~0ull).U8(0).U8(4).U64(~0ull).U8(0).U8(4);
  BobSays(table);
  BobSays(Writer(162).U64(bob).U8(100).U64(0).U32(3));
  ASSERT_TRUE(RunAll([&] { return l.m_token == 3u && l.m_alliance_count == 2u; }));
  EXPECT_EQ(l.FindSlot(alice)->m_teamSize, 3u);
  // Not before the earliest time of a request (1.5 s after the push).
  for (int i = 0; i < 100; ++i) Step();
  BobHears();
  pScreen->LobbyPad().m_uReleased = VPadStatus::kCross;
  Step();
  ASSERT_EQ(l.m_update, &LobbyHandshake::Update_Wait_Ready_1);
  EXPECT_EQ(TopAlert(), "WiFi.Join.Waiting");
  EXPECT_EQ(l.FindSlot(alice)->m_ready, LobbySlot::kReady_Asked);
  RunAll([&] { return false; }, 5);
  std::vector<lobbytest::Packet> asks = lobbytest::OfType(BobHears(), 129);
  ASSERT_EQ(asks.size(), 1u);
  // Id, token and the reserved word of Alice's slot.
  EXPECT_EQ(asks[0].size(), 17u);
  EXPECT_EQ(lobbytest::Read64(asks[0], 1), alice);
  EXPECT_EQ(lobbytest::Read32(asks[0], 9), 3u);

  // Refused: a newcomer moved the host's token on.
  BobSays(Writer(130).U64(alice).U32(5));
  ASSERT_TRUE(RunAll([&] { return l.m_update == &LobbyHandshake::Update_Idle; }));
  EXPECT_EQ(l.m_token, 5u);
  EXPECT_EQ(l.FindSlot(alice)->m_ready, LobbySlot::kReady_No);
  EXPECT_EQ(TopAlert(), "");
  // The next request carries the newer token and is accepted.
  pScreen->LobbyPad().m_uReleased = VPadStatus::kCross;
  Step();
  ASSERT_EQ(l.m_update, &LobbyHandshake::Update_Wait_Ready_1);
  RunAll([&] { return false; }, 5);
  asks = lobbytest::OfType(BobHears(), 129);
  ASSERT_FALSE(asks.empty());
  EXPECT_EQ(lobbytest::Read32(asks.back(), 9), 5u);
  BobSays(Writer(131).U64(alice).U32(5));
  ASSERT_TRUE(RunAll([&] { return l.m_update == &LobbyHandshake::Update_Wait_Ready_2; }));
  EXPECT_EQ(l.FindSlot(alice)->m_ready, LobbySlot::kReady_Accepted);
  EXPECT_EQ(TopAlert(), "WiFi.Join.Ready");
  EXPECT_STREQ(pScreen->GetPanel().GetReadyText(0), "Text.NetworkIcon");
  EXPECT_STREQ(pScreen->GetPanel().GetReadyText(1), " ");
  EXPECT_STREQ(pScreen->GetPanel().GetReadyText(2), "");
  // While accepted the request is sent again every 500 ms.
  BobHears();
  for (int i = 0; i < 100; ++i) Step();
  const size_t resent = lobbytest::OfType(BobHears(), 129).size();
  EXPECT_GE(resent, 2u);
  EXPECT_LE(resent, 5u);
  // The host's withdrawal done sends Alice back to idle.
  BobSays(Writer(133).U64(alice));
  ASSERT_TRUE(RunAll([&] { return l.m_update == &LobbyHandshake::Update_Idle; }));
  EXPECT_EQ(l.m_ready_hack, 0u);
}

TEST_F(SessionLobbiesTest, ThePlayerLobbysHostKicksOthersButNotItselfAndSelectionWraps) {
  using WPLS = WifiPlayerLobbyScreen;
  ASSERT_NO_FATAL_FAILURE(AliceHosts(true));
  WPLS* pScreen = PushScreen<WPLS>();
  ASSERT_NE(pScreen, nullptr);
  LobbyHandshake& l = WPLS::Lobby();
  ASSERT_TRUE(RunAll([&] { return l.m_player_count == 2; }));
  EXPECT_EQ(l.m_token, 3u);
  // Selection wraps over the used rows.
  EXPECT_EQ(pScreen->GetSelected(), 0u);
  pScreen->OnLeft();
  EXPECT_EQ(pScreen->GetSelected(), 1u);
  pScreen->OnRight();
  EXPECT_EQ(pScreen->GetSelected(), 0u);
  // The host's own row: nothing happens.
  pScreen->OnKick();
  EXPECT_EQ(l.m_kick_pid, 0u);
  EXPECT_EQ(l.m_update, &LobbyHandshake::Update_Idle);
  EXPECT_EQ(TopAlert(), "");
  // Bob's row: asked first; "No" keeps him.
  pScreen->OnRight();
  pScreen->OnKick();
  EXPECT_EQ(l.m_kick_pid, m_pBob->Id());
  EXPECT_EQ(l.m_update, &LobbyHandshake::Update_Wait_Kick_1);
  GenericScreen::SetOptionEx(2);
  Step();
  EXPECT_EQ(l.m_update, &LobbyHandshake::Update_Idle);
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(l.m_player_count, 2u);
  // "Yes": he is removed from the session and from the table.
  pScreen->OnKick();
  GenericScreen::SetOptionEx(1);
  Step();
  EXPECT_EQ(TopAlert(), "WiFi.Pen.Kick");
  Step();
  EXPECT_EQ(l.m_update, &LobbyHandshake::Update_Idle);
  ASSERT_TRUE(RunAll([&] { return l.m_player_count == 1; }));
  EXPECT_EQ(l.m_player_array[0].m_id, m_pAlice->Id());
  EXPECT_EQ(pScreen->GetSelected(), 0u);
}

TEST_F(SessionLobbiesTest, TheRankedLobbysPanelAndSideToggleFollowTheSkin) {
  using WRLS = WifiRankedLobbyScreen;
  const char* const meshes[] = {"twoplayerlobby", "twoplayerlobbyDark", "twoplayerlobbyLight"};
  for (uint32_t skin = 0; skin < 3; ++skin) EXPECT_STREQ(WRLS::PanelMesh(skin), meshes[skin]);
  EXPECT_STREQ(WRLS::PanelMesh(3), "");
  ASSERT_NO_FATAL_FAILURE(AliceHosts(true));
  for (const uint32_t skin : {0u, 1u}) {
    FrontendMan::m_eSkin = skin;
    WRLS* pScreen = PushScreen<WRLS>();
    ASSERT_NE(pScreen, nullptr);
    LobbyHandshake& l = WRLS::Lobby();
    ASSERT_TRUE(RunAll([&] { return l.m_player_count == 2; }));
    ASSERT_NE(l.LocalSlot(), nullptr);
    EXPECT_EQ(l.LocalSlot()->m_affiliation, 2u);
    // Square changes sides only with a skin that has them.
    pScreen->OnToggleAffiliation();
    EXPECT_EQ(l.LocalSlot()->m_affiliation, skin == 0 ? 2u : 1u);
    pScreen->OnToggleAffiliation();
    EXPECT_EQ(l.LocalSlot()->m_affiliation, 2u);
    // Selection over the two rows.
    pScreen->OnRight();
    EXPECT_EQ(pScreen->GetSelected(), 1u);
    pScreen->OnRight();
    EXPECT_EQ(pScreen->GetSelected(), 0u);
    m_pManager->ScreenStackPop();
    Run(1);
  }
}

TEST_F(SessionLobbiesTest, AnUnansweredRequestInTheOpenLobbyIsANetworkErrorThatLeavesAtOnce) {
  ASSERT_NO_FATAL_FAILURE(BobHostsAliceJoins());
  WLS* pScreen = Push();
  ASSERT_NE(pScreen, nullptr);
  ZymPtr<WLS> hold(pScreen);
  LobbyHandshake& l = WLS::Lobby();
  ASSERT_TRUE(RunAll([&] { return l.m_player_count == 2; }));
  // The host's status gives the joiner a token; its requests go unanswered.
  BobSays(Writer(162).U64(m_pBob->Id()).U8(100).U64(0).U32(1));
  ASSERT_TRUE(RunAll([&] { return l.m_token == 1u; }));
  Press(*pScreen, VPadStatus::kTriangle);
  Step();
  ASSERT_EQ(l.m_update, &LobbyHandshake::Update_Wait_Ready_1);
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_FALSE(WiFiError::IsBusy());
  // Past the request's 20 s deadline: the network error, and the open
  // lobby leaves in the first update of the error pop-up.
  onlinetest::Clock() += LobbyHandshake::kReadyWaitMs;
  Step();
  EXPECT_TRUE(WiFiError::IsBusy());
  EXPECT_STREQ(WiFiError::GetError(), "FEText.Lobby.NotAvailable");
  ASSERT_TRUE(RunAll([&] { return m_pManager->GetActiveScreen() != pScreen; }, 50));
  EXPECT_TRUE(l.m_error);
  EXPECT_EQ(m_match.m_resets, std::vector<uint32_t>({5u}));
}

TEST_F(SessionLobbiesTest, ThePlayerLobbyLeavesOnceTheNetworkErrorPopUpIsOver) {
  using WPLS = WifiPlayerLobbyScreen;
  ASSERT_NO_FATAL_FAILURE(AliceHosts(true));
  WPLS* pScreen = PushScreen<WPLS>();
  ASSERT_NE(pScreen, nullptr);
  ZymPtr<WPLS> hold(pScreen);
  LobbyHandshake& l = WPLS::Lobby();
  ASSERT_TRUE(RunAll([&] { return l.m_player_count == 2; }));
  WiFiError::SetError(WiFiError::kError_NotAvailable);
  for (int i = 0; i < 5; ++i) Step();
  // While the pop-up runs the lobby neither pumps nor leaves.
  EXPECT_EQ(m_pManager->GetActiveScreen(), pScreen);
  EXPECT_TRUE(l.m_error);
  EXPECT_TRUE(m_match.m_resets.empty());
  WiFiError::Reset();
  Step();
  EXPECT_NE(m_pManager->GetActiveScreen(), pScreen);
  EXPECT_FALSE(l.m_error);
  EXPECT_EQ(m_match.m_resets, std::vector<uint32_t>({5u}));
}

}  // namespace sessionlobbiestest
