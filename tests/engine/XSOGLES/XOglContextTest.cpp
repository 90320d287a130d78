// The OpenGL context over the headless video driver: the window it opens,
// the full-screen decision, the OpenGL start state, clearing, viewport and
// matrices, the render target, and its destruction, after which its names
// are not used in the next context.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <string>

#include "OglTestSupport.h"
#include "XBase/Vezed.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4f.h"
#include "XMath/XMatrix4.h"
#include "XS/XTextureStage.h"
#include "XSOGLES/DisplaySettings.h"
#include "XSOGLES/XOglApiResourceManager.h"
#include "XSOGLES/XOglContext.h"
#include "XSOGLES/XOglRenderSurface.h"
#include "XSOGLES/XOglScreen.h"
#include "XSOGLES/XOglVertexBuffer.h"
#include "XSOGLES/XOglWindow.h"
#include "engine/XBase/LogTestSupport.h"
#include "platform/PlatformDisplay.h"
#include "platform/PlatformGLContext.h"
#include "platform/PlatformWindow.h"

namespace {

const char kFullScreenLine[] = "--------------------Setting to full screen---------------------\n\n";
const char kWindowedLine[] = "--------------------not Setting to full screen---------------------\n\n";

class XOglContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ogltest::StartEngine();
    ogltest::StartVideo();
    m_Settings.m_nWidth = 320;
    m_Settings.m_nHeight = 200;
    m_Settings.m_bWaitForRetrace = 1;
    XRender::SetActiveDisplaySettings(&m_Settings);
    bWindowedForMinimize = false;
    m_pWindow = ZymCreate<XOglWindow>();
    m_pContext = ZymCreate<XOglContext>();
  }
  void TearDown() override {
    StdoutCapture quiet;
    m_pContext = nullptr;
    m_pWindow = nullptr;
    XRender::SetActiveDisplaySettings(nullptr);
    bWindowedForMinimize = false;
  }

  // Initializes the context with the window; what it printed.
  std::string Open(ZRESULT expected = ZYM_OK) {
    StdoutCapture capture;
    EXPECT_EQ(m_pContext->Initialize(m_pWindow), expected);
    return capture.Take();
  }

  static bool IsEnabled(GLenum cap) { return glIsEnabled(cap) == GL_TRUE; }
  static GLint Integer(GLenum what) {
    GLint v = 0;
    glGetIntegerv(what, &v);
    return v;
  }
  static void ReadRgba(int x, int y, unsigned char out[4]) {
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, out);
  }

  XRender::DisplaySettings m_Settings;
  ZymPtr<XOglWindow> m_pWindow;
  ZymPtr<XOglContext> m_pContext;
};

TEST_F(XOglContextTest, OpensAWindowAtTheSettingsSizeWithTheStartState) {
  EXPECT_EQ(Open(), kWindowedLine);
  ASSERT_NE(XOglContext::c_pWindow, nullptr);
  ASSERT_NE(XOglContext::m_pContext, nullptr);
  EXPECT_TRUE(m_pContext->OwnsPlatformContext());
  EXPECT_EQ(g_WindowRef, XOglContext::c_pWindow);
  EXPECT_TRUE(XOglContext::c_pWindow->IsShown());
  EXPECT_FALSE(XOglContext::c_pWindow->IsFullScreen());
  uint32_t w = 0, h = 0;
  XOglContext::c_pWindow->GetSize(&w, &h);
  EXPECT_EQ(w, 320u);
  EXPECT_EQ(h, 200u);
  EXPECT_TRUE(XOglContext::m_pContext->IsCurrent());
  // The drawable size is the application's window size, and the viewport
  // covers it.
  uint32_t dw = 0, dh = 0;
  XOglContext::c_pWindow->GetDrawableSize(&dw, &dh);
  EXPECT_EQ(gWidth, (int32_t)dw);
  EXPECT_EQ(gHeight, (int32_t)dh);
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], (GLint)dw);
  EXPECT_EQ(viewport[3], (GLint)dh);
  // The pixel format's depth and stencil (the headless drawable has no
  // second buffer to check double buffering with).
  EXPECT_GE(Integer(GL_DEPTH_BITS), 16);
  EXPECT_GE(Integer(GL_STENCIL_BITS), 8);
  // The start state.
  EXPECT_TRUE(IsEnabled(GL_DEPTH_TEST));
  EXPECT_EQ(Integer(GL_DEPTH_FUNC), GL_LEQUAL);
  EXPECT_FALSE(IsEnabled(GL_CULL_FACE));
  EXPECT_FALSE(IsEnabled(GL_STENCIL_TEST));
  EXPECT_FALSE(IsEnabled(GL_ALPHA_TEST));
  EXPECT_EQ(ogltest::TakeGLError(), (uint32_t)GL_NO_ERROR);
  // The context's state shadow is the current one, read from OpenGL.
  EXPECT_EQ(Xgl::g_pApiState, &m_pContext->GetState());
  EXPECT_GE(m_pContext->GetState().GetUnitCount(), 1u);
  EXPECT_EQ(m_pContext->GetState().m_Capabilities[Xgl::kCapDepthTest], 1u);
  EXPECT_EQ(m_pContext->GetRenderTarget(), static_cast<IXRenderTarget*>(m_pWindow.Get()));
}

TEST_F(XOglContextTest, GoesFullScreenOnlyWhenAskedAndNotWindowedForAMinimise) {
  m_Settings.m_bFullScreen = 1;
  {
    ZymPtr<XOglContext> context(ZymCreate<XOglContext>());
    StdoutCapture capture;
    ASSERT_EQ(context->Initialize(m_pWindow), ZYM_OK);
    EXPECT_EQ(capture.Take(), kFullScreenLine);
    EXPECT_TRUE(XOglContext::c_pWindow->IsFullScreen());
    StdoutCapture quiet;
    context = nullptr;
  }
  // Reopened after a minimise: the window stays a window although the
  // settings ask for full screen.
  bWindowedForMinimize = true;
  EXPECT_EQ(Open(), kWindowedLine);
  EXPECT_FALSE(XOglContext::c_pWindow->IsFullScreen());
}

TEST_F(XOglContextTest, RenderTargetIsAWindowOrASurface) {
  // A surface is the target; the window is still opened.
  ZymPtr<XOglRenderSurface> surface(ZymCreate<XOglRenderSurface>());
  {
    StdoutCapture quiet;
    ASSERT_EQ(m_pContext->Initialize(surface), ZYM_OK);
  }
  EXPECT_EQ(m_pContext->GetRenderTarget(), static_cast<IXRenderTarget*>(surface.Get()));
  EXPECT_EQ(surface->GetRefCount(), 2u);
  EXPECT_NE(XOglContext::c_pWindow, nullptr);

  // Null and unsuitable targets are refused, and Initialize passes that on
  // without opening anything.
  ZymPtr<XOglContext> other(ZymCreate<XOglContext>());
  EXPECT_EQ(other->SetRenderTarget(nullptr), ZYM_E_FAIL);
  ZymPtr<XOglScreen> screen(ZymCreate<XOglScreen>());
  IXRenderTarget* pNotATarget = reinterpret_cast<IXRenderTarget*>(static_cast<IXOglScreen*>(screen.Get()));
  EXPECT_EQ(other->Initialize(pNotATarget), ZYM_E_FAIL);
  EXPECT_EQ(other->GetRenderTarget(), nullptr);
  EXPECT_FALSE(other->OwnsPlatformContext());
}

TEST_F(XOglContextTest, ASecondLiveContextIsRefused) {
  Open();
  PlatformWindow* pWindow = XOglContext::c_pWindow;
  ZymPtr<XOglWindow> window2(ZymCreate<XOglWindow>());
  ZymPtr<XOglContext> second(ZymCreate<XOglContext>());
  EXPECT_EQ(second->Initialize(window2), ZYM_E_FAIL);
  EXPECT_FALSE(second->OwnsPlatformContext());
  // The refused context's release leaves the live one alone.
  second = nullptr;
  EXPECT_EQ(XOglContext::c_pWindow, pWindow);
  EXPECT_TRUE(XOglContext::m_pContext->IsCurrent());
}

TEST_F(XOglContextTest, AWindowTheSystemCannotGiveFailsCleanly) {
  m_Settings.m_nWidth = 0;
  const std::string printed = Open(ZYM_E_FAIL);
  EXPECT_EQ(printed.find("Setting to full screen"), std::string::npos) << printed;
  EXPECT_EQ(XOglContext::c_pWindow, nullptr);
  EXPECT_EQ(XOglContext::m_pContext, nullptr);
  EXPECT_EQ(g_WindowRef, nullptr);
}

TEST_F(XOglContextTest, ClearTouchesOnlyTheBuffersAsked) {
  Open();
  const XColor4f red = {1.0f, 0.0f, 0.0f, 1.0f};
  const XColor4f blue = {0.0f, 0.0f, 1.0f, 1.0f};
  unsigned char px[4] = {};
  ASSERT_EQ(m_pContext->SetClearColor(&red), ZYM_OK);
  m_pContext->SetClearStencil(5);
  EXPECT_EQ(m_pContext->GetClearStencil(), 5u);
  glClearDepth(0.25);
  glDepthMask(GL_FALSE);
  ASSERT_EQ(m_pContext->Clear(7), ZYM_OK);
  ReadRgba(3, 3, px);
  EXPECT_EQ(px[0], 255);
  EXPECT_EQ(px[2], 0);
  // Depth writes stay on after a depth clear.
  GLboolean depthMask = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
  EXPECT_EQ(depthMask, GL_TRUE);
  float depth = 0.0f;
  glReadPixels(3, 3, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  EXPECT_NEAR(depth, 0.25f, 1e-3f);
  GLubyte stencil = 0;
  glReadPixels(3, 3, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &stencil);
  EXPECT_EQ(stencil, 5);

  // Clear(0) clears nothing and leaves the depth mask alone.
  m_pContext->SetClearColor(&blue);
  m_pContext->SetClearStencil(9);
  glClearDepth(0.75);
  glDepthMask(GL_FALSE);
  ASSERT_EQ(m_pContext->Clear(0), ZYM_OK);
  ReadRgba(3, 3, px);
  EXPECT_EQ(px[0], 255);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
  EXPECT_EQ(depthMask, GL_FALSE);
  // One bit at a time.
  m_pContext->Clear(4);
  glReadPixels(3, 3, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &stencil);
  EXPECT_EQ(stencil, 9);
  ReadRgba(3, 3, px);
  EXPECT_EQ(px[0], 255);
  glReadPixels(3, 3, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  EXPECT_NEAR(depth, 0.25f, 1e-3f);
  m_pContext->Clear(1);
  ReadRgba(3, 3, px);
  EXPECT_EQ(px[0], 0);
  EXPECT_EQ(px[2], 255);
  glReadPixels(3, 3, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  EXPECT_NEAR(depth, 0.25f, 1e-3f);
  // The colour getter writes nothing, the depth clear value is not kept.
  XColor4f out = {0.5f, 0.5f, 0.5f, 0.5f};
  EXPECT_EQ(m_pContext->GetClearColor(&out), &out);
  EXPECT_EQ(out.r, 0.5f);
  EXPECT_EQ(m_pContext->SetClearDepth(0.5f), ZYM_OK);
  EXPECT_EQ(m_pContext->GetClearDepth(), 0.0f);
  EXPECT_EQ(ogltest::TakeGLError(), (uint32_t)GL_NO_ERROR);
}

TEST_F(XOglContextTest, ViewportRoundTripsAndNullPointersAreSkipped) {
  Open();
  ASSERT_EQ(m_pContext->SetViewport(3, 4, 50, 60), ZYM_OK);
  int x = -1, y = -1;
  unsigned int w = 0, h = 0;
  EXPECT_EQ(m_pContext->GetViewport(&x, &y, &w, &h), ZYM_OK);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
  EXPECT_EQ(w, 50u);
  EXPECT_EQ(h, 60u);
  EXPECT_EQ(m_pContext->GetViewport(nullptr, nullptr, nullptr, nullptr), ZYM_OK);
  w = 0;
  EXPECT_EQ(m_pContext->GetViewport(nullptr, nullptr, &w, nullptr), ZYM_OK);
  EXPECT_EQ(w, 50u);
}

// Matrices are row-major for row vectors with the translation in the fourth
// row: a projection that moves x by 0.5 puts a point at the origin three
// quarters of the way across the viewport.
TEST_F(XOglContextTest, ProjectionAndViewFollowTheRowVectorConvention) {
  Open();
  XMatrix4 projection = XMatrix4::Identity;
  projection.m41 = 0.5f;
  projection.m12 = 0.0f;
  XMatrix4 view = XMatrix4::Identity;
  view.m42 = -0.5f;
  ASSERT_EQ(m_pContext->SetProjection(&projection), ZYM_OK);
  EXPECT_EQ(Integer(GL_MATRIX_MODE), GL_MODELVIEW);
  ASSERT_EQ(m_pContext->SetView(&view), ZYM_OK);
  XMatrix4 back = {};
  EXPECT_EQ(m_pContext->GetProjection(&back), &back);
  EXPECT_EQ(back.m41, 0.5f);
  EXPECT_EQ(back.m14, 0.0f);
  EXPECT_EQ(back.m11, 1.0f);
  EXPECT_EQ(m_pContext->GetView(&back), &back);
  EXPECT_EQ(back.m42, -0.5f);
  EXPECT_EQ(back.m24, 0.0f);

  const unsigned int size = 64;
  m_pContext->SetViewport(0, 0, size, size);
  const XColor4f black = {0, 0, 0, 1};
  m_pContext->SetClearColor(&black);
  m_pContext->Clear(3);
  glDisable(GL_DEPTH_TEST);
  glPointSize(1.0f);
  glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
  glBegin(GL_POINTS);
  glVertex3f(0.0f, 0.0f, 0.0f);
  glEnd();
  glFinish();
  // Normalised (0.5, -0.5) is pixel (48, 16).
  unsigned char px[4] = {};
  ReadRgba(48, 16, px);
  EXPECT_EQ(px[1], 255);
  ReadRgba(32, 32, px);
  EXPECT_EQ(px[1], 0);
}

TEST_F(XOglContextTest, ShadowPointerFollowsMakeAndReleaseCurrent) {
  ZymPtr<XOglContext> other(ZymCreate<XOglContext>());
  EXPECT_EQ(other->MakeCurrent(), ZYM_OK);
  EXPECT_EQ(Xgl::g_pApiState, &other->GetState());
  // Releasing another context leaves the current shadow alone.
  EXPECT_EQ(m_pContext->ReleaseCurrent(), ZYM_OK);
  EXPECT_EQ(Xgl::g_pApiState, &other->GetState());
  EXPECT_EQ(other->ReleaseCurrent(), ZYM_OK);
  EXPECT_EQ(Xgl::g_pApiState, nullptr);
  // A context that goes clears the shadow pointer when it is its own.
  other->MakeCurrent();
  other = nullptr;
  EXPECT_EQ(Xgl::g_pApiState, nullptr);
  EXPECT_EQ(m_pContext->SetSwapBuffers(true), ZYM_OK);
  EXPECT_FALSE(m_pContext->IsRendering());
  EXPECT_EQ(m_pContext->StartRendering(), ZYM_OK);
  EXPECT_EQ(m_pContext->FinishRendering(), ZYM_OK);
  EXPECT_EQ(m_pContext->GetFrameBuffer(), 0u);
  EXPECT_EQ(m_pContext->Reset(), ZYM_OK);
}

TEST_F(XOglContextTest, FinalReleaseFreesTexturesThenClosesContextAndWindow) {
  Open();
  XOglApiResourceManager* pManager = ZymGetSingleton<XOglApiResourceManager>();
  ZymPtr<XTextureStage> stage(ZymCreate<XTextureStage>());
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  ASSERT_TRUE(glIsTexture(name));
  ASSERT_EQ(pManager->RegisterTexture(stage, name), ZYM_OK);
  stage->SetApiHandle(name);
  ASSERT_EQ(pManager->GetResources().size(), 1u);

  StdoutCapture capture;
  m_pContext = nullptr;
  EXPECT_EQ(capture.Take(), "Destroy Context\n");
  EXPECT_TRUE(pManager->GetResources().empty());
  EXPECT_EQ(stage->GetApiHandle(), 0u);
  EXPECT_EQ(pManager->GetApiHandleForContainer(stage), 0u);
  EXPECT_EQ(XOglContext::c_pWindow, nullptr);
  EXPECT_EQ(XOglContext::m_pContext, nullptr);
  EXPECT_EQ(g_WindowRef, nullptr);
  EXPECT_EQ(Xgl::g_pApiState, nullptr);
  // The window object outlives the context.
  EXPECT_EQ(m_pWindow->GetRefCount(), 1u);

  // A new context opens again.
  m_pContext = ZymCreate<XOglContext>();
  Open();
  EXPECT_NE(XOglContext::c_pWindow, nullptr);
  EXPECT_FALSE(glIsTexture(name));
}

TEST(XOglContextDeathTest, SettingASecondTargetIsAnInvariantViolation) {
  ogltest::StartEngine();
  EXPECT_DEATH(
      {
        ZymPtr<XOglContext> context(ZymCreate<XOglContext>());
        ZymPtr<XOglRenderSurface> surface(ZymCreate<XOglRenderSurface>());
        context->SetRenderTarget(surface);
        context->SetRenderTarget(surface);
      },
      "m_pWindow");
}

}  // namespace

namespace {

// Creates an object of the class by GUID and takes the interface.
template <class I>
ZymPtr<I> CreateAs(const _GUID& clsid, const _GUID& iid) {
  IUnknown* pUnknown = ZymInternalCreateInstance(clsid);
  EXPECT_NE(pUnknown, nullptr);
  I* p = nullptr;
  if (pUnknown) pUnknown->QueryInterface(iid, reinterpret_cast<void**>(&p));
  ZymPtr<I> out;
  out.Attach(p);
  return out;
}

// The display opened, used for a frame, closed and reopened windowed the
// way the render manager and the application's minimise do it.
TEST_F(XOglContextTest, DisplayOpensSwapsClosesAndReopens) {
  m_Settings.m_bFullScreen = 1;
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    // The second opening follows a minimise: windowed although the
    // settings still ask for full screen.
    bWindowedForMinimize = pass == 1;
    ZymPtr<IXOglScreen> screen = CreateAs<IXOglScreen>(CLSID_XOglScreen, IID_IXOglScreen);
    ZymPtr<IXOglWindow> window = CreateAs<IXOglWindow>(CLSID_XOglWindow, IID_IXOglWindow);
    ZymPtr<IXOglRenderContext> context = CreateAs<IXOglRenderContext>(CLSID_XOglContext, IID_IXOglRenderContext);
    ASSERT_TRUE(screen && window && context);
    {
      StdoutCapture quiet;
      ASSERT_EQ(context->Initialize(window), ZYM_OK);
    }
    ASSERT_EQ(context->MakeCurrent(), ZYM_OK);
    ASSERT_EQ(window->Initialize(nullptr, "Deviz Ari", 0, 0, 320, 200, nullptr, !bWindowedForMinimize, false), ZYM_OK);
    EXPECT_EQ(XOglContext::m_pContext->SetSwapInterval(0), ZYM_OK);
    EXPECT_EQ(XOglContext::c_pWindow->IsFullScreen(), pass == 0);
    const XColor4f green = {0.0f, 1.0f, 0.0f, 1.0f};
    context->SetClearColor(&green);
    EXPECT_EQ(context->StartRendering(), ZYM_OK);
    EXPECT_EQ(context->Clear(3), ZYM_OK);
    EXPECT_EQ(context->FinishRendering(), ZYM_OK);
    unsigned char px[4] = {};
    ReadRgba(1, 1, px);
    EXPECT_EQ(px[1], 255);
    EXPECT_EQ(window->ShowBuffer(), ZYM_OK);
    EXPECT_EQ(ogltest::TakeGLError(), (uint32_t)GL_NO_ERROR);
    // Closing: the context goes first and takes the platform window with it.
    StdoutCapture capture;
    context = nullptr;
    EXPECT_EQ(capture.Take(), "Destroy Context\n");
    EXPECT_EQ(XOglContext::c_pWindow, nullptr);
    window = nullptr;
    screen = nullptr;
    EXPECT_EQ(Xgl::g_pApiState, nullptr);
  }
  if (!PlatformDisplay::IsCursorShown()) PlatformDisplay::ShowCursor();
}

// A buffer object made in one context is gone with it: the vertices kept
// with it are uploaded again, into a buffer of the next context, and drawn
// from there.
TEST_F(XOglContextTest, AVertexBufferIsUploadedAgainInTheNextContext) {
  const XOglVertexBuffer::Vertex quad[4] = {{-1, -1, 0, 0, 0}, {-1, 1, 0, 0, 1}, {1, -1, 0, 1, 0}, {1, 1, 0, 1, 1}};
  XOglVertexBuffer buffer;
  buffer.SetVertices(quad, 4);
  uint32_t generations[2] = {};
  for (uint32_t pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    ZymPtr<XOglWindow> window = ZymCreate<XOglWindow>();
    ZymPtr<XOglContext> context = ZymCreate<XOglContext>();
    {
      StdoutCapture quiet;
      ASSERT_EQ(context->Initialize(window), ZYM_OK);
    }
    generations[pass] = XOglContext::GetGeneration();
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(buffer.Bind());
    EXPECT_EQ(buffer.GetUploads(), pass + 1);
    EXPECT_TRUE(buffer.Draw(GL_TRIANGLE_STRIP, 0, 4));
    unsigned char px[4] = {};
    ReadRgba(160, 100, px);
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 255);
    EXPECT_EQ(px[2], 255);
    EXPECT_EQ(ogltest::TakeGLError(), (uint32_t)GL_NO_ERROR);
    StdoutCapture quiet;
    context = nullptr;
    window = nullptr;
  }
  EXPECT_NE(generations[0], generations[1]);
}

}  // namespace
