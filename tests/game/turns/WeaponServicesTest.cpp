// The creatures' and teams' answers to the rounds and the weapon manager:
// the current creature with its size, team, state, weapon, utility and aim,
// the first computer creature's pending damage, a round fired through the
// current creature that stops ignoring it once it has left it, the
// manager's selection rules over the current team's ammunition and delays,
// the turn logic's reach into the weapon manager, the fuse cycle by the
// creature's selection with the fuse the creature keeps, its spin power,
// the held mesh lowered by its shot offset with its hands in the creature's
// skin colour, and the creatures the held
// weapon finds near its target: marked for death, stolen from, or saying a
// strike's sound.
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "XS/XColor4ubSet.h"
#include "XSAnim/IXPaperClipInstance.h"
#include "Xrm/XMeshInstance.h"
#include "creatures/CreaturesService.h"
#include "creatures/CurrentPlobService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "game/base/ScopedGameInterface.h"
#include "game/visuals/VisualsTestSupport.h"
#include "golf/Round.h"
#include "golf/RuvaClubs.h"
#include "golf/Weapon.h"
#include "golf/WeaponMan.h"
#include "physics/CollisionMan.h"
#include "turns/GameLogicService.h"
#include "turns/TeamLogic.h"
#include "turns/TurnLogic.h"
#include "turns/TurnsService.h"
#include "turns/api/IGameLogic.h"
#include "turns/api/ITurns.h"
#include "turns/api/TurnsFallback.h"
#include "visuals/BaseMesh.h"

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

// The team whose weapons panel the steal opens (-1: none).
class StealTurns : public TurnsFallback {
 public:
  int64_t m_iOpened = -1;
  void OpenWeaponsPanel(uint32_t team) override { m_iOpened = team; }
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
  // The hot seat's steps draw from the logic stream, which only the logic
  // phase may do.
  const uint32_t savedPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
  TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
  XApp::SSRCreateLogicalState(1);
  ZymPtr<TurnLogic> pTurn(ZymCreate<TurnLogic>());
  TurnLogic& turn = *pTurn;
  m_pPlobs = ZymCreate<PlobMan>();
  m_pPlobs->Initialize();
  Plob* pPlob = m_pPlobs->CreateDummyPlob();
  ASSERT_TRUE(pPlob);
  m_pPlobs->SetCurrentPlob(0);
  // No weapon manager: nothing says the selection cannot fire; it stays.
  pPlob->m_uSelected = 0;
  vistest::Logged([&] { turn.SelectAvailableWeapon(); });
  EXPECT_EQ(m_pPlobs->GetPendingWeaponUtility(), 0);

  ZymPtr<WeaponMan> pMan(ZymCreate<WeaponMan>());
  vistest::Logged([&] { pMan->Initialize(); });
  pMan->SetWeaponFired(true);
  // Fired this turn: the bazooka cannot fire again, so the turn looks for
  // one that can (the first is the rope); the jet pack can and stays.
  pPlob->m_uSelected = 0;
  vistest::Logged([&] { turn.SelectAvailableWeapon(); });
  EXPECT_EQ(m_pPlobs->GetPendingWeaponUtility(), 38);
  pPlob->m_uSelected = 40;
  vistest::Logged([&] { turn.SelectAvailableWeapon(); });
  EXPECT_EQ(m_pPlobs->GetPendingWeaponUtility(), 40);

  // The hot seat clears the fired flag and resets the magnet, and puts the
  // default club of the surface under the creature in its hands; a club
  // number past none (bad course data) is left alone.
  static RuvaCourseCatalogue::CourseInfo s_Course;
  for (RuvaCourseCatalogue::CollisionTypes& type : s_Course.m_CollisionTypes) type.m_CollisionDefaultClub = 3;
  m_pCollisions->SetCourseInfo(&s_Course);
  vistest::Logged([&] { turn.StartMain_HotSeat(); });
  EXPECT_FALSE(pMan->GetWeaponHasFired());
  EXPECT_EQ(pMan->GetMagnetMode(), 1u);
  EXPECT_EQ(pMan->GetCurrentClub(), 3u);
  for (RuvaCourseCatalogue::CollisionTypes& type : s_Course.m_CollisionTypes) type.m_CollisionDefaultClub = 7;
  vistest::Logged([&] { turn.StartMain_HotSeat(); });
  EXPECT_EQ(pMan->GetCurrentClub(), 3u);
  m_pCollisions->SetCourseInfo(nullptr);
  pMan->CleanUp();
  TaskManager::g_TaskManagerUpdateTypeShadow = savedPhase;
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
    vistest::Logged([&] { pPlob->ResetHeldWeapon(); });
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

TEST_F(WeaponServiceTest, TheFuseCycleFollowsTheCreaturesSelectionAndTheCreatureKeepsIt) {
  CurrentPlobService& service = CurrentPlobService::Instance();
  EXPECT_EQ(service.GetCurrentWeaponUtilityID(), -1);
  m_pPlobs = ZymCreate<PlobMan>();
  m_pPlobs->Initialize();
  EXPECT_EQ(service.GetCurrentWeaponUtilityID(), -1);
  Plob* pPlob = m_pPlobs->CreateDummyPlob();
  ASSERT_TRUE(pPlob);
  m_pPlobs->SetCurrentPlob(0);
  ZymPtr<WeaponMan> pMan(ZymCreate<WeaponMan>());
  constexpr uint32_t kNone = 0xFFFFFFFFu;
  struct Case {
    uint32_t state, weapon, utility;
    int32_t id;
    bool bCycles;
  };
  // On foot the utility in use counts (the girder, 39, has no fuse); on
  // the jet pack the weapon held.
  const Case kCases[] = {{Plob::Idle, 2, kNone, 2, true},        {Plob::Idle, 3, kNone, 3, true},
                         {Plob::Idle, 4, kNone, 4, true},        {Plob::Idle, 3, 39, 39, false},
                         {Plob::OnJetPack, 3, 40, 40, true},     {Plob::Idle, 13, kNone, 13, false},
                         {Plob::OnParachute, 13, 44, 44, false}, {Plob::Idle, 2, kNone, 2, true}};
  uint32_t fuse = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.weapon) + " " + std::to_string(c.utility));
    pPlob->m_eState = c.state;
    pPlob->m_uWeapon = c.weapon;
    pPlob->m_uUtility = c.utility;
    EXPECT_EQ(service.GetCurrentWeaponUtilityID(), c.id);
    bool bCycled = false;
    vistest::Logged([&] { bCycled = pMan->CycleFuseTimeOrMagnetMode(); });
    EXPECT_EQ(bCycled, c.bCycles);
    if (c.bCycles) fuse = fuse >= 5 ? 1 : fuse + 1;
    EXPECT_EQ(pMan->GetFuseTime(), fuse);
    EXPECT_EQ(pPlob->GetFuseSetting(), fuse);
  }
  // Only the current creature keeps the fuse set.
  Plob* pOther = m_pPlobs->CreateDummyPlob();
  ASSERT_TRUE(pOther);
  m_pPlobs->SetCurrentPlob(1);
  service.SetCurrentPlobFuseSetting(4);
  EXPECT_EQ(pOther->GetFuseSetting(), 4u);
  EXPECT_EQ(pPlob->GetFuseSetting(), fuse);
}

TEST_F(WeaponServiceTest, SpinPowerAndTheHeldMeshLoweredByTheShotOffset) {
  CurrentPlobService& service = CurrentPlobService::Instance();
  EXPECT_EQ(service.GetCurrentPlobSpinPower(), 0.0f);
  EXPECT_EQ(service.GetCurrentPlobShotOffset(), 0.0f);
  LoadMesh("ClubHeld", {{"Base", 1.0f}, {"AimClub", 1.0f}, {"AimPutter", 1.0f}});
  m_pPlobs = ZymCreate<PlobMan>();
  m_pPlobs->Initialize();
  Plob* pPlob = m_pPlobs->CreateDummyPlob();
  ASSERT_TRUE(pPlob);
  m_pPlobs->SetCurrentPlob(0);
  EXPECT_EQ(service.GetCurrentPlobShotOffset(), 2.5f);
  ZymPtr<WeaponMan> pMan(ZymCreate<WeaponMan>());
  vistest::Logged([&] { pMan->Initialize(); });
  // The spin figure times the club meter's output for the frozen level.
  pPlob->m_fSpin = 0.75f;
  pPlob->m_fFingerPowerLevel = 1.0f;
  EXPECT_EQ(service.GetCurrentPlobSpinPower(), 0.0f);  // no club in hand
  vistest::Logged([&] { pMan->SetCurrentClub(RuvaClubs::kClubDriver, false); });
  ClubRecord* pClub = pMan->GetClubs().GetCurrentClubRecord();
  ASSERT_NE(pClub, nullptr);
  const float output = pClub->m_Meter.GetOutputPower(1.0f);
  ASSERT_NE(output, 0.0f);
  EXPECT_EQ(service.GetCurrentPlobSpinPower(), 0.75f * output);
  EXPECT_EQ(service.GetCurrentPlobSpinPower(), pPlob->GetSpinPower());

  // The club is held at the creature's feet: the weapon stands at its
  // hand, 2.5 above, and its mesh is lowered by as much.
  Weapon* pHeld = pMan->GetWeapon();
  ASSERT_NE(pHeld, nullptr);
  pPlob->m_uWeapon = 13;
  pPlob->m_uUtility = 0xFFFFFFFFu;
  vistest::Logged([&] { pHeld->ResetWeapon(13); });
  BaseMesh* pMesh = pHeld->GetMesh();
  ASSERT_TRUE(pMesh && pMesh->m_pMesh);
  pHeld->DrawWeapon();
  pPlob->SetPosition(10.0f, 20.0f, true);
  pPlob->UpdateWeapon();
  EXPECT_EQ(pHeld->GetPosition().y, 22.5f);
  pHeld->LogicUpdate(16);
  EXPECT_EQ(pMesh->m_pMesh->GetPosition().x, 10.0f);
  EXPECT_EQ(pMesh->m_pMesh->GetPosition().y, 20.0f);
  pMan->CleanUp();
}

TEST_F(WeaponServiceTest, TheHeldWeaponFindsTheCreaturesNearItsTarget) {
  CreaturesService& creatures = CreaturesService::Instance();
  uint32_t team = 99;
  const XVector3 target = {0.0f, 0.0f, 0.0f};
  EXPECT_FALSE(creatures.MarkPlobForDeathNear(target, 12.0f));
  EXPECT_FALSE(creatures.FindEnemyPlobTeamNear(target, 12.0f, team));
  creatures.PlayNearestPlobSound(target, 22);
  m_pPlobs = ZymCreate<PlobMan>();
  m_pPlobs->Initialize();
  EXPECT_FALSE(creatures.FindEnemyPlobTeamNear(target, 12.0f, team));
  // The current creature of team 0 far off; team 0's other one at 6, team
  // 1's at 8 and 9, team 2's at 13 (out of reach) and 5 but hidden.
  struct Place {
    uint32_t team;
    float x;
    bool bShown;
  };
  const Place kPlaces[] = {{0, 40.0f, true}, {0, 6.0f, true},  {1, -8.0f, true},
                           {1, 9.0f, true},  {2, 13.0f, true}, {2, 5.0f, false}};
  Plob* pPlobs[6] = {};
  for (uint32_t i = 0; i < 6; ++i) {
    pPlobs[i] = m_pPlobs->CreateDummyPlob();
    ASSERT_TRUE(pPlobs[i]);
    pPlobs[i]->SetActive(true);
    pPlobs[i]->m_uTeam = kPlaces[i].team;
    pPlobs[i]->SetPosition(kPlaces[i].x, 0.0f, true);
    if (!kPlaces[i].bShown) pPlobs[i]->m_uFlags &= ~Plob::kFlagVisible;
  }
  // Without a current creature there is no enemy.
  EXPECT_FALSE(creatures.FindEnemyPlobTeamNear(target, 12.0f, team));
  m_pPlobs->SetCurrentPlob(0);
  ASSERT_TRUE(creatures.FindEnemyPlobTeamNear(target, 12.0f, team));
  EXPECT_EQ(team, 1u);
  EXPECT_FALSE(creatures.FindEnemyPlobTeamNear(target, 7.9f, team));

  // The steal: team 1's weapons panel opens and the target is spent.
  StealTurns turns;
  ScopedGameInterface<ITurns> useTurns(g_Turns, &turns);
  ZymPtr<WeaponMan> pMan(ZymCreate<WeaponMan>());
  vistest::Logged([&] { pMan->Initialize(); });
  Weapon* pHeld = pMan->GetWeapon();
  ASSERT_NE(pHeld, nullptr);
  vistest::Logged([&] { pHeld->ResetWeapon(29); });
  pMan->SetTargetPosition(target);
  pHeld->LogicUpdate(16);
  EXPECT_EQ(turns.m_iOpened, 1);
  EXPECT_FALSE(pMan->IsTargetPositionValid());

  // Marked for death: the nearest shown one not yet marked, each time the
  // next; none left within reach: nothing is marked.
  const uint32_t kMarked[] = {1, 2, 3};
  for (uint32_t i : kMarked) {
    vistest::Logged([&] { pHeld->ResetWeapon(27); });
    pMan->SetTargetPosition(target);
    vistest::Logged([&] { pHeld->LogicUpdate(32); });
    EXPECT_EQ(pHeld->GetState(), Weapon::Finished);
    for (uint32_t j = 0; j < 6; ++j) EXPECT_EQ(pPlobs[j]->GetMarkedForDeath(), j >= 1 && j <= i ? 1u : 0u) << i << j;
  }
  EXPECT_FALSE(creatures.MarkPlobForDeathNear(target, 12.0f));
  EXPECT_EQ(pPlobs[4]->GetMarkedForDeath(), 0u);
  EXPECT_EQ(pPlobs[5]->GetMarkedForDeath(), 0u);

  // A strike's sound: the nearest active creature says it, hidden or not.
  for (Plob* p : pPlobs) p->SetSpeechBank(3);
  m_pTaskMan->m_uGameClock = 5000;
  creatures.PlayNearestPlobSound(XVector3{4.0f, 0.0f, 0.0f}, 22);
  EXPECT_EQ(m_pPlobs->GetLastSpeechTime(), 5000u);
  pMan->CleanUp();
}

// The colour the held mesh's node is drawn in: its paper figure shown at
// its first frame.
uint32_t NodeColour(BaseMesh* pMesh, const char* pNode) {
  IXPaperClipInstance* pPaper = pMesh->m_pMesh ? pMesh->m_pMesh->GetPaperClipInstance() : nullptr;
  if (!pPaper) return 0;
  const int node = pMesh->m_pMesh->GetPaperNodeID(pNode);
  if (node < 0) return 0;
  pPaper->SetCurrentAnim(0, true);
  pPaper->Update(0.0f);
  uint32_t word = 0;
  // Each node is three vertices, drawn in node order.
  std::memcpy(&word, &pPaper->GetColorSet()->GetColor().GetData()[3 * node], sizeof(word));
  return word;
}

uint32_t ColourWord(const XColor4ub* pColour) {
  uint32_t word = 0;
  if (pColour) std::memcpy(&word, pColour, sizeof(word));
  return word;
}

TEST_F(WeaponServiceTest, TheHeldMeshsHandsTakeTheCreaturesSkinColour) {
  LoadPaperMesh("ClubHeld", {"Shaft", "Hand1", "Hand2"}, {{"Base", 1.0f}, {"AimClub", 1.0f}, {"AimPutter", 1.0f}});
  m_pPlobs = ZymCreate<PlobMan>();
  m_pPlobs->Initialize();
  Plob* pPlob = m_pPlobs->CreateDummyPlob();
  ASSERT_TRUE(pPlob);
  m_pPlobs->SetCurrentPlob(0);
  pPlob->m_uTeam = 1;
  ZymPtr<WeaponMan> pMan(ZymCreate<WeaponMan>());
  vistest::Logged([&] { pMan->Initialize(); });
  Weapon* pHeld = pMan->GetWeapon();
  ASSERT_NE(pHeld, nullptr);
  constexpr uint32_t kWhite = 0xFFFFFFFFu;
  const uint32_t skin = ColourWord(PlobMan::GetPlobSkinColour(PlobMan::GetSlotSkinIndex(1), false));
  const uint32_t poisoned = ColourWord(&PlobMan::kPoisonedColour);
  ASSERT_NE(skin, kWhite);
  for (bool bPoisoned : {false, true}) {
    SCOPED_TRACE(bPoisoned);
    if (bPoisoned) pPlob->m_uFlags2 |= Plob::kFlag2Poisoned;
    vistest::Logged([&] { pHeld->ResetWeapon(13); });
    BaseMesh* pMesh = pHeld->GetMesh();
    ASSERT_TRUE(pMesh && pMesh->m_pMesh && pMesh->m_pMesh->GetPaperClipInstance());
    EXPECT_EQ(NodeColour(pMesh, "Shaft"), kWhite);
    EXPECT_EQ(NodeColour(pMesh, "Hand1"), bPoisoned ? poisoned : skin);
    EXPECT_EQ(NodeColour(pMesh, "Hand2"), bPoisoned ? poisoned : skin);
  }
  pMan->CleanUp();
}

}  // namespace
