// The OpenGL window as a render target: set up with a position and size,
// moved and sized, and shown by swapping its buffers (which also handles the
// window's pending events).
#pragma once

#include "XSOGLES/IXRenderTarget.h"

ZYM_DECLARE_GUID(IID_IXOglWindow);

class IXOglWindow : public IXRenderTarget {
 public:
  virtual ZRESULT Initialize(IXScreen* pScreen, const char* pTitle, int x, int y, unsigned int width,
                             unsigned int height, const IXPixelFormat* pFormat, bool bFullScreen, bool bFlag) = 0;
  virtual ZRESULT SetSize(unsigned int width, unsigned int height) = 0;
  virtual ZRESULT GetPosition(int* pX, int* pY) = 0;
  virtual ZRESULT SetPosition(int x, int y) = 0;
  virtual ZRESULT ShowBuffer() = 0;
  virtual ZymClass* GetClass() = 0;

 protected:
  ~IXOglWindow() = default;
};
