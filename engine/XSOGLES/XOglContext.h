// XOglContext: the engine's handle on the one OpenGL rendering context of
// the process. Initialize opens the platform window at the display
// settings' size, creates the context on it (double buffered, RGBA, 16-bit
// depth, 8-bit stencil), switches to full screen when the settings ask for
// it and the application is not windowed for a minimise, and sets the
// OpenGL start state. The other operations are thin wrappers over OpenGL:
// clearing, viewport, projection and view matrices, clear values. The
// context owns the OpenGL state shadow that the draw code works through
// while the context is current.
//
// The platform window and context are class-wide: there is at most one live
// initialised context. Its last release frees every texture registered with
// the API resource manager, then destroys the context and the window.
#pragma once

#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"
#include "XSOGLES/IXOglRenderSurface.h"
#include "XSOGLES/IXOglWindow.h"
#include "XSOGLES/IXRenderContext.h"
#include "XSOGLES/Xgl.h"

class PlatformWindow;
class PlatformGLContext;

// The application's window (null while none is open), a copy of the
// context's window for the application.
extern PlatformWindow* g_WindowRef;
// The current drawable size in pixels, updated when the window is resized.
extern int32_t gWidth;
extern int32_t gHeight;
// Whether the application is windowed because it was minimised.
extern bool bWindowedForMinimize;

// Where an OpenGL error check is made; this platform's check does nothing.
void ZymCheckGLError(const char* pWhere);

ZYM_DECLARE_CLASS(XOglContext);

class XOglContext : public IXOglRenderContext, public ZymObjectBase {
  ZYM_CLASS(XOglContext);

 public:
  XOglContext() = default;
  ~XOglContext() override;

  // The platform context and window, class-wide; null while none exists.
  static PlatformGLContext* m_pContext;
  static PlatformWindow* c_pWindow;
  // Moves on whenever a platform context is made or destroyed: OpenGL names
  // kept with the generation they were made in belong to the live context
  // only while the generation is the same.
  static uint32_t GetGeneration() { return c_uGeneration; }

  // Sets the target when none is set yet, then opens the window and the
  // context. The target's failure is returned; ZYM_E_FAIL when another
  // context is live or the window system gives no window or context.
  ZRESULT Initialize(IXRenderTarget* pTarget) override;
  // Makes this context's state shadow the current one; 0.
  ZRESULT MakeCurrent() override;
  // Clears the current shadow when it is this context's; 0.
  ZRESULT ReleaseCurrent() override;
  ZRESULT SetSwapBuffers(bool) override { return ZYM_OK; }
  // The render surface when the target is one, else the window.
  IXRenderTarget* GetRenderTarget() override;
  ZRESULT StartRendering() override;
  ZRESULT FinishRendering() override;
  bool IsRendering() override { return false; }
  // Bit 0 colour, bit 1 depth (depth writes are switched on first), bit 2
  // stencil; each buffer with its own clear.
  ZRESULT Clear(unsigned int flags) override;
  ZRESULT SetClearColor(const XColor4f* pColor) override;
  // Returns its argument and writes nothing.
  XColor4f* GetClearColor(XColor4f* pColor) override { return pColor; }
  // The value is not used.
  ZRESULT SetClearDepth(float depth) override;
  float GetClearDepth() override { return 0.0f; }
  ZRESULT SetClearStencil(unsigned int value) override;
  unsigned int GetClearStencil() override;
  ZRESULT SetViewport(int x, int y, unsigned int width, unsigned int height) override;
  // Any pointer may be null.
  ZRESULT GetViewport(int* pX, int* pY, unsigned int* pWidth, unsigned int* pHeight) override;
  // Loads the matrix as the projection (identity times the matrix) and
  // returns to the model-view matrix.
  ZRESULT SetProjection(const XMatrix4* pMatrix) override;
  XMatrix4* GetProjection(XMatrix4* pMatrix) override;
  // Loads the matrix as the model-view matrix.
  ZRESULT SetView(const XMatrix4* pMatrix) override;
  XMatrix4* GetView(XMatrix4* pMatrix) override;
  uint32_t GetFrameBuffer() override { return 0; }
  ZRESULT Reset() override { return ZYM_OK; }

  // Takes the target: a window or a render surface. A target already set is
  // an invariant violation; a null or unsuitable target is ZYM_E_FAIL.
  ZRESULT SetRenderTarget(IXRenderTarget* pTarget);

  Xgl::State& GetState() { return m_State; }
  // Whether this object opened the live platform context.
  bool OwnsPlatformContext() const { return c_pOwner == this; }

 private:
  void DestroyPlatformContext();

  static XOglContext* c_pOwner;
  static uint32_t c_uGeneration;

  ZymPtr<IXOglWindow> m_pWindow;
  ZymPtr<IXOglRenderSurface> m_pRenderSurface;
  Xgl::State m_State;
  uint8_t m_bTargetIsSurface = 0;
};
