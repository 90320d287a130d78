/*
 * Opens an OpenGL display and draws frames into it. Initialize opens the display, has the base
 * class create the actions and then sets the default attributes, which need the open display's
 * context and draw action. RenderFrame holds the engine's global mutex from the resource update
 * until just before the buffer swap; in between it builds one display list from the rendered
 * scenes, draws it, and adds the overlay and the debug lines. The debug switches are either bits
 * kept here or are passed on to the draw action.
 */
#include "XRender/XIPhoneRenderManager.h"

#include <GL/gl.h>
#include <cstdlib>

#include "XBase/ProfileBlockTag.h"
#include "XBase/Vezed.h"
#include "XBase/XString.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymMemory.h"
#include "XCtr/XContainer.h"
#include "XCtr/XTimer.h"
#include "XRender/SetDefaultAttributes.h"
#include "XRender/XRenderUnit.h"
#include "XRender/XTextOverlay.h"
#include "XSOGLES/XOglCompileAction.h"
#include "XSOGLES/XOglContext.h"
#include "XSOGLES/XOglDrawAction.h"
#include "XSOGLES/XOglScreen.h"
#include "XSOGLES/XOglWindow.h"
#include "platform/PlatformGLContext.h"

ZYM_DEFINE_SINGLETON_CLASS(XIPhoneRenderManager, XIPhoneRenderManager, XRender, kCategory_Object, 0x6A1D93F2, 0x4B7E,
                           0x4C05, 0x9D2A, 0x8F31C6E07B54);
ZYM_INTERFACE_MAP(XIPhoneRenderManager, ZYM_INTERFACE_VIA(IXRenderManager, IXIPhoneRenderManager),
                  ZYM_INTERFACE_VIA(IXTypedObject, IXIPhoneRenderManager), ZYM_INTERFACE(IXIPhoneRenderManager));

// Static because a qsort comparison receives no context argument. RenderDebugLines sets them
// before sorting and clears them when it is done; they point into the manager's vectors and own
// nothing.
uint32_t XIPhoneRenderManager::c_uNumPLines = 0;
uint32_t XIPhoneRenderManager::c_uNumOFLines = 0;
const DebugLineInfo* XIPhoneRenderManager::c_pPLines = nullptr;
const DebugLineInfo* XIPhoneRenderManager::c_pOFLines = nullptr;

namespace {

// The title of the window.
constexpr const char* kWindowTitle = "Deviz Ari";

// How long the frame waits for the engine's global mutex.
constexpr uint32_t kGlobalMutexTimeout = 5000;

template <class I, const _GUID* piid>
void CreateDisplayObject(const _GUID& clsid, ZymPtr<I>& out) {
  ZymIfPtr<I, piid> p(ZymInternalCreateInstance(clsid));
  out = p.Get();
}

// The line at a sort index: persistent lines first, then the frame lines.
const DebugLineInfo& LineAt(unsigned int index) {
  if (index < XIPhoneRenderManager::c_uNumPLines) return XIPhoneRenderManager::c_pPLines[index];
  // With 3 persistent and 2 frame lines, index 4 becomes 1, the second frame line.
  index -= XIPhoneRenderManager::c_uNumPLines;
  ZYM_ASSERT(index < XIPhoneRenderManager::c_uNumOFLines);
  return XIPhoneRenderManager::c_pOFLines[index];
}

}  // namespace

XIPhoneRenderManager::XIPhoneRenderManager() {
  ZYM_ASSERT(ZymGetRenderManager() == nullptr);
  ZymSetRenderManager(this);
  // The settings are shared by address, so a later change of the member is seen at once by readers
  // of the active settings. The destructor must withdraw the pointer before the member goes away.
  XRender::SetActiveDisplaySettings(&m_DisplaySettings);
  m_nDisplayFlags &= ~0x1Fu;
}

XIPhoneRenderManager::~XIPhoneRenderManager() {
  ZYM_ASSERT(ZymGetRenderManager() == static_cast<IXRenderManager*>(this));
  ZymSetRenderManager(nullptr);
  // Settings that someone else has made active in the meantime are left in place.
  if (XRender::GetActiveDisplaySettings() == &m_DisplaySettings) XRender::SetActiveDisplaySettings(nullptr);
}

// Builds the display in order of dependence: screen, window and context first, then the actions
// that draw through the context. A failure returns with the objects made so far still held;
// Initialize then closes them, and a later opening closes them first.
ZRESULT XIPhoneRenderManager::OpenDisplay() {
  // Opening again starts from a closed display.
  if (m_pRenderContext || m_pWindow || m_pScreen) CloseDisplay();
  CreateDisplayObject<IXOglScreen, &IID_IXOglScreen>(CLSID_XOglScreen, m_pScreen);
  CreateDisplayObject<IXOglWindow, &IID_IXOglWindow>(CLSID_XOglWindow, m_pWindow);
  XString appName;
  ZymGetVezed()->GetAppName(&appName);

  CreateDisplayObject<IXOglRenderContext, &IID_IXOglRenderContext>(CLSID_XOglContext, m_pRenderContext);
  if (!m_pScreen || !m_pWindow || !m_pRenderContext) {
    g_XRender_LogContext.Error() << "The display objects cannot be created\r\n";
    return ZYM_E_FAIL;
  }
  // The context opens the platform window at the active display settings'
  // size; without it nothing can be drawn, so its failure is passed on.
  ZRESULT hr = m_pRenderContext->Initialize(m_pWindow);
  if (ZYM_FAILED(hr)) {
    g_XRender_LogContext.Error() << "The display cannot be opened\r\n";
    return hr;
  }
  // OpenGL calls act on the context that is current on the calling thread, so this precedes the
  // drawing objects.
  m_pRenderContext->MakeCurrent();

  // The draw action is given the context and the compile action is given the draw action, hence
  // this order of creation.
  CreateDisplayObject<IXOglDrawAction, &IID_IXOglDrawAction>(CLSID_XOglDrawAction, m_pDrawAction);
  if (m_pDrawAction) m_pDrawAction->SetContext(m_pRenderContext);
  CreateDisplayObject<IXOglCompileAction, &IID_IXOglCompileAction>(CLSID_XOglCompileAction, m_pCompileAction);
  if (m_pCompileAction) m_pCompileAction->SetDrawAction(m_pDrawAction);
  if (!m_pDrawAction || !m_pCompileAction) {
    g_XRender_LogContext.Error() << "The draw and compile actions cannot be created\r\n";
    return ZYM_E_FAIL;
  }

  m_pWindow->Initialize(nullptr, kWindowTitle, 0, 0, m_DisplaySettings.m_nWidth, m_DisplaySettings.m_nHeight, nullptr,
                        m_DisplaySettings.m_bFullScreen != 0, false);
  // Records what the display accepted, not what was asked: with m_bWaitForRetrace at 1 and a
  // failing SetSwapInterval, or with no live context, it stays false.
  m_bWaitingForRetrace = false;
  if (XOglContext::m_pContext) {
    const ZRESULT swap = XOglContext::m_pContext->SetSwapInterval(m_DisplaySettings.m_bWaitForRetrace);
    m_bWaitingForRetrace = m_DisplaySettings.m_bWaitForRetrace != 0 && ZYM_SUCCEEDED(swap);
  }
  return ZYM_OK;
}

// Works on a closed or half-opened display too, because null pointers are tolerated at each step.
void XIPhoneRenderManager::CloseDisplay() {
  m_bWaitingForRetrace = false;
  // The mode is restored while the screen object still exists. The current full-screen flag
  // decides, so ChangeDisplay may alter the flag only after closing: when leaving full screen it
  // must still be 1 here.
  if (m_DisplaySettings.m_bFullScreen && m_pScreen) m_pScreen->RestoreDisplayMode();
  m_pDrawAction = nullptr;
  m_pRenderContext = nullptr;
  m_pWindow = nullptr;
  m_pScreen = nullptr;
  m_pCompileAction = nullptr;
}

// A failed opening is undone here, while a failure of InitializeActions is returned with the
// display left open for Cleanup to close.
ZRESULT XIPhoneRenderManager::Initialize() {
  ZRESULT hr = OpenDisplay();
  if (ZYM_FAILED(hr)) {
    CloseDisplay();
    return hr;
  }
  hr = InitializeActions();
  if (ZYM_FAILED(hr)) return hr;
  XRender::SetDefaultAttributes(m_pRenderContext, m_pDrawAction);
  return ZYM_OK;
}

// Only the display objects go; the actions and the graphical resource manager stay. A later
// RenderFrame that is not skipped fails on the null context.
ZRESULT XIPhoneRenderManager::Cleanup() {
  CloseDisplay();
  return ZYM_OK;
}

// The handler hears of the change twice: first with the old settings while the display is still
// open, then with the new flag, even when the reopening failed. The result of the reopening is
// what the caller gets.
ZRESULT XIPhoneRenderManager::ChangeDisplay(bool bFullScreen) {
  if (m_pRenderEventHandler) m_pRenderEventHandler->OnDisplayChanging(m_DisplaySettings);
  // A compile action that another owner keeps alive must not go on using the draw action of the
  // closed display.
  if (m_pCompileAction) m_pCompileAction->SetDrawAction(nullptr);
  CloseDisplay();
  m_DisplaySettings.m_bFullScreen = bFullScreen ? 1 : 0;
  ZRESULT hr = OpenDisplay();
  if (m_pRenderEventHandler) m_pRenderEventHandler->OnDisplayChanged(m_DisplaySettings);
  if (m_pCompileAction) m_pCompileAction->SetDrawAction(m_pDrawAction);
  return hr;
}

ZRESULT XIPhoneRenderManager::SetDepthOfField(bool bOn) {
  if (bOn)
    m_nDisplayFlags |= kDisplayDepthOfField;
  else
    m_nDisplayFlags &= ~kDisplayDepthOfField;
  return ZYM_OK;
}

ZRESULT XIPhoneRenderManager::RenderFrame(int milliseconds) {
  // A skipped frame counts as success and leaves before the time is advanced, so m_fTime stands
  // still while rendering is skipped.
  if (m_bSkipRendering) return ZYM_OK;
  static ProfileBlockTag s_renderSceneTag("RenderScene");
  static ProfileBlockTag s_cullSortTag("CullSort");
  static ProfileBlockTag s_drawTag("Draw");
  static ProfileBlockTag s_overlayDrawTag("OverlayDraw");
  // Without an open display and the actions there is nothing to draw with.
  if (!m_pRenderContext || !m_pDrawAction || !m_pCullSortAction || !m_pGraphicalResourceManager) return ZYM_E_FAIL;
  // A nonzero result means that the mutex was not taken. Nothing has been changed by then, so
  // there is nothing to undo or release.
  if (ZymAcquireGlobalMutex(kGlobalMutexTimeout) != 0) return ZYM_E_FAIL;

  const float seconds = (float)milliseconds / 1000.0f;
  m_pGraphicalResourceManager->Update(seconds);
  // Both actions receive the same accumulated time, not the step, so that culling and drawing work
  // at one moment. A step of 250 milliseconds adds 0.25.
  m_fTime += seconds;
  m_pCullSortAction->SetTime(m_fTime);
  m_pDrawAction->SetTime(m_fTime);

  XTimer timer;
  timer.Start();
  m_pCullSortAction->Reset();
  const uint8_t first = m_pGraphicalResourceManager->GetFirstRenderedScene();
  // The range ends at the lower of two limits: with 8 scenes, a last rendered scene of 5 gives 5,
  // and one of 9 gives 7.
  uint8_t last = (uint8_t)(m_nSceneCount - 1);
  const uint8_t lastRendered = m_pGraphicalResourceManager->GetLastRenderedScene();
  if (lastRendered < last) last = lastRendered;
  // The cull-sort action hands out the list of its last walk until it walks
  // again: a frame that culls no scene draws an empty list instead.
  bool bCulled = false;
  if (first <= last) {
    // The loop leaves after the last scene instead of testing s <= last: with last at 255 that
    // test would never fail, since a uint8_t wraps from 255 to 0.
    for (uint8_t s = first;; ++s) {
      XContainer* pRoot = m_pGraphicalResourceManager->GetSceneRoot(s);
      if (pRoot) {
        // With culling on, the bound action walks the scene first so that the culling has current
        // bounds. A scene without culling is spared that walk.
        if (m_pGraphicalResourceManager->GetSceneCulling(s)) {
          m_pCullSortAction->SetCullMode(true);
          m_pBoundAction->Apply(pRoot);
        } else {
          m_pCullSortAction->SetCullMode(false);
        }
        IXCamera* pCamera = GetSceneCamera(s);
        ZYM_ASSERT(pCamera != nullptr);
        m_pCullSortAction->SetCamera(pCamera, 0);
        m_pCullSortAction->Apply(pRoot);
        bCulled = true;
      }
      if (s == last) break;
    }
  }
  ZymPtr<XContainer> pDisplayList(bCulled ? m_pCullSortAction->GetResult() : nullptr);
  m_nCullTime = timer.Stop();

  m_pRenderContext->StartRendering();
  // The depth buffer is cleared even when the colour is kept, since the last frame's depths would
  // hide new geometry.
  m_pRenderContext->Clear((m_nFlags & kFlagClearColor) ? (kClearColor | kClearDepth) : kClearDepth);
  // Depth of field draws into a reduced viewport, while the draw action is told the size read
  // before the change. A width of 960 gives 512 by 512, and a width of 480 gives 512 by 256.
  if (m_nDisplayFlags & kDisplayDepthOfField) {
    int x = 0, y = 0;
    unsigned int width = 0, height = 0;
    m_pRenderContext->GetViewport(&x, &y, &width, &height);
    m_pRenderContext->SetViewport(0, 0, 512, width > 480 ? 512 : 256);
    m_pDrawAction->SetCurrentViewport(width, height);
  }
  // The projection and view come from scene 0's camera; without one the
  // context keeps what it has.
  IXCamera* pMainCamera = m_nSceneCount > 0 ? GetSceneCamera(0) : nullptr;
  if (pMainCamera) {
    m_pRenderContext->SetProjection(&pMainCamera->GetProjection());
    m_pDrawAction->SetTransform(&pMainCamera->GetView());
  }

  timer.Start();
  if (pDisplayList) m_pDrawAction->Apply(pDisplayList);
  // Read before the overlay is drawn through the same action, so this frame's overlay is not part
  // of the printed count.
  const uint32_t polygons = m_pDrawAction->GetPolyCount();
  m_nDrawTime = timer.Stop();

  if (m_pOverlay) {
    if (m_nFlags & kFlagOverlay) {
      // The wait time shown is that of the previous drawn frame, because this frame's swap is
      // still to come; the first frame prints 0.
      m_pOverlay->PrintF("cull: %5d draw: %5d wait: %5d  tri#: %5d\n", (int)m_nCullTime, (int)m_nDrawTime,
                         (int)m_nWaitTime, (int)polygons);
      m_pOverlay->Render(m_pDrawAction);
    } else {
      // Resetting a hidden overlay keeps text written to it from piling up.
      m_pOverlay->Reset();
    }
  }
  RenderDebugLines();

  m_pRenderContext->FinishRendering();
  timer.Start();
  // The mutex is given up before the swap, which may block until the vertical retrace, so that
  // other threads can work meanwhile. The rendering must be finished by then.
  ZymReleaseGlobalMutex();
  if (m_bSwapBuffers && m_pWindow) m_pWindow->ShowBuffer();
  m_nWaitTime = timer.Stop();
  return ZYM_OK;
}

// Scenes 2 and 5 give -3, so scene 2 comes first. The scenes are bytes, so the difference cannot
// overflow. Lines of one scene compare equal, and qsort leaves the order among them open.
int XIPhoneRenderManager::CompareLineInfo(const unsigned int* pA, const unsigned int* pB) {
  const uint8_t a = LineAt(*pA).m_nScene;
  const uint8_t b = LineAt(*pB).m_nScene;
  return (int)a - (int)b;
}

// Sorts indices instead of the records, so both vectors stay untouched. Lines of one scene then
// follow each other, and the matrices are loaded only when the camera changes.
void XIPhoneRenderManager::RenderDebugLines() {
  const uint32_t persistent = (uint32_t)m_PersistentDebugLines.size();
  const uint32_t frame = (uint32_t)m_FrameDebugLines.size();
  if (persistent == 0 && frame == 0) return;
  c_uNumPLines = persistent;
  c_uNumOFLines = frame;
  c_pPLines = persistent ? m_PersistentDebugLines.data() : nullptr;
  c_pOFLines = frame ? m_FrameDebugLines.data() : nullptr;

  const uint32_t total = persistent + frame;
  unsigned int* pOrder = static_cast<unsigned int*>(zyMemAlloc(sizeof(unsigned int) * total, nullptr));
  if (!pOrder) zyMemOutOfResource(kOutOfMemory);
  ZYM_ASSERT(pOrder != nullptr);
  for (uint32_t i = 0; i < total; ++i) pOrder[i] = i;
  std::qsort(pOrder, total, sizeof(unsigned int), [](const void* a, const void* b) {
    return CompareLineInfo(static_cast<const unsigned int*>(a), static_cast<const unsigned int*>(b));
  });

  // The lines are drawn with OpenGL directly. The state they change is
  // put back afterwards as it was found, so that the OpenGL state shadow
  // and the state manager, which send only differences, stay true.
  const GLboolean bBlend = glIsEnabled(GL_BLEND);
  const GLboolean bDepthTest = glIsEnabled(GL_DEPTH_TEST);
  const GLboolean bLighting = glIsEnabled(GL_LIGHTING);
  const GLboolean bTexture2D = glIsEnabled(GL_TEXTURE_2D);
  const GLboolean bColorArray = glIsEnabled(GL_COLOR_ARRAY);
  const GLboolean bVertexArray = glIsEnabled(GL_VERTEX_ARRAY);
  GLint depthFunc = GL_LESS;
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
  // The starting values here and for the other queries are OpenGL's own defaults, which remain if
  // a query writes nothing.
  GLint vertexSize = 4, vertexType = GL_FLOAT, vertexStride = 0;
  glGetIntegerv(GL_VERTEX_ARRAY_SIZE, &vertexSize);
  glGetIntegerv(GL_VERTEX_ARRAY_TYPE, &vertexType);
  glGetIntegerv(GL_VERTEX_ARRAY_STRIDE, &vertexStride);
  GLvoid* pVertexPointer = nullptr;
  glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pVertexPointer);
  GLfloat colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  glGetFloatv(GL_CURRENT_COLOR, colour);
  GLint matrixMode = GL_MODELVIEW;
  glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
  // Both matrix stacks are pushed because the loop overwrites their tops; each push needs its pop
  // below.
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();

  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  // Lets a line that lies exactly on a surface show, which GL_LESS would reject.
  glDepthFunc(GL_LEQUAL);
  // An enabled colour array would take the place of the colour set by glColor4f.
  glDisableClientState(GL_COLOR_ARRAY);
  IXCamera* pPrevious = nullptr;
  for (uint32_t i = 0; i < total; ++i) {
    const DebugLineInfo& line = LineAt(pOrder[i]);
    // A line of a scene without a camera has nowhere to be drawn.
    if ((int32_t)line.m_nScene >= m_nSceneCount) continue;
    IXCamera* pCamera = GetSceneCamera(line.m_nScene);
    if (!pCamera) continue;
    if (pCamera != pPrevious) {
      glMatrixMode(GL_PROJECTION);
      glLoadMatrixf(&pCamera->GetProjection().m11);
      glMatrixMode(GL_MODELVIEW);
      glLoadMatrixf(&pCamera->GetView().m11);
      pPrevious = pCamera;
    }
    // Bytes become the range 0 to 1: 255 gives 1.0 and 51 gives 0.2.
    glColor4f(line.m_nRed / 255.0f, line.m_nGreen / 255.0f, line.m_nBlue / 255.0f, line.m_nAlpha / 255.0f);
    // The two end points are six packed floats, read straight from the line record, so the vectors
    // must not change before glDrawArrays returns.
    glVertexPointer(3, GL_FLOAT, 0, line.m_Points);
    glEnableClientState(GL_VERTEX_ARRAY);
    glDrawArrays(GL_LINES, 0, 2);
  }

  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  // Comes after both pops, since each of them has to select its own stack first.
  glMatrixMode((GLenum)matrixMode);
  glColor4fv(colour);
  glVertexPointer(vertexSize, (GLenum)vertexType, vertexStride, pVertexPointer);
  auto restore = [](GLenum cap, GLboolean bOn) { bOn ? glEnable(cap) : glDisable(cap); };
  auto restoreArray = [](GLenum array, GLboolean bOn) {
    bOn ? glEnableClientState(array) : glDisableClientState(array);
  };
  restore(GL_BLEND, bBlend);
  restore(GL_DEPTH_TEST, bDepthTest);
  restore(GL_LIGHTING, bLighting);
  restore(GL_TEXTURE_2D, bTexture2D);
  glDepthFunc((GLenum)depthFunc);
  restoreArray(GL_COLOR_ARRAY, bColorArray);
  restoreArray(GL_VERTEX_ARRAY, bVertexArray);

  // Persistent lines stay for the next frame. A skipped frame never gets here, so its lines wait
  // for the next one drawn.
  m_FrameDebugLines.clear();
  // The pointers must not outlive this call, since adding a line can move a vector's storage.
  c_uNumPLines = 0;
  c_uNumOFLines = 0;
  c_pPLines = nullptr;
  c_pOFLines = nullptr;
  zyMemFree(pOrder);
}

ZRESULT XIPhoneRenderManager::SetDisplayNormals(bool bOn) {
  m_nDisplayFlags = bOn ? (m_nDisplayFlags | kDisplayNormals) : (m_nDisplayFlags & ~kDisplayNormals);
  return ZYM_OK;
}

ZRESULT XIPhoneRenderManager::SetDisplayVertices(bool bOn) {
  m_nDisplayFlags = bOn ? (m_nDisplayFlags | kDisplayVertices) : (m_nDisplayFlags & ~kDisplayVertices);
  return ZYM_OK;
}

ZRESULT XIPhoneRenderManager::SetDisplayShapeOrigin(bool bOn) {
  m_nDisplayFlags = bOn ? (m_nDisplayFlags | kDisplayShapeOrigin) : (m_nDisplayFlags & ~kDisplayShapeOrigin);
  return ZYM_OK;
}

// The draw action's switches; the action is held for the call. Without a
// draw action the switches read false and cannot be set.
#define ZYM_FORWARD_DRAW_SWITCH(Name)                      \
  ZRESULT XIPhoneRenderManager::Set##Name(bool bOn) {      \
    ZymPtr<IXOglDrawAction> pAction = m_pDrawAction;       \
    return pAction ? pAction->Set##Name(bOn) : ZYM_E_FAIL; \
  }                                                        \
  bool XIPhoneRenderManager::Get##Name() {                 \
    ZymPtr<IXOglDrawAction> pAction = m_pDrawAction;       \
    return pAction ? pAction->Get##Name() : false;         \
  }                                                        \
  static_assert(true, "")

// Each of these lines defines a setter and a getter; the semicolon ends the static_assert that
// closes the macro.
ZYM_FORWARD_DRAW_SWITCH(DisplayFakeMips);
ZYM_FORWARD_DRAW_SWITCH(DisplayShaders);
ZYM_FORWARD_DRAW_SWITCH(DisplayDrawCalls);
ZYM_FORWARD_DRAW_SWITCH(DisplayBounds);

// Zero also stands for a closed display, so it does not prove that an empty frame was drawn.
uint32_t XIPhoneRenderManager::GetNumDrawCalls() {
  ZymPtr<IXOglDrawAction> pAction = m_pDrawAction;
  return pAction ? pAction->GetNumDrawCalls() : 0;
}
