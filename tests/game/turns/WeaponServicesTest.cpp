// The creatures' and teams' answers to the rounds and the weapon manager:
// the current creature with its size, team, state, weapon, utility and aim,
// the first computer creature's pending damage, a round fired through the
// current creature that stops ignoring it once it has left it, the
// manager's selection rules over the current team's ammunition and delays,
// and the turn logic's reach into the weapon manager.
#include <gtest/gtest.h>
#include <memory>

#include "creatures/CreaturesService.h"
#include "creatures/CurrentPlobService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/IGameLogic.h"
#include "data/ITurns.h"
#include "data/TurnsFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "game/visuals/VisualsTestSupport.h"
#include "golf/Round.h"
#include "golf/WeaponMan.h"
#include "physics/CollisionMan.h"
#include "turns/GameLogicService.h"
#include "turns/TeamLogic.h"
#include "turns/TurnLogic.h"
#include "turns/TurnNeighboursService.h"
#include "turns/TurnsService.h"

using namespace vistest;

namespace {

class WeaponServiceTest : public VisualsFixture {
 public:
  // The creature manager's answers, as the program registers them.
  ScopedGameInterface<ICreatures> m_UseCreatures{g_Creatures, &CreaturesService::Instance()};
  ScopedGameInterface<ICurrentPlob> m_UseCurrentPlob{g_CurrentPlob, &CurrentPlobService::Instance()};

 protected:
  void SetUp() override {
    VisualsFixture::SetUp();
    m_pData = std::make_unique<CommonGameData>();
    LoadMesh("flimzo", {{"Base", 1.0f}});
    LoadMesh("DeathPlunger", {{"Base", 1.0f}});
    m_pCollisions = ZymCreate<CollisionMan>();
    m_pCollisions->Initialize();
  }
  void TearDown() override {
    if (m_pPlobs) m_pPlobs->CleanUp();
    m_pPlobs = nullptr;
    m_pCollisions = nullptr;
    m_pData.reset();
    VisualsFixture::TearDown();
  }

  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<PlobMan> m_pPlobs;
};

// Team 1 is the computer's.
class AITeams : public TurnsFallback {
 public:
  bool IsAITeam(uint32_t team) override { return team == 1; }
};

TEST_F(WeaponServiceTest, CurrentCreatureAndTheComputersPendingDamage) {
  CreaturesService& creatures = CreaturesService::Instance();
  CurrentPlobService& service = CurrentPlobService::Instance();
  int32_t damage = -5;
  bool bPhantom = false;
  EXPECT_EQ(creatures.GetCurrentPlob(), nullptr);
  EXPECT_EQ(service.GetCurrentPlobState(), 0u);
  EXPECT_EQ(service.GetCurrentPlobWeapon(), -1);
  EXPECT_EQ(service.GetCurrentPlobUtility(), -1);
  EXPECT_EQ(service.GetCurrentPlobScale(), 1.0f);
  EXPECT_EQ(service.GetCurrentPlobMesh(), nullptr);
  EXPECT_FALSE(service.IsCurrentPlobHuman());
  EXPECT_FALSE(creatures.GetFirstAIPlobPendingDamage(damage));
  EXPECT_FALSE(creatures.IsPlobSpeechPlaying());
  EXPECT_EQ(creatures.GetNearestPlob(XVector3{0.0f, 0.0f, 0.0f}), nullptr);
  m_pPlobs = ZymCreate<PlobMan>();
  m_pPlobs->Initialize();
  Plob* pFirst = m_pPlobs->CreateDummyPlob();
  Plob* pSecond = m_pPlobs->CreateDummyPlob();
  ASSERT_TRUE(pFirst && pSecond);
  m_pPlobs->SetCurrentPlob(0);
  pFirst->m_uTeam = 0;
  pFirst->m_eState = Plob::OnJetPack;
  pFirst->m_uWeapon = 13;
  pSecond->m_uTeam = 1;
  pSecond->m_iPendingDamage = 12;
  pFirst->m_uUtility = 40;
  EXPECT_EQ(creatures.GetCurrentPlob(), pFirst);
  EXPECT_EQ(WeaponMan::GetCurrentPlobTeam(), 0u);
  pFirst->m_uTeam = 3;
  EXPECT_EQ(WeaponMan::GetCurrentPlobTeam(), 3u);
  pFirst->m_uTeam = 0;
  EXPECT_EQ(service.GetCurrentPlobState(), (uint32_t)Plob::OnJetPack);
  EXPECT_EQ(service.GetCurrentPlobWeapon(), 13);
  EXPECT_EQ(service.GetCurrentPlobUtility(), 40);
  EXPECT_EQ(creatures.GetPlobCollisionRadius(pSecond), pSecond->GetCollisionRadius());
  EXPECT_EQ(creatures.GetPlobCollisionRadius(nullptr), 0.0f);
  service.SetCurrentPlobAimAngle(33.0f);
  EXPECT_EQ(pFirst->m_fAimAngle, 33.0f);
  // No computer team: no decision and no computer creature; team 1 the
  // computer's: the second one.
  EXPECT_FALSE(creatures.GetFirstAIPlobPendingDamage(damage));
  EXPECT_FALSE(creatures.IsComputerPlob(pSecond, bPhantom));
  AITeams teams;
  ScopedGameInterface<ITurns> use(g_Turns, &teams);
  ASSERT_TRUE(creatures.GetFirstAIPlobPendingDamage(damage));
  EXPECT_EQ(damage, 12);
  bPhantom = true;
  EXPECT_TRUE(creatures.IsComputerPlob(pSecond, bPhantom));
  EXPECT_FALSE(bPhantom);
  EXPECT_FALSE(creatures.IsComputerPlob(pFirst, bPhantom));
  EXPECT_FALSE(creatures.IsComputerPlob(nullptr, bPhantom));
}

TEST_F(WeaponServiceTest, ARoundLeavesTheCreatureItWasFiredThrough) {
  m_pPlobs = ZymCreate<PlobMan>();
  m_pPlobs->Initialize();
  Plob* pPlob = m_pPlobs->CreateDummyPlob();
  ASSERT_TRUE(pPlob);
  m_pPlobs->SetCurrentPlob(0);
  pPlob->SetPosition(0.0f, 0.0f, true);
  WeaponData record;
  record.m_round.fCollisionRadius = 1.0f;
  ZymPtr<Round> pRound(ZymCreate<Round>());
  pRound->Initialize();
  pRound->m_pWeaponData = &record;
  XVector3 start = {0.0f, 0.0f, 0.0f};
  pRound->ResetRound(0, start, true, false);
  const float outside = pPlob->GetCollisionRadius() + 1.0f + 0.5f;
  const float xs[] = {0.0f, outside, outside};
  const bool ignoring[] = {true, true, false};
  for (int i = 0; i < 3; ++i) {
    pRound->SetPosition(xs[i], 0.0f, true);
    pRound->SetAtRest(true);
    pRound->LogicUpdate(16 * (uint32_t)(i + 1));
    EXPECT_EQ((pRound->m_uRoundFlags & Round::kIgnoreFirer) != 0, ignoring[i]) << i;
  }
  pRound->CleanUp();
}

TEST_F(WeaponServiceTest, SelectionFollowsTheCurrentTeamsAmmunitionAndDelay) {
  ScopedGameInterface<ITurns> useTurns(g_Turns, &TurnsService::Instance());
  ScopedGameInterface<IGameLogic> useGame(g_InGame, &GameLogicService::Instance());
  m_pPlobs = ZymCreate<PlobMan>();
  m_pPlobs->Initialize();
  Plob* pPlob = m_pPlobs->CreateDummyPlob();
  ASSERT_TRUE(pPlob);
  m_pPlobs->SetCurrentPlob(0);
  pPlob->m_uTeam = 2;
  ZymPtr<WeaponMan> pMan(ZymCreate<WeaponMan>());
  // Without the team logic every weapon can be selected.
  EXPECT_TRUE(pMan->CurrentPlobCanSelect(2, false));
  ZymPtr<TeamLogic> pTeams(ZymCreate<TeamLogic>());
  pTeams->m_Teams[2].m_Ammo[2] = 1;
  pTeams->m_Teams[2].m_TurnDelay[2] = 3;
  pTeams->m_Teams[2].m_uTurnsTaken = 3;
  pTeams->m_Teams[0].m_Ammo[0] = 5;
  // Without a turn logic the delay of 3 does not hold the weapon back.
  EXPECT_TRUE(pMan->CurrentPlobCanSelect(2, false));
  EXPECT_FALSE(pMan->CurrentPlobCanSelect(0, false));  // team 0's ammunition is not team 2's
  EXPECT_EQ(TurnsService::Instance().GetTeamTurnDelay(2, 2), 3u);
  EXPECT_EQ(GameLogicService::Instance().GetNumTurns(2), 3u);
  pMan->ReduceAmmo(2);
  EXPECT_EQ(pTeams->GetAmmo(2, 2), 0u);
  EXPECT_FALSE(pMan->CurrentPlobCanSelect(2, false));
}

TEST_F(WeaponServiceTest, TheTurnLogicReachesTheWeaponManager) {
  TurnNeighboursService& turn = TurnNeighboursService::Instance();
  // No weapon manager: the fallback's answers.
  EXPECT_TRUE(turn.CurrentPlobCanFire());
  EXPECT_FALSE(turn.HasWeaponFired());
  m_pPlobs = ZymCreate<PlobMan>();
  m_pPlobs->Initialize();
  Plob* pPlob = m_pPlobs->CreateDummyPlob();
  ASSERT_TRUE(pPlob);
  m_pPlobs->SetCurrentPlob(0);
  ZymPtr<WeaponMan> pMan(ZymCreate<WeaponMan>());
  pMan->SetWeaponFired(true);
  EXPECT_TRUE(turn.HasWeaponFired());
  // Fired this turn: the bazooka cannot fire again, the jet pack can.
  pPlob->m_uSelected = 0;
  EXPECT_FALSE(turn.CurrentPlobCanFire());
  pPlob->m_uSelected = 40;
  EXPECT_TRUE(turn.CurrentPlobCanFire());
  turn.ResetWeaponTurn();
  EXPECT_FALSE(turn.HasWeaponFired());
  EXPECT_EQ(pMan->GetMagnetMode(), 1u);
  vistest::Logged([&] { turn.SetCurrentClub(3, false); });
  EXPECT_EQ(pMan->GetCurrentClub(), 3u);
  turn.SetCurrentClub(7, false);  // no such club: left alone
  EXPECT_EQ(pMan->GetCurrentClub(), 3u);
}

TEST_F(WeaponServiceTest, TheTurnLogicAndTheCreaturesAimTarget) {
  CurrentPlobService& service = CurrentPlobService::Instance();
  // Nothing runs: the fallback's answers.
  EXPECT_FALSE(GameLogicService::Instance().HasTurnLogic());
  EXPECT_EQ(service.GetCurrentPlobAimAngleTarget(), 0.0f);

  ZymPtr<TurnLogic> pTurn(ZymCreate<TurnLogic>());
  EXPECT_TRUE(GameLogicService::Instance().HasTurnLogic());
  m_pPlobs = ZymCreate<PlobMan>();
  m_pPlobs->Initialize();
  Plob* pPlob = m_pPlobs->CreateDummyPlob();
  ASSERT_TRUE(pPlob);
  m_pPlobs->SetCurrentPlob(0);
  pPlob->m_fAimAngleTarget = 12.5f;
  EXPECT_EQ(service.GetCurrentPlobAimAngleTarget(), 12.5f);
  // On the rope (utility 38) the manager's aim is the creature's aim
  // target.
  pPlob->m_uUtility = 38;
  ZymPtr<WeaponMan> pMan(ZymCreate<WeaponMan>());
  EXPECT_EQ(pMan->GetCurrentAimAngle(), 12.5f);
}

TEST_F(WeaponServiceTest, TheHeldWeaponIsArmedWithTheCreaturesSelection) {
  TurnNeighboursService& turn = TurnNeighboursService::Instance();
  m_pPlobs = ZymCreate<PlobMan>();
  m_pPlobs->Initialize();
  Plob* pPlob = m_pPlobs->CreateDummyPlob();
  ASSERT_TRUE(pPlob);
  m_pPlobs->SetCurrentPlob(0);
  ZymPtr<WeaponMan> pMan(ZymCreate<WeaponMan>());
  vistest::Logged([&] { pMan->Initialize(); });
  Weapon* pHeld = pMan->GetWeapon();
  ASSERT_NE(pHeld, nullptr);
  struct Case {
    uint32_t weapon, utility;
    int32_t armed;
  };
  const Case kCases[] = {{13, 0xFFFFFFFFu, 13}, {13, 40, 40}, {0xFFFFFFFFu, 0xFFFFFFFFu, 40}};
  for (const Case& c : kCases) {
    pPlob->m_uWeapon = c.weapon;
    pPlob->m_uUtility = c.utility;
    vistest::Logged([&] { turn.ResetHeldWeapon(pPlob); });
    EXPECT_EQ(pHeld->GetWeaponId(), c.armed) << c.weapon << " " << c.utility;
    EXPECT_EQ(pHeld->GetState(), Weapon::Ready);
  }
  // The creature's answers to the held weapon.
  CurrentPlobService& service = CurrentPlobService::Instance();
  pPlob->m_fScale = 2.0f;
  EXPECT_EQ(service.GetCurrentPlobScale(), Plob::kPlobScale * 2.0f);
  EXPECT_EQ(service.GetCurrentPlobMesh(), pPlob->GetMesh());
  pPlob->m_uFlags2 |= Plob::kFlag2Invisible;
  pPlob->m_bVisible = 0;
  EXPECT_TRUE(service.IsCurrentPlobHidden());
  pPlob->m_bVisible = 1;
  EXPECT_FALSE(service.IsCurrentPlobHidden());
  EXPECT_TRUE(service.IsCurrentPlobHuman());
  // No turn logic: no main state, no weapons panel.
  EXPECT_EQ(TurnsService::Instance().GetTurnState(), 0u);
  EXPECT_FALSE(TurnsService::Instance().IsWeaponsPanelOpen());
  pMan->CleanUp();
}

}  // namespace
