// RenderToTexture: copies what has been drawn into the back buffer into an
// image, so that a scene drawn off screen can serve as a texture (the team
// flags are made so). A plain object without state.
#pragma once

#include "XBase/ZymBase.h"

class XImage;

class RenderToTexture {
 public:
  RenderToTexture() = default;
  ~RenderToTexture() = default;

  // The image's width x height pixels at the lower-left corner of the back
  // buffer, bottom row first, four bytes R, G, B, A each, into the image's
  // pixel array (kept when the image alone holds one of that size), which
  // becomes A8R8G8B8 and is marked changed. Waits for all drawing to
  // finish. A null image does nothing (0x80004003); an image larger than the
  // back buffer is refused (0x80070057, logged) and left as it was.
  ZRESULT CaptureBackBuffer(XImage* pImage);
  // Has the render manager draw one frame, then captures it.
  ZRESULT Render(XImage* pImage);
};
