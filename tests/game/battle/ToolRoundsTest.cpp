// The blow torch (the flame's reach by facing, crates only woken, the 30
// pending damage a whole sequence gives, nothing before it is placed), the
// gas pump (puffs only in free air and apart, the shooter never poisoned,
// the fuel limit), the termite (where it can fire, the kept routes, the
// digging and a restore in the middle of it), the totem (any damage ends
// it, the fifth one refused) and the earthquake (the turn held until its
// end, also after a restore), and their snapshot records.
#include <algorithm>
#include <cmath>

#include "BattleWorldTestSupport.h"
#include "battle/BlowTorchRound.h"
#include "battle/EarthquakeRound.h"
#include "battle/GasPumpRound.h"
#include "battle/TermiteRound.h"
#include "battle/TotemRound.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "golf/SimulationData.h"
#include "golf/Weapon.h"
#include "visuals/BaseMesh.h"

namespace {

using battleworld::Block;

class ToolRoundsTest : public battleworld::BattleWorld {
 protected:
  template <class T>
  T* Single(int32_t weapon) {
    Round* p = m_pWeapons->GetSingleRound(weapon);
    EXPECT_TRUE(p && p->GetClass()->IsA(&T::c_class)) << "weapon " << weapon;
    return p && p->GetClass()->IsA(&T::c_class) ? static_cast<T*>(p) : nullptr;
  }
  TotemRound* Totem(uint8_t i) {
    Round* p = m_pWeapons->GetTotemRound(i);
    return p && p->GetClass()->IsA(&TotemRound::c_class) ? static_cast<TotemRound*>(p) : nullptr;
  }
  void Reset(Round* p, const XVector3& at) {
    XVector3 start = at;
    vistest::Logged([&] { p->ResetRound(m_uTime, start, false, false); });
  }
  void Step(Round* p) {
    m_uTime += 16;
    if (m_pTaskMan) m_pTaskMan->m_uGameClock = m_uTime;
    vistest::Logged([&] { p->LogicUpdate(m_uTime); });
  }
  Plob* Shooter(float x, uint32_t facing) {
    Plob* p = Standing(x, Plob::Idle);
    if (!p) return nullptr;
    p->m_eFacing = facing;
    m_pPlobs->SetCurrentPlob((uint32_t)m_pPlobs->GetPlobIndex(p));
    return p;
  }
  // The weapon held at the point, facing and aiming so.
  void Hold(const XVector3& at, uint32_t facing, float aim) {
    Weapon* pWeapon = m_pWeapons->GetWeapon();
    ASSERT_NE(pWeapon, nullptr);
    pWeapon->SetPosition(at);
    pWeapon->SetFacing(facing);
    pWeapon->SetAimAngle(aim);
  }
  bool IsLand(const XVector3& p) { return m_pLand->GetLandscape().GetLandAt(p.x, p.y) != 0; }
  static bool Poisoned(const Plob* p) { return (p->m_uFlags2 & Plob::kFlag2Poisoned) != 0; }
  // The right face of the earth of the left half, in world units.
  float WallX() const { return kGroundColumns * kUnit; }

  ZymPtr<CameraMan> m_pCameras;
  uint32_t m_uTime = 50000;
};

// ---- Blow torch ----------------------------------------------------------------------

TEST_F(ToolRoundsTest, TheTorchBurnsOnlyOncePlacedAndAWholeSequenceGivesABodyExactlyThirtyPendingDamage) {
  BlowTorchRound* p = Single<BlowTorchRound>(BlowTorchRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  // The damage per step and the push of the weapon's record.
  const int32_t perStep = (int32_t)p->GetWeaponData()->m_round.fMaxDamage;
  const float push = p->GetWeaponData()->m_round.fMaxPush;
  ASSERT_GT(perStep, 0);
  Plob* pShooter = Shooter(10.0f, 1);
  ASSERT_NE(pShooter, nullptr);
  const XVector3 torch = {25.0f, StandingY(), 0.0f};
  Plob* pAhead = Standing(torch.x + 1.5f, Plob::Idle);
  Plob* pBehind = Standing(torch.x - 1.5f, Plob::Idle);
  ASSERT_TRUE(pAhead && pBehind);
  Block barrel, behindBarrel, crate;
  barrel.Place(0x10, XVector3{torch.x + 1.0f, torch.y + 2.0f, 0.0f});
  behindBarrel.Place(0x10, XVector3{torch.x - 1.0f, torch.y + 2.0f, 0.0f});
  crate.Place(CollisionMan::kClassCrate, XVector3{torch.x + 0.5f, torch.y + 1.0f, 0.0f});
  Reset(p, torch);
  ASSERT_TRUE(p->IsInFlight());
  EXPECT_FALSE(p->IsPositioned());
  // Not placed yet: the round does nothing.
  for (int i = 0; i < 20; ++i) Step(p);
  EXPECT_EQ(barrel.m_iPendingDamage, 0);
  EXPECT_TRUE(barrel.m_Impulses.empty());
  EXPECT_TRUE(crate.IsAtRest());

  // Four seconds of steps with the bodies held in the flame.
  const XVector3 ahead = pAhead->GetPosition(), behind = pBehind->GetPosition();
  const uint32_t steps = Plob::kBlowTorchTime / 16;
  for (uint32_t i = 0; i < steps; ++i) {
    p->SetBlowTorchPosition(torch);
    Step(p);
    if (i == 0) {
      EXPECT_EQ(barrel.m_iPendingDamage, perStep <= BlowTorchRound::kDamageLimit ? perStep : 0);
    }
    pAhead->SetPosition(ahead, true);
    pBehind->SetPosition(behind, true);
  }
  EXPECT_TRUE(p->IsPositioned());
  // Other bodies stop at the last step that fits.
  EXPECT_EQ(barrel.m_iPendingDamage, BlowTorchRound::kDamageLimit / perStep * perStep);
  // The side the creature does not face is left alone.
  EXPECT_EQ(behindBarrel.m_iPendingDamage, 0);
  EXPECT_TRUE(behindBarrel.m_Impulses.empty());
  // The barrel is pushed away from the torch by the weapon's push each step.
  ASSERT_EQ(barrel.m_Impulses.size(), steps);
  const XVector3& impulse = barrel.m_Impulses.front();
  EXPECT_NEAR(std::sqrt(impulse.x * impulse.x + impulse.y * impulse.y), push, 1e-4f);
  EXPECT_GE(impulse.x, 0.0f);
  // The crate only woke.
  EXPECT_FALSE(crate.IsAtRest());
  EXPECT_EQ(crate.m_iPendingDamage, 0);
  EXPECT_TRUE(crate.m_Impulses.empty());

  p->EndBlowTorch();
  EXPECT_FALSE(p->IsInFlight());
  EXPECT_EQ(p->m_eShotResult, Round::kResultBattleEnded);
}

TEST_F(ToolRoundsTest, TheCreaturesSequenceReachesTheTorchThroughTheNeighboursAndTheRecordKeepsTheFlag) {
  BlowTorchRound* p = Single<BlowTorchRound>(BlowTorchRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(Shooter(20.0f, 0), nullptr);
  // No torch burns: the placement goes nowhere.
  g_BattleObjects->SetBlowTorchPosition(XVector3{3.0f, 4.0f, 0.0f});
  EXPECT_FALSE(p->IsPositioned());
  Reset(p, XVector3{20.0f, StandingY(), 0.0f});
  g_BattleObjects->SetBlowTorchPosition(XVector3{16.0f, StandingY(), 0.0f});
  EXPECT_TRUE(p->IsPositioned());
  EXPECT_EQ(p->GetPosition().x, 16.0f);

  const std::vector<uint8_t> bytes = battleworld::Snapshot(*p);
  ASSERT_EQ(bytes.size(), 194u);
  EXPECT_EQ(p->GetDataSize(), 194u);
  EXPECT_EQ(bytes[0], 1);
  std::vector<uint8_t> broken = bytes;
  broken[0] = 2;
  bool bRestored = true;
  const std::string log = vistest::Logged([&] { bRestored = battleworld::Restore(*p, broken); });
  EXPECT_FALSE(bRestored);
  EXPECT_NE(log.find("BlowTorchRound"), std::string::npos);
  EXPECT_TRUE(p->IsPositioned());

  g_BattleObjects->EndBlowTorch();
  EXPECT_FALSE(p->IsInFlight());
  EXPECT_EQ(p->m_eShotResult, Round::kResultBattleEnded);
}

TEST_F(ToolRoundsTest, ASimulatedTorchRecordsTheBodiesItReachesAndTouchesNobody) {
  BlowTorchRound* p = Single<BlowTorchRound>(BlowTorchRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(Shooter(10.0f, 1), nullptr);
  const XVector3 torch = {25.0f, StandingY() + 2.0f, 0.0f};
  // Seven bodies ahead in the flame; the record holds the first five
  // listed.
  std::vector<ZymPtr<Block>> blocks;
  for (uint32_t i = 0; i < 7; ++i) {
    blocks.push_back(ZymCreate<Block>());
    blocks.back()->Place(0x10, XVector3{torch.x + 0.5f * (float)i, torch.y, 0.0f});
  }
  SimulationData sim;
  p->m_uRoundFlags |= Round::kSimulation;
  Reset(p, torch);
  p->SetSimulationData(&sim, "test");
  p->SetBlowTorchPosition(torch);
  Step(p);
  for (uint32_t i = 0; i < SimulationData::kMaxExplosionBodies; ++i) {
    ASSERT_NE(sim.m_pExplosionBodies[i], nullptr) << i;
    EXPECT_EQ(sim.m_fExplosionDamages[i], p->GetWeaponData()->m_round.fMaxDamage);
  }
  for (const ZymPtr<Block>& b : blocks) {
    EXPECT_TRUE(b->m_Impulses.empty());
    EXPECT_EQ(b->m_iPendingDamage, 0);
    b->CleanUp();
  }
  p->m_uRoundFlags &= ~Round::kSimulation;
}

// ---- Gas pump ---------------------------------------------------------------------------

TEST_F(ToolRoundsTest, PuffsGrowOnlyIntoFreeAirApartFromEachOtherAndNeverPoisonTheShooter) {
  GameOptions::SetGasPump(60, 1);
  GasPumpRound* p = Single<GasPumpRound>(GasPumpRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  // The weapon low over the ground, aiming along it to the left.
  const XVector3 at = {40.0f, StandingY() + 1.0f, 0.0f};
  Plob* pShooter = Shooter(at.x, 0);
  Plob* pVictim = Standing(at.x - 6.0f, Plob::Idle);
  Plob* pFar = Standing(150.0f, Plob::Idle);
  ASSERT_TRUE(pShooter && pVictim && pFar);
  Hold(at, 0, 0.0f);
  Reset(p, at);
  Step(p);
  // The first step places puff 0 and, a tick being one step, buds one more.
  ASSERT_GE(p->m_NumPuffs, 1u);
  // Puff 0 is at the aim's vent, drifting along the aim.
  EXPECT_NEAR(p->m_aPuffPositions[0].x, at.x - 6.0f, 1e-4f);
  EXPECT_NEAR(p->m_aPuffPositions[0].y, at.y + 3.0f, 1e-4f);
  EXPECT_NEAR(p->m_aPuffDrift[0].x, -2.0f, 1e-5f);
  EXPECT_TRUE(Poisoned(pVictim));
  EXPECT_NE(p->m_CloudActivity, -1);
  EXPECT_NE(p->m_CloudMaxActivity, -1);
  const uint32_t during = Activities(GasPumpRound::kActivityLevel);
  EXPECT_GE(during, 2u);

  for (int i = 0; i < 200 && p->m_PumpTicksLeft > 0; ++i) Step(p);
  EXPECT_EQ(p->m_PumpTicksLeft, 0);
  // Near the ground some tries fail; the cloud still reaches the fuel.
  ASSERT_GT(p->m_NumPuffs, 20u);
  EXPECT_LE(p->m_NumPuffs, 60u);
  for (uint32_t i = 0; i < p->m_NumPuffs; ++i) {
    EXPECT_FALSE(IsLand(p->m_aPuffPositions[i])) << "puff " << i;
    for (uint32_t j = 0; j < i; ++j) {
      const float dx = p->m_aPuffPositions[i].x - p->m_aPuffPositions[j].x;
      const float dy = p->m_aPuffPositions[i].y - p->m_aPuffPositions[j].y;
      const float dz = p->m_aPuffPositions[i].z - p->m_aPuffPositions[j].z;
      EXPECT_GE(dx * dx + dy * dy + dz * dz, 25.0f) << "puffs " << i << " and " << j;
    }
    EXPECT_GE(p->m_aPuffPositions[i].x, p->m_CloudMin.x);
    EXPECT_LE(p->m_aPuffPositions[i].y, p->m_CloudMax.y);
  }
  EXPECT_FALSE(Poisoned(pShooter));
  // Far from every puff.
  EXPECT_FALSE(Poisoned(pFar));
  // The tracked corners follow the box while it pumps.
  EXPECT_EQ(p->GetCloudTracker().m_Position.y, p->m_CloudMax.y);

  // The cloud fades and the round ends with both activities gone.
  for (int i = 0; i < 80 && p->IsInFlight(); ++i) Step(p);
  EXPECT_FALSE(p->IsInFlight());
  EXPECT_EQ(p->m_eShotResult, Round::kResultBattleEnded);
  EXPECT_EQ(p->m_CloudActivity, -1);
  EXPECT_EQ(p->m_CloudMaxActivity, -1);
  EXPECT_LE(Activities(GasPumpRound::kActivityLevel) + 2, during);
}

TEST_F(ToolRoundsTest, FuelAboveTheArraysIsLimitedWithALogLineAndAHemmedInCloudSpreadsLess) {
  GasPumpRound* p = Single<GasPumpRound>(GasPumpRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  GameOptions::SetGasPump(500, 1);
  EXPECT_EQ(GasPumpRound::Fuel(), GasPumpRound::kMaxPuffs);
  ASSERT_NE(Shooter(30.0f, 0), nullptr);
  // Buried deep in a tower of earth: every vent is land, the cloud starts
  // at the weapon without drift and cannot grow.
  BaseLandscape& land = m_pLand->GetLandscape();
  for (int32_t row = 150; row < kGroundRow; ++row)
    for (int32_t x = 100; x < 150; ++x) land.SetPixel(x, row, XColor4ub{90, 60, 30, 255});
  for (uint32_t i = 0; i < 9; ++i) land.UpdateCollisionMap();
  const XVector3 buried = {125.0f * kUnit, 12.0f, 0.0f};
  Hold(buried, 0, 45.0f);
  const std::string log = vistest::Logged([&] {
    XVector3 start = buried;
    p->ResetRound(m_uTime, start, false, false);
  });
  EXPECT_NE(log.find("GasPumpFuel"), std::string::npos);
  Step(p);
  ASSERT_EQ(p->m_NumPuffs, 1u);
  EXPECT_EQ(p->m_aPuffPositions[0].x, buried.x);
  EXPECT_EQ(p->m_aPuffDrift[0].x, 0.0f);
  EXPECT_EQ(p->m_aPuffDrift[0].y, 0.0f);
  // Every tick's hundred tries fail: each makes the spread smaller.
  EXPECT_FLOAT_EQ(p->m_Spread, 0.7f);
  Step(p);
  Step(p);
  EXPECT_EQ(p->m_NumPuffs, 1u);
  EXPECT_EQ(p->m_PumpTicksLeft, GasPumpRound::kPumpTicks - 3);
  EXPECT_FLOAT_EQ(p->m_Spread, 0.7f * 0.7f * 0.7f);
  GameOptions::SetGasPump(0, 0);
}

TEST_F(ToolRoundsTest, TheGasRecordIsByteExactAndRefusesImpossibleCounts) {
  GameOptions::SetGasPump(10, 1);
  GasPumpRound* p = Single<GasPumpRound>(GasPumpRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  const XVector3 at = {80.0f, 40.0f, 0.0f};
  ASSERT_NE(Shooter(20.0f, 1), nullptr);
  Hold(at, 1, 30.0f);
  Reset(p, at);
  for (int i = 0; i < 6; ++i) Step(p);
  const std::vector<uint8_t> bytes = battleworld::Snapshot(*p);
  ASSERT_EQ(bytes.size(), 5061u);
  EXPECT_EQ(battleworld::U32At(bytes, 8), p->m_NumPuffs);
  EXPECT_EQ(battleworld::FloatAt(bytes, 16 + 12 * 1), p->m_aPuffPositions[1].x);
  EXPECT_EQ(battleworld::FloatAt(bytes, 2416), p->m_aPuffDrift[0].x);
  EXPECT_EQ(battleworld::U32At(bytes, 4816), p->GetCloudTracker().GetID());
  EXPECT_EQ((int32_t)battleworld::U32At(bytes, 4836), p->m_CloudActivity);
  EXPECT_EQ(battleworld::FloatAt(bytes, 4856), p->m_CloudMax.x);

  struct Broken {
    size_t at;
    uint32_t value;
  };
  for (const Broken& b : {Broken{0, 121u}, Broken{8, 201u}, Broken{4816, 512u}, Broken{4840, (uint32_t)-2}}) {
    std::vector<uint8_t> broken = bytes;
    battleworld::PutU32At(broken, b.at, b.value);
    bool bRestored = true;
    vistest::Logged([&] { bRestored = battleworld::Restore(*p, broken); });
    EXPECT_FALSE(bRestored) << "byte " << b.at;
  }
  ASSERT_TRUE(battleworld::Restore(*p, bytes));
  EXPECT_EQ(battleworld::Snapshot(*p), bytes);
  GameOptions::SetGasPump(0, 0);
}

// ---- Termite ---------------------------------------------------------------------------

TEST_F(ToolRoundsTest, ATermiteCanFireOnlyWhereItFitsInLandTenUnitsAway) {
  const float wall = WallX();
  const float body = 18.0f * kUnit;
  struct Case {
    XVector3 at;
    bool bCan;
  };
  const Case cases[] = {
      {InTheAir(), false},
      // In the open air beside the earth's right face: 10 units to the left
      // the termite fits.
      {XVector3{wall + 10.0f - body - 0.5f, m_fGroundY - 6.0f, 0.0f}, true},
      // Too far from the face for the body to fit.
      {XVector3{wall + 10.0f + 1.0f, m_fGroundY - 6.0f, 0.0f}, false},
      // Above the ground: straight down it fits.
      {XVector3{30.0f, m_fGroundY - body - 0.5f + 10.0f, 0.0f}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(TermiteRound::CanFireHere(c.at), c.bCan) << c.at.x << ", " << c.at.y;
}

TEST_F(ToolRoundsTest, TermitesPlanFortyStepsDigTheirRoutesTogetherAndARestoreLetsThemDigOnWithoutMeshes) {
  GameOptions::SetTermite(2.0f, 4, 0.1f, 12);
  LoadMesh("Termite", {{"Sniff", 1.0f}, {"Run", 1.0f}});
  TermiteRound* p = Single<TermiteRound>(TermiteRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(Shooter(30.0f, 1), nullptr);
  // On the ground: the routes start down in the earth.
  const XVector3 at = {30.0f, StandingY(), 0.0f};
  Reset(p, at);
  for (uint32_t k = 0; k < TermiteRound::kNumTermites; ++k) EXPECT_NE(p->GetTermiteMesh(k)->m_pMesh, nullptr);
  for (int i = 0; i < TermiteRound::kPlanningSteps - 1; ++i) Step(p);
  EXPECT_EQ(p->m_State, TermiteRound::kPlanning);
  Step(p);
  ASSERT_EQ(p->m_State, TermiteRound::kDigging);
  EXPECT_EQ(p->m_Step, 0);
  // Three kept routes, longest first, each starting in land 10 units away.
  EXPECT_GT(p->m_aRouteLength[0], 0);
  for (uint32_t k = 0; k < TermiteRound::kNumTermites; ++k) {
    if (k > 0) {
      EXPECT_LE(p->m_aRouteLength[k], p->m_aRouteLength[k - 1]);
    }
    const float dx = p->m_aRoutePos[k].x - at.x, dy = p->m_aRoutePos[k].y - at.y;
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), TermiteRound::kStartDistance, 1e-3f);
  }
  const int32_t longest = p->m_aRouteLength[0];

  // Halfway the digging is snapshotted and restored: the termites lose
  // their instances and the routes run on to the same end.
  for (int32_t i = 0; i < longest / 2; ++i) Step(p);
  const std::vector<uint8_t> bytes = battleworld::Snapshot(*p);
  ASSERT_EQ(bytes.size(), 621u);
  EXPECT_EQ(battleworld::U32At(bytes, 0), (uint32_t)TermiteRound::kDigging);
  EXPECT_EQ(battleworld::U32At(bytes, 424), (uint32_t)p->m_Step);
  for (int32_t i = longest / 2; i < longest; ++i) Step(p);
  const XVector3 end0 = p->m_aRoutePos[0];
  const uint32_t endTime = m_uTime;
  ASSERT_TRUE(battleworld::Restore(*p, bytes));
  vistest::Logged([&] { p->PostRestoreSnapshot(); });
  for (uint32_t k = 0; k < TermiteRound::kNumTermites; ++k) EXPECT_EQ(p->GetTermiteMesh(k)->m_pMesh, nullptr);
  m_uTime = endTime - 16 * (uint32_t)(longest - longest / 2);
  for (int32_t i = longest / 2; i < longest; ++i) Step(p);
  EXPECT_EQ(p->m_aRoutePos[0].x, end0.x);
  EXPECT_EQ(p->m_aRoutePos[0].y, end0.y);
  EXPECT_EQ(p->m_State, TermiteRound::kDigging);
  // The step after the longest route moves nobody: two seconds of waiting.
  Step(p);
  Step(p);
  EXPECT_EQ(p->m_State, TermiteRound::kWaiting);
  const uint32_t waitFrom = m_uTime;
  while (p->IsInFlight() && m_uTime < waitFrom + 2100) Step(p);
  EXPECT_FALSE(p->IsInFlight());
  EXPECT_GE(m_uTime, waitFrom + TermiteRound::kWaitAfterDigging);
  EXPECT_EQ(p->m_eShotResult, Round::kResultBattleEnded);
  GameOptions::SetTermite(0.0f, 0, 0.0f, 0);
}

TEST_F(ToolRoundsTest, WithoutAStartDirectionTheTermiteRoundEndsAfterItsFirstPlanningStep) {
  TermiteRound* p = Single<TermiteRound>(TermiteRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(Shooter(30.0f, 1), nullptr);
  Reset(p, InTheAir());
  Step(p);
  EXPECT_EQ(p->m_State, TermiteRound::kFinished);
  Step(p);
  EXPECT_FALSE(p->IsInFlight());
}

TEST_F(ToolRoundsTest, TheTermiteRecordRefusesUnknownStatesAndUnorderedRoutes) {
  TermiteRound* p = Single<TermiteRound>(TermiteRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  p->m_aRouteLength[0] = 9;
  p->m_aRouteLength[1] = 5;
  p->m_aRouteLength[2] = 5;
  const std::vector<uint8_t> bytes = battleworld::Snapshot(*p);
  ASSERT_EQ(bytes.size(), 621u);
  EXPECT_EQ(battleworld::U32At(bytes, 16), 9u);
  struct Broken {
    size_t at;
    uint32_t value;
  };
  for (const Broken& b :
       {Broken{0, 4u}, Broken{0, (uint32_t)-1}, Broken{20, 10u}, Broken{24, (uint32_t)-3}, Broken{424, (uint32_t)-1}}) {
    std::vector<uint8_t> broken = bytes;
    battleworld::PutU32At(broken, b.at, b.value);
    bool bRestored = true;
    vistest::Logged([&] { bRestored = battleworld::Restore(*p, broken); });
    EXPECT_FALSE(bRestored) << "byte " << b.at;
  }
  ASSERT_TRUE(battleworld::Restore(*p, bytes));
  EXPECT_EQ(battleworld::Snapshot(*p), bytes);
}

// ---- Totem ---------------------------------------------------------------------------------

TEST_F(ToolRoundsTest, AnyDamageDestroysAStandingTotemAndItStopsSwayingHealth) {
  ASSERT_NE(Shooter(20.0f, 1), nullptr);
  for (int32_t damage : {1, 40}) {
    TotemRound* p = Totem(0);
    ASSERT_NE(p, nullptr);
    Reset(p, XVector3{30.0f, StandingY() + 3.0f, 0.0f});
    EXPECT_EQ(p->m_iHitPoints, 1);
    EXPECT_EQ(p->m_uLifetimeEnd, 0u);
    EXPECT_EQ(p->GetCollisionClass(), TotemRound::kClassTotem);
    for (int i = 0; i < 100; ++i) Step(p);
    ASSERT_TRUE(p->IsInFlight()) << damage;
    // A second after its reset it no longer holds the turn.
    EXPECT_EQ(p->GetActivityId(), -1);
    uint32_t group = 99;
    EXPECT_TRUE(g_BattleObjects->GetActiveTotem(0, group));
    EXPECT_EQ(group, (uint32_t)p->m_iOwner);
    // The thrower's alliance makes the owner: the alliance plus 1 (an
    // alliance no game slot has, so the reset's own owner differs).
    g_BattleObjects->SetTotemAlliance(p, 5);
    EXPECT_TRUE(g_BattleObjects->GetActiveTotem(0, group));
    EXPECT_EQ(group, 6u);
    p->AddPendingDamage(damage, false, false);
    Step(p);
    EXPECT_FALSE(p->IsInFlight()) << damage;
    EXPECT_EQ(p->m_eShotResult, Round::kResultBattleEnded);
    EXPECT_FALSE(g_BattleObjects->GetActiveTotem(0, group));
  }
}

TEST_F(ToolRoundsTest, TheLightningDetonatesATotemAndTheRecordIsByteExact) {
  ASSERT_NE(Shooter(20.0f, 1), nullptr);
  TotemRound* p = Totem(1);
  ASSERT_NE(p, nullptr);
  Reset(p, XVector3{30.0f, StandingY() + 3.0f, 0.0f});
  const std::vector<uint8_t> bytes = battleworld::Snapshot(*p);
  ASSERT_EQ(bytes.size(), 205u);
  EXPECT_EQ(battleworld::U32At(bytes, 0), p->m_uPlacementTime);
  EXPECT_EQ(bytes[4], p->m_uStyle);
  EXPECT_EQ((int32_t)battleworld::U32At(bytes, 8), p->m_iOwner);
  for (const std::pair<size_t, uint32_t>& b : {std::pair<size_t, uint32_t>{4, 3u}, {8, 5u}, {8, (uint32_t)-1}}) {
    std::vector<uint8_t> broken = bytes;
    if (b.first == 4)
      broken[4] = (uint8_t)b.second;
    else
      battleworld::PutU32At(broken, b.first, b.second);
    bool bRestored = true;
    vistest::Logged([&] { bRestored = battleworld::Restore(*p, broken); });
    EXPECT_FALSE(bRestored) << "byte " << b.first;
  }
  ASSERT_TRUE(battleworld::Restore(*p, bytes));
  EXPECT_EQ(battleworld::Snapshot(*p), bytes);
  vistest::Logged([&] { g_BattleObjects->ZapBattleRound(p, TotemRound::kClassTotem); });
  EXPECT_FALSE(p->IsInFlight());
  EXPECT_EQ(p->m_eShotResult, Round::kResultBattleEnded);
}

TEST_F(ToolRoundsTest, AFifthTotemIsRefusedBeforeTheWeaponPowersUp) {
  Plob* pShooter = Shooter(20.0f, 1);
  ASSERT_NE(pShooter, nullptr);
  for (uint32_t standing : {3u, 4u}) {
    for (uint8_t i = 0; i < TotemRound::kNumTotems; ++i) {
      TotemRound* p = Totem(i);
      ASSERT_NE(p, nullptr);
      if (i < standing)
        Reset(p, XVector3{30.0f + 5.0f * i, StandingY() + 3.0f, 0.0f});
      else if (p->IsInFlight())
        vistest::Logged([&] { p->DeactivateRound(Round::kResultBattleEnded); });
    }
    vistest::Logged([&] { m_pWeapons->SelectWeapon(TotemRound::kWeaponId); });
    Weapon* pWeapon = m_pWeapons->GetWeapon();
    ASSERT_NE(pWeapon, nullptr);
    ASSERT_EQ(pWeapon->GetWeaponId(), TotemRound::kWeaponId);
    m_pWeapons->SetWeaponFired(false);
    pWeapon->HandleFireButton(true);
    std::string log;
    log = vistest::Logged([&] { pWeapon->UpdateWeaponState(m_uTime); });
    if (standing == TotemRound::kNumTotems) {
      EXPECT_EQ(pWeapon->GetState(), Weapon::Ready);
      EXPECT_FALSE(pWeapon->IsFireHeld());
      EXPECT_NE(log.find("totem"), std::string::npos);
    } else {
      EXPECT_EQ(pWeapon->GetState(), Weapon::PoweringUp) << log;
    }
    vistest::Logged([&] { m_pWeapons->DeselectWeapon(); });
  }
}

// ---- Earthquake ---------------------------------------------------------------------------

TEST_F(ToolRoundsTest, TheQuakeHoldsTheTurnUntilItsEndAndAfterARestoreEndsAtTheSameGameTime) {
  GameOptions::SetEarthquake(1000, 30.0f, 4.0f);
  m_pCameras = ZymCreate<CameraMan>();
  vistest::Logged([&] { m_pCameras->Initialize(); });
  RuvaCamera* pCamera = CameraMan::GetTheCamera();
  ASSERT_NE(pCamera, nullptr);
  pCamera->m_uZoomLevel = 0;
  pCamera->m_uFlags |= Camera::kFlag_Track;
  EarthquakeRound* p = Single<EarthquakeRound>(EarthquakeRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(Shooter(20.0f, 1), nullptr);
  const uint32_t start = m_uTime;
  Reset(p, XVector3{20.0f, StandingY(), 0.0f});
  EXPECT_EQ(p->m_uEndTime, start + 1000);
  // No body in play: nothing finds it where it was reset.
  uint32_t found = 0;
  CollidableEntity** ppFound = m_pCollisions->SphereCheck(p->GetPosition(), 3.0f, nullptr, found, 0);
  for (uint32_t i = 0; i < found; ++i) EXPECT_NE(ppFound[i], p);
  EXPECT_EQ(pCamera->m_fZoomDistance, Camera::LevelDistance(EarthquakeRound::kQuakeZoomLevel));
  EXPECT_EQ(pCamera->m_uFlags & Camera::kFlag_Track, 0u);
  ASSERT_NE(p->m_iActivity, -1);
  Step(p);
  EXPECT_TRUE(p->IsShaking());
  EXPECT_GT(pCamera->m_fShake, 0.0f);
  for (int i = 0; i < 20; ++i) Step(p);
  const std::vector<uint8_t> bytes = battleworld::Snapshot(*p);
  const std::vector<uint8_t> activities = battleworld::Snapshot(*m_pActivities);
  ASSERT_EQ(bytes.size(), 205u);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(battleworld::U32At(bytes, 4), start + 1000);
  const uint32_t savedAt = m_uTime;

  auto runToEnd = [&] {
    uint32_t ended = 0;
    while (m_uTime < start + 1200) {
      EXPECT_GE(Activities(EarthquakeRound::kActivityLevel), 1u) << m_uTime;
      Step(p);
      if (!p->IsInFlight()) {
        ended = m_uTime;
        break;
      }
    }
    return ended;
  };
  const uint32_t firstEnd = runToEnd();
  EXPECT_GE(firstEnd, start + 1000);
  EXPECT_LT(firstEnd, start + 1016);
  EXPECT_EQ(p->m_iActivity, -1);
  EXPECT_FALSE(p->IsShaking());
  EXPECT_EQ(Activities(EarthquakeRound::kActivityLevel), 0u);
  EXPECT_EQ(pCamera->m_fZoomDistance, Camera::LevelDistance(0));
  EXPECT_NE(pCamera->m_uFlags & Camera::kFlag_Track, 0u);

  ASSERT_TRUE(battleworld::Restore(*m_pActivities, activities));
  ASSERT_TRUE(battleworld::Restore(*p, bytes));
  EXPECT_TRUE(p->IsInFlight());
  m_uTime = savedAt;
  EXPECT_EQ(runToEnd(), firstEnd);

  std::vector<uint8_t> broken = bytes;
  broken[0] = 2;
  bool bRestored = true;
  vistest::Logged([&] { bRestored = battleworld::Restore(*p, broken); });
  EXPECT_FALSE(bRestored);
  GameOptions::SetEarthquake(0, 0.0f, 0.0f);
  vistest::Logged([&] { m_pCameras->CleanUp(); });
}

}  // namespace
