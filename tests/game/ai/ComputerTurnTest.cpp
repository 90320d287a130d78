// A computer creature's turn as the turn logic starts and ends it through
// the computer player's turn service: in a battle a plan starts and the
// turn's end abandons it; in a golf game, for which no plan exists, no plan
// starts and the manager ends the turn at its next update with a log line.
#include <gtest/gtest.h>
#include <string>

#include "XApp/TaskManager.h"
#include "ai/AICommands.h"
#include "ai/AIMan.h"
#include "ai/AITurnNeighboursService.h"
#include "creatures/PlobNeighboursFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "game/creatures/CreatureWorldTestSupport.h"
#include "turns/GameKind.h"
#include "turns/TurnLogic.h"

namespace {

class ComputerTeams : public PlobNeighboursFallback {
 public:
  bool IsAITeam(uint32_t) override { return true; }
};

class ComputerTurnTest : public creaturetest::CreatureWorldFixture {
 protected:
  void SetUp() override {
    SetUpWorld({}, true);
    m_uSavedLogicPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    m_pPlob = Standing(40.0f, Plob::Idle);
    ASSERT_NE(m_pPlob, nullptr);
    m_pPlobs->SetCurrentPlob((uint32_t)m_pPlobs->GetPlobIndex(m_pPlob));
    m_pTurn = ZymCreate<TurnLogic>();
    m_pMan = ZymCreate<AIMan>();
  }
  void TearDown() override {
    m_pMan = nullptr;
    m_pTurn = nullptr;
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedLogicPhase;
    CreatureWorldFixture::TearDown();
  }
  void SetSchemeGameType(uint32_t type) {
    m_pScheme->SetGameType((unsigned char)type);
    CommonGameData::SetScheme(m_pScheme.Get());
  }

  ComputerTeams m_Teams;
  ScopedGameInterface<IPlobNeighbours> m_UseTeams{g_PlobNeighbours, &m_Teams};
  Plob* m_pPlob = nullptr;
  ZymPtr<TurnLogic> m_pTurn;
  ZymPtr<AIMan> m_pMan;
  uint32_t m_uSavedLogicPhase = 0;
};

TEST_F(ComputerTurnTest, ABattleTurnStartsAPlanAndItsEndAbandonsIt) {
  SetSchemeGameType(0);
  ASSERT_TRUE(m_pPlob->IsAI());
  m_pTurn->m_eMainState = TurnLogic::HotSeat;
  AITurnNeighboursService::Instance().StartComputerPlayer(m_pPlob);
  AIProcessor& proc = m_pMan->GetProcessor();
  ASSERT_EQ(proc.m_Stack.size(), 4u);
  EXPECT_EQ(proc.m_Stack.top(), (uint32_t)THINK_CRATE_SEARCH);
  AITurnNeighboursService::Instance().EndComputerPlayerTurn(m_pPlob);
  EXPECT_TRUE(proc.m_Stack.empty());
  EXPECT_EQ(proc.m_iPreviousCommand, -1);
  EXPECT_EQ(m_pTurn->m_eMainState, (uint32_t)TurnLogic::HotSeat);
}

TEST_F(ComputerTurnTest, AGolfTurnOfTheComputerEndsAtOnceWithALogLine) {
  SetSchemeGameType(GameKind::kGolfSchemeType);
  for (uint32_t state : {(uint32_t)TurnLogic::HotSeat, (uint32_t)TurnLogic::InTurn}) {
    SCOPED_TRACE(state);
    m_pTurn->m_eMainState = state;
    AITurnNeighboursService::Instance().StartComputerPlayer(m_pPlob);
    EXPECT_TRUE(m_pMan->GetProcessor().m_Stack.empty());
    const std::string log = vistest::Logged([&] { m_pMan->LogicUpdate(0); });
    EXPECT_NE(log.find("plays no golf shots"), std::string::npos) << log;
    EXPECT_EQ(m_pTurn->m_eMainState, (uint32_t)TurnLogic::EndingTurn);
  }
  // Other states of the turn, and a person's turn, are left alone.
  m_pTurn->m_eMainState = TurnLogic::RetreatTime;
  vistest::Logged([&] { m_pMan->LogicUpdate(0); });
  EXPECT_EQ(m_pTurn->m_eMainState, (uint32_t)TurnLogic::RetreatTime);
  ScopedGameInterface<IPlobNeighbours> people{g_PlobNeighbours, nullptr};
  m_pTurn->m_eMainState = TurnLogic::InTurn;
  vistest::Logged([&] { m_pMan->LogicUpdate(0); });
  EXPECT_EQ(m_pTurn->m_eMainState, (uint32_t)TurnLogic::InTurn);
}

}  // namespace
