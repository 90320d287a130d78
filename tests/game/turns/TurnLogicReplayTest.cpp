// The replay decision of state 13, the replay's steps and the end of the
// replay: which turns are replayed, what stops a replay, a save that fails,
// a skip button during the playback, and where the machine goes once the
// replay is over, in golf and in other games; the briefing box's pop-up and
// the puzzle's tip levels.
#include <gtest/gtest.h>

#include "TurnStatesTestSupport.h"
#include "flow/api/GameFlowFallback.h"
#include "input/PlayerMan.h"
#include "input/ReplayMan.h"
#include "scoring/EventsManager.h"
#include "scoring/EventsSFX.h"

using namespace turnstest;

namespace {

class SkipFlow : public GameFlowFallback {
 public:
  void SetReplaySkip() override { ++m_uSkips; }
  uint32_t m_uSkips = 0;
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
    m_pReplay = ZymCreate<ReplayMan>();
    m_pReplay->Initialize();
  }
  void TearDown() override {
    if (m_pReplay) m_pReplay->CleanUp();
    m_pReplay = nullptr;
    m_pEvents = nullptr;
    m_UseReplayNetwork.reset();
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

  ReplayNetwork m_Match;
  std::optional<ScopedGameInterface<INetwork>> m_UseReplayNetwork;
  ZymPtr<EventsManager> m_pEvents;
  ZymPtr<ReplayMan> m_pReplay;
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

TEST_F(TurnReplayTest, ASaveThatFailsLeavesTheReplayOutAndTheTurnMovesOn) {
  SetGolfType(2);
  TurnLogic& t = AfterStroke(true, true);
  t.LogicUpdate(16);
  ASSERT_EQ(t.m_uReplayStep, 1u);
  // The game is saved; the replay waits for the save.
  t.UpdateReplay();
  EXPECT_EQ(t.m_uReplayStep, 2u);
  EXPECT_FALSE(t.GetReplaySave().IsProcessed());
  t.UpdateReplay();
  EXPECT_EQ(t.m_uReplayStep, 2u);
  EXPECT_EQ(t.m_eMainState, TurnLogic::Replay);
  // The save is refused: nothing is replayed and nothing restored.
  DataSnapshot::Callback(const_cast<DataSnapshot*>(&t.GetReplaySave()), ZYM_E_FAIL);
  t.UpdateReplay();
  EXPECT_EQ(t.m_uReplayStep, 0u);
  EXPECT_EQ(t.m_eMainState, TurnLogic::EndEvents);
  EXPECT_EQ(m_pReplay->GetState(), (uint32_t)ReplayMan::kState_None);
  EXPECT_FALSE(t.IsReplayRequested());
  EXPECT_TRUE(ShotFinished());
}

TEST_F(TurnReplayTest, ASkipButtonEndsThePlaybackWithoutOpeningThePauseMenu) {
  SkipFlow flow;
  ScopedGameInterface<IGameFlow> useFlow(g_Flow, &flow);
  ZymPtr<PlayerMan> pPlayers = ZymCreate<PlayerMan>();
  pPlayers->Initialize();
  Player* pPad = pPlayers->GetPlayer(PlayerMan::kNumVirtual + 2);
  ASSERT_NE(pPad, nullptr);
  SetGolfType(2);
  TurnLogic& t = AfterStroke(true, true);
  m_pReplay->StartReplaying();
  t.m_uReplayStep = 5;
  // The replayed turn is in play; no button: the playback goes on.
  t.m_eMainState = TurnLogic::InTurn;
  t.UpdateReplay();
  EXPECT_EQ(t.m_uReplayStep, 5u);
  EXPECT_EQ(flow.m_uSkips, 0u);
  // A held button is no press.
  pPad->m_Previous.m_uButtons = pPad->m_Current.m_uButtons = 0x800;
  t.UpdateReplay();
  EXPECT_EQ(t.m_uReplayStep, 5u);
  // A new press on pad 2: the press is taken, the machine goes back to
  // state 13 and the replay ends.
  pPad->m_Previous.m_uButtons = 0;
  pPad->m_Current.m_uButtons = 0x800 | 0x1;
  m_Play.m_Hud[TurnLogic::kHudComponent9] = true;
  t.UpdateReplay();
  EXPECT_EQ(flow.m_uSkips, 1u);
  EXPECT_EQ(pPad->m_Current.m_uButtons, 0x1u);
  EXPECT_EQ(t.m_eMainState, TurnLogic::Replay);
  EXPECT_EQ(t.m_uReplayStep, 6u);
  // The end: the playback stopped, the replay component gone, and the
  // machine waits for the banner to close.
  t.UpdateReplay();
  EXPECT_EQ(t.m_uReplayStep, 7u);
  EXPECT_EQ(m_pReplay->GetState(), (uint32_t)ReplayMan::kState_None);
  EXPECT_FALSE(m_Play.m_Hud[TurnLogic::kHudComponent9]);
  pPlayers->CleanUp();
}

TEST_F(TurnReplayTest, WithoutAReplayManagerARequestedReplayIsSkipped) {
  m_pReplay->CleanUp();
  m_pReplay = nullptr;
  ASSERT_EQ(ReplayMan::c_pTheInstance, nullptr);
  SetGolfType(2);
  TurnLogic& t = AfterStroke(true, true);
  t.LogicUpdate(16);
  EXPECT_EQ(t.m_uReplayStep, 0u);
  EXPECT_EQ(t.m_eMainState, TurnLogic::EndEvents);
  EXPECT_FALSE(t.IsReplayRequested());
  EXPECT_TRUE(ShotFinished());
}

TEST_F(TurnReplayTest, TheBriefingPopUpReplacesTheLastAndThePuzzleTipFollowsTheAttempts) {
  TurnLogic& t = *m_pTurn;
  t.ShowBriefingBox();
  EXPECT_TRUE(t.BriefingBoxActive());
  EXPECT_TRUE(t.BriefingBoxVisible());
  t.ShowBriefingBox();
  EXPECT_EQ(m_Play.m_Calls,
            (std::vector<std::string>{"popup BriefingBox: ", "popup closed BriefingBox", "popup BriefingBox: "}));
  // Hiding keeps the box active for the pause menu to show it again.
  t.HideBriefingBox();
  EXPECT_TRUE(t.BriefingBoxActive());
  EXPECT_FALSE(t.BriefingBoxVisible());
  struct Case {
    uint32_t attempts;
    int32_t level;
  };
  for (const Case& c : {Case{0, -1}, Case{1, 0}, Case{4, 0}, Case{5, 1}, Case{9, 1}, Case{10, 2}, Case{255, 2}})
    EXPECT_EQ(TurnLogic::PuzzleTipLevel(c.attempts), c.level) << c.attempts;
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
  // The shot events' banners, which run an event until it is over.
  ZymPtr<EventsSFX> pBanners(ZymCreate<EventsSFX>());
  vistest::Logged([&] { pBanners->Initialize(); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_pEvents->Initialize();
    SetBallInHole(c.bInHole);
    if (c.bBannersIdle)
      pBanners->EndCurrentEventNow();
    else
      vistest::Logged([&] { pBanners->StartEvent(EventsSFX::kEvent_Overdrive); });
    ASSERT_EQ(EventsSFX::AreBannersIdle(), c.bBannersIdle);
    TurnLogic& t = AfterStroke(true, true);
    t.EndReplay();
    EXPECT_FALSE(t.IsReplayRequested());
    EXPECT_FALSE(m_Play.m_Hud[TurnLogic::kHudReplayPrompt]);
    EXPECT_EQ(ShotFinished(), c.bShotFinished);
    EXPECT_EQ(t.m_eMainState, c.next);
  }
  // Once the banner is over, state 13 decides again and the turn moves on.
  pBanners->EndCurrentEventNow();
  SetBallInHole(false);
  m_pTurn->LogicUpdate(16);
  EXPECT_EQ(m_pTurn->m_eMainState, TurnLogic::EndEvents);
  EXPECT_TRUE(ShotFinished());
  pBanners->CleanUp();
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
