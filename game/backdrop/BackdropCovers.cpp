#include "backdrop/BackdropCovers.h"

#include <algorithm>
#include <cmath>

#include "XS/XColor4ubSet.h"
#include "XS/XCoord3fSet.h"
#include "XS/XGroup.h"
#include "XS/XImage.h"
#include "XS/XShape.h"
#include "XS/XSimpleShader.h"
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

// Whether the shape's shader draws its picture opaque: a simple shader
// whose one texture is all of full alpha, not clamped to a border colour.
bool OpaquePicture(const XShape* pShape) {
  XShader* pShader = pShape->GetShader();
  if (!pShader || !pShader->GetClass()->IsA(&XSimpleShader::c_class)) return false;
  const ZymMF<XTextureStage*>& stages = static_cast<XSimpleShader*>(pShader)->GetTextureStages();
  if (stages.GetCount() != 1 || !stages[0] || !stages[0]->GetClass()->IsA(&XTextureMap::c_class)) return false;
  const XTextureMap* pMap = static_cast<const XTextureMap*>(stages[0]);
  if (pMap->GetAddressModeS() == kAddressModeBorder || pMap->GetAddressModeT() == kAddressModeBorder) return false;
  const XImage* pImage = pMap->GetTexture();
  if (!pImage || pImage->GetFormat() != kImageFormat_A8R8G8B8) return false;
  const ZymMF<uint8_t>& data = pImage->GetData();
  const uint64_t texels = (uint64_t)pImage->GetWidth() * pImage->GetHeight();
  if (texels == 0 || data.GetCount() < texels * 4) return false;
  bool bOpaque = false, bUniform = false;
  XOglTexturePixels::LookAtRgba(data.GetData(), (uint32_t)(data.GetCount() / 4), bOpaque, bUniform);
  return bOpaque;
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

}  // namespace

bool BackdropCovers::OpaqueRectangle(const XShape* pShape, float& x0, float& y0, float& x1, float& y1, float& z) {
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
  float lowX = coords[0].x, highX = coords[0].x, lowY = coords[0].y, highY = coords[0].y;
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
  if (!OpaquePicture(pShape)) return false;
  x0 = lowX;
  y0 = lowY;
  x1 = highX;
  y1 = highY;
  z = coords[0].z;
  return true;
}

uint32_t BackdropCovers::Name(XNode* pRoot, XGeoSet** ppCovered) {
  if (!pRoot || !ppCovered) return 0;
  Layer layers[kMaxLayers];
  uint32_t count = 0;
  CollectLayers(pRoot, 0, layers, count);
  // Each layer's plain square, when its first shape is one reaching below
  // its rectangle's every other shape.
  struct Square {
    bool m_bValid = false;
    float x0, y0, x1, y1, z;
  } squares[kMaxLayers];
  for (uint32_t i = 0; i < count; ++i) {
    Square& s = squares[i];
    s.m_bValid = OpaqueRectangle(layers[i].m_apShapes[0], s.x0, s.y0, s.x1, s.y1, s.z) && s.x1 - s.x0 > 4 * kSideMargin;
  }
  uint32_t named = 0;
  for (uint32_t i = 0; i < count && named < kMaxCovered; ++i) {
    const Layer& layer = layers[i];
    // The nearer layers drawn later, back to front: their plain squares in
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
          if (OpaqueRectangle(layer.m_apShapes[l], x0, y0, x1, y1, z) && z >= squares[i].z)
            own[m++] = {x0 + kSideMargin, y0, x1 - kSideMargin, y1, z};
        }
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
