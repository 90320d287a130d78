// The game flow: its start (bundles, language, the wait before the front
// end), every request in every state (next state and the calls made, seen
// through the hooks), the 100-step loads into a game and back, the pending
// front-end request of a networked match, request replacement and the
// quit, the theme after a war-zone game, the single-player chain and the
// home menu.
#include <algorithm>
#include <cstddef>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FlowTestSupport.h"
#include "GameFlowTestSupport.h"
#include "core/GameOptions.h"
#include "flow/Credits.h"
#include "flow/FlowHooks.h"
#include "input/InputHooks.h"
#include "input/PlayerMan.h"
#include "profile/UserProfileMan.h"
#include "tasks/TaskHooks.h"

using namespace gameflowtest;
using Strings = std::vector<std::string>;

namespace {

class GameFlowTest : public GameFlowFixture {
 protected:
  void SetUp() override {
    GameFlowFixture::SetUp();
    UserProfileMan::Init();
    g_GameFlowHooks.PlayCampaign = [](uint32_t i) { g_Calls.push_back("campaign " + std::to_string(i)); };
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

TEST_F(GameFlowTest, InitializeLoadsTheTempBundleAndTheLanguageAndFillsTheHooks) {
  GameFlow* p = MakeGameFlow();
  EXPECT_EQ(g_Calls, (Strings{"load bundles:/Temp.bdl", "laf off", "language", "laf on", "landscape packs"}));
  EXPECT_EQ(p->m_nState, GameFlow::kState_Initialising);
  EXPECT_EQ(p->m_nLoadedBundles, GameFlow::kTempBundle);
  EXPECT_EQ(p->m_nPendingMovie, -1);
  EXPECT_EQ(g_TaskHooks.UpdateHomeScreen, &GameFlow::UpdateHomeScreen);
  uint32_t state = 99;
  ASSERT_TRUE(g_InputHooks.GetGameFlowState);
  EXPECT_TRUE(g_InputHooks.GetGameFlowState(state));
  EXPECT_EQ(state, 1u);
  g_FlowHooks.ChangeStateRequest(GameFlow::kRequest_Quit);
  EXPECT_EQ(p->m_nRequest, GameFlow::kRequest_Quit);
}

TEST_F(GameFlowTest, TheFrontEndComesUpOneHundredStepsAfterItsLoadStarts) {
  GameFlow* p = MakeGameFlow();
  g_Calls.clear();
  Step();
  EXPECT_EQ(p->m_nState, GameFlow::kState_LoadingFrontend);
  EXPECT_EQ(m_pLoad->m_bHold, 1);
  EXPECT_EQ(g_Calls,
            (Strings{"load bundles:/SuperBundle.bdl", "render", "instance TVNoise 15", "load bundles:/FrontEnd.bdl",
                     "load bundles:/RuvaFrontendScreens.bdl", "laf off", "laf stream none", "theme resources 19"}));
  ASSERT_TRUE(p->GetTVNoise());
  EXPECT_EQ(p->GetTVNoise()->GetScale().x, 0.0f);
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
  EXPECT_EQ(CallsStartingWith("swap"), (Strings{"swap off", "swap on"}));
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
  g_Answers.m_bFailInstances = true;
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
  const Strings freeFrontend{"emitters 0", "unload bundles:/RuvaFrontendScreens.bdl"};
  const Strings freeGame{"random landscape reset", "emitters 0", "env 0"};
  const RequestCase cases[] = {
      // Back to the front end: from a game, the test area, the credits and a
      // finished single-player chain only.
      {3, 1, 3, false, none},
      {5, 1, 2, true, {"net reset 5", "emitters now"}},
      {6, 1, 2, true, {"net reset 5", "emitters now"}},
      {9, 1, 2, true, {"net reset 5", "emitters now"}},
      {11, 1, 2, true, {"campaign 0", "net reset 5", "emitters now"}},
      {2, 1, 2, false, none},
      {4, 1, 4, false, none},
      {12, 1, 12, false, {"net reset 5", "net shutdown", "kill alerts", "random landscape reset", "quit"}},
      // Load a game: from the front end and the single-player chain.
      {3, 2, 4, true, {"emitters now"}},
      {11, 2, 4, true, {"campaign 0", "emitters now"}},
      {5, 2, 5, false, none},
      {2, 2, 2, false, none},
      // Test area, debug game and particle viewer: from the front end only;
      // the last two kill the emitters also when refused.
      {3, 3, 6, true, freeFrontend},
      {5, 3, 5, false, none},
      {3, 4, 4, true, {"emitters now", "emitters 0", "unload bundles:/RuvaFrontendScreens.bdl"}},
      {5, 4, 5, false, {"emitters now"}},
      {3,
       5,
       7,
       false,
       {"emitters now", "emitters 0", "unload bundles:/RuvaFrontendScreens.bdl", "create CameraMan", "init CameraMan"}},
      {9, 5, 9, false, {"emitters now"}},
      // Credits, next single-player game and quit: always.
      {3, 7, 9, false, {"emitters now"}},
      {5, 7, 9, false, {"emitters now"}},
      {3, 9, 11, false, {"emitters now", "random landscape reset", "emitters 0", "env 0"}},
      {5, 9, 11, false, {"emitters now", "random landscape reset", "emitters 0", "env 0"}},
      {3, 10, 12, false, {"emitters now"}},
      {6, 10, 12, false, {"emitters now"}},
      // Unknown requests are dropped.
      {3, 6, 3, false, none},
      {3, 8, 3, false, none},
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
    g_Calls.clear();
    p->ChangeStateRequest((GameFlow::StateRequest)c.request);
    const uint32_t before = p->m_nStepCount;
    Step();
    Strings calls;
    // The loading screen's and the credits' own work is theirs.
    for (const std::string& s : g_Calls) {
      bool bOwn = true;
      for (const char* pOther : {"timescale", "pitch", "anim", "advance", "instance", "load bundles:/Credits"})
        if (s.rfind(pOther, 0) == 0) bOwn = false;
      if (bOwn) calls.push_back(s);
    }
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
    // Accepted or refused, the home state, time scale and pitch are reset.
    EXPECT_EQ(p->m_nHomeState, GameFlow::kHome_None);
    EXPECT_EQ(CallsStartingWith("timescale"), Strings{"timescale 1.000000"});
    EXPECT_EQ(CallsStartingWith("pitch"), Strings{"pitch 1.000000"});
    EXPECT_EQ(p->m_nRequest, c.request == 10 ? 10u : 0u);
    m_pMan->KillAll();
  }
}

TEST_F(GameFlowTest, AGameStartsOneHundredStepsAfterItsRequestWhileTheFrontEndRuns) {
  GameFlow* p = ToFrontend();
  TaskObject* pFrontend = p->GetFrontendMan();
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
  Step();
  EXPECT_EQ(p->m_nState, GameFlow::kState_InGame);
  // The front end's tasks are cleaned up before the game's are made.
  EXPECT_EQ(CallsStartingWith("cleanup"),
            (Strings{"cleanup FrontEndParserMan", "cleanup FrontendBackground", "cleanup FrontendMan"}));
  EXPECT_EQ(CallsStartingWith("unload"), Strings{"unload bundles:/RuvaFrontendScreens.bdl"});
  EXPECT_EQ(Children(), (Strings{"ReplayMan", "PlayerMan", "FrontEndParserMan", "FrontendMan", "GameLogic"}));
  EXPECT_EQ(CallsStartingWith("frontend in game"), Strings{"frontend in game"});
  EXPECT_EQ(CallsStartingWith("hud scene"), Strings{"hud scene"});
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
            (Strings{"cleanup ReplayMan", "cleanup FrontEndParserMan", "cleanup FrontendMan", "cleanup GameLogic"}));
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
  EXPECT_TRUE(CallsStartingWith("timescale").empty());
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
  EXPECT_EQ(CallsStartingWith("timescale").size(), 1u);
  EXPECT_FALSE(Credits::c_pTheInstance);

  GameFlow* q = ToFrontend();
  q->ChangeStateRequest(GameFlow::kRequest_Quit);
  q->ChangeStateRequest(GameFlow::kRequest_LoadGame);
  EXPECT_EQ(q->m_nRequest, (uint32_t)GameFlow::kRequest_Quit);
  Step();
  EXPECT_EQ(q->m_nState, GameFlow::kState_Quitting);
  g_Calls.clear();
  Step();
  // The quit steps: the network, the alerts, the front end freed once,
  // the children and the landscape, then the application quits.
  Strings quit;
  for (const std::string& s : g_Calls)
    if (s.rfind("timescale", 0) != 0 && s.rfind("pitch", 0) != 0 && s.rfind("cleanup", 0) != 0) quit.push_back(s);
  EXPECT_EQ(quit,
            (Strings{"net reset 5", "net shutdown", "kill alerts", "emitters 0",
                     "unload bundles:/RuvaFrontendScreens.bdl", "random landscape reset", "quit", "emitters now"}));
  EXPECT_TRUE(Children().empty());
  q->ChangeStateRequest(GameFlow::kRequest_Frontend);
  g_Calls.clear();
  Step();
  EXPECT_EQ(q->m_nState, GameFlow::kState_Quitting);
  EXPECT_EQ(q->m_nRequest, (uint32_t)GameFlow::kRequest_Quit);
  EXPECT_EQ(CallsStartingWith("quit"), Strings{"quit"});
  EXPECT_TRUE(CallsStartingWith("unload").empty());
}

// The network layer gets a bounded number of updates at quitting: one that
// never reports itself dead does not hold the quit, and one that dies
// early is not updated again.
TEST_F(GameFlowTest, QuittingWaitsForTheNetworkLayerOnlySoLong) {
  struct Case {
    uint32_t m_uDeadAfter;  // updates until it reports itself dead; ~0u never
    uint32_t m_uUpdates;    // updates expected
  };
  static uint32_t s_uUpdates;
  static uint32_t s_uDeadAfter;
  for (const Case& c : {Case{0, 0}, Case{3, 3}, Case{~0u, GameFlow::kNetShutdownUpdates}}) {
    GameFlow* p = ToFrontend();
    s_uUpdates = 0;
    s_uDeadAfter = c.m_uDeadAfter;
    g_GameFlowHooks.KillNetMatron = [] { g_Calls.push_back("kill matron"); };
    g_GameFlowHooks.NetUpdate = [] { ++s_uUpdates; };
    g_GameFlowHooks.IsNetMatronDead = [] { return s_uUpdates >= s_uDeadAfter; };
    p->ChangeStateRequest(GameFlow::kRequest_Quit);
    Step();
    g_Calls.clear();
    Step();
    EXPECT_EQ(s_uUpdates, c.m_uUpdates) << c.m_uDeadAfter;
    // The matron is killed first, the layer shut down after the wait, and
    // the quit goes on to the application.
    const Strings net = CallsStartingWith("kill matron");
    EXPECT_EQ(net, Strings{"kill matron"});
    auto at = [](const char* pText) { return std::find(g_Calls.begin(), g_Calls.end(), pText) - g_Calls.begin(); };
    EXPECT_LT(at("kill matron"), at("net shutdown"));
    EXPECT_LT(at("net shutdown"), at("quit"));
    EXPECT_LT(at("quit"), (std::ptrdiff_t)g_Calls.size());
    g_GameFlowHooks.KillNetMatron = nullptr;
    g_GameFlowHooks.NetUpdate = nullptr;
    g_GameFlowHooks.IsNetMatronDead = nullptr;
  }
}

TEST_F(GameFlowTest, AfterAWarZoneGameTheThemeIsNeverWarzoneOrArmageddon) {
  GameFlow* p = ToGame();
  CommonGameData::SetTheme(5);
  // The clock gives 21 (theme 5), 38 (theme 6), then 39 (theme 7).
  g_Answers.m_ThemeClock = {21, 38, 39};
  p->ChangeStateRequest(GameFlow::kRequest_NextSinglePlayerGame);
  Step();
  EXPECT_EQ(CallsStartingWith("theme"), (Strings{"theme 7", "theme resources 247"}));

  GameFlow* q = ToGame();
  CommonGameData::SetTheme(13);
  q->ChangeStateRequest(GameFlow::kRequest_NextSinglePlayerGame);
  Step();
  EXPECT_TRUE(CallsStartingWith("theme").empty());
}

TEST_F(GameFlowTest, TheSinglePlayerChainPlaysTheNextEntryOrReturnsToTheFrontEnd) {
  struct Case {
    uint32_t mode;
    uint8_t entry;
    const char* call;
  } cases[] = {
      {3, 34, "campaign 34"}, {3, 35, nullptr}, {4, 30, "mission 30"}, {4, 31, nullptr},
      {2, 24, "puzzle 24"},   {2, 25, nullptr}, {0, 0, nullptr},
  };
  g_GameFlowHooks.PlayCampaign = [](uint32_t i) {
    g_Calls.push_back("campaign " + std::to_string(i));
    GameFlow::c_pTheInstance->ChangeStateRequest(GameFlow::kRequest_LoadGame);
  };
  g_GameFlowHooks.PlayWarZoneMission = [](uint32_t i) {
    g_Calls.push_back("mission " + std::to_string(i));
    GameFlow::c_pTheInstance->ChangeStateRequest(GameFlow::kRequest_LoadGame);
  };
  g_GameFlowHooks.PlayPuzzle = [](uint32_t i) {
    g_Calls.push_back("puzzle " + std::to_string(i));
    GameFlow::c_pTheInstance->ChangeStateRequest(GameFlow::kRequest_LoadGame);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " entry " + std::to_string(c.entry));
    GameFlow* p = MakeGameFlow();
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
  p->CleanUp();
  EXPECT_EQ(g_Calls, (Strings{"free language", "unload bundles:/SuperBundle.bdl", "unload bundles:/Temp.bdl"}));
  g_Calls.clear();
  p->CleanUp();
  EXPECT_EQ(g_Calls, Strings{"free language"});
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
  // A replay keeps it from opening, step after step.
  g_Answers.m_bReplaying = true;
  for (int i = 0; i < 3; ++i) {
    disconnect();
    p->ProcessInput(0, 0, 0);
    EXPECT_EQ(p->m_nHomeState, GameFlow::kHome_Wanted);
    disconnect();
    Step();
    EXPECT_EQ(p->m_nHomeState, GameFlow::kHome_Wanted);
  }
  EXPECT_TRUE(CallsStartingWith("home menu").empty());
  g_Answers.m_bReplaying = false;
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
  g_FlowHooks.GetGameLogic = []() -> TaskObject* { return s_pLogic; };
  pFrontend->m_InputModes.clear();
  p->AddModal();
  EXPECT_TRUE(g_InputHooks.IsModalScreenOpen());
  // Physical player 0 exists: its human input is blocked for the others;
  // the front-end manager gets the mode unchanged.
  p->ProcessInput(0, 0, 0);
  p->ProcessInput(0, 0, 77);
  EXPECT_EQ(pFrontend->m_InputModes, (std::vector<uint32_t>{0, 0}));
  EXPECT_EQ(s_pLogic->m_InputModes, (std::vector<uint32_t>{2, 0}));
  p->RemoveModal();
  p->RemoveModal();
  EXPECT_EQ(p->m_nModalCount, 0);
  EXPECT_FALSE(g_InputHooks.IsModalScreenOpen());
  g_FlowHooks.GetGameLogic = nullptr;
}

TEST_F(GameFlowTest, RestartGameRestoresTheFirstSnapshotAndResetsThePlay) {
  GameFlow* p = ToGame();
  g_GameFlowHooks.StopReplaying = [] { g_Calls.push_back("stop replaying"); };
  g_GameFlowHooks.UpdateRestartSnapshot = [] { g_Calls.push_back("restart snapshot"); };
  g_GameFlowHooks.RestoreReplaySnapshot = [](uint32_t i) { g_Calls.push_back("restore " + std::to_string(i)); };
  g_GameFlowHooks.StartRecording = [](bool, uint32_t n) { g_Calls.push_back("record " + std::to_string(n)); };
  g_GameFlowHooks.HasTurnLogic = [] { return true; };
  g_GameFlowHooks.IsSuddenDeath = [] { return false; };
  g_GameFlowHooks.RestartTurnLogic = [] { g_Calls.push_back("turn logic"); };
  g_GameFlowHooks.EndCurrentEvent = [] { g_Calls.push_back("end event"); };
  g_GameFlowHooks.ResetBackgroundAnims = [] { g_Calls.push_back("background"); };
  g_GameFlowHooks.ResetPlobAnims = [] { g_Calls.push_back("plob anims"); };
  g_GameFlowHooks.SetPlobAddons = [] { g_Calls.push_back("plob addons"); };
  CommonGameData::SetLogicType(4);
  m_pData->SetSinglePlayerWon(true);
  g_Calls.clear();
  p->RestartGame();
  EXPECT_EQ(g_Calls, (Strings{"forget paused", "stop replaying", "restart snapshot", "restore 0", "record 4294967295",
                              "turn logic", "end event", "clear screens", "background", "plob anims", "plob addons"}));
  EXPECT_FALSE(m_pData->GetSinglePlayerWon());
}

}  // namespace
