// The connection choice, the online hub and the online entry over the older
// front end's layouts: the menus by network mode, the error pop-up's count
// held by the connection choice's stack entry, an ad hoc connection that
// ends in its failure message because the transport's socket is dead, the
// hub's game type hand-over and award fetch, the entry's set-ups, its back
// and its return to the profile step after a network error, and every
// class made by its class id with its base.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "MenusTestSupport.h"
#include "frontend/TextMan.h"
#include "game/base/ScopedGameInterface.h"
#include "online/OnlineFrontEndService.h"
#include "online/OnlineScreensService.h"
#include "online/WiFiFindSetupScreen.h"
#include "online/WiFiGameTypeSelectScreen.h"
#include "online/WiFiMatchDetailsScreen.h"
#include "online/api/IOnlineFrontEnd.h"
#include "profile/UserProfileMan.h"
#include "screens/foyer/AttractScreen.h"

namespace menustest {
namespace {

using Keys_t = std::vector<std::string>;
using Flags_t = std::vector<bool>;

class OnlineMenusTest : public MenusFixture {
 protected:
  WiFiSelectScreen* OpenSelect() {
    WiFiSelectScreen::ScreenStackPush();
    return Top<WiFiSelectScreen>();
  }
  WiFiMultiplayerScreen* OpenHub() {
    WiFiMultiplayerScreen::ScreenStackPush();
    return Top<WiFiMultiplayerScreen>();
  }
};

TEST_F(OnlineMenusTest, TheConnectionChoiceOffersWhatTheNetworkModeAllows) {
  struct Case {
    int mode;  // 0 none, 1 infrastructure, -1 ad hoc
    Keys_t keys;
    Flags_t enabled;
  };
  const Case cases[] = {
      {0, {"Net.Opt.Adhoc", "Net.Opt.Infra", "Net.Opt.DisNil"}, {true, true, false}},
      {1, {"Net.Opt.Adhoc", "Net.Opt.Infra", "Net.Opt.DisInfra"}, {false, true, true}},
      {-1, {"Net.Opt.Adhoc", "Net.Opt.Infra", "Net.Opt.DisAdhoc"}, {true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    if (c.mode == 1) SignIn();
    if (c.mode == -1) net::Startup(0);
    ASSERT_EQ(net::GetMode(), c.mode);
    WiFiSelectScreen* pSelect = OpenSelect();
    ASSERT_NE(pSelect, nullptr);
    ScrolledMenu* pMenu = MenuOf(WiFiSelectScreen::kListName);
    EXPECT_EQ(Keys(pMenu), c.keys);
    EXPECT_EQ(Enabled(pMenu), c.enabled);
    auto* pBox = dynamic_cast<ListBox*>(pSelect->GetRootWindow()->FindChild(WiFiSelectScreen::kListName));
    ASSERT_NE(pBox, nullptr);
    EXPECT_STREQ(pBox->GetTitleKey().c_str(), "WiFi.Hdr.Select");
    // The active mode's own item opens the hub at once.
    if (c.mode != 0) {
      Choose(pMenu, c.mode == 1 ? 1 : 0);
      EXPECT_EQ(Stack(), Keys_t({"WiFiSelectScreen", "WiFiMultiplayerScreen"}));
    }
    while (m_pManager->GetStackSize() > 0) m_pManager->ScreenStackPop();
    Drain();
    net::Shutdown();
    for (int i = 0; i < 256 && !net::matron.IsDead(); ++i) net::Update();
  }
}

TEST_F(OnlineMenusTest, TheConnectionChoiceHoldsOneShareOfTheErrorPopUpsCountWhileItsEntryExists) {
  const int32_t before = WiFiError::GetPopification();
  WiFiSelectScreen::ScreenStackPush();
  EXPECT_EQ(WiFiError::GetPopification(), before + 1);
  WiFiMultiplayerScreen::ScreenStackPush();
  Top<WiFiMultiplayerScreen>();
  EXPECT_EQ(WiFiError::GetPopification(), before + 1);
  m_pManager->ScreenStackPop();
  m_pManager->ScreenStackPop();
  Drain();
  EXPECT_EQ(WiFiError::GetPopification(), before);
}

TEST_F(OnlineMenusTest, AnAdhocConnectionEndsInItsFailureMessageAndTheMenuAsBefore) {
  WiFiSelectScreen* pSelect = OpenSelect();
  ASSERT_NE(pSelect, nullptr);
  // "No" starts nothing.
  pSelect->OnConAdhoc();
  EXPECT_EQ(AlertText(), "Net.Req.ConAdhoc");
  EXPECT_EQ(AlertId(), "wfss");
  Answer(2);
  Run(pSelect);
  EXPECT_EQ(AlertCount(), 0);
  EXPECT_FALSE(pSelect->IsBusy());
  EXPECT_EQ(net::GetMode(), 0);

  pSelect->OnConAdhoc();
  Answer(1);
  Run(pSelect);
  // The transport's socket is dead from the start: the layer is shut down
  // again and the failure is said.
  for (int i = 0; i < 8 && AlertText() != "Net.Err.ConAdhoc"; ++i) Run(pSelect);
  EXPECT_EQ(AlertText(), "Net.Err.ConAdhoc");
  EXPECT_FALSE(net::IsAdhoc());
  // Circle while the message waits does not leave.
  pSelect->OnCancel();
  Drain();
  EXPECT_EQ(Stack(), Keys_t({"WiFiSelectScreen"}));
  Answer(1);
  Run(pSelect);
  EXPECT_FALSE(pSelect->IsBusy());
  EXPECT_EQ(AlertCount(), 0);
  EXPECT_EQ(Keys(MenuOf(WiFiSelectScreen::kListName)), Keys_t({"Net.Opt.Adhoc", "Net.Opt.Infra", "Net.Opt.DisNil"}));
  EXPECT_EQ(Stack(), Keys_t({"WiFiSelectScreen"}));
}

TEST_F(OnlineMenusTest, AFailedInfrastructureConnectionLeavesTheScreenIdleAndTheProfileNotOnline) {
  UserProfileMan::GetCurrent()->SetIsOnlineProfile(false);
  WiFiSelectScreen* pSelect = OpenSelect();
  ASSERT_NE(pSelect, nullptr);
  pSelect->OnConInfra();
  for (int i = 0; i < 10 && !net::IsInfra(); ++i) Run(pSelect);
  ASSERT_TRUE(net::IsInfra());
  // The service root closes while it opens: the account service reports
  // the failure and its disconnection, each answered.
  net::matron.Kill();
  for (int i = 0; i < 2000 && pSelect->IsBusy(); ++i) {
    Now() += 100;
    Run(pSelect);
    if (AlertId() == WiFiUtils::kAlert) Answer(1);
  }
  EXPECT_FALSE(pSelect->IsBusy());
  EXPECT_FALSE(WiFiSelectScreen::GetAccountFlag());
  EXPECT_FALSE(UserProfileMan::GetCurrent()->GetIsOnlineProfile());
  EXPECT_EQ(Stack(), Keys_t({"WiFiSelectScreen"}));
  EXPECT_EQ(Keys(MenuOf(WiFiSelectScreen::kListName)).back(), "Net.Opt.DisNil");
}

TEST_F(OnlineMenusTest, DisconnectingInfrastructureSignsOutThroughTheAccountServiceAndRebuildsTheMenu) {
  UserProfileMan::SetIsOnlineProfile(true);
  UserProfileMan::GetCurrent()->SetNeedsSaved(false);
  WiFiSelectScreen::ScreenStackPush();
  ZymPtr<WiFiSelectScreen> pSelect(Top<WiFiSelectScreen>());
  ASSERT_TRUE(pSelect);
  pSelect->OnConInfra();
  for (int i = 0; i < 2000 && pSelect->IsBusy(); ++i) {
    Now() += 100;
    Run(pSelect.Get());
  }
  ASSERT_EQ(Stack(), Keys_t({"WiFiSelectScreen", "WiFiMultiplayerScreen"}));
  m_pManager->ScreenStackPop();
  pSelect = Top<WiFiSelectScreen>();
  ASSERT_TRUE(pSelect);
  EXPECT_EQ(Keys(MenuOf(WiFiSelectScreen::kListName)).back(), "Net.Opt.DisInfra");
  pSelect->OnDisInfra();
  // The account service asks (its own alert) and signs out on Yes.
  for (int i = 0; i < 2000 && pSelect->IsBusy(); ++i) {
    Now() += 100;
    Run(pSelect.Get());
    if (AlertId() == WiFiUtils::kAlert) Answer(1);
  }
  EXPECT_FALSE(pSelect->IsBusy());
  EXPECT_FALSE(net::IsInfra());
  EXPECT_EQ(Keys(MenuOf(WiFiSelectScreen::kListName)).back(), "Net.Opt.DisNil");
}

TEST_F(OnlineMenusTest, DisconnectingAdhocAsksFirstAndAcknowledges) {
  net::Startup(0);
  WiFiSelectScreen* pSelect = OpenSelect();
  ASSERT_NE(pSelect, nullptr);
  pSelect->OnDisAdhoc();
  EXPECT_EQ(AlertText(), "Net.Req.DisAdhoc");
  Answer(1);
  Run(pSelect);
  for (int i = 0; i < 8 && AlertText() != "Net.Ack.DisAdhoc"; ++i) Run(pSelect);
  EXPECT_EQ(AlertText(), "Net.Ack.DisAdhoc");
  EXPECT_EQ(net::GetMode(), 0);
  Answer(2);
  Run(pSelect);
  EXPECT_EQ(AlertCount(), 0);
  EXPECT_EQ(Keys(MenuOf(WiFiSelectScreen::kListName)).back(), "Net.Opt.DisNil");
}

TEST_F(OnlineMenusTest, TheHubOffersBoardsAwardsAndDownloadsOnlyInInfrastructureMode) {
  struct Case {
    bool bInfra;
    const char* title;
    Keys_t keys;
  };
  const Case cases[] = {
      {false, "WiFi.Hdr.AdhocMultiplayer", {"WiFi.Opt.HostGame", "WiFi.Opt.FindGame"}},
      {true,
       "WiFi.Hdr.InfraMultiplayer",
       {"WiFi.Opt.HostGame", "WiFi.Opt.FindGame", "WiFi.Opt.Boards", "WiFi.Opt.Awards", "WiFi.Hdr.Downloads"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    if (c.bInfra) SignIn();
    // Held: the search results pushed over it end the screen.
    ZymPtr<WiFiMultiplayerScreen> pHub(OpenHub());
    ASSERT_TRUE(pHub);
    ScrolledMenu* pMenu = MenuOf(WiFiMultiplayerScreen::kListName);
    EXPECT_EQ(Keys(pMenu), c.keys);
    auto* pBox = dynamic_cast<ListBox*>(pHub->GetRootWindow()->FindChild(WiFiMultiplayerScreen::kListName));
    ASSERT_NE(pBox, nullptr);
    EXPECT_STREQ(pBox->GetTitleKey().c_str(), c.title);
    // Finding a game asks for the game type only in infrastructure mode.
    Choose(pMenu, 1);
    if (c.bInfra) {
      EXPECT_NE(pHub->GetGameTypePopup(), nullptr);
      EXPECT_EQ(Stack(), Keys_t({"WiFiMultiplayerScreen"}));
      pHub->GetGameTypePopup()->OnCancel();
      Run(pHub.Get());
      EXPECT_EQ(pHub->GetGameTypePopup(), nullptr);
      EXPECT_EQ(Stack(), Keys_t({"WiFiMultiplayerScreen"}));
    } else {
      // Ad hoc: the search results at once.
      EXPECT_EQ(pHub->GetGameTypePopup(), nullptr);
      EXPECT_EQ(Stack(), Keys_t({"WiFiMultiplayerScreen", "WiFiFindGamesScreen"}));
    }
    ClearStack();
  }
}

TEST_F(OnlineMenusTest, TheGameTypeChosenOpensTheHostOrSearchSetUpOfThatType) {
  SignIn();
  struct Case {
    bool bHost;
    int32_t answer;  // pop-up result: 0 cancel, type + 1
    Keys_t stack;
  };
  const Case cases[] = {
      {true, 0, {"WiFiMultiplayerScreen"}},
      {true, 1, {"WiFiMultiplayerScreen", "WiFiHostSetupScreen"}},
      {true, 3, {"WiFiMultiplayerScreen", "WiFiHostSetupScreen"}},
      {false, 0, {"WiFiMultiplayerScreen"}},
      {false, 2, {"WiFiMultiplayerScreen", "WiFiFindSetupScreen"}},
      {false, 3, {"WiFiMultiplayerScreen", "WiFiFindSetupScreen"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bHost) + " " + std::to_string(c.answer));
    // Held: a push from its step ends the screen at once.
    ZymPtr<WiFiMultiplayerScreen> pHub(OpenHub());
    ASSERT_TRUE(pHub);
    if (c.bHost)
      pHub->OnHostGame();
    else
      pHub->OnFindGame();
    WiFiGameTypeSelectScreen* pPopup = pHub->GetGameTypePopup();
    ASSERT_NE(pPopup, nullptr);
    // Nothing happens while the pop-up waits.
    Run(pHub.Get(), 2);
    EXPECT_EQ(pHub->GetGameTypePopup(), pPopup);
    switch (c.answer) {
      case 0:
        pPopup->OnCancel();
        break;
      case 1:
        pPopup->OnDeathmatch();
        break;
      case 2:
        pPopup->OnFort();
        break;
      default:
        pPopup->OnRopeRace();
        break;
    }
    Drain();
    Run(pHub.Get());
    EXPECT_EQ(pHub->GetGameTypePopup(), nullptr);
    EXPECT_FALSE(pHub->IsBusy());
    EXPECT_EQ(Stack(), c.stack);
    // The set-up pushed carries the game type chosen.
    if (c.stack.size() == 2 && c.bHost) {
      auto* pHost = Top<WiFiHostSetupScreen>();
      ASSERT_NE(pHost, nullptr);
      EXPECT_EQ(pHost->GetGameType(), uint32_t(c.answer - 1));
    } else if (c.stack.size() == 2) {
      auto* pFind = Top<WiFiFindSetupScreen>();
      ASSERT_NE(pFind, nullptr);
      EXPECT_EQ(pFind->GetGameType(), uint32_t(c.answer - 1));
    }
    ClearStack();
  }
}

TEST_F(OnlineMenusTest, TheAwardFetchAsksFirstThenOpensTheSixteenBoards) {
  SignIn();
  // Held: the push of the award boards ends the screen at once.
  ZymPtr<WiFiMultiplayerScreen> pHub(OpenHub());
  ASSERT_TRUE(pHub);
  pHub->OnAwards();
  EXPECT_EQ(AlertText(), "WiFi.Req.Awards");
  Answer(2);
  Run(pHub.Get());
  EXPECT_FALSE(pHub->IsBusy());
  for (int32_t i = 0; i < WiFiMultiplayerScreen::kAwardBoards; ++i) EXPECT_FALSE(pHub->GetViewer(i).IsValid()) << i;

  pHub->OnAwards();
  Answer(1);
  Run(pHub.Get());
  EXPECT_EQ(AlertText(), "WiFi.Pen.Awards");
  for (int32_t i = 0; i < WiFiMultiplayerScreen::kAwardBoards; ++i) {
    EXPECT_TRUE(pHub->GetViewer(i).IsValid()) << i;
    EXPECT_STREQ(pHub->GetName(i).c_str(), TextMan::GetText(WiFiMultiplayerScreen::kAwardHeaders[i]).c_str()) << i;
  }
  for (int i = 0; i < 64 && pHub->IsBusy(); ++i) Run(pHub.Get());
  EXPECT_FALSE(pHub->IsBusy());
  EXPECT_EQ(AlertCount(), 0);
  // Without a statistics server no board is dead: all sixteen open, empty.
  EXPECT_EQ(Stack(), Keys_t({"WiFiMultiplayerScreen", "Board Awards"}));
}

TEST_F(OnlineMenusTest, TheHubsBoardsAndDownloadsOpenTheirScreens) {
  SignIn();
  WiFiMultiplayerScreen* pHub = OpenHub();
  ASSERT_NE(pHub, nullptr);
  pHub->OnBoards();
  EXPECT_EQ(Stack(), Keys_t({"WiFiMultiplayerScreen", "Board Select"}));
  m_pManager->ScreenStackPop();
  pHub = Top<WiFiMultiplayerScreen>();
  ASSERT_NE(pHub, nullptr);
  pHub->OnDownloads();
  EXPECT_EQ(Stack().size(), 2u);
  EXPECT_NE(Stack().back(), "WiFiMultiplayerScreen");
}

TEST_F(OnlineMenusTest, TheOnlineEntryOpensEachSetUpAndTheCustomOneOnce) {
  XboxLiveScreen::ScreenStackPush();
  // Held: the set-up pushed over it ends the screen.
  ZymPtr<XboxLiveScreen> pEntry(Top<XboxLiveScreen>());
  ASSERT_TRUE(pEntry);
  ScrolledMenu* pMenu = MenuOf(XboxLiveScreen::kListName);
  EXPECT_EQ(Keys(pMenu), Keys_t({"FEText.QuickMatch", "FEText.CustomMatch"}));
  EXPECT_EQ(Rows(pMenu), Keys_t({"Quick Match", "Custom Match"}));
  Choose(pMenu, 1);
  EXPECT_EQ(Stack(), Keys_t({"XboxLive", "CustomMatchSetUp"}));
  EXPECT_TRUE(pEntry->HasPushedCustomMatch());
  // The custom set-up is pushed once only; the quick one still opens.
  pEntry->OnCustomMatch();
  EXPECT_EQ(Stack(), Keys_t({"XboxLive", "CustomMatchSetUp"}));
  pEntry->OnQuickMatch();
  EXPECT_EQ(Stack(), Keys_t({"XboxLive", "CustomMatchSetUp", "QuickMatchSetUp"}));
  ClearStack();

  // The quick match row of a fresh entry opens the quick set-up.
  XboxLiveScreen::ScreenStackPush();
  ASSERT_NE(Top<XboxLiveScreen>(), nullptr);
  Choose(MenuOf(XboxLiveScreen::kListName), 0);
  EXPECT_EQ(Stack(), Keys_t({"XboxLive", "QuickMatchSetUp"}));
}

TEST_F(OnlineMenusTest, BackFromTheOnlineEntryLeavesItAndTheMenuUnderItAndClearsTheReturnScreen) {
  WiFiSelectScreen::ScreenStackPush();
  WiFiSelectScreen::ScreenStackPush();
  XboxLiveScreen::ScreenStackPush();
  XboxLiveScreen* pEntry = Top<XboxLiveScreen>();
  ASSERT_NE(pEntry, nullptr);
  m_pData->SetReturnScreen(13);
  pEntry->OnBack();
  Drain();
  EXPECT_EQ(Stack(), Keys_t({"WiFiSelectScreen"}));
  EXPECT_EQ(m_pData->GetReturnScreen(), 0u);
}

TEST_F(OnlineMenusTest, AnErrorSeenOnTheOnlineEntryTakesTheFrontEndBackToTheProfileStep) {
  WiFiSelectScreen::ScreenStackPush();
  XboxLiveScreen::ScreenStackPush();
  ZymPtr<XboxLiveScreen> pEntry(Top<XboxLiveScreen>());
  ASSERT_TRUE(pEntry);
  const bool bSkip = AttractScreen::g_skip;
  const bool bLeave = AttractScreen::g_leave;
  AttractScreen::g_skip = false;
  AttractScreen::g_leave = false;
  m_pData->SetReturnScreen(13);
  WiFiError::SetError(WiFiError::kError_Sleep);
  pEntry->LogicUpdate(16);
  EXPECT_TRUE(pEntry->HasSeenError());
  EXPECT_EQ(Stack().size(), 2u);
  WiFiError::Reset();
  pEntry->LogicUpdate(32);
  Drain();
  EXPECT_FALSE(pEntry->HasSeenError());
  EXPECT_TRUE(AttractScreen::g_skip);
  EXPECT_TRUE(AttractScreen::g_leave);
  EXPECT_EQ(m_pData->GetReturnScreen(), 0u);
  // The attract screen is not shown again: the profile step opens instead.
  for (const std::string& name : Stack()) {
    EXPECT_NE(name, "XboxLive");
    EXPECT_NE(name, "WiFiSelectScreen");
  }
  AttractScreen::g_skip = bSkip;
  AttractScreen::g_leave = bLeave;
}

TEST_F(OnlineMenusTest, TheOlderMenusReachTheOnlineEntryAndTheConnectionChoiceThroughTheOnlineScreens) {
  ScopedGameInterface<IOnlineScreens> useOnline(g_OnlineScreens, &OnlineScreensService::Instance());
  g_OnlineScreens->PushConnectionChoiceScreen();
  EXPECT_NE(Top<WiFiSelectScreen>(), nullptr);
  g_OnlineScreens->PushOnlineEntryScreen();
  EXPECT_NE(Top<XboxLiveScreen>(), nullptr);
  EXPECT_EQ(Stack(), Keys_t({"WiFiSelectScreen", "XboxLive"}));
}

TEST_F(OnlineMenusTest, TheSocialOperationsRebuildTheStackOfAnAcceptedMatchThroughTheOnlineFrontEnd) {
  ScopedGameInterface<IOnlineFrontEnd> useOnline(g_OnlineFrontEnd, &OnlineFrontEndService::Instance());
  g_OnlineFrontEnd->PushConnectionChoice();
  g_OnlineFrontEnd->PushOnlineHub();
  g_OnlineFrontEnd->PushOpenLobby();
  EXPECT_EQ(Stack(), Keys_t({"WiFiSelectScreen", "WiFiMultiplayerScreen", "WiFiLobbyScreen"}));
}

// On the fixture: the classes are made only once the game's classes are
// registered, which the fixture's set-up does (whatever test runs first).
TEST_F(OnlineMenusTest, EachMenuClassIsMadeByItsClassIdWithItsBase) {
  struct Case {
    const char* name;
    const _GUID& id;
    ZymClass* pClass;
    bool (*isIt)(IUnknown*);
    // The two pop-ups are list boxes opened over a screen.
    ZymClass* pBase = BaseScreen_GetRegistrationClass();
  };
  const Case cases[] = {
      {"WiFiSelectScreen", CLSID_WiFiSelectScreen, WiFiSelectScreen_GetRegistrationClass(),
       [](IUnknown* p) { return ZymFromPrimaryInterface<WiFiSelectScreen>(p) != nullptr; }},
      {"WiFiMultiplayerScreen", CLSID_WiFiMultiplayerScreen, WiFiMultiplayerScreen_GetRegistrationClass(),
       [](IUnknown* p) { return ZymFromPrimaryInterface<WiFiMultiplayerScreen>(p) != nullptr; }},
      {"XboxLiveScreen", CLSID_XboxLiveScreen, XboxLiveScreen_GetRegistrationClass(),
       [](IUnknown* p) { return ZymFromPrimaryInterface<XboxLiveScreen>(p) != nullptr; }},
      {"WiFiHostSetupScreen", CLSID_WiFiHostSetupScreen, WiFiHostSetupScreen_GetRegistrationClass(),
       [](IUnknown* p) { return ZymFromPrimaryInterface<WiFiHostSetupScreen>(p) != nullptr; }},
      {"WiFiGameTypeSelectScreen", CLSID_WiFiGameTypeSelectScreen, WiFiGameTypeSelectScreen_GetRegistrationClass(),
       [](IUnknown* p) { return ZymFromPrimaryInterface<WiFiGameTypeSelectScreen>(p) != nullptr; },
       PopUpListBox_GetRegistrationClass()},
      {"WiFiMatchDetailsScreen", CLSID_WiFiMatchDetailsScreen, WiFiMatchDetailsScreen_GetRegistrationClass(),
       [](IUnknown* p) { return ZymFromPrimaryInterface<WiFiMatchDetailsScreen>(p) != nullptr; },
       PopUpListBox_GetRegistrationClass()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.pClass, nullptr);
    EXPECT_EQ(c.pClass->GetBase(), c.pBase);
    ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(c.id);
    ASSERT_TRUE(pObject);
    EXPECT_TRUE(c.isIt(pObject.Get()));
  }
}

}  // namespace
}  // namespace menustest
