/*
 * Opens and closes the process's one window and OpenGL context, and passes render state calls on
 * to OpenGL. The platform objects are static, and c_pOwner records which instance opened them, so
 * that its destruction alone takes them down. Xgl::g_pApiState points at the state shadow of the
 * instance made current last. Initialize has to succeed first: the clear, viewport and matrix
 * calls go straight to OpenGL without checking for a context.
 */
#include "XSOGLES/XOglContext.h"

#include <GL/gl.h>
#include <cstdio>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XMath/XColor4f.h"
#include "XMath/XMatrix4.h"
#include "XSOGLES/DisplaySettings.h"
#include "XSOGLES/XOglApiResourceManager.h"
#include "XSOGLES/XSOglUnit.h"
#include "platform/PlatformGLContext.h"
#include "platform/PlatformWindow.h"

ZYM_DEFINE_CLASS(XOglContext, XOglContext, XSOgl, kCategory_Object, 0x92DBE0CF, 0x2FC0, 0x4FD4, 0xBA00, 0xDA2970EC1915);
ZYM_INTERFACE_MAP(XOglContext, ZYM_INTERFACE(IXOglRenderContext),
                  ZYM_INTERFACE_AS(IID_IXRenderContext, IXOglRenderContext));

PlatformWindow* g_WindowRef = nullptr;
// Fallback window size when there are no display settings; Initialize replaces both values with
// the real drawable size.
int32_t gWidth = 1024;
int32_t gHeight = 768;
bool bWindowedForMinimize = false;

PlatformGLContext* XOglContext::m_pContext = nullptr;
PlatformWindow* XOglContext::c_pWindow = nullptr;
XOglContext* XOglContext::c_pOwner = nullptr;
// The first context makes this 1, its destruction 2, the next context 3. A buffer name made in
// generation 1 thus matches no later context, and XOglBufferObject::Bind replaces it.
uint32_t XOglContext::c_uGeneration = 0;

void ZymCheckGLError(const char*) {}

namespace {

// Where the window opens on the desktop.
constexpr int kWindowLeft = 100;
constexpr int kWindowTop = 100;

}  // namespace

// An instance whose Initialize failed is not the owner and leaves a live context alone. The shadow
// pointer is cleared in either case, because m_State dies with this object.
XOglContext::~XOglContext() {
  if (c_pOwner == this) DestroyPlatformContext();
  if (Xgl::g_pApiState == &m_State) Xgl::g_pApiState = nullptr;
}

void XOglContext::DestroyPlatformContext() {
  if (m_pContext != nullptr) {
    // Texture names belong to this context: delete them while it is
    // current.
    m_pContext->MakeCurrent();
    ZymGetSingleton<XOglApiResourceManager>()->FreeAllResources();
    PlatformGLContext::ReleaseCurrent();
    m_pContext->Destroy();
    delete m_pContext;
    m_pContext = nullptr;
    // From here on, a buffer object that outlives the context sees another generation and skips
    // glDeleteBuffers.
    ++c_uGeneration;
    std::printf("Destroy Context\n");
    std::fflush(stdout);
    if (Xgl::g_pApiState == &m_State) Xgl::g_pApiState = nullptr;
  }
  // The window goes after the context, which was created on it.
  if (c_pWindow != nullptr) {
    c_pWindow->Destroy();
    delete c_pWindow;
    c_pWindow = nullptr;
    g_WindowRef = nullptr;
  }
  c_pOwner = nullptr;
}

ZRESULT XOglContext::SetRenderTarget(IXRenderTarget* pTarget) {
  ZYM_ASSERT(!m_pWindow && !m_pRenderSurface);
  if (pTarget == nullptr) return ZYM_E_FAIL;
  IXOglWindow* pWindow = nullptr;
  if (ZYM_SUCCEEDED(pTarget->QueryInterface(IID_IXOglWindow, reinterpret_cast<void**>(&pWindow))) && pWindow) {
    m_pWindow = pWindow;
    // QueryInterface handed back a reference of its own, which is dropped only once m_pWindow
    // holds the object.
    pWindow->Release();
    m_bTargetIsSurface = 0;
    return ZYM_OK;
  }
  IXOglRenderSurface* pSurface = nullptr;
  if (ZYM_SUCCEEDED(pTarget->QueryInterface(IID_IXOglRenderSurface, reinterpret_cast<void**>(&pSurface))) && pSurface) {
    m_pRenderSurface = pSurface;
    pSurface->Release();
    m_bTargetIsSurface = 1;
    return ZYM_OK;
  }
  return ZYM_E_FAIL;
}

ZRESULT XOglContext::Initialize(IXRenderTarget* pTarget) {
  // A target set earlier wins and pTarget is then ignored. A second Initialize after a failed
  // window or context therefore does not trip the assertion in SetRenderTarget.
  if (!m_pWindow && !m_pRenderSurface) {
    ZRESULT hr = SetRenderTarget(pTarget);
    if (ZYM_FAILED(hr)) return hr;
  }
  if (c_pWindow != nullptr || m_pContext != nullptr) {
    g_XSOgl_LogContext.Error() << "An OpenGL context is open already\r\n";
    return ZYM_E_FAIL;
  }

  // The window's size comes from the active render manager's settings, as
  // 16-bit values; without settings, from the current drawable size.
  const XRender::DisplaySettings* pSettings = XRender::GetActiveDisplaySettings();
  // The casts keep the low 16 bits: 1920 passes unchanged, 70000 would become 4464.
  const uint32_t width = pSettings ? (uint16_t)pSettings->m_nWidth : (uint16_t)gWidth;
  const uint32_t height = pSettings ? (uint16_t)pSettings->m_nHeight : (uint16_t)gHeight;

  // Double buffered, accelerated, RGBA, 16-bit depth, 8-bit stencil.
  PlatformPixelFormat format;
  format.doubleBuffer = true;
  format.accelerated = true;
  format.depthBits = 16;
  format.stencilBits = 8;
  // Window and context stay in locals until both exist, so a failure leaves the statics null and
  // Initialize can be tried again.
  PlatformWindow* pWindow = new PlatformWindow;
  ZRESULT hr = pWindow->Create("", kWindowLeft, kWindowTop, width, height, format);
  if (ZYM_FAILED(hr)) {
    g_XSOgl_LogContext.Error().PrintF("No window of %ux%u for the OpenGL context\r\n", width, height);
    delete pWindow;
    return ZYM_E_FAIL;
  }
  PlatformGLContext* pContext = new PlatformGLContext;
  hr = pContext->Create(*pWindow);
  if (ZYM_FAILED(hr)) {
    g_XSOgl_LogContext.Error() << "No OpenGL context for the window\r\n";
    delete pContext;
    delete pWindow;
    return ZYM_E_FAIL;
  }
  m_pContext = pContext;
  ++c_uGeneration;
  c_pWindow = pWindow;
  c_pOwner = this;
  g_WindowRef = pWindow;
  pWindow->SetTitle("");
  pWindow->Show();

  // Full screen when the settings ask for it, unless the application is
  // windowed because it was minimised.
  if (!bWindowedForMinimize && pSettings && pSettings->m_bFullScreen) {
    std::printf("%s\n", "--------------------Setting to full screen---------------------\n");
    pWindow->SetFullScreen(width, height, 0);
  } else {
    std::printf("%s\n", "--------------------not Setting to full screen---------------------\n");
  }
  std::fflush(stdout);

  // Measured after the full-screen switch, so that the viewport fits the final size. A zero width
  // or height keeps the old gWidth and gHeight and skips glViewport.
  uint32_t drawableWidth = 0, drawableHeight = 0;
  pWindow->GetDrawableSize(&drawableWidth, &drawableHeight);
  if (drawableWidth != 0 && drawableHeight != 0) {
    gWidth = (int32_t)drawableWidth;
    gHeight = (int32_t)drawableHeight;
    glViewport(0, 0, gWidth, gHeight);
  }

  glEnable(GL_DEPTH_TEST);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Points Xgl::g_pApiState at this object's shadow before xglInit runs.
  MakeCurrent();
  Xgl::xglInit();

  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  // Reading the error also clears it, so that one left by the set-up is not taken for a later
  // call's.
  glGetError();
  glEnable(GL_DEPTH_TEST);
  // Fragments at a depth equal to the stored one pass, so a surface can be drawn again over
  // itself; OpenGL's default, GL_LESS, would reject them.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_ALPHA_TEST);
  ZymCheckGLError("XOglContext::Initialize");
  return ZYM_OK;
}

// The platform context is switched only by its owner and only when it is not current yet; the
// shadow is switched in every case.
ZRESULT XOglContext::MakeCurrent() {
  if (c_pOwner == this && m_pContext != nullptr && !m_pContext->IsCurrent()) m_pContext->MakeCurrent();
  Xgl::g_pApiState = &m_State;
  return ZYM_OK;
}

// Only the shadow is let go; the platform context stays current. While the pointer is null,
// XOglBufferObject::Bind returns false.
ZRESULT XOglContext::ReleaseCurrent() {
  if (Xgl::g_pApiState == &m_State) Xgl::g_pApiState = nullptr;
  return ZYM_OK;
}

// Before a target is set the flag is 0, and the result is the empty window pointer.
IXRenderTarget* XOglContext::GetRenderTarget() {
  if (m_bTargetIsSurface) return m_pRenderSurface.Get();
  return m_pWindow.Get();
}

ZRESULT XOglContext::StartRendering() {
  ZymCheckGLError("XOglContext::StartRendering");
  return ZYM_OK;
}

ZRESULT XOglContext::FinishRendering() {
  ZymCheckGLError("XOglContext::FinishRendering");
  return ZYM_OK;
}

ZRESULT XOglContext::Clear(unsigned int flags) {
  // glClear obeys the depth mask, so with depth writes off the depth buffer would keep its old
  // contents. The mask is left on afterwards. Flags of 5, for example, clear colour and stencil
  // and do not touch the mask.
  if (flags & kClearDepth) glDepthMask(GL_TRUE);
  // One call for every buffer asked for: the driver clears them in one
  // pass over the window.
  GLbitfield mask = 0;
  if (flags & kClearColor) mask |= GL_COLOR_BUFFER_BIT;
  if (flags & kClearDepth) mask |= GL_DEPTH_BUFFER_BIT;
  if (flags & kClearStencil) mask |= GL_STENCIL_BUFFER_BIT;
  if (mask != 0) glClear(mask);
  ZymCheckGLError("XOglContext::Clear");
  return ZYM_OK;
}

ZRESULT XOglContext::SetClearColor(const XColor4f* pColor) {
  glClearColor(pColor->r, pColor->g, pColor->b, pColor->a);
  ZymCheckGLError("XOglContext::SetClearColor");
  return ZYM_OK;
}

ZRESULT XOglContext::SetClearDepth(float) {
  ZymCheckGLError("XOglContext::SetClearDepth");
  return ZYM_OK;
}

ZRESULT XOglContext::SetClearStencil(unsigned int value) {
  glClearStencil((GLint)value);
  ZymCheckGLError("XOglContext::SetClearStencil");
  return ZYM_OK;
}

unsigned int XOglContext::GetClearStencil() {
  // Stays 0 if the query writes nothing.
  GLint value = 0;
  glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &value);
  ZymCheckGLError("XOglContext::GetClearStencil");
  return (unsigned int)value;
}

ZRESULT XOglContext::SetViewport(int x, int y, unsigned int width, unsigned int height) {
  glViewport(x, y, (GLsizei)width, (GLsizei)height);
  ZymCheckGLError("XOglContext::SetViewport");
  return ZYM_OK;
}

ZRESULT XOglContext::GetViewport(int* pX, int* pY, unsigned int* pWidth, unsigned int* pHeight) {
  // OpenGL writes all four values at once, so they go through a local array before the optional
  // outputs are filled.
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  if (pX) *pX = viewport[0];
  if (pY) *pY = viewport[1];
  if (pWidth) *pWidth = (unsigned int)viewport[2];
  if (pHeight) *pHeight = (unsigned int)viewport[3];
  ZymCheckGLError("XOglContext::GetViewport");
  return ZYM_OK;
}

// XMatrix4 is row-major for row vectors: its sixteen floats in memory order
// are what OpenGL takes and gives as a column-major matrix.
ZRESULT XOglContext::SetProjection(const XMatrix4* pMatrix) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // A translation sits in the fourth row, floats 12 to 14, which is where OpenGL looks for it, so
  // no transpose is needed.
  glMultMatrixf(&pMatrix->m11);
  // Later matrix calls act on whichever stack is selected; left on the projection, they would
  // overwrite it.
  glMatrixMode(GL_MODELVIEW);
  ZymCheckGLError("XOglContext::SetProjection");
  return ZYM_OK;
}

XMatrix4* XOglContext::GetProjection(XMatrix4* pMatrix) {
  // Sixteen floats are written from m11 onwards, so pMatrix must point to a whole matrix.
  glGetFloatv(GL_PROJECTION_MATRIX, &pMatrix->m11);
  ZymCheckGLError("XOglContext::GetProjection");
  return pMatrix;
}

ZRESULT XOglContext::SetView(const XMatrix4* pMatrix) {
  glMatrixMode(GL_MODELVIEW);
  // Replaces the top of the stack instead of multiplying into it, so repeated calls do not
  // accumulate.
  glLoadMatrixf(&pMatrix->m11);
  ZymCheckGLError("XOglContext::SetView");
  return ZYM_OK;
}

XMatrix4* XOglContext::GetView(XMatrix4* pMatrix) {
  // Reads the current top of the model-view stack, which includes any transform multiplied in
  // since SetView.
  glGetFloatv(GL_MODELVIEW_MATRIX, &pMatrix->m11);
  ZymCheckGLError("XOglContext::GetView");
  return pMatrix;
}
