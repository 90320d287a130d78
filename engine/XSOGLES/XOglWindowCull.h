// Draws whose geometry cannot reach a pixel of the window, found before
// they go to the driver: a box of model-space positions lies wholly beyond
// one plane of the clip volume (left, right, bottom, top, near or far) when
// every corner does, and then so does every primitive made of points
// inside it, which the renderer clips away whole. The software renderer
// still sets up every draw it is handed, which costs as much as a small
// draw's pixels, so such draws are left out.
//
// The test is made in double precision with a margin (a ten-thousandth of
// the sizes compared), so that a box called outside is outside by more than
// the renderer's single-precision transform could move a corner; a box
// within the margin of a plane is drawn. Only filled primitives are left
// out: a wide point or line may reach pixels beyond the clip volume.
#pragma once

#include <cstdint>

class XGeoSet;

class XOglWindowCull {
 public:
  // How far beyond a plane a corner must lie, relative to the sizes
  // compared.
  static constexpr double kRelativeMargin = 1e-4;

  // Whether the box from lo to hi (model space) lies beyond one plane of the
  // clip volume of projection x model-view (OpenGL's column-major order).
  static bool IsBoxOutside(const float lo[3], const float hi[3], const float* pModelView, const float* pProjection);
  // Whether filled primitives inside the box cannot reach the window now:
  // the box beyond a plane of the current OpenGL model-view and projection,
  // with polygons filled on both faces.
  static bool IsFilledBoxOutside(const float lo[3], const float hi[3]);
  // Reads the current OpenGL model-view and projection for IsBoxOutside;
  // false (nothing may be left out) unless polygons are filled on both
  // faces.
  static bool ReadFilledTransform(float* pModelView, float* pProjection);
  // Whether vertices [first, first + count) of the positions (three floats
  // each, `stride` floats apart) lie beyond a plane of the clip volume.
  static bool AreVerticesOutside(const float* pPositions, uint32_t stride, uint32_t first, uint32_t count,
                                 const float* pModelView, const float* pProjection);
  // Whether a draw of primitives of the mode (an OpenGL primitive type) over
  // the set's coordinates (three floats each, as drawn: unskinned) can be
  // left out: a filled mode and a box of the coordinates beyond a plane of
  // the current clip volume. False for sets without such coordinates.
  static bool IsSetOutside(const XGeoSet* pSet, uint32_t mode);
  // Whether primitives of the mode fill triangles.
  static bool IsFilledMode(uint32_t mode);
};
