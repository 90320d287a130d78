// Custom-draw entities drawn for real on the headless video driver: the
// resource "CustomDraw" comes from a bundle whose hooks are the ones the
// entity registers by name, the render manager draws frames, and the draw
// method bound into the main render target's draw action calls each live
// node's entity once per frame with the node. Bindings are counted, removed
// nodes draw nothing, and a missing resource or group gives no node.
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "VisualsTestSupport.h"
#include "XS/IXDrawAction.h"
#include "base/PlobsVAZUnit.h"
#include "visuals/CustomDraw.h"

namespace vistest {

ZYM_DECLARE_CLASS(RecordingDraw);

// A custom-draw entity that records the user id of every node it is asked
// to draw, and the action.
class RecordingDraw : public CustomDraw {
  ZYM_CLASS(RecordingDraw);

 public:
  void Draw(XActionBase* pAction, XCustomDraw* pNode) override {
    m_Drawn.push_back(pNode->GetUserId());
    m_pLastAction = pAction;
  }
  std::vector<uint32_t> m_Drawn;
  XActionBase* m_pLastAction = nullptr;
};

ZYM_DEFINE_ABSTRACT_CLASS(RecordingDraw, CustomDraw, PlobsVAZ, kCategory_Entity, 0x5D0E7A21, 0x3B94, 0x4C1F, 0x8E27,
                          0x61A9C3F40B58);
ZYM_INTERFACE_MAP(RecordingDraw, ZYM_INTERFACE(IXSerializable));

}  // namespace vistest

namespace {

using vistest::RecordingDraw;

class CustomDrawTest : public vistest::RenderFixture {
 protected:
  void SetUp() override {
    vistest::RenderFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    CustomDraw::RegisterResourceCallbacks(m_pGrm);
  }
  // The bindings of the main draw action's table for the node class.
  uint32_t Bindings() {
    IXDrawAction* pAction = m_pRender->GetRenderTargetDrawAction(0);
    uint32_t n = 0;
    while (pAction->GetDispatchTable()->UnbindMethod(XCustomDraw_GetRegistrationClass(), &CustomDraw::DrawCustom) ==
           ZYM_OK)
      ++n;
    for (uint32_t i = 0; i < n; ++i) CustomDraw::AddRenderingHook();
    return n;
  }
  void Frame() { ASSERT_EQ(ZYM_OK, m_pRender->RenderFrame(16)); }
};

TEST_F(CustomDrawTest, EachNodeDrawsItsEntityOncePerFrame) {
  LoadCustomDraw();
  ZymPtr<RecordingDraw> pWater(ZymCreate<RecordingDraw>());
  ZymPtr<RecordingDraw> pOther(ZymCreate<RecordingDraw>());
  EXPECT_EQ(2u, Bindings());
  EXPECT_EQ(4, pWater->GetUpdateType());

  ZymPtr<IXResourceInstance> pFront, pBack, pOtherInstance;
  XCustomDraw* pFrontNode = pWater->AddCustomDraw(pFront, 13, 0);
  XGroup* pFirstGroup = pWater->GetGroup();
  XCustomDraw* pBackNode = pWater->AddCustomDraw(pBack, 4, 1);
  XCustomDraw* pOtherNode = pOther->AddCustomDraw(pOtherInstance, 20, 7);
  ASSERT_NE(nullptr, pFrontNode);
  ASSERT_NE(nullptr, pBackNode);
  ASSERT_NE(nullptr, pOtherNode);
  // The hand-over slot is empty between calls; the entity keeps its last
  // group, the first lives on through its instance.
  EXPECT_EQ(nullptr, CustomDraw::GetHandOverGroup());
  EXPECT_NE(pFirstGroup, pWater->GetGroup());
  EXPECT_EQ(pBackNode, pWater->GetGroup()->GetChildren()[0]);
  EXPECT_EQ(13, pFront->GetSceneIndex());
  EXPECT_EQ(pWater.Get(), pFrontNode->GetTask());
  EXPECT_EQ(kUpdateModeStatic, pFrontNode->GetBoundMode());
  EXPECT_GT(pFrontNode->GetBounds().Radius, 1e8f);

  Frame();
  // Scenes in index order: the back node (scene 4) before the front (13).
  EXPECT_EQ((std::vector<uint32_t>{1, 0}), pWater->m_Drawn);
  EXPECT_EQ((std::vector<uint32_t>{7}), pOther->m_Drawn);
  EXPECT_NE(nullptr, pWater->m_pLastAction);
  Frame();
  EXPECT_EQ((std::vector<uint32_t>{1, 0, 1, 0}), pWater->m_Drawn);

  // Cleaning one entity up leaves one binding: the other still draws.
  pWater->RemoveCustomDraw(pFrontNode);
  pWater->RemoveCustomDraw(pBackNode);
  pWater->CleanUp();
  EXPECT_EQ(1u, Bindings());
  pWater->m_Drawn.clear();
  pOther->m_Drawn.clear();
  Frame();
  EXPECT_TRUE(pWater->m_Drawn.empty());
  EXPECT_EQ((std::vector<uint32_t>{7}), pOther->m_Drawn);

  // Its nodes no longer hold it: the last outside reference frees it while
  // its nodes still stand in their scenes.
  const uint32_t live = RecordingDraw::c_class.GetLiveCount();
  pWater = nullptr;
  EXPECT_EQ(live - 1, RecordingDraw::c_class.GetLiveCount());
  Frame();

  // With no binding left nothing is drawn.
  pOther->CleanUp();
  EXPECT_EQ(0u, Bindings());
  pOther->m_Drawn.clear();
  Frame();
  EXPECT_TRUE(pOther->m_Drawn.empty());
  pOther->RemoveCustomDraw(pOtherNode);
}

TEST_F(CustomDrawTest, NoResourceOrNoGroupGivesNoNode) {
  ZymPtr<RecordingDraw> pEntity(ZymCreate<RecordingDraw>());
  ZymPtr<IXResourceInstance> pInstance;
  XCustomDraw* pNode = nullptr;
  std::string log = vistest::Logged([&] { pNode = pEntity->AddCustomDraw(pInstance, 4, 0); });
  EXPECT_EQ(nullptr, pNode);
  EXPECT_FALSE(pInstance);
  EXPECT_EQ(nullptr, pEntity->GetGroup());
  EXPECT_NE(std::string::npos, log.find("CustomDraw: no \"CustomDraw\" instance")) << log;

  // The resource without its instance hook: an instance, but no group.
  LoadCustomDraw(3, true);
  log = vistest::Logged([&] { pNode = pEntity->AddCustomDraw(pInstance, 4, 0); });
  EXPECT_EQ(nullptr, pNode);
  EXPECT_FALSE(pInstance);
  EXPECT_EQ(nullptr, pEntity->GetGroup());
  pEntity->CleanUp();
}

}  // namespace
