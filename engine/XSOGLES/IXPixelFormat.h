// The pixel format of a render target, and its OpenGL form. The renderer
// asks for its pixel format (double buffered, RGBA, 16-bit depth, 8-bit
// stencil) when it creates the context; the render targets of this
// platform report none.
#pragma once

#include "XBase/IUnknown.h"

ZYM_DECLARE_GUID(IID_IXPixelFormat);
ZYM_DECLARE_GUID(IID_IXOglPixelFormat);

class IXPixelFormat : public IUnknown {
 protected:
  ~IXPixelFormat() = default;
};

class IXOglPixelFormat : public IXPixelFormat {
 protected:
  ~IXOglPixelFormat() = default;
};
