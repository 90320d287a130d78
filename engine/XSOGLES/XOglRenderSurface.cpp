/*
 * Fills in the record of a render target: Initialize stores the screen, pixel format and size, and
 * GetSize hands the size back, which reads 0 by 0 until then.
 */
#include "XSOGLES/XOglRenderSurface.h"

#include "XSOGLES/XSOglUnit.h"

ZYM_DEFINE_CLASS(XOglRenderSurface, XOglRenderSurface, XSOgl, kCategory_Object, 0xBD088388, 0xF362, 0x46BE, 0x83C9,
                 0xBFEDCCEF9163);
ZYM_INTERFACE_MAP(XOglRenderSurface, ZYM_INTERFACE(IXOglRenderSurface),
                  ZYM_INTERFACE_AS(IID_IXRenderTarget, IXOglRenderSurface));

ZRESULT XOglRenderSurface::GetSize(unsigned int* pWidth, unsigned int* pHeight) {
  if (pWidth) *pWidth = m_nWidth;
  if (pHeight) *pHeight = m_nHeight;
  return ZYM_OK;
}

ZRESULT XOglRenderSurface::Initialize(IXScreen* pScreen, unsigned int width, unsigned int height,
                                      IXPixelFormat* pFormat) {
  IXOglScreen* pOglScreen = nullptr;
  // QueryInterface returns a counted reference, given up by Release only after m_pScreen is set. A
  // null pScreen leaves pOglScreen null, which replaces any screen kept earlier.
  if (pScreen) pScreen->QueryInterface(IID_IXOglScreen, reinterpret_cast<void**>(&pOglScreen));
  m_pScreen = pOglScreen;
  if (pOglScreen) pOglScreen->Release();
  IXOglPixelFormat* pOglFormat = nullptr;
  if (pFormat) pFormat->QueryInterface(IID_IXOglPixelFormat, reinterpret_cast<void**>(&pOglFormat));
  m_pPixelFormat = pOglFormat;
  if (pOglFormat) pOglFormat->Release();
  m_nWidth = width;
  m_nHeight = height;
  return ZYM_OK;
}
