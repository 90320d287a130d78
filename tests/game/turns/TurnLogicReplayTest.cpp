// The replay decision of state 13 and the end of the replay: which turns
// are replayed, what stops a replay, and where the machine goes once the
// replay is over, in golf and in other games.
#include <gtest/gtest.h>

#include "TurnStatesTestSupport.h"
#include "scoring/EventsManager.h"
#include "turns/ITurnStates.h"

using namespace turnstest;

namespace {

// Records the replay steps it is asked to run.
class ReplayTurnStates : public ITurnStates {
 public:
  void UpdateState(TurnLogic&, uint32_t, uint32_t) override {}
  void UpdateReplayStep(TurnLogic& logic) override { m_Steps.push_back(logic.m_uReplayStep); }
  void RespawnAIPlobs(TurnLogic&) override {}
  void RestartGame(TurnLogic&) override {}
  std::vector<uint32_t> m_Steps;
};

class ReplayNetwork : public TurnNetwork {
 public:
  bool IsMatchActive() override { return m_bMatch; }
  bool m_bMatch = false;
};

class TurnReplayTest : public TurnStatesFixture {
 protected:
  void SetUp() override {
    TurnStatesFixture::SetUp();
    m_UseReplayNetwork.emplace(g_Network, &m_Match);
    m_pEvents = ZymCreate<EventsManager>();
    m_pEvents->Initialize();
  }
  void TearDown() override {
    m_pEvents = nullptr;
    m_UseReplayNetwork.reset();
    m_UseSteps.reset();
    CommonGameData::SetLogicType(4);
    Data().SetSinglePlayerMode(0);
    Data().SetGameQuit(false);
    TurnStatesFixture::TearDown();
  }
  // A stroke has been played and the turn has reached state 13.
  TurnLogic& AfterStroke(bool bClubUsed, bool bRequested) {
    TurnLogic& t = *m_pTurn;
    t.m_uFlags = TurnLogic::kFlagUntimed | (bClubUsed ? TurnLogic::kFlagWeaponUsed : 0);
    t.m_bReplayRequested = bRequested ? 1 : 0;
    t.m_eMainState = TurnLogic::Replay;
    t.m_uReplayStep = 0;
    m_Play.m_Hud[TurnLogic::kHudReplayPrompt] = true;
    return t;
  }
  bool ShotFinished() const { return m_pEvents->IsSet(0, EventsManager::kBit_ShotFinished); }

  ReplayTurnStates m_Steps;
  ReplayNetwork m_Match;
  std::optional<ScopedGameInterface<INetwork>> m_UseReplayNetwork;
  std::optional<ScopedGameInterface<ITurnStates>> m_UseSteps;
  ZymPtr<EventsManager> m_pEvents;
};

TEST_F(TurnReplayTest, TheDecisionStartsAReplayOnlyForARequestedStrokeOfAPlainGolfGame) {
  struct Case {
    const char* what;
    uint32_t logicType;
    uint32_t golfType;
    bool bClubUsed;
    bool bRequested;
    uint32_t spMode;
    bool bQuit;
    bool bMatch;
    bool bNoReplay;
    bool bReplay;
  };
  const Case cases[] = {
      {"requested stroke, golf type 0", 4, 0, true, true, 0, false, false, false, true},
      {"requested stroke, golf type 1", 4, 1, true, true, 0, false, false, false, true},
      {"requested stroke, golf type 2", 4, 2, true, true, 0, false, false, false, true},
      {"challenge golf type 3", 4, 3, true, true, 0, false, false, false, false},
      {"keepie-uppies", 4, 7, true, true, 0, false, false, false, false},
      {"no club used", 4, 2, false, true, 0, false, false, false, false},
      {"not requested", 4, 2, true, false, 0, false, false, false, false},
      {"single-player mode 8", 4, 2, true, true, 8, false, false, false, true},
      {"single-player mode 2", 4, 2, true, true, 2, false, false, false, false},
      {"single-player mode 1", 4, 2, true, true, 1, false, false, false, false},
      {"quit game", 4, 2, true, true, 0, true, false, false, false},
      {"quit game in mode 8", 4, 2, true, true, 8, true, false, false, false},
      {"network match", 4, 2, true, true, 0, false, true, false, false},
      {"no-replay flag", 4, 2, true, true, 0, false, false, true, false},
      {"survival", 3, 0, true, true, 0, false, false, false, false},
  };
  m_UseSteps.emplace(g_TurnStates, &m_Steps);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommonGameData::SetLogicType(c.logicType);
    SetGolfType(c.golfType);
    Data().SetSinglePlayerMode(c.spMode);
    Data().SetGameQuit(c.bQuit);
    m_Match.m_bMatch = c.bMatch;
    TurnLogic& t = AfterStroke(c.bClubUsed, c.bRequested);
    t.m_bNoReplay = c.bNoReplay ? 1 : 0;
    t.LogicUpdate(16);
    if (c.bReplay) {
      EXPECT_EQ(t.m_uReplayStep, 1u);
      EXPECT_EQ(t.m_eMainState, TurnLogic::Replay);
      EXPECT_TRUE(t.IsReplayRequested());
      EXPECT_TRUE(m_Play.m_Hud[TurnLogic::kHudReplayPrompt]);
    } else {
      // The replay is over before it began.
      EXPECT_EQ(t.m_uReplayStep, 0u);
      EXPECT_NE(t.m_eMainState, TurnLogic::Replay);
      if (c.logicType == 4) {
        EXPECT_FALSE(t.IsReplayRequested());
        EXPECT_FALSE(m_Play.m_Hud[TurnLogic::kHudReplayPrompt]);
      }
    }
  }
}

TEST_F(TurnReplayTest, TheRunningReplayIsSteppedAndMovesOnWhenTheReplayedTurnComesBack) {
  m_UseSteps.emplace(g_TurnStates, &m_Steps);
  SetGolfType(2);
  TurnLogic& t = AfterStroke(true, true);
  t.LogicUpdate(16);
  ASSERT_EQ(t.m_uReplayStep, 1u);
  // While the replay runs, every update hands the step machine its step and
  // state 13 leaves it alone.
  t.m_uReplayStep = 3;
  t.LogicUpdate(32);
  EXPECT_EQ(m_Steps.m_Steps, (std::vector<uint32_t>{3}));
  EXPECT_EQ(t.m_uReplayStep, 3u);
  EXPECT_EQ(t.m_eMainState, TurnLogic::Replay);
  // The replayed turn is back in state 13.
  t.m_uReplayStep = 5;
  t.LogicUpdate(48);
  EXPECT_EQ(t.m_uReplayStep, 6u);
  EXPECT_EQ(t.m_eMainState, TurnLogic::Replay);
}

TEST_F(TurnReplayTest, WithoutAStepMachineARequestedReplayIsSkipped) {
  m_UseSteps.emplace(g_TurnStates, nullptr);
  SetGolfType(2);
  TurnLogic& t = AfterStroke(true, true);
  t.LogicUpdate(16);
  EXPECT_EQ(t.m_uReplayStep, 0u);
  EXPECT_EQ(t.m_eMainState, TurnLogic::EndEvents);
  EXPECT_FALSE(t.IsReplayRequested());
  EXPECT_TRUE(ShotFinished());
}

TEST_F(TurnReplayTest, EndReplayInGolfReportsTheShotUnlessTheBallIsHoledAndWaitsForBanners) {
  struct Case {
    const char* what;
    bool bInHole;
    bool bBannersIdle;
    bool bShotFinished;
    uint32_t next;
  };
  const Case cases[] = {
      {"ball in play", false, true, true, TurnLogic::EndEvents},
      {"ball holed", true, true, false, TurnLogic::EndEvents},
      {"banner running", false, false, false, TurnLogic::Replay},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_pEvents->Initialize();
    SetBallInHole(c.bInHole);
    m_Play.m_bBannersIdle = c.bBannersIdle;
    TurnLogic& t = AfterStroke(true, true);
    t.EndReplay();
    EXPECT_FALSE(t.IsReplayRequested());
    EXPECT_FALSE(m_Play.m_Hud[TurnLogic::kHudReplayPrompt]);
    EXPECT_EQ(ShotFinished(), c.bShotFinished);
    EXPECT_EQ(t.m_eMainState, c.next);
  }
  // Once the banner is over, state 13 decides again and the turn moves on.
  m_Play.m_bBannersIdle = true;
  SetBallInHole(false);
  m_pTurn->LogicUpdate(16);
  EXPECT_EQ(m_pTurn->m_eMainState, TurnLogic::EndEvents);
  EXPECT_TRUE(ShotFinished());
}

TEST_F(TurnReplayTest, EndReplayOutsideGolfRaisesTheWaterUnlessTheGameIsWon) {
  CommonGameData::SetLogicType(0);
  TurnLogic& t = AfterStroke(true, false);
  t.EndReplay();
  EXPECT_EQ(t.m_eMainState, TurnLogic::RaisingWater);
  EXPECT_FALSE(ShotFinished());
  // The prompt is golf's own.
  EXPECT_TRUE(m_Play.m_Hud[TurnLogic::kHudReplayPrompt]);
  // No creature left to play: the game is over.
  t.m_eMainState = TurnLogic::Replay;
  t.m_iCurrentPlob = -1;
  t.EndReplay();
  EXPECT_EQ(t.m_eMainState, TurnLogic::EndingGame1);
}

}  // namespace
