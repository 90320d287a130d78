// Which boxes of positions lie beyond the clip volume, and that a box
// called outside never lights a pixel when its quad is really drawn: the
// quads are swept across each window edge and drawn by the renderer of a
// headless context. Geometry sets of filled primitives beyond the window
// make no draw call; lines, points, polygons drawn as outlines and sets
// reaching into the window are drawn.
#include <GL/gl.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

#include "DrawTestSupport.h"
#include "GlCallCounter.h"
#include "OglTestSupport.h"
#include "XS/XConstColorSet.h"
#include "XS/XCoord3fSet.h"
#include "XS/XLineSet.h"
#include "XS/XTriangleSet.h"
#include "XS/XTriangleStripSet.h"
#include "XSOGLES/XOglWindowCull.h"

namespace {

using drawtest::Fill;
using drawtest::ReadPixel;
using ogltest::Owned;

// Column-major OpenGL matrices.
struct Matrix {
  float m[16];
};

Matrix Identity() { return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }

// glOrtho(left, right, bottom, top, near, far).
Matrix Ortho(float l, float r, float b, float t, float n, float f) {
  Matrix o = Identity();
  o.m[0] = 2 / (r - l);
  o.m[5] = 2 / (t - b);
  o.m[10] = -2 / (f - n);
  o.m[12] = -(r + l) / (r - l);
  o.m[13] = -(t + b) / (t - b);
  o.m[14] = -(f + n) / (f - n);
  return o;
}

// glFrustum(left, right, bottom, top, near, far).
Matrix Frustum(float l, float r, float b, float t, float n, float f) {
  Matrix p = {};
  p.m[0] = 2 * n / (r - l);
  p.m[5] = 2 * n / (t - b);
  p.m[8] = (r + l) / (r - l);
  p.m[9] = (t + b) / (t - b);
  p.m[10] = -(f + n) / (f - n);
  p.m[11] = -1;
  p.m[14] = -2 * f * n / (f - n);
  return p;
}

TEST(OglWindowCull, BoxesBeyondOnePlaneOfTheClipVolumeAreOutside) {
  const Matrix ortho = Ortho(0, 64, 0, 48, -10, 10);
  const Matrix perspective = Frustum(-1, 1, -1, 1, 1, 100);
  const Matrix identity = Identity();
  Matrix moved = Identity();
  moved.m[12] = -100;  // the model moved 100 units left
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* what;
    const Matrix& projection;
    const Matrix& modelView;
    float lo[3], hi[3];
    bool bOutside;
  } cases[] = {
      {"inside", ortho, identity, {8, 8, 0}, {24, 24, 0}, false},
      {"across the left edge", ortho, identity, {-8, 8, 0}, {2, 24, 0}, false},
      {"covering the whole window", ortho, identity, {-100, -100, 0}, {100, 100, 0}, false},
      {"left of the window", ortho, identity, {-20, 8, 0}, {-1, 24, 0}, true},
      {"right of the window", ortho, identity, {65, 8, 0}, {80, 24, 0}, true},
      {"below the window", ortho, identity, {8, -30, 0}, {24, -0.5f, 0}, true},
      {"above the window", ortho, identity, {8, 49, 0}, {24, 60, 0}, true},
      {"in front of the near plane", ortho, identity, {8, 8, 11}, {24, 24, 20}, true},
      {"beyond the far plane", ortho, identity, {8, 8, -30}, {24, 24, -11}, true},
      {"touching the right edge", ortho, identity, {64, 8, 0}, {80, 24, 0}, false},
      {"a millionth of the width beyond the right edge: within the margin",
       ortho,
       identity,
       {64.000064f, 8, 0},
       {80, 24, 0},
       false},
      {"left and right of the window but across it", ortho, identity, {-20, 8, 0}, {100, 24, 0}, false},
      {"beyond two planes at once", ortho, identity, {-20, -20, 0}, {-1, -1, 0}, true},
      {"inside once the model is moved", ortho, moved, {110, 8, 0}, {120, 24, 0}, false},
      {"outside once the model is moved", ortho, moved, {8, 8, 0}, {24, 24, 0}, true},
      {"in view ahead of the eye", perspective, identity, {-1, -1, -10}, {1, 1, -5}, false},
      {"behind the eye", perspective, identity, {-1, -1, 1}, {1, 1, 5}, true},
      {"from behind the eye into view", perspective, identity, {-1, -1, -10}, {1, 1, 5}, false},
      {"beside the view cone", perspective, identity, {20, -1, -10}, {30, 1, -5}, true},
      {"an infinite corner", ortho, identity, {-inf, 8, 0}, {-1, 24, 0}, false},
      {"a corner not a number", ortho, identity, {std::nanf(""), 8, 0}, {-1, 24, 0}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.bOutside, XOglWindowCull::IsBoxOutside(c.lo, c.hi, c.modelView.m, c.projection.m)) << c.what;
  }
}

class OglWindowCullTest : public drawtest::DrawFixture {
 protected:
  // Draws the quad from (x0, y0) to (x1, y1) in red over a cleared window
  // and answers whether any pixel of the window was lit.
  bool DrawLights(float x0, float y0, float x1, float y1) {
    glClear(GL_COLOR_BUFFER_BIT);
    const float quad[8] = {x0, y0, x1, y0, x0, y1, x1, y1};
    glColor4f(1, 0, 0, 1);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, quad);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    std::vector<uint8_t> pixels(64 * 48 * 4);
    glReadPixels(0, 0, 64, 48, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (size_t i = 0; i < pixels.size(); i += 4)
      if (pixels[i] != 0) return true;
    return false;
  }
};

// Quads a pixel wide and tall stepped by a sixteenth of a pixel from four
// pixels beyond each edge of the 64 x 48 window to four inside it: none
// called outside lights a pixel, and every one a pixel or more beyond the
// edge is called outside.
TEST_F(OglWindowCullTest, NoBoxCalledOutsideLightsAPixel) {
  const struct {
    const char* edge;
    float edgeAt;
    float outward;  // +1 when outside is the larger coordinate
    bool bHorizontal;
  } edges[] = {{"left", 0, -1, true}, {"right", 64, 1, true}, {"bottom", 0, -1, false}, {"top", 48, 1, false}};
  for (const auto& e : edges) {
    for (int step = -64; step <= 64; ++step) {
      // The quad's near side lies `gap` beyond the edge.
      const float gap = step / 16.0f;
      const float nearSide = e.edgeAt + e.outward * gap;
      const float farSide = nearSide + e.outward;
      const float a = std::fmin(nearSide, farSide), b = std::fmax(nearSide, farSide);
      const float lo[3] = {e.bHorizontal ? a : 20.0f, e.bHorizontal ? 20.0f : a, 0};
      const float hi[3] = {e.bHorizontal ? b : 21.0f, e.bHorizontal ? 21.0f : b, 0};
      const bool bOutside = XOglWindowCull::IsFilledBoxOutside(lo, hi);
      const bool bLit = DrawLights(lo[0], lo[1], hi[0], hi[1]);
      EXPECT_FALSE(bOutside && bLit) << e.edge << " edge, " << gap << " pixels beyond";
      if (gap >= 1.0f) {
        EXPECT_TRUE(bOutside) << e.edge << " edge, " << gap << " pixels beyond";
      }
      if (gap < 0.0f) {
        EXPECT_FALSE(bOutside) << e.edge << " edge, " << gap << " pixels beyond";
      }
    }
  }
  // Outlines reach pixels a filled quad would not: nothing is called
  // outside while polygons are drawn as lines.
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  const float lo[3] = {-20, 8, 0}, hi[3] = {-1, 24, 0};
  EXPECT_FALSE(XOglWindowCull::IsFilledBoxOutside(lo, hi));
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  EXPECT_TRUE(XOglWindowCull::IsFilledBoxOutside(lo, hi));
}

// Geometry sets drawn through the draw action: which make a draw call.
TEST_F(OglWindowCullTest, SetsOfFilledPrimitivesBeyondTheWindowAreNotDrawn) {
  Owned<XCoord3fSet> coords;
  Owned<XConstColorSet> red;
  const XColor4f colour = {1, 0, 0, 1};
  red->SetColor(&colour);
  const std::vector<XCoord3f> leftOfWindow = {{-20, 8, 0}, {-2, 8, 0}, {-20, 24, 0}, {-2, 24, 0}};
  const std::vector<XCoord3f> acrossLeftEdge = {{-20, 8, 0}, {2, 8, 0}, {-20, 24, 0}, {2, 24, 0}};
  Owned<XTriangleStripSet> strip;
  strip->GetStripLength().Edit(1)[0] = 4;
  Owned<XTriangleSet> triangles;
  Owned<XLineSet> lines;
  const struct {
    const char* what;
    XGeoSet* pSet;
    uint32_t primitives;
    const std::vector<XCoord3f>& coords;
    GLenum polygonMode;
    uint32_t draws;
  } cases[] = {
      {"a strip left of the window", strip.p, 1, leftOfWindow, GL_FILL, 0},
      {"a strip across the left edge", strip.p, 1, acrossLeftEdge, GL_FILL, 1},
      {"triangles left of the window", triangles.p, 1, leftOfWindow, GL_FILL, 0},
      {"a strip left of the window drawn as outlines", strip.p, 1, leftOfWindow, GL_LINE, 1},
      {"lines left of the window", lines.p, 2, leftOfWindow, GL_FILL, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fill(coords->GetCoord(), c.coords);
    c.pSet->SetCoordSet(coords.p);
    c.pSet->SetColorSet(red.p);
    c.pSet->SetPrimitiveCount(c.primitives);
    glPolygonMode(GL_FRONT_AND_BACK, c.polygonMode);
    glClear(GL_COLOR_BUFFER_BIT);
    glcount::Reset();
    EXPECT_EQ(Draw(c.pSet), 0);
    EXPECT_EQ(glcount::Count("glDrawArrays"), c.draws);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  }
  // The strip across the edge lights the window's left column.
  glClear(GL_COLOR_BUFFER_BIT);
  Fill(coords->GetCoord(), acrossLeftEdge);
  strip->SetCoordSet(coords.p);
  strip->SetPrimitiveCount(1);
  EXPECT_EQ(Draw(strip.p), 0);
  EXPECT_EQ(255, ReadPixel(0, 16).r);
}

}  // namespace
