// The creatures' and teams' answers to the rounds and the weapon manager:
// the current creature with its size, team, state, weapon, utility and aim,
// the first computer creature's pending damage, a round fired through the
// current creature that stops ignoring it once it has left it, the
// manager's selection rules over the current team's ammunition and delays,
// and a shot's reach into the turn logic, the shot events, scoring, the
// statistics and the camera.
#include <gtest/gtest.h>
#include <memory>

#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "core/GameOptions.h"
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
#include "scoring/EventsManager.h"
#include "scoring/RuvaScoringMan.h"
#include "scoring/StatsMan.h"
#include "turns/GameLogicService.h"
#include "turns/TeamLogic.h"
#include "turns/TurnLogic.h"
#include "turns/TurnNeighboursService.h"
#include "turns/TurnsService.h"
#include "turns/WeaponNeighboursService.h"

using namespace vistest;

namespace {

// Sets up game data, the two meshes and a collision manager, but no creature manager. Each test
// creates its own, so it can first check the answers given without one.
class WeaponServiceTest : public VisualsFixture {
 protected:
  void SetUp() override {
    VisualsFixture::SetUp();
    m_pData = std::make_unique<CommonGameData>();
    LoadMesh("flimzo", {{"Base", 1.0f}});
    LoadMesh("DeathPlunger", {{"Base", 1.0f}});
    m_pCollisions = ZymCreate<CollisionMan>();
    m_pCollisions->Initialize();
  }
  // The creatures go first, while the collision manager and the game data still exist. The base
  // fixture goes last.
  void TearDown() override {
    if (m_pPlobs) m_pPlobs->CleanUp();
    m_pPlobs = nullptr;
    m_pCollisions = nullptr;
    m_pData.reset();
    VisualsFixture::TearDown();
  }

  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<CollisionMan> m_pCollisions;
  // Null until a test creates it, which is why TearDown checks it before cleaning up.
  ZymPtr<PlobMan> m_pPlobs;
};

// Team 1 is the computer's.
class AITeams : public TurnsFallback {
 public:
  bool IsAITeam(uint32_t team) override { return team == 1; }
};

// Asks the same service before and after creatures exist. Without them the creature is null and
// the weapon is -1, and the damage query reports failure.
TEST_F(WeaponServiceTest, CurrentCreatureAndTheComputersPendingDamage) {
  WeaponNeighboursService& service = WeaponNeighboursService::Instance();
  int32_t damage = -5;
  EXPECT_EQ(service.GetCurrentPlob(), nullptr);
  EXPECT_EQ(service.GetCurrentPlobWeapon(), -1);
  EXPECT_FALSE(service.GetFirstAIPlobPendingDamage(damage));
  m_pPlobs = ZymCreate<PlobMan>();
  m_pPlobs->Initialize();
  Plob* pFirst = m_pPlobs->CreateDummyPlob();
  Plob* pSecond = m_pPlobs->CreateDummyPlob();
  ASSERT_TRUE(pFirst && pSecond);
  // Index 0 is the first creature created, so the answers below must come from pFirst and not from
  // pSecond.
  m_pPlobs->SetCurrentPlob(0);
  pFirst->m_uTeam = 0;
  pFirst->m_eState = Plob::OnJetPack;
  pFirst->m_uWeapon = 13;
  pSecond->m_uTeam = 1;
  pSecond->m_iPendingDamage = 12;
  EXPECT_EQ(service.GetCurrentPlob(), pFirst);
  EXPECT_EQ(service.GetCurrentPlobTeam(), 0u);
  EXPECT_EQ(service.GetCurrentPlobState(), (uint32_t)Plob::OnJetPack);
  EXPECT_EQ(service.GetCurrentPlobWeapon(), 13);
  EXPECT_EQ(service.GetPlobCollisionRadius(pSecond), pSecond->GetCollisionRadius());
  // A null creature is a valid question and has radius 0.
  EXPECT_EQ(service.GetPlobCollisionRadius(nullptr), 0.0f);
  service.SetCurrentPlobAimAngle(33.0f);
  EXPECT_EQ(pFirst->m_fAimAngle, 33.0f);
  // No computer team: no decision; team 1 the computer's: the second one.
  EXPECT_FALSE(service.GetFirstAIPlobPendingDamage(damage));
  // Declared before the registration that points at it, so it outlives that registration at the
  // end of the test.
  AITeams teams;
  ScopedGameInterface<ITurns> use(g_Turns, &teams);
  ASSERT_TRUE(service.GetFirstAIPlobPendingDamage(damage));
  EXPECT_EQ(damage, 12);
}

// Moves a round by hand from the creature's centre to a point clear of it, and watches the flag
// that makes the round ignore its firer.
TEST_F(WeaponServiceTest, ARoundLeavesTheCreatureItWasFiredThrough) {
  ScopedGameInterface<IWeaponNeighbours> use(g_WeaponNeighbours, &WeaponNeighboursService::Instance());
  m_pPlobs = ZymCreate<PlobMan>();
  m_pPlobs->Initialize();
  Plob* pPlob = m_pPlobs->CreateDummyPlob();
  ASSERT_TRUE(pPlob);
  m_pPlobs->SetCurrentPlob(0);
  pPlob->SetPosition(0.0f, 0.0f, true);
  // The round keeps only a pointer to this record, so the record is declared first and destroyed
  // after the round.
  WeaponData record;
  record.m_round.fCollisionRadius = 1.0f;
  ZymPtr<Round> pRound(ZymCreate<Round>());
  pRound->Initialize();
  pRound->m_pWeaponData = &record;
  XVector3 start = {0.0f, 0.0f, 0.0f};
  pRound->ResetRound(0, start, true, false);
  // The two radii touch at the creature's radius plus the round's 1.0. The extra 0.5 puts the
  // round clearly beyond contact.
  const float outside = pPlob->GetCollisionRadius() + 1.0f + 0.5f;
  const float xs[] = {0.0f, outside, outside};
  // The flag outlasts the first update outside and is gone after the second. That is why the
  // outside position appears twice above.
  const bool ignoring[] = {true, true, false};
  for (int i = 0; i < 3; ++i) {
    pRound->SetPosition(xs[i], 0.0f, true);
    pRound->SetAtRest(true);
    // The clock passed in rises with each step: 16, 32, 48.
    pRound->LogicUpdate(16 * (uint32_t)(i + 1));
    EXPECT_EQ((pRound->m_uRoundFlags & Round::kIgnoreFirer) != 0, ignoring[i]) << i;
  }
  pRound->CleanUp();
}

// Takes one weapon from unrestricted, to held with one shot, to used up, always for the current
// creature's team 2.
TEST_F(WeaponServiceTest, SelectionFollowsTheCurrentTeamsAmmunitionAndDelay) {
  ScopedGameInterface<IWeaponNeighbours> use(g_WeaponNeighbours, &WeaponNeighboursService::Instance());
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
  // Creating the team logic is enough for the services to find it. From here on ammunition limits
  // the selection.
  ZymPtr<TeamLogic> pTeams(ZymCreate<TeamLogic>());
  pTeams->m_Teams[2].m_Ammo[2] = 1;
  pTeams->m_Teams[2].m_TurnDelay[2] = 3;
  pTeams->m_Teams[2].m_uTurnsTaken = 3;
  // Weapon 0 is stocked for team 0 only, so a lookup that used the wrong team would let it be
  // selected below.
  pTeams->m_Teams[0].m_Ammo[0] = 5;
  // Without a turn logic the delay of 3 does not hold the weapon back.
  EXPECT_TRUE(pMan->CurrentPlobCanSelect(2, false));
  EXPECT_FALSE(pMan->CurrentPlobCanSelect(0, false));  // team 0's ammunition is not team 2's
  EXPECT_EQ(TurnsService::Instance().GetTeamTurnDelay(2, 2), 3u);
  EXPECT_EQ(GameLogicService::Instance().GetNumTurns(2), 3u);
  // Takes the only shot, 1 to 0, so the same weapon that could be selected above is now refused.
  pMan->ReduceAmmo(2);
  EXPECT_EQ(pTeams->GetAmmo(2, 2), 0u);
  EXPECT_FALSE(pMan->CurrentPlobCanSelect(2, false));
}

// Drives the weapon manager through the turn logic's service: whether the creature can fire, the
// reset for a new turn, and the club in hand.
TEST_F(WeaponServiceTest, TheTurnLogicReachesTheWeaponManager) {
  ScopedGameInterface<IWeaponNeighbours> use(g_WeaponNeighbours, &WeaponNeighboursService::Instance());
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
  // Set directly, so no round has to be fired to reach the state after a shot.
  pMan->SetWeaponFired(true);
  EXPECT_TRUE(turn.HasWeaponFired());
  // Fired this turn: the bazooka cannot fire again, the jet pack can.
  pPlob->m_uSelected = 0;
  EXPECT_FALSE(turn.CurrentPlobCanFire());
  pPlob->m_uSelected = 40;
  EXPECT_TRUE(turn.CurrentPlobCanFire());
  // One call both clears the fired flag and puts the magnet mode at 1.
  turn.ResetWeaponTurn();
  EXPECT_FALSE(turn.HasWeaponFired());
  EXPECT_EQ(pMan->GetMagnetMode(), 1u);
  vistest::Logged([&] { turn.SetCurrentClub(3, false); });
  EXPECT_EQ(pMan->GetCurrentClub(), 3u);
  turn.SetCurrentClub(7, false);  // no such club: left alone
  EXPECT_EQ(pMan->GetCurrentClub(), 3u);
}

// Makes the same calls twice, first with no managers and then with each one created, so every call
// is tried with and without a receiver.
TEST_F(WeaponServiceTest, AShotReachesTheTurnLogicEventsScoringStatisticsAndCamera) {
  WeaponNeighboursService& service = WeaponNeighboursService::Instance();
  // Nothing runs: the fallback's answers, nothing reached.
  EXPECT_FALSE(GameLogicService::Instance().HasTurnLogic());
  EXPECT_EQ(service.GetCurrentPlobAimAngleTarget(), 0.0f);
  // These four calls have nobody to receive them and must simply return. The counts checked later
  // show that none of them was kept for a manager created afterwards.
  service.RoundLandedOn(0, 1, 2);
  service.PushScoringNotification(0);
  service.AddTurnStat(3);
  service.SetCameraZoomLevel(2);

  ZymPtr<TurnLogic> pTurn(ZymCreate<TurnLogic>());
  EXPECT_TRUE(GameLogicService::Instance().HasTurnLogic());
  m_pPlobs = ZymCreate<PlobMan>();
  m_pPlobs->Initialize();
  Plob* pPlob = m_pPlobs->CreateDummyPlob();
  ASSERT_TRUE(pPlob);
  m_pPlobs->SetCurrentPlob(0);
  // The target is a separate field from the aim angle that SetCurrentPlobAimAngle writes.
  pPlob->m_fAimAngleTarget = 12.5f;
  EXPECT_EQ(service.GetCurrentPlobAimAngleTarget(), 12.5f);

  ZymPtr<EventsManager> pEvents(ZymCreate<EventsManager>());
  ZymPtr<RuvaScoringMan> pScoring(ZymCreate<RuvaScoringMan>());
  ZymPtr<StatsMan> pStats(ZymCreate<StatsMan>());
  // The casts give the three managers one common pointer type, which the braced list needs for its
  // element type to be deduced.
  for (TaskObject* p : {(TaskObject*)pEvents.Get(), (TaskObject*)pScoring.Get(), (TaskObject*)pStats.Get()})
    vistest::Logged([&] { p->Initialize(); });
  service.RoundLandedOn(1, EventsManager::kSurface_Green, 2);
  EXPECT_EQ(pEvents->GetRecord(1).m_uLastSurface, EventsManager::kSurface_Green);
  // The count is 1 and not 2, because the notification pushed before the scoring manager existed
  // was dropped.
  service.PushScoringNotification(0);
  EXPECT_EQ(pScoring->GetNumNotifications(), 1u);
  // Two calls raise statistic 3 to 2. The earlier call, made without a statistics manager, does
  // not count.
  service.AddTurnStat(3);
  service.AddTurnStat(3);
  EXPECT_EQ(pStats->GetTurnStat(3), 2u);

  ZymPtr<CameraMan> pCameras(ZymCreate<CameraMan>());
  pCameras->Initialize();
  ASSERT_TRUE(pCameras->GetCamera());
  // Two different levels are set in turn, and each must match the distance the game options give
  // for it.
  service.SetCameraZoomLevel(2);
  EXPECT_EQ(pCameras->GetCamera()->m_fZoomDistance, GameOptions::GetCameraZoom(2));
  service.SetCameraZoomLevel(0);
  EXPECT_EQ(pCameras->GetCamera()->m_fZoomDistance, GameOptions::GetCameraZoom(0));
  pCameras->CleanUp();
}

// Checks which of the creature's two selections the held weapon takes, then what the creature
// answers about its own look.
TEST_F(WeaponServiceTest, TheHeldWeaponIsArmedWithTheCreaturesSelection) {
  ScopedGameInterface<IWeaponNeighbours> use(g_WeaponNeighbours, &WeaponNeighboursService::Instance());
  TurnNeighboursService& turn = TurnNeighboursService::Instance();
  m_pPlobs = ZymCreate<PlobMan>();
  m_pPlobs->Initialize();
  Plob* pPlob = m_pPlobs->CreateDummyPlob();
  ASSERT_TRUE(pPlob);
  m_pPlobs->SetCurrentPlob(0);
  ZymPtr<WeaponMan> pMan(ZymCreate<WeaponMan>());
  vistest::Logged([&] { pMan->Initialize(); });
  // Fetched once and kept for the whole loop, so each case rearms the same weapon object.
  Weapon* pHeld = pMan->GetWeapon();
  ASSERT_NE(pHeld, nullptr);
  // In weapon and utility, 0xFFFFFFFF stands for nothing selected.
  struct Case {
    uint32_t weapon, utility;
    int32_t armed;
  };
  // The order matters. Weapon 13 alone arms 13, and utility 40 then wins over weapon 13. With
  // neither selected, the weapon stays armed with 40 from the case before.
  const Case kCases[] = {{13, 0xFFFFFFFFu, 13}, {13, 40, 40}, {0xFFFFFFFFu, 0xFFFFFFFFu, 40}};
  for (const Case& c : kCases) {
    pPlob->m_uWeapon = c.weapon;
    pPlob->m_uUtility = c.utility;
    vistest::Logged([&] { turn.ResetHeldWeapon(pPlob); });
    EXPECT_EQ(pHeld->GetWeaponId(), c.armed) << c.weapon << " " << c.utility;
    EXPECT_EQ(pHeld->GetState(), Weapon::Ready);
  }
  // The creature's answers to the held weapon.
  WeaponNeighboursService& service = WeaponNeighboursService::Instance();
  // The answer is the base scale times the creature's own factor, so a factor of 2 doubles
  // kPlobScale.
  pPlob->m_fScale = 2.0f;
  EXPECT_EQ(service.GetCurrentPlobScale(), Plob::kPlobScale * 2.0f);
  EXPECT_EQ(service.GetCurrentPlobMesh(), pPlob->GetMesh());
  // The flag stays set through both checks below. With it set, m_bVisible decides: 0 is hidden, 1
  // is not.
  pPlob->m_uFlags2 |= Plob::kFlag2Invisible;
  pPlob->m_bVisible = 0;
  EXPECT_TRUE(service.IsCurrentPlobHidden());
  pPlob->m_bVisible = 1;
  EXPECT_FALSE(service.IsCurrentPlobHidden());
  EXPECT_TRUE(service.IsCurrentPlobHuman());
  // No turn logic: no main state, no weapons panel.
  EXPECT_EQ(TurnsService::Instance().GetTurnState(), 0u);
  EXPECT_FALSE(TurnsService::Instance().IsWeaponsPanelOpen());
  // The manager was initialized in this test, so it is cleaned up before the fixture takes the
  // creatures away.
  pMan->CleanUp();
}

}  // namespace
