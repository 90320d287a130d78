// The network error pop-up on a front end with the alert screen: an error
// raised in the front end shows "wfe" once the front end is quiet; after
// the answer every screen down to the lowest one that asked to go with an
// error is popped and the screen below is rebuilt, while a stack without
// such a screen is left as it was. The watch raises an error for a session
// that ended under a held handle and none for one already let go.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "XBase/ZymClock.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "flow/GameFlow.h"
#include "flow/GameFlowService.h"
#include "frontend/BaseScreen.h"
#include "frontend/FrontendMan.h"
#include "frontend/ScreenStack.h"
#include "game/base/ScopedGameInterface.h"
#include "game/frontend/TextTestSupport.h"
#include "game/widgets/WidgetsTestSupport.h"
#include "match/WiFiError.h"
#include "net/hAccount.h"
#include "net/hSession.h"
#include "net/net.h"
#include "net/tMatron.h"
#include "steamservice/api/LobbyServiceFallback.h"
#include "tasks/TaskMan.h"
#include "widgets/PopUp.h"
#include "widgets/basescreens/GenericScreen.h"

namespace wfetest {
namespace {

std::vector<std::string> g_built;

// A plain screen's descriptor that notes its builds; with bPopped it asks
// to go when a network error ends, as the connection screens do.
class Descriptor : public ScreenStack {
 public:
  Descriptor(const char* pName, bool bPopped) : ScreenStack(pName), m_bPopped(bPopped) {
    if (m_bPopped) WiFiError::Enpopificate(true);
  }
  ~Descriptor() override {
    if (m_bPopped) WiFiError::Enpopificate(false);
  }
  void Create() override {
    g_built.push_back(GetName());
    ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseScreen);
    BaseScreen* pScreen = pObject ? ZymFromPrimaryInterface<BaseScreen>(pObject.Get()) : nullptr;
    ASSERT_NE(pScreen, nullptr);
    pScreen->Initialize();
    TaskMan::c_pTheInstance->AddChild(FrontendMan::c_pTheInstance, pScreen);
    TaskMan::c_pTheInstance->m_bTreeChanged = 1;
  }

 private:
  bool m_bPopped;
};

class WiFiErrorTest : public texttest::TextFixture {
 protected:
  void SetUp() override {
    texttest::TextFixture::SetUp();
    if (HasFatalFailure()) return;
    PopUp::m_CurrentLevel = 0;
    GameFlow::ResetInputBlock();
    ZymPtr<XSpriteSetDescriptor> pSheet = widgettest::FrameSheet();
    LoadBundle("bundles:/Menus.bdl", {{"FE_menus", pSheet.Get()}});
    LoadMesh("MenuWipes", {{"Wipe", 0.5f}});
    // The game's flow in the front end, served to the areas below as the
    // program serves it.
    m_pFlow = ZymCreate<GameFlow>();
    m_pFlow->m_nState = GameFlow::kState_Frontend;
    m_pOldFlow = g_Flow.Register(&GameFlowService::Instance());
    WiFiError::Reset();
    g_built.clear();
  }
  void TearDown() override {
    GenericScreen::HideAlertEx("wfe");
    Drain();
    texttest::TextFixture::TearDown();
    g_Flow.Register(m_pOldFlow);
    m_pFlow = nullptr;
    WiFiError::Reset();
    PopUp::m_CurrentLevel = 0;
    GameFlow::ResetInputBlock();
    FrontendMan::g_iBlock[0] = 0;
    FrontendMan::g_iBlock[1] = 0;
  }
  void Push(const char* pName, bool bPopped = false) {
    m_pManager->ScreenStackPush(new Descriptor(pName, bPopped));
    m_pManager->ScreenStackForceTransition();
  }
  // Frames of the error machine and the task tree.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      WiFiError::Update();
      Drain();
    }
  }
  std::vector<std::string> Stack() const {
    std::vector<std::string> names;
    for (int32_t i = 0; i < m_pManager->GetStackSize(); ++i) names.push_back(m_pManager->GetStackEntry(i)->GetName());
    return names;
  }

  ZymPtr<GameFlow> m_pFlow;
  IGameFlow* m_pOldFlow = nullptr;
};

TEST_F(WiFiErrorTest, AnErrorInTheFrontEndPopsTheScreensThatAskedAndRebuildsTheOneBelow) {
  Push("Home");
  Push("Online", true);
  Push("Lobby");
  ASSERT_EQ(WiFiError::GetPopification(), 1);
  g_built.clear();

  // While the game flow is neither in the front end nor in a game (a load
  // runs) the alert waits.
  Push("Changing");
  m_pFlow->m_nState = GameFlow::kState_LoadingGame;
  WiFiError::SetError(WiFiError::kError_NotAvailable);
  WiFiError::SetError(WiFiError::kError_Sleep);
  EXPECT_TRUE(WiFiError::IsBusy());
  EXPECT_STREQ(WiFiError::GetError(), "FEText.Lobby.NotAvailable");
  Frames(3);
  EXPECT_FALSE(GenericScreen::IsInStack("wfe"));
  m_pFlow->m_nState = GameFlow::kState_Frontend;
  Frames(1);
  ASSERT_TRUE(GenericScreen::IsInStack("wfe"));
  EXPECT_EQ(Stack(), std::vector<std::string>({"Home", "Online", "Lobby", "Changing"}));

  g_built.clear();
  GenericScreen::SetOptionEx(1);
  Frames(3);
  EXPECT_FALSE(GenericScreen::IsInStack("wfe"));
  EXPECT_FALSE(WiFiError::IsBusy());
  EXPECT_EQ(Stack(), std::vector<std::string>({"Home"}));
  EXPECT_EQ(WiFiError::GetPopification(), 0);
  // No networked slot: the game flow was not asked to leave a game; the
  // screen below was rebuilt and input is free again.
  EXPECT_EQ(m_pFlow->m_nRequest, GameFlow::kRequest_None);
  ASSERT_FALSE(g_built.empty());
  EXPECT_EQ(g_built.back(), "Home");
  EXPECT_EQ(FrontendMan::g_iBlock[0], 0);
  EXPECT_EQ(FrontendMan::g_iBlock[1], 0);
}

TEST_F(WiFiErrorTest, TheSearchResultsHoldKeepsTheStackOnlyInInfrastructureMode) {
  Push("Home");
  Push("Online", true);
  struct Case {
    const char* m_pName;
    bool m_bInfra;
    std::vector<std::string> m_stack;
  };
  const Case cases[] = {
      {"infrastructure: the stack is left to the search results", true, {"Home", "Online"}},
      {"no network: the hold is dropped and the stack cleaned", false, {"Home"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    if (c.m_bInfra) {
      net::Startup(1);
      for (int i = 0; i < 64 && !net::matron.Get()->IsInState(net::tTask::kState_Open); ++i) net::Update();
    }
    WiFiError::g_hold_for_find_games = true;
    WiFiError::SetError(WiFiError::kError_NotAvailable);
    Frames(2);
    EXPECT_TRUE(GenericScreen::IsInStack("wfe"));
    GenericScreen::SetOptionEx(1);
    Frames(3);
    EXPECT_FALSE(WiFiError::IsBusy());
    EXPECT_EQ(Stack(), c.m_stack);
    EXPECT_EQ(WiFiError::g_hold_for_find_games, c.m_bInfra);
    if (c.m_bInfra) {
      net::Shutdown();
      for (int i = 0; i < 64 && !net::matron.IsDead(); ++i) net::Update();
      net::Update();
    }
    WiFiError::Reset();
  }
  WiFiError::g_hold_for_find_games = false;
}

TEST_F(WiFiErrorTest, WithoutAScreenThatAskedTheStackStaysAsItWas) {
  Push("Home");
  Push("Options");
  g_built.clear();
  WiFiError::SetError(WiFiError::kError_Sleep);
  Frames(2);
  ASSERT_TRUE(GenericScreen::IsInStack("wfe"));
  Frames(4);
  EXPECT_TRUE(WiFiError::IsBusy());
  GenericScreen::SetOptionEx(1);
  Frames(3);
  EXPECT_FALSE(WiFiError::IsBusy());
  EXPECT_EQ(Stack(), std::vector<std::string>({"Home", "Options"}));
  EXPECT_TRUE(g_built.empty());
}

TEST_F(WiFiErrorTest, AnErrorDuringANetworkedGameReturnsToTheFrontEndBeforeTheStackIsCleaned) {
  CommonGameData data;
  ZymPtr<TeamData> pLocal = ZymCreate<TeamData>();
  ZymPtr<TeamData> pRemote = ZymCreate<TeamData>();
  ASSERT_TRUE(data.AppendGameSlot(pLocal.Get(), 0, "here"));
  ASSERT_TRUE(data.AppendGameSlot(pRemote.Get(), 1, "there"));
  Push("Home");
  Push("Online", true);
  m_pFlow->m_nState = GameFlow::kState_InGame;
  WiFiError::SetError(WiFiError::kError_NotAvailable);
  Frames(1);
  ASSERT_TRUE(GenericScreen::IsInStack("wfe"));
  GenericScreen::SetOptionEx(1);
  Frames(1);
  EXPECT_EQ(m_pFlow->m_nRequest, GameFlow::kRequest_Frontend);
  EXPECT_EQ(FrontendMan::g_iBlock[0], 1);
  // Still in the game: the stack waits, input stays blocked.
  Frames(4);
  EXPECT_TRUE(WiFiError::IsBusy());
  EXPECT_EQ(Stack(), std::vector<std::string>({"Home", "Online"}));
  m_pFlow->m_nState = GameFlow::kState_Frontend;
  Frames(1);
  EXPECT_FALSE(WiFiError::IsBusy());
  EXPECT_EQ(Stack(), std::vector<std::string>({"Home"}));
  EXPECT_EQ(FrontendMan::g_iBlock[0], 0);
}

uint32_t g_now = 0;
uint32_t TestClock() { return g_now; }

TEST_F(WiFiErrorTest, TheWatchRaisesAnErrorForASessionEndedUnderAHeldHandleOnly) {
  ZymSetClockSource(&TestClock);
  net::Startup(1);
  for (int i = 0; i < 8; ++i) net::Update();
  net::hAccount account;
  net::hString name;
  name.Init("ann");
  account.Init(name, net::hString());
  account.SignIn();
  net::gamer.Init(account);
  for (int i = 0; i < 64 && !net::gamer.IsSignedIn(); ++i) {
    g_now += 100;
    net::Update();
  }
  ASSERT_TRUE(net::gamer.IsSignedIn());
  Frames(3);
  EXPECT_FALSE(WiFiError::IsBusy());

  // A session let go after it ended (a normal leave) raises nothing.
  net::session.Init(false);
  Frames(2);
  net::session.Kill();
  for (int i = 0; i < 8; ++i) net::Update();
  ASSERT_TRUE(net::session.IsDead());
  net::session.Done();
  Frames(3);
  EXPECT_FALSE(WiFiError::IsBusy());

  // One that ends while its handle is held is an error.
  net::session.Init(false);
  Frames(2);
  net::session.Kill();
  for (int i = 0; i < 8; ++i) net::Update();
  // The watch passes to the session step, which finds it ended.
  Frames(2);
  EXPECT_TRUE(WiFiError::IsBusy());
  EXPECT_STREQ(WiFiError::GetError(), "FEText.Lobby.NotAvailable");
  // The sequence lets go of the session; the layer's root goes on.
  Frames(1);
  EXPECT_FALSE(net::session.IsValid());
  EXPECT_FALSE(net::matron.IsDead());
  Frames(2);
  EXPECT_TRUE(GenericScreen::IsInStack("wfe"));
  GenericScreen::SetOptionEx(1);
  Frames(3);
  EXPECT_FALSE(WiFiError::IsBusy());
  net::Shutdown();
  for (int i = 0; i < 64 && !net::matron.IsDead(); ++i) net::Update();
  net::Update();
  ZymSetClockSource(nullptr);
}

// The online service as the watch sees it: its hub lost or not.
class HubLobby : public LobbyServiceFallback {
 public:
  bool HasLostHub() override { return m_bLost; }
  bool m_bLost = false;
};

// A hub lost under the network layer in infrastructure mode is the loss of
// the connection: the layer is shut down and "the connection to the network
// was lost" is shown, whether or not a gamer ever signed in (the Steam
// lobbies run without one) and before the session's own end could be taken
// for the game being no longer available. Without the layer, or with the
// hub there, nothing is raised.
TEST_F(WiFiErrorTest, AHubLostUnderTheNetworkLayerRaisesTheLostConnection) {
  ZymSetClockSource(&TestClock);
  Push("Home");
  HubLobby lobby;
  ScopedGameInterface<ILobbyService> use(g_LobbyService, &lobby);
  struct Case {
    const char* m_pName;
    bool m_bInfra;
    bool m_bSession;
    bool m_bLost;
    const char* m_pError;
  };
  const Case cases[] = {
      {"infrastructure, no session yet, hub lost", true, false, true, "Net.Err.Sleep"},
      {"infrastructure, a session held, hub lost", true, true, true, "Net.Err.Sleep"},
      {"infrastructure, the hub there", true, true, false, ""},
      {"no network layer, hub lost", false, false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    WiFiError::Reset();
    lobby.m_bLost = false;
    if (c.m_bInfra) {
      net::Startup(1);
      for (int i = 0; i < 64 && !net::matron.Get()->IsInState(net::tTask::kState_Open); ++i) net::Update();
    }
    if (c.m_bSession) net::session.Init(false);
    Frames(3);
    ASSERT_FALSE(WiFiError::IsBusy());
    lobby.m_bLost = c.m_bLost;
    // The session ends with the hub, as the lobby's members vanish.
    if (c.m_bSession && c.m_bLost) net::session.Kill();
    for (int i = 0; i < 8; ++i) net::Update();
    Frames(1);
    EXPECT_STREQ(WiFiError::GetError(), c.m_pError);
    EXPECT_EQ(WiFiError::IsBusy(), *c.m_pError != 0);
    if (*c.m_pError) {
      EXPECT_FALSE(net::IsInfra());
      // The layer's root winds down as the game's frames pump it.
      for (int i = 0; i < 64 && !GenericScreen::IsInStack("wfe"); ++i) {
        net::Update();
        Frames(1);
      }
      EXPECT_TRUE(GenericScreen::IsInStack("wfe"));
      GenericScreen::SetOptionEx(1);
      Frames(3);
      EXPECT_FALSE(WiFiError::IsBusy());
    }
    // With the layer down, the lost hub raises nothing more.
    EXPECT_FALSE(WiFiError::CheckHub());
    net::session.Done();
    net::Shutdown();
    for (int i = 0; i < 64 && !net::matron.IsDead(); ++i) net::Update();
    net::Update();
  }
  ZymSetClockSource(nullptr);
}

}  // namespace
}  // namespace wfetest
