// The creatures' and teams' side of the match statistics: a statistics
// manager over the real creature manager and team logic, reached through
// the creature and game logic services, closes turns into
// the creatures' own totals and hands the awards to the creatures and teams
// that earned them; a turn in which the creature walked counts as a walk.
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "XApp/SSRandom.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "data/TeamData.h"
#include "game/base/ScopedGameInterface.h"
#include "game/visuals/VisualsTestSupport.h"
#include "physics/CollisionMan.h"
#include "scoring/StatsMan.h"
#include "turns/TeamLogic.h"
#include "turns/TurnsService.h"

using namespace vistest;

namespace {

class MatchStatsServicesTest : public VisualsFixture {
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
    // Two teams of two creatures.
    for (uint32_t i = 0; i < 2; ++i) {
      ZymPtr<TeamData> pTeam = ZymCreate<TeamData>();
      pTeam->SetNumPlobs(2);
      ASSERT_TRUE(m_pData->AppendGameSlot(pTeam.Get(), 0, "T"));
      m_TeamData.push_back(pTeam);
    }
    m_pData->CompleteFrontendToGameData();
    CommonGameData::SetLogicType(0);
    m_pPlobs = ZymCreate<PlobMan>();
    m_pPlobs->Initialize();
    for (uint32_t i = 0; i < m_pPlobs->GetNumPlobs(); ++i) m_pPlobs->GetPlob(i)->SetActive(true);
    m_pTeams = ZymCreate<TeamLogic>();
    m_pTeams->Initialize();
    m_pTeams->InitialiseTeams();
    m_pStats = ZymCreate<StatsMan>();
    m_pStats->Initialize();
  }
  void TearDown() override {
    m_pStats = nullptr;
    m_pTeams = nullptr;
    if (m_pPlobs) m_pPlobs->CleanUp();
    m_pPlobs = nullptr;
    m_pCollisions = nullptr;
    m_pData.reset();
    VisualsFixture::TearDown();
  }

  std::unique_ptr<CommonGameData> m_pData;
  std::vector<ZymPtr<TeamData>> m_TeamData;
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<PlobMan> m_pPlobs;
  ZymPtr<TeamLogic> m_pTeams;
  ZymPtr<StatsMan> m_pStats;
  ScopedGameInterface<ICreatures> m_UseCreatures{g_Creatures, &CreaturesService::Instance()};
  ScopedGameInterface<ITurns> m_UseTeams{g_Turns, &TurnsService::Instance()};
};

TEST_F(MatchStatsServicesTest, TurnsAddUpInTheCreaturesAndTheirTeamsHoldTheAwards) {
  CreaturesService& service = CreaturesService::Instance();
  ASSERT_EQ(m_pPlobs->GetNumPlobs(), 4u);
  EXPECT_EQ(service.GetNumPlobs(), 4u);
  EXPECT_TRUE(TurnsService::Instance().HasTeamLogic());
  EXPECT_EQ(TurnsService::Instance().GetNumTeams(), 2u);
  EXPECT_EQ(service.GetPlobStats(4), nullptr);
  for (uint32_t id = 0; id < 4; ++id) EXPECT_EQ(service.GetPlobTeam(id), m_pPlobs->GetPlob(id)->m_uTeam);
  // Creature 3 leaves play.
  m_pPlobs->GetPlob(3)->SetActive(false);

  // Creature 2 plays a turn of 12 seconds with a strategic move.
  m_pPlobs->SetCurrentPlob(2);
  EXPECT_EQ(service.GetCurrentPlobId(), 2);
  m_pStats->StartNewTurn();
  m_pStats->SetTurnStat(4, 12);
  m_pStats->AddTurnStat(5, 10);
  m_pStats->EndCurrentTurn();
  EXPECT_EQ(m_pPlobs->GetPlob(2)->m_Stats[4], 24u);
  EXPECT_EQ(m_pPlobs->GetPlob(2)->m_Stats[5], 10u);
  EXPECT_EQ(m_pPlobs->GetPlob(2)->m_Stats[3], 1u);
  EXPECT_EQ(m_pPlobs->GetPlob(0)->m_Stats[4], 12u);
  EXPECT_EQ(m_pPlobs->GetPlob(3)->m_Stats[4], 0u);

  m_pStats->ProcessStats();
  const StatsMan::Award& strategic = m_pStats->GetAward(StatsMan::kPlob_Strategic);
  EXPECT_EQ(strategic.m_uIndex, 2u);
  EXPECT_EQ(strategic.m_iValue, 10);
  // Creature 3 spent no time in play: the least useful.
  EXPECT_EQ(m_pStats->GetAward(StatsMan::kPlob_Useless).m_uIndex, 3u);
  const StatsMan::Award& teamStrategic = m_pStats->GetAward(StatsMan::kNumPlobAwards + StatsMan::kTeam_Strategic);
  EXPECT_EQ(teamStrategic.m_uIndex, m_pPlobs->GetPlob(2)->m_uTeam);
}

TEST_F(MatchStatsServicesTest, AWalkedCreaturesTurnCountsAsAWalk) {
  CreaturesService& service = CreaturesService::Instance();
  EXPECT_FALSE(service.HasPlobWalked(9));
  Plob* pPlob = m_pPlobs->GetPlob(1);
  m_pPlobs->SetCurrentPlob(1);
  for (bool bWalked : {false, true}) {
    if (bWalked)
      pPlob->m_uFlags |= Plob::kFlagWalked;
    else
      pPlob->m_uFlags &= ~Plob::kFlagWalked;
    EXPECT_EQ(service.HasPlobWalked(1), bWalked);
    const uint32_t before = pPlob->m_Stats[16];
    m_pStats->StartNewTurn();
    m_pStats->EndCurrentTurn();
    EXPECT_EQ(pPlob->m_Stats[16] - before, bWalked ? 1u : 0u) << bWalked;
  }
}

}  // namespace
