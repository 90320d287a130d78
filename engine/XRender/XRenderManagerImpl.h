// XRenderManagerImpl: the body shared by the render manager classes. It
// holds every piece of render manager state (render-target bookkeeping, the
// overlay, the flags and accumulated time, the graphical resource manager,
// the bound, cull-sort and gather-scene actions, the per-scene cameras, the
// display objects and settings, the debug line lists) and implements every
// operation except the frame, the opening of the display and the drawing of
// the debug lines, which the platform class adds.
//
// The parameter picks the interface: IPhoneImpl implements this platform's
// IXIPhoneRenderManager, GenericImpl the plain IXRenderManager.
#pragma once

#include <vector>

#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"
#include "XBase/ZymRefArray.h"
#include "XRender/DebugLineInfo.h"
#include "XRender/IXIPhoneRenderManager.h"
#include "XRender/IXRenderEventHandler.h"
#include "XRender/IXRenderManager.h"
#include "XS/IXBoundAction.h"
#include "XS/IXCamera.h"
#include "XS/IXCullSortAction.h"
#include "XS/IXDrawAction.h"
#include "XS/IXGatherSceneAction.h"
#include "XS/IXScene.h"
#include "XSOGLES/IXOglCompileAction.h"
#include "XSOGLES/IXOglDrawAction.h"
#include "XSOGLES/IXOglWindow.h"
#include "XSOGLES/IXRenderContext.h"
#include "XSOGLES/IXRenderTarget.h"
#include "XSOGLES/IXScreen.h"
#include "Xrm/IXGraphicalResourceManager.h"

class XImage;
class XTextStream;
namespace XRender {
class XTextOverlay;
}

struct IPhoneImpl {
  using Interface = IXIPhoneRenderManager;
};
struct GenericImpl {
  using Interface = IXRenderManager;
};

// Bookkeeping of one render target for the manager's callers; the frame
// does not read it.
struct RenderTargetEntry {
  ZymPtr<IXRenderTarget> m_pTarget;
  ZymPtr<IXCullSortAction> m_pCullSortAction;
  ZymPtr<IXDrawAction> m_pDrawAction;
  ZymRefArray<IXCamera> m_SceneCameras;
};

template <class T>
class XRenderManagerImpl : public T::Interface, public ZymObjectBase {
 public:
  // Bits of the flags.
  static constexpr uint32_t kFlagOverlay = 0x1;
  static constexpr uint32_t kFlagClearColor = 0x2;

  // No render targets, no overlay, overlay off and colour clearing on, no
  // scenes, swapping on; takes a reference to the graphical resource
  // manager singleton.
  XRenderManagerImpl();
  // Deletes the overlays and their writers.
  ~XRenderManagerImpl() override;

  ZRESULT ChangeDisplay(bool bFullScreen) override;
  ZRESULT SaveScreenShot(const char* pName, IXStorage* pStorage) override;
  ZRESULT SetClearColorBuffer(bool bClear, const XColor4f* pColor) override;
  bool GetClearColorBuffer() override { return (m_nFlags & kFlagClearColor) != 0; }
  ZRESULT SetDisplaySettings(const XRender::DisplaySettings* pSettings) override;
  const XRender::DisplaySettings* GetDisplaySettings() override { return &m_DisplaySettings; }
  ZRESULT SetRenderEventHandler(IXRenderEventHandler* pHandler) override;
  IXGraphicalResourceManager* GetGraphicalResourceManager() override { return m_pGraphicalResourceManager.Get(); }
  ZRESULT SetSceneCount(int count) override;
  int GetSceneCount() override { return m_nSceneCount; }
  ZRESULT SetSceneCamera(int scene, IXCamera* pCamera) override;
  IXCamera* GetSceneCamera(int scene) override;
  ZRESULT InvalidateScene(int scene) override;
  ZRESULT SetRenderTargetCount(int count) override;
  int GetRenderTargetCount() override { return m_nRenderTargetCount; }
  ZRESULT SetRenderTargetSceneCamera(int target, int scene, IXCamera* pCamera) override;
  IXCamera* GetRenderTargetSceneCamera(int target, int scene) override;
  ZRESULT SetRenderTarget(int target, IXRenderTarget* pTarget) override;
  IXRenderTarget* GetRenderTarget(int target) override;
  ZRESULT SetRenderTargetDrawAction(int target, IXDrawAction* pAction) override;
  IXDrawAction* GetRenderTargetDrawAction(int target) override;
  ZRESULT SetRenderTargetCullSortAction(int target, IXCullSortAction* pAction) override;
  IXCullSortAction* GetRenderTargetCullSortAction(int target) override;
  XTextStream* CreateOverlayWithFont(const char* pFont) override;
  ZRESULT SetOverlayEnable(bool bEnable) override;
  ZRESULT SetSkipRendering(bool bSkip) override;
  bool GetSkipRendering() override { return m_bSkipRendering; }
  ZRESULT SetSwapBuffers(bool bSwap) override;
  bool GetSwapBuffers() override { return m_bSwapBuffers; }
  ZRESULT SetDepthOfField(bool) override { return ZYM_OK; }
  uint32_t GetFrameBuffer() override;
  ZRESULT Reset() override;
  ZRESULT DrawDebugLine(unsigned char scene, const XVector3& from, const XVector3& to, unsigned char red,
                        unsigned char green, unsigned char blue, bool bPersistent) override;
  ZRESULT DrawDebugSquare(unsigned char scene, const XVector3& centre, float width, float height, unsigned char red,
                          unsigned char green, unsigned char blue, bool bPersistent) override;
  ZRESULT ClearDebugLines() override;
  bool GetWidescreen() override { return m_bWidescreen; }
  ZRESULT SetScenePrepCallback(unsigned int scene, XSceneFunc* pFunc) override;
  ZRESULT SetSceneCleanupCallback(unsigned int scene, XSceneFunc* pFunc) override;
  ZRESULT SetWaitForRetrace(bool) override { return ZYM_OK; }
  bool IsWaitingForRetrace() override { return m_bWaitingForRetrace; }

  // Read access for the platform class and for tests.
  uint32_t GetFlags() const { return m_nFlags; }
  float GetTime() const { return m_fTime; }
  XRender::XTextOverlay* GetOverlay() const { return m_pOverlay; }
  IXCullSortAction* GetCullSortAction() const { return m_pCullSortAction.Get(); }
  IXBoundAction* GetBoundAction() const { return m_pBoundAction.Get(); }
  IXBoundAction* GetFrozenBoundAction() const { return m_pFrozenBoundAction.Get(); }
  IXScene* GetSceneObject() const { return m_pScene.Get(); }
  IXOglWindow* GetWindow() const { return m_pWindow.Get(); }
  IXOglDrawAction* GetDrawAction() const { return m_pDrawAction.Get(); }
  IXOglCompileAction* GetCompileAction() const { return m_pCompileAction.Get(); }
  const std::vector<DebugLineInfo>& GetPersistentDebugLines() const { return m_PersistentDebugLines; }
  const std::vector<DebugLineInfo>& GetFrameDebugLines() const { return m_FrameDebugLines; }

  // Maps a point given to DrawDebugLine into the drawing space of the lines.
  static void MapDebugPoint(const XVector3& p, float* pOut);

 protected:
  // The shared part of the initialisation: the two bound actions, the scene
  // object, the cull-sort action, which every render target entry and the
  // graphical resource manager receive.
  ZRESULT InitializeActions();
  // Clears (or creates) the scene object and gathers every scene's root
  // into it.
  void RefreshSceneObject();
  // Copies the frame buffer's pixels into an image of the window's size;
  // the status of the read.
  ZRESULT ReadFrameBuffer(XImage* pImage);

  int32_t m_nRenderTargetCount = 0;
  std::vector<RenderTargetEntry> m_RenderTargets;
  XRender::XTextOverlay* m_pOverlay = nullptr;
  XTextStream* m_pOverlayWriter = nullptr;
  uint32_t m_nFlags = kFlagClearColor;
  float m_fTime = 0.0f;
  ZymPtr<IXGraphicalResourceManager> m_pGraphicalResourceManager;
  ZymPtr<IXBoundAction> m_pBoundAction;
  ZymPtr<IXBoundAction> m_pFrozenBoundAction;
  ZymPtr<IXCullSortAction> m_pCullSortAction;
  ZymRefArray<IXCamera> m_SceneCameras;
  int32_t m_nSceneCount = 0;
  ZymPtr<IXOglScreen> m_pScreen;
  ZymPtr<IXOglWindow> m_pWindow;
  ZymPtr<IXOglRenderContext> m_pRenderContext;
  ZymPtr<IXOglDrawAction> m_pDrawAction;
  ZymPtr<IXOglCompileAction> m_pCompileAction;
  ZymPtr<IXGatherSceneAction> m_pGatherSceneAction;
  ZymPtr<IXScene> m_pScene;
  XRender::DisplaySettings m_DisplaySettings;
  bool m_bSkipRendering = false;
  bool m_bSwapBuffers = true;
  // The open display took the settings' wait for the retrace.
  bool m_bWaitingForRetrace = false;
  bool m_bWidescreen = false;
  ZymPtr<IXRenderEventHandler> m_pRenderEventHandler;
  std::vector<DebugLineInfo> m_PersistentDebugLines;
  std::vector<DebugLineInfo> m_FrameDebugLines;
  // Overlays and writers replaced by a later CreateOverlayWithFont: callers
  // may still hold such a writer, so they live as long as the manager.
  std::vector<XRender::XTextOverlay*> m_RetiredOverlays;
  std::vector<XTextStream*> m_RetiredOverlayWriters;
};

extern template class XRenderManagerImpl<IPhoneImpl>;
extern template class XRenderManagerImpl<GenericImpl>;
