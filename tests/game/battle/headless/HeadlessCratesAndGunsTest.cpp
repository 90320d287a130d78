// Crates and sentry guns in a battle played headless: a flat field, the
// game task tree (activities, collisions, the field, the creatures, the
// teams, the weapon manager with its pools, explosions, the crate manager)
// stepped by the game task manager in 16 ms logic steps, the current
// creature walking as the input pass drives it. A weapon crate dropped by
// parachute lands in the walker's way; the walker collects it and its team
// gains the crate's contents, the same way in two runs. A sentry gun of the
// other side fires at the walker once it walks into the gun's range.
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "backdrop/BackdropService.h"
#include "battle/BattleObjectsService.h"
#include "camera/CamerasService.h"
#include "core/GameOptions.h"
#include "course/CourseObjectsService.h"
#include "course/Crate.h"
#include "course/CrateMan.h"
#include "course/HazardsService.h"
#include "course/SentryGun.h"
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
#include "golf/WeaponMan.h"
#include "golf/WeaponsService.h"
#include "hud/HudService.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "scoring/StatsService.h"
#include "tasks/ActivityMan.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"
#include "turns/GameLogicService.h"
#include "turns/TeamLogic.h"
#include "turns/TurnsService.h"

namespace cratesandguns {

using vistest::Logged;

constexpr uint32_t kSeed = 62;
// The field: 512 x 256 pixels, earth from this row down.
constexpr int32_t kGroundRow = 200;
// The walker starts here and walks right; the crate comes down ahead.
constexpr float kWalkerX = 20.0f;
constexpr float kCrateX = 40.0f;
// The crate's contents: the weapon and how many.
constexpr uint32_t kContents = 3;
constexpr uint32_t kAmount = 2;

struct Outcome {
  bool m_bCollected = false;
  uint8_t m_uAmmo = 0;
  uint32_t m_uCollectedAt = 0;
  std::vector<uint8_t> m_Final;
};

class HeadlessCratesAndGunsTest : public battlematch::BattleMatchFixture {
 protected:
  void SetUp() override {
    SetUpMatch(false);
    LoadMesh("Crate", {{"CrateBob", 1.0f}, {"ChuteOpen", 0.2f}, {"ChuteSwing", 0.5f}, {"ChuteClose", 0.2f}});
  }
  void StartMatch() {
    BeginGameData();
    // No barrels of the scheme stand in the way.
    m_pScheme->SetNumBarrels(0);
    AddTeam(1);
    AddTeam(2);
    TaskObject* pRoot = StartTree(kSeed);
    Logged([] { GameOptions::Reset(); });
    Logged([&] {
      Add<ActivityMan>(pRoot);
      CollisionMan* pCollisions = Add<CollisionMan>(pRoot);
      pCollisions->SetGravity(XVector3{0.0f, CollisionMan::GetDefaultGravity(), 0.0f});
      LandscapeMan* pLand = Add<LandscapeMan>(pRoot);
      DrawField(pLand->GetLandscape());
      m_pTeams = Add<TeamLogic>(pRoot);
      m_pPlobs = Add<PlobMan>(pRoot);
      m_pWeapons = Add<WeaponMan>(pRoot);
      Add<ExplosionMan>(pRoot);
      m_pCrates = Add<CrateMan>(pRoot);
      m_pWalker = Creature(kWalkerX, 0);
    });
    ASSERT_NE(m_pWalker, nullptr);
    m_pPlobs->SetCurrentPlob((uint32_t)m_pPlobs->GetPlobIndex(m_pWalker));
  }
  void EndMatch() override {
    BattleMatchFixture::EndMatch();
    m_pWalker = nullptr;
    m_pPlobs = nullptr;
    m_pWeapons = nullptr;
    m_pCrates = nullptr;
    m_pTeams = nullptr;
  }
  // A plain ground: earth from kGroundRow down.
  void DrawField(BaseLandscape& land) {
    land.SetBaseWorldUnitsPerPixel(kUnit);
    ASSERT_TRUE(land.CreateBlankLandscape(512, 256, false, XColor4ub{0, 0, 0, 0}));
    for (int32_t row = kGroundRow; row < 256; ++row)
      for (int32_t x = 0; x < 512; ++x) land.SetPixel(x, row, XColor4ub{90, 60, 30, 255});
    for (uint32_t i = 0; i < 9; ++i) land.UpdateCollisionMap();
    m_fGroundY = land.PixelToWorldY(kGroundRow);
  }
  Plob* Creature(float x, uint32_t team) {
    Plob* p = m_pPlobs->CreateDummyPlob();
    if (p) Stand(p, team, x, m_fGroundY, Plob::Idle);
    return p;
  }
  // The walker sets off for the point as the creature manager sends it.
  void WalkTo(float x) {
    m_pWalker->m_vTargetPos = XVector3{x, m_pWalker->GetPosition().y, 0.0f};
    m_pWalker->m_uFlags2 |= Plob::kFlag2WalkRight;
  }
  // One logic step after the input pass.
  void Step() {
    Logged([&] {
      m_pPlobs->ProcessInput(m_pTaskMan->m_uGameClock, 0, 0);
      m_pTaskMan->LogicUpdate(0);
    });
  }
  Crate* DroppedCrate() {
    for (uint32_t i = 0; i < CrateMan::kCratesPerKind; ++i)
      if (Crate* p = m_pCrates->GetCrate(Crate::kKindWeapon, i); p && p->m_uDropped) return p;
    return nullptr;
  }
  // A weapon crate dropped ahead of the walker, which sets off once it has
  // landed; the run ends a while after the walker passed the crate.
  Outcome Play() {
    Outcome o;
    Logged([&] { EXPECT_TRUE(m_pCrates->AddNewCrate(Crate::kKindWeapon, 1, true, kCrateX, -1.0f)); });
    Crate* pCrate = DroppedCrate();
    EXPECT_NE(pCrate, nullptr);
    if (!pCrate) return o;
    pCrate->InitType(kContents, kAmount);
    for (uint32_t i = 0; i < 2000 && !pCrate->IsAtRest(); ++i) Step();
    EXPECT_TRUE(pCrate->IsAtRest());
    EXPECT_NEAR(pCrate->GetPosition().y, m_fGroundY, 1.0f);
    WalkTo(kCrateX + 20.0f);
    for (uint32_t i = 0; i < 1500 && !o.m_bCollected; ++i) {
      Step();
      if (pCrate->IsDying() || pCrate->IsGone()) {
        o.m_bCollected = true;
        o.m_uCollectedAt = m_pTaskMan->m_uGameClock;
      }
    }
    for (uint32_t i = 0; i < 100; ++i) Step();
    o.m_uAmmo = m_pTeams->GetAmmo(0, kContents);
    DataSnapshot s;
    s.Snapshot(DataSnapshot::kFlagKind1, 0);
    Step();
    o.m_Final.assign(s.GetSnapData(), s.GetSnapData() + s.GetSnapSize());
    return o;
  }

  TeamLogic* m_pTeams = nullptr;
  PlobMan* m_pPlobs = nullptr;
  WeaponMan* m_pWeapons = nullptr;
  CrateMan* m_pCrates = nullptr;
  Plob* m_pWalker = nullptr;
  float m_fGroundY = 0.0f;
  ScopedGameInterface<ICurrentPlob> m_UseCurrentPlob{g_CurrentPlob, &CurrentPlobService::Instance()};
  ScopedGameInterface<IExplosions> m_UseExplosions{g_Explosions, &ExplosionsService::Instance()};
  ScopedGameInterface<IHud> m_UseHud{g_Hud, &HudService::Instance()};
  ScopedGameInterface<IBackdrop> m_UseBackdrop{g_Backdrop, &BackdropService::Instance()};
  ScopedGameInterface<ICourseObjects> m_UseObjects{g_CourseObjects, &CourseObjectsService::Instance()};
  // What the physics asks, answered as in the game.
  ScopedGameInterface<IGameLogic> m_UseGame{g_InGame, &GameLogicService::Instance()};
  ScopedGameInterface<IStats> m_UseStats{g_Stats, &StatsService::Instance()};
  ScopedGameInterface<ICreatures> m_UseCreatures{g_Creatures, &CreaturesService::Instance()};
  ScopedGameInterface<IWeapons> m_UseWeaponMan{g_Weapons, &WeaponsService::Instance()};
  ScopedGameInterface<IHazards> m_UseHazards{g_Hazards, &HazardsService::Instance()};
  ScopedGameInterface<ITurns> m_UseTurns{g_Turns, &TurnsService::Instance()};
  ScopedGameInterface<ICameras> m_UseCameras{g_Cameras, &CamerasService::Instance()};
  ScopedGameInterface<IBattleObjects> m_UseBattle{g_BattleObjects, &BattleObjectsService::Instance()};
};

TEST_F(HeadlessCratesAndGunsTest, AWalkerCollectsAParachutedCrateForItsTeamAlikeInTwoRuns) {
  StartMatch();
  const uint8_t before = m_pTeams->GetAmmo(0, kContents);
  const Outcome first = Play();
  ASSERT_TRUE(first.m_bCollected);
  EXPECT_EQ(first.m_uAmmo, before + kAmount);
  // The other team gains nothing.
  EXPECT_EQ(m_pTeams->GetAmmo(1, kContents), before);
  EXPECT_GT(m_pWalker->GetPosition().x, kCrateX);

  StartMatch();
  const Outcome second = Play();
  EXPECT_TRUE(second.m_bCollected);
  EXPECT_EQ(second.m_uCollectedAt, first.m_uCollectedAt);
  EXPECT_EQ(second.m_uAmmo, first.m_uAmmo);
  EXPECT_TRUE(second.m_Final == first.m_Final);
}

TEST_F(HeadlessCratesAndGunsTest, ASentryGunFiresAtACreatureThatWalksIntoItsRange) {
  StartMatch();
  const float range = SentryGun::GetTunables().m_fMaxRange;
  // The other side's gun stands a little farther right than its range
  // reaches.
  const float gunX = kWalkerX + range + 4.0f;
  // Facing left, towards the walker.
  XVector3 at = {gunX + SentryGun::kSideStep, m_fGroundY + Plob::kShotOffset, 0.0f};
  Logged([&] { m_pWeapons->PlaceSentryGun(at, 0, 1, 100); });
  SentryGun* pGun = nullptr;
  for (uint32_t i = 0; i < WeaponMan::kPools[WeaponMan::kPoolSentryGuns].m_uCount && !pGun; ++i) {
    TaskObject* p = m_pWeapons->GetPoolObject(WeaponMan::kPoolSentryGuns, i);
    if (p && p->GetClass()->IsA(&SentryGun::c_class) && static_cast<SentryGun*>(p)->IsActive())
      pGun = static_cast<SentryGun*>(p);
  }
  ASSERT_NE(pGun, nullptr);
  const int32_t ammo = pGun->m_iAmmo;
  // Standing out of range, the walker is left alone.
  for (uint32_t i = 0; i < 60; ++i) Step();
  EXPECT_EQ(pGun->m_iAmmo, ammo);
  EXPECT_EQ(m_pWalker->m_iPendingDamage, 0);
  // It walks towards the gun, which fires at it once it is in range.
  WalkTo(gunX - 10.0f);
  bool bShot = false;
  float shotAt = 0.0f;
  for (uint32_t i = 0; i < 1500 && !bShot; ++i) {
    Step();
    if (pGun->m_iAmmo < ammo) {
      bShot = true;
      shotAt = m_pWalker->GetPosition().x;
    }
  }
  ASSERT_TRUE(bShot);
  EXPECT_EQ(pGun->m_iTarget, m_pPlobs->GetPlobIndex(m_pWalker));
  EXPECT_LE(gunX - shotAt, range + 1.0f);
  // It goes on firing at the walker.
  for (uint32_t i = 0; i < 20; ++i) Step();
  EXPECT_LT(pGun->m_iAmmo, ammo - 1);
}

}  // namespace cratesandguns
