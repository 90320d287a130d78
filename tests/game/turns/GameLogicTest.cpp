// The in-game root: its snapshot record, the wind it reports, the match
// win, and a golf game on a fixture hole started the way the game flow
// starts one (the root created by its class name under the flow's task),
// which creates the managers in their order and reaches the turn with slot
// 0's creature current.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "TurnsTestSupport.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "tasks/ClassFactory.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "turns/GameLogic.h"
#include "turns/TeamLogic.h"
#include "turns/TurnLogic.h"

using namespace turnstest;
using Strings = std::vector<std::string>;

namespace {

Strings ChildNames(const TaskObject* pTask) {
  Strings names;
  for (const TaskObject* c = pTask->GetFirstChild(); c; c = c->GetNextSibling())
    names.push_back(const_cast<TaskObject*>(c)->GetClass()->GetName());
  return names;
}

using GameLogicTest = TurnsFixture;

TEST_F(GameLogicTest, SnapshotHoldsTheStateAndTalliesAndRestoresByteForByte) {
  ZymPtr<GameLogic> p = ZymCreate<GameLogic>();
  ASSERT_EQ(GameLogic::c_pTheInstance, p.Get());
  p->SetTally(0, GameLogic::kTally_Played, 3);
  p->SetTally(1, GameLogic::kTally_Won, 2);
  p->SetTally(2, GameLogic::kTally_Drawn, 1);
  p->SetTally(3, GameLogic::kTally_Lost, 7);
  p->SetTally(3, 0, 0xAB);
  const std::vector<uint8_t> bytes = Snapshot(*p);
  ASSERT_EQ(bytes.size(), 117u);
  EXPECT_EQ(U32At(bytes, 0), 0u);
  EXPECT_EQ(U32At(bytes, 4 + 2 * 4), 3u);
  EXPECT_EQ(U32At(bytes, 4 + 28 + 3 * 4), 2u);
  EXPECT_EQ(U32At(bytes, 4 + 56 + 4 * 4), 1u);
  EXPECT_EQ(U32At(bytes, 4 + 84), 0xABu);
  EXPECT_EQ(U32At(bytes, 4 + 84 + 6 * 4), 7u);
  EXPECT_EQ(bytes[116], 0u);

  p = nullptr;
  EXPECT_EQ(GameLogic::c_pTheInstance, nullptr);
  ZymPtr<GameLogic> q = ZymCreate<GameLogic>();
  ASSERT_TRUE(Restore(*q, bytes));
  EXPECT_EQ(Snapshot(*q), bytes);
  EXPECT_EQ(q->GetTally(3, GameLogic::kTally_Lost), 7u);

  // A state the root never takes is refused and changes nothing.
  for (uint32_t state : {2u, 4u, 0xFFFFFFFFu}) {
    std::vector<uint8_t> bad = bytes;
    bad[0] = (uint8_t)state;
    bad[1] = bad[2] = bad[3] = (uint8_t)(state >> 8);
    ZymPtr<GameLogic> r = ZymCreate<GameLogic>();
    std::string log = vistest::Logged([&] { EXPECT_FALSE(Restore(*r, bad)); });
    EXPECT_NE(log.find("GameLogic: snapshot refused"), std::string::npos);
    EXPECT_EQ(r->GetTally(3, GameLogic::kTally_Lost), 0u);
  }
}

TEST_F(GameLogicTest, WindComesFromTheRangeThenTheTurnThenTheTutorial) {
  EXPECT_EQ(GameLogic::GetWindSpeed(), 0.0f);
  m_Neighbours.m_TutorialWind = 0.3f;
  EXPECT_EQ(GameLogic::GetWindSpeed(), 0.3f);
  {
    ZymPtr<TurnLogic> pTurn = ZymCreate<TurnLogic>();
    pTurn->SetWind(-0.5f);
    EXPECT_EQ(GameLogic::GetWindSpeed(), -0.5f);
    m_Neighbours.m_RangeWind = 0.9f;
    EXPECT_EQ(GameLogic::GetWindSpeed(), 0.9f);
  }
  m_Neighbours.m_RangeWind.reset();
  EXPECT_EQ(GameLogic::GetWindSpeed(), 0.3f);
}

TEST_F(GameLogicTest, MatchWonBySinglePlayerModeOrRoundsInBattle) {
  ZymPtr<GameLogic> p = ZymCreate<GameLogic>();
  Data().GetGameData().m_pScheme->SetRoundsToWin(2);
  struct Case {
    uint32_t mode, logicType, wins;
    bool bWon;
  };
  const Case cases[] = {{2, 4, 0, true},  {8, 4, 0, true}, {1, 4, 5, false}, {0, 4, 5, false},
                        {0, 0, 1, false}, {0, 0, 2, true}, {9, 0, 3, true},  {1, 0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 100 + c.logicType * 10 + c.wins);
    Data().SetSinglePlayerMode(c.mode);
    CommonGameData::SetLogicType(c.logicType);
    p->SetTally(1, GameLogic::kTally_Won, c.wins);
    EXPECT_EQ(GameLogic::IsMatchWon(), c.bWon);
  }
}

// The game flow's way: the root made by its class name, initialised and
// hung under the flow's task, then stepped by the task manager.
class GameStartTest : public TurnsFixture {
 protected:
  GameLogic* StartGame() {
    ZymPtr<TaskObject> pRoot = ZymCreate<TaskObject>();
    m_pTaskMan->SetRootTask(pRoot);
    ZymPtr<TaskObject> pLogic;
    pLogic.Attach(ClassFactory::CreateTask("GameLogic"));
    EXPECT_TRUE(pLogic);
    if (!pLogic) return nullptr;
    vistest::Logged([&] {
      pLogic->Initialize();
      m_pTaskMan->AddChild(pRoot, pLogic);
    });
    return GameLogic::c_pTheInstance;
  }
  // The root's first step would start the game, the landscape set-up
  // screen not being built; the test starts it itself. The creature
  // manager here does not yet run its random start, which makes every
  // creature active before the golf placement moves it to the tee, so the
  // test makes them active and sets the teams up again as the turn logic
  // did, before the teams' first count.
  void StartTheGame(GameLogic& logic) {
    vistest::Logged([&] { logic.StartGame(); });
    ASSERT_TRUE(logic.IsInGame());
    PlobMan* pPlobs = PlobMan::c_pTheInstance;
    ASSERT_TRUE(pPlobs);
    ASSERT_TRUE(TeamLogic::c_pTheInstance);
    for (uint32_t i = 0; i < pPlobs->GetNumPlobs(); ++i) pPlobs->GetPlob(i)->SetActive(true);
    TeamLogic::c_pTheInstance->InitialiseTeams();
    TeamLogic::c_pTheInstance->ResetTeamTimers();
  }
  // Steps until the turn logic reaches the state; the steps taken (0 when
  // it never does within the limit).
  uint32_t StepUntil(uint32_t state, uint32_t limit) {
    for (uint32_t i = 1; i <= limit; ++i) {
      vistest::Logged([&] { m_pTaskMan->LogicUpdate(0); });
      if (TurnLogic::c_pTheInstance && TurnLogic::c_pTheInstance->m_eMainState == state) return i;
    }
    return 0;
  }
};

TEST_F(GameStartTest, AGolfHoleCreatesTheManagersInOrderAndReachesTheTurn) {
  GameLogic* pLogic = StartGame();
  ASSERT_TRUE(pLogic);
  // The managers of the landscape choice: those built into the program, in
  // their order; the set-up screen is not built, so the game starts at the
  // first step.
  EXPECT_EQ(pLogic->GetState(), GameLogic::kState_ChoosingLandscape);
  EXPECT_EQ(ChildNames(pLogic), (Strings{"ActivityMan", "CollisionMan", "LandscapeMan"}));
  StartTheGame(*pLogic);
  ASSERT_NE(StepUntil(TurnLogic::InTurn, 20), 0u);
  EXPECT_TRUE(pLogic->IsInGame());
  EXPECT_EQ(ChildNames(pLogic), (Strings{"ActivityMan", "CollisionMan", "LandscapeMan", "PlobMan", "TurnLogic"}));
  TurnLogic& turn = *TurnLogic::c_pTheInstance;
  EXPECT_EQ(ChildNames(&turn), (Strings{"TeamLogic", "BaseSound", "BaseSound", "BaseSound", "BaseSound"}));

  // Slot 0's creature plays the first stroke, with the hole's tee club
  // announced after none, facing the way the hole tees off.
  PlobMan& plobs = *PlobMan::c_pTheInstance;
  EXPECT_EQ(plobs.GetCurrentIndex(), 0);
  EXPECT_EQ(turn.m_iCurrentPlob, 0);
  EXPECT_EQ(plobs.GetCurrentPlob()->m_uTeam, 0u);
  EXPECT_EQ(CommonGameData::GetCurrentTeam(), 0u);
  EXPECT_EQ(plobs.GetCurrentPlob()->m_eFacing, 0u);
  const Strings& calls = m_Neighbours.m_Calls;
  EXPECT_EQ(calls, (Strings{"weapons turn", "checkpoints turn", "hazards turn", "shot data 0", "push hud", "club 4",
                            "club 2 announced", "pop hud"}));
  // The hole's wind, its collision areas, one turn counted, untimed golf.
  EXPECT_EQ(turn.GetWind(), 0.5f);
  EXPECT_EQ(turn.m_uCollisionAreas, 3u);
  EXPECT_EQ(turn.m_uTurnCounter, 1u);
  EXPECT_TRUE(turn.IsUntimed());
  EXPECT_EQ(turn.GetCurrentTimer(), 99999.0f);
  EXPECT_FALSE(turn.m_uFlags & TurnLogic::kFlagNoTurnYet);
  // Leaving the hot seat ran one turn update at once.
  ASSERT_FALSE(m_States.m_States.empty());
  EXPECT_EQ(m_States.m_States.front(), (uint32_t)TurnLogic::InTurn);

  // The root's and the turn logic's records survive a restore unchanged.
  const std::vector<uint8_t> logicBytes = Snapshot(*pLogic);
  const std::vector<uint8_t> turnBytes = Snapshot(turn);
  ASSERT_EQ(logicBytes.size(), 117u);
  ASSERT_EQ(turnBytes.size(), 157u);
  EXPECT_EQ(U32At(logicBytes, 0), (uint32_t)GameLogic::kState_InGame);
  EXPECT_EQ(U32At(turnBytes, 0), (uint32_t)TurnLogic::InTurn);
  EXPECT_TRUE(Restore(*pLogic, logicBytes));
  EXPECT_TRUE(Restore(turn, turnBytes));
  EXPECT_EQ(Snapshot(*pLogic), logicBytes);
  EXPECT_EQ(Snapshot(turn), turnBytes);
}

TEST_F(GameStartTest, TheStandardHotSeatWaitsForInput) {
  Data().GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_HotSeat;
  GameLogic* pLogic = StartGame();
  ASSERT_TRUE(pLogic);
  StartTheGame(*pLogic);
  EXPECT_NE(StepUntil(TurnLogic::HotSeat, 20), 0u);
  EXPECT_EQ(StepUntil(TurnLogic::InTurn, 30), 0u);
  EXPECT_EQ(TurnLogic::c_pTheInstance->m_eMainState, (uint32_t)TurnLogic::HotSeat);
  EXPECT_TRUE(TurnLogic::c_pTheInstance->m_uFlags & TurnLogic::kFlagHudPushed);
}

}  // namespace
