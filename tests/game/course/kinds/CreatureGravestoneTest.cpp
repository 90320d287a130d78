// The creatures' own gravestones: every creature carries one among its
// child tasks, hidden until the creature dies; the course objects' service
// puts it up at the point with the creature's index, where it falls and
// settles; the creatures' neighbours find its creature (a spectator's
// gravestone names none) and take it down; the physics' prod wakes it only
// while it is up and near.
#include <gtest/gtest.h>

#include "XApp/TaskManager.h"
#include "course/CourseObjectsService.h"
#include "course/Gravestone.h"
#include "course/HazardsService.h"
#include "game/base/ScopedGameInterface.h"
#include "game/creatures/CreatureWorldTestSupport.h"
#include "game/golf/GolfTestSupport.h"
#include "physics/CollisionVolume.h"

namespace creaturegravestonetest {

class CreatureGravestoneTest : public creaturetest::CreatureWorldFixture {
 protected:
  void SetUp() override {
    SetUpWorld({}, true);
    LoadMesh("G5", {{"GraveBob", 1.0f}}, 7);
    m_uSavedPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    m_pCollisions->SetGravity(XVector3{0.0f, CollisionMan::GetDefaultGravity(), 0.0f});
    m_pFirst = Standing(20.0f, Plob::Idle);
    m_pSecond = Standing(60.0f, Plob::Idle);
    ASSERT_TRUE(m_pFirst && m_pSecond);
  }
  void TearDown() override {
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedPhase;
    CreatureWorldFixture::TearDown();
  }
  void Fall(Gravestone* p) {
    for (uint32_t i = 0; i < 600 && !p->IsAtRest(); ++i) {
      m_uTime += 16;
      golftest::Quiet([&] { p->LogicUpdate(m_uTime); });
    }
  }
  static bool VolumeOn(Gravestone* p) {
    const CollisionVolume* pVolume = p->GetCollisionVolume();
    return pVolume && (pVolume->m_uFlags & CollisionVolume::kEnabled);
  }

  Plob* m_pFirst = nullptr;
  Plob* m_pSecond = nullptr;
  uint32_t m_uTime = 1000;
  uint32_t m_uSavedPhase = 0;
  ScopedGameInterface<ICourseObjects> m_UseObjects{g_CourseObjects, &CourseObjectsService::Instance()};
};

TEST_F(CreatureGravestoneTest, EachCreatureCarriesAHiddenGravestoneThatRisesWhereItDied) {
  Gravestone* pFirst = Gravestone::FindChildOf(m_pFirst);
  Gravestone* pSecond = Gravestone::FindChildOf(m_pSecond);
  ASSERT_NE(pFirst, nullptr);
  ASSERT_NE(pSecond, nullptr);
  EXPECT_NE(pFirst, pSecond);
  EXPECT_FALSE(pFirst->IsCreated());
  EXPECT_FALSE(VolumeOn(pFirst));

  const uint32_t index = (uint32_t)m_pPlobs->GetPlobIndex(m_pSecond);
  const XVector3 at = {60.0f, m_fGroundY + 15.0f, 0.0f};
  g_CourseObjects->RaiseGravestone(index, 3, at);
  EXPECT_TRUE(pSecond->IsCreated());
  EXPECT_TRUE(VolumeOn(pSecond));
  EXPECT_EQ(pSecond->GetNumber(), (int32_t)index);
  EXPECT_EQ(pSecond->GetPosition().x, at.x);
  EXPECT_EQ(pSecond->GetPosition().y, at.y);
  EXPECT_FALSE(pSecond->IsAtRest());
  // The other creature's stays down.
  EXPECT_FALSE(pFirst->IsCreated());
  Fall(pSecond);
  ASSERT_TRUE(pSecond->IsAtRest());
  EXPECT_NEAR(pSecond->GetPosition().y, m_fGroundY, 1.0f);
  EXPECT_EQ(pSecond->GetPosition().x, at.x);

  // A creature index out of the table puts nothing up.
  g_CourseObjects->RaiseGravestone(m_pPlobs->GetNumPlobs(), 0, at);
  EXPECT_FALSE(pFirst->IsCreated());
}

TEST_F(CreatureGravestoneTest, TheNeighboursFindItsCreatureAndTakeItDown) {
  const uint32_t index = (uint32_t)m_pPlobs->GetPlobIndex(m_pFirst);
  Gravestone* pGrave = Gravestone::FindChildOf(m_pFirst);
  ASSERT_NE(pGrave, nullptr);
  g_CourseObjects->RaiseGravestone(index, 0, XVector3{20.0f, m_fGroundY + 2.0f, 0.0f});
  CourseObjectsService& service = CourseObjectsService::Instance();
  uint32_t plob = 99;
  ASSERT_TRUE(service.GetGravestonePlob(pGrave, plob));
  EXPECT_EQ(plob, index);
  // A spectator's gravestone with the same number, a creature, nothing.
  ZymPtr<Gravestone> pSpectators = ZymCreate<Gravestone>();
  golftest::Quiet([&] { pSpectators->Initialize(); });
  pSpectators->SetNumber((int32_t)index);
  EXPECT_FALSE(service.GetGravestonePlob(pSpectators.Get(), plob));
  EXPECT_FALSE(service.GetGravestonePlob(m_pSecond, plob));
  EXPECT_FALSE(service.GetGravestonePlob(nullptr, plob));
  pSpectators->CleanUp();

  service.RemoveGravestone(pGrave);
  EXPECT_FALSE(pGrave->IsCreated());
  EXPECT_FALSE(VolumeOn(pGrave));
  EXPECT_EQ(pGrave->GetPosition().x, Gravestone::kParkedXY);
  // Other bodies are left alone.
  const XVector3 before = m_pSecond->GetPosition();
  service.RemoveGravestone(m_pSecond);
  EXPECT_EQ(m_pSecond->GetPosition().x, before.x);
}

TEST_F(CreatureGravestoneTest, AProdWakesOnlyARestingGravestoneThatIsUpAndNear) {
  const uint32_t index = (uint32_t)m_pPlobs->GetPlobIndex(m_pFirst);
  Gravestone* pGrave = Gravestone::FindChildOf(m_pFirst);
  ASSERT_NE(pGrave, nullptr);
  HazardsService& hazards = HazardsService::Instance();
  // Down, it is not woken.
  pGrave->SetAtRest(true);
  hazards.ProdNearbyGravestones(pGrave->GetPosition(), 5.0f);
  EXPECT_TRUE(pGrave->IsAtRest());
  g_CourseObjects->RaiseGravestone(index, 0, XVector3{20.0f, m_fGroundY + 2.0f, 0.0f});
  Fall(pGrave);
  ASSERT_TRUE(pGrave->IsAtRest());
  const XVector3 centre = pGrave->GetCollisionVolume()->m_vCentre;
  const float reach = pGrave->GetCollisionVolume()->m_fRadius;
  hazards.ProdNearbyGravestones(XVector3{centre.x + reach + 5.5f, centre.y, 0.0f}, 5.0f);
  EXPECT_TRUE(pGrave->IsAtRest());
  hazards.ProdNearbyGravestones(XVector3{centre.x + reach + 4.5f, centre.y, 0.0f}, 5.0f);
  EXPECT_FALSE(pGrave->IsAtRest());
}

}  // namespace creaturegravestonetest
