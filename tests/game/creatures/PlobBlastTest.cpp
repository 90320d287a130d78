// The creature thrown, sliding and colliding on a fixture landscape of flat
// ground: the blast, the blasted landing that turns into a slide or not, the
// slide's length, deceleration and land friction, pushes into slides,
// overlap marks, the slide fields of the snapshot, the landings of long
// falls, the parachute's touch, the crates collected by contact and the
// crates a phantom only notes, and the line a collected crate shows.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "XBase/Vezed.h"
#include "course/api/CourseObjectsFallback.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "creatures/PlobSimData.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "data/TeamData.h"
#include "game/base/ScopedGameInterface.h"
#include "game/base/ScopedPlayListener.h"
#include "game/creatures/CreatureWorldTestSupport.h"
#include "game/visuals/VisualsTestSupport.h"
#include "golf/Round.h"
#include "golf/WeaponMan.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "scoring/StatsMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/api/TurnsFallback.h"
#include "tutorials/api/TutorialsFallback.h"
#include "visuals/BaseMesh.h"

using namespace vistest;

namespace blasttest {

// GoogleTest makes a new fixture object for each test, so the world is set up again before every
// one. The animation list has to hold "Skid", because the blasted landing test compares the mesh's
// current animation with the id found under that name.
class PlobBlastTest : public creaturetest::CreatureWorldFixture {
 protected:
  void SetUp() override { SetUpWorld({{"Base", 1.0f}, {"Skid", 1.0f}, {"Fall3", 1.0f}}, true); }
};

// The inactive half uses marker values: the mask is emptied and the restitution set to 0.1, so a
// blast that did run would show by overwriting either of them. The active half then starts from
// the same empty mask, which means the full mask seen afterwards must have been set by BlastPlob.
TEST_F(PlobBlastTest, BlastThrowsOnlyAnActiveCreature) {
  Plob* p = Standing(30.0f, Plob::Idle);
  ASSERT_TRUE(p);
  p->SetActive(false);
  p->DisableCollisions(CollisionMan::kMaskEverything);
  p->m_fRestitution = 0.1f;
  p->BlastPlob(XVector3{0.0f, 0.0f, 0.0f}, true);
  EXPECT_EQ(p->GetCollisionMask(), 0u);
  EXPECT_EQ(p->m_fRestitution, 0.1f);

  p->SetActive(true);
  // The ground flag is raised and gravity switched off beforehand, since both checks after the
  // blast would otherwise pass on a creature that already had the expected values.
  p->m_uFlags |= Plob::kFlagOnGround;
  p->m_fGravityFactor = 0.0f;
  p->BlastPlob(XVector3{0.0f, 0.0f, 0.0f}, false);
  // Every class but the donkey and those the creature's filter drops.
  EXPECT_EQ(p->GetCollisionMask(), CollisionMan::kMaskEverything & ~Plob::kMaskDropped & ~0x100u);
  EXPECT_FALSE(p->m_uFlags & Plob::kFlagOnGround);
  EXPECT_EQ(p->m_fGravityFactor, 1.0f);
  EXPECT_EQ(p->m_fRestitution, m_pPlobs->GetTweaks().m_fPlobRestitution);
  // The state is the caller's to change through the velocity.
  EXPECT_EQ(p->m_eState, (uint32_t)Plob::Idle);
}

TEST_F(PlobBlastTest, BlastedLandingSlidesOnlyWhenGlancing) {
  struct Case {
    const char* name;
    float vx, vy;
    bool bSlides;
  };
  // The diagonal case comes down at 45 degrees and stays a plain landing, while the glancing ones
  // come in at a slope of 10 to 100, about 6 degrees. Both signs of the horizontal speed are tried
  // because the slide has to keep its direction.
  const Case cases[] = {
      {"straight down", 0.0f, -50.0f, false},
      {"diagonal", 40.0f, -40.0f, false},
      {"glancing right", 100.0f, -10.0f, true},
      {"glancing left", -100.0f, -10.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case puts its creature at x = 30, so the one from the case before has to go first or
    // the two would stand in the same place.
    m_pPlobs->RemoveDummyPlobs();
    Plob* p = Standing(30.0f, Plob::Blasted);
    ASSERT_TRUE(p);
    // Half a unit above the standing height and not yet on it. UpdateState is called directly,
    // without a LogicUpdate, so the landing is judged from this height and the velocity set here.
    p->SetPosition(30.0f, StandingY() + 0.5f, true);
    p->SetVelocity(c.vx, c.vy, false);
    p->UpdateState(0);
    if (c.bSlides) {
      ASSERT_EQ(p->m_eState, (uint32_t)Plob::Sliding);
      // The slide speed comes from the horizontal part alone and keeps its sign: -100 gives a
      // negative walk speed and facing 0, +100 a positive one and facing 1.
      EXPECT_EQ(p->m_fWalkSpeed, c.vx * m_pPlobs->GetTweaks().m_fSlideBlastedSpeedCoef);
      // A slide out of a blast begins at step count 5 and not at 0, which puts it past the first
      // four steps in which a slide pushes nobody.
      EXPECT_EQ(p->m_uSlideSteps, 5u);
      EXPECT_EQ(p->m_eFacing, c.vx > 0.0f ? 1u : 0u);
      EXPECT_EQ(p->GetMesh()->GetCurrentAnim(), p->GetMesh()->GetAnimID("Skid"));
    } else {
      EXPECT_EQ(p->m_eState, (uint32_t)Plob::Blasted);
    }
  }
}

// The slide has a step limit beside its speed limit. With 16 ms a step, the loop covers times 16
// to 2400 and the creature must still be sliding at each; the step at 2416 ends it. A start speed
// of 50 is high enough not to run out before that.
TEST_F(PlobBlastTest, SlideEndsAfter151StepsEvenAtFullSpeed) {
  Plob* p = Standing(30.0f, Plob::Idle);
  ASSERT_TRUE(p);
  p->StartSliding(50.0f);
  ASSERT_EQ(p->m_eState, (uint32_t)Plob::Sliding);
  EXPECT_EQ(p->m_fGravityFactor, 0.0f);
  for (uint32_t step = 1; step <= 150; ++step) {
    p->UpdateState(step * 16);
    ASSERT_EQ(p->m_eState, (uint32_t)Plob::Sliding) << step;
  }
  // Still faster than 1 after 150 steps, so the end on the next step can only come from the step
  // count and not from the creature having slowed to a stop.
  EXPECT_GT(p->m_fWalkSpeed, 1.0f);
  p->UpdateState(151 * 16);
  EXPECT_EQ(p->m_eState, (uint32_t)Plob::Idle);
  // Leaving the slide has to undo what it set up: gravity was 0 during the slide and must be back
  // at 1, and the step count must be 0 so that the next slide gets its full length.
  EXPECT_EQ(p->m_uSlideSteps, 0u);
  EXPECT_EQ(p->m_fGravityFactor, 1.0f);
  EXPECT_FALSE(p->m_uFlags & Plob::kFlagSlidePrevStep);
}

TEST_F(PlobBlastTest, LandFrictionScalesTheDeceleration) {
  // Flat ground: the plain deceleration, quartered at or below the low
  // friction value, tripled at or above the high one.
  const float decel = m_pPlobs->GetTweaks().m_fSlideDeceleration;
  BaseLandscape& land = m_pLand->GetLandscape();
  struct Case {
    float friction, factor;
  };
  // The two limits are used as friction values themselves, which shows that each belongs to its
  // special range. The values 0.02 and 0.39 lie between them and get the plain factor; the second
  // one guards against tripling too early.
  for (const Case& c : {Case{0.02f, 1.0f}, Case{land.GetLowLandFriction(), 0.25f},
                        Case{land.GetHighLandFriction(), 3.0f}, Case{0.39f, 1.0f}}) {
    SCOPED_TRACE(c.friction);
    land.SetSurfaceFriction(c.friction);
    m_pPlobs->RemoveDummyPlobs();
    Plob* p = Standing(30.0f, Plob::Idle);
    p->StartSliding(-40.0f);
    for (uint32_t step = 1; step <= 10; ++step) p->UpdateState(step * 16);
    ASSERT_EQ(p->m_eState, (uint32_t)Plob::Sliding);
    // Ten steps of 0.016 s make 0.16 s, so the speed changes by 0.16 times the deceleration and
    // the factor. The slide runs to the left at -40, so the change is added: slowing down means
    // moving towards 0 from either side.
    EXPECT_NEAR(p->m_fWalkSpeed, -40.0f + 10.0f * (decel * c.factor * 0.016f), 1e-3);
  }
  // The speed stops at 0 rather than crossing it, and the slide then ends.
  land.SetSurfaceFriction(0.02f);
  m_pPlobs->RemoveDummyPlobs();
  Plob* p = Standing(30.0f, Plob::Idle);
  // A speed of 0.1 is less than what one step takes off on this friction, so a plain subtraction
  // would turn it negative and send the creature back the way it came.
  p->StartSliding(0.1f);
  p->UpdateState(16);
  EXPECT_EQ(p->m_fWalkSpeed, 0.0f);
  p->UpdateState(32);
  EXPECT_EQ(p->m_eState, (uint32_t)Plob::Idle);
}

// Two guards are tested in turn. A creature with the slide hit mark set cannot start a slide at
// all and stays idle. One that is already sliding takes a new speed only when more than 5 steps
// have passed since the last bounce: at 5 the speed stays 30, at 6 it becomes -10.
TEST_F(PlobBlastTest, StartingASlideWhileSlidingOnlyChangesTheSpeedLater) {
  Plob* p = Standing(30.0f, Plob::Idle);
  p->m_bSlideHit = 1;
  p->StartSliding(30.0f);
  EXPECT_EQ(p->m_eState, (uint32_t)Plob::Idle);
  p->m_bSlideHit = 0;
  p->StartSliding(30.0f);
  ASSERT_EQ(p->m_eState, (uint32_t)Plob::Sliding);
  p->m_uSlideStepsSinceBounce = 5;
  p->StartSliding(-10.0f);
  EXPECT_EQ(p->m_fWalkSpeed, 30.0f);
  p->m_uSlideStepsSinceBounce = 6;
  p->StartSliding(-10.0f);
  EXPECT_EQ(p->m_fWalkSpeed, -10.0f);
  // The new speed points left but the facing is still right. Changing the speed of a running slide
  // does not turn the creature at once.
  EXPECT_EQ(p->m_eFacing, 1u);
}

TEST_F(PlobBlastTest, QuickBouncesEndTheSlide) {
  Plob* p = Standing(30.0f, Plob::Idle);
  p->StartSliding(30.0f);
  struct Step {
    uint32_t steps, sinceBounce, bounces;
  };
  // Early in the slide or long after the last bounce the count restarts.
  for (const Step& s : {Step{5, 1, 0}, Step{20, 10, 0}, Step{20, 9, 1}, Step{21, 3, 2}}) {
    p->m_uSlideSteps = s.steps;
    p->m_uSlideStepsSinceBounce = s.sinceBounce;
    p->CountSlideBounce();
    EXPECT_EQ(p->m_uSlideBounces, s.bounces) << s.steps << " " << s.sinceBounce;
    // Every bounce restarts the distance to the last one, whether or not it was counted; the next
    // bounce is measured from here.
    EXPECT_EQ(p->m_uSlideStepsSinceBounce, 0u);
  }
  // CountSlideBounce only counts. The slide is left in the following UpdateState, which finds two
  // quick bounces.
  p->UpdateState(16);
  EXPECT_EQ(p->m_eState, (uint32_t)Plob::Idle);
}

TEST_F(PlobBlastTest, PushesTheCreaturesAhead) {
  struct Case {
    const char* name;
    float dx, dy;
    bool bIgnoreAngle, bPushed;
  };
  // The creature at (1, 5) is about 5.1 units away, inside the range of 7, so only its steep angle
  // keeps it from being pushed. The last case ignores the angle, so there only the distance of 8
  // can be the reason for the refusal.
  const Case cases[] = {
      {"ahead", 3.0f, 0.0f, false, true},
      {"behind", -3.0f, 0.0f, false, false},
      {"straight above, angle kept", 1.0f, 5.0f, false, false},
      {"straight above, angle ignored", 1.0f, 5.0f, true, true},
      {"out of range", 8.0f, 0.0f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_pPlobs->RemoveDummyPlobs();
    Plob* pusher = Standing(30.0f, Plob::Falling);
    Plob* other = Standing(30.0f + c.dx, Plob::Idle);
    // Standing places the creature at ground height; it is moved again here to lift it by dy for
    // the two cases overhead.
    other->SetPosition(30.0f + c.dx, StandingY() + c.dy, true);
    pusher->SetVelocity(10.0f, -5.0f, false);
    pusher->MakeNearbyPlobsSlide(10.0f, 7.0f, c.bIgnoreAngle);
    EXPECT_EQ(other->m_eState == Plob::Sliding, c.bPushed);
    if (c.bPushed) {
      // The pushed creature takes its speed from the one handed in, 10 giving 8, and not from the
      // pusher's own state. The pusher pays for the push with part of its horizontal velocity, but
      // only when somebody was in reach; otherwise its 10 is untouched.
      EXPECT_EQ(other->m_fWalkSpeed, 8.0f);
      EXPECT_EQ(pusher->GetVelocity().x, 10.0f * m_pPlobs->GetTweaks().m_fSlideHitPlobCoef);
    } else {
      EXPECT_EQ(pusher->GetVelocity().x, 10.0f);
    }
  }
  // A slide in its first four steps, a phantom and a struck creature push
  // nobody or are not pushed.
  m_pPlobs->RemoveDummyPlobs();
  Plob* pusher = Standing(30.0f, Plob::Idle);
  Plob* other = Standing(33.0f, Plob::Idle);
  pusher->StartSliding(20.0f);
  // From here on one obstacle is removed before the next is tried, so each check has a single
  // reason. At step 4 the neighbour 3 units away is otherwise fit to be pushed; at step 5 the
  // slide may push, but the neighbour carries the hit mark; then the mark goes and the neighbour
  // is on a jet pack.
  pusher->m_uSlideSteps = 4;
  pusher->MakeNearbyPlobsSlide(20.0f, 7.0f, true);
  EXPECT_EQ(other->m_eState, (uint32_t)Plob::Idle);
  pusher->m_uSlideSteps = 5;
  other->m_bSlideHit = 1;
  pusher->MakeNearbyPlobsSlide(20.0f, 7.0f, true);
  EXPECT_EQ(other->m_eState, (uint32_t)Plob::Idle);
  other->m_bSlideHit = 0;
  other->ChangePlobState(Plob::OnJetPack);
  pusher->MakeNearbyPlobsSlide(20.0f, 7.0f, true);
  EXPECT_EQ(other->m_eState, (uint32_t)Plob::OnJetPack);
}

// The creatures stand 3 apart, which counts as overlapping. Only one of them runs the test, yet
// both end up marked, so the result does not depend on which of the two is updated first.
TEST_F(PlobBlastTest, OverlappingCreaturesAreMarkedUntilApart) {
  Plob* a = Standing(30.0f, Plob::Idle);
  Plob* b = Standing(33.0f, Plob::Idle);
  // Asking for the creature class has no effect on the mask. The overlap is found all the same, so
  // this test does not rely on the collision mask to know its neighbours.
  a->EnableCollisions(CollisionMan::kClassPlob);
  b->EnableCollisions(CollisionMan::kClassPlob);
  // The creature's own filter never sets the creature bit.
  EXPECT_FALSE(a->GetCollisionMask() & CollisionMan::kClassPlob);
  EXPECT_TRUE(a->CheckForPlobContention());
  EXPECT_TRUE(a->m_uFlags & Plob::kFlagContention);
  EXPECT_TRUE(b->m_uFlags & Plob::kFlagContention);
  // Apart (more than 4 across): the flag is cleared on the next test; a
  // creature that is not sliding repeats it every step.
  b->SetPosition(34.5f, StandingY(), true);
  // At 34.5 the gap is 4.5. The flag goes through an ordinary LogicUpdate here, without a direct
  // call of CheckForPlobContention, which shows that the step itself repeats the test.
  a->LogicUpdate(16);
  EXPECT_FALSE(a->m_uFlags & Plob::kFlagContention);
  EXPECT_FALSE(a->CheckForPlobContention());
}

// Each field gets a value that a new creature does not have, so a field left out of the snapshot
// would show after restoring. The step counts and the bounce count also differ from one another,
// which exposes two of them being swapped.
TEST_F(PlobBlastTest, SnapshotCarriesTheSlideFields) {
  Plob* p = Standing(30.0f, Plob::Idle);
  p->StartSliding(25.0f);
  p->m_vSlideLastPos = XVector3{4321.5f, 17.0f, 0.0f};
  p->m_uSlideSteps = 33;
  p->m_uSlideStepsSinceBounce = 7;
  p->m_uSlideBounces = 1;
  p->m_uSlideFaceCountdown = 4;
  p->m_bSlideHit = 1;
  p->m_uMarkedForDeath = 2;
  p->m_uDrowned = 2;
  std::vector<uint8_t> bytes(p->GetDataSize());
  {
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    ASSERT_EQ(p->SnapshotTo(out), 841u);
  }
  Plob* q = Standing(0.0f, Plob::Idle);
  // The first pass reads without applying and the second applies. Both must consume the same 841
  // bytes, because a dry run that read a different length would judge another set of bytes than
  // the real one.
  for (bool bApply : {false, true}) {
    SnapshotReader in(bytes.data(), (uint32_t)bytes.size(), bApply);
    EXPECT_EQ(q->RestoreFrom(in), 841u);
    EXPECT_FALSE(in.IsFailed());
  }
  EXPECT_EQ(q->m_vSlideLastPos.x, 4321.5f);
  EXPECT_EQ(q->m_uSlideSteps, 33u);
  EXPECT_EQ(q->m_uSlideStepsSinceBounce, 7u);
  EXPECT_EQ(q->m_uSlideBounces, 1u);
  EXPECT_EQ(q->m_uSlideFaceCountdown, 4u);
  EXPECT_EQ(q->m_bSlideHit, 1u);
  EXPECT_EQ(q->m_uMarkedForDeath, 2u);
  EXPECT_EQ(q->m_uDrowned, 2u);
  // Bytes after the last position's x: the flag at 28, the mark at 32, the
  // drowned mark at 36; each bad value is refused and nothing is stored.
  const float x = 4321.5f;
  // The slide fields are found by searching for the bytes of 4321.5, a position far from the
  // fixture's own coordinates and so unlikely to turn up elsewhere. This keeps the test
  // independent of how many bytes come before them.
  size_t at = 0;
  for (; at + 4 <= 704; ++at)
    if (std::memcmp(bytes.data() + at, &x, 4) == 0) break;
  // Proves that the value was found and that the largest offset used below, 36, still falls inside
  // the searched part of the buffer.
  ASSERT_LT(at + 36, 704u);
  struct Bad {
    size_t offset;
    uint8_t value;
  };
  // Each value lies just outside what its field takes: the hit flag is refused at 2, the death
  // mark at 4, and the drowned mark at 1 although the 2 restored above is valid.
  for (const Bad& bad : {Bad{28, 2}, Bad{32, 4}, Bad{36, 1}}) {
    SCOPED_TRACE(bad.offset);
    std::vector<uint8_t> copy = bytes;
    copy[at + bad.offset] = bad.value;
    Plob* r = Standing(0.0f, Plob::Idle);
    std::string log = Logged([&] {
      SnapshotReader in(copy.data(), (uint32_t)copy.size(), true);
      r->RestoreFrom(in);
      EXPECT_TRUE(in.IsFailed());
    });
    EXPECT_NE(log.find("slide hit"), std::string::npos);
    EXPECT_EQ(r->m_eState, (uint32_t)Plob::Idle);
    // The bytes carry 33 steps, a perfectly good value, and still 0 remains. One refused field
    // holds back the others as well, so a creature is never left half restored.
    EXPECT_EQ(r->m_uSlideSteps, 0u);
  }
}

// Crates of list 0 held by the test, and what the creature did to them.
class Crates : public CourseObjectsFallback {
 public:
  // m_Bodies and m_Infos run in parallel and the index into both is the crate's slot, so an entry
  // must be added to both together, as Add does.
  std::vector<ZymPtr<CollidableEntity>> m_Bodies;
  std::vector<CrateInfo> m_Infos;
  // Removing a crate only writes down its slot. The body stays where it was, so slots never shift
  // and a test can have the same crate collected again and again.
  std::vector<uint32_t> m_Removed;
  bool HasCrateManager() override { return true; }
  // Lists other than 0 and slots past the end give null, which is what ends or skips a search
  // through crates that the test did not place.
  CollidableEntity* GetCrate(uint32_t list, uint32_t slot) override {
    return list == 0 && slot < m_Bodies.size() ? m_Bodies[slot].Get() : nullptr;
  }
  bool GetCrateInfo(CollidableEntity* pBody, CrateInfo& info) override {
    for (size_t i = 0; i < m_Bodies.size(); ++i)
      if (m_Bodies[i].Get() == pBody) {
        info = m_Infos[i];
        return true;
      }
    return false;
  }
  void RemoveCrate(uint32_t, uint32_t slot) override { m_Removed.push_back(slot); }
  // A resting crate of the kind with its box at the point.
  CollidableEntity* Add(float x, float y, uint32_t kind) {
    ZymPtr<CollidableEntity> p = ZymCreate<CollidableEntity>();
    p->Initialize();
    p->SetPosition(x, y, false);
    CollisionVolume volume;
    volume.m_fHalfWidth = 2.0f;
    volume.m_fHalfHeight = 2.0f;
    volume.m_uClass = CollisionMan::kClassCrate;
    volume.m_vCentre = XVector3{x, y, 0.0f};
    p->AddCollisionVolume(volume);
    p->SetAtRest(true);
    CrateInfo info;
    info.m_uStateFlags = ICourseObjects::kCratePresent;
    info.m_uKind = kind;
    // Contents 3 and amount 2 are fixed for every crate; together with the encoding in
    // Teams::IncreaseAmmo they give the value 302 that the contact test expects.
    info.m_uContents = 3;
    info.m_uAmount = 2;
    // Taken before the body is appended, when the size is exactly the index the new entry will
    // get.
    info.m_uSlot = (uint32_t)m_Bodies.size();
    m_Bodies.push_back(p);
    m_Infos.push_back(info);
    return p.Get();
  }
  // The tests declare Crates ahead of the ScopedGameInterface that installs it. Locals are
  // destroyed in reverse order, so the bodies are cleaned up only after that scope has ended.
  ~Crates() {
    for (ZymPtr<CollidableEntity>& p : m_Bodies) p->CleanUp();
  }
};

class Teams : public TurnsFallback, public TutorialsFallback {
 public:
  // A negative value stands for a game without a turn logic: GetTurnLogicState then returns false,
  // and the state it wrote is not to be used.
  int32_t m_iTurnState = -1;
  std::vector<uint32_t> m_Ammo;
  bool GetTurnLogicState(uint32_t& state) override {
    state = (uint32_t)m_iTurnState;
    return m_iTurnState >= 0;
  }
  void IncreaseAmmo(uint32_t, uint32_t weapon, int32_t amount) override {
    // Weapon and amount are packed into one number for easy comparison: weapon 3 with amount 2
    // becomes 3 * 100 + 2 = 302. This stays readable as long as amounts are below 100.
    m_Ammo.push_back(weapon * 100 + (uint32_t)amount);
  }
};

TEST_F(PlobBlastTest, LongFallLandingsRecoverBounceOrSlide) {
  struct Case {
    const char* name;
    uint32_t state, flags;
    float vx, vy;
    uint32_t stateAfter;
    float slideSpeed;
  };
  // The cases sit on both sides of the limits. Straight down, 101 is hard enough for Recovering
  // and 99 is not. The slide speed is held between 20 and 50 in size: 60 across gives 50, 30 stays
  // 30, 5 is raised to 20, and no sideways speed at all gives -20, a slide to the left.
  const Case cases[] = {
      {"straight down at 101", Plob::Falling, Plob::kFlagLongFall, 0.0f, -101.0f, Plob::Recovering, 0.0f},
      {"straight down at 99", Plob::Falling, Plob::kFlagLongFall, 0.0f, -99.0f, Plob::Sliding, -20.0f},
      {"rope fall at 60 across", Plob::RopeFalling, Plob::kFlagLongFall, 60.0f, -30.0f, Plob::Sliding, 50.0f},
      {"blasted at 30 across", Plob::Blasted, 0, 30.0f, -40.0f, Plob::Sliding, 30.0f},
      {"blasted at 5 across", Plob::Blasted, 0, 5.0f, -40.0f, Plob::Sliding, 20.0f},
      {"fast across bounces on", Plob::Falling, Plob::kFlagLongFall, 100.0f, -10.0f, Plob::Falling, 0.0f},
      {"short fall stops", Plob::Falling, 0, 0.0f, -101.0f, Plob::Falling, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_pPlobs->RemoveDummyPlobs();
    Plob* p = Standing(30.0f, c.state);
    ASSERT_TRUE(p);
    p->m_uFlags |= c.flags;
    // Where the body was before the step that met the ground.
    p->m_vPrevPosition = XVector3{30.0f, StandingY() + 0.5f, 0.0f};
    // The body already has its velocity after the bounce, half as fast and with the vertical part
    // turned round, while the event is given the one before it. The slide speed follows the event:
    // 30 across gives a slide of 30 although the body moves at 15.
    p->SetVelocity(c.vx * 0.5f, -c.vy * 0.5f, false);
    p->CollisionEvent(nullptr, XVector3{c.vx, c.vy, 0.0f}, XVector3{0.0f, 1.0f, 0.0f}, nullptr);
    EXPECT_EQ(p->m_eState, c.stateAfter);
    if (c.stateAfter == Plob::Sliding) {
      EXPECT_EQ(p->m_fWalkSpeed, c.slideSpeed);
    }
    // Any landing that ends the flight also stops the body, including the short fall, which keeps
    // its state. Only the fast crossing reaches the other branch, where 100 across leaves the 50
    // that was set before the event.
    if (c.stateAfter == Plob::Recovering || c.stateAfter == Plob::Sliding || c.flags == 0) {
      EXPECT_EQ(p->GetVelocity().x, 0.0f);
      EXPECT_EQ(p->GetVelocity().y, 0.0f);
    } else {
      // Bouncing on: the velocity is the physics' own.
      EXPECT_EQ(p->GetVelocity().x, c.vx * 0.5f);
    }
  }
  // Moving up the landscape is no landing.
  m_pPlobs->RemoveDummyPlobs();
  Plob* p = Standing(30.0f, Plob::Falling);
  p->m_uFlags |= Plob::kFlagLongFall;
  // The speed of 150 would be far past the hard landing limit, but it points upwards and the
  // surface faces down, as when a creature hits a ceiling.
  p->CollisionEvent(nullptr, XVector3{0.0f, 150.0f, 0.0f}, XVector3{0.0f, -1.0f, 0.0f}, nullptr);
  EXPECT_EQ(p->m_eState, (uint32_t)Plob::Falling);
}

TEST_F(PlobBlastTest, ParachuteTouchingTheGroundKeepsGoingAt15) {
  struct Case {
    uint32_t flags;
    float vx, vy, after;
  };
  // A slow touch is raised to 15 along its own length: (6, 8) has length 10 and comes out at 15. A
  // faster one, 20, is kept. With the flag 0x4000000 the 10 is left alone, and a velocity of zero
  // has no direction to stretch and stays zero.
  for (const Case& c : {Case{0, 0.0f, -10.0f, 15.0f}, Case{0, 6.0f, 8.0f, 15.0f}, Case{0, 20.0f, 0.0f, 20.0f},
                        Case{0x4000000, 0.0f, -10.0f, 10.0f}, Case{0, 0.0f, 0.0f, 0.0f}}) {
    SCOPED_TRACE(std::to_string(c.vx) + " " + std::to_string(c.vy) + " " + std::to_string(c.flags));
    m_pPlobs->RemoveDummyPlobs();
    Plob* p = Standing(30.0f, Plob::OnParachute);
    p->m_uFlags |= c.flags;
    p->SetVelocity(c.vx, c.vy, false);
    p->CollisionEvent(nullptr, XVector3{c.vx, c.vy, 0.0f}, XVector3{0.0f, 1.0f, 0.0f}, nullptr);
    const XVector3 v = p->GetVelocity();
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), c.after, 1e-4);
    EXPECT_EQ(p->m_eState, (uint32_t)Plob::OnParachute);
  }
}

TEST_F(PlobBlastTest, CratesAreCollectedByContactOnlyInPlayPhases) {
  Crates crates;
  Teams teams;
  ScopedGameInterface<ICourseObjects> useCrates(g_CourseObjects, &crates);
  ScopedGameInterface<ITurns> useTeamsTurns(g_Turns, &teams);
  ScopedGameInterface<ITutorials> useTeamsTutorials(g_Tutorials, &teams);
  Plob* p = Standing(30.0f, Plob::Idle);
  Plob* other = Standing(50.0f, Plob::Idle);
  // Collecting by contact is reserved for the current creature, so p has to be made current before
  // any event is sent.
  m_pPlobs->SetCurrentPlob((uint32_t)m_pPlobs->GetPlobIndex(p));
  CollidableEntity* pCrate = crates.Add(33.0f, StandingY() + 2.0f, ICourseObjects::kCrateWeapon);
  const XVector3 v = {10.0f, 0.0f, 0.0f};
  const XVector3 n = {-1.0f, 0.0f, 0.0f};
  for (int32_t state = -1; state <= 12; ++state) {
    SCOPED_TRACE(state);
    teams.m_iTurnState = state;
    crates.m_Removed.clear();
    teams.m_Ammo.clear();
    // Zero stands for the velocity after the bounce, so that the 10 found later can only have been
    // put back from the event's argument.
    p->SetVelocity(0.0f, 0.0f, false);
    p->CollisionEvent(pCrate, v, n, nullptr);
    // No turn logic at all allows collecting, as do the states 5, 7, 8 and 10. Running from -1 to
    // 12 also covers the states between and around them, which must refuse.
    const bool bCollects = state < 0 || state == 5 || state == 7 || state == 8 || state == 10;
    EXPECT_EQ(crates.m_Removed.size(), bCollects ? 1u : 0u);
    EXPECT_EQ(teams.m_Ammo, bCollects ? std::vector<uint32_t>{302} : std::vector<uint32_t>{});
    // A collected crate is passed through: the velocity before the bounce.
    EXPECT_EQ(p->GetVelocity().x, bCollects ? 10.0f : 0.0f);
  }
  // Not the current creature, or a current one with damage pending: no.
  teams.m_iTurnState = 5;
  crates.m_Removed.clear();
  other->CollisionEvent(pCrate, v, n, nullptr);
  p->m_iPendingDamage = 3;
  p->CollisionEvent(pCrate, v, n, nullptr);
  EXPECT_TRUE(crates.m_Removed.empty());
  // A taken or destroyed crate is ignored however it is reached.
  p->m_iPendingDamage = 0;
  for (uint32_t flags : {ICourseObjects::kCrateTaken, ICourseObjects::kCrateDestroyed}) {
    crates.m_Infos[0].m_uStateFlags = ICourseObjects::kCratePresent | flags;
    p->CollisionEvent(pCrate, v, n, nullptr);
    // CollectCrate is called directly as well, because that path does not go through the contact
    // checks and has to look at the crate's flags itself.
    p->CollectCrate(pCrate, false);
  }
  EXPECT_TRUE(crates.m_Removed.empty());
}

TEST_F(PlobBlastTest, CollectingACrateWakesTheCrateStackedOnIt) {
  Crates crates;
  ScopedGameInterface<ICourseObjects> useCrates(g_CourseObjects, &crates);
  Plob* p = Standing(30.0f, Plob::Idle);
  m_pPlobs->SetCurrentPlob((uint32_t)m_pPlobs->GetPlobIndex(p));
  CollidableEntity* pLower = crates.Add(33.0f, StandingY() + 2.0f, ICourseObjects::kCrateHealth);
  // Boxes are 2 units to each side of their centre. The lower crate reaches up to 4 above the
  // standing height and the upper one down to 3.9, so they overlap by 0.1 and count as stacked.
  // The third is 12 units away and must sleep on.
  CollidableEntity* pUpper = crates.Add(33.0f, StandingY() + 5.9f, ICourseObjects::kCrateUtility);
  CollidableEntity* pAside = crates.Add(45.0f, StandingY() + 2.0f, ICourseObjects::kCrateUtility);
  ASSERT_TRUE(pUpper->IsAtRest() && pAside->IsAtRest());
  p->CollisionEvent(pLower, XVector3{10.0f, 0.0f, 0.0f}, XVector3{-1.0f, 0.0f, 0.0f}, nullptr);
  EXPECT_EQ(crates.m_Removed, std::vector<uint32_t>{0});
  EXPECT_FALSE(pUpper->IsAtRest());
  EXPECT_TRUE(pAside->IsAtRest());
}

TEST_F(PlobBlastTest, CollectedWeaponsAndHealthGoIntoTheMatchStatistics) {
  Crates crates;
  ScopedGameInterface<ICourseObjects> useCrates(g_CourseObjects, &crates);
  ZymPtr<StatsMan> pStats = ZymCreate<StatsMan>();
  pStats->Initialize();
  Plob* p = Standing(30.0f, Plob::Idle);
  CollidableEntity* pWeapon = crates.Add(60.0f, StandingY(), ICourseObjects::kCrateWeapon);
  CollidableEntity* pUtility = crates.Add(70.0f, StandingY(), ICourseObjects::kCrateUtility);
  CollidableEntity* pHealth = crates.Add(80.0f, StandingY(), ICourseObjects::kCrateHealth);
  // The amounts 3 and 25 differ from the 2 that Add gives the utility. Had the utility been
  // counted, the weapon figure would read 5 and not 3.
  crates.m_Infos[0].m_uAmount = 3;
  crates.m_Infos[2].m_uAmount = 25;
  // Weapons count by the crate's amount; utilities are not counted.
  p->CollectCrate(pWeapon, false);
  p->CollectCrate(pUtility, false);
  EXPECT_EQ(pStats->GetTurnStat(StatsMan::kStatWeaponsCollected), 3u);
  EXPECT_EQ(pStats->GetTurnStat(StatsMan::kStatHealthCollected), 0u);
  p->CollectCrate(pHealth, false);
  EXPECT_EQ(pStats->GetTurnStat(StatsMan::kStatWeaponsCollected), 3u);
  EXPECT_EQ(pStats->GetTurnStat(StatsMan::kStatHealthCollected), 25u);
  EXPECT_EQ(crates.m_Removed.size(), 3u);
  pStats->CleanUp();
}

// The commentary lines the play raises, with their two options.
class CommentaryLines : public ScopedPlayListener {
 public:
  struct Line {
    std::string text;
    bool bFlush, bInstant;
  };
  std::vector<Line> m_Lines;
  // The text is copied into a std::string, so a line can still be compared after the callback has
  // returned.
  void OnCommentary(const XString& text, bool bFlush, bool bInstant) override {
    m_Lines.push_back({text.c_str(), bFlush, bInstant});
  }
};

class TutorialTeams : public Teams {
 public:
  bool m_bTutorial = false;
  bool IsBaseLessonRunning() override { return m_bTutorial; }
};

TEST_F(PlobBlastTest, ACollectedCrateIsAnnouncedAtOnceDroppingQueuedLines) {
  Crates crates;
  ScopedGameInterface<ICourseObjects> useCrates(g_CourseObjects, &crates);
  CommentaryLines lines;
  TutorialTeams teams;
  ScopedGameInterface<ITurns> useTeamsTurns(g_Turns, &teams);
  ScopedGameInterface<ITutorials> useTeamsTutorials(g_Tutorials, &teams);
  // Team 0 is played by a person, team 1 by the control value that keeps
  // crate lines off the HUD.
  ZymPtr<TeamData> pPerson = ZymCreate<TeamData>(), pQuiet = ZymCreate<TeamData>();
  ASSERT_TRUE(m_pData->AppendGameSlot(pPerson.Get(), 0, "A"));
  ASSERT_TRUE(m_pData->AppendGameSlot(pQuiet.Get(), 1, "B"));
  Plob* p = Standing(30.0f, Plob::Idle);
  struct Case {
    const char* name;
    uint32_t kind;
    uint32_t team;
    bool bTutorial;
    const char* pLine;  // null: nothing shown
  };
  const Case cases[] = {
      {"weapon", ICourseObjects::kCrateWeapon, 0, false, "Comm.Crate.Weapon"},
      {"utility", ICourseObjects::kCrateUtility, 0, false, "Comm.Crate.Utility"},
      {"health", ICourseObjects::kCrateHealth, 0, false, "Comm.Crate.Health"},
      {"in a tutorial", ICourseObjects::kCrateWeapon, 0, true, nullptr},
      {"quiet team", ICourseObjects::kCrateHealth, 1, false, nullptr},
  };
  // Each crate goes 10 units further on, well clear of the 4 unit wide box of the one before,
  // which stays in the world after it is collected.
  float x = 60.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines.m_Lines.clear();
    teams.m_bTutorial = c.bTutorial;
    p->m_uTeam = c.team;
    p->CollectCrate(crates.Add(x, StandingY(), c.kind), false);
    x += 10.0f;
    // Silence concerns only the line. The crate itself is still taken, which is why the count at
    // the end is 5 and not 3.
    if (!c.pLine) {
      EXPECT_TRUE(lines.m_Lines.empty());
      continue;
    }
    ASSERT_EQ(lines.m_Lines.size(), 1u);
    EXPECT_EQ(lines.m_Lines[0].text, c.pLine);
    EXPECT_TRUE(lines.m_Lines[0].bFlush);
    EXPECT_TRUE(lines.m_Lines[0].bInstant);
  }
  EXPECT_EQ(crates.m_Removed.size(), 5u);
}

// A weapon manager whose mine pool a test fills by hand.
class MinePoolWeaponMan : public WeaponMan {
 public:
  void PlaceMine(uint32_t i, TaskObject* p) { PlacePoolObject(kPoolMines, i, p); }
};

TEST_F(PlobBlastTest, CollectingACrateWakesTheMinesInUseStandingOnIt) {
  Crates crates;
  ScopedGameInterface<ICourseObjects> useCrates(g_CourseObjects, &crates);
  ZymPtr<MinePoolWeaponMan> pWeapons = ZymCreate<MinePoolWeaponMan>();
  Logged([&] { pWeapons->Initialize(); });
  Plob* p = Standing(30.0f, Plob::Idle);
  m_pPlobs->SetCurrentPlob((uint32_t)m_pPlobs->GetPlobIndex(p));
  CollidableEntity* pCrate = crates.Add(33.0f, StandingY() + 2.0f, ICourseObjects::kCrateHealth);
  // Mines at late pool entries: on the crate in use, on the crate not in
  // use, beside the crate in use, and below the crate's top in use.
  struct Mine {
    uint32_t entry;
    float x, y;
    bool bInUse, bWoken;
  };
  // The crate's top is 4 above the standing height. The first mine, reaching down to 4.9, hangs
  // 0.9 over it and still counts as standing on it. The second is placed almost the same and
  // differs in not being in use. The fourth spans 0 to 2 beside the crate's middle, so overlapping
  // sideways is not enough.
  const Mine mines[] = {{20, 33.0f, StandingY() + 5.9f, true, true},
                        {21, 33.5f, StandingY() + 5.9f, false, false},
                        {22, 45.0f, StandingY() + 2.0f, true, false},
                        {23, 34.0f, StandingY() + 1.0f, true, false}};
  std::vector<ZymPtr<Round>> rounds;
  for (const Mine& m : mines) {
    ZymPtr<Round> pMine = ZymCreate<Round>();
    pMine->Initialize();
    pMine->SetPosition(m.x, m.y, false);
    // The round's own collision volume, a box of 2 x 2 units around it.
    CollisionVolume* pVolume = pMine->GetCollisionVolume();
    ASSERT_NE(pVolume, nullptr);
    pVolume->m_fHalfWidth = pVolume->m_fHalfHeight = 1.0f;
    pVolume->m_vCentre = XVector3{m.x, m.y, 0.0f};
    if (m.bInUse) pMine->m_uRoundFlags |= Round::kInFlight;
    pMine->SetAtRest(true);
    pWeapons->PlaceMine(m.entry, pMine.Get());
    // Keeps a reference to every mine, so its rest state can be read after the event and the round
    // outlives the weapon manager's clean-up.
    rounds.push_back(pMine);
  }
  p->CollisionEvent(pCrate, XVector3{10.0f, 0.0f, 0.0f}, XVector3{-1.0f, 0.0f, 0.0f}, nullptr);
  EXPECT_EQ(crates.m_Removed, std::vector<uint32_t>{0});
  for (size_t i = 0; i < rounds.size(); ++i)
    EXPECT_EQ(rounds[i]->IsAtRest(), !mines[i].bWoken) << "mine at entry " << mines[i].entry;
  pWeapons->CleanUp();
}

TEST_F(PlobBlastTest, AWalkCollectsThePresentCratesInItsWay) {
  Crates crates;
  ScopedGameInterface<ICourseObjects> useCrates(g_CourseObjects, &crates);
  Plob* p = Standing(30.0f, Plob::Idle);
  m_pPlobs->SetCurrentPlob((uint32_t)m_pPlobs->GetPlobIndex(p));
  crates.Add(33.5f, StandingY() + 2.0f, ICourseObjects::kCrateWeapon);
  crates.Add(34.0f, StandingY() + 2.0f, ICourseObjects::kCrateWeapon);
  crates.Add(60.0f, StandingY() + 2.0f, ICourseObjects::kCrateWeapon);
  // The second crate has not landed yet (not present).
  crates.m_Infos[1].m_uStateFlags = 0;
  // The crate at 33.5 is in reach of a walk to the right. The one at 34 is just as near and is
  // passed over only for its missing present flag; the one at 60 is too far off.
  p->CollectCratesInWay(XVector3{10.0f, 0.0f, 0.0f});
  EXPECT_EQ(crates.m_Removed, std::vector<uint32_t>{0});
}

TEST_F(PlobBlastTest, APhantomNotesTheCratesItMeetsAndNeverTakesOne) {
  Crates crates;
  Teams teams;
  ScopedGameInterface<ICourseObjects> useCrates(g_CourseObjects, &crates);
  ScopedGameInterface<ITurns> useTeamsTurns(g_Turns, &teams);
  ScopedGameInterface<ITutorials> useTeamsTutorials(g_Tutorials, &teams);
  Plob* p = Standing(30.0f, Plob::Idle);
  m_pPlobs->SetCurrentPlob((uint32_t)m_pPlobs->GetPlobIndex(p));
  Plob* phantom = m_pPlobs->GetPhantom();
  ASSERT_TRUE(phantom);
  struct Case {
    uint32_t kind;
    uint8_t noted;
  };
  const Case cases[] = {{ICourseObjects::kCrateWeapon, PlobSimData::kCrateWeapon},
                        {ICourseObjects::kCrateUtility, PlobSimData::kCrateUtility},
                        {ICourseObjects::kCrateHealth, PlobSimData::kCrateHealth},
                        {ICourseObjects::kCrateSolid, 0}};
  const int32_t hitPoints = phantom->m_iHitPoints;
  uint8_t all = 0;
  PlobSimData sim;
  // The record is a local of this test while the phantom belongs to the manager, so the pointer
  // has to be set back to null before the test returns.
  phantom->m_pSimData = &sim;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Collecting clears the crate class from the phantom's mask, so it must be set again for every
    // pass, or the check below would pass without anything having been cleared.
    phantom->EnableCollisions(CollisionMan::kClassCrate);
    CollidableEntity* pCrate = crates.Add(33.0f, StandingY() + 2.0f, c.kind);
    phantom->CollectCrate(pCrate, true);
    // Kinds add up as bits over the passes and a later crate does not replace an earlier one. The
    // solid crate adds 0 but still takes the crate class out of the mask.
    all |= c.noted;
    EXPECT_EQ(sim.m_uCrateKinds, all);
    // The copy goes on without meeting crates again.
    EXPECT_EQ(phantom->GetCollisionMask() & CollisionMan::kClassCrate, 0u);
  }
  EXPECT_TRUE(crates.m_Removed.empty());
  EXPECT_TRUE(teams.m_Ammo.empty());
  EXPECT_EQ(phantom->m_iHitPoints, hitPoints);
  EXPECT_EQ(phantom->m_iPendingDamage, 0);

  // A taken crate is not noted; a phantom without a record takes nothing.
  sim.m_uCrateKinds = 0;
  crates.m_Infos[0].m_uStateFlags |= ICourseObjects::kCrateTaken;
  phantom->EnableCollisions(CollisionMan::kClassCrate);
  phantom->CollectCrate(crates.m_Bodies[0].Get(), true);
  EXPECT_EQ(sim.m_uCrateKinds, 0u);
  // The mask keeps the crate class here: a crate that was already taken leaves no trace on the
  // phantom, neither in the record nor in what it can still run into.
  EXPECT_NE(phantom->GetCollisionMask() & CollisionMan::kClassCrate, 0u);
  phantom->m_pSimData = nullptr;
  phantom->CollectCrate(crates.m_Bodies[1].Get(), true);
  EXPECT_TRUE(crates.m_Removed.empty());
  EXPECT_TRUE(teams.m_Ammo.empty());

  // By contact in a trial, standing in for the current creature: the crate
  // is noted, and the crate stacked on it stays at rest.
  teams.m_iTurnState = 5;
  CollidableEntity* pLower = crates.Add(60.0f, StandingY() + 2.0f, ICourseObjects::kCrateUtility);
  CollidableEntity* pUpper = crates.Add(60.0f, StandingY() + 5.9f, ICourseObjects::kCrateWeapon);
  // The order matters: the trial is started for p, and activating it makes the phantom the current
  // creature, without which contact would collect nothing. Suspending and ending it afterwards
  // gives the place back to p, so that the last event can succeed.
  m_pPlobs->StartPhantomPlobTest(p, false);
  m_pPlobs->ActivatePhantomPlob();
  ASSERT_EQ(m_pPlobs->GetCurrentPlob(), phantom);
  phantom->m_pSimData = &sim;
  phantom->CollisionEvent(pLower, XVector3{10.0f, 0.0f, 0.0f}, XVector3{-1.0f, 0.0f, 0.0f}, nullptr);
  phantom->m_pSimData = nullptr;
  m_pPlobs->SuspendPhantomPlob();
  m_pPlobs->EndPhantomPlobTest();
  EXPECT_EQ(sim.m_uCrateKinds, PlobSimData::kCrateUtility);
  EXPECT_TRUE(pUpper->IsAtRest());
  EXPECT_TRUE(crates.m_Removed.empty());
  // The real creature still takes it.
  p->CollisionEvent(pLower, XVector3{10.0f, 0.0f, 0.0f}, XVector3{-1.0f, 0.0f, 0.0f}, nullptr);
  EXPECT_EQ(crates.m_Removed.size(), 1u);
  // The same contact by the real creature wakes the upper crate, which shows that it stayed at
  // rest before because of the phantom and not because of where it lay.
  EXPECT_FALSE(pUpper->IsAtRest());
}

}  // namespace blasttest
