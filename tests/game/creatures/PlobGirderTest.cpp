// The girder and bridge kit (cursor, rotation, the placement test against
// land and bodies, the girder drawn into the land and taken away again by a
// snapshot), the pneumatic drill's steps and damage, and the blow torch,
// fire punch and kamikaze sequences, on the small flat creature world.
#include <cmath>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "battle/api/BattleObjectsFallback.h"
#include "core/GameOptions.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "game/base/ScopedGameInterface.h"
#include "game/creatures/CreatureWorldTestSupport.h"
#include "golf/WeaponData.h"
#include "golf/WeaponMan.h"
#include "landscape/LandscapeGirder.h"
#include "physics/CollidableEntity.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/api/TurnsFallback.h"

using namespace vistest;

namespace {

// The team logic's ammunition, the weapons panel and the turn's damage
// count.
class Ammo : public TurnsFallback {
 public:
  // Weapon ids in the order they were charged; the first argument of ReduceTeamAmmo is dropped.
  // Tests compare the whole vector, so a second charge for the same utility fails as surely as a
  // missing one.
  std::vector<uint32_t> m_Taken;
  bool m_bPanelOpen = false;
  // Amount and own-team flag of each report, in call order; the kamikaze test expects exactly {50,
  // false}.
  std::vector<std::pair<int32_t, bool>> m_Damage;
  void AddPlobDamage(int32_t amount, bool bOwn) override { m_Damage.push_back({amount, bOwn}); }
  bool HasTeamLogic() override { return true; }
  void ReduceTeamAmmo(uint32_t, uint32_t weapon) override { m_Taken.push_back(weapon); }
  bool IsWeaponsPanelOpen() override { return m_bPanelOpen; }
};

// The close-combat rounds as the creature sees them.
class Rounds : public BattleObjectsFallback {
 public:
  std::vector<XVector3> m_Torch;
  uint32_t m_uTorchEnded = 0;
  uint32_t m_uHitSounds = 0;
  uint32_t m_uPunchEnded = 0;
  // The kamikaze round's path: active while points remain.
  std::vector<XVector3> m_KamikazePath;
  // Handed out with each path point. The creature is expected to lie a quarter turn further round
  // than this.
  float m_fKamikazeAngle = 0.0f;
  // Stays empty when the round ends by itself, which is how the kamikaze test sees that the
  // creature did not stop it.
  std::vector<XVector3> m_KamikazeStops;
  void SetBlowTorchPosition(const XVector3& point) override { m_Torch.push_back(point); }
  void EndBlowTorch() override { ++m_uTorchEnded; }
  void EndFirePunch() override { ++m_uPunchEnded; }
  void PlayFirePunchHitSound() override { ++m_uHitSounds; }
  // Each successful call uses up one point, so the creature must ask just once per update to visit
  // them all. With two points the third call answers false and leaves position and angle
  // untouched.
  bool GetKamikazeRound(XVector3& position, float& angle) override {
    if (m_KamikazePath.empty()) return false;
    position = m_KamikazePath.front();
    m_KamikazePath.erase(m_KamikazePath.begin());
    angle = m_fKamikazeAngle;
    return true;
  }
  void StopKamikazeRound(const XVector3& position) override { m_KamikazeStops.push_back(position); }
};

// A body that records the damage and impulses it is given.
class Target : public CollidableEntity {
 public:
  // Amounts as passed in, noted before the base class acts, so a test can tell a call that never
  // came from a total that merely did not change.
  std::vector<int32_t> m_Damage;
  std::vector<XVector3> m_Impulses;
  // The call still goes on to the base class, because the drill tests read the resulting
  // m_iPendingDamage as well as the recorded calls.
  void AddPendingDamage(int32_t amount, bool bFlag1, bool bFlag2) override {
    m_Damage.push_back(amount);
    CollidableEntity::AddPendingDamage(amount, bFlag1, bFlag2);
  }
  // The base class must still get the impulse: the drill test expects one push over ten steps,
  // which depends on the body really moving after the first.
  void ApplyImpulse(const XVector3& impulse) override {
    m_Impulses.push_back(impulse);
    CollidableEntity::ApplyImpulse(impulse);
  }
};

constexpr float kPi = 3.14159265f;

// Joins the flat world with a weapon table, the two recording interfaces and a set of target
// bodies. Tests drive a creature through its input handlers or through Step, then read what the
// recorders, the bodies and the land hold.
class PlobGirderTest : public creaturetest::CreatureWorldFixture {
 protected:
  void SetUp() override {
    SetUpWorld({{"Base", 1.0f}}, true);
    m_pWeapons = ZymCreate<WeaponMan>();
    Logged([&] { m_pWeapons->Initialize(); });
    // The drill options are static and outlive a test, so the values found here are put back in
    // TearDown; otherwise one test's drill settings would leak into the next.
    m_uSavedDrill[0] = GameOptions::GetPneumaticDrillDuration();
    m_uSavedDrill[1] = GameOptions::GetPneumaticDrillSpeed();
    m_uSavedDrill[2] = GameOptions::GetPneumaticDrillObjectDamage();
    m_fSavedDrillRadius = GameOptions::GetPneumaticDrillHoleRadius();
  }
  void TearDown() override {
    GameOptions::SetPneumaticDrill(m_uSavedDrill[0], m_uSavedDrill[1], m_uSavedDrill[2], m_fSavedDrillRadius);
    // The bodies and the weapon table go before the base fixture takes down the world they were
    // set up in.
    for (ZymPtr<Target>& p : m_Targets) p->CleanUp();
    m_Targets.clear();
    m_pWeapons->CleanUp();
    m_pWeapons = nullptr;
    CreatureWorldFixture::TearDown();
  }
  BaseLandscape& Land() { return m_pLand->GetLandscape(); }
  // A resting body of the class with a 1 x 1 box at the point.
  Target* AddTarget(float x, float y, uint32_t cls, int32_t pending = 0) {
    ZymPtr<Target> p(ZymCreate<Target>());
    p->Initialize();
    p->SetPosition(x, y, false);
    p->SetAtRest(true);
    CollisionVolume v;
    // Half extents of 0.5 on both axes give the 1 x 1 box.
    v.m_fHalfWidth = v.m_fHalfHeight = 0.5f;
    v.m_fRadius = 0.5f;
    // The volume's centre is given in world coordinates, so it repeats the position set on the
    // body above.
    v.m_vCentre = XVector3{x, y, 0.0f};
    p->AddCollisionVolume(v);
    p->SetCollisionClass(cls);
    // Written straight to the field, not through AddPendingDamage, so m_Damage starts out empty
    // even when the body already has damage pending.
    p->m_iPendingDamage = pending;
    m_Targets.push_back(p);
    // The list keeps its own ZymPtr, so the plain pointer can be used until TearDown clears the
    // list.
    return p.Get();
  }
  // One update of the creature's state.
  void Step(Plob* p) {
    // One update is 16 ms. The clock runs on through all the cases of a test and is never set
    // back, so a test that measures time has to note its own start.
    m_uClock += 16;
    // The creature's own time is set before the update, so both it and the argument show the same
    // moment.
    p->m_uTime = m_uClock;
    p->UpdateState(m_uClock);
  }

  Ammo m_Ammo;
  // Declared after m_Ammo on purpose: members are destroyed in reverse order, so this guard goes
  // first and g_Turns never outlives the object it points to. The same holds for m_Rounds and its
  // guard.
  ScopedGameInterface<ITurns> m_UseAmmo{g_Turns, &m_Ammo};
  Rounds m_Rounds;
  ScopedGameInterface<IBattleObjects> m_UseRoundsBattle{g_BattleObjects, &m_Rounds};
  ZymPtr<WeaponMan> m_pWeapons;
  std::vector<ZymPtr<Target>> m_Targets;
  uint32_t m_uClock = 1000;
  uint32_t m_uSavedDrill[3] = {};
  float m_fSavedDrillRadius = 0.0f;
};

// ---- Girder and bridge kit ----------------------------------------------------

TEST_F(PlobGirderTest, AGirderAndABridgeKitArePaidOnceAndEndTheTurnWithTheirLastPiece) {
  struct Case {
    uint32_t utility, pieces;
    float y;
  };
  // The two kits are laid at different heights, 30 and 45, so the bridge pieces do not run into
  // the girder left by the first pass.
  for (const Case& c : {Case{Plob::kUtilityGirder, Plob::kGirderPieces, 30.0f},
                        Case{Plob::kUtilityBridgeKit, Plob::kBridgeKitPieces, 45.0f}}) {
    SCOPED_TRACE(c.utility);
    m_Ammo.m_Taken.clear();
    Plob* p = Standing(10.0f, Plob::Idle);
    ASSERT_TRUE(p);
    p->m_uUtility = c.utility;
    p->StartPlacingGirder(c.pieces);
    EXPECT_EQ(p->m_eState, (uint32_t)Plob::UsingGirder);
    // Gravity is off while the cursor is out and has to be back at 1 once the last piece is down,
    // as the end of the loop body checks.
    EXPECT_EQ(p->m_fGravityFactor, 0.0f);
    EXPECT_EQ(p->m_vGirderPos.y, p->GetPosition().y + Plob::kGirderCursorRise);
    EXPECT_EQ(p->m_uGirderPieces, c.pieces);
    // Fire with the cursor in the ground places nothing.
    p->m_vGirderPos = XVector3{60.0f, m_fGroundY - 2.0f, 0.0f};
    p->m_uFlags |= Plob::kFlagFireHeld;
    Step(p);
    EXPECT_EQ(p->m_uGirderPieces, c.pieces);
    // A refused press costs neither a piece nor ammunition.
    EXPECT_TRUE(m_Ammo.m_Taken.empty());
    for (uint32_t i = 0; i < c.pieces; ++i) {
      // Pieces are 16 apart and the bar is 14.4 long, which leaves a gap of 1.6, so no piece is
      // blocked by the one before it.
      const XVector3 at = {25.0f + 16.0f * (float)i, c.y, 0.0f};
      // Without this check, land already at the spot would let the later test pass with no girder
      // drawn.
      ASSERT_FALSE(Land().GetLandAt(at.x, at.y));
      p->m_vGirderPos = at;
      p->m_uFlags |= Plob::kFlagFireHeld;
      Step(p);
      EXPECT_TRUE(Land().GetLandAt(at.x, at.y)) << i;
      // Counts down to zero: after the first of n pieces n - 1 are left, and after the last, i = n
      // - 1, none.
      EXPECT_EQ(p->m_uGirderPieces, c.pieces - 1 - i);
      const bool bLast = i + 1 == c.pieces;
      EXPECT_EQ((p->m_uFlags & Plob::kFlagEndTurnRequest) != 0, bLast) << i;
      EXPECT_EQ(p->m_eState, bLast ? (uint32_t)Plob::Idle : (uint32_t)Plob::UsingGirder) << i;
    }
    // One entry, however many pieces were laid: the kit is charged as a whole.
    EXPECT_EQ(m_Ammo.m_Taken, std::vector<uint32_t>{c.utility});
    EXPECT_EQ(p->m_fGravityFactor, 1.0f);
  }
}

TEST_F(PlobGirderTest, APhantomsGirderUsesItsPieceButLeavesTheLandAndTheTurnAlone) {
  Plob* p = Standing(10.0f, Plob::Idle);
  ASSERT_TRUE(p);
  // Set before placing starts, so the whole sequence runs as a phantom's.
  p->m_uFlags |= Plob::kFlagPhantom;
  p->m_uUtility = Plob::kUtilityGirder;
  p->StartPlacingGirder(Plob::kGirderPieces);
  const XVector3 at = {60.0f, 40.0f, 0.0f};
  p->m_vGirderPos = at;
  p->m_uFlags |= Plob::kFlagFireHeld;
  Step(p);
  // The piece is spent and the state goes back to Idle as for a real creature; only the effects on
  // the land and the turn are held back.
  EXPECT_EQ(p->m_uGirderPieces, 0u);
  EXPECT_EQ(p->m_eState, (uint32_t)Plob::Idle);
  EXPECT_FALSE(p->m_uFlags & Plob::kFlagEndTurnRequest);
  EXPECT_FALSE(Land().GetLandAt(at.x, at.y));
}

TEST_F(PlobGirderTest, TheJumpButtonTurnsTheGirderOncePerPressAndSevenWrapsToZero) {
  Plob* p = Standing(10.0f, Plob::Idle);
  ASSERT_TRUE(p);
  p->StartPlacingGirder(Plob::kGirderPieces);
  std::vector<uint32_t> rotations;
  for (uint32_t press = 0; press < 9; ++press) {
    // Held over three updates, then released: one turn.
    for (uint32_t held : {Plob::kPadJump, Plob::kPadJump, Plob::kPadJump, 0u}) {
      p->m_Pad.m_uHeld = held;
      // The handler is called directly, with no state update between, so only its telling of a new
      // press from a held button is under test.
      p->HandleInput_UsingGirder();
    }
    // Noted after the release, so a turn made by a held update or by the release itself would show
    // up as a skipped number.
    rotations.push_back(p->m_uGirderRotation);
  }
  EXPECT_EQ(rotations, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 0, 1}));
}

TEST_F(PlobGirderTest, TheCursorMovesWithTheButtonsUnlessTheWeaponsPanelIsOpen) {
  // The buttons held, whether the panel is open, and the cursor movement expected from one call of
  // the handler.
  struct Case {
    uint32_t held;
    bool bPanel;
    float dx, dy;
  };
  const float s = Plob::kGirderCursorStep;
  const Case cases[] = {
      {Plob::kPadLeft, false, -s, 0.0f},
      {Plob::kPadRight, false, s, 0.0f},
      {Plob::kPadUp, false, 0.0f, s},
      {Plob::kPadDown, false, 0.0f, -s},
      {Plob::kPadUp | Plob::kPadRight, false, s, s},
      {Plob::kPadLeft | Plob::kPadJump, true, 0.0f, 0.0f},
  };
  Plob* p = Standing(10.0f, Plob::Idle);
  ASSERT_TRUE(p);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    p->StartPlacingGirder(Plob::kGirderPieces);
    p->m_vGirderPos = XVector3{60.0f, 40.0f, 0.0f};
    // Cleared for each case because the flag is expected to be set by a cursor move; left over
    // from the case before, it would hide a missing one.
    p->m_uFlags &= ~Plob::kFlagFirePressed;
    m_Ammo.m_bPanelOpen = c.bPanel;
    p->m_Pad.m_uHeld = c.held;
    p->HandleInput_UsingGirder();
    EXPECT_EQ(p->m_vGirderPos.x, 60.0f + c.dx);
    EXPECT_EQ(p->m_vGirderPos.y, 40.0f + c.dy);
    // While a girder is being placed, this flag follows the cursor: set when it moved on either
    // axis, clear when the open panel held it still.
    EXPECT_EQ((p->m_uFlags & Plob::kFlagFirePressed) != 0, c.dx != 0.0f || c.dy != 0.0f);
    // Matters most in the last case, where jump is held too: the open panel must block the turn as
    // well as the move.
    EXPECT_EQ(p->m_uGirderRotation, 0u);
  }
}

TEST_F(PlobGirderTest, ThePlacementTestLooksAtTheTurnedGirderTheLandAndTheBodies) {
  Plob* pOwner = Standing(10.0f, Plob::Idle);
  Plob* pOther = Standing(90.0f, Plob::Idle);
  ASSERT_TRUE(pOwner && pOther);
  // The other creature's own box gives the point for the object case, so the girder is sure to
  // meet a body rather than land.
  const CollisionVolume* pVolume = pOther->FindPlobVolume();
  ASSERT_TRUE(pVolume);
  const float width = Land().GetWorldWidth();
  struct Case {
    float x, y;
    uint32_t rotation, answer;
    float outX, outY;
  };
  // The bar is 2.4 units thick and 14.4 long: level 5 units above the
  // ground it is clear, upright it reaches into it.
  const float above = m_fGroundY + 5.0f;
  // A rotation step is 22.5 degrees, so 4 is upright and 2 lies at 45. Half the length is 7.2:
  // upright and 5 above the ground, the bar reaches 2.2 below the surface. At 45 degrees a corner
  // reaches (7.2 + 1.2) * 0.707, about 5.9 down, so 0.9 into the land. In the last two cases the
  // point is outside the world and comes back clamped to its edge.
  const Case cases[] = {
      {60.0f, 40.0f, 0, Plob::kGirderFree, 60.0f, 40.0f},
      {60.0f, m_fGroundY, 0, Plob::kGirderLand, 60.0f, m_fGroundY},
      {60.0f, above, 0, Plob::kGirderFree, 60.0f, above},
      {60.0f, above, 4, Plob::kGirderLand, 60.0f, above},
      {60.0f, above, 2, Plob::kGirderLand, 60.0f, above},
      {pVolume->m_vCentre.x, pVolume->m_vCentre.y + 1.0f, 0, Plob::kGirderObject, pVolume->m_vCentre.x,
       pVolume->m_vCentre.y + 1.0f},
      {width + 8.0f, 40.0f, 0, Plob::kGirderMoved, width, 40.0f},
      {-3.0f, 80.0f, 3, Plob::kGirderMoved, 0.0f, Land().GetWorldHeight()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.rotation);
    // Started at -1, which no case expects, so the checks below prove that both outputs are
    // written for each answer, not just for a moved one.
    float x = -1.0f, y = -1.0f;
    EXPECT_EQ(pOwner->CanPlaceGirder(c.x, c.y, c.rotation, x, y), c.answer);
    EXPECT_EQ(x, c.outX);
    EXPECT_EQ(y, c.outY);
  }
  // The cursor follows a moved answer and the girder is placeable there.
  pOwner->StartPlacingGirder(Plob::kGirderPieces);
  pOwner->m_vGirderPos = XVector3{width + 8.0f, 40.0f, 0.0f};
  pOwner->TestGirderPlacement();
  EXPECT_EQ(pOwner->m_vGirderPos.x, width);
  EXPECT_TRUE(pOwner->m_uFlags & Plob::kFlagGirderPlaceable);
  // The flag is still set from the call before, so this shows that the test clears it again and
  // does not only set it.
  pOwner->m_vGirderPos = XVector3{60.0f, m_fGroundY, 0.0f};
  pOwner->TestGirderPlacement();
  EXPECT_FALSE(pOwner->m_uFlags & Plob::kFlagGirderPlaceable);
}

TEST_F(PlobGirderTest, EachRotationLiesAlongItsAngleInTheLand) {
  for (uint32_t k = 0; k < Plob::kNumGirderRotations; ++k) {
    SCOPED_TRACE(k);
    // Four columns 30 apart and two rows 18 apart: more than the bar's 14.4 length, so no girder
    // can fill a point that is expected empty beside another.
    const float x = 20.0f + 30.0f * (float)(k % 4), y = k < 4 ? 30.0f : 48.0f;
    Plob::PlaceGirderTexture(x, y, k);
    const float a = (float)k * kPi / 8.0f;
    // (c, s) points along the bar and (-s, c) across it. For k = 4 these are straight up and
    // straight left.
    const float c = std::cos(a), s = std::sin(a);
    EXPECT_TRUE(Land().GetLandAt(x, y));
    // Six units out is inside the half length of 7.2, so both ends must be solid.
    EXPECT_TRUE(Land().GetLandAt(x + 6.0f * c, y + 6.0f * s));
    EXPECT_TRUE(Land().GetLandAt(x - 6.0f * c, y - 6.0f * s));
    // Three units across is outside the half thickness of 1.2. A bar drawn at the wrong angle or
    // mirrored would fail here or at the ends.
    EXPECT_FALSE(Land().GetLandAt(x - 3.0f * s, y + 3.0f * c));
    EXPECT_FALSE(Land().GetLandAt(x + 3.0f * s, y - 3.0f * c));
    // Nine units along is past the end at 7.2, so the bar must not be too long either.
    EXPECT_FALSE(Land().GetLandAt(x + 9.0f * c, y + 9.0f * s));
  }
}

TEST_F(PlobGirderTest, APlacedGirderIsSolidAtOnceAndASnapshotTakenBeforeItRemovesIt) {
  BaseLandscape& land = Land();
  const float x = 60.0f, y = 40.0f;
  const int32_t px = land.WorldToPixelX(x), row = land.WorldToPixelRow(y);
  // Sized for the whole mask; Snapshot returns how much of it was used, and Restore needs that
  // same number.
  std::vector<uint8_t> mask(land.GetMaskSize());
  const uint32_t packed = land.Snapshot(mask.data(), (uint32_t)mask.size(), BaseLandscape::kShotSet);
  ASSERT_GT(packed, 0u);
  // The collision mask and the picture are checked separately throughout, since a girder has to
  // appear in both and vanish from both.
  EXPECT_EQ(land.GetPixelColor(px, row).a, 0);
  Plob::PlaceGirderTexture(x, y, 0);
  // No update of the collision map between: the query sees the new land.
  EXPECT_TRUE(land.GetLandAt(x, y));
  EXPECT_EQ(land.GetPixelColor(px, row).a, 254);
  // A second girder, turned and 12 units lower, so that restoring has to undo everything drawn
  // since the snapshot and not just one bar.
  Plob::PlaceGirderTexture(x, y - 12.0f, 2);
  ASSERT_EQ(land.Restore(mask.data(), packed, BaseLandscape::kShotSet, false), 1u);
  for (const XVector3& at : {XVector3{x, y, 0.0f}, XVector3{x, y - 12.0f, 0.0f}}) {
    EXPECT_FALSE(land.GetLandAt(at.x, at.y));
    EXPECT_EQ(land.GetPixelColor(land.WorldToPixelX(at.x), land.WorldToPixelRow(at.y)).a, 0);
  }
  // The ground the snapshot held is still there.
  EXPECT_TRUE(land.GetLandAt(x, m_fGroundY - 1.0f));
}

TEST_F(PlobGirderTest, TheGirderPictureIsTheGamesPackOrAPlainBarOfTheSameSize) {
  std::ifstream in(std::string(ZYM_INSTALLED_COMMON_DIR) + "/Landscape/Girder.Oru", std::ios::binary);
  ASSERT_TRUE(in);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string dir = MapCommonFolder();
  WriteFile(dir + "/Landscape/Girder.Oru", bytes);
  // Only the first 12 bytes, so the file is found but cannot be read as a picture; the third case
  // has no file at all. Both must end in the plain bar.
  WriteFile(dir + "/Landscape/Broken.Oru", bytes.substr(0, 12));
  struct Case {
    const char* path;
    bool bPicture;
  };
  for (const Case& c : {Case{LandscapeGirder::kPictureFile, true}, Case{"common:/Landscape/Broken.Oru", false},
                        Case{"common:/Landscape/None.Oru", false}}) {
    SCOPED_TRACE(c.path);
    LandscapeGirder girder;
    Logged([&] { EXPECT_EQ(girder.Load(c.path), c.bPicture); });
    EXPECT_EQ(girder.HasPicture(), c.bPicture);
    // Level, the frame holds the whole bar; the pack's rivets are darker.
    uint32_t solid = 0, colours = 0;
    uint16_t first = 0;
    for (int32_t i = 0; i < LandscapeGirder::kFrameSide * LandscapeGirder::kFrameSide; ++i) {
      const uint16_t p = girder.GetFrame(0)[i];
      // The top bit marks a solid pixel; the rest of the frame around the bar is skipped.
      if (!(p & 0x8000)) continue;
      // Picture and mask must agree wherever the picture is solid, or the bar seen would differ
      // from the bar stood on.
      EXPECT_EQ(girder.GetMask(0)[i], 1);
      ++solid;
      // Zero can stand for "none yet" because a solid pixel has its top bit set and so is never
      // zero.
      if (!first) first = p;
      if (p != first) ++colours;
    }
    // Holds for the fallback too: a missing picture must not change the girder's size.
    EXPECT_EQ(solid, LandscapeGirder::kBarWidth * LandscapeGirder::kBarHeight);
    // The plain bar has a single colour, so a second one shows that the pack's picture was really
    // used.
    EXPECT_EQ(colours != 0, c.bPicture);
  }
}

// ---- Pneumatic drill --------------------------------------------------------------

TEST_F(PlobGirderTest, AtSpeedThreeTheDrillStepsEverySixUpdatesUntilItsTimeIsUp) {
  GameOptions::SetPneumaticDrill(1000, 3, 1, 4.0f);
  Plob* p = Standing(40.0f, Plob::Idle);
  ASSERT_TRUE(p);
  m_pPlobs->SetCurrentPlob((uint32_t)m_pPlobs->GetPlobIndex(p));
  // Off the ground the drilling creature does not sink, so it keeps its distance from the body
  // above through all the steps.
  p->m_uFlags &= ~Plob::kFlagOnGround;
  Target* pTarget = AddTarget(40.0f, p->GetPosition().y + 2.0f, CollisionMan::kClassRound);
  p->m_uUtility = Plob::kUtilityDrill;
  p->ChangePlobState(Plob::UsingDrill);
  // Set by hand to skip the lead-in, so the fire button starts the drill at once.
  p->m_uStateStep = Plob::kDrillReady;
  p->m_uTime = m_uClock;
  p->m_Pad.m_uHeld = Plob::kPadFire;
  // Started through the button handler and not BeginDrillingSequence, because the ammunition and
  // the fired flag are checked as well.
  EXPECT_TRUE(p->HandleInput_FireButton_Utility_PneumaticDrill());
  EXPECT_TRUE(p->IsDrilling());
  EXPECT_EQ(m_Ammo.m_Taken, std::vector<uint32_t>{Plob::kUtilityDrill});
  EXPECT_TRUE(m_pWeapons->IsWeaponFired());
  std::vector<uint32_t> steps;
  for (uint32_t update = 1; update <= 80 && p->IsDrilling(); ++update) {
    const size_t before = pTarget->m_Damage.size();
    Step(p);
    if (pTarget->m_Damage.size() != before) steps.push_back(update);
    // The stop is noted as 1000 plus the update, to keep it apart from the damage steps in the
    // same list: 1066 means stopped at update 66, with no damage given there.
    if (!p->IsDrilling()) steps.push_back(1000 + update);
  }
  // Steps at 6, 12, ... while under 1000 ms have passed; the step due at
  // update 66 (1056 ms) stops the drill and ends the turn.
  EXPECT_EQ(steps, (std::vector<uint32_t>{6, 12, 18, 24, 30, 36, 42, 48, 54, 60, 1066}));
  EXPECT_EQ(p->m_eState, (uint32_t)Plob::Idle);
  EXPECT_TRUE(p->m_uFlags & Plob::kFlagTurnOver);
  // Ten steps of 1 damage each; the step that stops the drill adds none.
  EXPECT_EQ(pTarget->m_iPendingDamage, 10);
  // Only the first step found the body slow enough to push.
  EXPECT_EQ(pTarget->m_Impulses.size(), 1u);
}

TEST_F(PlobGirderTest, ADrilledBodyIsHurtOnlyUpToFifteenPendingDamage) {
  struct Case {
    int32_t pending;
    uint32_t drillDamage;
    int32_t after;
  };
  // Damage is cut to what is left below 15: 12 pending with a drill damage of 10 takes only 3. A
  // body at 15 gets nothing, and one at 20 is left there, not brought down to 15.
  const Case cases[] = {{12, 3, 15}, {12, 10, 15}, {12, 100, 15}, {12, 1, 13}, {0, 40, 15}, {15, 10, 15}, {20, 5, 20}};
  Plob* p = Standing(40.0f, Plob::Idle);
  ASSERT_TRUE(p);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pending << " " << c.drillDamage);
    // Speed 0 makes the first update a drill step, so one Step is enough, and 60000 ms keeps the
    // time limit out of the way.
    GameOptions::SetPneumaticDrill(60000, 0, c.drillDamage, 4.0f);
    Target* pTarget = AddTarget(40.0f, p->GetPosition().y + 2.0f, 0x10, c.pending);
    p->m_uFlags &= ~Plob::kFlagOnGround;
    p->ChangePlobState(Plob::UsingDrill);
    p->m_uTime = m_uClock;
    p->BeginDrillingSequence();
    Step(p);
    EXPECT_EQ(pTarget->m_iPendingDamage, c.after);
    // With no room left, AddPendingDamage must not be called at all, not even with zero.
    EXPECT_EQ(pTarget->m_Damage.empty(), c.after == c.pending);
    // The next case puts its body on the same spot, so this one is taken out of the collisions
    // first.
    pTarget->SetCollisionVolumeActive(false);
  }
}

TEST_F(PlobGirderTest, OnTheGroundTheDrillingCreatureSinksHalfTheHoleRadiusAStep) {
  struct Case {
    bool bOnGround;
    float radius, drop;
  };
  for (const Case& c : {Case{true, 4.0f, 2.0f}, Case{true, 6.0f, 3.0f}, Case{false, 4.0f, 0.0f}}) {
    SCOPED_TRACE(testing::Message() << c.bOnGround << " " << c.radius);
    GameOptions::SetPneumaticDrill(60000, 0, 1, c.radius);
    // Gives x = 60, 80 and 90 for the three cases, so no creature starts over the hole drilled by
    // an earlier one.
    Plob* p = Standing(20.0f + 10.0f * c.radius + (c.bOnGround ? 0.0f : 30.0f), Plob::Idle);
    ASSERT_TRUE(p);
    if (c.bOnGround)
      p->m_uFlags |= Plob::kFlagOnGround;
    else
      p->m_uFlags &= ~Plob::kFlagOnGround;
    p->ChangePlobState(Plob::UsingDrill);
    p->m_uTime = m_uClock;
    p->BeginDrillingSequence();
    // Read after the sequence has begun, so only the drop made by the step itself is measured.
    const float y = p->GetPosition().y;
    Step(p);
    EXPECT_EQ(p->GetPosition().y, y - c.drop);
  }
}

// ---- Blow torch, fire punch and kamikaze ----------------------------------------

TEST_F(PlobGirderTest, TheBlowTorchStandsThroughItsTenUpdateRampThenWalksForFourSeconds) {
  for (uint32_t facing : {1u, 0u}) {
    SCOPED_TRACE(facing);
    // Empties the records, so the count of ended torches and the first torch point belong to this
    // facing alone.
    m_Rounds = Rounds();
    Plob* p = Standing(60.0f, Plob::Idle);
    ASSERT_TRUE(p);
    p->SetFacing(facing, true);
    p->m_fAimAngle = 0.0f;
    p->m_uTime = m_uClock;
    const uint32_t start = m_uClock;
    p->StartBlowTorchSequence();
    EXPECT_EQ(p->m_eState, (uint32_t)Plob::BlowTorching);
    const float x0 = p->GetPosition().x, y0 = p->GetPosition().y;
    float ramp = 0.0f;
    uint32_t firstMove = 0;
    // The limit of 5000 ms lets the test fail on the time check below, rather than run forever, if
    // the torch never ends.
    while (p->m_eState == Plob::BlowTorching && m_uClock < start + 5000) {
      Step(p);
      // Built up by repeated addition because the comparison is exact: 0.1f times the update
      // number can round differently from the sum.
      ramp = std::fmin(ramp + 0.1f, 1.0f);
      EXPECT_EQ(p->m_fTorchRamp, ramp);
      // Elapsed time over 16 ms gives the number of the update in which the creature first moved.
      if (!firstMove && p->GetPosition().x != x0) firstMove = (m_uClock - start) / 16;
    }
    // The ramp is full after ten updates, so the first step of the walk comes in the eleventh.
    EXPECT_EQ(firstMove, 11u);
    // The last update is the one at 4000 ms, which ends the sequence.
    EXPECT_EQ(m_uClock - start, Plob::kBlowTorchTime);
    EXPECT_EQ(p->m_eState, (uint32_t)Plob::Idle);
    EXPECT_TRUE(p->m_uFlags & Plob::kFlagEndTurnRequest);
    EXPECT_EQ(m_Rounds.m_uTorchEnded, 1u);
    // Facing 1 walks towards greater x, facing 0 towards smaller.
    EXPECT_EQ(facing == 1, p->GetPosition().x > x0);
    // The first torch point rises from the feet with the ramp: level aim,
    // 0.1 of the way out.
    ASSERT_FALSE(m_Rounds.m_Torch.empty());
    const float h = p->FindPlobVolume()->m_fHalfWidth;
    const float dx = 0.1f * (Plob::kBlowTorchRadius + h);
    EXPECT_NEAR(m_Rounds.m_Torch[0].x - x0, facing == 1 ? dx : -dx, 1e-4f);
    EXPECT_NEAR(m_Rounds.m_Torch[0].y - y0, 0.1f * 4.0f + 0.9f * 4.0f, 1e-3f);
  }
}

TEST_F(PlobGirderTest, ANewFirePressEndsTheTorchAndTheTurnsEndPutsTheGirderAway) {
  Plob* p = Standing(60.0f, Plob::Idle);
  ASSERT_TRUE(p);
  m_pPlobs->SetCurrentPlob((uint32_t)m_pPlobs->GetPlobIndex(p));
  p->m_uTime = m_uClock;
  p->StartBlowTorchSequence();
  // Fire held from before the torch does not end it; a new press does.
  p->m_uFlags |= Plob::kFlagFireHeld;
  p->m_Pad.m_uHeld = Plob::kPadFire;
  p->HandleInput();
  EXPECT_EQ(p->m_eState, (uint32_t)Plob::BlowTorching);
  p->m_Pad.m_uHeld = 0;
  // The handler has to see the released button once; without this call the next press would still
  // count as the old one being held.
  p->HandleInput();
  p->m_Pad.m_uHeld = Plob::kPadFire;
  p->HandleInput();
  EXPECT_EQ(p->m_eState, (uint32_t)Plob::Idle);
  EXPECT_TRUE(p->m_uFlags & Plob::kFlagEndTurnRequest);
  EXPECT_EQ(m_Rounds.m_uTorchEnded, 1u);
  EXPECT_EQ(p->m_fGravityFactor, 1.0f);

  p->m_uUtility = Plob::kUtilityBridgeKit;
  p->StartPlacingGirder(Plob::kBridgeKitPieces);
  // The turn ends with no piece laid, so EndTurn itself must drop the utility and give gravity
  // back.
  p->EndTurn();
  EXPECT_EQ(p->m_eState, (uint32_t)Plob::Idle);
  EXPECT_EQ(p->m_uUtility, Plob::kNone);
  EXPECT_EQ(p->m_fGravityFactor, 1.0f);
  EXPECT_TRUE(p->m_uFlags & Plob::kFlagTurnOver);
}

TEST_F(PlobGirderTest, TheFirePunchHitsWhatIsInFrontAndIgnoresWhatIsBehind) {
  WeaponData* pData = m_pWeapons->GetWeaponData((int32_t)Plob::kWeaponFirePunch);
  ASSERT_TRUE(pData);
  // Round values of the test's own, so the expected damage and push below can be read off
  // directly.
  pData->m_fMaxRange = 6.0f;
  pData->m_round.fMaxPush = 20.0f;
  pData->m_round.fMaxDamage = 30.0f;
  struct Case {
    uint32_t facing;
    bool bPhantom;
  };
  for (const Case& c : {Case{1, false}, Case{0, false}, Case{1, true}}) {
    SCOPED_TRACE(testing::Message() << c.facing << " " << c.bPhantom);
    m_Rounds = Rounds();
    // Each case adds three targets, so the list size over three counts the cases: x is 30, then
    // 70, then 110, well clear of the bodies used before.
    Plob* p = Standing(30.0f + 40.0f * (float)m_Targets.size() / 3.0f, Plob::Idle);
    ASSERT_TRUE(p);
    p->SetFacing(c.facing, true);
    if (c.bPhantom) p->m_uFlags |= Plob::kFlagPhantom;
    const XVector3 at = p->GetPosition();
    const float ahead = c.facing == 1 ? 2.0f : -2.0f;
    Target* pFront = AddTarget(at.x + ahead, at.y + 3.0f, 0x10);
    Target* pBehind = AddTarget(at.x - ahead, at.y + 3.0f, 0x10);
    // Of another class than the two bodies below it: this one is pushed by the punch, while the
    // one in front takes damage without a push.
    Target* pTotem = AddTarget(at.x + ahead, at.y + 5.0f, 0x1000);
    p->m_uTime = m_uClock;
    p->StartFirePunchSequence();
    EXPECT_EQ(p->m_eState, (uint32_t)Plob::FirePunching);
    EXPECT_EQ(p->GetVelocity().y, Plob::kFirePunchRise);
    Step(p);
    EXPECT_TRUE(pBehind->m_Damage.empty());
    EXPECT_TRUE(pBehind->m_Impulses.empty());
    // The full 30 is given, not lessened by distance, and a phantom's punch hurts nobody.
    EXPECT_EQ(pFront->m_Damage, c.bPhantom ? std::vector<int32_t>{} : std::vector<int32_t>{30});
    EXPECT_TRUE(pFront->m_Impulses.empty());
    ASSERT_EQ(pTotem->m_Impulses.size(), c.bPhantom ? 0u : 1u);
    if (!c.bPhantom) {
      // The push of 20 goes up and forward at 45 degrees, about 14.14 on each axis, with x
      // mirrored by the facing.
      EXPECT_NEAR(pTotem->m_Impulses[0].x, (c.facing == 1 ? 1.0f : -1.0f) * 20.0f * 0.70710677f, 1e-4f);
      EXPECT_NEAR(pTotem->m_Impulses[0].y, 20.0f * 0.70710677f, 1e-4f);
    }
    // One sound for the punch, although it hit two bodies.
    EXPECT_EQ(m_Rounds.m_uHitSounds, c.bPhantom ? 0u : 1u);
    // 400 ms after the start the punch ends and the creature falls.
    while (p->m_eState == Plob::FirePunching) Step(p);
    EXPECT_EQ(p->m_eState, (uint32_t)Plob::Falling);
    EXPECT_EQ(m_Rounds.m_uPunchEnded, 1u);
    for (Target* t : {pFront, pBehind, pTotem}) t->SetCollisionVolumeActive(false);
  }
}

TEST_F(PlobGirderTest, TheKamikazeRidesItsRoundAndLeavesPlayWithItsHitPointsCountedForTheEnemy) {
  Plob* p = Standing(50.0f, Plob::Idle);
  ASSERT_TRUE(p);
  p->m_iHitPoints = 80;
  p->m_iPendingDamage = 30;
  m_Rounds.m_KamikazePath = {XVector3{52.0f, 30.0f, 0.0f}, XVector3{55.0f, 33.0f, 0.0f}};
  m_Rounds.m_fKamikazeAngle = 0.5f;
  m_Ammo.m_Damage.clear();
  p->StartKamikazeSequence();
  EXPECT_EQ(p->m_eState, (uint32_t)Plob::DoingKamikaze);
  EXPECT_EQ(p->m_fGravityFactor, 0.0f);
  for (const XVector3& at : {XVector3{52.0f, 30.0f, 0.0f}, XVector3{55.0f, 33.0f, 0.0f}}) {
    Step(p);
    EXPECT_EQ(p->GetPosition().x, at.x);
    EXPECT_EQ(p->GetPosition().y, at.y);
    // 0.5 + 1.5708 = 2.0708: the creature is turned a quarter turn on from the round's angle.
    EXPECT_NEAR(p->GetOrientation().z, 0.5f + kPi / 2.0f, 1e-5f);
    EXPECT_TRUE(p->IsActive());
  }
  // The round is gone: the ride ends.
  Step(p);
  EXPECT_FALSE(p->IsActive());
  EXPECT_EQ(p->m_eState, (uint32_t)Plob::Idle);
  // 80 hit points less the 30 already pending leaves 50, reported as not the team's own; the
  // pending part is not counted again.
  EXPECT_EQ(m_Ammo.m_Damage, (std::vector<std::pair<int32_t, bool>>{{50, false}}));
  EXPECT_EQ(p->m_iHitPoints, 0);
  EXPECT_EQ(p->m_iPendingDamage, 0);
  EXPECT_TRUE(m_Rounds.m_KamikazeStops.empty());
}

// ---- Snapshot -----------------------------------------------------------------------

TEST_F(PlobGirderTest, TheGirderFieldsGoInTheSnapshotAndBadOnesAreRefused) {
  Plob* p = Standing(20.0f, Plob::Idle);
  ASSERT_TRUE(p);
  p->StartPlacingGirder(Plob::kBridgeKitPieces);
  // An unusual value, so that the search through the saved bytes below finds this field and no
  // other.
  p->m_vGirderPos = XVector3{1234.5f, 22.0f, 0.0f};
  p->m_uGirderRotation = 6;
  p->m_uDrillCounter = 4;
  p->m_fTorchRamp = 0.5f;
  std::vector<uint8_t> bytes(p->GetDataSize());
  {
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    ASSERT_EQ(p->SnapshotTo(out), Plob::kDataSize);
  }
  // Where the fields lie in the block: found by their values.
  const float cursorX = 1234.5f;
  // Zero means not found, so the search runs until the first match and the check after it fails if
  // there was none.
  size_t cursorAt = 0;
  for (size_t i = 0; i + 4 <= Plob::kBlockSize && !cursorAt; i += 4)
    if (std::memcmp(bytes.data() + i, &cursorX, 4) == 0) cursorAt = i;
  ASSERT_GT(cursorAt, 0u);
  // The cursor is three floats, 12 bytes, and the rotation comes right after it; the piece count
  // and the ramp are reached from there, at 4 and 12 bytes further. A change to the order of these
  // fields in the block has to be followed here.
  const size_t rotationAt = cursorAt + 12;
  ZymPtr<Plob> pCopy = ZymCreate<Plob>();
  Logged([&] { pCopy->Initialize(); });
  // The same bytes are read with bApply false and then true. Both passes must take the same size
  // without failing, and the fields are compared after the second.
  for (bool bApply : {false, true}) {
    SnapshotReader in(bytes.data(), (uint32_t)bytes.size(), bApply);
    EXPECT_EQ(pCopy->RestoreFrom(in), Plob::kDataSize);
    EXPECT_FALSE(in.IsFailed());
  }
  EXPECT_EQ(pCopy->m_vGirderPos.y, 22.0f);
  EXPECT_EQ(pCopy->m_uGirderRotation, 6u);
  EXPECT_EQ(pCopy->m_uGirderPieces, Plob::kBridgeKitPieces);
  EXPECT_EQ(pCopy->m_uDrillCounter, 4u);
  EXPECT_EQ(pCopy->m_fTorchRamp, 0.5f);
  // Rotation, pieces, ramp and cursor out of range each fail the reader.
  struct Bad {
    size_t offset;
    uint32_t value;
  };
  const float nan = std::nanf("");
  const float big = 1.5f;
  // Held as raw bits, so one uint32_t can overwrite an integer field or a float field alike.
  uint32_t nanBits = 0, bigBits = 0;
  std::memcpy(&nanBits, &nan, 4);
  std::memcpy(&bigBits, &big, 4);
  // 8 is one past the last rotation, 1.5 is above the ramp's top of 1, and a NaN cursor has to be
  // caught although it compares false with any limit.
  for (const Bad& b :
       {Bad{rotationAt, 8u}, Bad{rotationAt + 4, 6u}, Bad{rotationAt + 12, bigBits}, Bad{cursorAt, nanBits}}) {
    SCOPED_TRACE(b.offset);
    // A fresh copy each time, so just one field is bad and the failure can only come from it.
    std::vector<uint8_t> bad = bytes;
    std::memcpy(bad.data() + b.offset, &b.value, 4);
    SnapshotReader in(bad.data(), (uint32_t)bad.size(), false);
    Logged([&] { pCopy->RestoreFrom(in); });
    EXPECT_TRUE(in.IsFailed());
  }
  pCopy->CleanUp();
}

}  // namespace
