// The rope: firing it from the aim, the attachments a scheme allows per
// use, taking the creature on when it attaches (the ammunition and the
// statistics charged once), swinging from its end, its input, letting go,
// and firing again while falling from it.
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "game/creatures/PlobFlightTestSupport.h"
#include "profile/UserProfileMan.h"
#include "visuals/BaseMesh.h"

namespace {

using flighttest::FlightFixture;
constexpr float kRopePi = 3.14159265f;

// The tests turn the flight by hand: Fire gives one press of the fire button, and Post writes a
// state into the fixture's rope and runs the creature's reaction to it. The rope's recorded
// starts, angles, inputs and calls pile up until a test clears them.
class PlobRopeTest : public FlightFixture {
 protected:
  // The rope chosen and the fire button pressed while standing.
  void Fire() {
    m_pPlob->m_Pad.m_uHeld = Plob::kPadFire;
    // With the held mark dropped, every call counts as a new press, so a test can fire, let go and
    // fire again without steps in between.
    m_pPlob->m_uFlags &= ~Plob::kFlagFireHeld;
    m_pPlob->HandleInput_FireButton();
    m_pPlob->m_Pad.m_uHeld = 0;
  }
  // The after-physics step with the rope as the test put it.
  void Post(uint32_t ropeState) {
    // The state goes in first, because the after-physics step decides from it whether the rope
    // flies, holds or has come back.
    m_Rope.m_uState = ropeState;
    m_pPlob->PostUpdate_NinjaRope();
  }
  // Reaching the rope this way already charges the team one rope and uses up one attachment, so
  // counts in the tests start after that.
  void OnRope() {
    ASSERT_TRUE(m_pPlob->SelectWeaponUtility(Plob::kUtilityRope));
    Fire();
    Post(INinjaRope::kAttached);
    ASSERT_EQ(m_pPlob->m_eState, (uint32_t)Plob::OnNinjaRope);
  }
};

TEST_F(PlobRopeTest, FiringAimsTheRopeAndTheSchemeSetsTheAttachmentsPerUse) {
  struct Case {
    uint8_t tweak;
    uint32_t facing;
    float aim;
    int32_t shots;
  };
  // Tweaks 0 and 1 give 5 and 3 attachments, while 2 and 7 both give 999. The facings and aims
  // vary along with them to cover both forms of the rope's angle.
  const Case cases[] = {{0, 1, 30.0f, 5}, {1, 0, 30.0f, 3}, {2, 1, 90.0f, 999}, {7, 0, 0.0f, 999}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (int)c.tweak << " " << c.facing);
    UserProfileMan::SetPatchTweak(CommonGameData::GetScheme(), Plob::kRopePatchTweak, false, c.tweak);
    ASSERT_TRUE(m_pPlob->SelectWeaponUtility(Plob::kUtilityRope));
    m_pPlob->SetFacing(c.facing, true);
    // The expected angle below is worked out from the target angle, so that is the one set here.
    m_pPlob->m_fAimAngleTarget = c.aim;
    m_Rope.m_Starts.clear();
    m_Rope.m_Angles.clear();
    Fire();
    ASSERT_EQ(m_Rope.m_Starts.size(), 1u);
    const XVector3& p = m_pPlob->GetPosition();
    EXPECT_EQ(m_Rope.m_Starts[0].x, p.x);
    EXPECT_EQ(m_Rope.m_Starts[0].y, p.y + 1.5f);
    const float radians = c.aim * kRopePi / 180.0f;
    // Facing 1 mirrors the angle by half a turn: an aim of 30 degrees is 0.5236 radians and gives
    // 0.5236 - 3.1416 = -2.6180, while facing 0 gives -0.5236.
    EXPECT_FLOAT_EQ(m_Rope.m_Angles[0], c.facing == 1 ? radians - kRopePi : -radians);
    EXPECT_EQ(m_pPlob->GetRopeShotsLeft(), c.shots);
    EXPECT_TRUE(m_pPlob->m_uFlags & Plob::kFlagRopeFired);
    // The charge is merely marked as due at the shot; it is collected when the rope attaches.
    EXPECT_TRUE(m_pPlob->m_uFlags & Plob::kFlagRopeAmmoDue);
    // Nothing is charged before the rope holds.
    EXPECT_TRUE(m_Team.m_Taken.empty());
    // Cancelling drops the fired rope, so the next case starts with no rope out.
    m_pPlob->CancelCurrentUtility(Plob::kNone);
    EXPECT_FALSE(m_pPlob->m_uFlags & Plob::kFlagRopeFired);
  }
}

TEST_F(PlobRopeTest, WithoutRopesForTheTeamNothingIsFired) {
  ASSERT_TRUE(m_pPlob->SelectWeaponUtility(Plob::kUtilityRope));
  // The ammunition is emptied after the choice succeeded, so that what is tested is the firing
  // itself refusing, not the selection.
  m_Team.m_Ammo[Plob::kUtilityRope] = 0;
  m_pPlob->StartUsingNinjaRope();
  EXPECT_TRUE(m_Rope.m_Starts.empty());
  EXPECT_FALSE(m_pPlob->m_uFlags & Plob::kFlagRopeFired);
}

TEST_F(PlobRopeTest, TheFlyingRopeFollowsAndTheAttachedOneTakesTheCreatureOnOnce) {
  ASSERT_TRUE(m_pPlob->SelectWeaponUtility(Plob::kUtilityRope));
  Fire();
  Post(INinjaRope::kFlying);
  const XVector3& p = m_pPlob->GetPosition();
  // While the rope flies, its near end stays with the creature, kRopeHang above its position, and
  // the creature remains idle with nothing counted.
  EXPECT_EQ(m_Rope.m_vEnd.x, p.x);
  EXPECT_EQ(m_Rope.m_vEnd.y, p.y + Plob::kRopeHang);
  EXPECT_EQ(m_pPlob->m_eState, (uint32_t)Plob::Idle);
  EXPECT_EQ(m_pStats->GetTurnStat(9), 0u);
  Post(INinjaRope::kAttached);
  EXPECT_EQ(m_pPlob->m_eState, (uint32_t)Plob::OnNinjaRope);
  EXPECT_EQ(m_pPlob->m_fGravityFactor, 0.0f);
  // One of the five attachments is used when the rope takes hold, not when it is fired.
  EXPECT_EQ(m_pPlob->GetRopeShotsLeft(), 4);
  EXPECT_FALSE(m_pPlob->m_uFlags & (Plob::kFlagRopeFired | Plob::kFlagRopeAmmoDue | Plob::kFlagRopeHitMark));
  EXPECT_EQ(m_Team.m_Taken, (std::vector<uint32_t>{Plob::kUtilityRope}));
  EXPECT_EQ(m_pStats->GetTurnStat(9), 1u);
  // The creature's mesh swings.
  EXPECT_EQ(m_pPlob->GetMesh()->GetCurrentAnim(), m_pPlob->GetMesh()->GetAnimID("SwingNinjarope"));
  // Held on: nothing more is charged or counted.
  Post(INinjaRope::kAttached);
  EXPECT_EQ(m_Team.m_Taken.size(), 1u);
  EXPECT_EQ(m_pStats->GetTurnStat(9), 1u);
  EXPECT_EQ(m_pPlob->GetRopeShotsLeft(), 4);
}

TEST_F(PlobRopeTest, TheRopeThatComesBackIdleEndsTheUse) {
  ASSERT_TRUE(m_pPlob->SelectWeaponUtility(Plob::kUtilityRope));
  Fire();
  // The rope returns to idle without having attached, so the use ends with the team's ropes
  // untouched.
  Post(INinjaRope::kIdle);
  EXPECT_FALSE(m_pPlob->m_uFlags & Plob::kFlagRopeFired);
  EXPECT_EQ(m_pPlob->m_eState, (uint32_t)Plob::Idle);
  EXPECT_TRUE(m_Team.m_Taken.empty());
}

TEST_F(PlobRopeTest, OnTheRopeTheCreatureIsCarriedToTheRopesEndEachStep) {
  OnRope();
  m_pPlob->SetPosition(40.0f, m_fGroundY + 20.0f, true);
  // The rope's end lies 3 to the right and 6.5 above the creature. The creature hangs 2.5 below
  // the end, which leaves 6.5 - 2.5 = 4 to climb, hence the factors 3 and 4 in the expected
  // velocity.
  m_Rope.m_vEnd = XVector3{43.0f, m_fGroundY + 26.5f, 0.0f};
  // Set beforehand so that the step can be seen to clear it.
  m_pPlob->m_uFlags |= Plob::kFlagRopeCollided;
  m_Rope.m_Calls.clear();
  m_pPlob->PreUpdate_NinjaRope();
  EXPECT_EQ(m_Rope.m_Calls, (std::vector<std::string>{"swing"}));
  const XVector3 v = m_pPlob->GetVelocity();
  EXPECT_FLOAT_EQ(v.x, 3.0f * Plob::kRopeStepSpeed);
  EXPECT_NEAR(v.y, 4.0f * Plob::kRopeStepSpeed, 1e-3);
  EXPECT_FALSE(m_pPlob->m_uFlags & Plob::kFlagRopeCollided);
  // Not on the rope: the step does nothing.
  m_pPlob->ChangePlobState(Plob::Falling);
  // Cleared after the change of state, so that calls made by leaving the rope are not taken for
  // the step's own.
  m_Rope.m_Calls.clear();
  m_pPlob->PreUpdate_NinjaRope();
  EXPECT_TRUE(m_Rope.m_Calls.empty());
}

TEST_F(PlobRopeTest, TheUpdateWrapsTheRopeOrPutsItsEndOnACreatureThatHitSomething) {
  struct Case {
    bool bCollided;
    const char* call;
  };
  for (const Case& c : {Case{false, "wrap"}, Case{true, "bounce"}}) {
    SCOPED_TRACE(c.bCollided);
    OnRope();
    if (c.bCollided) m_pPlob->m_uFlags |= Plob::kFlagRopeCollided;
    m_Rope.m_Calls.clear();
    Step(0);
    EXPECT_EQ(m_Rope.m_Calls, (std::vector<std::string>{c.call}));
    EXPECT_EQ(m_pPlob->m_eState, (uint32_t)Plob::OnNinjaRope);
    m_pPlob->CancelCurrentUtility(Plob::kNone);
  }
}

TEST_F(PlobRopeTest, TheSwingAndLengthFollowTheButtons) {
  struct Case {
    uint32_t held;
    std::vector<uint32_t> inputs;
  };
  // Left, right, down and up reach the rope as 0, 1, 2 and 3, the swing before the length. With
  // opposite buttons held together, left wins over right and up over down, so all four give 0 and
  // 3.
  const Case cases[] = {
      {Plob::kPadLeft, {0}},
      {Plob::kPadRight | Plob::kPadUp, {1, 3}},
      {Plob::kPadDown, {2}},
      {Plob::kPadLeft | Plob::kPadRight | Plob::kPadUp | Plob::kPadDown, {0, 3}},
      {0, {}},
  };
  OnRope();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    m_Rope.m_Inputs.clear();
    m_pPlob->m_uFlags &= ~0x300u;
    Step(c.held);
    EXPECT_EQ(m_Rope.m_Inputs, c.inputs);
    // A step without input sets just 0x100 of the two bits; a step that passes on an input sets
    // both. They are cleared before the step so that no case inherits them.
    EXPECT_EQ(m_pPlob->m_uFlags & 0x300u, c.inputs.empty() ? 0x100u : 0x300u);
  }
}

TEST_F(PlobRopeTest, LettingGoFallsWithHalfTheVerticalSpeedFacingTheMotion) {
  struct Case {
    float vx;
    uint32_t facing;
  };
  for (const Case& c : {Case{5.0f, 1}, Case{-5.0f, 0}, Case{0.0f, 1}}) {
    SCOPED_TRACE(c.vx);
    OnRope();
    // Facing 1 is set first, so the case with no sideways speed shows that the facing is kept, and
    // the one at -5 shows that it turns.
    m_pPlob->SetFacing(1, true);
    m_pPlob->SetVelocity(XVector3{c.vx, 18.0f, 0.0f}, false);
    m_Rope.m_Calls.clear();
    // The fire button lets go.
    Fire();
    EXPECT_EQ(m_pPlob->m_eState, (uint32_t)Plob::RopeFalling);
    EXPECT_EQ(m_Rope.m_Calls, (std::vector<std::string>{"cancel"}));
    EXPECT_EQ(m_pPlob->GetVelocity().y, 9.0f);
    EXPECT_EQ(m_pPlob->m_eFacing, c.facing);
    EXPECT_EQ(m_pPlob->m_fGravityFactor, 1.0f);
    // The fall is measured from the height where the creature let go.
    EXPECT_EQ(m_pPlob->m_fFallTopY, m_pPlob->GetPosition().y);
    m_pPlob->CancelCurrentUtility(Plob::kNone);
  }
}

TEST_F(PlobRopeTest, AFallingCreatureFiresAgainOnlyWhileAttachmentsAreLeft) {
  UserProfileMan::SetPatchTweak(CommonGameData::GetScheme(), Plob::kRopePatchTweak, false, 1);
  OnRope();
  // The two angles differ so that the refired rope shows which of them it took: the release angle,
  // 0.7.
  m_Rope.m_fLastAngle = 0.3f;
  m_Rope.m_fReleaseAngle = 0.7f;
  // Tweak 1 allows three attachments and OnRope used the first, so two are left. Each round lets
  // go with one press and fires with the next; attaching again takes the count from 2 to 1, then
  // to 0, and in the last round the second press fires nothing.
  for (int32_t left = 2; left >= 0; --left) {
    SCOPED_TRACE(left);
    Fire();
    ASSERT_EQ(m_pPlob->m_eState, (uint32_t)Plob::RopeFalling);
    m_Rope.m_Angles.clear();
    Fire();
    if (left == 0) {
      // The three attachments are used: the fire button only lets go.
      EXPECT_TRUE(m_Rope.m_Angles.empty());
      EXPECT_FALSE(m_pPlob->m_uFlags & Plob::kFlagRopeFired);
      break;
    }
    // Fired again in the rope's release direction, not charged again.
    EXPECT_EQ(m_Rope.m_Angles, (std::vector<float>{0.7f}));
    Post(INinjaRope::kAttached);
    ASSERT_EQ(m_pPlob->m_eState, (uint32_t)Plob::OnNinjaRope);
    EXPECT_EQ(m_pPlob->GetRopeShotsLeft(), left - 1);
  }
  // All three attachments belong to one use, so the team paid a single rope.
  EXPECT_EQ(m_Team.m_Taken, (std::vector<uint32_t>{Plob::kUtilityRope}));
}

TEST_F(PlobRopeTest, TheJumpButtonOnTheRopeOpensAChosenParachute) {
  OnRope();
  // The parachute chosen (the choice made while on the rope only waits).
  m_pPlob->m_uSelected = m_pPlob->m_uPendingWeapon = Plob::kUtilityParachute;
  m_pPlob->SetPosition(40.0f, m_fGroundY + 30.0f, true);
  // The creature is put in the air, clear of its ground, so that the parachute has a fall to open
  // in.
  m_pPlob->m_uFlags &= ~Plob::kFlagOnGround;
  Step(Plob::kPadJump);
  EXPECT_EQ(m_pPlob->m_eState, (uint32_t)Plob::OnParachute);
  EXPECT_EQ(m_pPlob->m_uUtility, Plob::kUtilityParachute);
  EXPECT_EQ(m_Rope.m_uState, INinjaRope::kIdle);
}

// The end of the turn puts away the rope, jet pack or parachute the creature
// is on, leaving it to fall; a parachute put away is not opened again by the
// fall. The spin and the power bar of the turn go with it.
TEST_F(PlobRopeTest, TheEndOfTheTurnPutsTheMovementUtilityAwayAndClearsTheStroke) {
  struct Case {
    const char* name;
    uint32_t utility;
    // The state the creature is left in, and whether a parachute may open.
    uint32_t after;
    bool bNoParachute;
  };
  const Case cases[] = {
      {"rope", Plob::kUtilityRope, Plob::RopeFalling, false},
      {"jet pack", Plob::kUtilityJetPack, Plob::Falling, false},
      {"parachute", Plob::kUtilityParachute, Plob::Falling, true},
      {"weapon", Plob::kNone, Plob::Falling, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's end of turn set these marks, and they would otherwise spoil the checks
    // on them below.
    m_pPlob->m_uFlags &= ~(Plob::kFlagTurnOver | Plob::kFlagParachuteManual);
    m_Rope.m_Calls.clear();
    if (c.utility == Plob::kUtilityRope) {
      OnRope();
      m_Rope.m_Calls.clear();
    } else {
      // The case without a utility picks weapon 5, so an ordinary weapon is in hand when the turn
      // ends.
      ASSERT_TRUE(m_pPlob->SelectWeaponUtility(c.utility == Plob::kNone ? 5 : c.utility));
    }
    m_pPlob->SetPosition(40.0f, m_fGroundY + 40.0f, true);
    m_pPlob->m_uFlags &= ~Plob::kFlagOnGround;
    if (c.utility == Plob::kUtilityJetPack) {
      ASSERT_TRUE(m_pPlob->StartUsingJetPack());
    } else if (c.utility == Plob::kUtilityParachute) {
      m_pPlob->StartUsingParachute();
      ASSERT_EQ(m_pPlob->m_eState, (uint32_t)Plob::OnParachute);
    } else if (c.utility == Plob::kNone) {
      m_pPlob->ChangePlobState(Plob::Falling);
    }
    // Values other than zero, so that the clearing by EndTurn shows.
    m_pPlob->m_fSpin = 0.4f;
    m_pPlob->m_fPowerBarLevel = 0.7f;

    m_pPlob->EndTurn();
    EXPECT_EQ(m_pPlob->m_eState, c.after);
    EXPECT_EQ(m_pPlob->m_uUtility, Plob::kNone);
    EXPECT_EQ(m_pPlob->m_fGravityFactor, 1.0f);
    EXPECT_EQ(m_pPlob->m_fSpin, 0.0f);
    EXPECT_EQ(m_pPlob->m_fPowerBarLevel, 0.0f);
    EXPECT_TRUE(m_pPlob->m_uFlags & Plob::kFlagTurnOver);
    EXPECT_EQ((m_pPlob->m_uFlags & Plob::kFlagParachuteManual) != 0, c.bNoParachute);
    // The rope itself is called back.
    const std::vector<std::string> calls =
        c.utility == Plob::kUtilityRope ? std::vector<std::string>{"cancel"} : std::vector<std::string>{};
    EXPECT_EQ(m_Rope.m_Calls, calls);
    if (c.utility == Plob::kUtilityParachute) {
      // Still chosen, it would open in the long fall that follows.
      ASSERT_EQ(m_pPlob->m_uSelected, Plob::kUtilityParachute);
      // Raising the top of the fall by 100 makes it a long one at once, without stepping through
      // it.
      m_pPlob->m_fFallTopY = m_pPlob->GetPosition().y + 100.0f;
      m_pPlob->UpdateState(m_uTime += 16);
      EXPECT_EQ(m_pPlob->m_eState, (uint32_t)Plob::Falling);
      EXPECT_EQ(m_pPlob->m_uUtility, Plob::kNone);
    }
    // The creature is stood on the ground and idle again, ready for the next case to choose its
    // utility.
    m_pPlob->SetPosition(40.0f, StandingY(), true);
    m_pPlob->m_uFlags |= Plob::kFlagOnGround;
    m_pPlob->ChangePlobState(Plob::Idle);
  }
}

}  // namespace
