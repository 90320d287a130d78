// The course kinds over real meshes: a collected pickup stays in the world
// until its "Activate" clip has played, a single-player mine until its
// blast cloud's "Go" has; and a snapshot restored into a pickup, a mine or
// a switch gives back the bytes it was taken from without a draw from the
// logic stream, so that a restored game plays on as the saved one did.
#include <functional>
#include <initializer_list>

#include "CourseKindsTestSupport.h"
#include "course/MineHazard.h"
#include "course/PickupHazard.h"
#include "course/PowerSwitch.h"
#include "visuals/BaseMesh.h"

namespace coursekindsmeshtest {

using coursekinds::KindsFixture;

constexpr float kAtX = 100.0f, kAtY = 50.0f;
constexpr unsigned char kPickupScene = 6;

class CourseKindsMeshTest : public KindsFixture {
 protected:
  void SetUp() override {
    KindsFixture::SetUp();
    LoadMesh("Coin", {{"Loop", 1.0f}, {"Activate", 0.5f}}, kPickupScene);
    LoadMesh("Landmine", {{"Wanim", 0.5f}, {"MineFlash", 0.5f}});
    LoadMesh("MineBoom", {{"Go", 1.0f}});
    LoadMesh("Switch", {{"On", 0.5f}, {"Off", 0.5f}});
  }
  void TearDown() override {
    for (ZymPtr<CollidableEntity>& p : m_Made) p->CleanUp();
    m_Made.clear();
    KindsFixture::TearDown();
  }
  template <class T>
  T& Keep(ZymPtr<T> p) {
    m_Made.push_back(ZymPtr<CollidableEntity>(p.Get()));
    return *p;
  }
  PickupHazard& MakeCoin() {
    ZymPtr<PickupHazard> p = ZymCreate<PickupHazard>();
    p->SetPickupData(PickupHazard::kCoin, true, 1, 10);
    golftest::Quiet([&] { p->Initialize(); });
    p->SetPosition(kAtX, kAtY, true);
    p->SetHome(XVector3{kAtX, kAtY, 0.0f});
    p->SetTotalRange(5.0f);
    return Keep(p);
  }
  MineHazard& MakeMine(uint32_t fuse) {
    ZymPtr<MineHazard> p = ZymCreate<MineHazard>();
    golftest::Quiet([&] { p->Initialize(); });
    p->SetPosition(kAtX, kAtY, true);
    p->m_fGravityFactor = 0.0f;
    p->SetScanRange(10.0f);
    p->SetStrength(300.0f);
    p->SetTimer(fuse);
    p->TurnStarted();
    return Keep(p);
  }
  // One logic step of the object and then of its meshes, as the task tree
  // runs them.
  void Step(CollidableEntity& object, std::initializer_list<BaseMesh*> meshes, uint32_t time) {
    golftest::Quiet([&] {
      object.LogicUpdate(time);
      for (BaseMesh* p : meshes)
        if (p) p->LogicUpdate(time);
    });
  }
  // Records the object and its meshes, restores them in place with the
  // object's post-restore step, and expects the same bytes back and no
  // draw from the logic stream.
  void ExpectRestoreKeepsBytes(CollidableEntity& object, std::initializer_list<BaseMesh*> meshes, const char* pWhat) {
    std::vector<std::vector<uint8_t>> before = {Record(object)};
    for (BaseMesh* p : meshes) before.push_back(Record(*p));
    const XRandom::State_t stream = XApp::SSRGetLogicalState();
    // As the task manager restores a tree: every task's pre-restore step,
    // the records, then every post-restore step (the object's own calls
    // its meshes').
    object.PreRestoreSnapshot();
    for (BaseMesh* p : meshes) p->PreRestoreSnapshot();
    ASSERT_TRUE(Restore(object, before[0])) << pWhat;
    size_t i = 1;
    for (BaseMesh* p : meshes) ASSERT_TRUE(Restore(*p, before[i++])) << pWhat;
    golftest::Quiet([&] { object.PostRestoreSnapshot(); });
    std::vector<std::vector<uint8_t>> after = {Record(object)};
    for (BaseMesh* p : meshes) after.push_back(Record(*p));
    EXPECT_EQ(after, before) << pWhat;
    const uint32_t next = XApp::SSRLogicalRand();
    XApp::SSRSetLogicalState(stream);
    EXPECT_EQ(next, XApp::SSRLogicalRand()) << pWhat << ": the restore drew from the logic stream";
  }
  std::vector<ZymPtr<CollidableEntity>> m_Made;
};

TEST_F(CourseKindsMeshTest, ACollectedPickupStaysUntilItsCollectionHasPlayed) {
  PickupHazard& coin = MakeCoin();
  BaseMesh* pMesh = coin.GetMesh();
  ASSERT_TRUE(pMesh && pMesh->m_pMesh) << "the coin's mesh is made";
  EXPECT_EQ(pMesh->GetCurrentAnim(), pMesh->GetAnimID("Loop"));
  BallAt(XVector3{kAtX, kAtY, 0.0f});
  // Collected at the first step; "Activate" lasts 500 ms.
  Step(coin, {pMesh}, 16);
  ASSERT_TRUE(coin.IsCollected());
  EXPECT_EQ(pMesh->GetCurrentAnim(), pMesh->GetAnimID("Activate"));
  uint32_t t = 32;
  for (; t <= 16 + 480; t += 16) {
    Step(coin, {pMesh}, t);
    ASSERT_TRUE(coin.IsPresent()) << t;
  }
  for (; t < 16 + 600 && coin.IsPresent(); t += 16) Step(coin, {pMesh}, t);
  EXPECT_FALSE(coin.IsPresent()) << "gone once Activate ended";
}

TEST_F(CourseKindsMeshTest, ASinglePlayerMineWaitsForItsBlastCloud) {
  MineHazard& mine = MakeMine(0);
  BaseMesh* pBoom = mine.GetBoomMesh();
  ASSERT_TRUE(pBoom && pBoom->m_pMesh);
  BallAt(XVector3{kAtX + 3.0f, kAtY, 0.0f});
  // Off at the first step; "Go" lasts a second.
  Step(mine, {mine.GetMesh(), pBoom}, 16);
  ASSERT_EQ(mine.GetState(), MineHazard::kDetonated);
  EXPECT_EQ(pBoom->GetCurrentAnim(), pBoom->GetAnimID("Go"));
  uint32_t t = 32;
  for (; t <= 16 + 980; t += 16) {
    Step(mine, {mine.GetMesh(), pBoom}, t);
    ASSERT_FALSE(mine.IsSuspended()) << t;
  }
  for (; t < 16 + 1100 && !mine.IsSuspended(); t += 16) Step(mine, {mine.GetMesh(), pBoom}, t);
  EXPECT_TRUE(mine.IsSuspended()) << "out of play once Go has played";
}

TEST_F(CourseKindsMeshTest, ARestoreGivesBackTheSavedBytesWithoutADraw) {
  PickupHazard& coin = MakeCoin();
  ExpectRestoreKeepsBytes(coin, {coin.GetMesh()}, "a floating coin");
  BallAt(XVector3{kAtX, kAtY, 0.0f});
  Step(coin, {coin.GetMesh()}, 16);
  Step(coin, {coin.GetMesh()}, 32);
  ExpectRestoreKeepsBytes(coin, {coin.GetMesh()}, "a coin playing its collection");

  MineHazard& armed = MakeMine(3000);
  ExpectRestoreKeepsBytes(armed, {armed.GetMesh(), armed.GetBoomMesh()}, "an armed mine");
  Step(armed, {armed.GetMesh(), armed.GetBoomMesh()}, 16);
  ASSERT_EQ(armed.GetState(), MineHazard::kFuseBurning);
  Step(armed, {armed.GetMesh(), armed.GetBoomMesh()}, 32);
  ExpectRestoreKeepsBytes(armed, {armed.GetMesh(), armed.GetBoomMesh()}, "a mine with its fuse burning");

  ZymPtr<PowerSwitch> pSwitch = ZymCreate<PowerSwitch>();
  golftest::Quiet([&] { pSwitch->Initialize(); });
  PowerSwitch& s = Keep(pSwitch);
  s.PowerOn();
  for (uint32_t t = 16; t < 1000; t += 16) Step(s, {s.GetMesh()}, t);
  ExpectRestoreKeepsBytes(s, {s.GetMesh()}, "a powered switch");
}

}  // namespace coursekindsmeshtest
