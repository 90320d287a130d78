/*
 * Tests boxes of model-space positions against the clip volume, with every doubt settled in favour
 * of drawing. IsSetOutside takes a geometry set, checks its mode and coordinate class, reads the
 * current matrices and passes the positions to AreVerticesOutside, which shrinks them to a box for
 * IsBoxOutside. IsFilledBoxOutside enters with a ready box instead. The matrices come from OpenGL
 * at the time of the call, so the transform of the draw must already be loaded.
 */
#include "XSOGLES/XOglWindowCull.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

#include "XS/XCoord3fSet.h"
#include "XS/XGeoSet.h"

bool XOglWindowCull::IsBoxOutside(const float lo[3], const float hi[3], const float* pModelView,
                                  const float* pProjection) {
  // The clip-space transform: projection x model-view, column-major.
  double m[16];
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += (double)pProjection[k * 4 + row] * (double)pModelView[column * 4 + k];
      m[column * 4 + row] = sum;
    }
  // Per plane, whether every corner so far lies beyond it: x < -w, x > w,
  // y < -w, y > w, z < -w, z > w.
  bool beyond[6] = {true, true, true, true, true, true};
  // The bits of corner pick lo or hi for each axis: corner 5 (binary 101) is hi x, lo y, hi z.
  for (int corner = 0; corner < 8; ++corner) {
    const double p[3] = {(corner & 1) ? hi[0] : lo[0], (corner & 2) ? hi[1] : lo[1], (corner & 4) ? hi[2] : lo[2]};
    double c[4];
    for (int row = 0; row < 4; ++row) c[row] = m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row];
    // A corner that overflowed or is NaN cannot be placed, so the box counts as not outside.
    if (!(std::isfinite(c[0]) && std::isfinite(c[1]) && std::isfinite(c[2]) && std::isfinite(c[3]))) return false;
    for (int axis = 0; axis < 3; ++axis) {
      // With x = -3 and w = 1 the sum is -2, well below -0.0004, so the corner is beyond the left
      // plane. With x = -1.0001 the sum is -0.0001 but the margin about 0.0002, so it is not.
      const double margin = kRelativeMargin * (std::fabs(c[axis]) + std::fabs(c[3]));
      if (!(c[axis] + c[3] < -margin)) beyond[axis * 2] = false;
      if (!(c[3] - c[axis] < -margin)) beyond[axis * 2 + 1] = false;
    }
  }
  // One plane must have all eight corners beyond it; corners beyond different planes prove
  // nothing, as the box may span the window.
  return std::any_of(beyond, beyond + 6, [](bool b) { return b; });
}

bool XOglWindowCull::ReadFilledTransform(float* pModelView, float* pProjection) {
  // Polygons drawn as lines or points are not filled.
  GLint polygonMode[2] = {GL_FILL, GL_FILL};
  glGetIntegerv(GL_POLYGON_MODE, polygonMode);
  if (polygonMode[0] != GL_FILL || polygonMode[1] != GL_FILL) return false;
  glGetFloatv(GL_MODELVIEW_MATRIX, pModelView);
  glGetFloatv(GL_PROJECTION_MATRIX, pProjection);
  return true;
}

bool XOglWindowCull::IsFilledBoxOutside(const float lo[3], const float hi[3]) {
  float modelView[16], projection[16];
  return ReadFilledTransform(modelView, projection) && IsBoxOutside(lo, hi, modelView, projection);
}

bool XOglWindowCull::AreVerticesOutside(const float* pPositions, uint32_t stride, uint32_t first, uint32_t count,
                                        const float* pModelView, const float* pProjection) {
  if (!pPositions || count == 0) return false;
  // Widening first keeps first * stride from wrapping at 32 bits.
  const float* p = pPositions + (size_t)first * stride;
  float lo[3] = {p[0], p[1], p[2]}, hi[3] = {p[0], p[1], p[2]};
  for (uint32_t i = 1; i < count; ++i) {
    p += stride;
    for (int axis = 0; axis < 3; ++axis) {
      lo[axis] = std::min(lo[axis], p[axis]);
      hi[axis] = std::max(hi[axis], p[axis]);
    }
  }
  return IsBoxOutside(lo, hi, pModelView, pProjection);
}

bool XOglWindowCull::IsFilledMode(uint32_t mode) {
  return mode == GL_TRIANGLES || mode == GL_TRIANGLE_STRIP || mode == GL_TRIANGLE_FAN || mode == GL_QUADS ||
         mode == GL_QUAD_STRIP || mode == GL_POLYGON;
}

bool XOglWindowCull::IsSetOutside(const XGeoSet* pSet, uint32_t mode) {
  if (!pSet || !IsFilledMode(mode)) return false;
  XCoordSet* pCoordSet = pSet->GetCoordSet();
  // The class must match exactly, so a set of a derived class is drawn.
  if (!pCoordSet || pCoordSet->GetClass() != &XCoord3fSet::c_class) return false;
  const ZymMF<XCoord3f>& coords = static_cast<const XCoord3fSet*>(pCoordSet)->GetCoord();
  const uint32_t n = coords.GetCount();
  if (n == 0) return false;
  // The coordinates are three floats each.
  static_assert(sizeof(XCoord3f) == 3 * sizeof(float), "coordinates of three packed floats");
  float modelView[16], projection[16];
  return ReadFilledTransform(modelView, projection) &&
         AreVerticesOutside(&coords.GetData()[0].x, 3, 0, n, modelView, projection);
}
