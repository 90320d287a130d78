// The end of a game: the match tallies and the profile teams' records, the
// golf hole's score card, hole progress and scorecard callbacks, the
// screens of the other kinds of game, the scorecard's choices on the way
// back to the front end, the profile save the way out waits for, and the
// credits and unlocks of a won single-player level.
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "TurnsTestSupport.h"
#include "ZymHelp/ZymUserDocPath.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "creatures/api/ICreatures.h"
#include "data/LandRefData.h"
#include "data/TeamData.h"
#include "engine/XBase/StorageTestSupport.h"
#include "flow/api/GameFlowFallback.h"
#include "frontend/api/FrontEndFallback.h"
#include "golf/ScoreCardMan.h"
#include "online/api/NetworkFallback.h"
#include "profile/Campaigns.h"
#include "profile/ControlMappingItem.h"
#include "profile/MemStickUtil.h"
#include "profile/Puzzles.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "scorecard/api/ScorecardFallback.h"
#include "scoring/EventsSFX.h"
#include "scoring/HoleProgressHelper.h"
#include "screens/api/ScreensFallback.h"
#include "sound/SoundMan.h"
#include "tasks/ClassFactory.h"
#include "tasks/TaskMan.h"
#include "turns/GameLogic.h"
#include "turns/GameLogicService.h"
#include "turns/TeamLogic.h"
#include "turns/TurnLogic.h"
#include "turns/TurnsService.h"
#include "turns/api/IGameLogic.h"

using namespace turnstest;
using Strings = std::vector<std::string>;

namespace {

// The screens that close a game, as the front end, the scorecard and the
// screens would keep them: what was pushed and popped, the callbacks given,
// and the scorecard's choice.
class EndScreens : public FrontEndFallback, public ScorecardFallback, public ScreensFallback {
 public:
  void PushScorecardScreen(ScreenChoiceCallback pNext, ScreenChoiceCallback pLeave) override {
    m_Calls.push_back(pNext ? "scorecard next leave" : "scorecard leave");
    m_pNext = pNext;
    m_pLeave = pLeave;
    m_bScorecard = true;
  }
  bool HasScorecardScreen() override { return m_bScorecard; }
  uint32_t GetScorecardChoice() override { return m_uChoice; }
  void PushResultsScreen(uint32_t count, const ResultLine*, ScreenChoiceCallback pContinue) override {
    m_Calls.push_back("results " + std::to_string(count));
    m_pContinue = pContinue;
  }
  bool HasResultsScreen() override { return m_bResults; }
  void PushPostSinglePlayerScreen(ScreenChoiceCallback pContinue) override {
    m_Calls.push_back("summary");
    m_pContinue = pContinue;
  }
  // A pop is carried out later, as the front end's deferred queue does: the
  // scorecard is still there right after it. Popping nothing is not noted.
  bool HasActiveScreen() override { return m_bScorecard; }
  void ScreenStackPop(int32_t count) override {
    if (count != 0) m_Calls.push_back("pop " + std::to_string(count));
  }

  Strings m_Calls;
  ScreenChoiceCallback m_pNext = nullptr;
  ScreenChoiceCallback m_pLeave = nullptr;
  ScreenChoiceCallback m_pContinue = nullptr;
  bool m_bScorecard = false;
  bool m_bResults = false;
  uint32_t m_uChoice = 0;
};

class FlowRequests : public GameFlowFallback {
 public:
  void ChangeStateRequest(uint32_t request) override { m_Requests.push_back(request); }
  std::vector<uint32_t> m_Requests;
};

class MatchNetwork : public NetworkFallback {
 public:
  uint32_t GetSteamGameStyle() override { return m_uStyle; }
  void LeaveRound() override { m_Calls.push_back("leave round"); }
  void LeavePlay() override { m_Calls.push_back("leave play"); }
  bool IsMatchActive() override { return m_bActive; }
  Strings m_Calls;
  uint32_t m_uStyle = 0;
  bool m_bActive = false;
};

// The tutorials' part of the turn's neighbours, and the HUD switched off.
class TutorialNeighbours : public RecordingNeighbours {
 public:
  bool GetTutorialCredits(uint32_t& credits) override {
    credits = m_uCredits;
    return m_bTutorial;
  }
  bool IsTutorial3Running() override { return m_bTutorial3; }
  void UnlockNextTutorial() override { m_Calls.push_back("unlock tutorial"); }
  void EnableHud(bool bOn) override { m_Calls.push_back(bOn ? "hud on" : "hud off"); }
  bool m_bTutorial = false;
  bool m_bTutorial3 = false;
  uint32_t m_uCredits = 0;
};

// The turns fixture with a fresh profile whose first two teams play the
// two game slots, and the end of the game's neighbours recorded.
class EndFixture : public TurnsFixture {
 protected:
  void SetUp() override {
    TurnsFixture::SetUp();
    m_UseNeighbours.reset();
    m_UseNeighbours.emplace(m_Tutorials);
    UserProfileMan::Init();
    ASSERT_TRUE(UserProfileMan::GetCurrent());
    UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
    for (uint32_t i = 0; i < 2; ++i) {
      TeamData* pTeam = it.Next();
      ASSERT_TRUE(pTeam);
      ASSERT_EQ(pTeam->GetControl(), 0u);
      m_Idents[i] = pTeam->GetIdent();
      m_Teams[i]->SetIdent(m_Idents[i]);
    }
  }
  void TearDown() override {
    TurnsFixture::TearDown();
    UserProfileMan::Kill();
  }
  // The records of the profile's team of a game slot: played, won, drawn,
  // lost, creatures killed and lost, damage dealt.
  struct Records {
    uint32_t played, won, drawn, lost, killed, plobsLost, damage;
  };
  Records ProfileTeam(uint32_t slot) const {
    const TeamData* p = UserProfileMan::GetTeam(UserProfileMan::kDataAccess_Current, m_Idents[slot]);
    if (!p) return {};
    return {p->GetGamesPlayed(), p->GetGamesWon(),  p->GetGamesDrawn(), p->GetGamesLost(),
            p->GetPlobsKilled(), p->GetPlobsLost(), p->GetDamageDealt()};
  }

  uint32_t m_Idents[2] = {};
  TutorialNeighbours m_Tutorials;
  EndScreens m_Screens;
  FlowRequests m_Flow;
  MatchNetwork m_Network;
  ScopedGameInterface<IFrontEnd> m_UseScreens{g_FrontEnd, &m_Screens};
  ScopedGameInterface<IScorecard> m_UseScorecard{g_Scorecard, &m_Screens};
  ScopedGameInterface<IScreens> m_UseEndScreens{g_Screens, &m_Screens};
  ScopedGameInterface<IGameFlow> m_UseFlow{g_Flow, &m_Flow};
  ScopedGameInterface<INetwork> m_UseNetwork{g_Network, &m_Network};
};

// A golf game started the way the game flow starts one, up to the first
// turn, with hole progress and the scoring's view of the teams.
class GolfEndTest : public EndFixture {
 protected:
  void SetUp() override {
    EndFixture::SetUp();
    for (uint32_t h = 0; h < RuvaCourseCatalogue::kNumHoleSlots; ++h) {
      Course().m_Par[h] = 4;
      Course().m_NumHazards[h] = 0;
    }
    m_pProgress = ZymCreate<HoleProgressHelper>();
  }
  void TearDown() override {
    EndFixture::TearDown();
    m_pProgress = nullptr;
  }
  void StartGame() {
    ZymPtr<TaskObject> pRoot = ZymCreate<TaskObject>();
    m_pTaskMan->SetRootTask(pRoot);
    ZymPtr<TaskObject> pLogic;
    pLogic.Attach(ClassFactory::CreateTask("GameLogic"));
    ASSERT_TRUE(pLogic);
    vistest::Logged([&] {
      pLogic->Initialize();
      m_pTaskMan->AddChild(pRoot, pLogic);
      GameLogic::c_pTheInstance->StartGame();
    });
    // The standard game's hot seat waits for input; the others reach the
    // turn.
    for (uint32_t i = 0; i < 20 && Turn().m_eMainState < TurnLogic::HotSeat; ++i) Step();
    ASSERT_GE(Turn().m_eMainState, (uint32_t)TurnLogic::HotSeat);
    ASSERT_TRUE(TeamLogic::c_pTheInstance);
    ASSERT_EQ(TeamLogic::c_pTheInstance->m_uNumTeams, 2u);
  }
  void Step() {
    vistest::Logged([&] { m_pTaskMan->LogicUpdate(0); });
  }
  TurnLogic& Turn() { return *TurnLogic::c_pTheInstance; }
  TeamLogic& Teams() { return *TeamLogic::c_pTheInstance; }
  Plob& PlobOf(uint32_t id) { return *PlobMan::c_pTheInstance->GetPlob(id); }
  // Strokes and clock of a team on the hole.
  void Played(uint32_t team, uint32_t strokes, float ms) {
    Teams().m_Teams[team].m_uTurnsTaken = strokes;
    Teams().m_Teams[team].m_fTeamTime = ms;
  }
  // Ends the game on hole h from the turn and takes the step of state 20.
  void EndHole(uint32_t hole) {
    Data().GetGameData().m_nCurrentHole = hole;
    Turn().m_eMainState = TurnLogic::InTurn;
    Turn().StartMain_EndingGame1();
    ASSERT_EQ(Turn().m_eMainState, (uint32_t)TurnLogic::EndingGame1);
    Step();
  }

  ZymPtr<HoleProgressHelper> m_pProgress;
  ScopedGameInterface<IGameLogic> m_UseGameLogic{g_InGame, &GameLogicService::Instance()};
  ScopedGameInterface<ICreatures> m_UseCreatures{g_Creatures, &CreaturesService::Instance()};
  ScopedGameInterface<ITurns> m_UseTeams{g_Turns, &TurnsService::Instance()};
};

TEST_F(GolfEndTest, AGolfGameAddsOneGameToTheTalliesAndToEachProfileTeam) {
  StartGame();
  const Records before0 = ProfileTeam(0), before1 = ProfileTeam(1);
  // Slot 0's creature killed two and dealt 40; slot 1's creature is dead.
  PlobOf(0).m_Stats[1] = 2;
  PlobOf(0).m_Stats[0] = 40;
  PlobOf(1).m_iHitPoints = 0;
  Teams().m_iWinner = 0;
  Teams().m_uNumLiveGroups = 1;
  m_Tutorials.m_Calls.clear();
  Turn().StartMain_EndingGame1();
  EXPECT_EQ(Turn().m_eMainState, (uint32_t)TurnLogic::EndingGame1);
  EXPECT_EQ(m_Network.m_Calls, (Strings{"leave round"}));
  EXPECT_EQ(m_Tutorials.m_Calls, (Strings{"hud off"}));
  // A second end while the game is ending changes nothing.
  Turn().StartMain_EndingGame1();

  const GameLogic& root = *GameLogic::c_pTheInstance;
  struct Tally {
    uint32_t played, won, drawn, killed, lost;
  };
  const Tally want[2] = {{1, 1, 0, 2, 0}, {1, 0, 0, 0, 1}};
  for (uint32_t s = 0; s < 2; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(root.GetTally(s, GameLogic::kTally_Played), want[s].played);
    EXPECT_EQ(root.GetTally(s, GameLogic::kTally_Won), want[s].won);
    EXPECT_EQ(root.GetTally(s, GameLogic::kTally_Drawn), want[s].drawn);
    EXPECT_EQ(root.GetTally(s, GameLogic::kTally_Killed), want[s].killed);
    EXPECT_EQ(root.GetTally(s, GameLogic::kTally_Lost), want[s].lost);
  }
  const Records after0 = ProfileTeam(0), after1 = ProfileTeam(1);
  EXPECT_EQ(after0.played, before0.played + 1);
  EXPECT_EQ(after0.won, before0.won + 1);
  EXPECT_EQ(after0.drawn, before0.drawn);
  EXPECT_EQ(after0.lost, before0.lost);
  EXPECT_EQ(after0.killed, before0.killed + 2);
  EXPECT_EQ(after0.plobsLost, before0.plobsLost);
  EXPECT_EQ(after0.damage, before0.damage + 40);
  EXPECT_EQ(after1.played, before1.played + 1);
  EXPECT_EQ(after1.won, before1.won);
  EXPECT_EQ(after1.lost, before1.lost + 1);
  EXPECT_EQ(after1.killed, before1.killed);
  EXPECT_EQ(after1.plobsLost, before1.plobsLost + 1);

  // The next step gives the round's medals and the scorecard.
  Step();
  EXPECT_EQ(Turn().m_eMainState, (uint32_t)TurnLogic::EndingGame2);
  EXPECT_EQ(m_Screens.m_Calls.size(), 1u);
  EXPECT_EQ(root.GetTally(0, GameLogic::kTally_Played), 1u);
}

TEST_F(GolfEndTest, ResultsFollowTheSchemeGameType) {
  StartGame();
  struct Case {
    uint32_t schemeType;
    int32_t winner, exitResult;
    uint32_t liveGroups;
    uint32_t won0, drawn0, won1, drawn1;
    bool bProfile;
  };
  const Case cases[] = {
      // Golf: the winner's group wins; no side left is a draw for all.
      {5, 1, -1, 1, 0, 0, 1, 0, true},
      {5, 0, -1, 0, 0, 1, 0, 1, true},
      {5, -1, -1, 1, 0, 0, 0, 0, true},
      // The exit race: a tie is a draw, and the profile keeps no record.
      {2, 0, 5, 0, 0, 1, 0, 1, false},
      {2, 0, 0, 0, 1, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    GameLogic& root = *GameLogic::c_pTheInstance;
    for (uint32_t s = 0; s < 2; ++s)
      for (uint32_t w = 0; w < GameLogic::kTallyWords; ++w) root.SetTally(s, w, 0);
    const uint32_t played = ProfileTeam(0).played;
    Scheme().SetGameType((uint8_t)c.schemeType);
    Teams().m_iWinner = c.winner;
    Teams().m_iExitResult = c.exitResult;
    Teams().m_uNumLiveGroups = c.liveGroups;
    TurnLogic::EndingGameUpdateTeamData();
    EXPECT_EQ(root.GetTally(0, GameLogic::kTally_Won), c.won0);
    EXPECT_EQ(root.GetTally(0, GameLogic::kTally_Drawn), c.drawn0);
    EXPECT_EQ(root.GetTally(1, GameLogic::kTally_Won), c.won1);
    EXPECT_EQ(root.GetTally(1, GameLogic::kTally_Drawn), c.drawn1);
    EXPECT_EQ(ProfileTeam(0).played, played + (c.bProfile ? 1 : 0));
  }
  // A tutorial keeps no tallies.
  Data().SetSinglePlayerMode(6);
  TurnLogic::EndingGameUpdateTeamData();
  EXPECT_EQ(GameLogic::c_pTheInstance->GetTally(0, GameLogic::kTally_Played), 1u);
}

TEST_F(GolfEndTest, ACareerHoleGoesOnTheCardAndOffersTheNextHoleOnlyWithinPar) {
  StartGame();
  // Card 11 of a career game is the profile's tournament card of the course.
  GameScoreData* pCard = ScoreCardMan::c_pTheInstance->GetScoreCard(ScoreCardMan::kScoreCard_CurrentGame);
  ASSERT_TRUE(pCard);
  ASSERT_EQ(pCard, UserProfileMan::GetTournamentScoreCard(CommonGameData::GetCurrentCourse()));
  const uint32_t players = ScoreCardMan::c_pTheInstance->GetNumPlayersInScoreCard(11);
  ASSERT_GE(players, 2u);
  Played(0, 4, 61999.0f);
  EndHole(5);
  ASSERT_EQ(Turn().m_eMainState, (uint32_t)TurnLogic::EndingGame2);
  EXPECT_EQ(ScoreCardMan::c_pTheInstance->GetStrokes(11, 0, 5), 4u);
  EXPECT_EQ(pCard->m_PlayerData[0]->m_HoleData[5]->GetTime(), 61u);
  // The computer opponents' strokes are drawn around par.
  for (uint32_t p = 1; p < players; ++p) {
    const uint32_t strokes = ScoreCardMan::c_pTheInstance->GetStrokes(11, p, 5);
    EXPECT_GE(strokes, 2u);
    EXPECT_LE(strokes, 6u);
  }
  // Par met: the hole's progress records it and the next hole is offered.
  EXPECT_TRUE(m_pProgress->IsUnlockedPar(0, 5));
  EXPECT_EQ(m_Screens.m_Calls, (Strings{"scorecard next leave"}));
  ASSERT_TRUE(m_Screens.m_pNext);
  ASSERT_TRUE(m_Screens.m_pLeave);
}

TEST_F(GolfEndTest, NoNextCareerHoleOnTheLastHoleOrOverPar) {
  struct Case {
    uint32_t hole, strokes;
    const char* screen;
  };
  const Case cases[] = {
      {17, 3, "scorecard leave"},
      {16, 3, "scorecard next leave"},
      {6, 5, "scorecard leave"},
  };
  StartGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hole);
    m_Screens = EndScreens();
    Played(0, c.strokes, 1000.0f);
    EndHole(c.hole);
    EXPECT_EQ(m_Screens.m_Calls, (Strings{c.screen}));
    EXPECT_TRUE(m_Screens.m_pLeave);
  }
}

TEST_F(GolfEndTest, AStandardGameWritesEveryTeamAndEndsOnItsLastHole) {
  Data().GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_HotSeat;
  StartGame();
  ScoreCardMan::c_pTheInstance->CreateCustomGameScoreCard(2);
  Data().GetGameData().m_nLastHole = 3;
  struct Case {
    uint32_t hole;
    const char* screen;
  };
  const Case cases[] = {{2, "scorecard next leave"}, {3, "scorecard leave"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hole);
    m_Screens = EndScreens();
    Played(0, 3, 45500.0f);
    // A clock below zero counts no time.
    Played(1, 7, -16.0f);
    EndHole(c.hole);
    EXPECT_EQ(m_Screens.m_Calls, (Strings{c.screen}));
    ScoreCardMan& cards = *ScoreCardMan::c_pTheInstance;
    EXPECT_EQ(cards.GetStrokes(11, 0, c.hole), 3u);
    EXPECT_EQ(cards.GetStrokes(11, 1, c.hole), 7u);
    GameScoreData* pCard = cards.GetScoreCard(11);
    ASSERT_TRUE(pCard);
    EXPECT_EQ(pCard->m_PlayerData[0]->m_HoleData[c.hole]->GetTime(), 45u);
    EXPECT_EQ(pCard->m_PlayerData[1]->m_HoleData[c.hole]->GetTime(), 0u);
  }
  // A clock past the card's range (a restore can bring one) is the largest
  // time, not an overflow.
  Played(0, 2, 1.0e30f);
  EndHole(1);
  EXPECT_EQ(ScoreCardMan::c_pTheInstance->GetScoreCard(11)->m_PlayerData[0]->m_HoleData[1]->GetTime(), UINT32_MAX);
}

TEST_F(GolfEndTest, ANetworkedStandardGameEndsWithItsHoleUnlessItsStylePlaysOn) {
  Data().GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_HotSeat;
  StartGame();
  ScoreCardMan::c_pTheInstance->CreateCustomGameScoreCard(2);
  Data().GetGameData().m_nLastHole = 3;
  m_Network.m_bActive = true;
  struct Case {
    uint32_t style;
    Strings network;
    const char* screen;
  };
  // Left play, the match's peers are gone: no next hole is offered.
  const Case cases[] = {
      {0, {"leave round", "leave play"}, "scorecard leave"},
      {1, {"leave round"}, "scorecard next leave"},
      {2, {"leave round"}, "scorecard next leave"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    m_Screens = EndScreens();
    m_Network.m_Calls.clear();
    m_Network.m_uStyle = c.style;
    Played(0, 3, 1000.0f);
    Played(1, 4, 1000.0f);
    EndHole(1);
    EXPECT_EQ(m_Network.m_Calls, c.network);
    EXPECT_EQ(m_Screens.m_Calls, (Strings{c.screen}));
  }
}

TEST_F(GolfEndTest, AChallengeEnteredFromNoHoleOffersOnlyTheLeave) {
  Data().GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_SkillShot;
  StartGame();
  EndHole(18);
  EXPECT_EQ(m_Screens.m_Calls, (Strings{"scorecard leave"}));
}

TEST_F(GolfEndTest, TheScorecardCallbacksSaveStopTheFireworksAndLeaveOnce) {
  LoadMesh("Fireworks", {{"Fireworks", 2.0f}});
  StartGame();
  Played(0, 4, 1000.0f);
  EndHole(2);
  ASSERT_TRUE(EventsSFX::c_pTheInstance);
  EventsSFX::c_pTheInstance->StartFireworks();
  ASSERT_TRUE(EventsSFX::c_pTheInstance->AreFireworksOn());
  ASSERT_TRUE(m_Screens.m_pNext);
  m_Screens.m_uChoice = TurnLogic::kChoiceNextOrDecline;
  m_Screens.m_pNext();
  EXPECT_EQ(Turn().m_eMainState, (uint32_t)TurnLogic::ExitingRound);
  EXPECT_FALSE(EventsSFX::c_pTheInstance->AreFireworksOn());
  // No profile storage runs, so nothing is busy: the next step leaves, and
  // only once although the scorecard goes only later.
  Step();
  Step();
  EXPECT_EQ(m_Flow.m_Requests, (std::vector<uint32_t>{1}));
  EXPECT_EQ(Data().GetReturnScreen(), 15u);
  EXPECT_EQ(m_Screens.m_Calls, (Strings{"scorecard next leave", "pop 1"}));
}

TEST_F(GolfEndTest, AQuitGameShowsNoScreen) {
  StartGame();
  struct Case {
    uint32_t mode;
    uint32_t state;
  };
  // Outside single-player modes the round is left at once (without a
  // scorecard that does nothing); a single-player game saves first.
  const Case cases[] = {{0, TurnLogic::EndingGame2}, {8, TurnLogic::ExitingRound}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    m_Screens = EndScreens();
    Data().SetSinglePlayerMode(c.mode);
    Data().SetGameQuit(true);
    EndHole(3);
    EXPECT_TRUE(m_Screens.m_Calls.empty());
    EXPECT_TRUE(m_Flow.m_Requests.empty());
    Step();
    EXPECT_EQ(Turn().m_eMainState, c.state);
  }
}

// A turn logic alone, its end of game driven directly.
class EndStatesTest : public EndFixture {
 protected:
  void SetUp() override {
    EndFixture::SetUp();
    m_pTurn = ZymCreate<TurnLogic>();
  }
  void TearDown() override {
    m_pTurn = nullptr;
    EndFixture::TearDown();
  }
  ZymPtr<TurnLogic> m_pTurn;
};

TEST_F(EndStatesTest, TheScorecardChoiceGivesTheReturnScreenAndTheBankFreeze) {
  ZymPtr<SoundMan> pSound = ZymCreate<SoundMan>();
  struct Case {
    uint32_t choice;
    uint32_t screen;
    bool bFreeze;
    bool bRequest;
  };
  const Case cases[] = {
      {0, 7, false, false}, {1, 15, true, true}, {2, 7, false, true}, {3, 18, false, true},
      {4, 19, false, true}, {5, 23, true, true}, {6, 24, true, true}, {7, 7, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    m_Flow.m_Requests.clear();
    m_Screens = EndScreens();
    m_Screens.m_bScorecard = true;
    m_Screens.m_uChoice = c.choice;
    Data().SetReturnScreen(7);
    pSound->FreezeBankLoading(false);
    m_pTurn->ExitRound();
    EXPECT_EQ(Data().GetReturnScreen(), c.screen);
    EXPECT_EQ(pSound->IsFrozen(), c.bFreeze);
    EXPECT_EQ(m_Flow.m_Requests, c.bRequest ? std::vector<uint32_t>{1} : std::vector<uint32_t>{});
    EXPECT_EQ(m_Screens.m_Calls, (Strings{"pop 1"}));
  }
  // Without a scorecard nothing happens; after a quit the scorecard stays.
  m_Screens = EndScreens();
  m_Screens.m_uChoice = 1;
  m_Flow.m_Requests.clear();
  m_pTurn->ExitRound();
  EXPECT_TRUE(m_Flow.m_Requests.empty());
  m_Screens.m_bScorecard = true;
  Data().SetGameQuit(true);
  m_pTurn->ExitRound();
  EXPECT_EQ(m_Flow.m_Requests, (std::vector<uint32_t>{1}));
  EXPECT_TRUE(m_Screens.m_Calls.empty());
  pSound->FreezeBankLoading(false);
}

TEST_F(EndStatesTest, OtherGamesEndOnTheResultsOrTheSummary) {
  struct Case {
    uint32_t logicType, mode;
    bool bWon;
    uint8_t completedTutorials;
    Strings calls;
    uint32_t state;
  };
  const Case cases[] = {
      {3, 3, false, 0, {"results 0"}, TurnLogic::EndingGame2},
      {0, 0, false, 0, {"results 0"}, TurnLogic::EndingGame2},
      {1, 7, false, 0, {"results 0"}, TurnLogic::EndingGame2},
      {2, 2, false, 0, {"summary"}, TurnLogic::EndingGame2},
      {0, 5, true, 0, {"summary"}, TurnLogic::EndingGame2},
      {1, 6, true, 1, {"unlock tutorial", "summary"}, TurnLogic::EndingGame2},
      // A tutorial lost, or one already completed, leaves as a quit does.
      {1, 6, false, 1, {}, TurnLogic::ExitingRound},
      {1, 6, true, 3, {}, TurnLogic::ExitingRound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    m_Screens = EndScreens();
    m_Tutorials.m_Calls.clear();
    CommonGameData::SetLogicType(c.logicType);
    Data().SetSinglePlayerMode(c.mode);
    Data().SetSinglePlayerWon(c.bWon);
    UserProfileMan::SetCompletedTutorials(c.completedTutorials);
    UserProfileMan::SetCurrentTutorial(1);
    m_pTurn->StartMain_EndingGame2();
    Strings calls = m_Screens.m_Calls;
    for (const std::string& s : m_Tutorials.m_Calls)
      if (s == "unlock tutorial") calls.insert(calls.begin(), s);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(m_pTurn->m_eMainState, c.state);
  }
  // A results screen already up is not pushed again.
  CommonGameData::SetLogicType(0);
  Data().SetSinglePlayerMode(0);
  m_Screens = EndScreens();
  m_Screens.m_bResults = true;
  m_pTurn->StartMain_EndingGame2();
  EXPECT_TRUE(m_Screens.m_Calls.empty());
}

TEST_F(EndStatesTest, ContinueLeavesAtOnceOnlyOutsideSinglePlayer) {
  m_Screens.m_bScorecard = true;
  m_Screens.m_uChoice = TurnLogic::kChoiceLeaveCourse;
  m_pTurn->m_eMainState = TurnLogic::EndingGame2;
  m_pTurn->OnContinue();
  EXPECT_EQ(m_Flow.m_Requests, (std::vector<uint32_t>{1}));
  EXPECT_EQ(m_pTurn->m_eMainState, (uint32_t)TurnLogic::EndingGame2);
  m_Flow.m_Requests.clear();
  Data().SetSinglePlayerMode(3);
  m_pTurn->OnContinue();
  EXPECT_TRUE(m_Flow.m_Requests.empty());
  EXPECT_EQ(m_pTurn->m_eMainState, (uint32_t)TurnLogic::ExitingRound);
}

TEST_F(EndStatesTest, NetworkPlayIsLeftOnceTheMatchIsWonUnlessItsStyleGoesOn) {
  struct Case {
    uint32_t mode, style, logicType;
    bool bActive, bLeave;
    LandRefType after;
  };
  // Single-player mode 2 wins the match; mode 0 of a golf game does not,
  // yet a networked golf game leaves play with its hole unless its style
  // plays on.
  const Case cases[] = {
      {2, 0, 0, false, true, kLandRefType_ImageMask},  {2, 1, 0, false, false, kLandRefType_FixedRand},
      {2, 2, 0, false, false, kLandRefType_FixedRand}, {0, 0, 0, false, false, kLandRefType_FixedRand},
      {0, 0, 4, false, false, kLandRefType_FixedRand}, {0, 0, 4, true, true, kLandRefType_ImageMask},
      {0, 1, 4, true, false, kLandRefType_FixedRand},  {0, 2, 4, true, false, kLandRefType_FixedRand},
      {0, 0, 0, true, false, kLandRefType_FixedRand},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    CommonGameData::SetLandscapeType(kLandRefType_ImageMask);
    CommonGameData::SetLogicType(c.logicType);
    Data().SetSinglePlayerMode(c.mode);
    m_Network.m_bActive = c.bActive;
    m_Network.m_uStyle = c.style;
    m_Network.m_Calls.clear();
    m_pTurn->StartMain_EndingGame2();
    EXPECT_EQ(m_Network.m_Calls, c.bLeave ? Strings{"leave play"} : Strings{});
    EXPECT_EQ(CommonGameData::GetLandRefData()->GetLandscapeType(), c.after);
  }
}

TEST_F(EndStatesTest, AWonLevelPaysItsCreditsOnce) {
  struct Case {
    uint32_t mode;
    uint8_t level;
    bool bCompleted;
    bool bTutorial, bTutorial3;
    uint32_t credits;
  };
  const Case cases[] = {
      {3, 5, false, false, false, Campaigns::GetCampaignCredits(5)},
      {3, 29, false, false, false, 1000},
      {3, 5, true, false, false, 0},
      {3, 30, false, false, false, 0},
      {2, 24, false, false, false, Puzzles::GetPuzzleCredits(24)},
      {2, 25, false, false, false, 0},
      {2, 3, true, false, false, 0},
      {6, 0, false, true, true, 75},
      {6, 0, false, false, true, 60},
      {6, 0, false, false, false, 0},
      {4, 1, false, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    UserProfileMan::Kill();
    UserProfileMan::Init();
    Data().SetSinglePlayerMode(c.mode);
    UserProfileMan::SetCurrentCampaign(c.level);
    UserProfileMan::SetCurrentPuzzle(c.level);
    if (c.bCompleted) {
      UserProfileMan::SetCampaignCompleted(c.level);
      UserProfileMan::SetPuzzleCompleted(c.level);
    }
    m_Tutorials.m_bTutorial = c.bTutorial;
    m_Tutorials.m_bTutorial3 = c.bTutorial3;
    m_Tutorials.m_uCredits = 75;
    const uint32_t before = UserProfileMan::GetCreditsAvailable();
    TurnLogic::AwardSinglePlayerCredits();
    EXPECT_EQ(UserProfileMan::GetCreditsAvailable(), before + c.credits);
  }
}

TEST_F(EndStatesTest, AWonLevelIsMarkedCompletedInItsMode) {
  UserProfileMan::SetCurrentPuzzle(4);
  UserProfileMan::SetCurrentCampaign(6);
  UserProfileMan::SetCurrentWarZoneMission(7);
  UserProfileMan::SetCurrentTimeAttack(8);
  for (uint32_t mode : {0u, 1u, 6u}) {
    Data().SetSinglePlayerMode(mode);
    TurnLogic::UnlockNextSinglePlayerLevel();
  }
  EXPECT_FALSE(UserProfileMan::GetPuzzleCompleted(4));
  EXPECT_FALSE(UserProfileMan::GetCampaignCompleted(6));
  const uint32_t modes[] = {2, 3, 4, 5};
  for (uint32_t mode : modes) {
    Data().SetSinglePlayerMode(mode);
    TurnLogic::UnlockNextSinglePlayerLevel();
  }
  EXPECT_TRUE(UserProfileMan::GetPuzzleCompleted(4));
  EXPECT_TRUE(UserProfileMan::GetCampaignCompleted(6));
  EXPECT_TRUE(UserProfileMan::GetWarZoneMissionCompleted(7));
  EXPECT_TRUE(UserProfileMan::GetTimeAttackCompleted(8));
  EXPECT_FALSE(UserProfileMan::GetPuzzleCompleted(6));
}

// The profile storage over a temporary user folder, a guest profile so that
// nothing is written.
class ExitAfterSaveTest : public EndStatesTest {
 protected:
  void SetUp() override {
    EndStatesTest::SetUp();
    m_Previous = g_UserDocPath;
    std::snprintf(g_UserDocPath, sizeof(g_UserDocPath), "%s/", m_Folder.Path().c_str());
    MemStickUtil::Reset();
    UserProfileWiz::ResetClassState();
    ControlMappingItem::InitializeControlMap();
    ControlMappingItem::PrepareControlMappingDummy();
    m_pWiz = ZymCreate<UserProfileWiz>();
    UserProfileWiz::Open();
    RunStorage();
    UserProfileMan::GetCurrent()->SetIsGuest(true);
  }
  void TearDown() override {
    m_pWiz = nullptr;
    std::snprintf(g_UserDocPath, sizeof(g_UserDocPath), "%s", m_Previous.c_str());
    EndStatesTest::TearDown();
  }
  void RunStorage() {
    for (int i = 0; i < 100 && UserProfileWiz::IsBusy(); ++i) m_pWiz->LogicUpdate(0);
    ASSERT_FALSE(UserProfileWiz::IsBusy());
  }

  TempDir m_Folder;
  std::string m_Previous;
  ZymPtr<UserProfileWiz> m_pWiz;
};

TEST_F(ExitAfterSaveTest, TheRoundIsLeftOnceTheProfileSaveIsNoLongerBusy) {
  m_Screens.m_bScorecard = true;
  m_Screens.m_uChoice = TurnLogic::kChoiceRetry;
  m_pTurn->m_eMainState = TurnLogic::EndingGame2;
  m_pTurn->OnLeaveCourse();
  EXPECT_EQ(m_pTurn->m_eMainState, (uint32_t)TurnLogic::ExitingRound);
  ASSERT_TRUE(UserProfileWiz::IsBusy());
  for (int i = 0; i < 3; ++i) m_pTurn->LogicUpdate(0);
  EXPECT_TRUE(m_Flow.m_Requests.empty());
  EXPECT_TRUE(m_Screens.m_Calls.empty());
  RunStorage();
  EXPECT_TRUE(UserProfileWiz::IsOkay());
  m_pTurn->LogicUpdate(0);
  EXPECT_EQ(m_Flow.m_Requests, (std::vector<uint32_t>{1}));
  EXPECT_EQ(Data().GetReturnScreen(), 24u);
  EXPECT_EQ(m_Screens.m_Calls, (Strings{"pop 1"}));
}

}  // namespace
