// The practice targets and the practice range: a target dropped in the air
// bounces straight up and settles, any damage destroys it, the weapon
// manager's ninth placement reuses the earliest, the target's record; the
// range's wind and water limits, the placements it refuses and where it
// places, the dummies' removal, the tip, the turn logic's entries, and its
// record with the restore that resets it.
#include <algorithm>
#include <cmath>

#include "BattleWorldTestSupport.h"
#include "backdrop/WaterMan.h"
#include "battle/FiringRange.h"
#include "battle/PracticeRangeService.h"
#include "battle/TargetMan.h"
#include "battle/WeaponTarget.h"
#include "battle/api/PracticeRangeFallback.h"
#include "camera/Camera.h"
#include "data/TeamData.h"

namespace practicerange {

using battleworld::Block;

class PracticeRangeTest : public battleworld::BattleWorld {
 protected:
  void SetUp() override {
    BattleWorld::SetUp();
    m_pCollisions->SetGravity(XVector3{0.0f, CollisionMan::GetDefaultGravity(), 0.0f});
    m_pCursor = ZymCreate<TargetMan>();
    vistest::Logged([&] { m_pCursor->Initialize(); });
    m_pShooter = Standing(20.0f, Plob::Idle);
    ASSERT_NE(m_pShooter, nullptr);
    m_pPlobs->SetCurrentPlob((uint32_t)m_pPlobs->GetPlobIndex(m_pShooter));
  }
  void TearDown() override {
    if (m_pRange) {
      m_pRange->CleanUp();
      m_pRange = nullptr;
    }
    m_pWater = nullptr;
    m_pCursor = nullptr;
    BattleWorld::TearDown();
  }
  void MakeRange() {
    m_pRange = ZymCreate<FiringRange>();
    vistest::Logged([&] { m_pRange->Initialize(); });
  }
  WeaponTarget* Target(uint32_t i) {
    TaskObject* p = m_pWeapons->GetPoolObject(WeaponMan::kPoolWeaponTargets, i);
    return p && p->GetClass()->IsA(&WeaponTarget::c_class) ? static_cast<WeaponTarget*>(p) : nullptr;
  }
  void StepTargets() {
    m_uTime += 16;
    for (uint32_t i = 0; i < WeaponMan::kPools[WeaponMan::kPoolWeaponTargets].m_uCount; ++i)
      if (WeaponTarget* p = Target(i); p && !p->IsSuspended()) vistest::Logged([&] { p->LogicUpdate(m_uTime); });
  }
  // A pad press (and hold) handed to the range's input.
  void Press(uint32_t pressed, uint32_t held = 0) {
    m_pRange->m_Pad.m_uPressed = pressed;
    m_pRange->m_Pad.m_uHeld = held;
    m_pRange->ProcessInput(m_uTime, 0, 0);
  }
  // The cursor at the point with a choice made at the latest input.
  void Choose(const XVector3& at) {
    m_pCursor->m_vCursorPosition = at;
    m_pCursor->m_iLastResult = TargetMan::kResultChosen;
    vistest::Logged([&] { m_pRange->LogicUpdate(m_uTime); });
    m_pCursor->m_iLastResult = TargetMan::kResultNone;
  }
  uint32_t ActiveDummies() const {
    uint32_t n = 0;
    for (uint32_t i = 0; i < m_pRange->GetNumDummies(); ++i) n += m_pRange->GetDummy(i)->IsActive() ? 1u : 0u;
    return n;
  }

  ZymPtr<TargetMan> m_pCursor;
  ZymPtr<FiringRange> m_pRange;
  ZymPtr<WaterMan> m_pWater;
  Plob* m_pShooter = nullptr;
  uint32_t m_uTime = 50000;
};

TEST_F(PracticeRangeTest, ATargetDroppedInTheAirBouncesStraightUpAndSettles) {
  WeaponTarget* pTarget = Target(0);
  ASSERT_NE(pTarget, nullptr);
  const float x = 40.0f;
  XVector3 at = {x, GroundTop() + 20.0f, 0.0f};
  m_pWeapons->PlaceTarget(at);
  ASSERT_TRUE(pTarget->IsActive());
  ASSERT_TRUE(pTarget->IsDropping());
  // A sideways shove while it falls is turned upward at the first contact.
  pTarget->SetVelocity(XVector3{30.0f, -10.0f, 0.0f}, false);
  bool bBounced = false;
  uint32_t steps = 0;
  for (; steps < 600 && !pTarget->IsAtRest(); ++steps) {
    const float vyBefore = pTarget->GetVelocity().y;
    StepTargets();
    const XVector3& v = pTarget->GetVelocity();
    if (!bBounced && vyBefore < 0.0f && v.y > 0.0f) {
      bBounced = true;
      EXPECT_EQ(v.x, 0.0f);
    }
  }
  EXPECT_TRUE(bBounced);
  ASSERT_TRUE(pTarget->IsAtRest());
  StepTargets();
  EXPECT_FALSE(pTarget->IsDropping());
  EXPECT_TRUE(pTarget->IsActive());
  // Its box (3 each side of a point 4.5 up) stands on the ground.
  EXPECT_NEAR(pTarget->GetPosition().y, GroundTop() - (WeaponTarget::kVolumeRaise - WeaponTarget::kHalfSize), 0.5f);
  // Once settled, a contact no longer turns its motion upward.
  pTarget->SetVelocity(XVector3{5.0f, -5.0f, 0.0f}, false);
  StepTargets();
  EXPECT_LE(pTarget->GetVelocity().y, 0.0f);
}

TEST_F(PracticeRangeTest, AnyDamageDestroysATargetWhichSleepsUntilPlacedAgain) {
  WeaponTarget* pTarget = Target(0);
  ASSERT_NE(pTarget, nullptr);
  const XVector3 at = {30.0f, GroundTop() + 2.0f, 0.0f};
  XVector3 place = at;
  m_pWeapons->PlaceTarget(place);
  for (uint32_t i = 0; i < 400 && !pTarget->IsAtRest(); ++i) StepTargets();
  // No damage: it stays.
  pTarget->AddPendingDamage(0, false, false);
  StepTargets();
  EXPECT_TRUE(pTarget->IsActive());
  pTarget->AddPendingDamage(1, false, false);
  StepTargets();
  EXPECT_FALSE(pTarget->IsActive());
  EXPECT_EQ(pTarget->GetPosition().x, WeaponTarget::kParkedAt);
  EXPECT_EQ(pTarget->GetCollisionVolume()->m_uFlags & CollisionVolume::kEnabled, 0u);
  EXPECT_EQ(m_pWeapons->GetNumActiveWeaponTargets(), 0u);
  // With no puff left running it sleeps; the weapon manager wakes it.
  EXPECT_TRUE(pTarget->IsSuspended());
  XVector3 again = at;
  m_pWeapons->PlaceTarget(again);
  EXPECT_TRUE(pTarget->IsActive());
  EXPECT_FALSE(pTarget->IsSuspended());
  EXPECT_EQ(pTarget->m_iHitPoints, 1);
  EXPECT_EQ(pTarget->GetCollisionVolume()->m_uFlags & CollisionVolume::kEnabled, CollisionVolume::kEnabled);
}

TEST_F(PracticeRangeTest, ANinthTargetReplacesTheOnePlacedEarliest) {
  const uint32_t count = WeaponMan::kPools[WeaponMan::kPoolWeaponTargets].m_uCount;
  ASSERT_EQ(count, 8u);
  for (uint32_t i = 0; i < count; ++i) {
    XVector3 at = {10.0f + 10.0f * (float)i, GroundTop() + 2.0f, 0.0f};
    m_pWeapons->PlaceTarget(at);
  }
  ASSERT_EQ(m_pWeapons->GetNumActiveWeaponTargets(), 8u);
  // The earliest placement is the sixth, whatever the pool order.
  for (uint32_t i = 0; i < count; ++i) Target(i)->m_uPlacedTime = 1000 + 10 * i;
  Target(5)->m_uPlacedTime = 500;
  XVector3 ninth = {33.0f, GroundTop() + 20.0f, 0.0f};
  m_pWeapons->PlaceTarget(ninth);
  EXPECT_EQ(m_pWeapons->GetNumActiveWeaponTargets(), 8u);
  EXPECT_EQ(Target(5)->GetPosition().x, 33.0f);
  for (uint32_t i = 0; i < count; ++i) {
    if (i == 5) continue;
    EXPECT_EQ(Target(i)->GetPosition().x, 10.0f + 10.0f * (float)i) << i;
  }
}

TEST_F(PracticeRangeTest, TheTargetsRecordIsItsTwoWordsThenTheBodysAndRefusesUnknownFlags) {
  WeaponTarget* pTarget = Target(0);
  ASSERT_NE(pTarget, nullptr);
  pTarget->Reset(0x01020304u, XVector3{50.0f, GroundTop() + 10.0f, 0.0f});
  std::vector<uint8_t> bytes = battleworld::Snapshot(*pTarget);
  ASSERT_EQ(bytes.size(), 145u);
  ASSERT_EQ(pTarget->GetDataSize(), 145u);
  EXPECT_EQ(battleworld::U32At(bytes, 0), 0x01020304u);
  EXPECT_EQ(battleworld::U32At(bytes, 4), WeaponTarget::kFlagActive | WeaponTarget::kFlagDropping);
  // The body's block and the task's byte follow.
  std::vector<uint8_t> body(256, 0);
  SnapshotWriter out(body.data(), (uint32_t)body.size());
  body.resize(pTarget->CollidableEntity::SnapshotTo(out));
  ASSERT_EQ(body.size(), 137u);
  EXPECT_TRUE(std::equal(body.begin(), body.end(), bytes.begin() + 8));

  pTarget->Deactivate();
  ASSERT_TRUE(battleworld::Restore(*pTarget, bytes));
  EXPECT_TRUE(pTarget->IsActive());
  EXPECT_EQ(pTarget->m_uPlacedTime, 0x01020304u);
  EXPECT_EQ(pTarget->GetPosition().x, 50.0f);
  EXPECT_EQ(battleworld::Snapshot(*pTarget), bytes);

  std::vector<uint8_t> bad = bytes;
  battleworld::PutU32At(bad, 4, 0x4);
  EXPECT_FALSE(battleworld::Restore(*pTarget, bad));
  EXPECT_EQ(pTarget->m_uFlags, WeaponTarget::kFlagActive | WeaponTarget::kFlagDropping);
  bad.resize(100);
  EXPECT_FALSE(battleworld::Restore(*pTarget, bad));
}

TEST_F(PracticeRangeTest, TheWindMovesInQuarterStepsWithinOneEitherWay) {
  MakeRange();
  EXPECT_EQ(m_pRange->GetWind(), 0.0f);
  m_pRange->AdjustWind();
  EXPECT_EQ(m_pRange->GetMode(), FiringRange::kModeAdjustWind);
  for (uint32_t i = 0; i < 6; ++i) Press(FiringRange::kPadRight);
  EXPECT_EQ(m_pRange->GetWind(), 1.0f);
  Press(FiringRange::kPadLeft);
  EXPECT_EQ(m_pRange->GetWind(), 0.75f);
  for (uint32_t i = 0; i < 12; ++i) Press(FiringRange::kPadLeft);
  EXPECT_EQ(m_pRange->GetWind(), -1.0f);
  // A direction press ends that call's handling: Circle with it does not
  // end the action.
  Press(FiringRange::kPadRight | FiringRange::kPadCircle);
  EXPECT_EQ(m_pRange->GetWind(), -0.75f);
  EXPECT_EQ(m_pRange->GetMode(), FiringRange::kModeAdjustWind);
  // The game's wind is the range's.
  PracticeRangeService& service = PracticeRangeService::Instance();
  float wind = 0.0f;
  ASSERT_TRUE(service.GetPracticeRangeWind(wind));
  EXPECT_EQ(wind, -0.75f);
  Press(FiringRange::kPadCircle);
  EXPECT_EQ(m_pRange->GetMode(), FiringRange::kModeIdle);
  EXPECT_FALSE(m_pRange->IsTipActive());
  EXPECT_FALSE(m_pRange->IsTipShown());
  // Idle, the range ignores the directions.
  Press(FiringRange::kPadRight);
  EXPECT_EQ(m_pRange->GetWind(), -0.75f);
}

TEST_F(PracticeRangeTest, TheWaterStaysFourBelowTheCreatureAndNotUnderMinusAQuarter) {
  m_pWater = ZymCreate<WaterMan>();
  m_pWater->SetWaterLevel(1.0f);
  MakeRange();
  m_pRange->AdjustWater();
  EXPECT_EQ(m_pRange->GetMode(), FiringRange::kModeAdjustWater);
  vistest::Logged([&] { m_pRange->LogicUpdate(m_uTime); });
  EXPECT_TRUE(Camera::g_bCameraZoomHack);
  const float limit = m_pShooter->GetPosition().y - FiringRange::kWaterBelowCreature;
  for (uint32_t i = 0; i < 4000; ++i) Press(0, FiringRange::kPadUp);
  EXPECT_GE(m_pWater->GetWaterLevel(), limit);
  EXPECT_LT(m_pWater->GetWaterLevel(), limit + FiringRange::kWaterStep);
  for (uint32_t i = 0; i < 4000; ++i) Press(0, FiringRange::kPadDown);
  EXPECT_EQ(m_pWater->GetWaterLevel(), -0.25f);
  Press(FiringRange::kPadCircle);
  EXPECT_EQ(m_pRange->GetMode(), FiringRange::kModeIdle);
  vistest::Logged([&] { m_pRange->LogicUpdate(m_uTime); });
  EXPECT_FALSE(Camera::g_bCameraZoomHack);
}

TEST_F(PracticeRangeTest, TargetsArePlacedEightBelowTheCursorButNeverOnLandOrBodies) {
  MakeRange();
  m_pRange->AddTargets();
  EXPECT_EQ(m_pRange->GetMode(), FiringRange::kModeAddTargets);
  EXPECT_TRUE(m_pCursor->IsTargeting());
  EXPECT_TRUE(m_pCursor->IsPersistent());
  EXPECT_TRUE(m_pRange->IsTipShown());
  EXPECT_FALSE(m_pRange->GetTipText().IsEmpty());
  // In the open air: placed 8 below the cursor, raised by the manager's
  // lift.
  const XVector3 open = {60.0f, GroundTop() + 30.0f, 0.0f};
  Choose(open);
  ASSERT_EQ(m_pWeapons->GetNumActiveWeaponTargets(), 1u);
  WeaponTarget* pFirst = Target(0);
  const float radius = pFirst->GetCollisionVolume()->m_fRadius;
  EXPECT_EQ(pFirst->GetPosition().x, open.x);
  EXPECT_FLOAT_EQ(pFirst->GetPosition().y, open.y - FiringRange::kTargetDrop + 0.5f + radius);
  // Within land, and on a body: refused.
  struct Case {
    const char* m_pWhat;
    XVector3 m_vAt;
  };
  const Case cases[] = {
      {"in the land", {40.0f, GroundTop() - 5.0f, 0.0f}},
      {"on the first target", {open.x, open.y, 0.0f}},
  };
  for (const Case& c : cases) {
    Choose(c.m_vAt);
    EXPECT_EQ(m_pWeapons->GetNumActiveWeaponTargets(), 1u) << c.m_pWhat;
  }
  // Eight at most from the range.
  for (uint32_t i = 0; i < 9; ++i) Choose(XVector3{80.0f + 12.0f * (float)i, GroundTop() + 30.0f, 0.0f});
  EXPECT_EQ(m_pWeapons->GetNumActiveWeaponTargets(), 8u);
  EXPECT_EQ(pFirst->GetPosition().x, open.x);
  // Triangle clears them; a cancel ends the action and the cursor.
  Press(FiringRange::kPadTriangle);
  EXPECT_EQ(m_pWeapons->GetNumActiveWeaponTargets(), 0u);
  m_pCursor->m_iLastResult = TargetMan::kResultCancelled;
  vistest::Logged([&] { m_pRange->LogicUpdate(m_uTime); });
  EXPECT_EQ(m_pRange->GetMode(), FiringRange::kModeIdle);
  EXPECT_FALSE(m_pCursor->IsTargeting());
  EXPECT_FALSE(m_pRange->IsTipShown());
}

TEST_F(PracticeRangeTest, DummiesArePlacedOneAChoiceAndTriangleRemovesThemAll) {
  // Two sides: dummies join the last one.
  for (uint32_t i = 0; i < 2; ++i) {
    ZymPtr<TeamData> pTeam = ZymCreate<TeamData>();
    ASSERT_TRUE(m_pData->AppendGameSlot(pTeam.Get(), 0, "Team"));
  }
  MakeRange();
  // Every creature but the shooter is a dummy, put away.
  ASSERT_EQ(m_pRange->GetNumDummies(), PlobMan::kMaxPlobs - 1);
  EXPECT_EQ(ActiveDummies(), 0u);
  m_pRange->AddDummies();
  const XVector3 at = {70.0f, GroundTop() + 20.0f, 0.0f};
  Choose(at);
  ASSERT_EQ(ActiveDummies(), 1u);
  Plob* pDummy = m_pRange->GetDummy(0);
  EXPECT_EQ(pDummy->GetPosition().x, at.x);
  EXPECT_EQ(pDummy->GetPosition().y, at.y - FiringRange::kDummyDrop);
  EXPECT_EQ(pDummy->m_iHitPoints, FiringRange::kDummyHealth);
  EXPECT_EQ(pDummy->m_uTeam, 1u);
  // Refused in the land.
  Choose(XVector3{40.0f, GroundTop() - 5.0f, 0.0f});
  EXPECT_EQ(ActiveDummies(), 1u);
  Choose(XVector3{100.0f, GroundTop() + 20.0f, 0.0f});
  EXPECT_EQ(ActiveDummies(), 2u);
  Press(FiringRange::kPadTriangle);
  EXPECT_EQ(ActiveDummies(), 0u);
  EXPECT_EQ(pDummy->GetPosition().x, FiringRange::kDummyParkedAt);
  EXPECT_EQ(m_pRange->GetMode(), FiringRange::kModeAddDummies);
}

TEST_F(PracticeRangeTest, TheTurnLogicSeesTheRangeIdleOnlyWithoutAnActionAndItsTipMarksInputUsed) {
  PracticeRangeService& service = PracticeRangeService::Instance();
  EXPECT_FALSE(service.HasPracticeRange());
  EXPECT_TRUE(service.IsPracticeRangeIdle());
  MakeRange();
  EXPECT_TRUE(service.HasPracticeRange());
  EXPECT_TRUE(service.IsPracticeRangeIdle());
  EXPECT_FALSE(service.IsPracticeRangeMenuUp());
  // The pause menu starts the range's steps and hides its tip through the
  // service.
  service.RunPracticeRangeStep(IPracticeRange::kRangeStep_AdjustWind);
  EXPECT_FALSE(service.IsPracticeRangeIdle());
  EXPECT_TRUE(service.IsPracticeRangeMenuUp());
  // Hiding the tip (the pause menu does) leaves the action running.
  service.HidePracticeRangeTip();
  EXPECT_FALSE(m_pRange->IsTipShown());
  EXPECT_TRUE(service.IsPracticeRangeMenuUp());
  // The input reaches the range through the turn logic's forward.
  m_pRange->m_Pad.m_uPressed = FiringRange::kPadRight;
  service.ForwardInputToPracticeRange(m_uTime, 0, 0);
  EXPECT_EQ(m_pRange->GetWind(), 0.25f);
}

// Each step the pause menu offers puts the range in its mode; without a
// range the service and the fallback do nothing.
TEST_F(PracticeRangeTest, ThePauseMenusStepsReachTheRangeThroughTheService) {
  PracticeRangeService& service = PracticeRangeService::Instance();
  PracticeRangeFallback fallback;
  for (IPracticeRange* p : {static_cast<IPracticeRange*>(&service), static_cast<IPracticeRange*>(&fallback)}) {
    p->RunPracticeRangeStep(IPracticeRange::kRangeStep_AddTargets);
    p->HidePracticeRangeTip();
    EXPECT_FALSE(p->IsPracticeRangeMenuUp());
  }
  const struct {
    IPracticeRange::ePracticeRangeStep step;
    int32_t mode;
  } cases[] = {{IPracticeRange::kRangeStep_AddTargets, FiringRange::kModeAddTargets},
               {IPracticeRange::kRangeStep_AddDummies, FiringRange::kModeAddDummies},
               {IPracticeRange::kRangeStep_AdjustWind, FiringRange::kModeAdjustWind},
               {IPracticeRange::kRangeStep_AdjustWater, FiringRange::kModeAdjustWater}};
  MakeRange();
  ASSERT_EQ(m_pRange->GetMode(), FiringRange::kModeIdle);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    service.RunPracticeRangeStep(c.step);
    EXPECT_EQ(m_pRange->GetMode(), c.mode);
    EXPECT_TRUE(service.IsPracticeRangeMenuUp());
    service.HidePracticeRangeTip();
    EXPECT_FALSE(m_pRange->IsTipShown());
  }
}

TEST_F(PracticeRangeTest, ItsRecordIsTwoBytesAndARestoreResetsWindActionDummiesAndTargets) {
  MakeRange();
  m_pRange->m_uSnapshotByte = 0x5A;
  const std::vector<uint8_t> bytes = battleworld::Snapshot(*m_pRange);
  ASSERT_EQ(bytes.size(), 2u);
  EXPECT_EQ(bytes[0], 0x5A);
  EXPECT_EQ(bytes[1], 0);
  m_pRange->AddDummies();
  Choose(XVector3{70.0f, GroundTop() + 20.0f, 0.0f});
  XVector3 at = {100.0f, GroundTop() + 20.0f, 0.0f};
  m_pWeapons->PlaceTarget(at);
  m_pRange->m_fWind = 0.5f;
  m_pRange->m_uSnapshotByte = 0;
  m_pRange->PreRestoreSnapshot();
  ASSERT_TRUE(battleworld::Restore(*m_pRange, bytes));
  EXPECT_EQ(m_pRange->m_uSnapshotByte, 0x5A);
  EXPECT_EQ(m_pRange->GetWind(), 0.0f);
  EXPECT_EQ(m_pRange->GetMode(), FiringRange::kModeIdle);
  EXPECT_FALSE(m_pRange->IsTipActive());
  EXPECT_EQ(ActiveDummies(), 0u);
  EXPECT_EQ(m_pWeapons->GetNumActiveWeaponTargets(), 0u);
  EXPECT_FALSE(battleworld::Restore(*m_pRange, std::vector<uint8_t>{1}));
}

}  // namespace practicerange
