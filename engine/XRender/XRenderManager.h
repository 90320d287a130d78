// XRenderManager: the generic render manager. It shares all state and
// operations of the render manager body, but has no display of its own: its
// initialisation, clean-up, frame, buffer flip and screen positioning answer
// not implemented. It is registered but not used on this platform.
#pragma once

#include "XRender/XRenderManagerImpl.h"

ZYM_DECLARE_CLASS(XRenderManager);

class XRenderManager : public XRenderManagerImpl<GenericImpl> {
  ZYM_CLASS(XRenderManager);

 public:
  // Becomes the active render manager; no other may be active.
  XRenderManager();
  // Must be the active render manager; leaves none active.
  ~XRenderManager() override;

  ZRESULT Initialize() override { return ZYM_E_NOTIMPL; }
  ZRESULT Cleanup() override { return ZYM_E_NOTIMPL; }
  ZRESULT RenderFrame(int) override { return ZYM_E_NOTIMPL; }
  ZRESULT RenderFrame2(int) override { return ZYM_E_NOTIMPL; }
  ZRESULT FlipBuffers() override { return ZYM_E_NOTIMPL; }
  ZRESULT SetScreenPosition(int, int) override { return ZYM_E_NOTIMPL; }

  // The render context (no reference added).
  IXRenderContext* GetRenderContext() { return m_pRenderContext.Get(); }
};
