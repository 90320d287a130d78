// The level container of the handheld build: one bitmap image per tile.
// Registered so that archives naming it can be read; nothing on this
// platform creates it.
#pragma once

#include <cstdint>

#include "XCtr/ZymArray.h"
#include "XLandscape/XBitmapLandscape.h"
#include "XLandscape/XPSPBitmapImage.h"

ZYM_DECLARE_CLASS(XPSPBitmapLandscape);

class XPSPBitmapLandscape : public XBitmapLandscape {
  ZYM_CONTAINER(XPSPBitmapLandscape);

 public:
  explicit XPSPBitmapLandscape(uint32_t id = c_class.GetId()) : XBitmapLandscape(id) {}

  ZymMF<XPSPBitmapImage*>& GetImageChunks() { return m_ImageChunks; }
  const ZymMF<XPSPBitmapImage*>& GetImageChunks() const { return m_ImageChunks; }

 private:
  ZymMF<XPSPBitmapImage*> m_ImageChunks;
};
