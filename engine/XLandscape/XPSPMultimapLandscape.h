// The multi-map level container of the handheld build: type words and
// 16-bit image data for the whole level. Registered so that archives naming
// it can be read; nothing on this platform creates it.
#pragma once

#include <cstdint>

#include "XCtr/ZymArray.h"
#include "XLandscape/XBitmapLandscape.h"

ZYM_DECLARE_CLASS(XPSPMultimapLandscape);

class XPSPMultimapLandscape : public XBitmapLandscape {
  ZYM_CONTAINER(XPSPMultimapLandscape);

 public:
  explicit XPSPMultimapLandscape(uint32_t id = c_class.GetId()) : XBitmapLandscape(id) {}

  ZymMF<uint32_t>& GetType() { return m_Type; }
  const ZymMF<uint32_t>& GetType() const { return m_Type; }
  ZymMF<uint16_t>& GetImageData() { return m_ImageData; }
  const ZymMF<uint16_t>& GetImageData() const { return m_ImageData; }

 private:
  ZymMF<uint32_t> m_Type;
  ZymMF<uint16_t> m_ImageData;
};
