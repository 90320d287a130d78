// The game flow: its start (bundles, language, the wait before the front
// end), every request in every state (next state and the calls made, seen
// through the stand-ins of the areas above it and the engine's application
// base), the 100-step loads into a game and back, the pending
// front-end request of a networked match, request replacement and the
// quit, the theme after a war-zone game, the single-player chain and the
// home menu; the flow's service for the areas above, with and without a
// game flow and a loading screen.
#include <algorithm>
#include <cstddef>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

#include "FlowTestSupport.h"
#include "GameFlowTestSupport.h"
#include "core/GameOptions.h"
#include "flow/Credits.h"
#include "flow/GameFlowService.h"
#include "flow/PauseUtil.h"
#include "flow/api/GameFlowFallback.h"
#include "input/PlayerMan.h"
#include "input/ReplayMan.h"
#include "input/VPadStatus.h"
#include "profile/UserProfileMan.h"
#include "visuals/Dizudive.h"

using namespace gameflowtest;
using Strings = std::vector<std::string>;
using flowtest::Logged;

namespace {

// Whether the log has the texts in this order.
bool InOrder(const std::string& log, const Strings& texts) {
  size_t at = 0;
  for (const std::string& t : texts) {
    at = log.find(t, at);
    if (at == std::string::npos) return false;
    at += t.size();
  }
  return true;
}

class GameFlowTest : public GameFlowFixture {
 protected:
  void SetUp() override {
    GameFlowFixture::SetUp();
    UserProfileMan::Init();
    GameOptions::SetFrontEndOptions(1);
    GameOptions::SetLoadReplay(0);
  }
  void TearDown() override {
    GameOptions::SetFrontEndOptions(0);
    GameFlowFixture::TearDown();
    UserProfileMan::Kill();
  }
  // A game flow that has come up to the front end.
  GameFlow* ToFrontend() {
    GameFlow* p = MakeGameFlow();
    Steps(101);
    EXPECT_EQ(p->m_nState, GameFlow::kState_Frontend);
    g_Calls.clear();
    return p;
  }
  // A game flow with a game running.
  GameFlow* ToGame() {
    GameFlow* p = ToFrontend();
    p->ChangeStateRequest(GameFlow::kRequest_LoadGame);
    Steps(101);
    EXPECT_EQ(p->m_nState, GameFlow::kState_InGame);
    g_Calls.clear();
    return p;
  }
};

TEST_F(GameFlowTest, InitializeLoadsTheTempBundleAndTheLanguage) {
  // The cosmetics store whose explosion pack the flow loads.
  Dizudive store;
  GameFlow* p = nullptr;
  const std::string log = Logged([&] { p = MakeGameFlow(); });
  EXPECT_EQ(g_Calls, (Strings{"language"}));
  // The bundle and the pack do not exist here: their failed loads are
  // logged, and the bundle is not tried again.
  EXPECT_TRUE(
      InOrder(log, {"bundles:/Temp.bdl did not load", "TexturePack: cannot open common:/Landscape/Explosions.Oru"}))
      << log;
  EXPECT_EQ(p->m_nState, GameFlow::kState_Initialising);
  EXPECT_EQ(p->m_nLoadedBundles, GameFlow::kTempBundle);
  EXPECT_EQ(p->m_nPendingMovie, -1);
}

// What the areas below the game flow reach it through: the game flow while
// one exists, else the answers of an unregistered interface.
TEST_F(GameFlowTest, TheServiceForwardsToTheGameFlowAndThePause) {
  GameFlowService& service = GameFlowService::Instance();
  EXPECT_EQ(&service, &GameFlowService::Instance());
  uint32_t state = 99;
  EXPECT_FALSE(service.GetState(state));
  EXPECT_EQ(state, 99u);
  EXPECT_FALSE(service.IsModalScreenOpen());
  service.ChangeStateRequest(GameFlow::kRequest_Quit);
  service.SetPendingMovie(4);
  service.UpdateHomeScreen();

  GameFlow* p = MakeGameFlow();
  EXPECT_TRUE(service.GetState(state));
  EXPECT_EQ(state, 1u);
  p->AddModal();
  EXPECT_TRUE(service.IsModalScreenOpen());
  p->RemoveModal();
  EXPECT_FALSE(service.IsModalScreenOpen());
  service.SetPendingMovie(4);
  EXPECT_EQ(p->m_nPendingMovie, 4);
  service.ChangeStateRequest(GameFlow::kRequest_Quit);
  EXPECT_EQ(p->m_nRequest, GameFlow::kRequest_Quit);
  p->m_nHomeState = GameFlow::kHome_Open;
  service.UpdateHomeScreen();
  EXPECT_EQ(CallsStartingWith("home menu"), Strings{"home menu"});
  EXPECT_FALSE(service.IsPaused());
  PauseUtil::g_refs = 1;
  EXPECT_TRUE(service.IsPaused());
  PauseUtil::g_refs = 0;
}

TEST_F(GameFlowTest, TheFrontEndComesUpOneHundredStepsAfterItsLoadStarts) {
  GameFlow* p = MakeGameFlow();
  g_Calls.clear();
  const std::string log = Logged([&] { Step(); });
  EXPECT_EQ(p->m_nState, GameFlow::kState_LoadingFrontend);
  EXPECT_EQ(m_pLoad->m_bHold, 1);
  EXPECT_EQ(g_Calls, (Strings{"theme resources 19"}));
  EXPECT_TRUE(InOrder(log, {"bundles:/SuperBundle.bdl", "bundles:/FrontEnd.bdl", "bundles:/RuvaFrontendScreens.bdl"}))
      << log;
  ASSERT_TRUE(p->GetTVNoise());
  auto* pNoise = static_cast<flowtest::FakeInstance*>(p->GetTVNoise());
  EXPECT_EQ(pNoise->m_Name, "TVNoise");
  EXPECT_EQ(pNoise->m_nScene, 15);
  EXPECT_EQ(pNoise->GetScale().x, 0.0f);
  EXPECT_EQ(p->m_nLoadedBundles, GameFlow::kTempBundle | GameFlow::kSuperBundle | GameFlow::kFrontendBundle |
                                     GameFlow::kRuvaFrontendScreensBundle);
  g_Calls.clear();
  Steps(99);
  EXPECT_EQ(p->m_nState, GameFlow::kState_LoadingFrontend);
  EXPECT_TRUE(g_Calls.empty());
  Step();
  EXPECT_EQ(p->m_nState, GameFlow::kState_Frontend);
  EXPECT_EQ(Children(), (Strings{"PlayerMan", "FrontEndParserMan", "FrontendBackground", "FrontendMan"}));
  EXPECT_EQ(CallsStartingWith("attract"), Strings{"attract"});
  EXPECT_EQ(CallsStartingWith("frontend camera"), Strings{"frontend camera"});
  EXPECT_TRUE(p->GetFrontendMan());
}

TEST_F(GameFlowTest, WithoutTheFrontEndATestGameLoads) {
  GameOptions::SetFrontEndOptions(0);
  GameFlow* p = MakeGameFlow();
  Step();
  EXPECT_EQ(p->m_nState, GameFlow::kState_LoadingGame);
  EXPECT_EQ(m_pLoad->m_bHold, 0);
  EXPECT_EQ(p->m_nWaitUntil, 101u);
  Steps(100);
  EXPECT_EQ(p->m_nState, GameFlow::kState_InGame);
}

TEST_F(GameFlowTest, AFailedTVNoiseInstanceIsNotHeld) {
  flowtest::FakeResources::s_bFail = true;
  GameFlow* p = MakeGameFlow();
  Step();
  EXPECT_FALSE(p->GetTVNoise());
  EXPECT_EQ(p->m_nState, GameFlow::kState_LoadingFrontend);
}

// Each request in each state: the state after the step, the wait, and the
// calls made on the way (the resets after every processed request left
// out).
struct RequestCase {
  uint32_t state;
  uint32_t request;
  uint32_t next;
  bool bWaits;
  Strings calls;
};

TEST_F(GameFlowTest, EveryRequestInEveryStateGivesItsNextStateAndCalls) {
  const Strings none;
  const Strings quit{"net reset 5", "kill matron", "net shutdown", "kill alerts", "random landscape reset"};
  const RequestCase cases[] = {
      // Back to the front end: from a game, the test area, the credits, the
      // game-share pages and a finished single-player chain only.
      {3, 1, 3, false, none},
      {5, 1, 2, true, {"net reset 5"}},
      {6, 1, 2, true, {"net reset 5"}},
      {9, 1, 2, true, {"net reset 5"}},
      {10, 1, 2, true, {"net reset 5"}},
      {11, 1, 2, true, {"campaign 0", "net reset 5"}},
      {2, 1, 2, false, none},
      {4, 1, 4, false, none},
      {12, 1, 12, false, quit},
      // Load a game: from the front end and the single-player chain.
      {3, 2, 4, true, none},
      {11, 2, 4, true, {"campaign 0"}},
      {5, 2, 5, false, none},
      {2, 2, 2, false, none},
      // Test area, debug game and particle viewer: from the front end only.
      {3, 3, 6, true, none},
      {5, 3, 5, false, none},
      {3, 4, 4, true, none},
      {5, 4, 5, false, none},
      {3, 5, 7, false, {"create CameraMan", "init CameraMan"}},
      {9, 5, 9, false, none},
      // Credits, next single-player game and quit: always.
      {3, 7, 9, false, none},
      {5, 7, 9, false, none},
      // The game-share pages: their theme resources, then their screen.
      {3, 8, 10, false, {"theme resources 16", "init GameshareScreen"}},
      {5, 8, 10, false, {"theme resources 16", "init GameshareScreen"}},
      {3, 9, 11, false, {"random landscape reset"}},
      {5, 9, 11, false, {"random landscape reset"}},
      {3, 10, 12, false, none},
      {6, 10, 12, false, none},
      // Unknown requests are dropped.
      {3, 6, 3, false, none},
      {3, 8 + 100, 3, false, none},
  };
  for (const RequestCase& c : cases) {
    SCOPED_TRACE("state " + std::to_string(c.state) + " request " + std::to_string(c.request));
    GameFlow* p = MakeGameFlow();
    p->m_nLoadedBundles = GameFlow::kRuvaFrontendScreensBundle;
    p->m_nState = c.state;
    p->m_nHomeState = GameFlow::kHome_Wanted;
    // Loads in progress stay waiting during the step.
    p->m_nWaitUntil = 1000000;
    // The chain's step plays campaign 0 and sends nothing itself.
    m_pData->SetSinglePlayerMode(3);
    m_pLoad->m_nMode = LoadMan::kMode_None;
    m_pApp->SetTimeScale(0.5f);
    g_Calls.clear();
    p->ChangeStateRequest((GameFlow::StateRequest)c.request);
    const uint32_t before = p->m_nStepCount;
    Step();
    Strings calls;
    // The loading screen's and the credits' own work is theirs.
    for (const std::string& s : g_Calls)
      if (s.rfind("text", 0) != 0) calls.push_back(s);
    EXPECT_EQ(p->m_nState, c.next);
    EXPECT_EQ(calls, c.calls);
    if (c.bWaits) {
      EXPECT_EQ(p->m_nWaitUntil, before + 1 + GameFlow::kLoadWaitSteps);
    }
    if (c.bWaits && c.request != 3 && c.request != 4) {
      EXPECT_EQ(m_pLoad->m_nMode, (uint32_t)LoadMan::kMode_Loading);
    }
    if (c.request == GameFlow::kRequest_Credits) {
      EXPECT_TRUE(Credits::c_pTheInstance);
    }
    // Accepted or refused, the home state and the time scale are reset; only
    // the quitting state quits the application.
    EXPECT_EQ(p->m_nHomeState, GameFlow::kHome_None);
    EXPECT_EQ(m_pApp->GetTimeScale(), 1.0f);
    EXPECT_EQ(m_pApp->IsRunning(), c.state != GameFlow::kState_Quitting);
    EXPECT_EQ(p->m_nRequest, c.request == 10 ? 10u : 0u);
    m_pMan->KillAll();
    m_pApp.reset();
    m_pApp.reset(new flowtest::TestApp());
  }
}

TEST_F(GameFlowTest, AGameStartsOneHundredStepsAfterItsRequestWhileTheFrontEndRuns) {
  GameFlow* p = ToFrontend();
  TaskObject* pFrontend = p->GetFrontendMan();
  ASSERT_TRUE(pFrontend);
  // Held, so that the in-game front end cannot take its address.
  ZymPtr<TaskObject> pKeepFrontend(pFrontend);
  p->ChangeStateRequest(GameFlow::kRequest_LoadGame);
  Step();
  EXPECT_EQ(p->m_nState, GameFlow::kState_LoadingGame);
  Steps(99);
  // The front end keeps running while the game loads.
  EXPECT_EQ(p->m_nState, GameFlow::kState_LoadingGame);
  EXPECT_EQ(p->GetFrontendMan(), pFrontend);
  EXPECT_EQ(Children().size(), 4u);
  m_pMan->m_uGameClock = 5000;
  m_pMan->m_uGraphicClock = 7000;
  g_Calls.clear();
  const std::string log = Logged([&] { Step(); });
  EXPECT_EQ(p->m_nState, GameFlow::kState_InGame);
  // The front end's tasks are cleaned up before the game's are made.
  EXPECT_EQ(CallsStartingWith("cleanup"),
            (Strings{"cleanup FrontEndParserMan", "cleanup FrontendBackground", "cleanup FrontendMan"}));
  EXPECT_TRUE(InOrder(log, {"bundles:/RuvaFrontendScreens.bdl did not unload"})) << log;
  EXPECT_EQ(Children(), (Strings{"ReplayMan", "PlayerMan", "FrontEndParserMan", "FrontendMan", "GameLogic"}));
  EXPECT_EQ(ReplayMan::c_pTheInstance, m_pMan->GetRootTask()->GetFirstChild());
  EXPECT_EQ(CallsStartingWith("frontend in game"), Strings{"frontend in game"});
  EXPECT_EQ(m_pMan->m_uGameClock, 0u);
  EXPECT_EQ(m_pMan->m_uGraphicClock, 0u);
  EXPECT_NE(p->GetFrontendMan(), pFrontend);
}

TEST_F(GameFlowTest, AComputerTeamBringsTheComputerPlayersUnlessAMatchIsNetworked) {
  struct Case {
    bool bComputer;
    bool bNetworked;
    bool bAIMan;
  } cases[] = {{false, false, false}, {true, false, true}, {true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bComputer) + std::to_string(c.bNetworked));
    GameFlow* p = ToFrontend();
    ZymPtr<TeamData> pTeam(ZymCreate<TeamData>());
    pTeam->SetControl(c.bComputer ? 1 : 0);
    m_pData->ClearGameTeams();
    m_pData->AppendGameSlot(pTeam, 0, XString("team"));
    g_Answers.m_bNetActive = c.bNetworked;
    p->ChangeStateRequest(GameFlow::kRequest_LoadGame);
    Steps(101);
    ASSERT_EQ(p->m_nState, GameFlow::kState_InGame);
    Strings children = Children();
    EXPECT_EQ(children.size() > 1 && children[1] == "AIMan", c.bAIMan);
    m_pMan->KillAll();
    m_pData->ClearGameTeams();
  }
}

TEST_F(GameFlowTest, FromAGameTheFrontEndIsFreedAfterOneHundredStepsAndStartsOneLater) {
  GameFlow* p = ToGame();
  p->ChangeStateRequest(GameFlow::kRequest_Frontend);
  Step();
  EXPECT_EQ(p->m_nState, GameFlow::kState_LoadingFrontend);
  EXPECT_EQ(p->m_nStateToLeave, (uint32_t)GameFlow::kState_InGame);
  Steps(99);
  EXPECT_TRUE(CallsStartingWith("cleanup").empty());
  Step();
  // The game is freed ...
  EXPECT_EQ(CallsStartingWith("cleanup"),
            (Strings{"cleanup FrontEndParserMan", "cleanup FrontendMan", "cleanup GameLogic"}));
  EXPECT_FALSE(ReplayMan::c_pTheInstance);
  EXPECT_TRUE(Children().empty());
  EXPECT_EQ(p->m_nState, GameFlow::kState_LoadingFrontend);
  EXPECT_EQ(p->m_nStateToLeave, 0u);
  EXPECT_FALSE(p->GetFrontendMan());
  // ... and the front end starts in the next step.
  Step();
  EXPECT_EQ(p->m_nState, GameFlow::kState_Frontend);
  EXPECT_EQ(Children(), (Strings{"PlayerMan", "FrontEndParserMan", "FrontendBackground", "FrontendMan"}));
}

TEST_F(GameFlowTest, AFrontEndRequestWaitsWhileANetworkedMatchIsInPlay) {
  GameFlow* p = ToGame();
  g_Answers.m_bNetInPlay = true;
  p->ChangeStateRequest(GameFlow::kRequest_Frontend);
  p->m_nHomeState = GameFlow::kHome_Wanted;
  Steps(3);
  EXPECT_EQ(p->m_nState, GameFlow::kState_InGame);
  EXPECT_EQ(p->m_nRequest, (uint32_t)GameFlow::kRequest_Frontend);
  // The pending request resets nothing.
  m_pApp->SetTimeScale(0.5f);
  Step();
  EXPECT_EQ(m_pApp->GetTimeScale(), 0.5f);
  g_Answers.m_bNetInPlay = false;
  Step();
  EXPECT_EQ(p->m_nState, GameFlow::kState_LoadingFrontend);
  EXPECT_EQ(CallsStartingWith("net reset"), Strings{"net reset 5"});
}

TEST_F(GameFlowTest, ALobbyGameStyleKeepsThePlayersOfAnActiveMatch) {
  for (bool bActive : {false, true}) {
    GameFlow* p = ToGame();
    g_Answers.m_nSteamGameStyle = 2;
    g_Answers.m_bNetInPlay = true;
    g_Answers.m_bNetActive = bActive;
    p->ChangeStateRequest(GameFlow::kRequest_Frontend);
    Step();
    EXPECT_EQ(p->m_nState, GameFlow::kState_LoadingFrontend);
    EXPECT_EQ(CallsStartingWith("net reset"), bActive ? Strings{"net reset 4"} : Strings{});
    m_pMan->KillAll();
    g_Answers = Answers();
  }
}

TEST_F(GameFlowTest, RequestsAreReplacedUntilAQuitWhichStaysForGood) {
  GameFlow* p = ToFrontend();
  p->ChangeStateRequest(GameFlow::kRequest_Credits);
  EXPECT_EQ(p->ChangeStateRequest(GameFlow::kRequest_LoadGame), p);
  EXPECT_EQ(p->m_nRequest, (uint32_t)GameFlow::kRequest_LoadGame);
  p->ChangeStateRequest(GameFlow::kRequest_LoadGame);
  Step();
  EXPECT_EQ(p->m_nState, GameFlow::kState_LoadingGame);
  EXPECT_FALSE(Credits::c_pTheInstance);

  GameFlow* q = ToFrontend();
  q->ChangeStateRequest(GameFlow::kRequest_Quit);
  q->ChangeStateRequest(GameFlow::kRequest_LoadGame);
  EXPECT_EQ(q->m_nRequest, (uint32_t)GameFlow::kRequest_Quit);
  Step();
  EXPECT_EQ(q->m_nState, GameFlow::kState_Quitting);
  g_Calls.clear();
  EXPECT_TRUE(m_pApp->IsRunning());
  std::string log = Logged([&] { Step(); });
  // The quit steps: the network, the alerts, the front end freed once,
  // the children and the landscape, then the application quits.
  Strings quit;
  for (const std::string& s : g_Calls)
    if (s.rfind("cleanup", 0) != 0) quit.push_back(s);
  EXPECT_EQ(quit, (Strings{"net reset 5", "kill matron", "net shutdown", "kill alerts", "random landscape reset"}));
  EXPECT_TRUE(InOrder(log, {"bundles:/RuvaFrontendScreens.bdl"})) << log;
  EXPECT_FALSE(m_pApp->IsRunning());
  EXPECT_TRUE(Children().empty());
  q->ChangeStateRequest(GameFlow::kRequest_Frontend);
  g_Calls.clear();
  log = Logged([&] { Step(); });
  EXPECT_EQ(q->m_nState, GameFlow::kState_Quitting);
  EXPECT_EQ(q->m_nRequest, (uint32_t)GameFlow::kRequest_Quit);
  EXPECT_EQ(CallsStartingWith("random landscape reset").size(), 1u);
  EXPECT_EQ(log.find("bundles:/"), std::string::npos) << log;
}

// The network layer gets a bounded number of updates at quitting: one that
// never reports itself dead does not hold the quit, and one that dies
// early is not updated again.
TEST_F(GameFlowTest, QuittingWaitsForTheNetworkLayerOnlySoLong) {
  struct Case {
    uint32_t m_uDeadAfter;  // updates until it reports itself dead; ~0u never
    uint32_t m_uUpdates;    // updates expected
  };
  for (const Case& c : {Case{0, 0}, Case{3, 3}, Case{~0u, GameFlow::kNetShutdownUpdates}}) {
    GameFlow* p = ToFrontend();
    m_pApp.reset();
    m_pApp.reset(new flowtest::TestApp());
    g_Answers.m_uNetUpdates = 0;
    g_Answers.m_uNetDeadAfter = c.m_uDeadAfter;
    p->ChangeStateRequest(GameFlow::kRequest_Quit);
    Step();
    g_Calls.clear();
    Step();
    EXPECT_EQ(g_Answers.m_uNetUpdates, c.m_uUpdates) << c.m_uDeadAfter;
    // The matron is killed first, the layer shut down after the wait, and
    // the quit goes on to the application.
    const Strings net = CallsStartingWith("kill matron");
    EXPECT_EQ(net, Strings{"kill matron"});
    auto at = [](const char* pText) { return std::find(g_Calls.begin(), g_Calls.end(), pText) - g_Calls.begin(); };
    EXPECT_LT(at("kill matron"), at("net shutdown"));
    EXPECT_LT(at("net shutdown"), (std::ptrdiff_t)g_Calls.size());
    EXPECT_FALSE(m_pApp->IsRunning());
  }
}

TEST_F(GameFlowTest, AfterAWarZoneGameTheThemeIsNeverWarzoneOrArmageddon) {
  // The next theme comes from the engine's clock: whatever it reads, never
  // these two.
  for (uint32_t theme : {5u, 6u, 5u, 6u, 5u}) {
    GameFlow* p = ToGame();
    CommonGameData::SetTheme(theme);
    p->ChangeStateRequest(GameFlow::kRequest_NextSinglePlayerGame);
    Step();
    const Strings themes = CallsStartingWith("theme");
    ASSERT_EQ(themes.size(), 2u);
    const uint32_t next = (uint32_t)std::stoul(themes[0].substr(6));
    EXPECT_LT(next, 16u);
    EXPECT_NE(next, 5u);
    EXPECT_NE(next, 6u);
    EXPECT_EQ(themes[1], "theme resources 247");
  }

  GameFlow* q = ToGame();
  CommonGameData::SetTheme(13);
  q->ChangeStateRequest(GameFlow::kRequest_NextSinglePlayerGame);
  Step();
  EXPECT_TRUE(CallsStartingWith("theme").empty());
}

TEST_F(GameFlowTest, TheSinglePlayerChainPlaysTheNextEntryOrReturnsToTheFrontEnd) {
  // A next game that is set up asks for its load itself; one that cannot
  // be set up ends the chain like the end of the list does.
  struct Case {
    uint32_t mode;
    uint8_t entry;
    bool bSetUp;
    const char* call;
  } cases[] = {
      {3, 34, true, "campaign 34"}, {3, 35, true, nullptr}, {4, 30, true, "mission 30"}, {4, 31, true, nullptr},
      {2, 24, true, "puzzle 24"},   {2, 25, true, nullptr}, {0, 0, true, nullptr},       {3, 34, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " entry " + std::to_string(c.entry));
    g_Answers.m_bNextGameSetUp = c.bSetUp;
    GameFlow* p = MakeGameFlow();
    if (c.bSetUp) p->ChangeStateRequest(GameFlow::kRequest_LoadGame);
    p->m_nState = GameFlow::kState_NextSinglePlayerGame;
    m_pData->SetSinglePlayerMode(c.mode);
    UserProfileMan::SetCurrentCampaign(c.entry);
    UserProfileMan::SetCurrentWarZoneMission(c.entry);
    UserProfileMan::SetCurrentPuzzle(c.entry);
    g_Calls.clear();
    Step();
    if (c.call) {
      EXPECT_EQ(CallsStartingWith(std::string(c.call).substr(0, 4)), Strings{c.call});
      EXPECT_EQ(p->m_nState, GameFlow::kState_LoadingGame);
    } else {
      EXPECT_EQ(p->m_nState, GameFlow::kState_LoadingFrontend);
      EXPECT_EQ(p->m_nStateToLeave, (uint32_t)GameFlow::kState_NextSinglePlayerGame);
    }
    m_pMan->KillAll();
  }
}

TEST_F(GameFlowTest, TheCreditsKeepThePreviousChildrenUntilTheFrontEndReloads) {
  GameFlow* p = ToFrontend();
  g_Answers.m_bActiveScreen = true;
  p->ChangeStateRequest(GameFlow::kRequest_Credits);
  Step();
  EXPECT_EQ(p->m_nState, GameFlow::kState_Credits);
  EXPECT_EQ(CallsStartingWith("hide screen"), Strings{"hide screen"});
  EXPECT_EQ(m_pData->GetReturnScreen(), 12u);
  EXPECT_EQ(Children(), (Strings{"PlayerMan", "FrontEndParserMan", "FrontendBackground", "FrontendMan", "Credits"}));
  p->ChangeStateRequest(GameFlow::kRequest_Frontend);
  Steps(101);
  EXPECT_EQ(p->m_nState, GameFlow::kState_LoadingFrontend);
  EXPECT_TRUE(Children().empty());
  Step();
  EXPECT_EQ(p->m_nState, GameFlow::kState_Frontend);
}

TEST_F(GameFlowTest, TheGamesharePagesTakeInputAndLeaveWithTheirScreenWhenTheFrontEndReloads) {
  GameFlow* p = ToFrontend();
  g_Answers.m_bActiveScreen = true;
  p->ChangeStateRequest(GameFlow::kRequest_Gameshare);
  Step();
  EXPECT_EQ(p->m_nState, GameFlow::kState_Gameshare);
  EXPECT_EQ(CallsStartingWith("hide screen"), Strings{"hide screen"});
  EXPECT_EQ(m_pData->GetReturnScreen(), 13u);
  EXPECT_EQ(Children(),
            (Strings{"PlayerMan", "FrontEndParserMan", "FrontendBackground", "FrontendMan", "GameshareScreen"}));
  auto* pPages = dynamic_cast<ChildTask*>(p->GetGameshareScreen());
  ASSERT_TRUE(pPages);
  EXPECT_EQ(pPages->m_Name, "GameshareScreen");
  pPages->m_InputModes.clear();
  p->ProcessInput(0, 4, 0);
  EXPECT_EQ(pPages->m_InputModes, (std::vector<uint32_t>{4}));
  p->ChangeStateRequest(GameFlow::kRequest_Frontend);
  Steps(101);
  EXPECT_EQ(p->m_nState, GameFlow::kState_LoadingFrontend);
  EXPECT_FALSE(p->GetGameshareScreen());
  Step();
  EXPECT_EQ(p->m_nState, GameFlow::kState_Frontend);
  EXPECT_EQ(Children(), (Strings{"PlayerMan", "FrontEndParserMan", "FrontendBackground", "FrontendMan"}));
}

TEST_F(GameFlowTest, TheTestAreaStartsOnceAfterItsWait) {
  GameFlow* p = ToFrontend();
  p->ChangeStateRequest(GameFlow::kRequest_TestArea);
  Step();
  EXPECT_EQ(p->m_nState, GameFlow::kState_TestArea);
  EXPECT_TRUE(Children().empty());
  Steps(99);
  EXPECT_FALSE(p->GetTestArea());
  Step();
  EXPECT_EQ(Children(), (Strings{"PlayerMan", "TestArea"}));
  Steps(5);
  EXPECT_EQ(Children().size(), 2u);
  EXPECT_TRUE(GameFlow::s_bStarted);
  p->ChangeStateRequest(GameFlow::kRequest_Frontend);
  Steps(101);
  EXPECT_TRUE(Children().empty());
  EXPECT_FALSE(p->GetTestArea());
}

TEST_F(GameFlowTest, TheRankedGameAlertIsDismissedWhenItReportsOptionOne) {
  MakeGameFlow();
  g_Answers.m_nCantJoinOption = 0;
  Step();
  EXPECT_TRUE(CallsStartingWith("hide alert").empty());
  g_Answers.m_nCantJoinOption = 1;
  Step();
  EXPECT_EQ(CallsStartingWith("hide alert"), Strings{"hide alert FEText.CantJoinRankedGame"});
}

TEST_F(GameFlowTest, CleanUpFreesTheLanguageAndTheBundlesItLoaded) {
  GameFlow* p = MakeGameFlow();
  Step();
  g_Calls.clear();
  std::string log = Logged([&] { p->CleanUp(); });
  EXPECT_EQ(g_Calls, Strings{"free language"});
  EXPECT_TRUE(InOrder(log, {"bundles:/SuperBundle.bdl did not unload", "bundles:/Temp.bdl did not unload"})) << log;
  g_Calls.clear();
  log = Logged([&] { p->CleanUp(); });
  EXPECT_EQ(g_Calls, Strings{"free language"});
  EXPECT_EQ(log.find("bundles:/"), std::string::npos) << log;
}

// The home menu: a disconnected pad (or a released Select) asks for it,
// the in-game check allows it, and it opens at the start of the next step.
TEST_F(GameFlowTest, TheHomeMenuOpensAtTheStepAfterItWasAllowed) {
  GameFlow* p = ToGame();
  ASSERT_TRUE(PlayerMan::c_pTheInstance);
  // The input players clear the flag in every step; the translator sets it
  // again while the pad stays away. Within a step the input players hand
  // the input to the game flow after its own logic step.
  auto disconnect = [] { PlayerMan::c_pTheInstance->GetPlayer(PlayerMan::kNumVirtual)->m_bDisconnected = 1; };
  disconnect();
  // Blocked while an alert is on screen.
  g_Answers.m_bAlert = true;
  p->ProcessInput(0, 0, 0);
  EXPECT_EQ(p->m_nHomeState, GameFlow::kHome_None);
  g_Answers.m_bAlert = false;
  // A replay keeps it from opening, step after step (started again before
  // each step: with nothing recorded it ends within its step).
  ASSERT_TRUE(ReplayMan::c_pTheInstance);
  for (int i = 0; i < 3; ++i) {
    ReplayMan::c_pTheInstance->StartReplaying();
    disconnect();
    p->ProcessInput(0, 0, 0);
    EXPECT_EQ(p->m_nHomeState, GameFlow::kHome_Wanted);
    disconnect();
    Step();
    EXPECT_EQ(p->m_nHomeState, GameFlow::kHome_Wanted);
  }
  EXPECT_TRUE(CallsStartingWith("home menu").empty());
  ReplayMan::c_pTheInstance->StopReplaying();
  disconnect();
  Step();
  EXPECT_EQ(p->m_nHomeState, GameFlow::kHome_Open);
  EXPECT_TRUE(CallsStartingWith("home menu").empty());
  // Once it is to be opened, input changes nothing.
  disconnect();
  p->ProcessInput(0, 0, 0);
  EXPECT_EQ(p->m_nHomeState, GameFlow::kHome_Open);
  Step();
  EXPECT_EQ(CallsStartingWith("home menu"), Strings{"home menu"});
  EXPECT_EQ(CallsStartingWith("hide tutorial"), Strings{"hide tutorial"});
  // The pad was still away when the input came later in that step: it asks
  // again.
  EXPECT_EQ(p->m_nHomeState, GameFlow::kHome_Wanted);
  // An alert that comes up before it opens cancels it.
  disconnect();
  p->ProcessInput(0, 0, 0);
  EXPECT_EQ(p->m_nHomeState, GameFlow::kHome_Wanted);
  g_Answers.m_bAlert = true;
  Step();
  EXPECT_EQ(p->m_nHomeState, GameFlow::kHome_None);
  EXPECT_EQ(CallsStartingWith("home menu").size(), 1u);
}

TEST_F(GameFlowTest, TheHomeMenuIsNotOpenedOutsideAGame) {
  GameFlow* p = ToFrontend();
  p->m_nHomeState = GameFlow::kHome_Wanted;
  Steps(3);
  EXPECT_TRUE(CallsStartingWith("home menu").empty());
}

TEST_F(GameFlowTest, AModalScreenBlocksHumanInputForThePhysicalPlayers) {
  GameFlow* p = ToGame();
  auto* pFrontend = dynamic_cast<ChildTask*>(p->GetFrontendMan());
  ASSERT_TRUE(pFrontend);
  static ChildTask* s_pLogic = nullptr;
  s_pLogic = nullptr;
  for (TaskObject* c = p->GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* t = dynamic_cast<ChildTask*>(c); t && t->m_Name == "GameLogic") s_pLogic = t;
  ASSERT_TRUE(s_pLogic);
  g_Answers.m_pGameLogic = s_pLogic;
  pFrontend->m_InputModes.clear();
  p->AddModal();
  EXPECT_TRUE(GameFlowService::Instance().IsModalScreenOpen());
  // Physical player 0 exists: its human input is blocked for the others;
  // the front-end manager gets the mode unchanged.
  p->ProcessInput(0, 0, 0);
  p->ProcessInput(0, 0, 77);
  EXPECT_EQ(pFrontend->m_InputModes, (std::vector<uint32_t>{0, 0}));
  EXPECT_EQ(s_pLogic->m_InputModes, (std::vector<uint32_t>{2, 0}));
  p->RemoveModal();
  p->RemoveModal();
  EXPECT_EQ(p->m_nModalCount, 0);
  EXPECT_FALSE(GameFlowService::Instance().IsModalScreenOpen());
  g_Answers.m_pGameLogic = nullptr;
}

TEST_F(GameFlowTest, RestartGameRestoresTheFirstSnapshotAndResetsThePlay) {
  GameFlow* p = ToGame();
  ReplayMan* pReplay = ReplayMan::c_pTheInstance;
  ASSERT_TRUE(pReplay);
  // The replay of the game so far runs; its first snapshot is the start.
  ASSERT_EQ(pReplay->CreateSnapshot(0), ZYM_OK);
  pReplay->StartRecording(true, 0xFFFFFFFFu);
  VPadStatus pad;
  pReplay->RecordInput(16, &pad);
  ASSERT_GT(pReplay->GetRecordCount(), 0u);
  pReplay->StartReplaying();
  g_Answers.m_bTurnLogic = true;
  CommonGameData::SetLogicType(4);
  m_pData->SetSinglePlayerWon(true);
  g_Calls.clear();
  p->RestartGame();
  EXPECT_EQ(g_Calls, (Strings{"restart snapshot", "turn logic", "end event", "clear screens", "background",
                              "plob anims", "plob addons"}));
  // Replaying stopped, and the recording starts again from the restored
  // start.
  EXPECT_EQ(pReplay->GetState(), (uint32_t)ReplayMan::kState_Recording);
  EXPECT_EQ(pReplay->GetRecordCount(), 0u);
  EXPECT_FALSE(m_pData->GetSinglePlayerWon());
}

// The areas above the game flow drive it and the loading screen only
// through the flow's service: each call is the game flow's or the loading
// screen's own, and without them the service answers as the fallback does.
TEST_F(GameFlowTest, TheAreasAboveDriveTheFlowAndTheLoadingScreenThroughTheService) {
  GameFlowService& s = GameFlowService::Instance();
  GameFlowFallback fallback;
  const std::initializer_list<IGameFlow*> doors = {&s, &fallback};
  m_pData->SetSinglePlayerWon(true);
  EXPECT_EQ(nullptr, GameFlowService::Running());
  for (IGameFlow* p : doors) {
    p->AddModalScreen();
    EXPECT_FALSE(p->IsModalScreenOpen());
    p->RemoveModalScreen();
    p->OpenHomeMenu();
    p->RestartGame();
  }
  EXPECT_TRUE(m_pData->GetSinglePlayerWon()) << "nothing restarted without a game flow";
  EXPECT_TRUE(g_Calls.empty());

  // The loading screen: up while its mode is not 0; its hold let go takes
  // it down, and only when it is held.
  m_pLoad->m_nMode = LoadMan::kMode_None;
  EXPECT_FALSE(s.IsLoadingScreenUp());
  s.ShowLoadingIcon(LoadMan::kMode_Loading);
  EXPECT_EQ(m_pLoad->m_nMode, (uint32_t)LoadMan::kMode_Loading);
  EXPECT_TRUE(s.IsLoadingScreenUp());
  s.ReleaseLoadingHold();
  EXPECT_EQ(m_pLoad->m_nMode, (uint32_t)LoadMan::kMode_Loading);
  m_pLoad->m_bHold = 1;
  s.HideLoadingIcon();
  EXPECT_EQ(m_pLoad->m_nMode, (uint32_t)LoadMan::kMode_Loading);
  s.ReleaseLoadingHold();
  EXPECT_EQ(m_pLoad->m_bHold, 0);
  EXPECT_EQ(m_pLoad->m_nMode, (uint32_t)LoadMan::kMode_WipeOpening);
  EXPECT_TRUE(s.IsLoadingScreenUp()) << "the wipe still opens";

  GameFlow* pFlow = ToGame();
  EXPECT_EQ(&s, GameFlowService::Running());
  s.AddModalScreen();
  s.AddModalScreen();
  EXPECT_EQ(pFlow->m_nModalCount, 2);
  for (int i = 0; i < 3; ++i) s.RemoveModalScreen();
  EXPECT_EQ(pFlow->m_nModalCount, 0) << "the count never goes below 0";
  s.OpenHomeMenu();
  EXPECT_EQ(pFlow->m_nHomeState, GameFlow::kHome_Open);
  Step();
  EXPECT_EQ(CallsStartingWith("home menu"), Strings{"home menu"});
  m_pData->SetSinglePlayerWon(true);
  g_Calls.clear();
  Logged([&] { s.RestartGame(); });
  EXPECT_EQ(CallsStartingWith("restart snapshot"), Strings{"restart snapshot"});
  EXPECT_FALSE(m_pData->GetSinglePlayerWon());

  m_pLoad = nullptr;
  ASSERT_EQ(nullptr, LoadMan::c_pTheInstance);
  g_Calls.clear();
  for (IGameFlow* p : doors) {
    p->ShowLoadingIcon(LoadMan::kMode_Loading);
    EXPECT_FALSE(p->IsLoadingScreenUp());
    p->ReleaseLoadingHold();
    p->HideLoadingIcon();
  }
  EXPECT_TRUE(CallsStartingWith("text").empty()) << "no loading screen was shown";
}

}  // namespace
