// The level container of the console build: the same per-tile geometry and
// shaders as this platform's container. Registered so that archives naming
// it can be read; nothing on this platform creates it.
#pragma once

#include <cstdint>

#include "XCtr/ZymArray.h"
#include "XLandscape/XBitmapLandscape.h"
#include "XS/XShader.h"
#include "XS/XTriangleStripSet.h"

ZYM_DECLARE_CLASS(XXenonBitmapLandscape);

class XXenonBitmapLandscape : public XBitmapLandscape {
  ZYM_CONTAINER(XXenonBitmapLandscape);

 public:
  explicit XXenonBitmapLandscape(uint32_t id = c_class.GetId()) : XBitmapLandscape(id) {}

  ZymMF<XTriangleStripSet*>& GetGeometryChunks() { return m_GeometryChunks; }
  const ZymMF<XTriangleStripSet*>& GetGeometryChunks() const { return m_GeometryChunks; }
  ZymMF<XShader*>& GetImageChunks() { return m_ImageChunks; }
  const ZymMF<XShader*>& GetImageChunks() const { return m_ImageChunks; }

 private:
  ZymMF<XTriangleStripSet*> m_GeometryChunks;
  ZymMF<XShader*> m_ImageChunks;
};
