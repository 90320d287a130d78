// The entity visuals reached through their interface slot: the replay
// banner made, shown, animated on the step clock and let go as the replay
// manager asks, and the custom-draw hooks registered and bound through the
// slot so that custom-draw nodes are made and drawn.
#include <gtest/gtest.h>

#include "VisualsTestSupport.h"
#include "XS/IXDrawAction.h"
#include "game/base/ScopedGameInterface.h"
#include "shell/api/ApplicationFallback.h"
#include "shell/api/IApplication.h"
#include "visuals/CustomDraw.h"
#include "visuals/EntityVisualsService.h"
#include "visuals/api/IEntityVisuals.h"

namespace {

class FakeApp : public ApplicationFallback {
 public:
  XVector3 GetFrontendCentre() override { return XVector3{12.0f, 34.0f, 0.0f}; }
};

class EntityVisualsServiceTest : public vistest::VisualsFixture {
 protected:
  void TearDown() override {
    EntityVisualsService::Instance().ReleaseReplayBanner();
    vistest::VisualsFixture::TearDown();
  }
  // A step of the task tree: the step clock and the game clock gain 16 ms.
  void Step(BaseMesh* pBanner) {
    m_pTaskMan->m_uStepClock += 16;
    pBanner->LogicUpdate(m_pTaskMan->m_uGameClock);
  }

  FakeApp m_app;
  ScopedGameInterface<IApplication> m_useApp{g_App, &m_app};
  ScopedGameInterface<IEntityVisuals> m_useVisuals{g_Visuals, &EntityVisualsService::Instance()};
};

TEST_F(EntityVisualsServiceTest, ReplayBannerRunsOnTheStepClock) {
  LoadMesh("Replay", {{"Start", 0.5f}, {"Loop", 1.0f}, {"End", 0.25f}});
  // Without a banner: no mesh, finished at once.
  EXPECT_FALSE(g_Visuals->HasReplayBannerMesh());
  EXPECT_TRUE(g_Visuals->IsReplayBannerAnimationFinished());

  ZymPtr<BaseMesh> pManager(ZymCreate<BaseMesh>());
  g_Visuals->CreateReplayBanner(pManager.Get(), 30.0f);
  BaseMesh* pBanner = EntityVisualsService::Instance().GetReplayBanner();
  ASSERT_NE(nullptr, pBanner);
  EXPECT_EQ(pBanner, pManager->GetFirstChild());
  EXPECT_STREQ("Replay", pBanner->GetName());
  EXPECT_FALSE(g_Visuals->HasReplayBannerMesh());
  EXPECT_TRUE(pBanner->IsSuspended());
  EXPECT_EQ(1, pBanner->m_bUseStepClock);
  EXPECT_EQ(30.0f, pBanner->GetOverallScale());
  EXPECT_EQ(TaskObject::kSnapshotKind1, pBanner->GetSnapshotMask());

  // Shown: in layer 33 at the front-end centre, at the scale.
  m_pTaskMan->m_uGameClock = 100;
  m_pTaskMan->m_uStepClock = 5000;
  g_Visuals->CreateReplayBannerMesh(33.0f);
  ASSERT_TRUE(g_Visuals->HasReplayBannerMesh());
  EXPECT_EQ(33, pBanner->m_pMesh->GetSceneIndex());
  EXPECT_EQ(12.0f, pBanner->m_pMesh->GetPosition().x);
  EXPECT_EQ(34.0f, pBanner->m_pMesh->GetPosition().y);
  EXPECT_EQ(33.0f, pBanner->m_pMesh->GetScale().x);
  EXPECT_EQ(5000u, pBanner->GetLastUpdateTime());

  // "Start" runs its 0.5 s on the step clock while the game clock stands.
  g_Visuals->PlayReplayBannerAnimation("Start", 1.0f, false);
  EXPECT_FALSE(g_Visuals->IsReplayBannerAnimationFinished());
  int steps = 0;
  while (!g_Visuals->IsReplayBannerAnimationFinished() && steps < 100) {
    Step(pBanner);
    ++steps;
  }
  EXPECT_EQ(32, steps);
  // "Loop" never finishes; an unknown name plays nothing.
  g_Visuals->PlayReplayBannerAnimation("Loop", 1.0f, true);
  for (int i = 0; i < 100; ++i) Step(pBanner);
  EXPECT_FALSE(g_Visuals->IsReplayBannerAnimationFinished());
  EXPECT_TRUE(pBanner->HasLooped());
  g_Visuals->PlayReplayBannerAnimation("Nope", 1.0f, false);
  EXPECT_EQ(pBanner->GetAnimID("Loop"), pBanner->GetCurrentAnim());

  g_Visuals->DestroyReplayBannerMesh();
  EXPECT_FALSE(g_Visuals->HasReplayBannerMesh());
  EXPECT_TRUE(g_Visuals->IsReplayBannerAnimationFinished());
  m_pTaskMan->KillAllChildren(pManager.Get());
}

class EntityVisualsDrawTest : public vistest::RenderFixture {
 protected:
  ScopedGameInterface<IEntityVisuals> m_useVisuals{g_Visuals, &EntityVisualsService::Instance()};
};

TEST_F(EntityVisualsDrawTest, CustomDrawHooksThroughTheSlot) {
  // The application's start-up registers the resource hooks before the
  // bundles load, and binds the draw method when it sets up its scenes.
  g_Visuals->RegisterCustomDrawCallbacks(m_pGrm);
  LoadCustomDraw();
  g_Visuals->AddCustomDrawRenderingHook();
  ZymPtr<CustomDraw> pEntity(ZymCreate<CustomDraw>());
  ZymPtr<IXResourceInstance> pInstance;
  XCustomDraw* pNode = pEntity->AddCustomDraw(pInstance, 4, 2);
  ASSERT_NE(nullptr, pNode);
  // The entity's own binding gone, the application's keeps the nodes drawn.
  pEntity->CleanUp();
  IXActionDispatchTable* pTable = m_pRender->GetRenderTargetDrawAction(0)->GetDispatchTable();
  EXPECT_EQ(ZYM_OK, pTable->UnbindMethod(XCustomDraw_GetRegistrationClass(), &CustomDraw::DrawCustom));
  EXPECT_NE(ZYM_OK, pTable->UnbindMethod(XCustomDraw_GetRegistrationClass(), &CustomDraw::DrawCustom));
  pEntity->RemoveCustomDraw(pNode);
}

}  // namespace
