// The crates and barrels on a small flat world: the four kinds' pools, the
// oldest crate making room in a full pool, the five parachutes and a drop
// beyond them, the water and a collection already started, the game data's
// placements (contents, drop modes, game type and scheme switches), the
// weighted contents with the utility extras and the cavern exclusions, and
// the 97- and 185-byte records with what a restore refuses.
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "backdrop/WaterMan.h"
#include "core/GameOptions.h"
#include "course/Barrel.h"
#include "course/CourseObjectsService.h"
#include "course/CrateHealth.h"
#include "course/CrateMan.h"
#include "course/CrateUtility.h"
#include "course/CrateWeapon.h"
#include "course/HazardsService.h"
#include "course/api/CourseObjectsFallback.h"
#include "creatures/ExplosionMan.h"
#include "data/ScriptMan.h"
#include "game/creatures/CreatureWorldTestSupport.h"
#include "game/golf/GolfTestSupport.h"
#include "sound/RandomSound.h"
#include "sound/SoundMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/Trackable.h"
#include "visuals/BaseParticleEffect.h"

namespace cratetest {

using Placement = CommonGameData::ObjectPlacement;

class CrateTest : public creaturetest::CreatureWorldFixture {
 protected:
  void SetUp() override {
    SetUpWorld({}, true);
    for (const char* pMesh : {"Crate", "Utility", "Health", "Barrel"})
      LoadMesh(
          pMesh,
          {{"CrateBob", 1.0f}, {"PlayBarrel", 1.0f}, {"ChuteOpen", 0.2f}, {"ChuteSwing", 0.5f}, {"ChuteClose", 0.2f}});
    Trackable::ResetIDs();
    m_uSavedPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    XApp::SSRCreateLogicalState(7);
    GameOptions::Reset();
    Scheme()->SetGameType(0);
    Scheme()->SetNumBarrels(0);
    m_pActivities = ZymCreate<ActivityMan>();
    m_pActivities->Initialize();
  }
  void TearDown() override {
    if (m_pMan) m_pMan->CleanUp();
    m_pMan = nullptr;
    m_pWater = nullptr;
    m_pExplosions = nullptr;
    m_pActivities = nullptr;
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedPhase;
    CreatureWorldFixture::TearDown();
  }
  static SchemeData* Scheme() { return CommonGameData::GetScheme(); }
  // Every weapon's ammunition byte in the scheme.
  static void SchemeAmmo(uint8_t ammo) {
    SchemeData* pScheme = Scheme();
    while (pScheme->m_WeaponData.GetCount() < ScriptMan::kNumWeapons) {
      ZymPtr<WeaponSchemeData> p(ZymCreate<WeaponSchemeData>());
      pScheme->m_WeaponData.Append(p.Get());
    }
    for (uint32_t i = 0; i < ScriptMan::kNumWeapons; ++i) pScheme->m_WeaponData[i]->SetAmmo(ammo);
  }
  void Start() {
    m_pMan = ZymCreate<CrateMan>();
    golftest::Quiet([&] { m_pMan->Initialize(); });
  }
  void Place(const std::vector<Placement>& placements) {
    for (uint32_t i = 0; i < placements.size(); ++i) CommonGameData::SetObjectPlacement(i, &placements[i]);
    CommonGameData::SetNumObjectPlacements((uint32_t)placements.size());
  }
  static Placement Item(uint32_t type, float px, float py, int32_t drop, int32_t contents, int32_t scheduled = -1) {
    Placement p;
    p.m_nKind = type;
    p.m_fX = px;
    p.m_fY = py;
    p.m_nParam[0] = drop;
    p.m_nParam[1] = contents;
    p.m_nParam[2] = scheduled;
    return p;
  }
  // The crates in use of a kind.
  std::vector<Crate*> InUse(uint32_t kind) const {
    std::vector<Crate*> out;
    for (uint32_t i = 0; i < CrateMan::kCratesPerKind; ++i)
      if (Crate* p = m_pMan->GetCrate(kind, i); p && p->IsInUse()) out.push_back(p);
    return out;
  }
  void StepCrate(Crate* p, uint32_t steps = 1) {
    for (uint32_t i = 0; i < steps; ++i) {
      m_uTime += 16;
      golftest::Quiet([&] { p->LogicUpdate(m_uTime); });
    }
  }
  // The ids seen in many draws.
  template <class Draw>
  static std::set<int32_t> Drawn(Draw draw) {
    std::set<int32_t> seen;
    for (uint32_t i = 0; i < 3000; ++i) seen.insert(draw());
    return seen;
  }

  ZymPtr<ActivityMan> m_pActivities;
  ZymPtr<CrateMan> m_pMan;
  ZymPtr<WaterMan> m_pWater;
  ZymPtr<ExplosionMan> m_pExplosions;
  uint32_t m_uTime = 1000;
  uint32_t m_uSavedPhase = 0;
};

// Each kind's pool holds 32 bodies of its class with the kind's volume,
// parked and suspended until used.
TEST_F(CrateTest, PoolsHoldTheKindsClasses) {
  Start();
  struct Case {
    uint32_t kind;
    const XEntityClass* pClass;
    uint32_t collisionClass;
    float halfHeight;
  };
  const Case cases[] = {
      {Crate::kKindWeapon, &CrateWeapon::c_class, 8, 3.5f},
      {Crate::kKindUtility, &CrateUtility::c_class, 8, 3.5f},
      {Crate::kKindHealth, &CrateHealth::c_class, 8, 3.5f},
      {Crate::kKindBarrel, &Barrel::c_class, 16, 3.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    for (uint32_t slot : {0u, 31u}) {
      Crate* p = m_pMan->GetCrate(c.kind, slot);
      ASSERT_NE(p, nullptr);
      EXPECT_TRUE(p->GetClass()->IsA(c.pClass));
      EXPECT_EQ(p->m_uKind, c.kind);
      EXPECT_EQ(p->m_uSlot, slot);
      EXPECT_TRUE(p->IsSuspended());
      EXPECT_FALSE(p->IsInUse());
      ASSERT_NE(p->GetCollisionVolume(), nullptr);
      EXPECT_EQ(p->GetCollisionVolume()->m_uClass, c.collisionClass);
      EXPECT_EQ(p->GetCollisionVolume()->m_fHalfHeight, c.halfHeight);
      EXPECT_EQ(p->GetCollisionVolume()->m_fHalfWidth, 2.5f);
    }
    EXPECT_EQ(m_pMan->GetCrate(c.kind, 32), nullptr);
    EXPECT_EQ(m_pMan->GetLiveCount(c.kind), 0u);
  }
  EXPECT_EQ(m_pMan->GetCrate(4, 0), nullptr);
}

// From 30 crates of a kind in use, the one updated first is told to die
// (its parachute record freed); with all 32 in use nothing is returned.
// A crate that shrank away is freed by the manager's next step.
TEST_F(CrateTest, FullPoolShrinksTheOldest) {
  Start();
  for (uint32_t i = 0; i < 30; ++i) {
    Crate* p = m_pMan->AllocCrate(Crate::kKindWeapon);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_uSlot, i);
    p->InitType(1, 1);
    p->PlaceCrate(10.0f + 3.0f * (float)i, m_fGroundY + 20.0f);
    p->m_uFirstUpdateTime = 2000 + i;
  }
  Crate* pOldest = m_pMan->GetCrate(Crate::kKindWeapon, 12);
  pOldest->m_uFirstUpdateTime = 1500;
  Crate* pHealth = m_pMan->AllocCrate(Crate::kKindHealth);
  ASSERT_NE(pHealth, nullptr);
  EXPECT_EQ(m_pMan->GetLiveCount(Crate::kKindHealth), 1u);
  EXPECT_EQ(m_pMan->GetLiveCount(Crate::kKindWeapon), 30u);

  Crate* p31 = m_pMan->AllocCrate(Crate::kKindWeapon);
  ASSERT_NE(p31, nullptr);
  EXPECT_EQ(p31->m_uSlot, 30u);
  EXPECT_TRUE(pOldest->IsDying());
  EXPECT_FALSE(pHealth->IsDying());
  for (Crate* p : InUse(Crate::kKindWeapon)) {
    if (p != pOldest) {
      EXPECT_FALSE(p->IsDying()) << p->m_uSlot;
    }
  }
  ASSERT_NE(m_pMan->AllocCrate(Crate::kKindWeapon), nullptr);
  EXPECT_EQ(m_pMan->GetLiveCount(Crate::kKindWeapon), 32u);
  EXPECT_EQ(m_pMan->AllocCrate(Crate::kKindWeapon), nullptr);

  // The dying crate shrinks by 0.8 a step and is gone below 0.15.
  StepCrate(pOldest);
  EXPECT_FLOAT_EQ(pOldest->m_fShrinkFactor, 0.8f);
  EXPECT_NE(pOldest->m_uDyingTime, 0u);
  StepCrate(pOldest, 8);
  EXPECT_TRUE(pOldest->IsGone());
  EXPECT_FALSE(pOldest->IsDying());
  EXPECT_TRUE(pOldest->IsSuspended());
  golftest::Quiet([&] { m_pMan->LogicUpdate(m_uTime); });
  EXPECT_FALSE(pOldest->IsInUse());
  EXPECT_EQ(m_pMan->GetLiveCount(Crate::kKindWeapon), 31u);
  Crate* pAgain = m_pMan->AllocCrate(Crate::kKindWeapon);
  EXPECT_EQ(pAgain, pOldest);
}

// Five drops take the five parachute records; a sixth falls slowly
// (gravity scale 0.1) without one, slower than a placed crate.
TEST_F(CrateTest, SixthDropFallsWithoutParachute) {
  Start();
  bool bFound = false;
  golftest::Quiet([&] { bFound = m_pMan->AddNewCrate(Crate::kKindHealth, 6, true, 40.0f, -1.0f); });
  ASSERT_TRUE(bFound);
  const std::vector<Crate*> crates = InUse(Crate::kKindHealth);
  ASSERT_EQ(crates.size(), 6u);
  for (uint32_t i = 0; i < CrateMan::kNumParachutes; ++i) {
    EXPECT_EQ(m_pMan->GetParachute(i).m_uState, (uint32_t)CrateMan::kChuteOpening);
    EXPECT_EQ(m_pMan->GetParachute(i).m_uKind, (uint32_t)Crate::kKindHealth);
    EXPECT_EQ(m_pMan->GetParachute(i).m_iSlot, (int32_t)i);
  }
  Crate* pSixth = crates[5];
  EXPECT_EQ(pSixth->m_uSlot, 5u);
  EXPECT_EQ(pSixth->m_fGravityFactor, 0.1f);
  EXPECT_NE(pSixth->m_uStateFlags & Crate::kFlagParachute, 0u);
  EXPECT_EQ(pSixth->m_uDropped, 1u);
  EXPECT_NE(pSixth->m_iActivityHandle, -1);
  // The landing height is the ground under x; health crates carry 25
  // without a scheme amount.
  EXPECT_NEAR(pSixth->m_fLandingHeight, m_fGroundY, 1.0f);
  EXPECT_EQ(pSixth->m_uAmount, 25u);
  EXPECT_LT(pSixth->m_uContents, 50u);

  // The five others fall in the same column: out of the way.
  for (uint32_t i = 0; i < 5; ++i) crates[i]->SetCollisionVolumeActive(false);
  Crate* pPlaced = m_pMan->AllocCrate(Crate::kKindWeapon);
  ASSERT_NE(pPlaced, nullptr);
  pPlaced->InitType(0, 1);
  pPlaced->PlaceCrate(80.0f, pSixth->GetPosition().y);
  m_pCollisions->SetGravity(XVector3{0.0f, CollisionMan::GetDefaultGravity(), 0.0f});
  const float startY = pSixth->GetPosition().y;
  StepCrate(pSixth, 10);
  StepCrate(pPlaced, 10);
  const float slowFall = startY - pSixth->GetPosition().y;
  const float fall = startY - pPlaced->GetPosition().y;
  EXPECT_GT(slowFall, 0.0f);
  EXPECT_LT(slowFall, fall * 0.5f);
}

// Each kind knocks with its own sound, panned with it, when a dropped crate
// bounces hard; a placed crate, a soft contact or a landing without a bounce
// stays quiet. A collected crate sparkles where it stood.
TEST_F(CrateTest, ADroppedCrateKnocksWithItsKindsSoundAndACollectedOneSparkles) {
  Start();
  struct Kind {
    uint32_t m_uKind;
    uint32_t m_uIndex;
    uint32_t m_uBank;
  };
  const Kind kinds[] = {{Crate::kKindWeapon, 37, SoundMan::kBank_Game},
                        {Crate::kKindUtility, 41, SoundMan::kBank_Game},
                        {Crate::kKindHealth, 36, SoundMan::kBank_Game},
                        {Crate::kKindBarrel, 6, SoundMan::kBank_Misc}};
  for (const Kind& k : kinds) {
    Crate* p = m_pMan->AllocCrate(k.m_uKind);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->GetImpactSound(), nullptr);
    EXPECT_EQ(p->GetImpactSound()->m_uCount, 1u);
    EXPECT_EQ(p->GetImpactSound()->m_Indices[0], k.m_uIndex) << k.m_uKind;
    EXPECT_EQ(p->GetImpactSound()->m_Banks[0], k.m_uBank) << k.m_uKind;
    EXPECT_EQ(p->GetImpactSound()->m_uTrackedObject, p->m_Trackable.GetID());
  }
  struct Contact {
    uint32_t m_uDropped;
    float m_fBefore;
    float m_fAfter;
    bool m_bKnock;
  };
  const Contact contacts[] = {
      {1, -20.0f, 15.0f, true}, {0, -20.0f, 15.0f, false}, {1, -5.0f, 15.0f, false},
      {1, -20.0f, 5.0f, false}, {1, -20.0f, 0.0f, false},
  };
  for (const Contact& c : contacts) {
    Crate* p = m_pMan->AllocCrate(Crate::kKindWeapon);
    ASSERT_NE(p, nullptr);
    p->InitType(3, 1);
    p->PlaceCrate(30.0f, m_fGroundY + 20.0f);
    p->m_uDropped = c.m_uDropped;
    p->GetImpactSound()->m_bPlaying = 0;
    p->SetVelocity(XVector3{0.0f, c.m_fAfter, 0.0f}, false);
    p->CollisionEvent(nullptr, XVector3{0.0f, c.m_fBefore, 0.0f}, XVector3{0.0f, 1.0f, 0.0f}, nullptr);
    EXPECT_EQ(p->GetImpactSound()->m_bPlaying != 0, c.m_bKnock)
        << "dropped " << c.m_uDropped << " from " << c.m_fBefore << " to " << c.m_fAfter;
  }
  Crate* pTaken = m_pMan->AllocCrate(Crate::kKindHealth);
  ASSERT_NE(pTaken, nullptr);
  pTaken->InitType(0, 25);
  pTaken->PlaceCrate(50.0f, m_fGroundY + 1.0f);
  ASSERT_NE(pTaken->GetCollectEffect(), nullptr);
  EXPECT_EQ(pTaken->GetCollectEffect()->m_nScene, 7);
  m_pMan->RemoveCrate(Crate::kKindHealth, pTaken->m_uSlot);
  EXPECT_EQ(pTaken->GetCollectEffect()->GetPosition().x, 50.0f);
  EXPECT_EQ(pTaken->GetCollectEffect()->GetPosition().y, pTaken->GetPosition().y);
}

// Below the water a crate explodes and begins to shrink; one whose
// collection started no longer explodes.
TEST_F(CrateTest, WaterExplodesUnlessCollectionStarted) {
  Start();
  m_pExplosions = ZymCreate<ExplosionMan>();
  golftest::Quiet([&] { m_pExplosions->Initialize(); });
  m_pWater = ZymCreate<WaterMan>();
  for (bool bCollecting : {false, true}) {
    SCOPED_TRACE(bCollecting);
    Crate* p = m_pMan->AllocCrate(Crate::kKindWeapon);
    ASSERT_NE(p, nullptr);
    p->InitType(3, 1);
    p->PlaceCrate(30.0f, m_fGroundY + 1.0f);
    m_pWater->SetWaterLevel(p->GetPosition().y + 5.0f);
    if (bCollecting) m_pMan->RemoveCrate(Crate::kKindWeapon, p->m_uSlot);
    const uint32_t before = m_pExplosions->GetNumExplosions();
    StepCrate(p);
    EXPECT_EQ(m_pExplosions->GetNumExplosions(), before + (bCollecting ? 0u : 1u));
    EXPECT_TRUE(p->IsDying());
    // Above the water nothing happens.
    m_pWater->SetWaterLevel(-50.0f);
  }
  Crate* pDry = m_pMan->AllocCrate(Crate::kKindWeapon);
  pDry->InitType(3, 1);
  pDry->PlaceCrate(60.0f, m_fGroundY + 1.0f);
  const uint32_t before = m_pExplosions->GetNumExplosions();
  StepCrate(pDry);
  EXPECT_EQ(m_pExplosions->GetNumExplosions(), before);
  EXPECT_FALSE(pDry->IsDying());
  // Shot to 0 hit points, it explodes once.
  pDry->AddPendingDamage(5, false, false);
  StepCrate(pDry);
  EXPECT_EQ(m_pExplosions->GetNumExplosions(), before + 1);
  EXPECT_TRUE(pDry->IsDying());
}

// The game data's placements: contents, kinds, drop modes and positions.
TEST_F(CrateTest, GameDataPlacements) {
  struct Case {
    const char* pName;
    Placement item;
    uint32_t kind;
    uint32_t contents;
    uint32_t amount;
    bool bDropped;
  };
  const Case cases[] = {
      {"contents 15 is the blow torch", Item(1, 100.0f, 150.0f, 1, 15), Crate::kKindUtility, 14, 1, false},
      {"contents -1 is weapon 0", Item(1, 100.0f, 150.0f, 2, -1), Crate::kKindWeapon, 0, 1, false},
      {"contents 5 is weapon 4", Item(1, 100.0f, 150.0f, 1, 5), Crate::kKindWeapon, 4, 1, false},
      {"contents 38 is the electromagnet", Item(1, 100.0f, 150.0f, 1, 38), Crate::kKindWeapon, 37, 1, false},
      {"contents 40 is a utility", Item(1, 100.0f, 150.0f, 1, 40), Crate::kKindUtility, 39, 1, false},
      {"drop mode 0 drops", Item(1, 100.0f, 150.0f, 0, 5), Crate::kKindWeapon, 4, 1, true},
      {"drop mode -1 drops", Item(1, 100.0f, 150.0f, -1, 5), Crate::kKindWeapon, 4, 1, true},
      {"health amount", Item(2, 100.0f, 150.0f, 1, 30), Crate::kKindHealth, 0, 30, false},
      {"health without contents", Item(2, 100.0f, 150.0f, 1, -1), Crate::kKindHealth, 0, 1, false},
      {"barrel", Item(4, 100.0f, 150.0f, 0, 9), Crate::kKindBarrel, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    Place({c.item});
    Start();
    const std::vector<Crate*> crates = InUse(c.kind);
    ASSERT_EQ(crates.size(), 1u);
    const Crate* p = crates[0];
    EXPECT_EQ(p->m_uContents, c.contents);
    EXPECT_EQ(p->m_uAmount, c.amount);
    EXPECT_EQ(p->m_uDropped, c.bDropped ? 1u : 0u);
    EXPECT_FLOAT_EQ(p->GetPosition().x, 100.0f * kUnit);
    if (c.bDropped) {
      EXPECT_FLOAT_EQ(p->m_fLandingHeight, (256.0f - 150.0f) * kUnit);
      EXPECT_GT(p->GetPosition().y, m_pLand->GetLandscape().GetWorldHeight());
      EXPECT_EQ(m_pMan->GetParachute(0).m_uState, (uint32_t)CrateMan::kChuteOpening);
    } else {
      EXPECT_FLOAT_EQ(p->GetPosition().y, (256.0f - 150.0f) * kUnit);
      EXPECT_EQ(m_pMan->GetParachute(0).m_uState, (uint32_t)CrateMan::kChuteFree);
    }
    m_pMan->CleanUp();
    m_pMan = nullptr;
  }
}

// What the game type, the scheme's switches and a scheduled flag leave out.
TEST_F(CrateTest, PlacementsLeftOut) {
  struct Case {
    const char* pName;
    uint8_t gameType;
    bool bNoCrates;
    bool bNoDrums;
    uint32_t weapons, health, barrels;
  };
  const Case cases[] = {
      {"all placed", 0, false, false, 1, 1, 1},        {"game type 1", 1, false, false, 0, 0, 0},
      {"game type 4", 4, false, false, 0, 0, 0},       {"crates disabled", 0, true, false, 0, 0, 1},
      {"oil drums disabled", 0, false, true, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    Scheme()->SetGameType(c.gameType);
    Scheme()->SetDisableCrates(c.bNoCrates ? 1 : 0);
    Scheme()->SetDisableOilDrums(c.bNoDrums ? 1 : 0);
    // The scheduled crate waits for its turn.
    Place({Item(1, 50.0f, 150.0f, 1, 3), Item(2, 60.0f, 150.0f, 1, 10), Item(4, 70.0f, 150.0f, 1, 0),
           Item(1, 80.0f, 150.0f, 1, 3, 2), Item(3, 90.0f, 150.0f, 1, 0)});
    Start();
    EXPECT_EQ(InUse(Crate::kKindWeapon).size(), c.weapons);
    EXPECT_EQ(InUse(Crate::kKindHealth).size(), c.health);
    EXPECT_EQ(InUse(Crate::kKindBarrel).size(), c.barrels);
    // The scheduled crate comes when asked for.
    if (c.weapons == 1) {
      m_pMan->PlaceItemFromGameData(3);
      EXPECT_EQ(InUse(Crate::kKindWeapon).size(), 2u);
    }
    m_pMan->CleanUp();
    m_pMan = nullptr;
  }
  // The scheme's random barrels, also removed by the switch.
  Place({});
  Scheme()->SetGameType(0);
  Scheme()->SetNumBarrels(3);
  for (bool bNoDrums : {false, true}) {
    Scheme()->SetDisableOilDrums(bNoDrums ? 1 : 0);
    Start();
    EXPECT_EQ(InUse(Crate::kKindBarrel).size(), bNoDrums ? 0u : 3u);
    for (Crate* p : InUse(Crate::kKindBarrel)) EXPECT_NEAR(p->GetPosition().y, m_fGroundY, 1.0f);
    m_pMan->CleanUp();
    m_pMan = nullptr;
  }
}

// A random utility crate can hold the blow torch or the electromagnet
// whatever the scheme says, never skip go nor surrender; with every weapon
// left out there is no weapon crate at all.
TEST_F(CrateTest, RandomUtilityExtras) {
  Start();
  SchemeAmmo(255);
  EXPECT_EQ(Drawn([&] { return m_pMan->GetRandomUtility(); }), (std::set<int32_t>{14, 37}));
  EXPECT_EQ(m_pMan->GetRandomWeapon(), -1);
  golftest::Quiet([&] { EXPECT_FALSE(m_pMan->AddNewCrate(Crate::kKindWeapon, 1, false, 40.0f, -1.0f)); });
  EXPECT_TRUE(InUse(Crate::kKindWeapon).empty());

  SchemeAmmo(2);
  const std::set<int32_t> utilities = Drawn([&] { return m_pMan->GetRandomUtility(); });
  for (int32_t id : utilities) EXPECT_TRUE((id >= 38 && id <= 49) || id == 14 || id == 37) << id;
  EXPECT_EQ(utilities.count(42), 0u);
  EXPECT_EQ(utilities.count(43), 0u);
  EXPECT_EQ(utilities.count(14), 1u);
  EXPECT_EQ(utilities.count(46), 1u);
  golftest::Quiet([&] { EXPECT_TRUE(m_pMan->AddNewCrate(Crate::kKindUtility, 1, false, 40.0f, -1.0f)); });
  ASSERT_EQ(InUse(Crate::kKindUtility).size(), 1u);
  EXPECT_EQ(utilities.count((int32_t)InUse(Crate::kKindUtility)[0]->m_uContents), 1u);
}

// The weapons a random crate leaves out: always the blow torch, the
// electromagnet and the totem; the concrete donkey in game type 1; the
// air-dropped weapons and the lightning strike in a cavern.
TEST_F(CrateTest, RandomWeaponExclusions) {
  Start();
  SchemeAmmo(3);
  const std::vector<int32_t> airDropped = {6, 18, 19, 24, 25, 35, 36};
  for (bool bCavern : {false, true}) {
    SCOPED_TRACE(bCavern);
    BaseLandscape& land = m_pLand->GetLandscape();
    land.SetFlags(bCavern ? land.GetFlags() | BaseLandscape::kFlagCavern
                          : land.GetFlags() & ~BaseLandscape::kFlagCavern);
    const std::set<int32_t> weapons = Drawn([&] { return m_pMan->GetRandomWeapon(); });
    const std::set<int32_t> utilities = Drawn([&] { return m_pMan->GetRandomUtility(); });
    for (int32_t id : {14, 26, 37}) EXPECT_EQ(weapons.count(id), 0u) << id;
    for (int32_t id : weapons) EXPECT_TRUE(id >= 0 && id < 38) << id;
    for (int32_t id : airDropped) EXPECT_EQ(weapons.count(id), bCavern ? 0u : 1u) << id;
    EXPECT_EQ(utilities.count(46), bCavern ? 0u : 1u);
    EXPECT_EQ(weapons.count(0), 1u);
  }
  m_pLand->GetLandscape().SetFlags(m_pLand->GetLandscape().GetFlags() & ~BaseLandscape::kFlagCavern);
  Scheme()->SetGameType(1);
  EXPECT_EQ(Drawn([&] { return m_pMan->GetRandomWeapon(); }).count(18), 0u);
}

// The manager's record: five parachute records and four live counts, then
// the task byte; restores refuse records no pool can hold.
TEST_F(CrateTest, ManagerRecord) {
  Start();
  Crate* p = m_pMan->AllocCrate(Crate::kKindUtility);
  ASSERT_NE(p, nullptr);
  p->InitType(40, 1);
  golftest::Quiet([&] { m_pMan->AddNewCrate(Crate::kKindWeapon, 1, true, 40.0f, 30.0f); });
  std::vector<uint8_t> bytes(m_pMan->GetDataSize());
  ASSERT_EQ(bytes.size(), 97u);
  {
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    EXPECT_EQ(m_pMan->SnapshotTo(out), 97u);
  }
  auto u32 = [&](uint32_t at) {
    uint32_t v = 0;
    for (uint32_t i = 0; i < 4; ++i) v |= (uint32_t)bytes[at + i] << (8 * i);
    return v;
  };
  EXPECT_EQ(u32(0), 1u);
  EXPECT_EQ(u32(4), 0u);
  EXPECT_EQ(u32(8), 0u);
  EXPECT_EQ(u32(12), 0u);
  EXPECT_EQ(u32(16), 0u);
  EXPECT_EQ(u32(28), 0xFFFFFFFFu);
  EXPECT_EQ(u32(80), 1u);
  EXPECT_EQ(u32(84), 1u);
  EXPECT_EQ(u32(88), 0u);

  struct Bad {
    const char* pName;
    uint32_t at;
    uint32_t value;
  };
  const Bad bad[] = {
      {"state 3", 0, 3},
      {"shown state 5", 4, 5},
      {"kind 4", 8, 4},
      {"slot 32", 12, 32},
      {"busy record without slot", 12, 0xFFFFFFFFu},
      {"slot -2", 28, 0xFFFFFFFEu},
      {"live count 33", 88, 33},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.pName);
    std::vector<uint8_t> copy = bytes;
    for (uint32_t i = 0; i < 4; ++i) copy[b.at + i] = (uint8_t)(b.value >> (8 * i));
    SnapshotReader in(copy.data(), (uint32_t)copy.size(), true);
    golftest::Quiet([&] { m_pMan->RestoreFrom(in); });
    EXPECT_TRUE(in.IsFailed());
    EXPECT_EQ(m_pMan->GetParachute(0).m_uState, 1u);
    EXPECT_EQ(m_pMan->GetLiveCount(Crate::kKindUtility), 1u);
  }
  // A good record comes back whole.
  SnapshotReader in(bytes.data(), (uint32_t)bytes.size(), true);
  EXPECT_EQ(m_pMan->RestoreFrom(in), 97u);
  EXPECT_FALSE(in.IsFailed());
}

// The crate's record: twelve words, the body's block and the task byte;
// a restore refuses another slot or kind, unknown flags and broken floats.
// A drawn frame places and scales the mesh instance only: the mesh
// entity's record (in the snapshots the peers of a match compare) stays as
// the logic left it, drawn or not.
TEST_F(CrateTest, DrawingScalesTheInstanceAndLeavesTheMeshRecord) {
  Start();
  Crate* p = m_pMan->AllocCrate(Crate::kKindBarrel);
  ASSERT_NE(p, nullptr);
  p->InitType(0, 0);
  BaseMesh* pMesh = p->GetMesh();
  ASSERT_TRUE(pMesh && pMesh->m_pMesh);
  auto record = [&] {
    std::vector<uint8_t> bytes(pMesh->GetDataSize());
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    pMesh->SnapshotTo(out);
    return bytes;
  };
  const std::vector<uint8_t> before = record();
  p->GraphicUpdate(m_uTime);
  EXPECT_EQ(before, record());
  const float s = Crate::GetKindData(Crate::kKindBarrel).m_fMeshScale;
  EXPECT_NE(1.0f, s);
  EXPECT_EQ(s, pMesh->m_pMesh->GetScale().x);
  EXPECT_EQ(s, pMesh->m_pMesh->GetScale().y);
}

TEST_F(CrateTest, CrateRecord) {
  Start();
  Crate* p = m_pMan->GetCrate(Crate::kKindHealth, 0);
  p = m_pMan->AllocCrate(Crate::kKindHealth);
  ASSERT_NE(p, nullptr);
  p->InitType(7, 40);
  p->DropCrate(20.0f, 12.5f, 300.0f);
  p->m_uFirstUpdateTime = 4321;
  std::vector<uint8_t> bytes(p->GetDataSize());
  ASSERT_EQ(bytes.size(), 185u);
  {
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    EXPECT_EQ(p->SnapshotTo(out), 185u);
  }
  auto u32 = [&](const std::vector<uint8_t>& b, uint32_t at) {
    uint32_t v = 0;
    for (uint32_t i = 0; i < 4; ++i) v |= (uint32_t)b[at + i] << (8 * i);
    return v;
  };
  auto f32 = [&](uint32_t at) {
    const uint32_t v = u32(bytes, at);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
  };
  EXPECT_EQ(u32(bytes, 0), 0u);
  EXPECT_EQ((int32_t)u32(bytes, 4), p->m_iActivityHandle);
  EXPECT_EQ(u32(bytes, 8), (uint32_t)Crate::kKindHealth);
  EXPECT_EQ(u32(bytes, 12), 7u);
  EXPECT_EQ(u32(bytes, 16), 40u);
  EXPECT_EQ(u32(bytes, 20), 0u);
  EXPECT_EQ(f32(24), 1.0f);
  EXPECT_EQ(u32(bytes, 28), 4321u);
  EXPECT_EQ(f32(32), 4.0f);
  EXPECT_EQ(f32(36), 12.5f);
  EXPECT_EQ(u32(bytes, 40), Crate::kFlagInUse | Crate::kFlagParachute | Crate::kFlagMeshShown);
  EXPECT_EQ(u32(bytes, 44), 1u);

  const float nan = std::numeric_limits<float>::quiet_NaN();
  uint32_t nanBits;
  std::memcpy(&nanBits, &nan, 4);
  struct Bad {
    const char* pName;
    uint32_t at;
    uint32_t value;
  };
  const Bad bad[] = {
      {"another slot", 0, 1},        {"slot 40", 0, 40},         {"another kind", 8, 0}, {"kind 9", 8, 9},
      {"handle -2", 4, 0xFFFFFFFEu}, {"unknown flag", 40, 0x40}, {"dropped 2", 44, 2},   {"shrink NaN", 24, nanBits},
      {"landing NaN", 36, nanBits},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.pName);
    std::vector<uint8_t> copy = bytes;
    for (uint32_t i = 0; i < 4; ++i) copy[b.at + i] = (uint8_t)(b.value >> (8 * i));
    SnapshotReader in(copy.data(), (uint32_t)copy.size(), true);
    golftest::Quiet([&] { p->RestoreFrom(in); });
    EXPECT_TRUE(in.IsFailed());
    EXPECT_EQ(p->m_uContents, 7u);
  }
  // A good record written from another state comes back.
  p->m_uContents = 1;
  p->m_uAmount = 2;
  SnapshotReader in(bytes.data(), (uint32_t)bytes.size(), true);
  EXPECT_EQ(p->RestoreFrom(in), 185u);
  EXPECT_FALSE(in.IsFailed());
  EXPECT_EQ(p->m_uContents, 7u);
  EXPECT_EQ(p->m_uAmount, 40u);
}

// What the creature and the turn logic are served: the crates in use of
// the three pools, their records, their collection, and the scheduled and
// random drops (a drop index out of range places nothing).
TEST_F(CrateTest, ServicesServeTheManagersCrates) {
  CourseObjectsService& objects = CourseObjectsService::Instance();
  HazardsService& turns = HazardsService::Instance();
  EXPECT_FALSE(objects.HasCrateManager());
  EXPECT_FALSE(turns.HasCrateMan());
  EXPECT_FALSE(turns.AddNewCrate(Crate::kKindWeapon));
  EXPECT_FALSE(turns.AddCrateAt(Crate::kKindUtility, 40.0f, -1.0f));
  EXPECT_EQ(turns.GetLiveCrateCount(Crate::kKindWeapon), 0u);
  float none[1] = {-1.0f};
  EXPECT_EQ(turns.GetDropObstacleCrates(true, none, 1), 0u);
  Place({Item(1, 60.0f, 150.0f, 1, 3, 2)});
  CommonGameData::GameData& game = m_pData->GetGameData();
  game.m_CrateDrops[0].m_nPlacement = 0;
  game.m_CrateDrops[0].m_nSpawnTurn = 2;
  game.m_nNumCrateDrops = 1;
  Start();
  EXPECT_TRUE(objects.HasCrateManager());
  EXPECT_FALSE(turns.AreCratesLeft());
  turns.PlaceCrateDrop(CommonGameData::kMaxCrateDrops);
  EXPECT_FALSE(turns.AreCratesLeft());
  turns.PlaceCrateDrop(0);
  EXPECT_TRUE(turns.AreCratesLeft());
  Crate* p = m_pMan->GetCrate(Crate::kKindWeapon, 0);
  ASSERT_TRUE(p->IsInUse());
  // A dropped crate keeps clear of the crates that are not suspended: of
  // every one with bAllCrates, else only of those still moving.
  float xs[2] = {-1.0f, -1.0f};
  EXPECT_FALSE(p->IsSuspended());
  ASSERT_EQ(turns.GetDropObstacleCrates(true, xs, 2), 1u);
  EXPECT_EQ(xs[0], p->GetPosition().x);
  EXPECT_EQ(turns.GetDropObstacleCrates(true, xs, 0), 0u);
  p->SetAtRest(true);
  EXPECT_EQ(turns.GetDropObstacleCrates(false, xs, 2), 0u);
  p->SetAtRest(false);
  ASSERT_EQ(turns.GetDropObstacleCrates(false, xs, 2), 1u);
  EXPECT_EQ(objects.GetCrate(Crate::kKindWeapon, 0), p);
  EXPECT_EQ(objects.GetCrate(Crate::kKindWeapon, 1), nullptr);
  // The computer player aims at a crate in use that is neither gone nor
  // dying.
  XVector3 at = {-1.0f, -1.0f, 0.0f};
  ASSERT_TRUE(objects.GetLiveCratePosition(Crate::kKindWeapon, 0, at));
  EXPECT_EQ(at.x, p->GetPosition().x);
  EXPECT_EQ(at.y, p->GetPosition().y);
  EXPECT_FALSE(objects.GetLiveCratePosition(Crate::kKindWeapon, 1, at));
  EXPECT_FALSE(objects.GetLiveCratePosition(ICourseObjects::kNumCrateLists, 0, at));
  EXPECT_FALSE(CourseObjectsFallback().GetLiveCratePosition(Crate::kKindWeapon, 0, at));
  EXPECT_EQ(objects.GetCrate(ICourseObjects::kNumCrateLists, 0), nullptr);
  ICourseObjects::CrateInfo info;
  ASSERT_TRUE(objects.GetCrateInfo(p, info));
  EXPECT_EQ(info.m_uKind, (uint32_t)Crate::kKindWeapon);
  EXPECT_EQ(info.m_uContents, 2u);
  EXPECT_EQ(info.m_uAmount, 1u);
  EXPECT_EQ(info.m_uSlot, 0u);
  EXPECT_EQ(info.m_uStateFlags & ICourseObjects::kCratePresent, ICourseObjects::kCratePresent);
  // A crate body the manager does not own is not one of its crates.
  ZymPtr<CrateWeapon> pStray = ZymCreate<CrateWeapon>();
  golftest::Quiet([&] { pStray->Initialize(); });
  EXPECT_FALSE(objects.GetCrateInfo(pStray.Get(), info));
  pStray->CleanUp();
  objects.RemoveCrate(info.m_uKind, info.m_uSlot);
  ASSERT_TRUE(objects.GetCrateInfo(p, info));
  EXPECT_NE(info.m_uStateFlags & ICourseObjects::kCrateDestroyed, 0u);
  EXPECT_FALSE(turns.AreCratesLeft());
  // A random drop falls in a free column.
  SchemeAmmo(1);
  bool bPlaced = false;
  golftest::Quiet([&] { bPlaced = turns.AddNewCrate(Crate::kKindUtility); });
  EXPECT_TRUE(bPlaced);
  EXPECT_TRUE(turns.AreCratesLeft());
  // A lesson's crate placed where it wants it, counted among the live ones.
  const uint32_t before = turns.GetLiveCrateCount(Crate::kKindUtility);
  EXPECT_EQ(before, m_pMan->GetLiveCount(Crate::kKindUtility));
  golftest::Quiet([&] { bPlaced = turns.AddCrateAt(Crate::kKindUtility, 40.0f, -1.0f); });
  EXPECT_TRUE(bPlaced);
  EXPECT_EQ(turns.GetLiveCrateCount(Crate::kKindUtility), before + 1);
  EXPECT_EQ(turns.GetLiveCrateCount(Crate::kNumKinds), 0u);
}

}  // namespace cratetest
