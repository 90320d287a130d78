// The gravestone: hidden and without collision until it is put up; its mesh
// is "G5" whatever the grave type and however often it is set; a hard
// landing knocks (once while the knock plays), a soft one does not; taken
// down it is parked, collides with nothing and answers that it is not up;
// dropped into water it splashes once, in the step it crosses the level;
// its record is the body's alone.
#include <cstring>

#include "CourseKindsTestSupport.h"
#include "backdrop/WaterMan.h"
#include "course/Gravestone.h"
#include "physics/CollisionVolume.h"
#include "sound/BaseSound.h"
#include "visuals/BaseMesh.h"

namespace gravestonetest {

using coursekinds::KindsFixture;

class GravestoneTest : public KindsFixture {
 protected:
  void SetUp() override {
    KindsFixture::SetUp();
    LoadMesh("G5", {{"GraveBob", 1.0f}}, 7);
    m_pGrave = ZymCreate<Gravestone>();
    golftest::Quiet([&] { m_pGrave->Initialize(); });
  }
  void TearDown() override {
    m_pGrave->CleanUp();
    m_pGrave = nullptr;
    KindsFixture::TearDown();
  }
  bool VolumeOn() {
    const CollisionVolume* p = m_pGrave->GetCollisionVolume();
    return p && (p->m_uFlags & CollisionVolume::kEnabled);
  }
  ZymPtr<Gravestone> m_pGrave;
};

TEST_F(GravestoneTest, ItIsHiddenUntilPutUpAndParkedWhenTakenDown) {
  EXPECT_FALSE(m_pGrave->IsCreated());
  EXPECT_FALSE(VolumeOn());
  EXPECT_EQ(m_pGrave->GetNumber(), -1);
  EXPECT_EQ(m_pGrave->GetCollisionClass(), Gravestone::kCollisionClass);
  for (uint32_t type : {0u, 5u, 0xFFFFFFFFu}) {
    m_pGrave->SetGraveType(type);
    EXPECT_STREQ(m_pGrave->GetMesh()->GetName(), "G5") << type;
  }
  m_pGrave->CreateGravestone();
  m_pGrave->SetPosition(XVector3{40.0f, 30.0f, 0.0f}, true);
  EXPECT_TRUE(m_pGrave->IsCreated());
  EXPECT_TRUE(VolumeOn());
  EXPECT_EQ(m_pGrave->GetMesh()->GetCurrentAnim(), m_pGrave->GetMesh()->GetAnimID("GraveBob"));
  m_pGrave->RemoveGravestone();
  EXPECT_FALSE(m_pGrave->IsCreated());
  EXPECT_FALSE(VolumeOn());
  EXPECT_EQ(m_pGrave->GetPosition().x, Gravestone::kParkedXY);
  EXPECT_EQ(m_pGrave->GetPosition().y, Gravestone::kParkedXY);
  // The volume stays where the gravestone stood.
  EXPECT_EQ(m_pGrave->GetCollisionVolume()->m_vCentre.x, 40.0f);
}

TEST_F(GravestoneTest, OnlyAHardLandingKnocks) {
  const struct {
    const char* pWhat;
    XVector3 velocity, normal;
    bool bKnock;
  } cases[] = {
      {"soft landing", {0.0f, -100.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, false},
      {"hard landing", {0.0f, -100.5f, 0.0f}, {0.0f, 1.0f, 0.0f}, true},
      {"fast but sideways", {-300.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, false},
      {"hard into a wall", {-150.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, true},
  };
  for (const auto& k : cases) {
    BaseSound* pKnock = m_pGrave->GetImpactSound();
    ASSERT_NE(pKnock, nullptr);
    pKnock->m_bPlaying = 0;
    golftest::Quiet([&] { m_pGrave->CollisionEvent(nullptr, k.velocity, k.normal, nullptr); });
    EXPECT_EQ(pKnock->m_bPlaying != 0, k.bKnock) << k.pWhat;
  }
}

TEST_F(GravestoneTest, ItSplashesOnceInTheStepItSinksBelowTheWater) {
  ZymPtr<WaterMan> pWater = ZymCreate<WaterMan>();
  pWater->SetWaterLevel(20.0f);
  m_pGrave->SetGraveType(0);
  m_pGrave->CreateGravestone();
  m_pGrave->SetPosition(XVector3{40.0f, 30.0f, 0.0f}, true);
  // The splash's sound is chosen by a logic draw: the stream moves only in
  // the step that splashes.
  uint32_t splashes = 0, crossedAt = 0, splashedAt = 0;
  for (uint32_t t = 16; t <= 16 * 200 && m_pGrave->GetPosition().y > -50.0f; t += 16) {
    const XRandom::State_t before = XApp::SSRGetLogicalState();
    const float y = m_pGrave->GetPosition().y;
    golftest::Quiet([&] { m_pGrave->LogicUpdate(t); });
    if (y >= 20.0f && m_pGrave->GetPosition().y < 20.0f) crossedAt = t;
    const XRandom::State_t after = XApp::SSRGetLogicalState();
    if (std::memcmp(&before, &after, sizeof(before)) != 0) {
      ++splashes;
      splashedAt = t;
    }
  }
  EXPECT_EQ(splashes, 1u);
  EXPECT_NE(crossedAt, 0u);
  EXPECT_EQ(splashedAt, crossedAt);
}

TEST_F(GravestoneTest, ItsRecordIsTheBodysAlone) {
  m_pGrave->SetNumber(4);
  EXPECT_EQ(m_pGrave->GetDataSize(), CollidableEntity::kRecordSize + 1);
  EXPECT_EQ(Record(*m_pGrave).size(), 137u);
}

}  // namespace gravestonetest
