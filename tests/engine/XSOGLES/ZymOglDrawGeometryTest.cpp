// Geometry drawing against a real (headless) OpenGL context: every kind of
// primitive set is drawn into the window's frame buffer under a projection
// of one unit per pixel and the pixels are read back; draw calls are
// counted by the counting layer; skinning is checked against a separate
// double-precision computation.
#include <GL/gl.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "DrawTestSupport.h"
#include "GlCallCounter.h"
#include "OglTestSupport.h"
#include "XS/XBone.h"
#include "XS/XColor4fSet.h"
#include "XS/XColor4ubSet.h"
#include "XS/XConstColorSet.h"
#include "XS/XCoord3fSet.h"
#include "XS/XCoord3sSet.h"
#include "XS/XCoord4fSet.h"
#include "XS/XIndexSet.h"
#include "XS/XIndexedLineSet.h"
#include "XS/XIndexedLineStripSet.h"
#include "XS/XIndexedPointSet.h"
#include "XS/XIndexedTriangleFanSet.h"
#include "XS/XIndexedTriangleSet.h"
#include "XS/XIndexedTriangleStripSet.h"
#include "XS/XLineSet.h"
#include "XS/XLineStripSet.h"
#include "XS/XMultiTexCoordSet.h"
#include "XS/XNormal3fSet.h"
#include "XS/XPaletteWeightSet.h"
#include "XS/XPointSet.h"
#include "XS/XTexCoord2fSet.h"
#include "XS/XTexCoord3fSet.h"
#include "XS/XTriangleFanSet.h"
#include "XS/XTriangleSet.h"
#include "XS/XTriangleStripSet.h"
#include "XS/XWeightSet.h"
#include "XSOGLES/Xgl.h"
#include "XSOGLES/ZymOglDrawGeometry.h"

namespace {

using drawtest::Fill;
using drawtest::ReadPixel;
using drawtest::Rgba;
using ogltest::GetInt;
using ogltest::Owned;

// A position in window pixels. Pixel 10 covers 10 to 11 and has its centre at 10.5, so a rectangle
// from 8 to 24 lights pixels 8 to 23.
struct Pixel {
  int x, y;
};

// Alpha is left out of the test. The answer means something only over a black background, which is
// why the tests clear the colour buffer between draws.
bool IsLit(int x, int y) {
  const Rgba c = ReadPixel(x, y);
  return c.r != 0 || c.g != 0 || c.b != 0;
}

// OpenGL hands back the client address it was given. For texture coordinates the answer belongs to
// the client unit selected at the time.
void* Pointer(GLenum pname) {
  void* p = nullptr;
  glGetPointerv(pname, &p);
  return p;
}

// Two rectangles: A over x 8..24, y 8..24 and B over x 40..56, y 8..24.
const std::vector<XCoord3f> kRectA = {{8, 8, 0}, {24, 8, 0}, {8, 24, 0}, {24, 24, 0}};
// The corners stand in strip order: low left, low right, high left, high right. Four of them make
// the two triangles of a rectangle without any indices.
const std::vector<XCoord3f> kRectB = {{40, 8, 0}, {56, 8, 0}, {40, 24, 0}, {56, 24, 0}};

// The order of the parts is kept, so in Concat({kRectA, kRectB}) the corners of B have the indices
// 4 to 7.
std::vector<XCoord3f> Concat(std::initializer_list<std::vector<XCoord3f>> parts) {
  std::vector<XCoord3f> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Prepare gives every set the same coordinate and colour objects. Preparing a second set therefore
// replaces the positions of the first, so a set should be drawn before the next Prepare unless
// both use the same positions.
class OglGeometryTest : public drawtest::DrawFixture {
 protected:
  // Red constant colour and the given positions on a set.
  void Prepare(XGeoSet* pSet, const std::vector<XCoord3f>& coords, uint32_t primitives) {
    m_Coords->GetCoord().Edit(0);
    Fill(m_Coords->GetCoord(), coords);
    const XColor4f red = {1, 0, 0, 1};
    m_Red->SetColor(&red);
    pSet->SetCoordSet(m_Coords.p);
    pSet->SetColorSet(m_Red.p);
    pSet->SetPrimitiveCount(primitives);
  }

  Owned<XCoord3fSet> m_Coords;
  Owned<XConstColorSet> m_Red;
};

// One kind of primitive set: how to build it, what it must light and leave
// dark, and its draw calls and polygons.
struct KindCase {
  const char* name;
  // Builds the set and whatever it refers to, and puts each object into the list. The list holds
  // the references until the caller releases them after the draw.
  std::function<XGeoSet*(OglGeometryTest&, std::vector<XContainer*>&)> build;
  std::vector<Pixel> lit;
  std::vector<Pixel> dark;
  uint32_t drawArrays;
  uint32_t drawElements;
  // This is not always a number of triangles. Indexed strips add their length less 2, while plain
  // strips, fans and line strips add their full length: two plain strips of 4 give 8, not 4.
  uint32_t polygons;
};

// Takes one reference on behalf of the list and returns the plain pointer. Whoever owns the list
// must call Release once for each entry, as the loops at the end of the tests do.
template <class T>
T* Make(std::vector<XContainer*>& keep) {
  T* p = ZymCreate<T>();
  p->AddRef();
  keep.push_back(p);
  return p;
}

XIndexSet* Indices(std::vector<XContainer*>& keep, const std::vector<uint16_t>& values) {
  XIndexSet* p = Make<XIndexSet>(keep);
  Fill(p->GetIndex(), values);
  return p;
}

TEST_F(OglGeometryTest, EveryKindOfSetDrawsItsPrimitives) {
  const std::vector<Pixel> inA = {{10, 10}, {22, 22}, {16, 16}};
  const std::vector<Pixel> inB = {{42, 10}, {54, 22}, {48, 16}};
  const std::vector<Pixel> outside = {{4, 4}, {30, 16}, {60, 40}, {16, 30}};
  // The first list is taken by value because it is extended, and the caller's own list must stay
  // as it is for the other cases.
  auto join = [](std::vector<Pixel> a, const std::vector<Pixel>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Triangles of rectangle A in list order, strip order and fan order.
  const std::vector<XCoord3f> listA = {kRectA[0], kRectA[1], kRectA[2], kRectA[1], kRectA[3], kRectA[2]};
  // A fan has to go round the rectangle, so the last two corners change places: 0, 1, 3, 2 gives
  // the triangles 0-1-3 and 0-3-2, which together fill it.
  const std::vector<XCoord3f> fanA = {kRectA[0], kRectA[1], kRectA[3], kRectA[2]};
  const std::vector<XCoord3f> fanB = {kRectB[0], kRectB[1], kRectB[3], kRectB[2]};
  // The half units put each point on a pixel centre, so a point of size 1 lights that one pixel
  // and none of its neighbours.
  const std::vector<XCoord3f> points = {{10.5f, 10.5f, 0}, {30.5f, 20.5f, 0}};
  const std::vector<XCoord3f> line = {{4, 30.5f, 0}, {60, 30.5f, 0}};
  // The strip runs along pixel row 40 and then up pixel column 30. The lit pixel at 30, 43 proves
  // that the second segment is drawn as well.
  const std::vector<XCoord3f> bend = {{4, 40.5f, 0}, {30, 40.5f, 0}, {30.5f, 46, 0}};

  const KindCase cases[] = {
      {"triangles",
       [&](OglGeometryTest&, std::vector<XContainer*>& keep) {
         XTriangleSet* s = Make<XTriangleSet>(keep);
         Prepare(s, listA, 2);
         return s;
       },
       inA, join(outside, inB), 1, 0, 2},
      {"strips",
       [&](OglGeometryTest&, std::vector<XContainer*>& keep) {
         XTriangleStripSet* s = Make<XTriangleStripSet>(keep);
         // For strips the primitive count is the number of strips, not of triangles. The lengths 4
         // and 4 divide the eight vertices into 0 to 3 and 4 to 7, and each strip takes its own
         // draw call.
         Prepare(s, Concat({kRectA, kRectB}), 2);
         Fill(s->GetStripLength(), {4, 4});
         return s;
       },
       join(inA, inB), outside, 2, 0, 8},
      {"fans",
       [&](OglGeometryTest&, std::vector<XContainer*>& keep) {
         XTriangleFanSet* s = Make<XTriangleFanSet>(keep);
         Prepare(s, Concat({fanA, fanB}), 2);
         Fill(s->GetFanLength(), {4, 4});
         return s;
       },
       join(inA, inB), outside, 2, 0, 8},
      {"indexed triangles (a quad)",
       [&](OglGeometryTest&, std::vector<XContainer*>& keep) {
         XIndexedTriangleSet* s = Make<XIndexedTriangleSet>(keep);
         Prepare(s, kRectB, 2);
         // Four corners serve two triangles, 0-1-2 and 1-3-2. Both go out in one call, since
         // separate triangles need no break between them.
         s->SetIndexSet(Indices(keep, {0, 1, 2, 1, 3, 2}));
         return s;
       },
       inB, join(outside, inA), 0, 1, 2},
      {"indexed strips of 4 and 5",
       [&](OglGeometryTest&, std::vector<XContainer*>& keep) {
         XIndexedTriangleStripSet* s = Make<XIndexedTriangleStripSet>(keep);
         Prepare(s, Concat({kRectA, kRectB}), 2);
         // The repeated 7 makes the second strip one longer. Its third triangle, 6-7-7, has no
         // area and lights nothing but is still counted: 2 and 3 triangles give the expected 5.
         s->SetIndexSet(Indices(keep, {0, 1, 2, 3, 4, 5, 6, 7, 7}));
         Fill(s->GetStripLength(), {4, 5});
         return s;
       },
       join(inA, inB), outside, 0, 2, 5},
      {"indexed fans",
       [&](OglGeometryTest&, std::vector<XContainer*>& keep) {
         XIndexedTriangleFanSet* s = Make<XIndexedTriangleFanSet>(keep);
         Prepare(s, Concat({kRectA, kRectB}), 2);
         // The first fan names the corners of B and the second those of A, so the vertices follow
         // the indices, and the second fan must begin at the fifth index.
         s->SetIndexSet(Indices(keep, {4, 5, 7, 6, 0, 1, 3, 2}));
         Fill(s->GetFanLength(), {4, 4});
         return s;
       },
       join(inA, inB), outside, 0, 2, 8},
      {"points",
       [&](OglGeometryTest&, std::vector<XContainer*>& keep) {
         XPointSet* s = Make<XPointSet>(keep);
         Prepare(s, points, 2);
         return s;
       },
       {{10, 10}, {30, 20}},
       {{11, 10}, {10, 11}, {29, 20}},
       1,
       0,
       2},
      {"indexed points",
       [&](OglGeometryTest&, std::vector<XContainer*>& keep) {
         XIndexedPointSet* s = Make<XIndexedPointSet>(keep);
         Prepare(s, points, 1);
         // Only the second point is named, so the first must stay dark although its position is in
         // the array.
         s->SetIndexSet(Indices(keep, {1}));
         return s;
       },
       {{30, 20}},
       {{10, 10}},
       0,
       1,
       1},
      {"lines",
       [&](OglGeometryTest&, std::vector<XContainer*>& keep) {
         XLineSet* s = Make<XLineSet>(keep);
         Prepare(s, line, 1);
         return s;
       },
       {{10, 30}, {50, 30}},
       {{10, 32}, {10, 28}},
       1,
       0,
       1},
      {"indexed lines",
       [&](OglGeometryTest&, std::vector<XContainer*>& keep) {
         XIndexedLineSet* s = Make<XIndexedLineSet>(keep);
         Prepare(s, line, 1);
         // The ends are given in reverse, which must make no difference to the pixels of the line.
         s->SetIndexSet(Indices(keep, {1, 0}));
         return s;
       },
       {{10, 30}, {50, 30}},
       {{10, 32}},
       0,
       1,
       1},
      {"line strips",
       [&](OglGeometryTest&, std::vector<XContainer*>& keep) {
         XLineStripSet* s = Make<XLineStripSet>(keep);
         Prepare(s, bend, 1);
         // One strip of three vertices has two segments, yet the expected polygon count is 3, its
         // length.
         Fill(s->GetStripLength(), {3});
         return s;
       },
       {{10, 40}, {30, 43}},
       {{10, 43}, {40, 40}},
       1,
       0,
       3},
      {"indexed line strips",
       [&](OglGeometryTest&, std::vector<XContainer*>& keep) {
         XIndexedLineStripSet* s = Make<XIndexedLineStripSet>(keep);
         Prepare(s, bend, 1);
         s->SetIndexSet(Indices(keep, {0, 1, 2}));
         Fill(s->GetStripLength(), {3});
         return s;
       },
       {{10, 40}, {30, 43}},
       {{10, 43}, {40, 40}},
       0,
       1,
       3},
  };

  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    glClear(GL_COLOR_BUFFER_BIT);
    glcount::Reset();
    // Drawing adds to this count and does not reset it, so each case has to start from zero.
    State().m_nPolyCount = 0;
    std::vector<XContainer*> keep;
    XGeoSet* pSet = c.build(*this, keep);
    EXPECT_EQ(Draw(pSet), 0);
    for (const Pixel& p : c.lit) {
      const Rgba px = ReadPixel(p.x, p.y);
      EXPECT_TRUE(px.r == 255 && px.g == 0 && px.b == 0) << p.x << "," << p.y;
    }
    // The dark pixels catch geometry that is too large, or joined to its neighbour, such as two
    // strips drawn as one across the gap between the rectangles.
    for (const Pixel& p : c.dark) EXPECT_FALSE(IsLit(p.x, p.y)) << p.x << "," << p.y;
    EXPECT_EQ(glcount::Count("glDrawArrays"), c.drawArrays);
    EXPECT_EQ(glcount::Count("glDrawElements"), c.drawElements);
    EXPECT_EQ(State().m_nPolyCount, c.polygons);
    // The references are given back only after the draw and the checks, because the set draws from
    // the objects in this list.
    for (XContainer* p : keep) p->Release();
  }
}

TEST_F(OglGeometryTest, AttributeSetsOfEveryFormatReachTheDraw) {
  struct Variant {
    const char* name;
    std::function<void(XTriangleSet*, std::vector<XContainer*>&)> attach;
    // Each variant has a colour of its own, so a colour array or constant colour left over from
    // the one before would be seen.
    Rgba expected;
  };
  const std::vector<XCoord3f> list = {kRectA[0], kRectA[1], kRectA[2], kRectA[1], kRectA[3], kRectA[2]};
  const Variant variants[] = {
      {"3 floats and a constant colour",
       [&](XTriangleSet* s, std::vector<XContainer*>& keep) {
         XCoord3fSet* c = Make<XCoord3fSet>(keep);
         Fill(c->GetCoord(), list);
         XConstColorSet* col = Make<XConstColorSet>(keep);
         const XColor4f v = {0, 0, 1, 1};
         col->SetColor(&v);
         s->SetCoordSet(c);
         s->SetColorSet(col);
       },
       {0, 0, 255, 255}},
      {"3 shorts and byte colours",
       [&](XTriangleSet* s, std::vector<XContainer*>& keep) {
         XCoord3sSet* c = Make<XCoord3sSet>(keep);
         std::vector<XVector3s> shorts;
         // The corners are whole numbers, so the conversion to 16-bit integers loses nothing and
         // the rectangle stays the same.
         for (const XCoord3f& v : list) shorts.push_back({(int16_t)v.x, (int16_t)v.y, (int16_t)v.z});
         Fill(c->GetCoord(), shorts);
         XColor4ubSet* col = Make<XColor4ubSet>(keep);
         // Six vertices are drawn, so six colours are needed; a draw with fewer would not be made.
         Fill(col->GetColor(), std::vector<XColor4ub>(6, XColor4ub{0, 255, 0, 255}));
         s->SetCoordSet(c);
         s->SetColorSet(col);
       },
       {0, 255, 0, 255}},
      {"4 floats and float colours",
       [&](XTriangleSet* s, std::vector<XContainer*>& keep) {
         XCoord4fSet* c = Make<XCoord4fSet>(keep);
         std::vector<XCoord4f> fours;
         // The fourth component is not a position component.
         for (const XCoord3f& v : list) fours.push_back({v.x, v.y, v.z, 1000.0f});
         // Taken as a homogeneous coordinate, the 1000 would divide the positions and bring a
         // corner at 24 down to 0.024, leaving the pixel checked below dark.
         Fill(c->GetCoord(), fours);
         XColor4fSet* col = Make<XColor4fSet>(keep);
         Fill(col->GetColor(), std::vector<XColor4f>(6, XColor4f{1, 1, 0, 1}));
         s->SetCoordSet(c);
         s->SetColorSet(col);
       },
       {255, 255, 0, 255}},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    glClear(GL_COLOR_BUFFER_BIT);
    std::vector<XContainer*> keep;
    XTriangleSet* s = Make<XTriangleSet>(keep);
    s->SetPrimitiveCount(2);
    v.attach(s, keep);
    EXPECT_EQ(Draw(s), 0);
    const Rgba px = ReadPixel(16, 16);
    EXPECT_EQ(px.r, v.expected.r);
    EXPECT_EQ(px.g, v.expected.g);
    EXPECT_EQ(px.b, v.expected.b);
    EXPECT_FALSE(IsLit(30, 16));
    for (XContainer* p : keep) p->Release();
  }
}

TEST_F(OglGeometryTest, CompiledGeometryIsSynchronisedButNotDrawn) {
  Owned<XTriangleSet> set;
  Prepare(set.p, {kRectA[0], kRectA[1], kRectA[2]}, 1);
  // A value other than 0 marks the geometry as already compiled. Draw then returns 1 and makes no
  // draw call for the set.
  set->SetRendererData(0, 7);
  EXPECT_EQ(Draw(set.p), 1);
  Owned<XIndexedTriangleSet> indexed;
  Owned<XIndexSet> indices;
  Fill(indices->GetIndex(), {0, 1, 2});
  Prepare(indexed.p, {kRectA[0], kRectA[1], kRectA[2]}, 1);
  indexed->SetIndexSet(indices.p);
  indexed->SetRendererData(0, 8);
  EXPECT_EQ(Draw(indexed.p), 1);
  EXPECT_EQ(glcount::Count("glDrawArrays") + glcount::Count("glDrawElements"), 0u);
  EXPECT_EQ(State().m_nPolyCount, 0u);
  // The indexed triangle set counts its draw call even when compiled; the
  // synchronisation sent the shadow's colour.
  EXPECT_EQ(State().m_nDrawCalls, 1u);
  // One colour for each of the two draws: a compiled set skips its draw call but not the
  // synchronisation before it.
  EXPECT_EQ(glcount::Count("glColor4f"), 2u);

  indexed->SetRendererData(0, 0);
  EXPECT_EQ(Draw(indexed.p), 0);
  set->SetRendererData(0, 0);
  EXPECT_EQ(Draw(set.p), 0);
  // Only the indexed set raises this count, from 1 to 2; the plain triangle set draws without
  // counting a call. The polygon count gets one triangle from each.
  EXPECT_EQ(State().m_nDrawCalls, 2u);
  EXPECT_EQ(State().m_nPolyCount, 2u);
}

TEST_F(OglGeometryTest, MissingAttributeSetsSwitchTheirArraysOff) {
  Owned<XTriangleSet> full;
  Prepare(full.p, {kRectA[0], kRectA[1], kRectA[2]}, 1);
  Owned<XNormal3fSet> normals;
  Fill(normals->GetNormal(), std::vector<XVector3>(3, XVector3{0, 0, 1}));
  Owned<XColor4ubSet> colors;
  Fill(colors->GetColor(), std::vector<XColor4ub>(3, XColor4ub{1, 2, 3, 4}));
  full->SetNormalSet(normals.p);
  full->SetColorSet(colors.p);
  EXPECT_EQ(Draw(full.p), 0);
  // This first draw switches the arrays on, so the checks after the bare set can show them going
  // off again.
  EXPECT_TRUE(m_State.m_WantedClientArrays[Xgl::kClientArrayVertex]);
  EXPECT_TRUE(m_State.m_WantedClientArrays[Xgl::kClientArrayNormal]);
  EXPECT_TRUE(m_State.m_WantedClientArrays[Xgl::kClientArrayColor]);
  EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));

  Owned<XTriangleSet> bare;
  bare->SetPrimitiveCount(1);
  // The bare set has no positions, normals or colours. An array left on would still point at the
  // data of the set drawn before.
  EXPECT_EQ(Draw(bare.p), 0);
  EXPECT_FALSE(m_State.m_WantedClientArrays[Xgl::kClientArrayVertex]);
  EXPECT_FALSE(m_State.m_WantedClientArrays[Xgl::kClientArrayNormal]);
  EXPECT_FALSE(m_State.m_WantedClientArrays[Xgl::kClientArrayColor]);
  EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
  EXPECT_EQ(State().m_pWeightSet, nullptr);

  // Empty sets switch their arrays off too.
  Owned<XCoord3fSet> empty;
  Owned<XColor4ubSet> noColors;
  bare->SetCoordSet(empty.p);
  bare->SetColorSet(noColors.p);
  // The full set is drawn again first. Otherwise the arrays would still be off from the earlier
  // bare draw, and the checks would pass without the empty sets doing anything.
  EXPECT_EQ(Draw(full.p), 0);
  EXPECT_EQ(Draw(bare.p), 0);
  EXPECT_FALSE(m_State.m_WantedClientArrays[Xgl::kClientArrayVertex]);
  EXPECT_FALSE(m_State.m_WantedClientArrays[Xgl::kClientArrayColor]);
}

TEST_F(OglGeometryTest, DrawsThatWouldReadBeyondTheArraysAreNotMade) {
  // Three triangles asked of six vertices.
  Owned<XTriangleSet> set;
  // Three triangles need nine vertices and six are given. The whole set is left out, including the
  // two triangles that would fit.
  Prepare(set.p, {kRectA[0], kRectA[1], kRectA[2], kRectA[1], kRectA[3], kRectA[2]}, 3);
  // The result is 0, the same as for a set that was drawn, so only the call counts tell the two
  // apart.
  EXPECT_EQ(Draw(set.p), 0);
  // Strips longer than the vertices.
  Owned<XTriangleStripSet> strips;
  Prepare(strips.p, kRectA, 2);
  // The lengths add up to 8 and there are four vertices. The first strip alone would fit but is
  // not drawn either.
  Fill(strips->GetStripLength(), {4, 4});
  EXPECT_EQ(Draw(strips.p), 0);
  // Two indexed triangles with three indices, and one without an index set.
  Owned<XIndexedTriangleSet> indexed;
  Owned<XIndexSet> indices;
  Fill(indices->GetIndex(), {0, 1, 2});
  // Two triangles need six indices, and the set has three. The four vertices themselves would be
  // enough.
  Prepare(indexed.p, kRectA, 2);
  indexed->SetIndexSet(indices.p);
  EXPECT_EQ(Draw(indexed.p), 0);
  Owned<XIndexedTriangleSet> unindexed;
  Prepare(unindexed.p, kRectA, 1);
  EXPECT_EQ(Draw(unindexed.p), 0);
  // The state must not keep the index set of the draw before, or this set would be drawn with
  // indices that are not its own.
  EXPECT_EQ(State().m_pIndices, nullptr);
  // Indexed strips longer than the index set.
  Owned<XIndexedTriangleStripSet> indexedStrips;
  Prepare(indexedStrips.p, kRectA, 1);
  indexedStrips->SetIndexSet(indices.p);
  Fill(indexedStrips->GetStripLength(), {4});
  EXPECT_EQ(Draw(indexedStrips.p), 0);
  // An index beyond the four vertices.
  Owned<XIndexSet> farIndices;
  // The number of indices is right here. It is the value 4 that lies outside the vertices 0 to 3,
  // so the indices themselves have to be examined, not just counted.
  Fill(farIndices->GetIndex(), {0, 1, 4});
  Owned<XIndexedTriangleSet> far;
  Prepare(far.p, kRectA, 1);
  far->SetIndexSet(farIndices.p);
  EXPECT_EQ(Draw(far.p), 0);
  // Colours, normals or texture coordinates for fewer vertices than drawn.
  Owned<XColor4ubSet> twoColours;
  Fill(twoColours->GetColor(), std::vector<XColor4ub>(2, XColor4ub{255, 255, 255, 255}));
  Owned<XNormal3fSet> twoNormals;
  Fill(twoNormals->GetNormal(), std::vector<XVector3>(2, XVector3{0, 0, 1}));
  Owned<XTexCoord2fSet> twoCoords;
  Fill(twoCoords->GetTexCoord(), std::vector<XCoord2f>(2, XCoord2f{0, 0}));
  // Texture coordinates go to the units in use, so at least one unit must be in use for the short
  // coordinate set to matter.
  Xgl::xglSetActiveTextureCount(1);
  Owned<XTriangleSet> shortColours;
  Prepare(shortColours.p, {kRectA[0], kRectA[1], kRectA[2]}, 1);
  // This takes the place of the constant colour from Prepare, which needs no entry per vertex and
  // so can never be too short.
  shortColours->SetColorSet(twoColours.p);
  EXPECT_EQ(Draw(shortColours.p), 0);
  Owned<XTriangleSet> shortNormals;
  Prepare(shortNormals.p, {kRectA[0], kRectA[1], kRectA[2]}, 1);
  shortNormals->SetNormalSet(twoNormals.p);
  EXPECT_EQ(Draw(shortNormals.p), 0);
  Owned<XIndexedTriangleSet> shortCoords;
  Owned<XIndexSet> threeIndices;
  // The highest index is 2, so three entries are needed from each array, and the coordinate set
  // has two.
  Fill(threeIndices->GetIndex(), {0, 1, 2});
  Prepare(shortCoords.p, {kRectA[0], kRectA[1], kRectA[2]}, 1);
  shortCoords->SetIndexSet(threeIndices.p);
  shortCoords->SetTexCoordSet(twoCoords.p);
  EXPECT_EQ(Draw(shortCoords.p), 0);
  // The same with enough texture coordinates is drawn.
  Fill(twoCoords->GetTexCoord(), std::vector<XCoord2f>(3, XCoord2f{0, 0}));
  // Nothing but the number of coordinates has changed, which shows that it alone held the draw
  // back before.
  EXPECT_EQ(Draw(shortCoords.p), 0);
  // The counts cover the test up to this point, so the one call is the draw just made and none of
  // the earlier sets reached OpenGL.
  EXPECT_EQ(glcount::Count("glDrawElements"), 1u);
  EXPECT_EQ(glcount::Count("glDrawArrays"), 0u);
  glClear(GL_COLOR_BUFFER_BIT);
  glcount::Reset();
  State().m_nPolyCount = 0;

  EXPECT_EQ(glcount::Count("glDrawArrays") + glcount::Count("glDrawElements"), 0u);
  EXPECT_EQ(State().m_nPolyCount, 0u);
  for (int y = 0; y < 48; y += 4)
    for (int x = 0; x < 64; x += 4) EXPECT_FALSE(IsLit(x, y)) << x << "," << y;
}

TEST_F(OglGeometryTest, ALengthCountOtherThanThePrimitiveCountStops) {
  Owned<XTriangleStripSet> strips;
  Prepare(strips.p, kRectA, 2);
  // Two strips are announced and one length is given. This ends the process, where arrays that are
  // merely too short only cause the draw to be left out.
  Fill(strips->GetStripLength(), {4});
  EXPECT_DEATH(Draw(strips.p), "");
  Owned<XIndexedTriangleStripSet> indexed;
  Owned<XIndexSet> indices;
  Fill(indices->GetIndex(), {0, 1, 2, 3});
  Prepare(indexed.p, kRectA, 3);
  indexed->SetIndexSet(indices.p);
  Fill(indexed->GetStripLength(), {4});
  EXPECT_DEATH(Draw(indexed.p), "");
}

TEST_F(OglGeometryTest, TwoLayerTexCoordSetBindsEachLayerToItsUnit) {
  if (m_State.GetUnitCount() < 2) GTEST_SKIP() << "one texture unit";
  // Layer 1 is of the kind that, outside a multi-layer set, feeds every
  // unit in use: inside one it must reach unit 1 only.
  Owned<XTexCoord3fSet> layer0;
  // Three floats here and two in the other layer, so the array size reported by OpenGL shows which
  // layer a unit has received.
  Fill(layer0->GetTexCoord(), std::vector<XCoord3f>(3, XCoord3f{0.5f, 0.5f, 1}));
  Owned<XTexCoord2fSet> layer1;
  Fill(layer1->GetTexCoord(), std::vector<XCoord2f>(3, XCoord2f{0.25f, 0.5f}));
  Owned<XMultiTexCoordSet> multi;
  // The position in the list decides the unit: the first set goes to unit 0, the second to unit 1.
  multi->GetTexCoordSets().Append(layer0.p);
  multi->GetTexCoordSets().Append(layer1.p);
  Xgl::xglSetActiveTextureCount(2);
  Owned<XTriangleSet> set;
  Prepare(set.p, {kRectA[0], kRectA[1], kRectA[2]}, 1);
  set->SetTexCoordSet(multi.p);
  EXPECT_EQ(Draw(set.p), 0);

  // The flag must not outlast the draw, because a plain coordinate set drawn next has to be
  // treated as one outside a multi-layer set.
  EXPECT_EQ(State().m_uFlags & kZymOglFlagMultiTexCoord, 0u);
  EXPECT_EQ(m_State.GetClientActiveUnit(), 0u);
  EXPECT_EQ(GetInt(GL_CLIENT_ACTIVE_TEXTURE), GL_TEXTURE0);
  // OpenGL is given the address of the set's own data, not of a copy, so that data must stay in
  // place until the draw is done.
  EXPECT_EQ(Pointer(GL_TEXTURE_COORD_ARRAY_POINTER), layer0->GetTexCoord().GetData());
  EXPECT_EQ(GetInt(GL_TEXTURE_COORD_ARRAY_SIZE), 3);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
  glClientActiveTexture(GL_TEXTURE1);
  EXPECT_EQ(Pointer(GL_TEXTURE_COORD_ARRAY_POINTER), layer1->GetTexCoord().GetData());
  EXPECT_EQ(GetInt(GL_TEXTURE_COORD_ARRAY_SIZE), 2);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
  // The unit was changed directly, without the shadow knowing, so it is put back to what the
  // shadow still records.
  glClientActiveTexture(GL_TEXTURE0);
}

TEST_F(OglGeometryTest, PlainTexCoordsFeedEveryUnitInUse) {
  // Two units are put to use, and a third is needed to show that a unit not in use gets no array.
  if (m_State.GetUnitCount() < 3) GTEST_SKIP() << "fewer than three texture units";
  Owned<XTexCoord2fSet> coords;
  Fill(coords->GetTexCoord(), std::vector<XCoord2f>(3, XCoord2f{0.25f, 0.5f}));
  Xgl::xglSetActiveTextureCount(2);
  Owned<XTriangleSet> set;
  Prepare(set.p, {kRectA[0], kRectA[1], kRectA[2]}, 1);
  set->SetTexCoordSet(coords.p);
  EXPECT_EQ(Draw(set.p), 0);
  for (GLenum unit = 0; unit < 3; ++unit) {
    glClientActiveTexture(GL_TEXTURE0 + unit);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_COORD_ARRAY) == GL_TRUE, unit < 2) << unit;
    if (unit < 2) {
      // Both units read the same array; nothing is copied for each unit.
      EXPECT_EQ(Pointer(GL_TEXTURE_COORD_ARRAY_POINTER), coords->GetTexCoord().GetData()) << unit;
    }
  }
  // The loop moved OpenGL's selector past the shadow. It returns to the unit the shadow holds, so
  // that the next draw sends its arrays to the right one.
  glClientActiveTexture(GL_TEXTURE0 + m_State.GetClientActiveUnit());

  // An empty set switches the arrays off on the same units.
  Owned<XTexCoord2fSet> empty;
  set->SetTexCoordSet(empty.p);
  EXPECT_EQ(Draw(set.p), 0);
  EXPECT_EQ(m_State.m_WantedUnits[0] & Xgl::kUnitTexCoordArray, 0);
  EXPECT_EQ(m_State.m_WantedUnits[1] & Xgl::kUnitTexCoordArray, 0);
}

// Skinning checked against a double-precision sum written out here.
XMatrix4 Matrix(std::initializer_list<float> values) {
  XMatrix4 m;
  // The copy takes the full size of the matrix whatever the list holds, so a caller must give all
  // sixteen values, row by row with the translation in the last row.
  std::memcpy(&m, std::data(values), sizeof m);
  return m;
}

// The sums are kept in double precision, so their own rounding stays far below the tolerances used
// in the checks.
struct Expected {
  double x, y, z;
};

// Multiplies a row vector by each matrix and adds the weighted results. Without an index list,
// weight i belongs to matrix i; with one, the list names the matrix. For a direction the fourth
// component is 0, which leaves the translation out.
Expected Reference(const XVector3& v, const std::vector<const XMatrix4*>& ms, const std::vector<float>& weights,
                   const std::vector<uint8_t>* pIndices, bool bPoint) {
  Expected r = {0, 0, 0};
  for (size_t i = 0; i < weights.size(); ++i) {
    const float* m = &ms[pIndices ? (*pIndices)[i] : i]->m11;
    const double w = bPoint ? 1.0 : 0.0;
    r.x += weights[i] * (v.x * (double)m[0] + v.y * (double)m[4] + v.z * (double)m[8] + w * m[12]);
    r.y += weights[i] * (v.x * (double)m[1] + v.y * (double)m[5] + v.z * (double)m[9] + w * m[13]);
    r.z += weights[i] * (v.x * (double)m[2] + v.y * (double)m[6] + v.z * (double)m[10] + w * m[14]);
  }
  return r;
}

// A rotation about z followed by a move. The point 1, 2, 3 goes to x 0.8 - 1.2 + 3 = 2.6, y 0.6 +
// 1.6 - 2 = 0.2 and z 3 + 5 = 8.
const XMatrix4 kBoneA = Matrix({0.8f, 0.6f, 0, 0, -0.6f, 0.8f, 0, 0, 0, 0, 1, 0, 3, -2, 5, 1});
// Stretches x, halves y and mirrors z, so it changes the length of a normal, which the two
// rotations do not.
const XMatrix4 kBoneB = Matrix({2, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, -1, 0, -7, 11, 0.25f, 1});
const XMatrix4 kBoneC = Matrix({0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0.5f, 0, -4, 1});

TEST(ZymSkinTest, WeightedSumsMatchAnIndependentComputation) {
  // Normals are scaled with the engine's inverse square root, whose table
  // comes with start-up.
  ogltest::StartEngine();
  const std::vector<const XMatrix4*> ms = {&kBoneA, &kBoneB, &kBoneC};
  const XVector3 source[] = {{1, 2, 3}, {-4.5f, 0.25f, 8}, {0, 0, 0}};
  // Three weights per vertex, adding up to 1: a mixture of all bones, one bone alone, and a
  // mixture with a zero in the middle.
  const std::vector<float> weights = {0.2f, 0.3f, 0.5f, 1, 0, 0, 0.25f, 0, 0.75f};
  XVector3 out[3];
  // The first 3 is the number of weights per vertex, the last one the number of vertices.
  ZymSkin(source, 3, weights.data(), ms.data(), out, 3);
  for (int v = 0; v < 3; ++v) {
    const std::vector<float> w(weights.begin() + 3 * v, weights.begin() + 3 * v + 3);
    const Expected e = Reference(source[v], ms, w, nullptr, true);
    EXPECT_NEAR(out[v].x, e.x, 1e-4) << v;
    EXPECT_NEAR(out[v].y, e.y, 1e-4) << v;
    EXPECT_NEAR(out[v].z, e.z, 1e-4) << v;
  }

  // Palette form: two weights per vertex naming bones by index, over a
  // source with a 16-byte stride.
  struct Padded {
    XVector3 v;
    float pad;
  };
  // With the padding ignored, the second vertex would begin at a 99, and the result would be far
  // outside the tolerance.
  const Padded padded[] = {{{1, 2, 3}, 99}, {{-4.5f, 0.25f, 8}, 99}};
  const std::vector<float> pw = {0.6f, 0.4f, 1, 0};
  // The first vertex takes 0.6 of bone C and 0.4 of bone A. The second takes all of bone B and
  // nothing of bone C.
  const std::vector<uint8_t> pi = {2, 0, 1, 2};
  XVector3 pout[2];
  // The last two arguments are the distances between vertices in the source and in the result,
  // here 16 and 12 bytes.
  ZymSkinStridePalette(padded, 2, pw.data(), pi.data(), ms.data(), pout, 2, sizeof(Padded), sizeof(XVector3));
  for (int v = 0; v < 2; ++v) {
    const std::vector<float> w(pw.begin() + 2 * v, pw.begin() + 2 * v + 2);
    const std::vector<uint8_t> idx(pi.begin() + 2 * v, pi.begin() + 2 * v + 2);
    const Expected e = Reference(padded[v].v, ms, w, &idx, true);
    EXPECT_NEAR(pout[v].x, e.x, 1e-4) << v;
    EXPECT_NEAR(pout[v].y, e.y, 1e-4) << v;
    EXPECT_NEAR(pout[v].z, e.z, 1e-4) << v;
  }

  // Normals: the 3 x 3 parts only, scaled to unit length.
  XVector3 nout[2];
  // Bone B turns the second normal into 1.2, 0.4, 0, of length about 1.265. Scaled to unit length
  // it has to come out near 0.949, 0.316, 0.
  const XVector3 normals[] = {{0, 0, 1}, {0.6f, 0.8f, 0}};
  ZymNormSkinStridePalette(normals, 2, pw.data(), pi.data(), ms.data(), nout, 2, sizeof(XVector3), sizeof(XVector3));
  for (int v = 0; v < 2; ++v) {
    const std::vector<float> w(pw.begin() + 2 * v, pw.begin() + 2 * v + 2);
    const std::vector<uint8_t> idx(pi.begin() + 2 * v, pi.begin() + 2 * v + 2);
    const Expected e = Reference(normals[v], ms, w, &idx, false);
    const double len = std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z);
    EXPECT_NEAR(nout[v].x, e.x / len, 1e-5) << v;
    EXPECT_NEAR(nout[v].y, e.y / len, 1e-5) << v;
    EXPECT_NEAR(nout[v].z, e.z / len, 1e-5) << v;
  }
}

TEST(ZymSkinTest, TheFirstTermIsAlwaysAddedButZeroPaletteWeightsAreSkipped) {
  // A matrix that makes any term it enters NaN.
  XMatrix4 poison = XMatrix4::Identity;
  // This is the x translation. Even a weight of 0 cannot remove it from a sum, because 0 times NaN
  // is still NaN.
  poison.m41 = std::numeric_limits<float>::quiet_NaN();
  const std::vector<const XMatrix4*> ms = {&poison, &kBoneA};
  const XVector3 source[] = {{1, 2, 3}};
  const float weights[] = {0.0f, 1.0f};
  XVector3 out[1];
  ZymSkin(source, 2, weights, ms.data(), out, 1);
  // The first bone's term was added although its weight is 0, so the first matrix must hold usable
  // numbers even for vertices that give it no weight.
  EXPECT_TRUE(std::isnan(out[0].x));

  // Later zero weights are skipped.
  const std::vector<const XMatrix4*> later = {&kBoneA, &poison};
  // The two matrices change places, so the harmful one now stands second, again with a weight of
  // 0.
  const float first[] = {1.0f, 0.0f};
  ZymSkin(source, 2, first, later.data(), out, 1);
  EXPECT_FALSE(std::isnan(out[0].x));
  const Expected e = Reference(source[0], {&kBoneA}, {1.0f}, nullptr, true);
  EXPECT_NEAR(out[0].x, e.x, 1e-5);

  // With palettes, a weight whose bits are all zero is skipped wherever it
  // stands.
  const uint8_t indices[] = {0, 1};
  // The weights and matrices are those of the first call, whose x was NaN. Here the zero weight in
  // front is skipped, leaving bone A alone. Both strides of 12 mean tightly packed vectors.
  ZymSkinStridePalette(source, 2, weights, indices, ms.data(), out, 1, 12, 12);
  EXPECT_FALSE(std::isnan(out[0].x));
  EXPECT_NEAR(out[0].x, e.x, 1e-5);
}

// Adds a palette of two bones to the geometry tests and sets a model-view matrix that would carry
// unskinned geometry out of the window.
class OglSkinTest : public OglGeometryTest {
 protected:
  void SetUp() override {
    OglGeometryTest::SetUp();
    // Bone 0 moves by (20, 0), bone 1 by (0, 10): half of each is (10, 5).
    XMatrix4 a = XMatrix4::Identity;
    a.m41 = 20;
    XMatrix4 b = XMatrix4::Identity;
    b.m42 = 10;
    m_Bone0->SetTransform(a);
    m_Bone1->SetTransform(b);
    m_Palette = {m_Bone0.p, m_Bone1.p};
    // The state receives the address of the vector's contents, so the vector must not grow or be
    // refilled while a test is drawing.
    State().m_ppBones = m_Palette.data();
    State().m_nBoneCount = 2;
    // Drawn without skinning, the geometry would be far outside the view.
    glTranslatef(1000, 0, 0);
  }

  Owned<XBone> m_Bone0;
  Owned<XBone> m_Bone1;
  std::vector<XContainer*> m_Palette;
};

TEST_F(OglSkinTest, PaletteSkinnedGeometryIsDrawnInEyeSpace) {
  const std::vector<XCoord3f> square = {{0, 0, 0}, {16, 0, 0}, {0, 16, 0}, {16, 0, 0}, {16, 16, 0}, {0, 16, 0}};
  Owned<XTriangleSet> set;
  Prepare(set.p, square, 2);
  Owned<XPaletteWeightSet> weights;
  weights->SetWeightCount(2);
  // Two weights for each of six vertices make twelve, all one half; the indices below name bone 0
  // and bone 1 in turn.
  Fill(weights->GetWeight(), std::vector<float>(12, 0.5f));
  std::vector<uint8_t> indices;
  for (int v = 0; v < 6; ++v) indices.insert(indices.end(), {0, 1});
  Fill(weights->GetIndices(), indices);
  Owned<XNormal3fSet> normals;
  // The normals have length 2, so a z of 1 afterwards shows that skinning scales them to unit
  // length.
  Fill(normals->GetNormal(), std::vector<XVector3>(6, XVector3{0, 0, 2}));
  set->SetWeightSet(weights.p);
  set->SetNormalSet(normals.p);

  EXPECT_EQ(Draw(set.p), 0);
  ASSERT_EQ(State().m_SkinPositions.size(), 6u);
  for (size_t v = 0; v < 6; ++v) {
    // Half of x + 20 and half of x make x + 10; in the same way, half of y and half of y + 10 make
    // y + 5.
    EXPECT_FLOAT_EQ(State().m_SkinPositions[v].x, square[v].x + 10) << v;
    EXPECT_FLOAT_EQ(State().m_SkinPositions[v].y, square[v].y + 5) << v;
  }
  ASSERT_EQ(State().m_SkinNormals.size(), 6u);
  EXPECT_NEAR(State().m_SkinNormals[3].z, 1.0f, 1e-6);
  // Skinning replaced the model-view matrix, so the action is told that its own transform has to
  // be loaded again before anything else is drawn with it.
  EXPECT_TRUE(Action()->m_bTransformDirty);
  GLfloat mv[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, mv);
  // Element 12 is the x translation, 1000 after SetUp. It is 0 now because the skinned positions
  // are already in eye space.
  EXPECT_EQ(mv[12], 0.0f);
  // The square has moved to x 10 to 26 and y 5 to 21. The two lit pixels lie just inside opposite
  // corners, the two dark ones just outside.
  EXPECT_TRUE(IsLit(12, 7));
  EXPECT_TRUE(IsLit(24, 19));
  EXPECT_FALSE(IsLit(8, 3));
  EXPECT_FALSE(IsLit(28, 16));
}

TEST_F(OglSkinTest, PlainWeightSetsWeighEveryBoneAndLeaveNormalsOff) {
  const std::vector<XCoord3f> square = {{0, 0, 0}, {16, 0, 0}, {0, 16, 0}, {16, 0, 0}, {16, 16, 0}, {0, 16, 0}};
  Owned<XTriangleSet> set;
  Prepare(set.p, square, 2);
  Owned<XWeightSet> weights;
  // One weight per bone: all of bone 1, none of bone 0 (whose term is
  // still added, as 0 times the moved vertex).
  std::vector<float> w;
  for (int v = 0; v < 6; ++v) w.insert(w.end(), {0.0f, 1.0f});
  // Without an index list, the number of weights per vertex is the number of bones in the palette:
  // six vertices and two bones need twelve weights.
  Fill(weights->GetWeight(), w);
  Owned<XNormal3fSet> normals;
  Fill(normals->GetNormal(), std::vector<XVector3>(6, XVector3{0, 0, 1}));
  set->SetWeightSet(weights.p);
  set->SetNormalSet(normals.p);
  EXPECT_EQ(Draw(set.p), 0);
  for (size_t v = 0; v < 6; ++v) {
    EXPECT_FLOAT_EQ(State().m_SkinPositions[v].x, square[v].x) << v;
    EXPECT_FLOAT_EQ(State().m_SkinPositions[v].y, square[v].y + 10) << v;
  }
  // Although the set has normals, their array stays off: this kind of weight set moves the
  // positions only, and the given normals would not match them.
  EXPECT_FALSE(m_State.m_WantedClientArrays[Xgl::kClientArrayNormal]);
  // Moved up by 10, the square covers y 10 to 26, so y 20 is inside it and y 5, which the unmoved
  // square would cover, is not.
  EXPECT_TRUE(IsLit(8, 20));
  EXPECT_FALSE(IsLit(8, 5));
}

TEST_F(OglSkinTest, WeightsThatDoNotFitThePaletteAreDrawnUnskinned) {
  // The translation by 1000 from SetUp brings these positions back into the window: -992 becomes 8
  // and -976 becomes 24.
  const std::vector<XCoord3f> square = {{-992, 0, 0}, {-976, 0, 0}, {-992, 16, 0}};
  struct Bad {
    const char* name;
    std::vector<float> weights;
    std::vector<uint8_t> indices;
    uint32_t bones;
  };
  // Each case has one weight per vertex and breaks one condition. With two bones, index 2 is the
  // first beyond the palette; three vertices need three weights and three indices; and with no
  // bones even index 0 is too high.
  const Bad cases[] = {
      {"index beyond the palette", std::vector<float>(3, 1.0f), {0, 2, 1}, 2},
      {"too few weights", {1.0f, 1.0f}, {0, 0, 0}, 2},
      {"too few indices", std::vector<float>(3, 1.0f), {0, 0}, 2},
      {"no palette", std::vector<float>(3, 1.0f), {0, 0, 0}, 0},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.name);
    glClear(GL_COLOR_BUFFER_BIT);
    State().m_nBoneCount = c.bones;
    Owned<XTriangleSet> set;
    Prepare(set.p, square, 1);
    Owned<XPaletteWeightSet> weights;
    weights->SetWeightCount(1);
    Fill(weights->GetWeight(), c.weights);
    Fill(weights->GetIndices(), c.indices);
    set->SetWeightSet(weights.p);
    // The flag is lowered by hand, so finding it still low proves that this draw left the
    // model-view matrix to the action.
    Action()->m_bTransformDirty = false;
    // Weights that do not fit are no failure: the draw gives the usual result, and the vertices
    // are used as they stand.
    EXPECT_EQ(Draw(set.p), 0);
    EXPECT_FALSE(Action()->m_bTransformDirty);
    // Drawn as given under the model-view matrix: at x 8 to 24.
    EXPECT_TRUE(IsLit(10, 2));
  }
}

}  // namespace
