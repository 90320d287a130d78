// The interface of image file readers: decode a whole file held in a stream
// into an image.
#pragma once

#include "XBase/IUnknown.h"

class IXStream;
class XImage;

ZYM_DECLARE_GUID(IID_IXImageReader);

class IXImageReader : public IUnknown {
 public:
  // Fills the image from the stream: 0 once the image is complete (size,
  // format, flags, layout and pixels), 0x80004005 when the stream cannot be
  // decoded, the image then untouched.
  virtual ZRESULT Load(IXStream* pStream, XImage* pImage) = 0;

 protected:
  ~IXImageReader() = default;
};
