// Something the renderer draws into: a window or an off-screen surface.
// Each has the screen it belongs to, a pixel format and a size, and can
// copy its picture.
#pragma once

#include "XBase/IUnknown.h"

class IXScreen;
class IXPixelFormat;
class XImage;

ZYM_DECLARE_GUID(IID_IXRenderTarget);

class IXRenderTarget : public IUnknown {
 public:
  // No reference is added.
  virtual IXScreen* GetScreen() = 0;
  virtual IXPixelFormat* GetPixelFormat() = 0;
  virtual ZRESULT GetSize(unsigned int* pWidth, unsigned int* pHeight) = 0;
  virtual ZRESULT CopyFrom() = 0;
  // Copies the rectangle x, y, width, height of the picture into the image
  // at the given place.
  virtual ZRESULT CopyToImage(unsigned int x, unsigned int y, unsigned int width, unsigned int height, XImage* pImage,
                              unsigned int destX, unsigned int destY) = 0;

 protected:
  ~IXRenderTarget() = default;
};
