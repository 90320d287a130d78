// The render manager's bookkeeping without a display: creation as the
// active singleton, scene cameras, render-target entries, settings, the
// switches and the queueing of debug lines; and the generic manager.
#include <gtest/gtest.h>
#include <string>

#include "RenderTestSupport.h"
#include "XBase/Vezed.h"
#include "XMath/XVector3.h"
#include "XRender/XRenderManager.h"
#include "XS/XCamera.h"
#include "XS/XGroup.h"
#include "XS/XSceneCamera.h"
#include "XSOGLES/XOglDrawAction.h"
#include "engine/XBase/LogTestSupport.h"

namespace {

using rendertest::ManagerHolder;

// Creates a camera by class id and asks it for IXCamera through ZymIfPtr. The temporary p goes
// away at the return, so the camera lives on only through the ZymPtr handed back.
ZymPtr<IXCamera> NewCamera() {
  ZymIfPtr<IXCamera, &IID_IXCamera> p(ZymInternalCreateInstance(CLSID_XCamera));
  return ZymPtr<IXCamera>(p.Get());
}

// The inner block bounds the life of the holder. The two checks after it therefore run once the
// manager has been released, which is what lets them see both globals back at null.
TEST(XRenderManagerTest, CreationMakesTheOneActiveManagerWithItsDefaults) {
  {
    ManagerHolder m;
    ASSERT_NE(m.Get(), nullptr);
    EXPECT_EQ(ZymGetRenderManager(), static_cast<IXRenderManager*>(m.Get()));
    EXPECT_EQ(XRender::GetActiveDisplaySettings(), m->GetDisplaySettings());
    // A second creation by class hands out the same object.
    EXPECT_EQ(ZymInternalCreateInstance(CLSID_XIPhoneRenderManager), m->GetUnknown());
    // The two bits are told apart by the switches test: turning the overlay on and clearing off
    // there changes 0x2 into 0x1, so the overlay is bit 0x1 and colour clearing bit 0x2.
    EXPECT_EQ(m->GetFlags(), 0x2u);  // overlay off, colour clearing on
    EXPECT_TRUE(m->GetClearColorBuffer());
    EXPECT_EQ(m->GetSceneCount(), 0);
    EXPECT_EQ(m->GetRenderTargetCount(), 0);
    EXPECT_FALSE(m->GetSkipRendering());
    EXPECT_TRUE(m->GetSwapBuffers());
    EXPECT_FALSE(m->GetWidescreen());
    EXPECT_EQ(m->GetDisplayFlags(), 0u);
    EXPECT_EQ(m->GetWaitTime(), 0u);
    EXPECT_EQ(m->GetOverlay(), nullptr);
    EXPECT_NE(m.Grm(), nullptr);
    EXPECT_EQ(m->FlipBuffers(), ZYM_OK);
    EXPECT_EQ(m->RenderFrame2(16), ZYM_E_NOTIMPL);
    EXPECT_EQ(m->SetScreenPosition(1, 2), ZYM_E_NOTIMPL);
    EXPECT_EQ(m->GetFrameBuffer(), 0u);
    void* pv = nullptr;
    // Each successful query hands out a reference that is given back at once. A reference kept
    // here would hold the manager alive past the block and break the null checks at the end.
    ASSERT_EQ(m->QueryInterface(IID_IXIPhoneRenderManager, &pv), ZYM_OK);
    static_cast<IUnknown*>(pv)->Release();
    ASSERT_EQ(m->QueryInterface(IID_IXRenderManager, &pv), ZYM_OK);
    static_cast<IUnknown*>(pv)->Release();
  }
  // The last release leaves no manager and no settings active.
  EXPECT_EQ(ZymGetRenderManager(), nullptr);
  EXPECT_EQ(XRender::GetActiveDisplaySettings(), nullptr);
}

TEST(XRenderManagerTest, WithoutADisplayAFrameIsRefused) {
  ManagerHolder m;
  // No display has been opened, so the frame fails. The empty m_Updates shows that it fails before
  // anything is recorded there, not halfway through its work.
  EXPECT_EQ(m->RenderFrame(16), ZYM_E_FAIL);
  EXPECT_TRUE(m.Grm()->m_Updates.empty());
  // Skipping answers before anything else.
  m->SetSkipRendering(true);
  EXPECT_TRUE(m->GetSkipRendering());
  // The same call failed a few lines above for want of a display. Its success now proves that the
  // skip switch is tested before the display is.
  EXPECT_EQ(m->RenderFrame(16), ZYM_OK);
  EXPECT_TRUE(m.Grm()->m_Updates.empty());
}

TEST(XRenderManagerTest, SceneCamerasFollowTheSceneCount) {
  ManagerHolder m;
  ZymPtr<IXCamera> a = NewCamera();
  ZymPtr<IXCamera> b = NewCamera();
  // Raising the count makes empty slots, so scene 2 can be read at once and answers null until a
  // camera is set.
  ASSERT_EQ(m->SetSceneCount(3), ZYM_OK);
  EXPECT_EQ(m->GetSceneCount(), 3);
  EXPECT_EQ(m->GetSceneCamera(2), nullptr);
  m->SetSceneCamera(0, a);
  m->SetSceneCamera(2, b);
  EXPECT_EQ(m->GetSceneCamera(0), a.Get());
  EXPECT_EQ(m->GetSceneCamera(1), nullptr);
  EXPECT_EQ(m->GetSceneCamera(2), b.Get());
  // Shrinking drops the cameras beyond the count.
  m->SetSceneCount(1);
  // Growing back is what makes the drop visible. With a count of 1, reading slot 2 would stop the
  // process; at 3 again it is readable, and null shows that the shrink discarded the camera and
  // did not just hide it.
  m->SetSceneCount(3);
  EXPECT_EQ(m->GetSceneCamera(0), a.Get());
  EXPECT_EQ(m->GetSceneCamera(2), nullptr);
}

// Each statement runs in a child process that has to die with text on stderr matching the pattern.
// The holder is built inside the statement, so its manager exists in the child and the parent
// keeps none. Valid indices run from 0 to count - 1, so index 2 with a count of 2 is the first one
// too high.
TEST(XRenderManagerDeathTest, SceneIndicesBeyondTheCountStop) {
  EXPECT_DEATH(
      {
        ManagerHolder m;
        m->SetSceneCount(2);
        m->GetSceneCamera(2);
      },
      "scene");
  // Index -1 covers the lower bound, and does so through the setter, so the check is not confined
  // to reading.
  EXPECT_DEATH(
      {
        ManagerHolder m;
        m->SetSceneCount(2);
        m->SetSceneCamera(-1, nullptr);
      },
      "scene");
  // Render targets are checked against their own count: with one target, index 0 is valid and
  // index 1 stops.
  EXPECT_DEATH(
      {
        ManagerHolder m;
        m->SetRenderTargetCount(1);
        m->GetRenderTarget(1);
      },
      "target");
}

// The holder's manager is already active when a generic XRenderManager is created. Both kinds
// compete for the one active place, and the second creation stops in a check whose message names
// ZymGetRenderManager.
TEST(XRenderManagerDeathTest, ASecondActiveManagerStops) {
  EXPECT_DEATH(
      {
        ManagerHolder m;
        ZymCreate<XRenderManager>();
      },
      "ZymGetRenderManager");
}

TEST(XRenderManagerTest, RenderTargetEntriesAreBookkeeping) {
  ManagerHolder m;
  ZymPtr<IXCamera> camera = NewCamera();
  // With four scenes, index 3 is the last valid one. The manager's own GetSceneCamera(3) further
  // down would stop the process under a smaller count.
  m->SetSceneCount(4);
  ASSERT_EQ(m->SetRenderTargetCount(2), ZYM_OK);
  EXPECT_EQ(m->GetRenderTargetCount(), 2);
  EXPECT_EQ(m->GetRenderTarget(1), nullptr);
  EXPECT_EQ(m->GetRenderTargetCullSortAction(1), nullptr);
  EXPECT_EQ(m->SetRenderTargetSceneCamera(1, 3, camera), ZYM_OK);
  EXPECT_EQ(m->GetRenderTargetSceneCamera(1, 3), camera.Get());
  EXPECT_EQ(m->GetRenderTargetSceneCamera(1, 0), nullptr);
  // The manager's own cameras are not touched.
  EXPECT_EQ(m->GetSceneCamera(3), nullptr);

  ZymIfPtr<IXDrawAction, &IID_IXDrawAction> draw(ZymInternalCreateInstance(CLSID_XOglDrawAction));
  ASSERT_TRUE(draw);
  // Both targets get the same action, so the different answers below can come only from the target
  // index.
  m->SetRenderTargetDrawAction(0, draw);
  m->SetRenderTargetDrawAction(1, draw);
  // Target 0 answers the manager's own draw action (none before the
  // display opens), whatever its entry holds.
  EXPECT_EQ(m->GetRenderTargetDrawAction(0), nullptr);
  EXPECT_EQ(m->GetRenderTargetDrawAction(1), draw.Get());
}

TEST(XRenderManagerTest, SettingsAreCopiedWhole) {
  ManagerHolder m;
  XRender::DisplaySettings s;
  s.m_nWidth = 320;
  s.m_nHeight = 200;
  s.m_nRefreshRate = 60;
  s.m_nRefreshRate2 = 60;
  s.m_nValue5 = 24;
  s.m_nValue6 = 32;
  s.m_bFullScreen = 1;
  s.m_bWaitForRetrace = 1;
  ASSERT_EQ(m->SetDisplaySettings(&s), ZYM_OK);
  // Changing the caller's structure after the call tells a copy from a kept pointer: the width
  // read back must still be 320, not 1.
  s.m_nWidth = 1;
  const XRender::DisplaySettings* p = m->GetDisplaySettings();
  EXPECT_EQ(p->m_nWidth, 320u);
  EXPECT_EQ(p->m_nHeight, 200u);
  EXPECT_EQ(p->m_nValue6, 32u);
  EXPECT_EQ(p->m_bFullScreen, 1);
  EXPECT_EQ(p->m_bWaitForRetrace, 1);
  // A null pointer is refused with an error code and does not stop the process, unlike a scene
  // index out of range.
  EXPECT_EQ(m->SetDisplaySettings(nullptr), ZYM_E_POINTER);
}

TEST(XRenderManagerTest, SwitchesSetTheirFlagBits) {
  ManagerHolder m;
  m->SetDisplayNormals(true);
  m->SetDisplayShapeOrigin(true);
  EXPECT_TRUE(m->GetDisplayNormals());
  EXPECT_FALSE(m->GetDisplayVertices());
  // Called without an argument, this overload reads the switch instead of setting it.
  EXPECT_TRUE(m->SetDisplayShapeOrigin());
  m->SetDepthOfField(true);
  // 0x15 is 0x1 + 0x4 + 0x10, one bit for each of the three switches turned on. Dropping normals
  // and adding vertices then gives 0x16, so normals is 0x1, vertices is 0x2, and shape origin and
  // depth of field share out the remaining 0x14.
  EXPECT_EQ(m->GetDisplayFlags(), 0x15u);
  m->SetDisplayNormals(false);
  m->SetDisplayVertices(true);
  EXPECT_EQ(m->GetDisplayFlags(), 0x16u);
  m->SetOverlayEnable(true);
  m->SetClearColorBuffer(false, nullptr);
  EXPECT_EQ(m->GetFlags(), 0x1u);
  EXPECT_FALSE(m->GetClearColorBuffer());
  // The draw action's switches need the draw action.
  EXPECT_EQ(m->SetDisplayBounds(true), ZYM_E_FAIL);
  EXPECT_FALSE(m->GetDisplayBounds());
  EXPECT_EQ(m->GetNumDrawCalls(), 0u);
}

TEST(XRenderManagerTest, SwapSwitchIsLogged) {
  ManagerHolder m;
  // The capture has to start before the switch is set, because the message is written during that
  // call. Only the fixed start of the message is compared, not the value printed after it.
  StdoutCapture out;
  m->SetSwapBuffers(false);
  const std::string text = out.Take();
  EXPECT_FALSE(m->GetSwapBuffers());
  EXPECT_NE(text.find("Set Swapbuffers: "), std::string::npos) << text;
}

// The mapping of a point given to DrawDebugLine, computed independently.
void Mapped(float x, float y, float out[2]) {
  // The axes trade places: y from -136 to 136 becomes 0 to 480, while x from -240 to 240 becomes
  // 272 down to 0. The point (10, 20) gives 156 * 480 / 272, about 275.29, and 230 * 272 / 480,
  // about 130.33.
  out[0] = (y + 136.0f) * (480.0f / 272.0f);
  out[1] = (480.0f - (x + 240.0f)) * (272.0f / 480.0f);
}

TEST(XRenderManagerTest, DebugLinesAreMappedAndDuplicatesDropped) {
  ManagerHolder m;
  m->DrawDebugLine(3, XVector3{10, 20, 1}, XVector3{-5, 40, 2}, 255, 128, 0, false);
  ASSERT_EQ(m->GetFrameDebugLines().size(), 1u);
  EXPECT_TRUE(m->GetPersistentDebugLines().empty());
  // This is a reference into the list itself, so its fields are read before the next call that may
  // add a line and move the entries.
  const DebugLineInfo& line = m->GetFrameDebugLines()[0];
  float a[2], b[2];
  Mapped(10, 20, a);
  Mapped(-5, 40, b);
  // Mapped coordinates are compared with a tolerance, since the same formula worked out in another
  // order may round differently. Depths are stored as given and so compared exactly.
  EXPECT_NEAR(line.m_Points[0], a[0], 1e-3);
  EXPECT_NEAR(line.m_Points[1], a[1], 1e-3);
  EXPECT_EQ(line.m_Points[2], 1.0f);
  EXPECT_NEAR(line.m_Points[3], b[0], 1e-3);
  EXPECT_NEAR(line.m_Points[4], b[1], 1e-3);
  EXPECT_EQ(line.m_Points[5], 2.0f);
  EXPECT_EQ(line.m_nRed, 255);
  EXPECT_EQ(line.m_nGreen, 128);
  EXPECT_EQ(line.m_nBlue, 0);
  EXPECT_EQ(line.m_nAlpha, 255);
  EXPECT_EQ(line.m_nScene, 3);

  // Same points, colour and scene: dropped, depth included.
  m->DrawDebugLine(3, XVector3{10, 20, 7}, XVector3{-5, 40, 9}, 255, 128, 0, false);
  EXPECT_EQ(m->GetFrameDebugLines().size(), 1u);
  // A different colour, scene or end makes a new line.
  m->DrawDebugLine(3, XVector3{10, 20, 1}, XVector3{-5, 40, 2}, 255, 128, 1, false);
  m->DrawDebugLine(4, XVector3{10, 20, 1}, XVector3{-5, 40, 2}, 255, 128, 0, false);
  // Only the y of the first end differs, 21 against 20, and that is enough for a new line. With
  // the changes of colour and scene before it, the list grows from 1 to 4.
  m->DrawDebugLine(3, XVector3{10, 21, 1}, XVector3{-5, 40, 2}, 255, 128, 0, false);
  EXPECT_EQ(m->GetFrameDebugLines().size(), 4u);
  // The persistent list is searched on its own.
  m->DrawDebugLine(3, XVector3{10, 20, 1}, XVector3{-5, 40, 2}, 255, 128, 0, true);
  EXPECT_EQ(m->GetPersistentDebugLines().size(), 1u);
  m->ClearDebugLines();
  EXPECT_TRUE(m->GetFrameDebugLines().empty());
  EXPECT_TRUE(m->GetPersistentDebugLines().empty());
}

TEST(XRenderManagerTest, DebugSquareQueuesItsFourSidesInOrder) {
  ManagerHolder m;
  // Centre (0, 0), width 2 and height 4 put the corners at x = -1 and 1 and y = -2 and 2. The
  // centre's depth of 5 is not carried over: the ends below all have depth 0.
  m->DrawDebugSquare(1, XVector3{0, 0, 5}, 2, 4, 1, 2, 3, true);
  const auto& lines = m->GetPersistentDebugLines();
  ASSERT_EQ(lines.size(), 4u);
  // Each row is x and y of the first end, then of the second: top, right, bottom, left. The
  // direction of a side matters here, because the two ends are compared by position.
  const float expected[4][4] = {{-1, 2, 1, 2}, {1, -2, 1, 2}, {1, -2, -1, -2}, {-1, 2, -1, -2}};
  for (size_t i = 0; i < 4; ++i) {
    float a[2], b[2];
    Mapped(expected[i][0], expected[i][1], a);
    Mapped(expected[i][2], expected[i][3], b);
    EXPECT_NEAR(lines[i].m_Points[0], a[0], 1e-3) << i;
    EXPECT_NEAR(lines[i].m_Points[1], a[1], 1e-3) << i;
    EXPECT_EQ(lines[i].m_Points[2], 0.0f) << i;
    EXPECT_NEAR(lines[i].m_Points[3], b[0], 1e-3) << i;
    EXPECT_NEAR(lines[i].m_Points[4], b[1], 1e-3) << i;
    EXPECT_EQ(lines[i].m_Points[5], 0.0f) << i;
    EXPECT_EQ(lines[i].m_nScene, 1);
    EXPECT_EQ(lines[i].m_nBlue, 3);
  }
}

TEST(XRenderManagerTest, InvalidatingGathersTheCamerasOfEveryScene) {
  ManagerHolder m;
  ZymPtr<XGroup> root0(ZymCreate<XGroup>());
  ZymPtr<XSceneCamera> camera0(ZymCreate<XSceneCamera>());
  root0->GetChildren().Append(camera0);
  ZymPtr<XGroup> root2(ZymCreate<XGroup>());
  ZymPtr<XSceneCamera> camera2(ZymCreate<XSceneCamera>());
  root2->GetChildren().Append(camera2);
  m.Grm()->m_Roots[0] = root0.Get();
  m.Grm()->m_Roots[2] = root2.Get();
  m->SetSceneCount(2);
  // The argument does not pick out a scene: 7 is beyond the count, yet the cameras of scene 0 are
  // gathered. Scene 1 has been given no root and adds nothing.
  ASSERT_EQ(m->InvalidateScene(7), ZYM_OK);
  IXScene* pScene = m->GetSceneObject();
  ASSERT_NE(pScene, nullptr);
  // Scene 2 lies beyond the scene count.
  ASSERT_EQ(pScene->GetCameraCount(), 1u);
  XSceneCamera* pFound = nullptr;
  XContainer* pRoot = nullptr;
  ASSERT_EQ(pScene->GetCameraAtIndex(0, &pFound, &pRoot), ZYM_OK);
  EXPECT_EQ(pFound, camera0.Get());
  EXPECT_EQ(pRoot, root0.Get());
  // A refresh starts from an empty scene object.
  m->SetSceneCount(3);
  m->InvalidateScene(0);
  EXPECT_EQ(m->GetSceneObject(), pScene);
  // The scene object is reused, so it must be emptied first. Now that scene 2 counts, camera0 and
  // camera2 make 2; without the emptying, camera0 would be there twice and make 3.
  EXPECT_EQ(pScene->GetCameraCount(), 2u);
}

TEST(XRenderManagerTest, GenericManagerHasNoDisplayOfItsOwn) {
  rendertest::StartEngine();
  XRenderManager* p = ZymCreate<XRenderManager>();
  ASSERT_NE(p, nullptr);
  // There is no holder here, so the test keeps the one reference itself. The Release near the end
  // matches it and ends the manager, as the null check after it confirms.
  p->AddRef();
  EXPECT_EQ(ZymGetRenderManager(), static_cast<IXRenderManager*>(p));
  EXPECT_EQ(p->Initialize(), ZYM_E_NOTIMPL);
  EXPECT_EQ(p->Cleanup(), ZYM_E_NOTIMPL);
  EXPECT_EQ(p->RenderFrame(16), ZYM_E_NOTIMPL);
  EXPECT_EQ(p->RenderFrame2(16), ZYM_E_NOTIMPL);
  EXPECT_EQ(p->FlipBuffers(), ZYM_E_NOTIMPL);
  EXPECT_EQ(p->SetScreenPosition(0, 0), ZYM_E_NOTIMPL);
  EXPECT_EQ(p->ChangeDisplay(true), ZYM_E_NOTIMPL);
  EXPECT_EQ(p->GetRenderContext(), nullptr);
  // The shared body works the same.
  p->SetSceneCount(2);
  EXPECT_EQ(p->GetSceneCount(), 2);
  p->DrawDebugLine(0, XVector3{0, 0, 0}, XVector3{1, 1, 0}, 1, 1, 1, false);
  EXPECT_EQ(p->GetFrameDebugLines().size(), 1u);
  p->Release();
  EXPECT_EQ(ZymGetRenderManager(), nullptr);
  // The resource manager is a singleton that would otherwise outlast this test, so it is flushed
  // once the render manager using it is gone.
  ZymGetVezed()->FlushSingleton(CLSID_TestGraphicalResourceManager);
}

}  // namespace
