// The creature thrown and sliding on a fixture landscape of flat ground:
// the blast, the blasted landing that turns into a slide or not, the slide's
// length, deceleration and land friction, pushes into slides, overlap marks
// and the slide fields of the snapshot.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "XBase/Vezed.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "game/visuals/VisualsTestSupport.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "visuals/BaseMesh.h"

using namespace vistest;

namespace blasttest {

constexpr int32_t kGroundRow = 200;
constexpr float kUnit = 0.24f;

class PlobBlastTest : public VisualsFixture {
 protected:
  void SetUp() override {
    VisualsFixture::SetUp();
    LoadMesh("flimzo", {{"Base", 1.0f}, {"Skid", 1.0f}, {"Fall3", 1.0f}});
    m_pData = std::make_unique<CommonGameData>();
    m_pScheme = ZymCreate<SchemeData>();
    CommonGameData::SetScheme(m_pScheme.Get());
    m_pCollisions = ZymCreate<CollisionMan>();
    m_pCollisions->Initialize();
    m_pLand = ZymCreate<LandscapeMan>();
    BaseLandscape& land = m_pLand->GetLandscape();
    land.SetBaseWorldUnitsPerPixel(kUnit);
    Logged([&] { ASSERT_TRUE(land.CreateBlankLandscape(512, 256, false, XColor4ub{0, 0, 0, 0})); });
    const XColor4ub earth = {90, 60, 30, 255};
    for (int32_t row = kGroundRow; row < 256; ++row)
      for (int32_t x = 0; x < 512; ++x) land.SetPixel(x, row, earth);
    for (uint32_t i = 0; i < 9; ++i) land.UpdateCollisionMap();
    m_fGroundY = land.PixelToWorldY(kGroundRow);
    m_pPlobs = ZymCreate<PlobMan>();
    m_pPlobs->Initialize();
  }
  void TearDown() override {
    m_pPlobs->CleanUp();
    m_pPlobs = nullptr;
    m_pLand = nullptr;
    m_pCollisions = nullptr;
    m_pScheme = nullptr;
    m_pData.reset();
    VisualsFixture::TearDown();
  }
  // An active creature of the manager's table, standing on the ground at x.
  Plob* Standing(float x, uint32_t state) {
    Plob* p = m_pPlobs->CreateDummyPlob();
    if (!p) return nullptr;
    p->SetActive(true);
    p->SetPosition(x, StandingY(), true);
    p->ChangePlobState(state);
    return p;
  }
  float StandingY() const { return m_fGroundY + 1.001f * kUnit; }

  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<SchemeData> m_pScheme;
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<LandscapeMan> m_pLand;
  ZymPtr<PlobMan> m_pPlobs;
  float m_fGroundY = 0.0f;
};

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
  const Case cases[] = {
      {"straight down", 0.0f, -50.0f, false},
      {"diagonal", 40.0f, -40.0f, false},
      {"glancing right", 100.0f, -10.0f, true},
      {"glancing left", -100.0f, -10.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_pPlobs->RemoveDummyPlobs();
    Plob* p = Standing(30.0f, Plob::Blasted);
    ASSERT_TRUE(p);
    p->SetPosition(30.0f, StandingY() + 0.5f, true);
    p->SetVelocity(c.vx, c.vy, false);
    p->UpdateState(0);
    if (c.bSlides) {
      ASSERT_EQ(p->m_eState, (uint32_t)Plob::Sliding);
      EXPECT_EQ(p->m_fWalkSpeed, c.vx * m_pPlobs->GetTweaks().m_fSlideBlastedSpeedCoef);
      EXPECT_EQ(p->m_uSlideSteps, 5u);
      EXPECT_EQ(p->m_eFacing, c.vx > 0.0f ? 1u : 0u);
      EXPECT_EQ(p->GetMesh()->GetCurrentAnim(), p->GetMesh()->GetAnimID("Skid"));
    } else {
      EXPECT_EQ(p->m_eState, (uint32_t)Plob::Blasted);
    }
  }
}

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
  EXPECT_GT(p->m_fWalkSpeed, 1.0f);
  p->UpdateState(151 * 16);
  EXPECT_EQ(p->m_eState, (uint32_t)Plob::Idle);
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
  for (const Case& c : {Case{0.02f, 1.0f}, Case{land.GetLowLandFriction(), 0.25f},
                        Case{land.GetHighLandFriction(), 3.0f}, Case{0.39f, 1.0f}}) {
    SCOPED_TRACE(c.friction);
    land.SetSurfaceFriction(c.friction);
    m_pPlobs->RemoveDummyPlobs();
    Plob* p = Standing(30.0f, Plob::Idle);
    p->StartSliding(-40.0f);
    for (uint32_t step = 1; step <= 10; ++step) p->UpdateState(step * 16);
    ASSERT_EQ(p->m_eState, (uint32_t)Plob::Sliding);
    EXPECT_NEAR(p->m_fWalkSpeed, -40.0f + 10.0f * (decel * c.factor * 0.016f), 1e-3);
  }
  // The speed stops at 0 rather than crossing it, and the slide then ends.
  land.SetSurfaceFriction(0.02f);
  m_pPlobs->RemoveDummyPlobs();
  Plob* p = Standing(30.0f, Plob::Idle);
  p->StartSliding(0.1f);
  p->UpdateState(16);
  EXPECT_EQ(p->m_fWalkSpeed, 0.0f);
  p->UpdateState(32);
  EXPECT_EQ(p->m_eState, (uint32_t)Plob::Idle);
}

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
    EXPECT_EQ(p->m_uSlideStepsSinceBounce, 0u);
  }
  p->UpdateState(16);
  EXPECT_EQ(p->m_eState, (uint32_t)Plob::Idle);
}

TEST_F(PlobBlastTest, PushesTheCreaturesAhead) {
  struct Case {
    const char* name;
    float dx, dy;
    bool bIgnoreAngle, bPushed;
  };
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
    other->SetPosition(30.0f + c.dx, StandingY() + c.dy, true);
    pusher->SetVelocity(10.0f, -5.0f, false);
    pusher->MakeNearbyPlobsSlide(10.0f, 7.0f, c.bIgnoreAngle);
    EXPECT_EQ(other->m_eState == Plob::Sliding, c.bPushed);
    if (c.bPushed) {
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

TEST_F(PlobBlastTest, OverlappingCreaturesAreMarkedUntilApart) {
  Plob* a = Standing(30.0f, Plob::Idle);
  Plob* b = Standing(33.0f, Plob::Idle);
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
  a->LogicUpdate(16);
  EXPECT_FALSE(a->m_uFlags & Plob::kFlagContention);
  EXPECT_FALSE(a->CheckForPlobContention());
}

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
  size_t at = 0;
  for (; at + 4 <= 704; ++at)
    if (std::memcmp(bytes.data() + at, &x, 4) == 0) break;
  ASSERT_LT(at + 36, 704u);
  struct Bad {
    size_t offset;
    uint8_t value;
  };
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
    EXPECT_EQ(r->m_uSlideSteps, 0u);
  }
}

}  // namespace blasttest
