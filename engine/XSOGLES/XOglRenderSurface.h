// XOglRenderSurface: an off-screen render target of the engine's display
// model. On this platform it is a plain record of its screen, pixel format
// and size; it cannot copy its picture.
#pragma once

#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"
#include "XSOGLES/IXOglRenderSurface.h"
#include "XSOGLES/IXPixelFormat.h"
#include "XSOGLES/IXScreen.h"

ZYM_DECLARE_CLASS(XOglRenderSurface);

class XOglRenderSurface : public IXOglRenderSurface, public ZymObjectBase {
  ZYM_CLASS(XOglRenderSurface);

 public:
  XOglRenderSurface() = default;
  ~XOglRenderSurface() override = default;

  // The screen (no reference added).
  IXScreen* GetScreen() override { return m_pScreen.Get(); }
  // Always null.
  IXPixelFormat* GetPixelFormat() override { return nullptr; }
  // Either pointer may be null.
  ZRESULT GetSize(unsigned int* pWidth, unsigned int* pHeight) override;
  ZRESULT CopyFrom() override { return ZYM_E_NOTIMPL; }
  ZRESULT CopyToImage(unsigned int, unsigned int, unsigned int, unsigned int, XImage*, unsigned int,
                      unsigned int) override {
    return ZYM_E_NOTIMPL;
  }
  // Keeps the OpenGL screen and pixel format found on the given ones (none
  // when they are not OpenGL ones) and the size; 0.
  ZRESULT Initialize(IXScreen* pScreen, unsigned int width, unsigned int height, IXPixelFormat* pFormat) override;

 private:
  ZymPtr<IXOglScreen> m_pScreen;
  ZymPtr<IXOglPixelFormat> m_pPixelFormat;
  uint32_t m_nWidth = 0;
  uint32_t m_nHeight = 0;
};
