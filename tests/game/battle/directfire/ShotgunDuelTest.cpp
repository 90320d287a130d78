// A battle played headless on the battle tests' field with two creatures
// standing close: the match is set up through the common game data (two
// teams, one creature each, the enemy a few units to the right of the
// shooter), its game task tree (activities, collisions, the field, the
// creatures, the weapon manager with its pooled rounds, explosions) is
// stepped in 16 ms logic steps, and the shooter fires the shotgun at the
// enemy as the held weapon fires it. The blast throws the enemy (a
// creature takes its harm as states), the round ends a second later, and
// two runs end alike, to the bytes of the whole-game snapshot.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "LevelDescription.h"
#include "TestDataPaths.h"
#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "backdrop/BackdropService.h"
#include "battle/ShotgunRound.h"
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

constexpr uint32_t kSeed = 64;
// The shooter and, 24 pixels to its right, the enemy.
constexpr int32_t kShooterColumn = 80;
constexpr int32_t kEnemyColumn = 104;
// When the shot is fired, and when everything has settled.
constexpr uint32_t kShotAt = 320;
constexpr uint32_t kEnd = 3200;
constexpr float kPi = 3.14159265f;

// What a run leaves: the enemy's velocity in the step of the blast, the
// round's state a step before and at its end, and the final snapshot.
struct Outcome {
  uint32_t m_uBlastAt = 0;
  // The enemy left the ground after the blast.
  bool m_bThrown = false;
  XVector3 m_vBlast = {0.0f, 0.0f, 0.0f};
  bool m_bInFlightBeforeEnd = false;
  bool m_bEnded = false;
  std::vector<uint8_t> m_Final;
};

class ShotgunDuelTest : public battlematch::BattleMatchFixture {
 protected:
  void SetUp() override { SetUpMatch(true); }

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
      m_pShooter = Creature(kShooterColumn, 0);
      m_pEnemy = Creature(kEnemyColumn, 1);
    });
    ASSERT_TRUE(m_pShooter && m_pEnemy);
    m_pPlobs->SetCurrentPlob((uint32_t)m_pPlobs->GetPlobIndex(m_pShooter));
    m_fEnemyY = m_pEnemy->GetPosition().y;
  }
  void EndMatch() override {
    BattleMatchFixture::EndMatch();
    m_pShooter = m_pEnemy = nullptr;
    m_pPlobs = nullptr;
    m_pWeapons = nullptr;
  }
  Plob* Creature(int32_t column, uint32_t team) {
    Plob* p = m_pPlobs->CreateDummyPlob();
    if (p) StandOnField(p, team, column);
    return p;
  }
  // The shotgun fired from the shooter's hand, level and facing right, as
  // the held weapon fires it.
  ShotgunRound* FireShotgun(uint32_t now) {
    Round* p = m_pWeapons->GetSingleRound(ShotgunRound::kWeaponId);
    if (!p || !p->GetClass()->IsA(&ShotgunRound::c_class)) return nullptr;
    Weapon* pHeld = m_pWeapons->GetWeapon();
    const XVector3& at = m_pShooter->GetPosition();
    XVector3 hand = {at.x + 1.0f, at.y + 1.5f, 0.0f};
    pHeld->SetPosition(hand);
    pHeld->SetFacing(1);
    pHeld->SetAimAngle(0.0f);
    p->ResetRound(now, hand, true, false);
    p->SetOrientation(XVector3{0.0f, 0.0f, kPi}, true, false);
    return static_cast<ShotgunRound*>(p);
  }
  void Step() {
    Logged([&] { m_pTaskMan->LogicUpdate(0); });
  }
  Outcome Play() {
    Outcome o;
    ShotgunRound* pRound = nullptr;
    while (m_pTaskMan->m_uGameClock < kEnd) {
      const uint32_t now = m_pTaskMan->m_uGameClock;
      if (now == kShotAt) Logged([&] { pRound = FireShotgun(now); });
      const bool bBefore = pRound && pRound->m_bFired;
      Step();
      // The blast goes off on the round's first step.
      if (pRound && !bBefore && pRound->m_bFired) {
        o.m_uBlastAt = now;
        o.m_vBlast = m_pEnemy->GetVelocity();
      }
      if (o.m_uBlastAt && m_pEnemy->GetPosition().y > m_fEnemyY + 1.0f) o.m_bThrown = true;
      if (pRound && o.m_uBlastAt && now == o.m_uBlastAt + 992) o.m_bInFlightBeforeEnd = pRound->IsInFlight();
      if (pRound && o.m_uBlastAt && now == o.m_uBlastAt + 1008) o.m_bEnded = !pRound->IsInFlight();
    }
    // The task part is taken at the end of the next step.
    DataSnapshot s;
    s.Snapshot(DataSnapshot::kFlagKind1, 0);
    Step();
    o.m_Final.assign(s.GetSnapData(), s.GetSnapData() + s.GetSnapSize());
    return o;
  }

  PlobMan* m_pPlobs = nullptr;
  WeaponMan* m_pWeapons = nullptr;
  Plob* m_pShooter = nullptr;
  Plob* m_pEnemy = nullptr;
  float m_fEnemyY = 0.0f;
  ScopedGameInterface<ICreatures> m_UseCreatures{g_Creatures, &CreaturesService::Instance()};
  ScopedGameInterface<ICurrentPlob> m_UseCurrentPlob{g_CurrentPlob, &CurrentPlobService::Instance()};
  ScopedGameInterface<ITurns> m_UseTeamTurns{g_Turns, &TurnsService::Instance()};
  ScopedGameInterface<IGameLogic> m_UseGameLogic{g_InGame, &GameLogicService::Instance()};
  ScopedGameInterface<IExplosions> m_UseExplosions{g_Explosions, &ExplosionsService::Instance()};
  ScopedGameInterface<IHud> m_UseHud{g_Hud, &HudService::Instance()};
  ScopedGameInterface<IBackdrop> m_UseBackdrop{g_Backdrop, &BackdropService::Instance()};
  ScopedGameInterface<IHazards> m_UseHazards{g_Hazards, &HazardsService::Instance()};
};

TEST_F(ShotgunDuelTest, TheShotgunThrowsTheEnemyBesideItAlikeInTwoRuns) {
  StartMatch();
  const XVector3 enemyAt = m_pEnemy->GetPosition();
  const XVector3 shooterAt = m_pShooter->GetPosition();
  ASSERT_LT(enemyAt.x - shooterAt.x, 10.0f);
  const Outcome first = Play();
  // Fired within a step of the shot, the blast threw the enemy up (its
  // explosion, set off at the enemy, pushes last), the shooter left
  // standing.
  EXPECT_GE(first.m_uBlastAt, kShotAt);
  EXPECT_LE(first.m_uBlastAt, kShotAt + 16);
  EXPECT_GT(first.m_vBlast.y, 0.0f);
  EXPECT_GE(first.m_vBlast.x, 0.0f);
  EXPECT_TRUE(first.m_bThrown);
  EXPECT_EQ(m_pShooter->GetPosition().x, shooterAt.x);
  EXPECT_TRUE(first.m_bInFlightBeforeEnd);
  EXPECT_TRUE(first.m_bEnded);

  StartMatch();
  const Outcome second = Play();
  EXPECT_EQ(second.m_uBlastAt, first.m_uBlastAt);
  EXPECT_EQ(second.m_vBlast.x, first.m_vBlast.x);
  EXPECT_EQ(second.m_vBlast.y, first.m_vBlast.y);
  EXPECT_TRUE(second.m_bEnded);
  EXPECT_TRUE(second.m_Final == first.m_Final);
}

}  // namespace
