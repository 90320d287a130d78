/*
 * Holds the state and operations that both render managers share: scene cameras, render targets,
 * the overlay, debug lines and screenshots. The constructor creates the graphical resource
 * manager; InitializeActions later creates the actions and hands it the cull-sort action, so the
 * scene callbacks can be set only after that. Many setters just store state for the derived
 * class's frame to read, and debug lines are queued in mapped coordinates for it to draw.
 * SaveScreenShot takes the picture from the window, or through ReadFrameBuffer when the window
 * cannot copy it, and writes it to a storage.
 */
#include "XRender/XRenderManagerImpl.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstring>

#include "XBase/IXStorage.h"
#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymDefaultStorage.h"
#include "XMath/XColor4f.h"
#include "XMath/XVector3.h"
#include "XRender/XRenderUnit.h"
#include "XRender/XTextOverlay.h"
#include "XS/BmpWriter.h"
#include "XS/XBoundAction.h"
#include "XS/XCullSortAction.h"
#include "XS/XGatherSceneAction.h"
#include "XS/XImage.h"
#include "XS/XScene.h"
#include "XSOGLES/XOglContext.h"

namespace {

// The freeze mode of the second bound action: geometry sets, shapes and
// interior nodes keep their bounds.
constexpr unsigned kFrozenBoundMode = 11;

// Storage modes.
constexpr uint32_t kOpenForReading = 1;
constexpr uint32_t kCreateForWriting = 6;

// Size of the text the screenshot names are formatted into.
constexpr size_t kScreenShotNameSize = 64;

// Stores the new object in out and also returns it, so that a caller can test and use it in one
// expression. Both are null on failure.
template <class I, const _GUID* piid>
I* CreateByClass(const _GUID& clsid, ZymPtr<I>& out) {
  ZymIfPtr<I, piid> p(ZymInternalCreateInstance(clsid));
  out = p.Get();
  return out.Get();
}

}  // namespace

template <class T>
XRenderManagerImpl<T>::XRenderManagerImpl() {
  // Created with the manager, so it can be reached before the display is opened. If it cannot be
  // created the pointer stays null, which InitializeActions reports as a failure.
  ZymIfPtr<IXGraphicalResourceManager, &IID_IXGraphicalResourceManager> pManager(
      ZymInternalCreateInstance(CLSID_XGraphicalResourceManager));
  m_pGraphicalResourceManager = pManager.Get();
}

template <class T>
XRenderManagerImpl<T>::~XRenderManagerImpl() {
  // Each writer goes before the overlay whose stream it writes to, and the retired ones follow in
  // the same order. Deleting a null pointer does nothing.
  delete m_pOverlayWriter;
  delete m_pOverlay;
  for (XTextStream* p : m_RetiredOverlayWriters) delete p;
  for (XRender::XTextOverlay* p : m_RetiredOverlays) delete p;
}

template <class T>
ZRESULT XRenderManagerImpl<T>::ChangeDisplay(bool) {
  return ZYM_E_NOTIMPL;
}

template <class T>
ZRESULT XRenderManagerImpl<T>::InitializeActions() {
  CreateByClass<IXBoundAction, &IID_IXBoundAction>(CLSID_XBoundAction, m_pBoundAction);
  if (CreateByClass<IXBoundAction, &IID_IXBoundAction>(CLSID_XBoundAction, m_pFrozenBoundAction))
    m_pFrozenBoundAction->SetFreezeMode(kFrozenBoundMode);
  CreateByClass<IXScene, &IID_IXScene>(CLSID_XScene, m_pScene);
  CreateByClass<IXCullSortAction, &IID_IXCullSortAction>(CLSID_XCullSortAction, m_pCullSortAction);
  // The creations are checked together: one missing object fails the whole call, and those that
  // were created stay held.
  if (!m_pBoundAction || !m_pFrozenBoundAction || !m_pScene || !m_pCullSortAction) {
    g_XRender_LogContext.Error() << "The render manager's actions cannot be created\r\n";
    return ZYM_E_FAIL;
  }
  // Reaches only the render targets that exist now, and replaces an action given to them earlier.
  for (RenderTargetEntry& entry : m_RenderTargets) entry.m_pCullSortAction = m_pCullSortAction;
  if (!m_pGraphicalResourceManager) {
    g_XRender_LogContext.Error() << "The render manager has no graphical resource manager\r\n";
    return ZYM_E_FAIL;
  }
  // The resource manager works with the same cull-sort action as the frame, so this must follow
  // its creation.
  ZRESULT hr = m_pGraphicalResourceManager->Initialise(m_pCullSortAction);
  if (ZYM_FAILED(hr)) return hr;
  return ZYM_OK;
}

// Rebuilds the scene object from empty: the gather action walks the root of each scene in turn and
// adds to the one m_pScene. Since all scenes share that object, a single scene cannot be refreshed
// alone.
template <class T>
void XRenderManagerImpl<T>::RefreshSceneObject() {
  if (m_pScene)
    m_pScene->Clear();
  else
    CreateByClass<IXScene, &IID_IXScene>(CLSID_XScene, m_pScene);
  if (!m_pGatherSceneAction)
    CreateByClass<IXGatherSceneAction, &IID_IXGatherSceneAction>(CLSID_XGatherSceneAction, m_pGatherSceneAction);
  ZYM_ASSERT(m_pGatherSceneAction);
  if (!m_pGraphicalResourceManager) return;
  for (int32_t s = 0; s < m_nSceneCount; ++s) {
    const unsigned char scene = (unsigned char)s;
    XContainer* pRoot = m_pGraphicalResourceManager->GetSceneRoot(scene);
    m_pGatherSceneAction->SetScene(m_pScene);
    // An action walks no null graph: a scene without a root has nothing to
    // gather.
    if (pRoot) m_pGatherSceneAction->Apply(pRoot);
  }
}

// The scene number is not used, because the scene object can only be rebuilt as a whole.
template <class T>
ZRESULT XRenderManagerImpl<T>::InvalidateScene(int) {
  RefreshSceneObject();
  return ZYM_OK;
}

template <class T>
ZRESULT XRenderManagerImpl<T>::SetClearColorBuffer(bool bClear, const XColor4f* pColor) {
  if (bClear)
    m_nFlags |= kFlagClearColor;
  else
    m_nFlags &= ~kFlagClearColor;
  // A null colour keeps the present one. The colour goes straight to the context and is not stored
  // here, so without a display it is lost; the default attributes also set black, so a caller's
  // colour has to follow Initialize.
  if (m_pRenderContext && pColor) m_pRenderContext->SetClearColor(pColor);
  return ZYM_OK;
}

template <class T>
ZRESULT XRenderManagerImpl<T>::SetDisplaySettings(const XRender::DisplaySettings* pSettings) {
  if (!pSettings) return ZYM_E_POINTER;
  // Copied into the member whose address is shared as the active settings, so readers of those see
  // the new values at once, while an open display keeps its state.
  m_DisplaySettings = *pSettings;
  return ZYM_OK;
}

template <class T>
ZRESULT XRenderManagerImpl<T>::SetRenderEventHandler(IXRenderEventHandler* pHandler) {
  m_pRenderEventHandler = pHandler;
  return ZYM_OK;
}

template <class T>
ZRESULT XRenderManagerImpl<T>::SetSceneCount(int count) {
  ZYM_ASSERT(count >= 0 && count <= 0xFFFF);
  m_nSceneCount = count;
  // The camera array always gets the same length as the count, so a scene checked against
  // m_nSceneCount is also a valid index into the array.
  m_SceneCameras.SetSize((uint32_t)count);
  return ZYM_OK;
}

template <class T>
ZRESULT XRenderManagerImpl<T>::SetSceneCamera(int scene, IXCamera* pCamera) {
  ZYM_ASSERT(scene >= 0 && scene < m_nSceneCount);
  m_SceneCameras.Assign((uint32_t)scene, pCamera);
  return ZYM_OK;
}

// The result may be null for a scene that was given no camera, and no reference comes with it.
template <class T>
IXCamera* XRenderManagerImpl<T>::GetSceneCamera(int scene) {
  ZYM_ASSERT(scene >= 0 && scene < m_nSceneCount);
  return m_SceneCameras[(uint32_t)scene];
}

template <class T>
ZRESULT XRenderManagerImpl<T>::SetRenderTargetCount(int count) {
  ZYM_ASSERT(count >= 0);
  // Entries below the new count keep their contents. Those above it are destroyed together with
  // the references they hold.
  m_RenderTargets.resize((size_t)count);
  m_nRenderTargetCount = count;
  return ZYM_OK;
}

template <class T>
ZRESULT XRenderManagerImpl<T>::SetRenderTargetSceneCamera(int target, int scene, IXCamera* pCamera) {
  ZYM_ASSERT(target >= 0 && target < m_nRenderTargetCount);
  ZYM_ASSERT(scene >= 0 && scene < m_nSceneCount);
  RenderTargetEntry& entry = m_RenderTargets[(size_t)target];
  // SetSceneCount does not resize the arrays of the targets, so the array is brought to the
  // present number of scenes here before it is written.
  entry.m_SceneCameras.SetSize(m_SceneCameras.GetCount());
  entry.m_SceneCameras.Assign((uint32_t)scene, pCamera);
  return ZYM_OK;
}

template <class T>
IXCamera* XRenderManagerImpl<T>::GetRenderTargetSceneCamera(int target, int scene) {
  ZYM_ASSERT(target >= 0 && target < m_nRenderTargetCount);
  const RenderTargetEntry& entry = m_RenderTargets[(size_t)target];
  // Checked against the target's own array, which may lag behind the scene count: an array last
  // sized for 4 scenes rejects scene 5 even when the manager now has 8.
  ZYM_ASSERT(scene >= 0 && (uint32_t)scene < entry.m_SceneCameras.GetCount());
  return entry.m_SceneCameras[(uint32_t)scene];
}

template <class T>
ZRESULT XRenderManagerImpl<T>::SetRenderTarget(int target, IXRenderTarget* pTarget) {
  ZYM_ASSERT(target >= 0 && target < m_nRenderTargetCount);
  m_RenderTargets[(size_t)target].m_pTarget = pTarget;
  return ZYM_OK;
}

template <class T>
IXRenderTarget* XRenderManagerImpl<T>::GetRenderTarget(int target) {
  ZYM_ASSERT(target >= 0 && target < m_nRenderTargetCount);
  return m_RenderTargets[(size_t)target].m_pTarget.Get();
}

template <class T>
ZRESULT XRenderManagerImpl<T>::SetRenderTargetDrawAction(int target, IXDrawAction* pAction) {
  ZYM_ASSERT(target >= 0 && target < m_nRenderTargetCount);
  m_RenderTargets[(size_t)target].m_pDrawAction = pAction;
  return ZYM_OK;
}

template <class T>
IXDrawAction* XRenderManagerImpl<T>::GetRenderTargetDrawAction(int target) {
  // Answered before the range check, so it works even with no render targets set up.
  if (target == 0) return m_pDrawAction.Get();
  ZYM_ASSERT(target > 0 && target < m_nRenderTargetCount);
  return m_RenderTargets[(size_t)target].m_pDrawAction.Get();
}

template <class T>
ZRESULT XRenderManagerImpl<T>::SetRenderTargetCullSortAction(int target, IXCullSortAction* pAction) {
  ZYM_ASSERT(target >= 0 && target < m_nRenderTargetCount);
  m_RenderTargets[(size_t)target].m_pCullSortAction = pAction;
  return ZYM_OK;
}

template <class T>
IXCullSortAction* XRenderManagerImpl<T>::GetRenderTargetCullSortAction(int target) {
  ZYM_ASSERT(target >= 0 && target < m_nRenderTargetCount);
  return m_RenderTargets[(size_t)target].m_pCullSortAction.Get();
}

template <class T>
XTextStream* XRenderManagerImpl<T>::CreateOverlayWithFont(const char* pFont) {
  // The old overlay and its writer are set aside instead of deleted, because a caller may still
  // hold the writer it was given. They live until the manager is destroyed, so every call adds to
  // the memory in use.
  if (m_pOverlay) m_RetiredOverlays.push_back(m_pOverlay);
  if (m_pOverlayWriter) m_RetiredOverlayWriters.push_back(m_pOverlayWriter);
  m_pOverlay = new XRender::XTextOverlay;
  m_pOverlay->Init(pFont);
  // The writer works on the overlay's own stream, so the overlay has to be initialised first and
  // outlive it.
  m_pOverlayWriter = new XTextStream(m_pOverlay->GetStream());
  this->SetOverlayEnable(true);
  return m_pOverlayWriter;
}

template <class T>
ZRESULT XRenderManagerImpl<T>::SetOverlayEnable(bool bEnable) {
  if (bEnable)
    m_nFlags |= kFlagOverlay;
  else
    m_nFlags &= ~kFlagOverlay;
  return ZYM_OK;
}

template <class T>
ZRESULT XRenderManagerImpl<T>::SetSkipRendering(bool bSkip) {
  m_bSkipRendering = bSkip;
  return ZYM_OK;
}

// Besides switching the swap at the end of a frame, this decides which buffer ReadFrameBuffer
// reads.
template <class T>
ZRESULT XRenderManagerImpl<T>::SetSwapBuffers(bool bSwap) {
  m_bSwapBuffers = bSwap;
  g_Global_LogContext.Message() << "Set Swapbuffers: " << bSwap << "\r\n";
  return ZYM_OK;
}

template <class T>
uint32_t XRenderManagerImpl<T>::GetFrameBuffer() {
  return m_pRenderContext ? m_pRenderContext->GetFrameBuffer() : 0;
}

// Without a display there is nothing to reset, which counts as success.
template <class T>
ZRESULT XRenderManagerImpl<T>::Reset() {
  return m_pRenderContext ? m_pRenderContext->Reset() : ZYM_OK;
}

// Swaps the axes and scales: y becomes the first coordinate and x, reversed, the second. The
// origin gives 136 * 1.7647059 = 240 and 240 * 0.56666666 = 136. A y from -136 to 136 covers 0 to
// 480, and an x from -240 to 240 covers 272 down to 0.
template <class T>
void XRenderManagerImpl<T>::MapDebugPoint(const XVector3& p, float* pOut) {
  pOut[0] = (p.y + 136.0f) * 1.7647059f;
  pOut[1] = (480.0f - (p.x + 240.0f)) * 0.56666666f;
  pOut[2] = p.z;
}

// Queues one line in mapped coordinates, unless the chosen list already has it. Repeating a
// persistent line each frame therefore does not make the list grow, though each call searches the
// whole list.
template <class T>
ZRESULT XRenderManagerImpl<T>::DrawDebugLine(unsigned char scene, const XVector3& from, const XVector3& to,
                                             unsigned char red, unsigned char green, unsigned char blue,
                                             bool bPersistent) {
  DebugLineInfo line;
  std::memset(&line, 0, sizeof(line));
  MapDebugPoint(from, &line.m_Points[0]);
  MapDebugPoint(to, &line.m_Points[3]);
  line.m_nRed = red;
  line.m_nGreen = green;
  line.m_nBlue = blue;
  line.m_nAlpha = 255;
  line.m_nScene = scene;
  std::vector<DebugLineInfo>& list = bPersistent ? m_PersistentDebugLines : m_FrameDebugLines;
  // Depth is not compared: lines that differ only in z are the same line.
  for (const DebugLineInfo& other : list) {
    // The comparison is exact and keeps the direction, so the same line with its ends exchanged is
    // queued as another one. The other list is not searched.
    if (other.m_Points[0] == line.m_Points[0] && other.m_Points[1] == line.m_Points[1] &&
        other.m_Points[3] == line.m_Points[3] && other.m_Points[4] == line.m_Points[4] && other.m_nRed == red &&
        other.m_nGreen == green && other.m_nBlue == blue && other.m_nScene == scene)
      return ZYM_OK;
  }
  list.push_back(line);
  return ZYM_OK;
}

// The corners lie half the width and height from the centre, and the centre's z is ignored in
// favour of 0. A centre of 10, 20 with width 4 and height 6 gives x from 8 to 12 and y from 17 to
// 23.
template <class T>
ZRESULT XRenderManagerImpl<T>::DrawDebugSquare(unsigned char scene, const XVector3& centre, float width, float height,
                                               unsigned char red, unsigned char green, unsigned char blue,
                                               bool bPersistent) {
  const float w = width * 0.5f;
  const float h = height * 0.5f;
  const float cx = centre.x;
  const float cy = centre.y;
  this->DrawDebugLine(scene, XVector3{cx - w, cy + h, 0.0f}, XVector3{cx + w, cy + h, 0.0f}, red, green, blue,
                      bPersistent);
  this->DrawDebugLine(scene, XVector3{cx + w, cy - h, 0.0f}, XVector3{cx + w, cy + h, 0.0f}, red, green, blue,
                      bPersistent);
  this->DrawDebugLine(scene, XVector3{cx + w, cy - h, 0.0f}, XVector3{cx - w, cy - h, 0.0f}, red, green, blue,
                      bPersistent);
  this->DrawDebugLine(scene, XVector3{cx - w, cy + h, 0.0f}, XVector3{cx - w, cy - h, 0.0f}, red, green, blue,
                      bPersistent);
  return ZYM_OK;
}

// Also drops frame lines that were queued but not yet drawn.
template <class T>
ZRESULT XRenderManagerImpl<T>::ClearDebugLines() {
  m_PersistentDebugLines.clear();
  m_FrameDebugLines.clear();
  return ZYM_OK;
}

template <class T>
ZRESULT XRenderManagerImpl<T>::SetScenePrepCallback(unsigned int scene, XSceneFunc* pFunc) {
  // The cull-sort action exists once the manager is initialised.
  if (!m_pCullSortAction) return ZYM_E_FAIL;
  // The cull-sort action is addressed with twice the scene number, so scene 3 becomes 6. The
  // cleanup callback must use the same doubling to reach the same scene.
  return m_pCullSortAction->SetScenePrepCallback(scene * 2, pFunc);
}

template <class T>
ZRESULT XRenderManagerImpl<T>::SetSceneCleanupCallback(unsigned int scene, XSceneFunc* pFunc) {
  if (!m_pCullSortAction) return ZYM_E_FAIL;
  return m_pCullSortAction->SetSceneCleanupCallback(scene * 2, pFunc);
}

// Fills the first level of the image from the lower left corner of the frame buffer, one row at a
// time. The read buffer and the pack alignment are put back before the result is judged, so a
// failed read leaves them as they were.
template <class T>
ZRESULT XRenderManagerImpl<T>::ReadFrameBuffer(XImage* pImage) {
  // Only the live OpenGL context of this process has a frame buffer to read.
  if (!m_pRenderContext || XOglContext::m_pContext == nullptr) return ZYM_E_FAIL;
  XImageLevel level;
  // The copy below writes three bytes for each pixel, so any other format is refused, as is an
  // image without a first level.
  if (pImage->GetFormat() != kImageFormat_R8G8B8 || !pImage->GetLevel(0, &level)) return ZYM_E_FAIL;
  const uint32_t width = level.m_nWidth;
  const uint32_t height = level.m_nHeight;
  if (width == 0 || height == 0) return ZYM_E_FAIL;
  m_pRenderContext->MakeCurrent();
  // Empties the errors left by earlier calls; otherwise the check at the end would blame this read
  // for them.
  while (glGetError() != GL_NO_ERROR) {
  }
  // What the window shows is the front buffer; the frame being drawn, when
  // buffers are not swapped, is in the back buffer.
  GLint previousBuffer = GL_BACK;
  glGetIntegerv(GL_READ_BUFFER, &previousBuffer);
  glReadBuffer(m_bSwapBuffers ? GL_FRONT : GL_BACK);
  GLint previousAlignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &previousAlignment);
  // Packs the rows without padding: a width of 5 needs exactly the 15 bytes that the row buffer
  // has.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Image row 0 is the bottom row, as OpenGL reads it.
  uint8_t* pData = pImage->GetData().Edit(pImage->GetData().GetCount());
  // Rows pass through a buffer because the image has its own spacing between them. With an offset
  // of 0 and a stride of 16, row 2 starts at byte 32, whatever the width.
  std::vector<uint8_t> row((size_t)width * 3);
  for (uint32_t y = 0; y < height; ++y) {
    glReadPixels(0, (GLint)y, (GLsizei)width, 1, GL_RGB, GL_UNSIGNED_BYTE, row.data());
    std::memcpy(pData + level.m_nOffset + (size_t)y * level.m_nStride, row.data(), row.size());
  }
  glPixelStorei(GL_PACK_ALIGNMENT, previousAlignment);
  glReadBuffer((GLenum)previousBuffer);
  if (glGetError() != GL_NO_ERROR) {
    g_XRender_LogContext.Error() << "The frame buffer cannot be read back for a screenshot\r\n";
    return ZYM_E_FAIL;
  }
  pImage->MarkChanged();
  return ZYM_OK;
}

// Takes the picture completely before a stream is created, so a failed capture leaves no file
// behind. The caller's storage is used when given, and having no default storage either is a
// failure.
template <class T>
ZRESULT XRenderManagerImpl<T>::SaveScreenShot(const char* pName, IXStorage* pStorage) {
  // The counter of unnamed screenshots, kept for the life of the process.
  static uint32_t nUniqueNum = 0;

  // Without an open window there is no picture to take.
  if (!m_pWindow) return ZYM_E_FAIL;
  XImage* pImage = static_cast<XImage*>(ZymFromPrimaryInterface<XContainer>(ZymInternalCreateInstance(CLSID_XImage)));
  if (!pImage) return ZYM_E_FAIL;
  // Holds the image so that each return below releases it.
  ZymPtr<XImage> image(pImage);
  unsigned int width = 0, height = 0;
  m_pWindow->GetSize(&width, &height);
  image->SetWidth((uint16_t)width);
  image->SetHeight((uint16_t)height);
  ZRESULT hr = image->Initialize();
  if (ZYM_FAILED(hr)) return hr;
  // The window cannot copy its own pixels on this platform: the frame
  // buffer is read back instead. A picture that cannot be taken is a
  // failure, never a blank file.
  hr = m_pWindow->CopyToImage(0, 0, width, height, image, 0, 0);
  if (ZYM_FAILED(hr)) {
    hr = ReadFrameBuffer(image);
    if (ZYM_FAILED(hr)) return hr;
  }

  IXStorage* pTarget = pStorage ? pStorage : ZymGetDefaultStorage();
  if (!pTarget) return ZYM_E_FAIL;
  char name[kScreenShotNameSize];
  if (!pName) {
    // Tries names until one cannot be opened for reading and takes that one as free. If
    // Screen000.bmp and Screen001.bmp exist, the first call takes Screen002.bmp. The counter stays
    // at 2, so the next call finds that file and moves on to 3.
    for (;;) {
      std::snprintf(name, sizeof(name), "Screen%03d.bmp", (int)nUniqueNum);
      IXStream* pExisting = nullptr;
      if (ZYM_FAILED(pTarget->OpenStream(name, kOpenForReading, &pExisting))) break;
      // The stream was opened only to see whether the name is taken, so it is released before the
      // next try.
      if (pExisting) pExisting->Release();
      ++nUniqueNum;
    }
    pName = name;
  }
  IXStream* pStream = nullptr;
  // A name given by the caller is used as it is, without looking for an existing stream.
  hr = pTarget->CreateStream(pName, kCreateForWriting, &pStream);
  if (ZYM_FAILED(hr)) return hr;
  if (!pStream) return ZYM_E_FAIL;
  hr = WriteBmp(image, pStream, false, 0);
  // Released before the result is looked at, so a failed write does not keep the stream open.
  pStream->Release();
  // Any success code of the writer is reduced to ZYM_OK, while a failure is passed on unchanged.
  return ZYM_FAILED(hr) ? hr : ZYM_OK;
}

// The method bodies are in this source file, so the class has to be instantiated here for each
// implementation type. A further type needs its own line, or its methods will be missing when
// linking.
template class XRenderManagerImpl<IPhoneImpl>;
template class XRenderManagerImpl<GenericImpl>;
