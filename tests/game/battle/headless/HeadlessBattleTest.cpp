// A battle played headless on the battle tests' field: the match is set up
// through the common game data (two teams, the dark and the light side, one
// creature each, facing each other across the field, and the game's seed),
// its game task tree (activities, collisions, the field, the creatures, the
// weapon manager with its pooled rounds, explosions) is stepped by the game
// task manager in 16 ms logic steps as the hole driver steps a hole, and
// the thrower's scripted bazooka shot and grenade are launched at set steps.
// The shots hurt the enemy the same in two runs and in a replay from the
// opening snapshot; the same shots run as simulations record the hits the
// real ones make; and a run restored from a snapshot taken mid-flight ends
// in the same snapshot bytes as the run that went on.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "LevelDescription.h"
#include "TestDataPaths.h"
#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "backdrop/BackdropService.h"
#include "battle/BazookaRound.h"
#include "battle/GrenadeRound.h"
#include "course/HazardsService.h"
#include "creatures/CreaturesService.h"
#include "creatures/CurrentPlobService.h"
#include "creatures/ExplosionMan.h"
#include "creatures/ExplosionsService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "data/TeamData.h"
#include "game/base/ScopedGameInterface.h"
#include "game/battle/BattleMatchTestSupport.h"
#include "game/visuals/VisualsTestSupport.h"
#include "golf/SimulationData.h"
#include "golf/Weapon.h"
#include "golf/WeaponMan.h"
#include "hud/HudService.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"
#include "turns/GameLogicService.h"
#include "turns/TurnsService.h"

namespace {

using vistest::Logged;

constexpr uint32_t kSeed = 61;
// The creatures' columns: the thrower on the left, the enemy on the right.
constexpr int32_t kThrowerColumn = 80;
constexpr int32_t kEnemyColumn = 400;

// One scripted shot: at the game clock, the weapon's round leaves the
// thrower's hand with the velocity.
struct Shot {
  uint32_t m_uAt;
  int32_t m_iWeapon;
  XVector3 m_vVelocity;
};
const Shot kShots[] = {
    {320, BazookaRound::kWeaponId, {90.0f, 90.0f, 0.0f}},
    {6400, GrenadeRound::kWeaponId, {50.0f, 60.0f, 0.0f}},
};
// The game clock at which the script is over and everything has settled.
constexpr uint32_t kEnd = 14000;

// A creature takes its harm as states: an explosion in reach blasts it,
// throwing it with the explosion's push. What a run leaves: the enemy's
// velocity in the step each shot went off (the push of the blast, zero
// when the shot missed it), and the whole-game snapshot at the end.
struct Outcome {
  std::vector<XVector3> m_Blasts;
  std::vector<uint8_t> m_Final;
};
bool SameVectors(const std::vector<XVector3>& a, const std::vector<XVector3>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z) return false;
  return true;
}

class HeadlessBattleTest : public battlematch::BattleMatchFixture {
 protected:
  void SetUp() override { SetUpMatch(true); }

  // The match as the game data sets it up, its task tree built and the
  // creatures placed; the game clock at 0.
  void StartMatch() {
    BeginGameData();
    AddTeam(1);
    AddTeam(2);
    TaskObject* pRoot = StartTree(kSeed);
    Logged([&] {
      Add<ActivityMan>(pRoot);
      Add<CollisionMan>(pRoot);
      LandscapeMan* pLand = Add<LandscapeMan>(pRoot);
      DrawField(pLand->GetLandscape());
      m_pPlobs = Add<PlobMan>(pRoot);
      m_pWeapons = Add<WeaponMan>(pRoot);
      Add<ExplosionMan>(pRoot);
      m_pThrower = Creature(kThrowerColumn, 0);
      m_pEnemy = Creature(kEnemyColumn, 1);
    });
    ASSERT_TRUE(m_pThrower && m_pEnemy);
    m_pPlobs->SetCurrentPlob((uint32_t)m_pPlobs->GetPlobIndex(m_pThrower));
  }
  void EndMatch() override {
    BattleMatchFixture::EndMatch();
    m_pThrower = m_pEnemy = nullptr;
    m_pFlying = nullptr;
    m_pPlobs = nullptr;
    m_pWeapons = nullptr;
  }
  // A creature of the team (its game slot) standing on the field's surface
  // at the column.
  Plob* Creature(int32_t column, uint32_t team) {
    Plob* p = m_pPlobs->CreateDummyPlob();
    if (p) StandOnField(p, team, column);
    return p;
  }
  XVector3 Hand() const {
    const XVector3& p = m_pThrower->GetPosition();
    return XVector3{p.x + 3.0f, p.y + 2.5f, 0.0f};
  }
  // The shot's round launched from the thrower's hand, as the held weapon
  // fires it (counted among its live shots).
  Round* Fire(const Shot& s, uint32_t time) {
    Round* pRound = m_pWeapons->GetRoundOfWeapon(s.m_iWeapon, 0);
    if (!pRound) return nullptr;
    XVector3 from = Hand();
    pRound->ResetRound(time, from, true, false);
    pRound->SetVelocity(s.m_vVelocity, true);
    m_pWeapons->GetWeapon()->AddRoundInFlight();
    return pRound;
  }
  // The whole-game snapshot (the task part) taken at the end of the next
  // logic step.
  std::vector<uint8_t> TakeSnapshot() {
    DataSnapshot s;
    s.Snapshot(DataSnapshot::kFlagKind1, 0);
    Step();
    return std::vector<uint8_t>(s.GetSnapData(), s.GetSnapData() + s.GetSnapSize());
  }
  // Restored at the end of the next logic step; false when refused.
  bool RestoreSnapshot(const std::vector<uint8_t>& bytes) {
    m_pRestore = std::make_unique<DataSnapshot>();
    if (!m_pRestore->SetSnapSize((uint32_t)bytes.size()) ||
        !m_pRestore->SetSnapData(0, (uint32_t)bytes.size(), bytes.data()))
      return false;
    m_pRestore->Restore(DataSnapshot::kFlagKind1, 0);
    Step();
    return m_pRestore->IsProcessed();
  }
  void Step() {
    Logged([&] { m_pTaskMan->LogicUpdate(0); });
  }
  // Plays the script from the current clock up to the end clock, each shot
  // fired at its step; the enemy's velocity noted in the step its round's
  // flight ends.
  void Play(uint32_t until, Outcome* pOutcome) {
    while (m_pTaskMan->m_uGameClock < until) {
      const uint32_t now = m_pTaskMan->m_uGameClock;
      for (const Shot& s : kShots)
        if (s.m_uAt == now) Logged([&] { m_pFlying = Fire(s, now); });
      Step();
      if (m_pFlying && !m_pFlying->IsInFlight()) {
        if (pOutcome) pOutcome->m_Blasts.push_back(m_pEnemy->GetVelocity());
        m_pFlying = nullptr;
      }
    }
  }
  static bool Moving(const XVector3& v) { return v.x != 0.0f || v.y != 0.0f; }
  Outcome PlayWhole() {
    Outcome o;
    Play(kEnd, &o);
    o.m_Final = TakeSnapshot();
    return o;
  }

  PlobMan* m_pPlobs = nullptr;
  WeaponMan* m_pWeapons = nullptr;
  Plob* m_pThrower = nullptr;
  Plob* m_pEnemy = nullptr;
  std::unique_ptr<DataSnapshot> m_pRestore;
  Round* m_pFlying = nullptr;
  ScopedGameInterface<ICreatures> m_UseCreatures{g_Creatures, &CreaturesService::Instance()};
  ScopedGameInterface<ICurrentPlob> m_UseCurrentPlob{g_CurrentPlob, &CurrentPlobService::Instance()};
  ScopedGameInterface<ITurns> m_UseTeamTurns{g_Turns, &TurnsService::Instance()};
  ScopedGameInterface<IGameLogic> m_UseGameLogic{g_InGame, &GameLogicService::Instance()};
  ScopedGameInterface<IExplosions> m_UseExplosions{g_Explosions, &ExplosionsService::Instance()};
  ScopedGameInterface<IHud> m_UseHud{g_Hud, &HudService::Instance()};
  ScopedGameInterface<IBackdrop> m_UseBackdrop{g_Backdrop, &BackdropService::Instance()};
  ScopedGameInterface<IHazards> m_UseHazards{g_Hazards, &HazardsService::Instance()};
};

TEST_F(HeadlessBattleTest, TheScriptedShotsHurtTheEnemyAlikeInTwoRunsAndInAReplay) {
  StartMatch();
  const std::vector<uint8_t> opening = TakeSnapshot();
  const Outcome first = PlayWhole();
  // Both shots went off and each blasted the enemy.
  ASSERT_EQ(first.m_Blasts.size(), 2u);
  EXPECT_TRUE(Moving(first.m_Blasts[0]));
  EXPECT_TRUE(Moving(first.m_Blasts[1]));

  StartMatch();
  TakeSnapshot();
  const Outcome second = PlayWhole();
  EXPECT_TRUE(SameVectors(second.m_Blasts, first.m_Blasts));
  EXPECT_TRUE(second.m_Final == first.m_Final);

  // The replay: the opening snapshot restored into the running match and
  // the script played again from there.
  ASSERT_TRUE(RestoreSnapshot(opening));
  const Outcome replay = PlayWhole();
  EXPECT_TRUE(SameVectors(replay.m_Blasts, first.m_Blasts));
  EXPECT_TRUE(replay.m_Final == first.m_Final);
}

TEST_F(HeadlessBattleTest, TheSameShotsRunAsSimulationsRecordTheHitsTheRealOnesMake) {
  StartMatch();
  TakeSnapshot();
  for (const Shot& s : kShots) {
    SCOPED_TRACE(s.m_iWeapon);
    Play(s.m_uAt, nullptr);
    // The shot planner's run of the shot from here: the same round flown
    // alone as a simulation, the match standing still.
    SimulationData sim;
    Round* pRound = m_pWeapons->GetRoundOfWeapon(s.m_iWeapon, 0);
    ASSERT_NE(pRound, nullptr);
    const XVector3 enemyAt = m_pEnemy->GetPosition();
    pRound->m_uRoundFlags |= Round::kSimulation;
    XVector3 from = Hand();
    Logged([&] {
      pRound->ResetRound(0, from, true, false);
      pRound->SetVelocity(s.m_vVelocity, true);
      pRound->SetSimulationData(&sim, "battle");
      for (uint32_t t = 16; t < kEnd && !pRound->RunSimulation(t);) t += 16;
    });
    EXPECT_FALSE(pRound->IsSimulation());
    EXPECT_FALSE(pRound->IsInFlight());
    EXPECT_EQ(m_pEnemy->GetPosition().x, enemyAt.x);
    int32_t slot = -1;
    for (uint32_t i = 0; i < SimulationData::kMaxExplosionBodies; ++i) {
      EXPECT_NE(sim.m_pExplosionBodies[i], m_pThrower);
      if (sim.m_pExplosionBodies[i] == m_pEnemy) slot = (int32_t)i;
    }
    ASSERT_GE(slot, 0) << "the simulation did not record the enemy";
    EXPECT_GT(sim.m_fExplosionDamages[slot], 0.0f);

    // The real shot throws the enemy with the push the simulation noted.
    Outcome real;
    Play(s.m_uAt + 16, nullptr);
    while (m_pFlying && m_pTaskMan->m_uGameClock < kEnd) Play(m_pTaskMan->m_uGameClock + 16, &real);
    ASSERT_EQ(real.m_Blasts.size(), 1u);
    EXPECT_FLOAT_EQ(real.m_Blasts[0].x, sim.m_vExplosionPushes[slot].x);
    EXPECT_FLOAT_EQ(real.m_Blasts[0].y, sim.m_vExplosionPushes[slot].y);
  }
}

TEST_F(HeadlessBattleTest, ARestoreMidFlightEndsInTheSameSnapshotBytes) {
  StartMatch();
  // Into the bazooka's flight.
  Play(kShots[0].m_uAt + 160, nullptr);
  Round* pRocket = m_pWeapons->GetRoundOfWeapon(BazookaRound::kWeaponId, 0);
  ASSERT_TRUE(pRocket->IsInFlight());
  const std::vector<uint8_t> midFlight = TakeSnapshot();
  Play(kEnd, nullptr);
  const std::vector<uint8_t> wentOn = TakeSnapshot();

  ASSERT_TRUE(RestoreSnapshot(midFlight));
  EXPECT_TRUE(pRocket->IsInFlight());
  Play(kEnd, nullptr);
  EXPECT_TRUE(TakeSnapshot() == wentOn);
}

}  // namespace
