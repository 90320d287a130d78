// XIPhoneRenderManager: the render manager that runs on this platform. It
// opens the display (screen, window, OpenGL context, draw and compile
// actions) at the display settings' size, and each frame advances the
// graphical resource manager, culls and sorts every scene of the rendered
// range into one display list under the scene's camera, clears, draws the
// list, prints the frame statistics on the overlay, draws the debug lines
// and swaps the buffers. It also keeps the debug display switches.
//
// A singleton class: the first creation by class GUID builds the one
// object, later creations return it until its last release. While it lives
// it is the active render manager and its display settings are the active
// ones.
#pragma once

#include "XBase/ZymSingletonClass.h"
#include "XRender/XRenderManagerImpl.h"

ZYM_DECLARE_CLASS(XIPhoneRenderManager);

class XIPhoneRenderManager : public XRenderManagerImpl<IPhoneImpl> {
  ZYM_CLASS_EX(XIPhoneRenderManager, ZymSingletonClass);

 public:
  // Bits of the display flags.
  static constexpr uint32_t kDisplayNormals = 0x01;
  static constexpr uint32_t kDisplayVertices = 0x02;
  static constexpr uint32_t kDisplayShapeOrigin = 0x04;
  static constexpr uint32_t kDisplayDepthOfField = 0x10;

  // Becomes the active render manager; no other may be active.
  XIPhoneRenderManager();
  // Must be the active render manager; leaves none active.
  ~XIPhoneRenderManager() override;

  // Opens the display, creates the actions and sets the default
  // attributes. The failure of the OpenGL context is returned, as is the
  // initialisation of the graphical resource manager.
  ZRESULT Initialize() override;
  // Closes the display.
  ZRESULT Cleanup() override;
  ZRESULT ChangeDisplay(bool bFullScreen) override;
  // Draws one frame. ZYM_E_FAIL when the display is not open or the global
  // mutex cannot be taken.
  ZRESULT RenderFrame(int milliseconds) override;
  ZRESULT RenderFrame2(int) override { return ZYM_E_NOTIMPL; }
  ZRESULT FlipBuffers() override { return ZYM_OK; }
  ZRESULT SetScreenPosition(int, int) override { return ZYM_E_NOTIMPL; }
  ZRESULT SetDepthOfField(bool bOn) override;

  ZRESULT SetDisplayNormals(bool bOn) override;
  bool GetDisplayNormals() override { return (m_nDisplayFlags & kDisplayNormals) != 0; }
  ZRESULT SetDisplayVertices(bool bOn) override;
  bool GetDisplayVertices() override { return (m_nDisplayFlags & kDisplayVertices) != 0; }
  ZRESULT SetDisplayShapeOrigin(bool bOn) override;
  bool SetDisplayShapeOrigin() override { return (m_nDisplayFlags & kDisplayShapeOrigin) != 0; }
  ZRESULT SetDisplayFakeMips(bool bOn) override;
  bool GetDisplayFakeMips() override;
  ZRESULT SetDisplayShaders(bool bOn) override;
  bool GetDisplayShaders() override;
  ZRESULT SetDisplayDrawCalls(bool bOn) override;
  bool GetDisplayDrawCalls() override;
  ZRESULT SetDisplayBounds(bool bOn) override;
  bool GetDisplayBounds() override;
  IXRenderContext* GetRenderContext() override { return m_pRenderContext.Get(); }
  uint32_t GetNumDrawCalls() override;

  // Draws the queued debug lines sorted by scene, then empties the frame
  // list; the OpenGL state it changes is put back as it was. Lines of a
  // scene without a camera are not drawn. Called by the frame.
  void RenderDebugLines();
  // Orders two line indices by the scenes of their lines (qsort order).
  static int CompareLineInfo(const unsigned int* pA, const unsigned int* pB);

  uint32_t GetDisplayFlags() const { return m_nDisplayFlags; }
  uint32_t GetCullTime() const { return m_nCullTime; }
  uint32_t GetDrawTime() const { return m_nDrawTime; }
  uint32_t GetWaitTime() const { return m_nWaitTime; }

  // The two line lists while the lines are sorted.
  static uint32_t c_uNumPLines;
  static uint32_t c_uNumOFLines;
  static const DebugLineInfo* c_pPLines;
  static const DebugLineInfo* c_pOFLines;

 private:
  ZRESULT OpenDisplay();
  void CloseDisplay();

  uint32_t m_nDisplayFlags = 0;
  uint32_t m_nCullTime = 0;
  uint32_t m_nDrawTime = 0;
  uint32_t m_nWaitTime = 0;
};
