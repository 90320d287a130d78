// The level container of this platform: per 128 x 128 tile, row-major, one
// triangle strip set (the tile's quad) and one shader (the tile's blend
// state and its texture, whose image holds the tile's pixels). Entry k
// belongs to tile column k mod tiles across and tile row k div tiles
// across. Level files are archives of one such object.
#pragma once

#include <cstdint>

#include "XCtr/ZymArray.h"
#include "XLandscape/XBitmapLandscape.h"
#include "XS/XShader.h"
#include "XS/XTriangleStripSet.h"

ZYM_DECLARE_CLASS(XPCBitmapLandscape);

class XPCBitmapLandscape : public XBitmapLandscape {
  ZYM_CONTAINER(XPCBitmapLandscape);

 public:
  explicit XPCBitmapLandscape(uint32_t id = c_class.GetId()) : XBitmapLandscape(id) {}

  ZymMF<XTriangleStripSet*>& GetGeometryChunks() { return m_GeometryChunks; }
  const ZymMF<XTriangleStripSet*>& GetGeometryChunks() const { return m_GeometryChunks; }
  ZymMF<XShader*>& GetImageChunks() { return m_ImageChunks; }
  const ZymMF<XShader*>& GetImageChunks() const { return m_ImageChunks; }

 private:
  ZymMF<XTriangleStripSet*> m_GeometryChunks;
  ZymMF<XShader*> m_ImageChunks;
};
