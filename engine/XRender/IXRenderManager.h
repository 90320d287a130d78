// The interface of the render manager: the engine object that owns the
// display and draws one frame when the application asks for it. It keeps a
// camera per scene, culls and sorts the scenes of the graphical resource
// manager's rendered range into one display list, draws it, overlays the
// frame statistics and the debug lines and swaps the buffers. It also keeps
// render-target bookkeeping for its callers, writes screenshots and forwards
// the scene callbacks to its cull-sort action.
//
// One render manager is active in the process (ZymGetRenderManager).
#pragma once

#include "XBase/IUnknown.h"
#include "XSOGLES/DisplaySettings.h"

class IXCamera;
class IXCullSortAction;
class IXDrawAction;
class IXGraphicalResourceManager;
class IXRenderContext;
class IXRenderEventHandler;
class IXRenderTarget;
class IXStorage;
class XSceneFunc;
class XTextStream;
struct XColor4f;
struct XVector3;

ZYM_DECLARE_GUID(IID_IXRenderManager);

class IXRenderManager : public IXTypedObject {
 public:
  // Opens the display, creates the actions and sets the default attributes.
  virtual ZRESULT Initialize() = 0;
  // Closes the display.
  virtual ZRESULT Cleanup() = 0;
  // Reopens the display with the given full-screen flag.
  virtual ZRESULT ChangeDisplay(bool bFullScreen) = 0;
  // Writes the window's picture as a BMP file. Without a name the first
  // free "Screen%03d.bmp" is taken; without a storage the default storage.
  virtual ZRESULT SaveScreenShot(const char* pName, IXStorage* pStorage) = 0;
  // Draws one frame; the argument is the elapsed time in milliseconds.
  virtual ZRESULT RenderFrame(int milliseconds) = 0;
  virtual ZRESULT RenderFrame2(int milliseconds) = 0;
  virtual ZRESULT FlipBuffers() = 0;
  // Whether the colour buffer is cleared each frame, and the clear colour.
  virtual ZRESULT SetClearColorBuffer(bool bClear, const XColor4f* pColor) = 0;
  virtual bool GetClearColorBuffer() = 0;
  // Copies the whole record; it takes effect at the next display opening.
  virtual ZRESULT SetDisplaySettings(const XRender::DisplaySettings* pSettings) = 0;
  virtual const XRender::DisplaySettings* GetDisplaySettings() = 0;
  virtual ZRESULT SetRenderEventHandler(IXRenderEventHandler* pHandler) = 0;
  // No reference is added.
  virtual IXGraphicalResourceManager* GetGraphicalResourceManager() = 0;
  virtual ZRESULT SetSceneCount(int count) = 0;
  virtual int GetSceneCount() = 0;
  // The scene must be below the scene count (invariant).
  virtual ZRESULT SetSceneCamera(int scene, IXCamera* pCamera) = 0;
  // No reference is added; the scene must be below the scene count.
  virtual IXCamera* GetSceneCamera(int scene) = 0;
  // Gathers the cameras and proxies of every scene again.
  virtual ZRESULT InvalidateScene(int scene) = 0;
  virtual ZRESULT SetRenderTargetCount(int count) = 0;
  virtual int GetRenderTargetCount() = 0;
  virtual ZRESULT SetRenderTargetSceneCamera(int target, int scene, IXCamera* pCamera) = 0;
  virtual IXCamera* GetRenderTargetSceneCamera(int target, int scene) = 0;
  virtual ZRESULT SetRenderTarget(int target, IXRenderTarget* pTarget) = 0;
  virtual IXRenderTarget* GetRenderTarget(int target) = 0;
  virtual ZRESULT SetRenderTargetDrawAction(int target, IXDrawAction* pAction) = 0;
  // Target 0 answers the manager's own draw action.
  virtual IXDrawAction* GetRenderTargetDrawAction(int target) = 0;
  virtual ZRESULT SetRenderTargetCullSortAction(int target, IXCullSortAction* pAction) = 0;
  virtual IXCullSortAction* GetRenderTargetCullSortAction(int target) = 0;
  // Creates the text overlay with the named font image and enables it;
  // returns the writer on the overlay's text (owned by the manager).
  virtual XTextStream* CreateOverlayWithFont(const char* pFont) = 0;
  virtual ZRESULT SetOverlayEnable(bool bEnable) = 0;
  virtual ZRESULT SetScreenPosition(int x, int y) = 0;
  virtual ZRESULT SetSkipRendering(bool bSkip) = 0;
  virtual bool GetSkipRendering() = 0;
  virtual ZRESULT SetSwapBuffers(bool bSwap) = 0;
  virtual bool GetSwapBuffers() = 0;
  virtual ZRESULT SetDepthOfField(bool bOn) = 0;
  virtual uint32_t GetFrameBuffer() = 0;
  virtual ZRESULT Reset() = 0;
  // Queues a line in a scene's space, for the next frame or (persistent)
  // until ClearDebugLines.
  virtual ZRESULT DrawDebugLine(unsigned char scene, const XVector3& from, const XVector3& to, unsigned char red,
                                unsigned char green, unsigned char blue, bool bPersistent) = 0;
  // Queues the four sides of a rectangle around the centre.
  virtual ZRESULT DrawDebugSquare(unsigned char scene, const XVector3& centre, float width, float height,
                                  unsigned char red, unsigned char green, unsigned char blue, bool bPersistent) = 0;
  virtual ZRESULT ClearDebugLines() = 0;
  virtual bool GetWidescreen() = 0;
  virtual ZRESULT SetScenePrepCallback(unsigned int scene, XSceneFunc* pFunc) = 0;
  virtual ZRESULT SetSceneCleanupCallback(unsigned int scene, XSceneFunc* pFunc) = 0;
  virtual ZRESULT SetWaitForRetrace(bool bWait) = 0;
  // Whether a frame's buffer swap waits for the vertical retrace: the
  // display settings ask for it and the open display took it (a display
  // may refuse it, as a software renderer does).
  virtual bool IsWaitingForRetrace() = 0;

 protected:
  ~IXRenderManager() = default;
};

// The active render manager (no reference held), or null.
IXRenderManager* ZymGetRenderManager();
// Makes the given manager the active one; returns the previous one.
IXRenderManager* ZymSetRenderManager(IXRenderManager* pManager);
