// The image reader for TGA files: the image cache hands it every image
// whose name ends in "tga". It decodes the file with gliReadTGA (rows bottom
// first, as OpenGL texture uploads expect) and converts the pixels into one
// of the engine's formats:
// - 8-bit greyscale: A8, the grey values as the alpha bytes, Flags 0;
// - 24-bit BGR: R8G8B8, Flags 0;
// - 32-bit BGRA whose alphas are all 255: R8G8B8, alpha dropped, Flags 0;
// - 32-bit BGRA with an alpha neither 0 nor 255: A8R8G8B8, Flags 2
//   (transparent);
// - 32-bit BGRA with alphas of only 0 and 255, some 0: A8R8G8B8, Flags 4
//   (cut-out).
// Colour-mapped files and every other kind the reader refuses fail, with
// the reader's message in gliError. A plain engine object without fields.
#pragma once

#include "XBase/ZymObject.h"
#include "XS/IXImageReader.h"

ZYM_DECLARE_CLASS(XTgaLoader);

class XTgaLoader : public IXImageReader, public ZymObjectBase {
  ZYM_CLASS(XTgaLoader);

 public:
  XTgaLoader() = default;

  // 0 with the image filled (one mip level, Flags as above, the image's
  // other fields kept); 0x80004005 with the image untouched when the reader
  // refuses the stream or the picture is too large for an image; 0x80004003
  // for a null stream or image.
  ZRESULT Load(IXStream* pStream, XImage* pImage) override;
};
