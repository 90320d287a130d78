#include "backdrop/BackdropCovers.h"

#include <algorithm>
#include <cmath>

#include "XS/XAlphaTest.h"
#include "XS/XBlendModeGL.h"
#include "XS/XColor4ubSet.h"
#include "XS/XCoord3fSet.h"
#include "XS/XGroup.h"
#include "XS/XImage.h"
#include "XS/XShape.h"
#include "XS/XSimpleShader.h"
#include "XS/XTexCoord2fSet.h"
#include "XS/XTextureMap.h"
#include "XS/XTransform.h"
#include "XS/XTriangleSet.h"
#include "XSOGLES/XOglCoverGrid.h"
#include "XSOGLES/XOglCoveredRows.h"
#include "XSOGLES/XOglTexturePixels.h"

namespace {

// The most layers a backdrop has and the most shapes a layer has.
constexpr uint32_t kMaxLayers = 8;
constexpr uint32_t kMaxShapes = 8;
// How far in from its sides a cover is taken: the idle clips slide the
// layers a few units to and fro along x.
constexpr float kSideMargin = 100.0f;
// The deepest walk from the root to a layer.
constexpr uint32_t kMaxDepth = 8;

struct Layer {
  XVector3 m_Place;
  XShape* m_apShapes[kMaxShapes];
  uint32_t m_uShapes = 0;
};

bool IsUnitScale(const XVector3& v) { return v.x == 1.0f && v.y == 1.0f && v.z == 1.0f; }
bool IsZero(const XVector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// The layers below pNode in the model's order: groups under a plain
// translation with shapes of their own.
void CollectLayers(XNode* pNode, uint32_t depth, Layer* pLayers, uint32_t& count) {
  if (!pNode || depth > kMaxDepth || !pNode->GetClass()->IsA(&XGroup::c_class)) return;
  XGroup* pGroup = static_cast<XGroup*>(pNode);
  const ZymMF<XNode*>& children = pGroup->GetChildren();
  XCore* pCore = pGroup->GetCore();
  const bool bTranslated = pCore && pCore->GetClass()->IsA(&XTransform::c_class);
  Layer layer;
  if (bTranslated) {
    const XTransform* pTransform = static_cast<const XTransform*>(pCore);
    if (IsUnitScale(pTransform->GetScale()) && IsZero(pTransform->GetRotate())) {
      layer.m_Place = pTransform->GetTranslate();
      for (uint32_t i = 0; i < children.GetCount() && layer.m_uShapes < kMaxShapes; ++i)
        if (children[i] && children[i]->GetClass()->IsA(&XShape::c_class))
          layer.m_apShapes[layer.m_uShapes++] = static_cast<XShape*>(children[i]);
    }
  }
  if (layer.m_uShapes != 0 && count < kMaxLayers) pLayers[count++] = layer;
  for (uint32_t i = 0; i < children.GetCount(); ++i) {
    XNode* pChild = children[i];
    if (pChild && pChild->GetClass()->IsA(&XGroup::c_class)) CollectLayers(pChild, depth + 1, pLayers, count);
  }
}

// The picture of the shape's shader: a simple shader's one texture map of
// four-byte texels, not clamped to a border colour; null otherwise.
const XTextureMap* PictureOf(const XShape* pShape) {
  XShader* pShader = pShape->GetShader();
  if (!pShader || !pShader->GetClass()->IsA(&XSimpleShader::c_class)) return nullptr;
  const ZymMF<XTextureStage*>& stages = static_cast<XSimpleShader*>(pShader)->GetTextureStages();
  if (stages.GetCount() != 1 || !stages[0] || !stages[0]->GetClass()->IsA(&XTextureMap::c_class)) return nullptr;
  const XTextureMap* pMap = static_cast<const XTextureMap*>(stages[0]);
  if (pMap->GetAddressModeS() == kAddressModeBorder || pMap->GetAddressModeT() == kAddressModeBorder) return nullptr;
  const XImage* pImage = pMap->GetTexture();
  if (!pImage || pImage->GetFormat() != kImageFormat_A8R8G8B8) return nullptr;
  return pMap;
}

// Whether the shape's shader draws its picture opaque: every texel of its
// picture of full alpha.
bool OpaquePicture(const XShape* pShape) {
  const XTextureMap* pMap = PictureOf(pShape);
  if (!pMap) return false;
  const XImage* pImage = pMap->GetTexture();
  const ZymMF<uint8_t>& data = pImage->GetData();
  const uint64_t texels = (uint64_t)pImage->GetWidth() * pImage->GetHeight();
  if (texels == 0 || data.GetCount() < texels * 4) return false;
  bool bOpaque = false, bUniform = false;
  XOglTexturePixels::LookAtRgba(data.GetData(), (uint32_t)(data.GetCount() / 4), bOpaque, bUniform);
  return bOpaque;
}

// How many rows of the picture, from its first (drawn at v = 0) up, have
// every texel of full alpha; -1 when the picture's layout cannot be read.
int32_t OpaqueRowsFromBottom(const XImage* pImage, uint32_t& height) {
  XImageLevel level;
  if (!pImage->GetLevel(0, &level) || level.m_nWidth == 0 || level.m_nHeight == 0) return -1;
  const uint64_t rowBytes = (uint64_t)level.m_nWidth * 4;
  const uint64_t size = pImage->GetData().GetCount();
  if (level.m_nStride < rowBytes ||
      (uint64_t)level.m_nOffset + (uint64_t)(level.m_nHeight - 1) * level.m_nStride + rowBytes > size)
    return -1;
  height = level.m_nHeight;
  const uint8_t* pData = pImage->GetData().GetData();
  uint32_t rows = 0;
  for (; rows < level.m_nHeight; ++rows) {
    const uint8_t* pRow = pData + level.m_nOffset + (uint64_t)rows * level.m_nStride;
    bool bOpaque = false, bUniform = false;
    XOglTexturePixels::LookAtRgba(pRow, level.m_nWidth, bOpaque, bUniform);
    if (!bOpaque) break;
  }
  return (int32_t)rows;
}

// How many rows of the picture, from its last (drawn at v = 1) down, have
// every texel of alpha 0.
uint32_t ClearRowsFromTop(const XImage* pImage) {
  XImageLevel level;
  if (!pImage->GetLevel(0, &level) || level.m_nWidth == 0 || level.m_nHeight == 0) return 0;
  const uint64_t rowBytes = (uint64_t)level.m_nWidth * 4;
  if (level.m_nStride < rowBytes ||
      (uint64_t)level.m_nOffset + (uint64_t)(level.m_nHeight - 1) * level.m_nStride + rowBytes >
          pImage->GetData().GetCount())
    return 0;
  const uint8_t* pData = pImage->GetData().GetData();
  uint32_t rows = 0;
  for (; rows < level.m_nHeight; ++rows) {
    const uint8_t* pRow = pData + level.m_nOffset + (uint64_t)(level.m_nHeight - 1 - rows) * level.m_nStride;
    for (uint32_t x = 0; x < level.m_nWidth; ++x)
      if (pRow[4u * x + 3] != 0) return rows;
  }
  return rows;
}

// Whether the shader's alpha test leaves out fragments of alpha 0: they
// then change neither colour nor depth.
bool LeavesOutClear(const XShape* pShape) {
  const XSimpleShader* pShader = static_cast<const XSimpleShader*>(pShape->GetShader());
  const ZymMF<XAttribute*>& attributes = pShader->GetAttributes();
  bool bLeftOut = false;
  for (uint32_t i = 0; i < attributes.GetCount(); ++i) {
    XAttribute* pAttribute = attributes[i];
    if (!pAttribute || !pAttribute->GetClass()->IsA(&XAlphaTest::c_class)) continue;
    const XAlphaTest* pTest = static_cast<const XAlphaTest*>(pAttribute);
    bLeftOut =
        pTest->GetEnable() && pTest->GetCompareFunction() == kCompareFunctionGreater && pTest->GetRefValue() >= 0.0f;
  }
  return bLeftOut;
}

bool FlatRectangle(const XShape* pShape, float& lowX, float& lowY, float& highX, float& highY, float& z);

// The picture of a flat rectangle running up it (v at its bottom edge less
// than v at its top), its rows clamped to the edge: the rectangle and the
// v of its two edges; false otherwise.
bool RisingPicture(const XShape* pShape, float& lowX, float& lowY, float& highX, float& highY, float& z, float& vBottom,
                   float& vTop) {
  if (!FlatRectangle(pShape, lowX, lowY, highX, highY, z)) return false;
  const XTextureMap* pMap = PictureOf(pShape);
  // Past its first and last rows the picture is sampled as those rows only
  // when its rows are clamped to the edge, not repeated or mirrored.
  if (!pMap || pMap->GetAddressModeT() != kAddressModeClamp) return false;
  const XGeoSet* pSet = static_cast<const XGeoSet*>(pShape->GetGeometry());
  XTexCoordSet* pTexCoordSet = pSet->GetTexCoordSet();
  if (!pTexCoordSet || !pTexCoordSet->GetClass()->IsA(&XTexCoord2fSet::c_class)) return false;
  const ZymMF<XCoord2f>& uvs = static_cast<const XTexCoord2fSet*>(pTexCoordSet)->GetTexCoord();
  const ZymMF<XCoord3f>& coords = static_cast<const XCoord3fSet*>(pSet->GetCoordSet())->GetCoord();
  if (uvs.GetCount() < 6) return false;
  // One v along each edge.
  bool bBottom = false, bTop = false;
  for (uint32_t i = 0; i < 6; ++i) {
    const float v = uvs[i].y;
    if (!std::isfinite(v)) return false;
    const bool bLow = coords[i].y == lowY;
    float& edge = bLow ? vBottom : vTop;
    bool& bSeen = bLow ? bBottom : bTop;
    if (bSeen && edge != v) return false;
    edge = v;
    bSeen = true;
  }
  return bBottom && bTop && vBottom < vTop;
}

// Whether the shader, if it blends, blends by source alpha: a fragment of
// full alpha then writes its own colour whatever lies under it.
bool BlendsBySourceAlpha(const XShape* pShape) {
  const XSimpleShader* pShader = static_cast<const XSimpleShader*>(pShape->GetShader());
  const ZymMF<XAttribute*>& attributes = pShader->GetAttributes();
  for (uint32_t i = 0; i < attributes.GetCount(); ++i) {
    XAttribute* pAttribute = attributes[i];
    if (!pAttribute || !pAttribute->GetClass()->IsA(&XBlendModeGL::c_class)) continue;
    const XBlendModeGL* pBlend = static_cast<const XBlendModeGL*>(pAttribute);
    const bool bSourceAlpha =
        pBlend->GetSourceFactor() == kBlendFactorSrcAlpha && pBlend->GetDestFactor() == kBlendFactorOneMinusSrcAlpha;
    const bool bReplace = pBlend->GetSourceFactor() == kBlendFactorOne && pBlend->GetDestFactor() == kBlendFactorZero;
    if (!bSourceAlpha && !bReplace) return false;
  }
  return true;
}

// Whether the three corners (indices into xs and ys, 0 or 1 each) are
// three different corners of the rectangle.
bool ThreeCorners(const int (&cx)[6], const int (&cy)[6], int first, int& mask) {
  mask = 0;
  for (int k = first; k < first + 3; ++k) mask |= 1 << (cx[k] + 2 * cy[k]);
  return mask == 0x7 || mask == 0xB || mask == 0xD || mask == 0xE;
}

// The shape's geometry as a geometry set, or null.
XGeoSet* GeoSetOf(XShape* pShape) {
  if (!pShape->GetGeometry() || !pShape->GetGeometry()->GetClass()->IsA(&XGeoSet::c_class)) return nullptr;
  return static_cast<XGeoSet*>(pShape->GetGeometry());
}

// Adds the covers of one shape to the table; false when it has none.
bool NameShape(XShape* pShape, const XOglCoveredRows::Cover* pCovers, uint32_t count) {
  XGeoSet* pSet = GeoSetOf(pShape);
  if (count == 0 || !pSet) return false;
  return XOglCoveredRows::Set(pSet, pCovers, count);
}

// The rectangle the shape's geometry covers in its own space, when it is
// two triangles of one flat rectangle, sharing a diagonal, with colours of
// full alpha (or none: the current colour, white).
bool FlatRectangle(const XShape* pShape, float& lowX, float& lowY, float& highX, float& highY, float& z) {
  if (!pShape || !pShape->GetGeometry() || !pShape->GetGeometry()->GetClass()->IsA(&XTriangleSet::c_class))
    return false;
  XTriangleSet* pSet = static_cast<XTriangleSet*>(pShape->GetGeometry());
  XCoordSet* pCoordSet = pSet->GetCoordSet();
  if (pSet->GetPrimitiveCount() != 2 || !pCoordSet || !pCoordSet->GetClass()->IsA(&XCoord3fSet::c_class)) return false;
  const ZymMF<XCoord3f>& coords = static_cast<const XCoord3fSet*>(pCoordSet)->GetCoord();
  if (coords.GetCount() != 6) return false;
  // Colours of full alpha, or none (the current colour, white).
  if (XColorSet* pColours = pSet->GetColorSet()) {
    if (!pColours->GetClass()->IsA(&XColor4ubSet::c_class)) return false;
    const ZymMF<XColor4ub>& colours = static_cast<const XColor4ubSet*>(pColours)->GetColor();
    if (colours.GetCount() < 6) return false;
    for (uint32_t i = 0; i < 6; ++i)
      if (colours[i].a != 255) return false;
  }
  lowX = highX = coords[0].x;
  lowY = highY = coords[0].y;
  for (uint32_t i = 0; i < 6; ++i) {
    if (!std::isfinite(coords[i].x) || !std::isfinite(coords[i].y) || coords[i].z != coords[0].z) return false;
    lowX = std::min(lowX, coords[i].x);
    highX = std::max(highX, coords[i].x);
    lowY = std::min(lowY, coords[i].y);
    highY = std::max(highY, coords[i].y);
  }
  if (!(lowX < highX) || !(lowY < highY)) return false;
  // Every vertex a corner, and the two triangles three corners each,
  // sharing a diagonal: together the whole rectangle.
  int cx[6], cy[6];
  for (uint32_t i = 0; i < 6; ++i) {
    if ((coords[i].x != lowX && coords[i].x != highX) || (coords[i].y != lowY && coords[i].y != highY)) return false;
    cx[i] = coords[i].x == highX ? 1 : 0;
    cy[i] = coords[i].y == highY ? 1 : 0;
  }
  int a = 0, b = 0;
  if (!ThreeCorners(cx, cy, 0, a) || !ThreeCorners(cx, cy, 3, b) || (a | b) != 0xF) return false;
  const int shared = a & b;
  // The shared corners lie on a diagonal: left bottom with right top, or
  // right bottom with left top.
  if (shared != 0x9 && shared != 0x6) return false;
  z = coords[0].z;
  return true;
}

}  // namespace

bool BackdropCovers::OpaqueRectangle(const XShape* pShape, float& x0, float& y0, float& x1, float& y1, float& z) {
  float lowX, lowY, highX, highY, depth;
  if (!FlatRectangle(pShape, lowX, lowY, highX, highY, depth) || !OpaquePicture(pShape) || !BlendsBySourceAlpha(pShape))
    return false;
  x0 = lowX;
  y0 = lowY;
  x1 = highX;
  y1 = highY;
  z = depth;
  return true;
}

bool BackdropCovers::OpaqueBase(const XShape* pShape, float& x0, float& y0, float& x1, float& y1, float& z) {
  if (OpaqueRectangle(pShape, x0, y0, x1, y1, z)) return true;
  float lowX, lowY, highX, highY, depth, vBottom, vTop;
  if (!RisingPicture(pShape, lowX, lowY, highX, highY, depth, vBottom, vTop) || !BlendsBySourceAlpha(pShape))
    return false;
  uint32_t height = 0;
  const int32_t rows = OpaqueRowsFromBottom(PictureOf(pShape)->GetTexture(), height);
  if (rows <= 0) return false;
  // A sample at v filters the rows whose centres lie within a texel of
  // v x height - 0.5: up to v = (rows - 0.5) / height only opaque rows (and,
  // below the first row, the first row again).
  const double vOpaque = ((double)rows - 0.5) / (double)height;
  if (!(vOpaque > (double)vBottom)) return false;
  const double top = (double)lowY + ((double)highY - lowY) * ((vOpaque - vBottom) / ((double)vTop - vBottom));
  x0 = lowX;
  y0 = lowY;
  x1 = highX;
  y1 = (float)std::min(top, (double)highY);
  z = depth;
  return y0 < y1;
}

bool BackdropCovers::ClearTop(const XShape* pShape, float& x0, float& y0, float& x1, float& y1, float& z) {
  float lowX, lowY, highX, highY, depth, vBottom, vTop;
  if (!RisingPicture(pShape, lowX, lowY, highX, highY, depth, vBottom, vTop) || !LeavesOutClear(pShape)) return false;
  const XImage* pImage = PictureOf(pShape)->GetTexture();
  const uint32_t rows = ClearRowsFromTop(pImage);
  const uint32_t height = pImage->GetHeight();
  if (rows == 0 || height == 0) return false;
  // From v = (height - rows + 0.5) / height up (and above the last row) a
  // sample filters only clear rows.
  const double vClear = ((double)height - rows + 0.5) / (double)height;
  if (!(vClear < (double)vTop)) return false;
  const double bottom = (double)lowY + ((double)highY - lowY) * ((vClear - vBottom) / ((double)vTop - vBottom));
  x0 = lowX;
  y0 = (float)std::max(bottom, (double)lowY);
  x1 = highX;
  y1 = highY;
  z = depth;
  return y0 < y1;
}

uint32_t BackdropCovers::Name(XNode* pRoot, XGeoSet** ppCovered) {
  if (!pRoot || !ppCovered) return 0;
  Layer layers[kMaxLayers];
  uint32_t count = 0;
  CollectLayers(pRoot, 0, layers, count);
  // Each layer's plain square, when its first shape is one reaching below
  // its rectangle's every other shape, grown to the layer's opaque foot.
  struct Square {
    bool m_bValid = false;
    float x0, y0, x1, y1, z;
  } squares[kMaxLayers];
  for (uint32_t i = 0; i < count; ++i) {
    Square& s = squares[i];
    s.m_bValid = OpaqueRectangle(layers[i].m_apShapes[0], s.x0, s.y0, s.x1, s.y1, s.z) && s.x1 - s.x0 > 4 * kSideMargin;
    if (!s.m_bValid) continue;
    // The layer's opaque foot: the square, carried up by the opaque bases
    // of its bands in its plane that reach down to it (each band may reach
    // the top another one carried it to).
    bool bGrown = true;
    for (uint32_t pass = 0; pass < layers[i].m_uShapes && bGrown; ++pass) {
      bGrown = false;
      for (uint32_t l = 1; l < layers[i].m_uShapes; ++l) {
        float x0, y0, x1, y1, z;
        if (!OpaqueBase(layers[i].m_apShapes[l], x0, y0, x1, y1, z) || z != s.z || y0 > s.y1 || !(y1 > s.y1)) continue;
        const float left = std::max(x0, s.x0), right = std::min(x1, s.x1);
        if (!(right - left > 4 * kSideMargin)) continue;
        s.x0 = left;
        s.x1 = right;
        s.y1 = y1;
        bGrown = true;
      }
    }
  }
  uint32_t named = 0;
  for (uint32_t i = 0; i < count && named < kMaxCovered; ++i) {
    const Layer& layer = layers[i];
    // The nearer layers drawn later, back to front: their opaque feet in
    // this layer's space.
    XOglCoveredRows::Cover covers[XOglCoveredRows::kMaxCovers];
    uint32_t n = 0;
    for (uint32_t j = i + 1; j < count && n < XOglCoveredRows::kMaxCovers; ++j) {
      const Square& s = squares[j];
      const XVector3 d = {layers[j].m_Place.x - layer.m_Place.x, layers[j].m_Place.y - layer.m_Place.y,
                          layers[j].m_Place.z - layer.m_Place.z};
      if (!s.m_bValid || !(d.z > 0.0f)) continue;
      covers[n++] = {s.x0 + d.x + kSideMargin, s.y0 + d.y, s.x1 + d.x - kSideMargin, s.y1 + d.y, s.z + d.z};
    }
    for (uint32_t k = 0; k < layer.m_uShapes && named < kMaxCovered; ++k) {
      // Every layer lies behind the landscape: its opaque tiles hide it.
      XGeoSet* pSet = GeoSetOf(layer.m_apShapes[k]);
      const bool bUnderLand = pSet && XOglCoverGrid::Cover(pSet);
      XOglCoveredRows::Cover own[XOglCoveredRows::kMaxCovers];
      uint32_t m = n;
      std::copy(covers, covers + n, own);
      // The plain square is covered, too, by the opaque rectangles its
      // own layer draws over it.
      if (k == 0 && squares[i].m_bValid)
        for (uint32_t l = 1; l < layer.m_uShapes && m < XOglCoveredRows::kMaxCovers; ++l) {
          float x0, y0, x1, y1, z;
          if (OpaqueBase(layer.m_apShapes[l], x0, y0, x1, y1, z) && z >= squares[i].z)
            own[m++] = {x0 + kSideMargin, y0, x1 - kSideMargin, y1, z};
        }
      // A band leaves the rows over its picture's clear top as they were.
      float x0, y0, x1, y1, z;
      if (m < XOglCoveredRows::kMaxCovers && ClearTop(layer.m_apShapes[k], x0, y0, x1, y1, z))
        own[m++] = {x0 + kSideMargin, y0, x1 - kSideMargin, y1, z};
      if (NameShape(layer.m_apShapes[k], own, m) || bUnderLand) ppCovered[named++] = pSet;
    }
  }
  return named;
}

void BackdropCovers::Forget(XGeoSet* const* ppCovered, uint32_t count) {
  if (!ppCovered) return;
  for (uint32_t i = 0; i < count && i < kMaxCovered; ++i) {
    XOglCoveredRows::Clear(ppCovered[i]);
    XOglCoverGrid::Uncover(ppCovered[i]);
  }
}
