// The OpenGL draw action's debugging views: the handlers each view binds
// into the action's table and their removal; the replacement colours and
// their keys, with the ageing of keys over driven frames; the bounds
// sphere's mesh; and, against a headless OpenGL context, frames drawn with
// each view on and off, read back pixel by pixel or counted call by call.
#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "DrawActionTestSupport.h"
#include "GlCallCounter.h"
#include "OglTestSupport.h"
#include "XBase/Vezed.h"
#include "XBase/ZymPtr.h"
#include "XCtr/XAction.h"
#include "XCtr/XActionDispatchTable.h"
#include "XMath/XBoundSphere.h"
#include "XS/XBlendModeGL.h"
#include "XS/XBone.h"
#include "XS/XConstColorSet.h"
#include "XS/XCoord3fSet.h"
#include "XS/XCore.h"
#include "XS/XCullFace.h"
#include "XS/XDepthTest.h"
#include "XS/XDisplayList.h"
#include "XS/XGroup.h"
#include "XS/XImage.h"
#include "XS/XIndexSet.h"
#include "XS/XIndexedTriangleSet.h"
#include "XS/XMatrixEntry.h"
#include "XS/XMultiTexShader.h"
#include "XS/XOglTextureMap.h"
#include "XS/XProjectionMatrixEntry.h"
#include "XS/XShape.h"
#include "XS/XSimpleShader.h"
#include "XS/XSkinShape.h"
#include "XS/XTexFont.h"
#include "XS/XTriangleSet.h"
#include "XS/XZBufferWriteEnable.h"
#include "XSOGLES/XDrawAction.h"
#include "XSOGLES/XOglContext.h"
#include "XSOGLES/XOglDrawAction.h"
#include "XSOGLES/XStateManager.h"
#include "XSOGLES/Xgl.h"
#include "XSOGLES/ZymOglDrawGeometry.h"
#include "XSOGLES/ZymOglDrawTextures.h"

namespace {

using drawactiontest::New;
using drawactiontest::NewDrawAction;

// The replacement colour of an index, written out from the channel values
// each digit of the index (base 5) selects.
std::vector<int> ReplacementColour(uint32_t k) {
  static const int kSteps[5] = {51, 102, 153, 204, 255};
  return {kSteps[k % 5], kSteps[(k / 5) % 5], kSteps[(k / 25) % 5]};
}

// ---- Rebinding

ZymActionMethod MethodOf(XOglDrawAction* pAction, const ZymClass& c) {
  return pAction->GetDispatchTable()->GetMethodTable()[c.GetId()];
}

size_t OwnBindings(XOglDrawAction* pAction) {
  return static_cast<XActionDispatchTable*>(pAction->GetDispatchTable())->GetOwnBindings().size();
}

TEST(XOglDrawActionViews, EachViewBindsItsHandlersWhileOnAndOnlyOnce) {
  ZymPtr<XOglDrawAction> action = NewDrawAction();
  using Setter = ZRESULT (XOglDrawAction::*)(bool);
  using Getter = bool (XOglDrawAction::*)();
  struct Case {
    const char* pName;
    Setter set;
    Getter get;
    std::vector<std::pair<const ZymClass*, ZymActionMethod>> on;
  };
  const Case cases[] = {
      {"fake mips",
       &XOglDrawAction::SetDisplayFakeMips,
       &XOglDrawAction::GetDisplayFakeMips,
       {{&XOglTextureMap::c_class, &ZymOglDrawOglTextureMap_FakeMipMaps}}},
      {"shaders",
       &XOglDrawAction::SetDisplayShaders,
       &XOglDrawAction::GetDisplayShaders,
       {{&XSimpleShader::c_class, &ZymOglDrawReplacementShader},
        {&XMultiTexShader::c_class, &ZymOglDrawReplacementShader}}},
      {"draw calls",
       &XOglDrawAction::SetDisplayDrawCalls,
       &XOglDrawAction::GetDisplayDrawCalls,
       {{&XIndexedTriangleSet::c_class, &ZymOglDrawIndexedTriangleSet_ShowDrawCalls},
        {&XMultiTexShader::c_class, &ZymActionContinue}}},
  };
  // The normal handlers of every class a view touches, and of the texture
  // font, which derives from the simple shader.
  const std::map<const ZymClass*, ZymActionMethod> normal = {
      {&XOglTextureMap::c_class, &ZymOglDrawOglTextureMap},
      {&XSimpleShader::c_class, &ZymOglDrawSimpleShader},
      {&XMultiTexShader::c_class, &ZymOglDrawMultiTexShader},
      {&XIndexedTriangleSet::c_class, &ZymOglDrawIndexedTriangleSet},
      {&XTexFont::c_class, &ZymDrawTexFont},
  };
  auto expectNormal = [&](const char* pWhen) {
    for (const auto& [pClass, method] : normal)
      EXPECT_EQ(MethodOf(action, *pClass), method) << pWhen << ": " << pClass->GetName();
  };
  expectNormal("at first");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    EXPECT_FALSE(((*action).*c.get)());
    EXPECT_EQ(((*action).*c.set)(true), ZYM_OK);
    EXPECT_TRUE(((*action).*c.get)());
    for (const auto& [pClass, method] : c.on) EXPECT_EQ(MethodOf(action, *pClass), method) << pClass->GetName();
    // Texture fonts keep their own handler (which then draws as whatever
    // the simple shader is bound to).
    EXPECT_EQ(MethodOf(action, XTexFont::c_class), &ZymDrawTexFont);
    // Switching on again binds nothing more.
    const size_t bindings = OwnBindings(action);
    EXPECT_EQ(bindings, c.on.size());
    EXPECT_EQ(((*action).*c.set)(true), ZYM_OK);
    EXPECT_EQ(OwnBindings(action), bindings);
    // Off: every class has its normal handler again, with nothing left
    // bound at run time.
    EXPECT_EQ(((*action).*c.set)(false), ZYM_OK);
    EXPECT_FALSE(((*action).*c.get)());
    expectNormal("after switching off");
    EXPECT_EQ(OwnBindings(action), 0u);
    EXPECT_EQ(((*action).*c.set)(false), ZYM_OK);
    EXPECT_EQ(OwnBindings(action), 0u);
  }

  // The bounds view binds nothing.
  EXPECT_EQ(action->SetDisplayBounds(true), ZYM_OK);
  EXPECT_TRUE(action->GetDisplayBounds());
  EXPECT_EQ(OwnBindings(action), 0u);
  action->SetDisplayBounds(false);

  // Two views over the multi-texture shader: the one switched on first
  // serves it; switching either off leaves the other's handler.
  action->SetDisplayShaders(true);
  action->SetDisplayDrawCalls(true);
  EXPECT_EQ(MethodOf(action, XMultiTexShader::c_class), &ZymOglDrawReplacementShader);
  action->SetDisplayShaders(false);
  EXPECT_EQ(MethodOf(action, XMultiTexShader::c_class), &ZymActionContinue);
  EXPECT_EQ(MethodOf(action, XSimpleShader::c_class), &ZymOglDrawSimpleShader);
  action->SetDisplayShaders(true);
  action->SetDisplayDrawCalls(false);
  EXPECT_EQ(MethodOf(action, XMultiTexShader::c_class), &ZymOglDrawReplacementShader);
  EXPECT_EQ(MethodOf(action, XIndexedTriangleSet::c_class), &ZymOglDrawIndexedTriangleSet);
  action->SetDisplayShaders(false);
  expectNormal("with every view off");

  // Another action's table is not touched.
  ZymPtr<XOglDrawAction> other = NewDrawAction();
  action->SetDisplayShaders(true);
  EXPECT_EQ(MethodOf(other, XSimpleShader::c_class), &ZymOglDrawSimpleShader);
}

// ---- Replacement keys and shaders

TEST(XOglDrawActionViews, KeysTakeTheCounterInTurnAndWrapAfter125) {
  ZymPtr<XOglDrawAction> action = NewDrawAction();
  static char keys[130];
  unsigned index = 999;
  EXPECT_EQ(action->FindReplacementShaderIndex(&keys[0], index), 0);
  EXPECT_EQ(index, 0u);
  EXPECT_EQ(action->FindReplacementShaderIndex(&keys[1], index), 0);
  EXPECT_EQ(index, 1u);
  // A known key keeps its index.
  EXPECT_EQ(action->FindReplacementShaderIndex(&keys[0], index), 1);
  EXPECT_EQ(index, 0u);
  for (int k = 2; k < 126; ++k) {
    EXPECT_EQ(action->FindReplacementShaderIndex(&keys[k], index), 0);
    EXPECT_EQ(index, (unsigned)k % 125) << k;
  }
  // The 126th distinct key shares index 0 with the first.
  EXPECT_EQ(index, 0u);
  EXPECT_EQ(action->GetReplacementKeyCount(), 126u);
  EXPECT_EQ(action->FindReplacementShaderIndex(&keys[0], index), 1);
  EXPECT_EQ(index, 0u);
  EXPECT_EQ(action->FindReplacementShaderIndex(&keys[124], index), 1);
  EXPECT_EQ(index, 124u);
}

TEST(XOglDrawActionViews, ReplacementShadersAreFlat1x1TexturesMadeOnce) {
  ZymPtr<XOglDrawAction> action = NewDrawAction();
  std::set<std::vector<int>> distinct;
  for (uint32_t k = 0; k < XOglDrawAction::kReplacementCount; ++k) {
    SCOPED_TRACE(k);
    ZymPtr<XSimpleShader> shader;
    shader.Attach(action->GetReplacementShader(k));
    ASSERT_TRUE(shader);
    // Held by the action and by the caller.
    EXPECT_EQ(shader->GetRefCount(), 2u);
    EXPECT_EQ(shader->GetAttributes().GetCount(), 0u);
    ASSERT_EQ(shader->GetTextureStages().GetCount(), 1u);
    XTextureStage* pStage = shader->GetTextureStages()[0];
    ASSERT_TRUE(pStage && pStage->GetClass() == &XOglTextureMap::c_class);
    XOglTextureMap* pMap = static_cast<XOglTextureMap*>(pStage);
    EXPECT_TRUE(pMap->GetEnable());
    XImage* pImage = pMap->GetTexture();
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(pImage->GetWidth(), 1u);
    EXPECT_EQ(pImage->GetHeight(), 1u);
    EXPECT_EQ(pImage->GetMipLevels(), 1u);
    EXPECT_EQ(pImage->GetFormat(), kImageFormat_R8G8B8);
    ASSERT_EQ(pImage->GetOffsets().GetCount(), 1u);
    EXPECT_EQ(pImage->GetOffsets()[0], 0u);
    ASSERT_EQ(pImage->GetData().GetCount(), 4u);
    const uint8_t* c = pImage->GetData().GetData();
    const std::vector<int> rgb = {c[0], c[1], c[2]};
    EXPECT_EQ(rgb, ReplacementColour(k));
    EXPECT_EQ(c[3], 255);
    distinct.insert(rgb);
    // The same shader again.
    ZymPtr<XSimpleShader> again;
    again.Attach(action->GetReplacementShader(k));
    EXPECT_EQ(again.Get(), shader.Get());
  }
  EXPECT_EQ(distinct.size(), 125u);
  EXPECT_EQ(*distinct.begin(), (std::vector<int>{51, 51, 51}));
}

TEST(XOglDrawActionViewsDeathTest, ReplacementIndexAndFakeMipSizeLimits) {
  ZymPtr<XOglDrawAction> action = NewDrawAction();
  EXPECT_DEATH(action->GetReplacementShader(125), "kReplacementCount");
  // A 1024 x 16 texture is beyond the fake-mip size classes.
  ZymPtr<XImage> image = New<XImage>();
  image->SetWidth(1024);
  image->SetHeight(16);
  ZymPtr<XOglTextureMap> map = New<XOglTextureMap>();
  map->SetTexture(image);
  EXPECT_DEATH(ZymOglDrawOglTextureMap_FakeMipMaps(action.Get(), map), "kFakeMipSizeClasses");
  image->SetWidth(16);
  image->SetHeight(1024);
  EXPECT_DEATH(ZymOglDrawOglTextureMap_FakeMipMaps(action.Get(), map), "kFakeMipSizeClasses");
}

// ---- The bounds sphere

TEST(XOglDrawActionViews, TheBoundsSphereIsAClosedUnitSphereDrawnAdditively) {
  ZymPtr<XOglDrawAction> action = NewDrawAction();
  EXPECT_EQ(action->GetBoundsSphere(), nullptr);
  action->MakeSphere();
  XShape* pSphere = action->GetBoundsSphere();
  ASSERT_NE(pSphere, nullptr);

  // The shader: no culling, additive blending by alpha, depth test without
  // depth writes, in this order.
  ASSERT_TRUE(pSphere->GetShader() && pSphere->GetShader()->GetClass() == &XSimpleShader::c_class);
  XSimpleShader* pShader = static_cast<XSimpleShader*>(pSphere->GetShader());
  ASSERT_EQ(pShader->GetAttributes().GetCount(), 4u);
  XContainer* const* a = pShader->GetAttributes().GetData();
  ASSERT_EQ(a[0]->GetClass(), &XCullFace::c_class);
  EXPECT_EQ(static_cast<XCullFace*>(a[0])->GetCullMode(), kCullModeOff);
  ASSERT_EQ(a[1]->GetClass(), &XBlendModeGL::c_class);
  EXPECT_EQ(static_cast<XBlendModeGL*>(a[1])->GetSourceFactor(), kBlendFactorSrcAlpha);
  EXPECT_EQ(static_cast<XBlendModeGL*>(a[1])->GetDestFactor(), kBlendFactorOne);
  ASSERT_EQ(a[2]->GetClass(), &XDepthTest::c_class);
  EXPECT_TRUE(static_cast<XDepthTest*>(a[2])->GetEnable());
  EXPECT_EQ(static_cast<XDepthTest*>(a[2])->GetCompareFunction(), kCompareFunctionLessEqual);
  ASSERT_EQ(a[3]->GetClass(), &XZBufferWriteEnable::c_class);
  EXPECT_FALSE(static_cast<XZBufferWriteEnable*>(a[3])->GetEnable());

  ASSERT_TRUE(pSphere->GetGeometry() && pSphere->GetGeometry()->GetClass() == &XIndexedTriangleSet::c_class);
  XIndexedTriangleSet* pSet = static_cast<XIndexedTriangleSet*>(pSphere->GetGeometry());
  EXPECT_EQ(pSet->GetPrimitiveCount(), 360u);
  ASSERT_TRUE(pSet->GetColorSet() && pSet->GetColorSet()->GetClass() == &XConstColorSet::c_class);
  const XColor4f& colour = static_cast<XConstColorSet*>(pSet->GetColorSet())->GetColor();
  EXPECT_EQ(colour.r, 1.0f);
  EXPECT_EQ(colour.g, 1.0f);
  EXPECT_EQ(colour.b, 1.0f);
  EXPECT_EQ(colour.a, 0.1f);

  // Vertices: the poles, then ring i (1 to 9) at latitude 90 - 18i degrees
  // and longitude 18j degrees.
  ASSERT_TRUE(pSet->GetCoordSet() && pSet->GetCoordSet()->GetClass() == &XCoord3fSet::c_class);
  const ZymMF<XVector3>& v = static_cast<XCoord3fSet*>(pSet->GetCoordSet())->GetCoord();
  ASSERT_EQ(v.GetCount(), 182u);
  const double deg = 3.14159265358979323846 / 180.0;
  EXPECT_EQ(v[0].x, 0.0f);
  EXPECT_EQ(v[0].y, 1.0f);
  EXPECT_EQ(v[181].y, -1.0f);
  for (int i = 1; i <= 9; ++i) {
    for (int j = 0; j < 20; ++j) {
      const XVector3& p = v[1 + 20 * (i - 1) + j];
      const double lat = (90 - 18 * i) * deg, lon = 18 * j * deg;
      EXPECT_NEAR(p.x, std::cos(lat) * std::cos(lon), 1e-6) << i << "," << j;
      EXPECT_NEAR(p.y, std::sin(lat), 1e-6) << i << "," << j;
      EXPECT_NEAR(p.z, std::cos(lat) * std::sin(lon), 1e-6) << i << "," << j;
    }
  }

  // Triangles: 360 distinct, non-degenerate ones over all 182 vertices that
  // close the surface: every edge lies in exactly two triangles, and
  // vertices - edges + faces = 2.
  ASSERT_TRUE(pSet->GetIndexSet() && pSet->GetIndexSet()->GetClass() == &XIndexSet::c_class);
  XIndexSet* pIndices = static_cast<XIndexSet*>(pSet->GetIndexSet());
  const ZymMF<uint16_t>& idx = pIndices->GetIndex();
  ASSERT_EQ(idx.GetCount(), 1080u);
  std::map<std::pair<int, int>, int> edges;
  std::set<std::vector<int>> faces;
  std::set<int> used;
  for (int t = 0; t < 360; ++t) {
    std::vector<int> f = {idx[3 * t], idx[3 * t + 1], idx[3 * t + 2]};
    for (int k = 0; k < 3; ++k) {
      ASSERT_LT(f[k], 182);
      used.insert(f[k]);
      const int a0 = f[k], b0 = f[(k + 1) % 3];
      ASSERT_NE(a0, b0) << "triangle " << t;
      ++edges[{std::min(a0, b0), std::max(a0, b0)}];
    }
    std::sort(f.begin(), f.end());
    faces.insert(f);
  }
  EXPECT_EQ(faces.size(), 360u);
  EXPECT_EQ(used.size(), 182u);
  for (const auto& [edge, n] : edges) EXPECT_EQ(n, 2) << edge.first << "-" << edge.second;
  EXPECT_EQ(182 - (int)edges.size() + 360, 2);

  // Made once: a second call replaces it, RenderBounds keeps it and gives
  // its geometry a new colour set of the same colour.
  XColorSet* pColours = pSet->GetColorSet();
  action->RenderBounds();
  EXPECT_EQ(action->GetBoundsSphere(), pSphere);
  EXPECT_NE(pSet->GetColorSet(), pColours);
  EXPECT_EQ(static_cast<XConstColorSet*>(pSet->GetColorSet())->GetColor().a, 0.1f);
}

// ---- Frames against the headless OpenGL context

class DebugViewTest : public drawactiontest::FrameTest {
 protected:
  void SetUp() override {
    drawactiontest::FrameTest::SetUp();
    if (HasFatalFailure()) return;
    // The camera 10 units in front of the z = 0 plane, of which it shows x
    // from -3 to 3 and y from -2 to 2 (near 1, far 100).
    const float n = 1.0f, f = 100.0f;
    m_Projection = XMatrix4::Identity;
    m_Projection.m11 = 10.0f / 3.0f;
    m_Projection.m22 = 10.0f / 2.0f;
    m_Projection.m33 = -(f + n) / (f - n);
    m_Projection.m34 = -1.0f;
    m_Projection.m43 = -2 * f * n / (f - n);
    m_Projection.m44 = 0.0f;
    m_View = XMatrix4::Identity;
    m_View.m43 = -10.0f;
  }

  // A display list: the projection, the view, then the shapes.
  ZymPtr<XDisplayList> List(const std::vector<XContainer*>& shapes) {
    ZymPtr<XProjectionMatrixEntry> projection = New<XProjectionMatrixEntry>();
    projection->SetMatrix(m_Projection);
    ZymPtr<XMatrixEntry> view = New<XMatrixEntry>();
    view->SetMatrix(m_View);
    Keep(projection);
    Keep(view);
    ZymPtr<XDisplayList> list = New<XDisplayList>();
    void** p = list->GetChildren().Edit((uint32_t)shapes.size() + 2);
    p[0] = projection.Get();
    p[1] = view.Get();
    for (size_t i = 0; i < shapes.size(); ++i) p[i + 2] = shapes[i];
    return list;
  }

  // One frame: clear, then draw the list.
  int32_t DrawFrame(XContainer* pList) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return m_pAction->Apply(pList);
  }

  // The display list holds plain pointers: what it points to is kept here
  // until the test ends.
  void Keep(XContainer* p) { m_Kept.push_back(ZymPtr<XContainer>(p)); }

  // The pixel column where the world x lands on the plane z = 0.
  static int Column(float x) { return (int)std::floor((x / 3.0f + 1.0f) * 0.5f * kWidth); }

  // The RGB of the pixel in the middle row of that column.
  std::vector<int> Pixel(float x) { return ColumnPixel(Column(x)); }

  // The corners of a quad in the plane z = 0 from x0 to x1, y from -2 to 2.
  static void QuadCorners(float x0, float x1, XVector3* p) {
    const XVector3 v[4] = {{x0, -2, 0}, {x1, -2, 0}, {x1, 2, 0}, {x0, 2, 0}};
    for (int i = 0; i < 4; ++i) p[i] = v[i];
  }

  // A white quad drawn as two plain triangles.
  ZymPtr<XShape> Quad(float x0, float x1, XShader* pShader) {
    ZymPtr<XCoord3fSet> coords = New<XCoord3fSet>();
    XVector3 c[4];
    QuadCorners(x0, x1, c);
    XVector3* p = coords->GetCoord().Edit(6);
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) p[i] = c[order[i]];
    ZymPtr<XTriangleSet> triangles = New<XTriangleSet>();
    triangles->SetPrimitiveCount(2);
    triangles->SetCoordSet(coords);
    triangles->SetColorSet(New<XConstColorSet>());
    ZymPtr<XShape> shape = New<XShape>();
    shape->SetGeometry(triangles);
    shape->SetShader(pShader);
    shape->SetBounds(XBoundSphere{(x0 + x1) / 2, 0, 0, 1});
    Keep(shape);
    return shape;
  }

  // A white quad drawn as one indexed triangle set (one draw call).
  ZymPtr<XIndexedTriangleSet> IndexedQuadSet(float x0, float x1) {
    ZymPtr<XCoord3fSet> coords = New<XCoord3fSet>();
    QuadCorners(x0, x1, coords->GetCoord().Edit(4));
    ZymPtr<XIndexSet> indices = New<XIndexSet>();
    const uint16_t order[6] = {0, 1, 2, 0, 2, 3};
    std::memcpy(indices->GetIndex().Edit(6), order, sizeof order);
    ZymPtr<XIndexedTriangleSet> triangles = New<XIndexedTriangleSet>();
    triangles->SetPrimitiveCount(2);
    triangles->SetCoordSet(coords);
    triangles->SetColorSet(New<XConstColorSet>());
    triangles->SetIndexSet(indices);
    return triangles;
  }

  ZymPtr<XShape> Shape(XGeometry* pGeometry, XShader* pShader) {
    ZymPtr<XShape> shape = New<XShape>();
    shape->SetGeometry(pGeometry);
    shape->SetShader(pShader);
    Keep(shape);
    return shape;
  }

  // A w x h image with the given mip levels, every pixel one RGBA colour.
  static ZymPtr<XImage> Image(uint16_t w, uint16_t h, uint16_t levels, std::vector<uint8_t> rgba) {
    ZymPtr<XImage> image = New<XImage>();
    image->SetWidth(w);
    image->SetHeight(h);
    image->SetMipLevels(levels);
    image->SetFormat(kImageFormat_A8R8G8B8);
    EXPECT_EQ(image->Initialize(), ZYM_OK);
    uint8_t* p = image->GetData().Edit(image->GetData().GetCount());
    for (uint32_t i = 0; i < image->GetData().GetCount(); i += 4) std::memcpy(p + i, rgba.data(), 4);
    return image;
  }

  // An enabled texture map over the image.
  static ZymPtr<XOglTextureMap> Map(XImage* pImage) {
    ZymPtr<XOglTextureMap> map = New<XOglTextureMap>();
    map->SetEnable(true);
    map->SetTexture(pImage);
    return map;
  }
  // A shader of one texture stage.
  static ZymPtr<XSimpleShader> ShaderOf(XTextureStage* pStage) {
    ZymPtr<XSimpleShader> shader = New<XSimpleShader>();
    shader->GetTextureStages().Append(pStage);
    return shader;
  }
  static ZymPtr<XSimpleShader> TexturedShader(XImage* pImage) { return ShaderOf(Map(pImage)); }

  XMatrix4 m_Projection;
  XMatrix4 m_View;
  std::vector<ZymPtr<XContainer>> m_Kept;
};

TEST_F(DebugViewTest, ShadersViewDrawsOneFlatColourPerShaderAndOffRestoresThem) {
  ZymPtr<XSimpleShader> red = TexturedShader(Image(1, 1, 1, {255, 0, 0, 255}));
  ZymPtr<XSimpleShader> green = TexturedShader(Image(1, 1, 1, {0, 255, 0, 255}));
  ZymPtr<XShape> a = Quad(-3, -1, red);
  ZymPtr<XShape> b = Quad(-1, 1, green);
  // A third shape of the red shader shares its colour.
  ZymPtr<XShape> c = Quad(1, 3, red);
  ZymPtr<XDisplayList> list = List({a, b, c});

  ASSERT_EQ(DrawFrame(list), 0);
  ExpectColour(Pixel(-2), {255, 0, 0}, "normal, red shader");
  ExpectColour(Pixel(0), {0, 255, 0}, "normal, green shader");

  m_pAction->SetDisplayShaders(true);
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    ASSERT_EQ(DrawFrame(list), 0);
    EXPECT_EQ(ogltest::TakeGLError(), 0u);
    ExpectColour(Pixel(-2), ReplacementColour(0), "first shader drawn");
    ExpectColour(Pixel(0), ReplacementColour(1), "second shader drawn");
    ExpectColour(Pixel(2), ReplacementColour(0), "first shader again");
    EXPECT_EQ(m_pAction->GetReplacementKeyCount(), 2u);
  }

  m_pAction->SetDisplayShaders(false);
  ASSERT_EQ(DrawFrame(list), 0);
  ExpectColour(Pixel(-2), {255, 0, 0}, "off, red shader");
  ExpectColour(Pixel(0), {0, 255, 0}, "off, green shader");
  ExpectColour(Pixel(2), {255, 0, 0}, "off, red shader again");
}

TEST_F(DebugViewTest, ShadersViewColoursMultiTextureShadersAndTextureFonts) {
  ZymPtr<XOglTextureMap> layer1 = Map(Image(1, 1, 1, {255, 0, 0, 255}));
  ZymPtr<XOglTextureMap> layer2 = Map(Image(1, 1, 1, {0, 255, 0, 255}));
  ZymPtr<XMultiTexShader> multi = New<XMultiTexShader>();
  multi->SetLayer1(layer1);
  multi->SetLayer2(layer2);
  ZymPtr<XTexFont> font = New<XTexFont>();
  ZymPtr<XDisplayList> list = List({Quad(-3, -1, multi), Quad(-1, 1, font)});

  m_pAction->SetDisplayShaders(true);
  ASSERT_EQ(DrawFrame(list), 0);
  ExpectColour(Pixel(-2), ReplacementColour(0), "multi-texture shader");
  ExpectColour(Pixel(0), ReplacementColour(1), "texture font");
  // The font still became the current font, and the multi-texture shader
  // left nothing pending.
  EXPECT_EQ(m_pAction->GetFont(), font.Get());
  EXPECT_EQ(m_pAction->GetPendingCleanup(), nullptr);
  EXPECT_EQ(m_pAction->GetStateManager()->GetCurrentTextureStage(0)->GetClass(), &XOglTextureMap::c_class);
  EXPECT_NE(m_pAction->GetStateManager()->GetCurrentTextureStage(0), layer1.Get());

  // Off: the font draws as a plain simple shader again (untextured white).
  m_pAction->SetDisplayShaders(false);
  m_pAction->SetFont(nullptr);
  ASSERT_EQ(DrawFrame(List({Quad(-1, 1, font)})), 0);
  ExpectColour(Pixel(0), {255, 255, 255}, "font, view off");
  EXPECT_EQ(m_pAction->GetFont(), font.Get());
}

TEST_F(DebugViewTest, AKeyNotDrawnForAFrameLosesItsColour) {
  ZymPtr<XSimpleShader> sa = TexturedShader(Image(1, 1, 1, {255, 0, 0, 255}));
  ZymPtr<XSimpleShader> sb = TexturedShader(Image(1, 1, 1, {0, 255, 0, 255}));
  ZymPtr<XShape> a = Quad(-3, -1, sa);
  ZymPtr<XShape> b = Quad(-1, 1, sb);
  m_pAction->SetDisplayShaders(true);

  // Frame 1: a takes 0, b takes 1.
  ASSERT_EQ(DrawFrame(List({a, b})), 0);
  ExpectColour(Pixel(-2), ReplacementColour(0), "frame 1, a");
  ExpectColour(Pixel(0), ReplacementColour(1), "frame 1, b");
  EXPECT_EQ(m_pAction->GetReplacementKeyCount(), 2u);

  // Frame 2 draws b only: a's key goes at its end.
  ASSERT_EQ(DrawFrame(List({b})), 0);
  ExpectColour(Pixel(0), ReplacementColour(1), "frame 2, b");
  EXPECT_EQ(m_pAction->GetReplacementKeyCount(), 1u);

  // Frame 3: b keeps 1, a comes back with the counter's next value.
  ASSERT_EQ(DrawFrame(List({a, b})), 0);
  ExpectColour(Pixel(-2), ReplacementColour(2), "frame 3, a");
  ExpectColour(Pixel(0), ReplacementColour(1), "frame 3, b");
  unsigned index = 0;
  EXPECT_EQ(m_pAction->FindReplacementShaderIndex(sa.Get(), index), 1);
  EXPECT_EQ(index, 2u);

  // A frame of nothing drops every key.
  ASSERT_EQ(DrawFrame(List({})), 0);
  EXPECT_EQ(m_pAction->GetReplacementKeyCount(), 0u);
}

TEST_F(DebugViewTest, DrawCallsViewColoursEachIndexedSetAndStillCountsThem) {
  ZymPtr<XSimpleShader> red = TexturedShader(Image(1, 1, 1, {255, 0, 0, 255}));
  ZymPtr<XOglTextureMap> layer1 = Map(Image(1, 1, 1, {0, 0, 255, 255}));
  ZymPtr<XOglTextureMap> layer2 = Map(Image(1, 1, 1, {0, 0, 255, 255}));
  ZymPtr<XMultiTexShader> multi = New<XMultiTexShader>();
  multi->SetLayer1(layer1);
  multi->SetLayer2(layer2);
  ZymPtr<XIndexedTriangleSet> left = IndexedQuadSet(-3, -1);
  ZymPtr<XIndexedTriangleSet> middle = IndexedQuadSet(-1, 1);
  // A plain triangle set is not a counted draw call and keeps its shader.
  ZymPtr<XDisplayList> list = List({Shape(left, red), Shape(middle, multi), Quad(1, 3, red)});

  m_pAction->SetDisplayDrawCalls(true);
  glcount::Reset();
  ASSERT_EQ(DrawFrame(list), 0);
  EXPECT_EQ(ogltest::TakeGLError(), 0u);
  ExpectColour(Pixel(-2), ReplacementColour(0), "first set");
  ExpectColour(Pixel(0), ReplacementColour(1), "second set");
  ExpectColour(Pixel(2), {255, 0, 0}, "plain triangles");
  EXPECT_EQ(m_pAction->GetNumDrawCalls(), 2u);
  EXPECT_EQ(glcount::Count("glDrawElements"), 2u);
  // The multi-texture shader drew nothing: neither layer was applied.
  XStateManager* pManager = m_pAction->GetStateManager();
  for (uint32_t unit = 0; unit < pManager->GetStageCount(); ++unit) {
    EXPECT_NE(pManager->GetCurrentTextureStage(unit), layer1.Get()) << unit;
    EXPECT_NE(pManager->GetCurrentTextureStage(unit), layer2.Get()) << unit;
  }
  EXPECT_EQ(m_pAction->GetDrawState().m_uFlags & kZymOglFlagMultiTexture, 0u);

  // Off: the sets draw with their own shaders.
  m_pAction->SetDisplayDrawCalls(false);
  ASSERT_EQ(DrawFrame(List({Shape(left, red)})), 0);
  ExpectColour(Pixel(-2), {255, 0, 0}, "off, first set");
  EXPECT_EQ(m_pAction->GetNumDrawCalls(), 1u);
}

TEST_F(DebugViewTest, OneSetUnderTwoGroupsHasTwoKeys) {
  ZymPtr<XIndexedTriangleSet> set = IndexedQuadSet(-1, 1);
  ZymPtr<XSimpleShader> shader = New<XSimpleShader>();
  ZymPtr<XGroup> root = New<XGroup>();
  ZymPtr<XCore> cores[2] = {New<XCore>(), New<XCore>()};
  for (ZymPtr<XCore>& core : cores) {
    ZymPtr<XGroup> group = New<XGroup>();
    group->SetCore(core);
    group->GetChildren().Append(Shape(set, shader));
    root->GetChildren().Append(group);
  }
  m_pAction->SetDisplayDrawCalls(true);
  m_pAction->SetTransform(&m_View);
  m_pContext->SetProjection(&m_Projection);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  ASSERT_EQ(m_pAction->Apply(root), 0);
  EXPECT_EQ(m_pAction->GetNumDrawCalls(), 2u);
  EXPECT_EQ(m_pAction->GetReplacementKeyCount(), 2u);
  // The keys are the set's address plus each core's.
  for (int i = 0; i < 2; ++i) {
    unsigned index = 99;
    const void* pKey = reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(set.Get()) +
                                                     reinterpret_cast<uintptr_t>(cores[i].Get()));
    EXPECT_EQ(m_pAction->FindReplacementShaderIndex(pKey, index), 1) << i;
    EXPECT_EQ(index, (unsigned)i);
  }
  // The second draw lies over the first.
  ExpectColour(Pixel(0), ReplacementColour(1), "second group");
}

TEST_F(DebugViewTest, FakeMipsShareOneTexturePerSizeClassColouredByLevel) {
  // Two different 256 x 64 textures with all 9 levels, and a 300 x 64 one
  // in the same size class.
  ZymPtr<XImage> redImage = Image(256, 64, 9, {255, 0, 0, 255});
  ZymPtr<XImage> greenImage = Image(256, 64, 9, {0, 255, 0, 255});
  ZymPtr<XImage> oddImage = Image(300, 64, 1, {0, 0, 255, 255});
  ZymPtr<XOglTextureMap> redMap = Map(redImage);
  ZymPtr<XDisplayList> list = List(
      {Quad(-3, -1, ShaderOf(redMap)), Quad(-1, 1, TexturedShader(greenImage)), Quad(1, 3, TexturedShader(oddImage))});
  ASSERT_EQ(DrawFrame(list), 0);
  ExpectColour(Pixel(-2), {255, 0, 0}, "normal red");
  ExpectColour(Pixel(0), {0, 255, 0}, "normal green");
  ExpectColour(Pixel(2), {0, 0, 255}, "normal blue");

  m_pAction->SetDisplayFakeMips(true);
  glcount::Reset();
  ASSERT_EQ(DrawFrame(list), 0);
  EXPECT_EQ(ogltest::TakeGLError(), 0u);
  // Level 0 is sampled: white for all three.
  ExpectColour(Pixel(-2), {255, 255, 255}, "fake, red");
  ExpectColour(Pixel(0), {255, 255, 255}, "fake, green");
  ExpectColour(Pixel(2), {255, 255, 255}, "fake, odd size");
  // One texture for the class (8, 6), made and uploaded once.
  XOglTextureMap* pFake = m_pAction->GetFakeMipTexture(8, 6);
  ASSERT_NE(pFake, nullptr);
  EXPECT_EQ(glcount::Count("glGenTextures"), 1u);
  EXPECT_EQ(glcount::Count("glTexImage2D"), 9u);
  for (uint32_t i = 0; i < XOglDrawAction::kFakeMipSizeClasses; ++i)
    for (uint32_t j = 0; j < XOglDrawAction::kFakeMipSizeClasses; ++j) {
      if (i == 8 && j == 6) continue;
      EXPECT_EQ(m_pAction->GetFakeMipTexture(i, j), nullptr) << i << "," << j;
    }
  EXPECT_NE(pFake, redMap.Get());
  EXPECT_NE(pFake->GetApiHandle(), 0u);
  EXPECT_NE(pFake->GetApiHandle(), redMap->GetApiHandle());
  EXPECT_TRUE(pFake->GetEnable());
  // The first map's clone: its image is a clone of the red one in
  // A8R8G8B8; the red image itself is untouched.
  XImage* pImage = pFake->GetTexture();
  ASSERT_NE(pImage, nullptr);
  EXPECT_NE(pImage, redImage.Get());
  EXPECT_EQ(pImage->GetFormat(), kImageFormat_A8R8G8B8);
  EXPECT_EQ(pImage->GetMipLevels(), 9u);
  for (uint32_t i = 0; i < redImage->GetData().GetCount(); i += 4)
    ASSERT_EQ(redImage->GetData()[i + 1], 0u) << "red image changed at byte " << i;

  // What OpenGL holds, level by level: every texel in that level's colour.
  glBindTexture(GL_TEXTURE_2D, pFake->GetApiHandle());
  for (int level = 0; level < 9; ++level) {
    SCOPED_TRACE(level);
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
    EXPECT_EQ(w, std::max(1, 256 >> level));
    EXPECT_EQ(h, std::max(1, 64 >> level));
    std::vector<uint8_t> texels(4u * w * h);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    int wrong = 0;
    for (size_t t = 0; t < texels.size(); t += 4)
      if (std::memcmp(&texels[t], XOglDrawAction::s_FakeMipColours[level], 4) != 0) ++wrong;
    EXPECT_EQ(wrong, 0);
  }
  EXPECT_EQ(ogltest::TakeGLError(), 0u);

  // Off: the real textures again.
  m_pAction->SetDisplayFakeMips(false);
  ASSERT_EQ(DrawFrame(list), 0);
  ExpectColour(Pixel(-2), {255, 0, 0}, "off, red");
  ExpectColour(Pixel(0), {0, 255, 0}, "off, green");
  ExpectColour(Pixel(2), {0, 0, 255}, "off, blue");
  // The fake texture is kept for the next time.
  EXPECT_EQ(m_pAction->GetFakeMipTexture(8, 6), pFake);
}

TEST_F(DebugViewTest, FakeMipColoursShowTheSampledLevel) {
  // A 16 x 16 texture with all 5 levels.
  ZymPtr<XSimpleShader> shader = TexturedShader(Image(16, 16, 5, {9, 9, 9, 255}));
  ZymPtr<XShape> quad = Quad(-1, 1, shader);
  m_pAction->SetDisplayFakeMips(true);
  ASSERT_EQ(DrawFrame(List({quad})), 0);
  // With no mip filter level 0 is sampled.
  ExpectColour(Pixel(0), {255, 255, 255}, "level 0");
  ASSERT_NE(m_pAction->GetFakeMipTexture(4, 4), nullptr);
  // Sampling a chosen level through the level clamp shows that level's
  // colour.
  glBindTexture(GL_TEXTURE_2D, m_pAction->GetFakeMipTexture(4, 4)->GetApiHandle());
  for (int level : {1, 3, 4}) {
    SCOPED_TRACE(level);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, level);
    ASSERT_EQ(DrawFrame(List({quad})), 0);
    const uint8_t* c = XOglDrawAction::s_FakeMipColours[level];
    ExpectColour(Pixel(0), {c[0], c[1], c[2]}, "base level");
  }
}

TEST_F(DebugViewTest, BoundsViewDrawsASphereWhereEachShapesBoundsAre) {
  ZymPtr<XSimpleShader> shader = New<XSimpleShader>();
  // A blue quad on the right whose bounds lie on the left, and a shape of
  // no geometry whose bounds lie in the middle.
  ZymPtr<XShape> quad = Quad(2, 3, TexturedShader(Image(1, 1, 1, {0, 0, 255, 255})));
  quad->SetBounds(XBoundSphere{-2, 0, 0, 0.6f});
  ZymPtr<XShape> empty = New<XShape>();
  empty->SetShader(shader);
  empty->SetBounds(XBoundSphere{0, 0, 0, 0.6f});
  // A skinned shape stores no bounds.
  ZymPtr<XSkinShape> skin = New<XSkinShape>();
  skin->SetShader(shader);
  skin->GetBones().Append(New<XBone>());
  skin->SetBounds(XBoundSphere{1.2f, 0, 0, 0.4f});
  ZymPtr<XDisplayList> list = List({quad, empty, skin});

  ASSERT_EQ(DrawFrame(list), 0);
  ExpectColour(Pixel(-2), {0, 0, 0}, "bounds view off");
  ExpectColour(Pixel(2.5f), {0, 0, 255}, "the quad");

  m_pAction->SetDisplayBounds(true);
  glcount::Reset();
  ASSERT_EQ(DrawFrame(list), 0);
  EXPECT_EQ(ogltest::TakeGLError(), 0u);
  // Two spheres (one indexed draw each), drawn after the list; nothing is
  // stored once the apply is over.
  EXPECT_EQ(glcount::Count("glDrawElements"), 2u);
  EXPECT_TRUE(m_pAction->GetStoredBounds().empty());
  EXPECT_TRUE(m_pAction->GetDisplayBounds());
  // Each sphere adds its front and back at 0.1 of white: 2 x 25.5.
  ExpectColour(Pixel(-2), {51, 51, 51}, "sphere of the quad's bounds", 2);
  ExpectColour(Pixel(0), {51, 51, 51}, "sphere of the empty shape", 2);
  ExpectColour(Pixel(-1), {0, 0, 0}, "between the spheres");
  ExpectColour(Pixel(1.2f), {0, 0, 0}, "skinned shape");
  ExpectColour(Pixel(2.5f), {0, 0, 255}, "the quad");
  // The sphere's radius: its edge lies between 0.5 and 0.7 from the centre.
  ExpectColour(Pixel(0.5f), {51, 51, 51}, "inside the radius", 2);
  ExpectColour(Pixel(0.75f), {0, 0, 0}, "outside the radius");

  // A sphere around the quad: its front half adds to the quad, its back
  // half lies behind it and fails the depth test.
  quad->SetBounds(XBoundSphere{2.5f, 0, 0, 0.3f});
  ASSERT_EQ(DrawFrame(list), 0);
  ExpectColour(Pixel(2.5f), {26, 26, 255}, "sphere over the quad", 2);

  // Nothing drawn, nothing stored: no sphere.
  glcount::Reset();
  ASSERT_EQ(DrawFrame(List({})), 0);
  EXPECT_EQ(glcount::Count("glDrawElements"), 0u);

  // Off: no spheres.
  m_pAction->SetDisplayBounds(false);
  glcount::Reset();
  ASSERT_EQ(DrawFrame(list), 0);
  EXPECT_EQ(glcount::Count("glDrawElements"), 0u);
  ExpectColour(Pixel(0), {0, 0, 0}, "off");
}

}  // namespace
