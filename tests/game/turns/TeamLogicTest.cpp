// The teams: set-up from the game slots, the order of play between teams
// and allied groups, the next creature (dead creatures skipped, golf
// visibility), the drowned ones, strengths and the winner, ammunition, the
// exit race, the medal counters and the 829-byte snapshot.
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "XApp/SSRandom.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "data/TeamData.h"
#include "data/WeaponSchemeData.h"
#include "game/base/ScopedGameInterface.h"
#include "game/visuals/VisualsTestSupport.h"
#include "golf/ScoreCardMan.h"
#include "online/api/NetworkFallback.h"
#include "physics/CollisionMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/TeamLogic.h"
#include "turns/TurnLogic.h"
#include "turns/TurnsService.h"
#include "turns/api/TurnsFallback.h"

using namespace vistest;

namespace {

// The custom game's score card, which is card 11 in hot-seat golf, with
// the players and each one's strokes on hole 1 (those beyond the players
// are not written); no player is left on it at the end of the scope.
class HotSeatCard {
 public:
  HotSeatCard(uint32_t players, const std::vector<uint32_t>& strokes) {
    m_Cards.CreateCustomGameScoreCard(players);
    for (uint32_t j = 0; j < strokes.size(); ++j)
      m_Cards.SetStrokes(ScoreCardMan::kScoreCard_CustomGame, j, 1, strokes[j]);
  }
  ~HotSeatCard() { m_Cards.CreateCustomGameScoreCard(0); }
  HotSeatCard(const HotSeatCard&) = delete;
  HotSeatCard& operator=(const HotSeatCard&) = delete;

 private:
  ScoreCardMan& m_Cards = *ScoreCardMan::c_pTheInstance;
};

// Records what the teams report to the network and the achievements.
class Network : public NetworkFallback {
 public:
  void ReportTeamDown(uint32_t playerId) override { m_Down.push_back(playerId); }
  void ReportWeaponFired(uint32_t weapon) override { m_Fired.push_back(weapon); }
  std::vector<uint32_t> m_Down;
  std::vector<uint32_t> m_Fired;
};

struct TeamSpec {
  uint8_t plobs;
  uint8_t alliedGroup;  // 0: the team's own group
  uint8_t dummy;
  uint8_t speechBank = 0;
};

class TeamLogicTest : public VisualsFixture {
 protected:
  void SetUp() override {
    VisualsFixture::SetUp();
    LoadMesh("flimzo", {{"Base", 1.0f}});
    XApp::SSRCreateLogicalState(7);
    m_pData = std::make_unique<CommonGameData>();
    ZymPtr<SchemeData> pScheme = ZymCreate<SchemeData>();
    pScheme->SetPlobHealth(100);
    CommonGameData::SetScheme(pScheme.Get());
    m_pCollisions = ZymCreate<CollisionMan>();
    m_pCollisions->Initialize();
  }
  void TearDown() override {
    m_pTeams = nullptr;
    EXPECT_EQ(TeamLogic::c_pTheInstance, nullptr);
    if (m_pPlobs) m_pPlobs->CleanUp();
    m_pPlobs = nullptr;
    m_pCollisions = nullptr;
    m_pData.reset();
    VisualsFixture::TearDown();
  }

  // The game slots, the creature manager and the teams set up; logic type
  // and golf game type given.
  void Start(const std::vector<TeamSpec>& specs, uint32_t logicType = 0, uint32_t ruvaType = 0) {
    for (size_t i = 0; i < specs.size(); ++i) {
      ZymPtr<TeamData> pTeam = ZymCreate<TeamData>();
      pTeam->SetNumPlobs(specs[i].plobs);
      pTeam->SetAlliedGroup(specs[i].alliedGroup);
      pTeam->SetDummyTeam(specs[i].dummy);
      pTeam->SetVictoryDance((uint8_t)i);
      pTeam->SetSpeechBank(specs[i].speechBank);
      ASSERT_TRUE(m_pData->AppendGameSlot(pTeam.Get(), 0, "T"));
      m_TeamData.push_back(pTeam);
    }
    m_pData->CompleteFrontendToGameData();
    CommonGameData::SetLogicType(logicType);
    m_pData->GetGameData().m_nRuvaGameType = ruvaType;
    StartTeams();
  }
  void StartTeams() {
    m_pPlobs = ZymCreate<PlobMan>();
    m_pPlobs->Initialize();
    // The manager's random start makes every creature active before the
    // turn logic sets the teams up.
    for (uint32_t i = 0; i < m_pPlobs->GetNumPlobs(); ++i) PlobOf(i)->SetActive(true);
    m_pTeams = ZymCreate<TeamLogic>();
    ASSERT_EQ(TeamLogic::c_pTheInstance, m_pTeams.Get());
    m_pTeams->Initialize();
    m_pTeams->InitialiseTeams();
  }
  Plob* PlobOf(uint32_t id) { return m_pPlobs->GetPlob(id); }
  // The ids of the next n creatures to play.
  std::vector<int32_t> Play(uint32_t n) {
    std::vector<int32_t> ids;
    for (uint32_t i = 0; i < n; ++i) ids.push_back(m_pTeams->GetNextPlob(false));
    return ids;
  }
  std::vector<uint8_t> Snapshot(TeamLogic* pTeams) {
    std::vector<uint8_t> bytes(pTeams->GetDataSize());
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    EXPECT_EQ(pTeams->SnapshotTo(out), bytes.size());
    EXPECT_FALSE(out.IsOverflowed());
    return bytes;
  }
  // Both passes of a restore; whether it was taken.
  bool Restore(TeamLogic* pTeams, const std::vector<uint8_t>& bytes) {
    bool bTaken = false;
    Logged([&] {
      SnapshotReader check(bytes.data(), (uint32_t)bytes.size(), false);
      pTeams->RestoreFrom(check);
      if (check.IsFailed() || check.GetPosition() != bytes.size()) return;
      SnapshotReader apply(bytes.data(), (uint32_t)bytes.size(), true);
      pTeams->RestoreFrom(apply);
      bTaken = !apply.IsFailed();
    });
    return bTaken;
  }

  std::unique_ptr<CommonGameData> m_pData;
  std::vector<ZymPtr<TeamData>> m_TeamData;
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<PlobMan> m_pPlobs;
  ZymPtr<TeamLogic> m_pTeams;
};

uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t)b[at] | ((uint32_t)b[at + 1] << 8) | ((uint32_t)b[at + 2] << 16) | ((uint32_t)b[at + 3] << 24);
}

void Write32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (uint8_t)(v >> (8 * i));
}

TEST_F(TeamLogicTest, CreaturesSpeakFromTheirTeamsBank) {
  Start({{2, 0, 0, 3}, {1, 0, 0, 7}, {1, 0, 0, 200}});
  const uint32_t banks[4] = {3, 3, 7, 200};
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(PlobOf(i)->m_uSpeechBank, banks[i]) << i;
  // A creature of a team with a voice is heard; a bank number beyond the
  // game's banks (a damaged record) says nothing rather than reading past
  // the bank table.
  m_pTaskMan->m_uGameClock = 5000;
  PlobOf(2)->PlaySound(15, Plob::kNoSpeechBank, true);
  EXPECT_EQ(m_pPlobs->GetLastSpeechTime(), 5000u);
  m_pTaskMan->m_uGameClock = 9000;
  PlobOf(3)->PlaySound(15, Plob::kNoSpeechBank, true);
  EXPECT_EQ(m_pPlobs->GetLastSpeechTime(), 5000u);
  // The next hole sets the teams up again: a team's new voice replaces the
  // bank its creatures held.
  m_TeamData[1]->SetSpeechBank(5);
  m_pTeams->InitialiseTeams();
  EXPECT_EQ(PlobOf(2)->m_uSpeechBank, 5u);
  EXPECT_EQ(PlobOf(0)->m_uSpeechBank, 3u);
}

TEST_F(TeamLogicTest, SetUpTakesTheSlotsCreaturesAndRecords) {
  Network network;
  ScopedGameInterface<INetwork> useNetwork(g_Network, &network);
  Start({{3, 0, 0}, {1, 0, 1}});
  ASSERT_EQ(m_pTeams->m_uNumTeams, 2u);
  EXPECT_EQ(m_pTeams->GetNumPlobs(0), 3u);
  EXPECT_EQ(m_pTeams->GetNumPlobs(1), 1u);
  const int32_t ids[2][4] = {{0, 1, 2, -1}, {3, -1, -1, -1}};
  for (uint32_t t = 0; t < 2; ++t)
    for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(m_pTeams->GetPlobIndex(t, k), ids[t][k]) << t << " " << k;
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(PlobOf(i)->m_uTeam, i < 3 ? 0u : 1u);
    // The manager's initial 254 becomes the scheme's health.
    EXPECT_EQ(PlobOf(i)->m_iHitPoints, 100);
    EXPECT_EQ((PlobOf(i)->m_uFlags & 0x8000000u) != 0, i == 3) << i;
  }
  EXPECT_EQ(m_pTeams->m_Teams[0].m_uState, TeamLogic::kInPlay);
  EXPECT_EQ(m_pTeams->m_Teams[1].m_uState, TeamLogic::kDummy);
  // The game data numbers the teams' input players by slot.
  EXPECT_EQ(m_pTeams->m_Teams[1].m_uPlayerId, (uint32_t)m_TeamData[1]->GetGameSlot());
  EXPECT_EQ(m_pTeams->m_Teams[0].m_iPlobCursor, -1);
  EXPECT_EQ(m_pTeams->GetTeamStrength(0), 300u);
  EXPECT_EQ(m_pTeams->GetInitialTeamStrength(0), 300u);
  EXPECT_EQ(m_pTeams->m_Teams[0].m_uInitialNumPlobs, 3u);
  EXPECT_EQ(m_pTeams->GetTeamVictoryDanceIndex(1), 1u);
  EXPECT_EQ(m_pTeams->m_uChangeFlag, 1u);
  EXPECT_EQ(m_pTeams->m_iExitResult, -1);
  EXPECT_EQ(m_pTeams->m_fBestExitTime, 1.0e9f);
  // Without its own weapons a team has only the golf mine and ball, both
  // unlimited; every other entry is 0.
  for (uint32_t w = 0; w < TeamLogic::kNumWeapons; ++w) {
    EXPECT_EQ(m_pTeams->GetAmmo(0, w), (w == 12 || w == 13) ? 255u : 0u) << w;
    EXPECT_EQ(m_pTeams->GetTurnDelay(0, w), 0u) << w;
  }
  EXPECT_TRUE(m_pTeams->GetBallInPlay(0));
  EXPECT_EQ(m_pTeams->GetNumShotsEndedAsForfeit(0), 0u);
  // The dummy team never plays and is never beaten, even when its creature
  // leaves play: nothing is reported.
  PlobOf(3)->SetActive(false);
  m_pTeams->UpdateTeams();
  EXPECT_EQ(m_pTeams->m_Teams[1].m_uState, TeamLogic::kDummy);
  EXPECT_TRUE(network.m_Down.empty());
  EXPECT_EQ(Play(3), (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(TeamLogicTest, OwnWeaponsComeFromTheTeamsRecordsAndTheRestIsZero) {
  m_TeamData.push_back(ZymCreate<TeamData>());
  TeamData* pTeam = m_TeamData.back().Get();
  pTeam->SetNumPlobs(1);
  pTeam->SetTeamWeaponOverride(1);
  // Records for weapons 0 and 1 only.
  for (uint32_t w = 0; w < 2; ++w) {
    ZymPtr<WeaponSchemeData> pWeapon = ZymCreate<WeaponSchemeData>();
    pWeapon->SetAmmo((uint8_t)(3 + w));
    pWeapon->SetTurnDelay((uint8_t)(1 + w));
    pTeam->m_WeaponDataOverride.Append(pWeapon.Get());
  }
  ASSERT_TRUE(m_pData->AppendGameSlot(pTeam, 0, "T"));
  m_pData->CompleteFrontendToGameData();
  StartTeams();
  EXPECT_EQ(m_pTeams->GetAmmo(0, 0), 3u);
  EXPECT_EQ(m_pTeams->GetTurnDelay(0, 0), 1u);
  EXPECT_EQ(m_pTeams->GetAmmo(0, 1), 4u);
  EXPECT_EQ(m_pTeams->GetTurnDelay(0, 1), 2u);
  for (uint32_t w : {2u, 12u, 13u, 49u}) {
    EXPECT_EQ(m_pTeams->GetAmmo(0, w), 0u) << w;
    EXPECT_EQ(m_pTeams->GetTurnDelay(0, w), 0u) << w;
  }
  EXPECT_FALSE(m_pTeams->GetBallInPlay(0));
  EXPECT_EQ(m_pTeams->GetNumShotsEndedAsForfeit(0), 0u);
}

TEST_F(TeamLogicTest, OneHitHealthInTurnOnlyGames) {
  struct Case {
    uint8_t turnTime, roundTime, health;
    int32_t expected;
  } cases[] = {
      {30, 0, 255, 1},     // turn time without round time: one hit
      {30, 10, 255, 255},  // with a round time the scheme's value stands
      {0, 0, 255, 255},    // untimed turns too
      {30, 0, 150, 150},
  };
  for (const Case& c : cases) {
    SchemeData* pScheme = CommonGameData::GetScheme();
    pScheme->SetTurnTime(c.turnTime);
    pScheme->SetRoundTime(c.roundTime);
    pScheme->SetPlobHealth(c.health);
    if (m_TeamData.empty()) {
      Start({{2, 0, 0}});
    } else {
      m_pTeams = nullptr;
      m_pPlobs->CleanUp();
      StartTeams();
    }
    EXPECT_EQ(PlobOf(0)->m_iHitPoints, c.expected) << (int)c.turnTime << " " << (int)c.roundTime;
    EXPECT_EQ(PlobOf(1)->m_iHitPoints, c.expected);
  }
}

TEST_F(TeamLogicTest, DeadCreaturesAreSkippedInTheTeamsOrder) {
  Start({{3, 0, 0}});
  PlobOf(1)->m_iHitPoints = 0;
  EXPECT_EQ(Play(5), (std::vector<int32_t>{0, 2, 0, 2, 0}));
  EXPECT_EQ(CommonGameData::GetCurrentTeam(), 0u);
  EXPECT_EQ(m_pTeams->GetNumTurns(0), 5u);
  EXPECT_EQ(m_pTeams->GetNumLivePlobs(0), 2u);
  EXPECT_EQ(m_pTeams->GetNumDeadPlobs(0), 1u);
  // Every creature dead: no creature may play, the team is beaten.
  PlobOf(0)->m_iHitPoints = 0;
  PlobOf(2)->m_iHitPoints = 0;
  EXPECT_EQ(m_pTeams->GetNextPlob(false), -1);
  m_pTeams->UpdateTeams();
  EXPECT_EQ(m_pTeams->m_Teams[0].m_uState, TeamLogic::kOut);
  EXPECT_EQ(m_pTeams->GetNextPlob(false), -1);
}

// A creature drowns as the game drowns it: into the water, then its
// drowning plays out (it sinks to the bottom).
void Drown(Plob* p, bool bToTheEnd) {
  p->SetPosition(30.0f, 10.0f, true);
  p->DrownPlob();
  ASSERT_EQ(p->m_eState, (uint32_t)Plob::Drowning);
  if (!bToTheEnd) return;
  p->SetPosition(30.0f, 0.0f, true);
  p->UpdateState(p->m_uTime + 16);
  ASSERT_EQ(p->m_eState, (uint32_t)Plob::Idle);
}

TEST_F(TeamLogicTest, OnlyCreaturesWhoseDrowningEndedCountAsDrowned) {
  Start({{3, 0, 0}, {2, 0, 0}});
  // Team 0: one drowned, one dead another way, one alive. Team 1: one
  // still sinking (no hit points yet, its drowning not over), one alive.
  Drown(PlobOf(0), true);
  PlobOf(1)->m_iHitPoints = 0;
  Drown(PlobOf(3), false);
  EXPECT_EQ(PlobOf(0)->m_iHitPoints, 0);
  EXPECT_EQ(PlobOf(3)->m_iHitPoints, 0);
  EXPECT_EQ(m_pTeams->GetNumDeadPlobs(0), 2u);
  EXPECT_EQ(m_pTeams->GetNumDrownedPlobs(0), 1u);
  EXPECT_EQ(m_pTeams->GetNumDrownedPlobs(1), 0u);
  // Its drowning over, the second team's creature counts.
  PlobOf(3)->SetPosition(30.0f, 0.0f, true);
  PlobOf(3)->UpdateState(PlobOf(3)->m_uTime + 16);
  EXPECT_EQ(m_pTeams->GetNumDrownedPlobs(1), 1u);
  // A drowned creature given hit points again (a survival wave's return)
  // is no longer among the drowned; no team beyond the fourth has any.
  PlobOf(0)->SetHitPoints(50);
  EXPECT_EQ(m_pTeams->GetNumDrownedPlobs(0), 0u);
  for (uint32_t team : {2u, TeamLogic::kMaxTeams, 99u}) EXPECT_EQ(m_pTeams->GetNumDrownedPlobs(team), 0u) << team;
}

TEST_F(TeamLogicTest, TwoTeamsAlternateFromTheDrawnTeamAndABeatenTeamIsSkipped) {
  Network network;
  ScopedGameInterface<INetwork> useNetwork(g_Network, &network);
  Start({{2, 0, 0}, {1, 0, 0}});
  const uint32_t first = CommonGameData::GetCurrentTeam();
  ASSERT_LT(first, 2u);
  // The team drawn at set-up plays first, then the teams alternate.
  const std::vector<int32_t> played = Play(4);
  const std::vector<int32_t> expected =
      first == 0 ? std::vector<int32_t>{0, 2, 1, 2} : std::vector<int32_t>{2, 0, 2, 1};
  EXPECT_EQ(played, expected);
  EXPECT_EQ(m_pTeams->m_uChangeFlag, 1u);  // flipped four times
  // The second team's only creature dies: from the next update on it is
  // out, reported once, and only the first team plays.
  PlobOf(2)->m_iHitPoints = 0;
  m_pTeams->UpdateTeams();
  m_pTeams->UpdateTeams();
  EXPECT_EQ(m_pTeams->m_Teams[1].m_uState, TeamLogic::kOut);
  EXPECT_EQ(network.m_Down, std::vector<uint32_t>{(uint32_t)m_TeamData[1]->GetGameSlot()});
  EXPECT_EQ(m_pTeams->m_iWinner, 0);
  std::vector<int32_t> rest = Play(3);
  for (int32_t id : rest) EXPECT_TRUE(id == 0 || id == 1) << id;
}

TEST_F(TeamLogicTest, FourGroupPatternVisitsGroupsInItsOrder) {
  Start({{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(m_pTeams->m_uNumGroups, 4u);
  EXPECT_EQ(m_pTeams->m_uOrderStep, 0u);
  EXPECT_LT(m_pTeams->m_uOrderPattern, 6u);
  // Pattern 1 from group g: g + 2, g + 1, g + 3, g (modulo 4).
  for (uint32_t g = 0; g < 4; ++g) {
    m_pTeams->m_uOrderPattern = 1;
    m_pTeams->m_uOrderStep = 0;
    m_pTeams->m_uCurrentGroup = g;
    std::vector<uint32_t> groups;
    for (uint32_t i = 0; i < 4; ++i) {
      ASSERT_TRUE(m_pTeams->IncrementAlliedGroup());
      groups.push_back(m_pTeams->m_uCurrentGroup);
    }
    EXPECT_EQ(groups, (std::vector<uint32_t>{(g + 2) % 4, (g + 1) % 4, (g + 3) % 4, g})) << g;
  }
}

TEST_F(TeamLogicTest, ThreeGroupsStepByTheDrawnStep) {
  Start({{1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
  const uint32_t step = m_pTeams->m_uOrderStep;
  ASSERT_TRUE(step == 1 || step == 2);
  uint32_t group = m_pTeams->m_uCurrentGroup;
  for (uint32_t i = 0; i < 6; ++i) {
    ASSERT_TRUE(m_pTeams->IncrementAlliedGroup());
    group = (group + step) % 3;
    EXPECT_EQ(m_pTeams->m_uCurrentGroup, group);
  }
}

TEST_F(TeamLogicTest, SinglePlayerAlliesInOneGroupStartWithTheTeamAfterTheCurrent) {
  // Teams 0 and 1 allied in group 0, team 2 in group 1.
  m_pData->SetSinglePlayerMode(2);
  CommonGameData::SetCurrentTeam(0);
  Start({{1, 1, 0}, {1, 1, 0}, {1, 2, 0}});
  EXPECT_EQ(m_pTeams->m_uNumGroups, 2u);
  EXPECT_EQ(m_pTeams->m_Groups[0].m_uNumMembers, 2u);
  // Team 1 (creature 1) first, then the groups alternate, the allies in
  // turn within theirs.
  EXPECT_EQ(Play(5), (std::vector<int32_t>{1, 2, 0, 2, 1}));
  EXPECT_EQ(CommonGameData::GetCurrentTeam(), 1u);
  // After the last slot the first team is slot 0.
  CommonGameData::SetCurrentTeam(2);
  m_pTeams = nullptr;
  m_pPlobs->CleanUp();
  StartTeams();
  EXPECT_EQ(m_pTeams->GetNextPlob(false), 0);
}

TEST_F(TeamLogicTest, GolfOutsideHotSeatPlaysOnlyTheFirstHumanTeamsGroup) {
  Start({{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}, 4, 1);
  m_pTeams->m_Teams[0].m_bComputer = 1;
  EXPECT_EQ(Play(4), (std::vector<int32_t>{1, 1, 1, 1}));
  EXPECT_EQ(m_pTeams->GetNumTurns(1), 4u);
  EXPECT_EQ(m_pTeams->GetNumTurns(2), 0u);
}

TEST_F(TeamLogicTest, HotSeatHoleStartsWithTheFewestStrokesAndHidesTheOthers) {
  struct Case {
    uint32_t hole;
    uint32_t players;
    std::vector<uint32_t> strokes;
    uint32_t starter;
  } cases[] = {
      {2, 3, {5, 3, 3}, 1},                        // the lower index wins the tie
      {2, 3, {4, 6, 2}, 2}, {2, 3, {4, 0, 2}, 0},  // a team without strokes there: team 0
      {2, 2, {4, 6, 2}, 0},                        // the card does not hold every team
      {0, 3, {4, 6, 2}, 0},                        // the first hole
  };
  for (const Case& c : cases) {
    HotSeatCard card(c.players, c.strokes);
    // The turn logic whose counter the teams read; tests change it.
    ZymPtr<TurnLogic> pTurn = ZymCreate<TurnLogic>();
    m_pData->GetGameData().m_nCurrentHole = c.hole;
    m_pData->GetGameData().m_nFirstHole = 0;
    if (m_TeamData.empty()) {
      Start({{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}, 4, 2);
    } else {
      m_pTeams = nullptr;
      m_pPlobs->CleanUp();
      StartTeams();
    }
    ASSERT_EQ(ScoreCardMan::c_pTheInstance->GetNumPlayersInScoreCard(11), c.players);
    EXPECT_EQ(m_pTeams->m_uStartingTeam, c.starter) << c.strokes[0] << c.strokes[1] << c.strokes[2];
    for (uint32_t i = 0; i < 3; ++i) ASSERT_NE(PlobOf(i)->GetCollisionMask() & Plob::kMask, 0u);

    pTurn->m_uTurnCounter = 1;
    EXPECT_EQ(m_pTeams->GetNextPlob(false), (int32_t)c.starter);
    EXPECT_EQ(CommonGameData::GetCurrentTeam(), c.starter);
    EXPECT_EQ(m_pTeams->GetNumTurns(c.starter), 1u);
    for (uint32_t i = 0; i < 3; ++i) {
      EXPECT_EQ((PlobOf(i)->m_uFlags2 & Plob::kFlag2Invisible) != 0, i != c.starter) << i;
      EXPECT_EQ(PlobOf(i)->GetCollisionMask() & Plob::kMask, 0u) << i;
    }
    // The next go moves on to the next group in turn and shows its
    // creature instead.
    pTurn->m_uTurnCounter = 2;
    const uint32_t next = (c.starter + 1) % 3;
    EXPECT_EQ(m_pTeams->GetNextPlob(false), (int32_t)next);
    EXPECT_EQ(PlobOf(next)->m_uFlags2 & Plob::kFlag2Invisible, 0u);
    EXPECT_NE(PlobOf(c.starter)->m_uFlags2 & Plob::kFlag2Invisible, 0u);
  }
}

TEST_F(TeamLogicTest, StrengthsEnemiesAndTheWinner) {
  // Teams 0 and 1 allied, team 2 alone.
  Start({{2, 1, 0}, {1, 1, 0}, {2, 2, 0}});
  PlobOf(0)->m_iHitPoints = 40;
  PlobOf(3)->m_iHitPoints = 70;
  PlobOf(4)->m_iHitPoints = 0;
  // A surrendered creature no longer counts.
  m_pTeams->SurrenderTeam(1);
  EXPECT_NE(PlobOf(2)->m_uFlags & 0x2000u, 0u);
  m_pTeams->UpdateTeams();
  EXPECT_EQ(m_pTeams->GetTeamStrength(0), 140u);
  EXPECT_EQ(m_pTeams->GetTeamStrength(1), 0u);
  EXPECT_EQ(m_pTeams->m_Teams[1].m_uState, TeamLogic::kOut);
  EXPECT_EQ(m_pTeams->GetTeamStrength(2), 70u);
  EXPECT_EQ(m_pTeams->GetTotalEnemyStrength(0), 70u);
  EXPECT_EQ(m_pTeams->GetTotalEnemyStrength(2), 140u);
  EXPECT_EQ(m_pTeams->m_uStrongestTeam, 0u);
  EXPECT_EQ(m_pTeams->m_uNumLiveGroups, 2u);
  EXPECT_EQ(m_pTeams->m_uNumLiveHumanTeams, 2u);
  EXPECT_EQ(m_pTeams->m_iWinner, -1);
  EXPECT_TRUE(m_pTeams->AreEnemies(PlobOf(0), PlobOf(3)));
  EXPECT_FALSE(m_pTeams->AreEnemies(PlobOf(0), PlobOf(2)));
  EXPECT_FALSE(m_pTeams->AreEnemies(PlobOf(0), nullptr));
  EXPECT_EQ(m_pTeams->GetAnEnemy(PlobOf(3)), PlobOf(0));
  EXPECT_EQ(m_pTeams->GetAnEnemy(PlobOf(0)), PlobOf(3));
  // Team 2 falls: one group is left, and the winner is the last of its
  // teams without enemy strength (the beaten ally among them).
  PlobOf(3)->m_iHitPoints = 0;
  m_pTeams->UpdateTeams();
  EXPECT_EQ(m_pTeams->m_uNumLiveGroups, 1u);
  EXPECT_EQ(m_pTeams->m_iWinner, 1);
}

TEST_F(TeamLogicTest, AmmunitionRules) {
  Network network;
  ScopedGameInterface<INetwork> useNetwork(g_Network, &network);
  Start({{1, 0, 0}, {1, 0, 0}});
  struct Case {
    uint8_t before;
    int32_t n;
    uint8_t after;
  } cases[] = {{5, 3, 8}, {8, 5, 9}, {5, 5, 9}, {255, 3, 255}, {0, 9, 9}, {6, -2, 4}, {3, -5, 9}};
  for (const Case& c : cases) {
    m_pTeams->m_Teams[1].m_Ammo[7] = c.before;
    m_pTeams->IncreaseAmmo(1, 7, c.n);
    EXPECT_EQ(m_pTeams->GetAmmo(1, 7), c.after) << (int)c.before << " + " << c.n;
  }
  CommonGameData::SetCurrentTeam(0);
  m_pTeams->m_Teams[0].m_Ammo[3] = 1;
  m_pTeams->ReduceAmmo(0, 3);
  EXPECT_EQ(m_pTeams->GetAmmo(0, 3), 0u);
  // Spent ammunition never wraps to unlimited.
  m_pTeams->ReduceAmmo(0, 3);
  EXPECT_EQ(m_pTeams->GetAmmo(0, 3), 0u);
  m_pTeams->ReduceAmmo(0, 13);
  EXPECT_EQ(m_pTeams->GetAmmo(0, 13), 255u);
  // Only the current local team's weapons are counted.
  m_pTeams->m_Teams[1].m_Ammo[3] = 2;
  m_pTeams->ReduceAmmo(1, 3);
  EXPECT_EQ(m_pTeams->GetAmmo(1, 3), 1u);
  EXPECT_EQ(network.m_Fired, (std::vector<uint32_t>{3, 3, 13}));
  // Out of range: nothing read or written.
  m_pTeams->IncreaseAmmo(4, 3, 1);
  m_pTeams->ReduceAmmo(0, 50);
  EXPECT_EQ(m_pTeams->GetAmmo(0, 50), 0u);
}

TEST_F(TeamLogicTest, TimesExitRaceAndCurrentPlayer) {
  Start({{1, 0, 0}, {1, 0, 0}});
  CommonGameData::SetCurrentTeam(1);
  for (int i = 0; i < 3; ++i) m_pTeams->UpdateCurrentTeamTimer();
  EXPECT_EQ(m_pTeams->GetCurrentTeamTime(), 48.0f);
  EXPECT_EQ(m_pTeams->GetTeamTime(0), 0.0f);
  EXPECT_EQ(m_pTeams->GetCurrentPlayerID(), m_TeamData[1]->GetGameSlot());
  m_pData->SetSinglePlayerWon(true);
  m_pTeams->UpdateCurrentTeamTimer();
  EXPECT_EQ(m_pTeams->GetCurrentTeamTime(), 48.0f);
  m_pTeams->m_Teams[0].m_fTeamTime = 48.0f;
  m_pTeams->ReachedExitPoint(1);
  EXPECT_EQ(m_pTeams->m_iExitResult, 1);
  EXPECT_EQ(m_pTeams->m_iWinner, 1);
  m_pTeams->ReachedExitPoint(0);
  EXPECT_EQ(m_pTeams->m_iExitResult, TeamLogic::kExitTie);
  EXPECT_EQ(m_pTeams->m_iWinner, 1);
  m_pTeams->ResetTeamTimers();
  EXPECT_EQ(m_pTeams->GetTeamTime(1), 0.0f);
  CommonGameData::SetCurrentTeam(2);
  EXPECT_EQ(m_pTeams->GetCurrentPlayerID(), -1);
}

TEST_F(TeamLogicTest, LowestStrengthTurnsCountOnlyWithoutATie) {
  Start({{1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
  PlobOf(1)->m_iHitPoints = 30;
  m_pTeams->UpdateTeams();
  m_pTeams->UpdateMedalsPostTurn();
  EXPECT_EQ(m_pTeams->m_Teams[1].m_uLowestStrengthTurns, 1u);
  PlobOf(2)->m_iHitPoints = 30;
  m_pTeams->UpdateTeams();
  m_pTeams->UpdateMedalsPostTurn();
  EXPECT_EQ(m_pTeams->m_Teams[1].m_uLowestStrengthTurns, 1u);
  EXPECT_EQ(m_pTeams->m_Teams[2].m_uLowestStrengthTurns, 0u);
}

TEST_F(TeamLogicTest, NextToPlayAndStatistics) {
  Start({{3, 0, 0}, {1, 0, 0}});
  m_pTeams->m_Teams[0].m_iPlobCursor = 2;
  EXPECT_TRUE(m_pTeams->IsPlobNextToPlayForTeam(PlobOf(0)));
  EXPECT_FALSE(m_pTeams->IsPlobNextToPlayForTeam(PlobOf(1)));
  EXPECT_FALSE(m_pTeams->IsPlobNextToPlayForTeam(nullptr));
  PlobOf(0)->m_Stats[0] = 5;
  PlobOf(0)->m_Stats[1] = 7;
  PlobOf(1)->m_Stats[1] = 1;
  PlobOf(1)->m_Stats[10] = 9;
  PlobOf(2)->m_Stats[11] = 4;
  PlobOf(3)->m_Stats[1] = 100;
  uint32_t s1, s2, m1, m2;
  m_pTeams->GetTeamStats(0, s1, s2, m1, m2);
  EXPECT_EQ(s1, 8u);
  EXPECT_EQ(s2, 5u);
  EXPECT_EQ(m1, 4u);
  EXPECT_EQ(m2, 9u);
}

TEST_F(TeamLogicTest, TheCreaturesAskTheTeamsThroughTheService) {
  EXPECT_FALSE(TurnsService::Instance().IsAITeam(1));
  Start({{1, 0, 0}, {1, 0, 0}});
  m_pTeams->m_Teams[1].m_bComputer = 1;
  ScopedGameInterface<ITurns> use(g_Turns, &TurnsService::Instance());
  EXPECT_FALSE(PlobOf(0)->IsAI());
  EXPECT_TRUE(PlobOf(1)->IsAI());
  EXPECT_FALSE(TurnsService::Instance().IsAITeam(9));
  // A slot past the teams is no local team.
  EXPECT_TRUE(TurnsService::Instance().IsTeamLocal(0));
  EXPECT_FALSE(TurnsService::Instance().IsTeamLocal(9));
  // No turn logic runs here.
  uint32_t state = 77;
  EXPECT_FALSE(TurnsService::Instance().GetTurnLogicState(state));
  EXPECT_EQ(state, 77u);
}

// The areas above the turns reach the team logic only through the turns'
// service: each answer is the team logic's own, and without one the
// fallback's.
TEST_F(TeamLogicTest, TheAreasAboveAskTheTeamsThroughTheService) {
  TurnsService& s = TurnsService::Instance();
  TurnsFallback fallback;
  EXPECT_EQ(TurnsService::Teams(), nullptr);
  for (ITurns* p : {static_cast<ITurns*>(&s), static_cast<ITurns*>(&fallback)}) {
    uint32_t group = 77;
    EXPECT_FALSE(p->AreEnemies(nullptr, nullptr));
    EXPECT_EQ(p->GetInitialTeamStrength(0), 0u);
    EXPECT_EQ(p->GetTotalEnemyStrength(0), 0u);
    EXPECT_EQ(p->GetStrongestTeam(), 0u);
    EXPECT_EQ(p->GetTeamNumPlobs(0), 0u);
    EXPECT_EQ(p->GetTeamPlobIndex(0, 0), -1);
    EXPECT_EQ(p->GetNumLivePlobs(0), 0u);
    EXPECT_EQ(p->GetNumDeadPlobs(0), 0u);
    EXPECT_FALSE(p->IsPlobNextToPlayForTeam(nullptr));
    EXPECT_FALSE(p->GetTeamAlliedGroup(0, group));
    EXPECT_EQ(group, 77u);
    EXPECT_EQ(p->GetTeamNumTurns(0), 0u);
    EXPECT_FALSE(p->GetTeamBallInPlay(0));
    EXPECT_EQ(p->GetTeamTime(0), 0.0f);
    EXPECT_EQ(p->GetCurrentTeamTime(), 0.0f);
    EXPECT_EQ(p->GetStartingTeam(), 0u);
    EXPECT_EQ(p->GetCurrentPlayerID(), -1);
    EXPECT_EQ(p->GetWinner(), -1);
    EXPECT_EQ(p->GetNumLiveGroups(), 0u);
    EXPECT_EQ(p->GetExitResult(), -1);
    p->UpdateTeams();
    p->SetEveryTeamsAmmo(5, 3);
  }

  // Teams 0 and 1 allied, team 2 alone; creatures 0 and 1 play for team 0,
  // 2 for team 1, 3 and 4 for team 2.
  Start({{2, 1, 0}, {1, 1, 0}, {2, 2, 0}});
  EXPECT_EQ(TurnsService::Teams(), &s);
  PlobOf(0)->m_iHitPoints = 40;
  PlobOf(4)->m_iHitPoints = 0;
  s.UpdateTeams();
  EXPECT_EQ(m_pTeams->GetTeamStrength(2), 100u);
  m_pTeams->m_Teams[0].m_fTeamTime = 48.0f;
  m_pTeams->m_uStartingTeam = 2;
  m_pTeams->m_iExitResult = 1;
  CommonGameData::SetCurrentTeam(1);
  for (uint32_t t = 0; t < 3; ++t) {
    uint32_t group = 77;
    EXPECT_EQ(s.GetInitialTeamStrength(t), m_pTeams->GetInitialTeamStrength(t)) << t;
    EXPECT_EQ(s.GetTotalEnemyStrength(t), m_pTeams->GetTotalEnemyStrength(t)) << t;
    EXPECT_EQ(s.GetTeamNumPlobs(t), m_pTeams->GetNumPlobs(t)) << t;
    for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(s.GetTeamPlobIndex(t, k), m_pTeams->GetPlobIndex(t, k)) << t << " " << k;
    EXPECT_EQ(s.GetNumLivePlobs(t), m_pTeams->GetNumLivePlobs(t)) << t;
    EXPECT_EQ(s.GetNumDeadPlobs(t), m_pTeams->GetNumDeadPlobs(t)) << t;
    EXPECT_EQ(s.GetTeamNumTurns(t), m_pTeams->GetNumTurns(t)) << t;
    EXPECT_EQ(s.GetTeamBallInPlay(t), m_pTeams->GetBallInPlay(t)) << t;
    EXPECT_EQ(s.GetTeamTime(t), m_pTeams->GetTeamTime(t)) << t;
    EXPECT_TRUE(s.GetTeamAlliedGroup(t, group)) << t;
    EXPECT_EQ(group, m_pTeams->m_Teams[t].m_uAlliedGroup) << t;
  }
  uint32_t groups[3] = {};
  for (uint32_t t = 0; t < 3; ++t) s.GetTeamAlliedGroup(t, groups[t]);
  EXPECT_EQ(groups[0], groups[1]);
  EXPECT_NE(groups[0], groups[2]);
  // Team 2's enemies: creature 0 at 40, creatures 1 and 2 at 100.
  EXPECT_EQ(s.GetTotalEnemyStrength(2), 240u);
  EXPECT_EQ(s.GetNumDeadPlobs(2), 1u);
  EXPECT_EQ(s.GetTeamNumPlobs(2), 2u);
  EXPECT_EQ(s.GetTeamPlobIndex(2, 1), 4);
  EXPECT_EQ(s.GetTeamTime(0), 48.0f);
  uint32_t group = 77;
  EXPECT_FALSE(s.GetTeamAlliedGroup(TeamLogic::kMaxTeams, group));
  EXPECT_EQ(group, 77u);
  for (uint32_t i = 0; i < 5; ++i)
    EXPECT_EQ(s.IsPlobNextToPlayForTeam(PlobOf(i)), m_pTeams->IsPlobNextToPlayForTeam(PlobOf(i))) << i;
  EXPECT_TRUE(s.AreEnemies(PlobOf(0), PlobOf(3)));
  EXPECT_FALSE(s.AreEnemies(PlobOf(0), PlobOf(2)));
  EXPECT_EQ(s.GetStrongestTeam(), m_pTeams->m_uStrongestTeam);
  EXPECT_EQ(s.GetCurrentTeamTime(), m_pTeams->GetCurrentTeamTime());
  EXPECT_EQ(s.GetStartingTeam(), 2u);
  EXPECT_EQ(s.GetCurrentPlayerID(), m_pTeams->GetCurrentPlayerID());
  EXPECT_EQ(s.GetCurrentPlayerID(), (int32_t)m_TeamData[1]->GetGameSlot());
  EXPECT_EQ(s.GetWinner(), m_pTeams->m_iWinner);
  EXPECT_EQ(s.GetNumLiveGroups(), 2u);
  EXPECT_EQ(s.GetExitResult(), 1);
  // The lessons' count reaches every team's rounds of the weapon; a weapon
  // beyond the team logic's changes nothing.
  s.SetEveryTeamsAmmo(5, 3);
  s.SetEveryTeamsAmmo(TeamLogic::kNumWeapons, 9);
  for (uint32_t t = 0; t < 3; ++t) EXPECT_EQ(m_pTeams->GetAmmo(t, 5), 3u) << t;
}

TEST_F(TeamLogicTest, SnapshotIsTheLaidOutImageAndRestoresByteIdentical) {
  Start({{3, 1, 0}, {1, 1, 0}, {2, 2, 0}});
  Play(3);
  m_pTeams->m_Teams[1].m_Ammo[7] = 6;
  m_pTeams->m_Teams[2].m_fTeamTime = 1234.0f;
  m_pTeams->m_Teams[2].m_uShotsEndedAsForfeit = 3;
  m_pTeams->ReachedExitPoint(2);
  const std::vector<uint8_t> bytes = Snapshot(m_pTeams.Get());
  ASSERT_EQ(bytes.size(), 829u);
  // Team records of 172 bytes, group records of 20, then the match fields.
  EXPECT_EQ((int32_t)Read32(bytes, 172 * 2 + 0), 4);  // team 2's first creature
  EXPECT_EQ(Read32(bytes, 172 * 0 + 16), 3u);         // team 0's count
  EXPECT_EQ(Read32(bytes, 172 * 1 + 36), 0u);         // team 1's group
  EXPECT_EQ(Read32(bytes, 172 * 2 + 36), 1u);         // team 2's group
  EXPECT_EQ(bytes[172 * 1 + 58 + 7], 6u);             // ammunition
  EXPECT_EQ(bytes[172 * 0 + 58 + 13], 255u);
  EXPECT_EQ(bytes[172 * 2 + 170], 1u);  // ball in play
  EXPECT_EQ(bytes[172 * 2 + 171], 3u);  // forfeits
  float time;
  uint32_t timeBits = Read32(bytes, 172 * 2 + 164);
  std::memcpy(&time, &timeBits, 4);
  EXPECT_EQ(time, 1234.0f);
  EXPECT_EQ(Read32(bytes, 688), 2u);      // group 0's members
  EXPECT_EQ(Read32(bytes, 688 + 8), 1u);  // its second member
  EXPECT_EQ(Read32(bytes, 768), 3u);      // team count
  EXPECT_EQ(Read32(bytes, 768 + 4 * 3), m_pTeams->m_uCurrentGroup);
  EXPECT_EQ(Read32(bytes, 768 + 4 * 4), 2u);           // groups
  EXPECT_EQ((int32_t)Read32(bytes, 768 + 4 * 10), 2);  // exit result
  EXPECT_EQ(bytes[828], 0u);                           // the task's byte

  ZymPtr<TeamLogic> pOther = ZymCreate<TeamLogic>();
  ASSERT_TRUE(Restore(pOther.Get(), bytes));
  EXPECT_EQ(Snapshot(pOther.Get()), bytes);
  // The restored copy plays on exactly as the original does.
  m_pTeams = pOther;
  const std::vector<int32_t> restored = Play(4);
  ASSERT_TRUE(Restore(m_pTeams.Get(), bytes));
  EXPECT_EQ(Play(4), restored);
}

TEST_F(TeamLogicTest, SnapshotReaderRefusesValuesItCouldNeverHaveWritten) {
  Start({{2, 0, 0}, {1, 0, 0}});
  const std::vector<uint8_t> good = Snapshot(m_pTeams.Get());
  struct Case {
    size_t at;
    uint32_t value;
  } cases[] = {
      {16, 5},            // creature count
      {20, 5},            // initial creature count
      {24, 4},            // creature cursor
      {24, 0xFFFFFFFEu},  // creature cursor below -1
      {28, 3},            // team state
      {36, 4},            // allied group
      {4, 16},            // creature id
      {688, 4},           // group size
      {688 + 4, 4},       // group member
      {688 + 16, 2},      // group cursor
      {768, 5},           // team count
      {768 + 12, 4},      // current group
      {768 + 16, 5},      // number of groups
      {768 + 28, 4},      // strongest team
      {768 + 32, 4},      // winner
      {768 + 40, 4},      // exit result
      {768 + 48, 4},      // order step
      {768 + 52, 6},      // order pattern
      {768 + 56, 4},      // starting team
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    Write32(bad, c.at, c.value);
    ZymPtr<TeamLogic> pOther = ZymCreate<TeamLogic>();
    const std::vector<uint8_t> before = Snapshot(pOther.Get());
    EXPECT_FALSE(Restore(pOther.Get(), bad)) << c.at;
    EXPECT_EQ(Snapshot(pOther.Get()), before) << c.at;
  }
  // A tie is a valid exit result; a short block is not.
  std::vector<uint8_t> tie = good;
  Write32(tie, 768 + 40, 5);
  ZymPtr<TeamLogic> pOther = ZymCreate<TeamLogic>();
  EXPECT_TRUE(Restore(pOther.Get(), tie));
  std::vector<uint8_t> shortBlock(good.begin(), good.end() - 2);
  EXPECT_FALSE(Restore(pOther.Get(), shortBlock));
  m_pTeams = pOther;
}

}  // namespace

// Every 4-group pattern visits each group exactly once in four turns,
// whichever group it starts from.
TEST(TeamLogicOrder, EveryPatternVisitsEachGroupOnce) {
  for (uint32_t pattern = 0; pattern < 6; ++pattern) {
    for (uint32_t start = 0; start < 4; ++start) {
      bool seen[4] = {};
      uint32_t group = start;
      for (uint32_t step = 0; step < 4; ++step) {
        group = (group + TeamLogic::u4PlayerRoutines[pattern][step]) % 4;
        EXPECT_FALSE(seen[group]) << "pattern " << pattern << " start " << start << " step " << step;
        seen[group] = true;
      }
      EXPECT_EQ(group, start) << "pattern " << pattern;
    }
  }
}
