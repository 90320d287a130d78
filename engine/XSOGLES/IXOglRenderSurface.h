// An off-screen OpenGL render target of a given size on a screen.
#pragma once

#include "XSOGLES/IXRenderTarget.h"

ZYM_DECLARE_GUID(IID_IXOglRenderSurface);

class IXOglRenderSurface : public IXRenderTarget {
 public:
  virtual ZymClass* GetClass() = 0;
  virtual ZRESULT Initialize(IXScreen* pScreen, unsigned int width, unsigned int height, IXPixelFormat* pFormat) = 0;

 protected:
  ~IXOglRenderSurface() = default;
};
