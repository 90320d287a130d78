// The destructible rock block: the rubber ball bounces off it with only the
// hit sound, while a ball that does not meet the block's class shatters it
// by passing within 19.8 units; the surface response of the course's first
// stone surface, restitution 1.0 and no friction without one; a block
// shatters once, its box off from the start, and leaves play when its
// explode clip has played; and the 205-byte record with what a restore
// refuses.
#include <cmath>

#include "CourseKindsTestSupport.h"
#include "course/DestructibleHazard.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "visuals/BaseMesh.h"

namespace destructiblehazardtest {

using coursekinds::KindsFixture;

// Block position shared by the tests; each ball distance is an offset from kAtX, so kAtX - 30 puts
// the ball 30 units away.
constexpr float kAtX = 100.0f, kAtY = 50.0f;

// Drives blocks by hand: Collide delivers a contact and Step advances time, so each test picks
// which of the two ways to shatter a block it exercises.
class DestructibleHazardTest : public KindsFixture {
 protected:
  void SetUp() override {
    KindsFixture::SetUp();
    // The 0.75 second Explode clip sets the time limits in the collision test; change them
    // together.
    LoadMesh("Block", {{"Idle", 1.0f}, {"Explode", 0.75f}});
  }
  // Blocks and creatures are cleaned up before the base fixture takes down the world they were
  // made in.
  void TearDown() override {
    for (ZymPtr<DestructibleHazard>& p : m_Made) p->CleanUp();
    m_Made.clear();
    if (m_pPlobs) {
      m_pPlobs->CleanUp();
      m_pPlobs = nullptr;
    }
    KindsFixture::TearDown();
  }
  // The reference stays valid until TearDown because m_Made holds a pointer to the block; a
  // growing vector moves the pointers, not the blocks.
  DestructibleHazard& Make() {
    ZymPtr<DestructibleHazard> p = ZymCreate<DestructibleHazard>();
    golftest::Quiet([&] { p->Initialize(); });
    p->SetPosition(kAtX, kAtY, true);
    p->SetHome(XVector3{kAtX, kAtY, 0.0f});
    m_Made.push_back(p);
    return *p;
  }
  // The block updates before its mesh, so it sees the clip as the previous step left it.
  void Step(DestructibleHazard& d, uint32_t time) {
    golftest::Quiet([&] {
      d.LogicUpdate(time);
      if (BaseMesh* p = d.GetMesh()) p->LogicUpdate(time);
    });
  }
  // Calls the handler directly, so the ball need not touch the block: the tests collide from 30
  // units away.
  void Collide(DestructibleHazard& d) {
    golftest::Quiet([&] { d.CollisionEvent(m_pBall.Get(), XVector3{}, XVector3{}, nullptr); });
  }
  // A current creature with the rubber ball running, or without.
  void RubberBall(bool bRunning) {
    // The creature table is built on the first call only; later calls just switch the two utility
    // fields, and a test that never calls this has no table.
    if (!m_pPlobs) {
      m_pPlobs = ZymCreate<PlobMan>();
      golftest::Quiet([&] {
        m_pPlobs->Initialize();
        m_pPlobs->CreateDummyPlob();
      });
      m_pPlobs->SetCurrentPlob(0);
    }
    Plob* pPlob = m_pPlobs->GetCurrentPlob();
    ASSERT_NE(pPlob, nullptr);
    pPlob->m_eRuvaUtility = bRunning ? Plob::RubberBall : Plob::NoRuvaUtility;
    pPlob->m_uRuvaUtilityStatus = bRunning ? Plob::kUtilityStatusRunning : Plob::kUtilityStatusNone;
  }
  bool VolumeOn(DestructibleHazard& d) {
    const CollisionVolume* p = d.GetCollisionVolume();
    return p && (p->m_uFlags & CollisionVolume::kEnabled);
  }
  // Counts over the whole notification list, so a result of 1 after two contacts means the second
  // added nothing.
  uint32_t Boulders() {
    uint32_t n = 0;
    for (const RuvaScoringMan::sNotification& s : Notifications())
      if (s.m_eKind == RuvaScoringMan::kDestructibleBoulder) ++n;
    return n;
  }
  ZymPtr<PlobMan> m_pPlobs;
  std::vector<ZymPtr<DestructibleHazard>> m_Made;
};

TEST_F(DestructibleHazardTest, TheRubberBallBouncesOffButAPassingBallShattersIt) {
  RubberBall(true);
  DestructibleHazard& d = Make();
  // 30 units is outside the 19.8 range, leaving the contact as the only possible cause of a
  // change.
  BallAt(XVector3{kAtX - 30.0f, kAtY, 0.0f});
  m_pBall->EnableCollisions(DestructibleHazard::kCollisionClass);
  Collide(d);
  EXPECT_EQ(d.GetState(), DestructibleHazard::kIntact) << "the rubber ball protects it from a collision";
  EXPECT_TRUE(VolumeOn(d));
  // The same ball close by, meeting the block's class: left to collisions.
  m_pBall->SetPosition(XVector3{kAtX - 10.0f, kAtY, 0.0f}, true);
  Step(d, 16);
  EXPECT_EQ(d.GetState(), DestructibleHazard::kIntact);
  // A ball that does not meet the class: 19.8 units shatter it, rubber or
  // not.
  m_pBall->DisableCollisions(DestructibleHazard::kCollisionClass);
  // The far distance must come first, since a shattered block cannot become intact again: 19.81
  // leaves it whole, then 19.79 sets it exploding.
  for (const float dx : {19.81f, 19.79f}) {
    m_pBall->SetPosition(XVector3{kAtX - dx, kAtY, 0.0f}, true);
    Step(d, 32);
    EXPECT_EQ(d.GetState(), dx > 19.8f ? DestructibleHazard::kIntact : DestructibleHazard::kExploding) << dx;
  }
  EXPECT_FALSE(VolumeOn(d));
  EXPECT_EQ(d.GetScanRange(), 0.0f);
  EXPECT_EQ(Boulders(), 1u);
}

TEST_F(DestructibleHazardTest, ACollisionShattersItOnceAndItLeavesPlayAfterItsClip) {
  RubberBall(false);
  DestructibleHazard& d = Make();
  BaseMesh* pMesh = d.GetMesh();
  ASSERT_TRUE(pMesh && pMesh->m_pMesh);
  BallAt(XVector3{kAtX - 30.0f, kAtY, 0.0f});
  Collide(d);
  ASSERT_EQ(d.GetState(), DestructibleHazard::kExploding);
  EXPECT_FALSE(VolumeOn(d)) << "off from the moment it starts to explode";
  EXPECT_EQ(pMesh->GetCurrentAnim(), pMesh->GetAnimID("Explode"));
  Collide(d);
  EXPECT_EQ(Boulders(), 1u) << "a second contact does nothing";
  uint32_t t = 16;
  // The clip lasts 750 ms, so the block must still be exploding at every step up to 720. The next
  // loop carries on from 736 and allows until 896 for it to go.
  for (; t <= 720; t += 16) {
    Step(d, t);
    ASSERT_EQ(d.GetState(), DestructibleHazard::kExploding) << t;
  }
  for (; t < 900 && d.GetState() != DestructibleHazard::kGone; t += 16) Step(d, t);
  EXPECT_EQ(d.GetState(), DestructibleHazard::kGone);
  EXPECT_TRUE(d.IsSuspended());
  // A simulated ball never breaks a block.
  DestructibleHazard& other = Make();
  // The flag stays on the ball, so this case comes last.
  m_pBall->m_uRoundFlags |= Round::kSimulation;
  Collide(other);
  m_pBall->SetPosition(XVector3{kAtX, kAtY, 0.0f}, true);
  Step(other, 16);
  EXPECT_EQ(other.GetState(), DestructibleHazard::kIntact);
}

TEST_F(DestructibleHazardTest, ItTakesTheResponseOfTheCoursesFirstStoneSurface) {
  RuvaCourseCatalogue::CourseInfo* pCourse = m_pData->GetCourseInfo(CommonGameData::GetCurrentCourse());
  ASSERT_NE(pCourse, nullptr);
  // Clears every surface type first, so that the loaded course cannot supply a stone surface and
  // the defaults show.
  for (RuvaCourseCatalogue::CollisionTypes& type : pCourse->m_CollisionTypes) type.m_LandscapeType = 0;
  DestructibleHazard& plain = Make();
  EXPECT_EQ(plain.m_fRestitution, 1.0f);
  EXPECT_EQ(plain.m_fFriction, 0.0f);
  pCourse->m_CollisionTypes[5] = {};
  pCourse->m_CollisionTypes[5].m_LandscapeType = DestructibleHazard::kStoneSurface;
  pCourse->m_CollisionTypes[5].m_CollisionFriction = 0.3f;
  pCourse->m_CollisionTypes[5].m_CollisionRestitution = 0.6f;
  // A second stone surface with friction 0.9: the expected 0.3 shows that the lower index, 5,
  // wins.
  pCourse->m_CollisionTypes[9].m_LandscapeType = DestructibleHazard::kStoneSurface;
  pCourse->m_CollisionTypes[9].m_CollisionFriction = 0.9f;
  DestructibleHazard& stone = Make();
  EXPECT_EQ(stone.m_fRestitution, 0.6f);
  EXPECT_EQ(stone.m_fFriction, 0.3f);
  EXPECT_NEAR(stone.GetScanRange(), 19.8f, 0.005f);
  EXPECT_EQ(stone.GetTotalRange(), 0.0f);
}

TEST_F(DestructibleHazardTest, TheRecordIsTheStateThenTheHazardAndRestoresChecked) {
  DestructibleHazard& d = Make();
  // The ball sits at the block's centre without meeting its class, so one step shatters it and the
  // record holds a state other than intact.
  BallAt(XVector3{kAtX, kAtY, 0.0f});
  m_pBall->DisableCollisions(DestructibleHazard::kCollisionClass);
  Step(d, 16);
  const std::vector<uint8_t> bytes = Record(d);
  ASSERT_EQ(bytes.size(), 205u);
  EXPECT_EQ(WordAt(bytes, 0), (uint32_t)DestructibleHazard::kExploding);
  DestructibleHazard& other = Make();
  ASSERT_TRUE(Restore(other, bytes));
  EXPECT_EQ(Record(other), bytes);
  // Only the first byte, part of the state word, is changed, so each refusal is due to the state
  // alone.
  for (const uint8_t state : {0, 3, 4, 16}) {
    std::vector<uint8_t> bad = bytes;
    bad[0] = state;
    EXPECT_FALSE(Restore(other, bad)) << (int)state;
  }
  // A refused restore must leave the block as it was, still matching the last good record.
  EXPECT_EQ(Record(other), bytes);
}

}  // namespace destructiblehazardtest
