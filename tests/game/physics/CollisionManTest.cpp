// The collision manager's table and queries: random adds, removes, suspends
// and activations keep the live records first and every owner told its
// index, and the owner table refuses the game's 393rd volume; the snapshot's
// layout, its byte-identical restore and the refusal of damaged ones, with
// the body's block; the sphere query's list; rays through land and circles
// with the exclusion masks; and heights over land and bodies.
#include <cmath>
#include <random>
#include <string>

#include "PhysicsTestSupport.h"

namespace {

using physicstest::FloatAt;
using physicstest::PhysicsTest;
using physicstest::ProbeBody;
using physicstest::U32At;

// ---- The manager's table ---------------------------------------------------

TEST_F(PhysicsTest, RandomOperationsKeepThePartitionAndTheOwners) {
  std::mt19937 random(35);
  std::vector<ProbeBody*> withVolume;
  auto check = [&] {
    ASSERT_EQ(m_pMan->GetNumVolumes(), withVolume.size());
    for (uint32_t i = 0; i < m_pMan->GetNumVolumes(); ++i)
      ASSERT_EQ(m_pMan->GetCollisionVolume(i)->IsLive(), (int32_t)i <= m_pMan->GetLastActive()) << i;
    for (ProbeBody* p : withVolume) {
      ASSERT_GE(p->GetCollisionVolumeId(), 0);
      ASSERT_EQ(m_pMan->GetOwner(p->GetCollisionVolume()->m_iOwner), p);
    }
  };
  for (int op = 0; op < 3000 && m_pMan->GetNumOwners() < CollisionMan::kMaxVolumes; ++op) {
    const uint32_t what = random() % 5;
    if (what == 0 || withVolume.empty()) {
      ProbeBody* p = Body(0.0f, 0.0f, 1.0f, 1.0f, 0x4, 0x1, false);
      if (random() % 3 == 0) p->Suspend();
      CollisionVolume v;
      v.m_fHalfWidth = v.m_fHalfHeight = 1.0f;
      p->AddCollisionVolume(v);
      withVolume.push_back(p);
    } else {
      const size_t k = random() % withVolume.size();
      ProbeBody* p = withVolume[k];
      if (what == 1) {
        p->CleanUp();
        EXPECT_EQ(p->GetCollisionVolumeId(), -1);
        withVolume.erase(withVolume.begin() + (ptrdiff_t)k);
      } else if (what == 2) {
        p->Suspend();
      } else if (what == 3) {
        p->Activate();
      } else {
        p->SetCollisionVolumeActive(random() % 2 == 0);
      }
    }
    check();
    if (HasFatalFailure()) return;
  }
  // The owner table only grows: the 393rd volume of the game is refused.
  EXPECT_EQ(m_pMan->GetNumOwners(), CollisionMan::kMaxVolumes);
  ProbeBody* late = Body(0.0f, 0.0f, 1.0f, 1.0f, 0, 0, false);
  std::string log = landtest::Logged([&] { EXPECT_EQ(late->AddCollisionVolume(CollisionVolume{}), -1); });
  EXPECT_NE(log.find("owner indices"), std::string::npos);
}

TEST_F(PhysicsTest, ABodyDroppedWithoutItsCleanUpLeavesNothingBehind) {
  // Three bodies with live records; the middle one goes without its
  // clean-up. Its record leaves the table, its owner index names no body,
  // and later moves of records reach only the living.
  ProbeBody* a = Body(0.0f, 0.0f, 1.0f, 1.0f, 0x4, 0x1);
  ZymPtr<ProbeBody> b = ZymCreate<ProbeBody>();
  b->Initialize();
  CollisionVolume v;
  v.m_fHalfWidth = v.m_fHalfHeight = 1.0f;
  ASSERT_GE(b->AddCollisionVolume(v), 0);
  ProbeBody* c = Body(5.0f, 0.0f, 1.0f, 1.0f, 0x4, 0x1);
  const int32_t owner = b->GetCollisionVolume()->m_iOwner;
  m_pMan->IgnoreEntity(b.Get());
  ASSERT_EQ(m_pMan->GetIgnoredOwner(), owner);
  ASSERT_EQ(m_pMan->GetNumVolumes(), 3u);
  b = nullptr;
  EXPECT_EQ(m_pMan->GetNumVolumes(), 2u);
  EXPECT_EQ(m_pMan->GetLastActive(), 1);
  EXPECT_EQ(m_pMan->GetOwner(owner), nullptr);
  EXPECT_EQ(m_pMan->GetIgnoredOwner(), -1);
  for (ProbeBody* p : {a, c})
    EXPECT_EQ(m_pMan->GetOwner(m_pMan->GetCollisionVolume(p->GetCollisionVolumeId())->m_iOwner), p);
  // Moves after it tell the living owners their new places.
  a->CleanUp();
  EXPECT_EQ(c->GetCollisionVolumeId(), 0);
  EXPECT_EQ(m_pMan->GetOwner(m_pMan->GetCollisionVolume(0)->m_iOwner), c);
}

TEST_F(PhysicsTest, SnapshotLayoutRestoreAndRefusal) {
  ProbeBody* a = Body(1.0f, 2.0f, 3.0f, 4.0f, 0x4, 0x3FF9FFB);
  Body(5.0f, 6.0f, 1.0f, 1.0f, 0x8, 0x1)->Suspend();
  m_pMan->SetGravity(XVector3{0.0f, -66.0f, 0.0f});
  const std::vector<uint8_t> bytes = Snapshot();
  ASSERT_EQ(bytes.size(), 20405u);
  EXPECT_EQ(U32At(bytes, 0), 2u);
  EXPECT_EQ(U32At(bytes, 4), 0u);
  EXPECT_EQ(FloatAt(bytes, 12), -66.0f);
  const size_t r0 = 20 + 52 * (size_t)a->GetCollisionVolumeId();
  EXPECT_EQ(U32At(bytes, r0), (uint32_t)a->GetCollisionVolume()->m_iOwner);
  EXPECT_EQ(U32At(bytes, r0 + 4), 0x4u);
  EXPECT_EQ(U32At(bytes, r0 + 8), 0x3FF9FFBu);
  EXPECT_EQ(FloatAt(bytes, r0 + 12), 1.0f);
  EXPECT_EQ(FloatAt(bytes, r0 + 36), 5.0f);  // radius of a 3 x 4 box
  EXPECT_EQ(FloatAt(bytes, r0 + 40), 3.0f);
  EXPECT_EQ(U32At(bytes, r0 + 48), 1u);
  EXPECT_EQ(U32At(bytes, 20 + 52 + 48), 0x3u);  // the suspended record's flags
  EXPECT_EQ(bytes[20404], 0);

  ZymPtr<CollisionMan> pOther(ZymCreate<CollisionMan>());
  pOther->Initialize();
  for (bool bApply : {false, true}) {
    SnapshotReader in(bytes.data(), (uint32_t)bytes.size(), bApply);
    EXPECT_EQ(pOther->RestoreFrom(in), 20405u);
    EXPECT_FALSE(in.IsFailed());
  }
  std::vector<uint8_t> again(20405);
  SnapshotWriter out(again.data(), 20405);
  pOther->SnapshotTo(out);
  EXPECT_EQ(again, bytes);

  // Damaged snapshots: a count beyond the table, a live index beyond the
  // count, a record whose flags break the partition, an owner beyond the
  // table.
  struct Damage {
    size_t at;
    uint32_t value;
  } damages[] = {{0, 393}, {4, 2}, {20 + 52 + 48, 1}, {20, 392}};
  for (const Damage& d : damages) {
    std::vector<uint8_t> bad = bytes;
    for (int i = 0; i < 4; ++i) bad[d.at + i] = (uint8_t)(d.value >> (8 * i));
    SnapshotReader in(bad.data(), (uint32_t)bad.size(), false);
    pOther->RestoreFrom(in);
    EXPECT_TRUE(in.IsFailed()) << d.at;
  }

  // The body's block: 137 bytes, restored byte-identical.
  std::vector<uint8_t> body(a->GetDataSize());
  ASSERT_EQ(body.size(), 137u);
  SnapshotWriter bodyOut(body.data(), 137);
  a->SnapshotTo(bodyOut);
  EXPECT_EQ(FloatAt(body, 20), 1.0f);
  EXPECT_EQ(U32At(body, 128), (uint32_t)a->GetCollisionVolumeId());
  ProbeBody* c = Body(0.0f, 0.0f, 1.0f, 1.0f, 0, 0, false);
  for (bool bApply : {false, true}) {
    SnapshotReader in(body.data(), 137, bApply);
    EXPECT_EQ(c->RestoreFrom(in), 137u);
  }
  std::vector<uint8_t> body2(137);
  SnapshotWriter bodyOut2(body2.data(), 137);
  c->SnapshotTo(bodyOut2);
  EXPECT_EQ(body2, body);
}

// ---- Queries -----------------------------------------------------------------

TEST_F(PhysicsTest, SphereCheckListsOwnersOnceAndStopsAt196) {
  uint32_t count = 99;
  EXPECT_EQ(m_pMan->SphereCheck(XVector3{0.0f, 0.0f, 0.0f}, 1.0f, nullptr, count, 0), nullptr);
  EXPECT_EQ(count, 0u);
  ProbeBody* a = Body(10.0f, 0.0f, 1.0f, 1.0f, 0x4, 0x1);
  CollisionVolume second = *a->GetCollisionVolume();
  m_pMan->AddCollisionVolume(second);  // a second record of the same owner
  Body(12.0f, 0.0f, 1.0f, 1.0f, 0x8, 0x1);
  CollidableEntity** pHits = m_pMan->SphereCheck(XVector3{10.0f, 0.0f, 0.0f}, 1.0f, nullptr, count, 0);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(pHits[0], a);
  EXPECT_EQ(m_pMan->SphereCheck(XVector3{10.0f, 0.0f, 0.0f}, 1.0f, a, count, 0x8), nullptr);
  for (int i = 0; i < 250; ++i) Body(0.0f, 0.0f, 1.0f, 1.0f, 0x4, 0x1);
  m_pMan->SphereCheck(XVector3{0.0f, 0.0f, 0.0f}, 1.0f, nullptr, count, 0);
  EXPECT_EQ(count, CollisionMan::kMaxSphereHits);
}

TEST_F(PhysicsTest, RayAndHeightChecks) {
  BaseLandscape& land = MakeLand(200);  // ground top at world y = 55 x 0.24
  const float ground = land.PixelToWorldY(200);
  Body(40.0f, 30.0f, 2.0f, 2.0f, 0x8, CollisionMan::kMaskEverything);
  CollidableEntity* pFound = nullptr;

  // From inside the circle (radius sqrt 8) the far crossing is reported.
  XVector3 end = {60.0f, 30.0f, 0.0f};
  EXPECT_TRUE(m_pMan->RayCheck(XVector3{40.0f, 30.0f, 0.0f}, end, nullptr, 0, &pFound));
  EXPECT_EQ(pFound, m_Bodies[0].Get());
  EXPECT_NEAR(end.x, 40.0 + std::sqrt(8.0), 1e-4);
  // Land only, nothing, and a ray of no length.
  XVector3 down = {40.0f, 0.0f, 0.0f};
  EXPECT_TRUE(m_pMan->RayCheck(XVector3{40.0f, 35.0f, 0.0f}, down, nullptr, 0xFFFFFFFEu, &pFound));
  EXPECT_EQ(pFound, nullptr);
  EXPECT_NEAR(down.y, ground, 0.5);
  XVector3 none = {40.0f, 0.0f, 0.0f};
  EXPECT_FALSE(m_pMan->RayCheck(XVector3{40.0f, 35.0f, 0.0f}, none, nullptr, 0xFFFFFFFFu, &pFound));
  XVector3 point = {40.0f, 30.0f, 0.0f};
  EXPECT_FALSE(m_pMan->RayCheck(XVector3{40.0f, 30.0f, 0.0f}, point, nullptr, 0, &pFound));

  // Heights: land, the crate's top, inside the crate, nothing in range.
  EXPECT_NEAR(m_pMan->HeightCheck(XVector3{80.0f, 40.0f, 0.0f}, 100.0f, nullptr, 0, false, &pFound), ground, 0.3);
  EXPECT_FLOAT_EQ(m_pMan->HeightCheck(XVector3{40.0f, 40.0f, 0.0f}, 100.0f, nullptr, 0, false, &pFound), 32.0f);
  EXPECT_EQ(pFound, m_Bodies[0].Get());
  EXPECT_FLOAT_EQ(m_pMan->HeightCheck(XVector3{40.5f, 31.0f, 0.0f}, 100.0f, nullptr, 0, false, &pFound), 31.0f);
  EXPECT_EQ(m_pMan->HeightCheck(XVector3{80.0f, 40.0f, 0.0f}, 5.0f, nullptr, 0, false, &pFound), -1.0f);
}

}  // namespace
