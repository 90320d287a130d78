// A screen of the engine's display model: its size, its pixel formats and
// display modes, and its position; and the OpenGL screen, which adds its
// class.
#pragma once

#include "XBase/IUnknown.h"

class IXDisplayMode;

ZYM_DECLARE_GUID(IID_IXScreen);
ZYM_DECLARE_GUID(IID_IXOglScreen);

class IXScreen : public IUnknown {
 public:
  virtual ZRESULT GetSize(unsigned int* pWidth, unsigned int* pHeight) = 0;
  // Write the number of entries to the count.
  virtual ZRESULT ListPixelFormats(unsigned int* pCount) = 0;
  virtual ZRESULT ListDisplayModes(unsigned int* pCount) = 0;
  virtual IXDisplayMode* GetDisplayMode() = 0;
  virtual ZRESULT SetDisplayMode(IXDisplayMode* pMode, unsigned int flags) = 0;
  virtual ZRESULT RestoreDisplayMode() = 0;
  virtual ZRESULT SetPosition(int x, int y) = 0;
  virtual ZRESULT GetPosition(int* pX, int* pY) = 0;

 protected:
  ~IXScreen() = default;
};

class IXOglScreen : public IXScreen {
 public:
  virtual ZymClass* GetClass() = 0;

 protected:
  ~IXOglScreen() = default;
};
