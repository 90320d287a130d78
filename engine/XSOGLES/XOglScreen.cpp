/*
 * Answers size and list queries with constants and reads no member state, so no call changes what
 * a later one returns; a null out pointer is skipped and the result is still ZYM_OK.
 */
#include "XSOGLES/XOglScreen.h"

#include "XSOGLES/XSOglUnit.h"

ZYM_DEFINE_CLASS(XOglScreen, XOglScreen, XSOgl, kCategory_Object, 0x606D19D5, 0x84B0, 0x46DA, 0xA609, 0x4C3EE479D5A2);
ZYM_INTERFACE_MAP(XOglScreen, ZYM_INTERFACE(IXOglScreen), ZYM_INTERFACE_AS(IID_IXScreen, IXOglScreen));

ZRESULT XOglScreen::GetSize(unsigned int* pWidth, unsigned int* pHeight) {
  if (pWidth) *pWidth = 640;
  if (pHeight) *pHeight = 480;
  return ZYM_OK;
}

ZRESULT XOglScreen::ListPixelFormats(unsigned int* pCount) {
  if (pCount) *pCount = 0;
  return ZYM_OK;
}

ZRESULT XOglScreen::ListDisplayModes(unsigned int* pCount) {
  if (pCount) *pCount = 0;
  return ZYM_OK;
}
