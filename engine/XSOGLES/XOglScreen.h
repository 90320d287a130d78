// XOglScreen: the screen of the engine's display model on this platform. It
// is a plain record: it answers 640 by 480 for its size, lists no pixel
// formats or display modes, and cannot change its mode or position.
#pragma once

#include "XBase/ZymObject.h"
#include "XBase/ZymRefArray.h"
#include "XSOGLES/IXScreen.h"

ZYM_DECLARE_CLASS(XOglScreen);

class XOglScreen : public IXOglScreen, public ZymObjectBase {
  ZYM_CLASS(XOglScreen);

 public:
  XOglScreen() = default;
  ~XOglScreen() override = default;

  // Always 640 by 480.
  ZRESULT GetSize(unsigned int* pWidth, unsigned int* pHeight) override;
  // Both write a count of 0.
  ZRESULT ListPixelFormats(unsigned int* pCount) override;
  ZRESULT ListDisplayModes(unsigned int* pCount) override;
  IXDisplayMode* GetDisplayMode() override { return nullptr; }
  // Not provided on this platform: ZYM_E_NOTIMPL.
  ZRESULT SetDisplayMode(IXDisplayMode*, unsigned int) override { return ZYM_E_NOTIMPL; }
  ZRESULT RestoreDisplayMode() override { return ZYM_E_NOTIMPL; }
  ZRESULT SetPosition(int, int) override { return ZYM_E_NOTIMPL; }
  ZRESULT GetPosition(int*, int*) override { return ZYM_E_NOTIMPL; }

 private:
  // The pixel formats and display modes; both stay empty.
  ZymRefArray<IUnknown> m_PixelFormats;
  ZymRefArray<IUnknown> m_DisplayModes;
};
