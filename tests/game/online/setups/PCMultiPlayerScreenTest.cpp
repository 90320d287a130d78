// The Steam multiplayer menu on the in-process hub: its three items and the
// forced "/MULTIPLAYER" choice; "Network Game" follows whether Steam runs
// and the start of Steam is retried every 1400 ms; friends' invitations
// become items (an invitation to a ranked lobby is dropped, and one that
// turns ranked while listed goes with "FEText.CantJoinRankedGame" shown
// once); pressing one opens the set-up's join form; an invitation accepted
// in the Steam client is completed or refused by its lobby's game style.
// The golf main menu's Multi Player opens the menu, pressed or forced by
// "/MAINMENU"; its "Hotseat" opens the golf hot-seat set-up afresh and its
// "Local Match" the local match set-up.
#include <cstring>

#include "SteamSetUpTestSupport.h"
#include "online/LobbyService.h"
#include "online/OnlineScreensService.h"
#include "online/OnlineService.h"
#include "online/PCMultiPlayerScreen.h"
#include "screens/foyer/RuvaFoyerScreen.h"
#include "screens/hotseat/MultiHotSeatScreen.h"
#include "screens/setup/GameSetUp.h"
#include "steam/SteamApi.h"
#include "widgets/BackButton.h"
#include "widgets/ScrolledMenu.h"

namespace setuptest {
namespace {

using PCMP = PCMultiPlayerScreen;

class PCMultiPlayerScreenTest : public SteamSetUpFixture {
 protected:
  void SetUp() override {
    SteamSetUpFixture::SetUp();
    if (HasFatalFailure()) return;
    AddTeam({"Alpha", 0});
    PCMP::c_uSteamStartAttempts = 0;
    PCMP::s_uAutoLobbyJoinCountdown = 2;
    // The online area's service answers the screens' questions.
    m_UseScreens.reset();
    m_UseScreens.emplace(g_OnlineScreens, &OnlineScreensService::Instance());
    m_UseLobby.reset();
    m_UseLobby.emplace(g_Lobby, &LobbyService::Instance());
  }
  void TearDown() override {
    LobbyService::Instance().SetPendingLobbyID(0);
    SteamSetUpFixture::TearDown();
    g_pszForceMainMenuOption[0] = '\0';
    RuvaFoyerScreen::c_uShortcutCountDown = RuvaFoyerScreen::kShortcutSteps;
  }
  // The golf main menu alone on the stack.
  ZymPtr<RuvaFoyerScreen> PushFoyer() {
    while (m_pManager->GetStackSize() > 0) m_pManager->ScreenStackPop();
    Drain();
    RuvaFoyerScreen::ScreenStackPush();
    Drain();
    return ZymPtr<RuvaFoyerScreen>(Active<RuvaFoyerScreen>());
  }
  ZymPtr<PCMP> Push() {
    g_OnlineScreens->PushPCMultiPlayerScreen();
    Drain();
    return ZymPtr<PCMP>(Active<PCMP>());
  }
  ScrolledMenu* Menu(PCMP* p) { return p->GetList() ? p->GetList()->pMenu() : nullptr; }
  // Frames (the peers', the menu's) until the time has moved on by ms.
  void For(BaseScreen* p, uint32_t ms) {
    const uint32_t end = m_uTime + ms;
    while (m_uTime < end) Frame(p);
  }
  int32_t AlertsOf(const char* pId) {
    GenericScreen* pAlerts = GenericScreen::GetInstance();
    int32_t n = 0;
    for (int32_t i = 0; pAlerts && i < pAlerts->GetAlertCount(); ++i)
      n += std::strcmp(pAlerts->GetAlert(uint32_t(i)).m_strIdentifier.c_str(), pId) == 0;
    return n;
  }
  void Invite(onlinetest::Peer& host) {
    host.Use();
    host.Steam().InviteUser(m_pMe->Id());
    m_pMe->Use();
  }
  // This machine's client asks for the lobby's data again (Steam refreshes
  // it), until its "GameStyle" starts with the digit.
  bool RefreshStyle(BaseScreen* p, uint64_t lobby, char digit) {
    m_pMe->Use();
    SteamMatchmaking()->RequestLobbyData(lobby);
    return FramesUntil(p, [&] {
      m_pMe->Use();
      const char* pStyle = SteamMatchmaking()->GetLobbyData(lobby, "GameStyle");
      return pStyle && pStyle[0] == digit;
    });
  }
};

TEST_F(PCMultiPlayerScreenTest, ThreeItemsAndTheForcedChoicePressesNetworkGame) {
  struct Case {
    bool m_bSteam;
    bool m_bModified;
    bool m_bEnabled;
  };
  for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
    g_bSteamEnabled = c.m_bSteam;
    g_bFilesHaveBeenModified = c.m_bModified;
    ZymPtr<PCMP> p = Push();
    ASSERT_TRUE(p);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"MultiPlayer"}));
    ScrolledMenu* pMenu = Menu(p.Get());
    ASSERT_EQ(Rows(pMenu), (std::vector<std::string>{"Hotseat", "Local Match", "Network Game"}));
    // Play at this machine needs no Steam.
    EXPECT_TRUE(pMenu->GetItem(0)->IsEnabled());
    EXPECT_TRUE(pMenu->GetItem(1)->IsEnabled());
    EXPECT_EQ(pMenu->GetItem(2)->IsEnabled(), c.m_bEnabled);
    p = nullptr;
    while (m_pManager->GetStackSize() > 0) m_pManager->ScreenStackPop();
    Drain();
  }
  g_bSteamEnabled = true;
  g_bFilesHaveBeenModified = false;
  SetText(g_pszForceMultiplayerOption, "NETWORK GAME");
  ZymPtr<PCMP> p = Push();
  ASSERT_TRUE(p);
  Frame(p.Get());
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MultiPlayer"}));
  Frame(p.Get());
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MultiPlayer", "SteamMatchSetup"}));
  EXPECT_EQ(g_pszForceMultiplayerOption[0], '\0');
}

TEST_F(PCMultiPlayerScreenTest, WithoutSteamTheStartIsRetriedEvery1400Ms) {
  g_bSteamEnabled = false;
  ZymPtr<PCMP> p = Push();
  ASSERT_TRUE(p);
  Step(p.Get());
  EXPECT_EQ(PCMP::c_uSteamStartAttempts, 1u);
  const uint32_t first = m_uTime;
  while (m_uTime + 16 < first + PCMP::kSteamRetryMs) Step(p.Get());
  EXPECT_EQ(PCMP::c_uSteamStartAttempts, 1u);
  Step(p.Get());
  EXPECT_EQ(PCMP::c_uSteamStartAttempts, 2u);
  EXPECT_FALSE(g_bSteamEnabled);
  EXPECT_FALSE(Menu(p.Get())->GetItem(2)->IsEnabled());
  // "/NOSTEAM": never tried.
  g_bCheckForSteam = false;
  for (int i = 0; i < 200; ++i) Step(p.Get());
  EXPECT_EQ(PCMP::c_uSteamStartAttempts, 2u);
}

TEST_F(PCMultiPlayerScreenTest, InvitationsAreListedAndARankedOneIsDiscardedWithOneAlert) {
  onlinetest::Peer& fun = HostLobby(NetSteam::kStyle_JustForFun, NetSteam::kScheme_Pro);
  onlinetest::Peer& ranked = HostLobby(NetSteam::kStyle_Ranked, NetSteam::kScheme_Pro);
  const uint64_t funLobby = fun.Steam().GetLobbyID();
  ZymPtr<PCMP> p = Push();
  ASSERT_TRUE(p);
  // The ranked lobby's invitation reaches the Steam service and is dropped
  // at the next refresh, without an alert.
  Invite(ranked);
  ASSERT_TRUE(FramesUntil(p.Get(), [&] { return m_pMe->Impl().m_inviteCheck.m_lobby == 0; }));
  For(p.Get(), 2 * PCMP::kInvitationRefreshMs);
  EXPECT_EQ(m_pMe->Steam().GetNumGameInvitations(), 0u);
  EXPECT_TRUE(p->GetInvitations().empty());
  Invite(fun);
  ASSERT_TRUE(FramesUntil(p.Get(), [&] { return p->GetInvitations().size() == 1; }));
  For(p.Get(), 2 * PCMP::kInvitationRefreshMs);
  const std::string id = PCMP::InvitationIdentifier(fun.Id(), funLobby);
  EXPECT_EQ(id, onlinetest::Hex(fun.Id()) + onlinetest::Hex(funLobby));
  EXPECT_EQ(Rows(Menu(p.Get())), (std::vector<std::string>{"Hotseat", "Local Match", "Network Game", id}));
  EXPECT_EQ(m_pMe->Steam().GetNumGameInvitations(), 1u);
  EXPECT_EQ(m_pMe->Steam().GetInvitationLobbyID(0), funLobby);
  EXPECT_EQ(AlertCount(), 0);

  // The listed lobby turns ranked: the next refresh drops it, once alerted.
  fun.Use();
  fun.Steam().SetGameStyle(NetSteam::kStyle_Ranked);
  ASSERT_TRUE(RefreshStyle(p.Get(), funLobby, '0'));
  For(p.Get(), 3 * PCMP::kInvitationRefreshMs);
  EXPECT_EQ(Rows(Menu(p.Get())), (std::vector<std::string>{"Hotseat", "Local Match", "Network Game"}));
  EXPECT_TRUE(p->GetInvitations().empty());
  EXPECT_EQ(m_pMe->Steam().GetNumGameInvitations(), 0u);
  EXPECT_EQ(AlertsOf(PCMP::kRankedAlert), 1);
  EXPECT_EQ(TopAlertText(), "FEText.CantJoinRankedGame");
}

TEST_F(PCMultiPlayerScreenTest, PressingAnInvitationOpensTheJoinFormForItsLobby) {
  onlinetest::Peer& fun = HostLobby(NetSteam::kStyle_JustForFun, NetSteam::kScheme_Pro);
  const uint64_t lobby = fun.Steam().GetLobbyID();
  ZymPtr<PCMP> p = Push();
  ASSERT_TRUE(p);
  Invite(fun);
  ASSERT_TRUE(FramesUntil(p.Get(), [&] { return p->GetInvitations().size() == 1; }));
  ScrolledMenu* pMenu = Menu(p.Get());
  Press(pMenu, 3);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MultiPlayer", "SteamMatchSetup"}));
  EXPECT_EQ(SteamMatchSetup::g_uAutoLobbyID, lobby);
  EXPECT_EQ(m_pMe->Steam().GetNumGameInvitations(), 0u);
  SteamMatchSetup* pSetUp = Active<SteamMatchSetup>();
  ASSERT_NE(pSetUp, nullptr);
  EXPECT_EQ(pSetUp->GetMatchType(), 2u);
  EXPECT_EQ(RowOf(pSetUp->GetList()->pMenu(), "CreateLobby"), pSetUp->GetList()->pMenu()->CountItems());
}

TEST_F(PCMultiPlayerScreenTest, AnInvitationAcceptedInSteamIsJoinedUnlessItsLobbyIsRanked) {
  struct Case {
    NetSteam::GameStyleEnum m_eStyle;
    bool m_bJoins;
  };
  for (const Case& c : {Case{NetSteam::kStyle_Ranked, false}, Case{NetSteam::kStyle_JustForFun, true}}) {
    SCOPED_TRACE(int(c.m_eStyle));
    onlinetest::Peer& host = HostLobby(c.m_eStyle, NetSteam::kScheme_Pro);
    const uint64_t lobby = host.Steam().GetLobbyID();
    m_pMe->Use();
    LobbyService::Instance().SetPendingLobbyID(lobby);
    ZymPtr<PCMP> p = Push();
    ASSERT_TRUE(p);
    Frame(p.Get());
    Frame(p.Get());
    // After the countdown the lobby's data are asked for.
    EXPECT_FALSE(g_bRequestedLobbyDataFromExternalInvite);
    Frame(p.Get());
    EXPECT_TRUE(g_bRequestedLobbyDataFromExternalInvite || g_bRecievedLobbyDataFromExternalInvite);
    ASSERT_TRUE(FramesUntil(p.Get(), [&] { return LobbyService::Instance().GetPendingLobbyID() == 0; }));
    For(p.Get(), 2000);
    if (c.m_bJoins) {
      EXPECT_EQ(Stack(), (std::vector<std::string>{"MultiPlayer", "SteamMatchSetup"}));
      EXPECT_EQ(SteamMatchSetup::g_uAutoLobbyID, lobby);
      EXPECT_EQ(AlertsOf(PCMP::kRankedAlert), 0);
    } else {
      EXPECT_EQ(Stack(), (std::vector<std::string>{"MultiPlayer"}));
      EXPECT_EQ(AlertsOf(PCMP::kRankedAlert), 1);
      EXPECT_EQ(TopAlertText(), "FEText.CantJoinRankedGame");
    }
    EXPECT_FALSE(m_pMe->Steam().HasAcceptedInvitation());
    p = nullptr;
    while (m_pManager->GetStackSize() > 0) m_pManager->ScreenStackPop();
    Drain();
    XboxLiveMatchSetUp::HideSetUpAlerts();
    GenericScreen::HideAlertEx(PCMP::kRankedAlert);
  }
}

TEST_F(PCMultiPlayerScreenTest, AJoinRequestAcceptedInSteamReachesTheMenuThroughTheScreensService) {
  onlinetest::Peer& host = HostLobby(NetSteam::kStyle_JustForFun, NetSteam::kScheme_Pro);
  const uint64_t lobby = host.Steam().GetLobbyID();
  EXPECT_FALSE(OnlineService::Instance().HasAcceptedInvitation());
  host.Use();
  ASSERT_TRUE(host.Context().SendJoinRequest(m_pMe->Id(), lobby));
  m_pMe->Use();
  ASSERT_TRUE(FramesUntil(nullptr, [&] { return OnlineService::Instance().HasAcceptedInvitation(); }));
  EXPECT_EQ(g_Lobby->GetInvitationLobbyID(), lobby);
  // What the attract screen does with it.
  g_Lobby->SetPendingLobbyID(g_Lobby->GetInvitationLobbyID());
  ZymPtr<PCMP> p = Push();
  ASSERT_TRUE(p);
  ASSERT_TRUE(FramesUntil(p.Get(), [&] { return OnStack("SteamMatchSetup"); }));
  EXPECT_EQ(SteamMatchSetup::g_uAutoLobbyID, lobby);
  EXPECT_EQ(g_Lobby->GetPendingLobbyID(), 0u);
  EXPECT_FALSE(OnlineService::Instance().HasAcceptedInvitation());
}

// A lobby's game style is read whole, as its owner publishes it: the
// number alone or with its own label; anything else is no style (-1, as
// while the lobby's data have not arrived).
TEST(PCMultiPlayerScreenValues, TheGameStyleIsReadWholeAndTheItemNamesFriendThenLobby) {
  struct Case {
    const char* m_pValue;
    int32_t m_iStyle;
  };
  for (const Case& c : {Case{nullptr, -1},
                        Case{"", -1},
                        Case{"0", 0},
                        Case{"0 Ranked", 0},
                        Case{"1 JustforFun", 1},
                        Case{"2", 2},
                        Case{"2 Unknown", 2},
                        Case{"Private", -1},
                        Case{"-1", -1},
                        Case{"3", -1},
                        Case{"3 Unknown", -1},
                        Case{"12x", -1},
                        Case{"1x", -1},
                        Case{" 1", -1},
                        Case{"1 ", -1},
                        Case{"+1", -1},
                        Case{"01", -1},
                        Case{"0x1", -1},
                        Case{"1 JustForFun", -1},
                        Case{"1 Ranked", -1},
                        Case{"99999999999999", -1}})
    EXPECT_EQ(PCMP::ReadGameStyle(c.m_pValue), c.m_iStyle) << (c.m_pValue ? c.m_pValue : "(null)");
  EXPECT_EQ(PCMP::InvitationIdentifier(0x110000010000002Aull, 0x1860000000000003ull),
            "110000010000002a1860000000000003");
  EXPECT_EQ(PCMP::InvitationIdentifier(0xAB, 0), "ab0");
}

TEST_F(PCMultiPlayerScreenTest, TheGolfMainMenusMultiplayerButtonOffersHotSeatLocalAndNetworkPlay) {
  g_bSteamEnabled = true;
  MultiHotSeatScreen::c_uCurrentCourse = 2;
  MultiHotSeatScreen::c_bCourseSet = true;
  ZymPtr<RuvaFoyerScreen> pFoyer = PushFoyer();
  ASSERT_TRUE(pFoyer);
  // The button is pressed as a player presses it, once the foyer's buttons
  // are alive.
  for (int32_t i = 0; i < RuvaFoyerScreen::kInputCountdown; ++i) Frame(pFoyer.Get());
  ASSERT_EQ(pFoyer->GetInputCountdown(), 0);
  GridList* pGrid = pFoyer->GetGridList();
  ASSERT_NE(pGrid, nullptr);
  ASSERT_NE(pGrid->GetItem(1), nullptr);
  EXPECT_EQ(std::string(pGrid->GetItem(1)->GetIdentifier().c_str()), "Multi Player");
  pGrid->GetItem(1)->OnCross();
  Drain();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"RuvaFoyerScreen", "MultiPlayer"}));
  ZymPtr<PCMP> p(Active<PCMP>());
  ASSERT_TRUE(p);
  ScrolledMenu* pMenu = Menu(p.Get());
  ASSERT_EQ(Rows(pMenu), (std::vector<std::string>{"Hotseat", "Local Match", "Network Game"}));
  // Golf at this machine: the hot-seat set-up, started afresh.
  Press(pMenu, 0);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"RuvaFoyerScreen", "MultiPlayer", "MultiHotSeatScreen"}));
  EXPECT_EQ(MultiHotSeatScreen::c_uCurrentCourse, MultiHotSeatScreen::kRandomCourse);
  EXPECT_FALSE(MultiHotSeatScreen::c_bCourseSet);
  m_pManager->ScreenStackPop();
  Drain();
  ASSERT_EQ(Stack(), (std::vector<std::string>{"RuvaFoyerScreen", "MultiPlayer"}));
  // Teams of this machine, the computer's among them: the local match
  // set-up.
  p = ZymPtr<PCMP>(Active<PCMP>());
  ASSERT_TRUE(p);
  Press(Menu(p.Get()), 1);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"RuvaFoyerScreen", "MultiPlayer", "GameSetUp"}));
  m_pManager->ScreenStackPop();
  Drain();
  GameSetUp::ResetRemembered();
  ASSERT_EQ(Stack(), (std::vector<std::string>{"RuvaFoyerScreen", "MultiPlayer"}));
  // Network play: the Steam set-up.
  p = ZymPtr<PCMP>(Active<PCMP>());
  ASSERT_TRUE(p);
  Press(Menu(p.Get()), 2);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"RuvaFoyerScreen", "MultiPlayer", "SteamMatchSetup"}));
}

// The chooser had no way back but Escape: the golf menus' back arrow at the
// lower left, reached by Down past the last row and left by Up, goes back
// to the main menu by key and by click.
TEST_F(PCMultiPlayerScreenTest, TheBackArrowIsReachedFromTheRowsAndGoesBackToTheMainMenu) {
  g_bSteamEnabled = true;
  for (const bool bClick : {false, true}) {
    SCOPED_TRACE(bClick ? "click" : "keys");
    ZymPtr<RuvaFoyerScreen> pFoyer = PushFoyer();
    ASSERT_TRUE(pFoyer);
    ZymPtr<PCMP> p = Push();
    ASSERT_TRUE(p);
    ASSERT_EQ(Stack(), (std::vector<std::string>{"RuvaFoyerScreen", "MultiPlayer"}));
    ScrolledMenu* pMenu = Menu(p.Get());
    ASSERT_NE(nullptr, pMenu);
    ASSERT_NE(nullptr, p->GetRootWindow());
    auto* pBack = dynamic_cast<BackButton*>(p->GetRootWindow()->FindChild(BackButton::kIdentifier));
    ASSERT_NE(nullptr, pBack);
    pMenu->SetCursor(pMenu->CountItems() - 1);
    pMenu->OnDown();
    Drain();
    EXPECT_TRUE(pBack->HasCursorOver());
    pBack->OnUp();
    Drain();
    EXPECT_FALSE(pBack->HasCursorOver());
    EXPECT_NE(nullptr, BaseWindow::HasCursorOver(pMenu));
    if (bClick)
      pBack->OnLMB();
    else
      pBack->OnCross();
    Drain();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"RuvaFoyerScreen"}));
  }
}

TEST_F(PCMultiPlayerScreenTest, TheStartUpOptionsWalkFromTheGolfMainMenuToTheSteamSetUp) {
  g_bSteamEnabled = true;
  SetText(g_pszForceMainMenuOption, "MULTI PLAYER");
  SetText(g_pszForceMultiplayerOption, "NETWORK GAME");
  ZymPtr<RuvaFoyerScreen> pFoyer = PushFoyer();
  ASSERT_TRUE(pFoyer);
  // Nothing is pressed while the buttons are asleep: the update in which
  // they wake counts first, the next one presses.
  for (int32_t i = 0; i < RuvaFoyerScreen::kInputCountdown; ++i) {
    Frame(pFoyer.Get());
    EXPECT_EQ(Stack(), (std::vector<std::string>{"RuvaFoyerScreen"})) << "update " << i;
  }
  EXPECT_EQ(pFoyer->GetInputCountdown(), 0);
  EXPECT_EQ(RuvaFoyerScreen::c_uShortcutCountDown, 1u);
  EXPECT_STREQ(g_pszForceMainMenuOption, "MULTI PLAYER");
  Frame(pFoyer.Get());
  Drain();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"RuvaFoyerScreen", "MultiPlayer"}));
  EXPECT_EQ(g_pszForceMainMenuOption[0], '\0');
  ZymPtr<PCMP> p(Active<PCMP>());
  ASSERT_TRUE(p);
  ASSERT_TRUE(FramesUntil(
      p.Get(), [&] { return OnStack("SteamMatchSetup"); }, 10));
  EXPECT_EQ(Stack(), (std::vector<std::string>{"RuvaFoyerScreen", "MultiPlayer", "SteamMatchSetup"}));
  // Applied once: back on the main menu, nothing more is pressed.
  while (m_pManager->GetStackSize() > 1) m_pManager->ScreenStackPop();
  Drain();
  pFoyer = ZymPtr<RuvaFoyerScreen>(Active<RuvaFoyerScreen>());
  ASSERT_TRUE(pFoyer);
  for (int i = 0; i < 30; ++i) Frame(pFoyer.Get());
  EXPECT_EQ(Stack(), (std::vector<std::string>{"RuvaFoyerScreen"}));
}

TEST_F(PCMultiPlayerScreenTest, AForcedMainMenuChoiceMatchingNoButtonIsDropped) {
  SetText(g_pszForceMainMenuOption, "NETWORK");
  ZymPtr<RuvaFoyerScreen> pFoyer = PushFoyer();
  ASSERT_TRUE(pFoyer);
  for (int32_t i = 0; i < RuvaFoyerScreen::kInputCountdown + 4; ++i) Frame(pFoyer.Get());
  EXPECT_EQ(Stack(), (std::vector<std::string>{"RuvaFoyerScreen"}));
  EXPECT_EQ(g_pszForceMainMenuOption[0], '\0');
  EXPECT_EQ(RuvaFoyerScreen::c_uShortcutCountDown, 0u);
}

}  // namespace
}  // namespace setuptest
