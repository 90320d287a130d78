// Which parts of a backdrop's layers are named as hidden by nearer ones: a
// model built like a course's backdrop (a sky, far hills and near hills,
// each a plain square and a band over it), drawn through a projection of
// one unit a pixel with each layer at its place, leaves each shape the
// window rows worked out by hand; a plain square that is not opaque, not a
// rectangle or not nearer hides nothing. A band whose picture's bottom rows
// are opaque carries its layer's cover up to where those rows end, and only
// when it reaches down to the square, its rows are clamped, its picture
// runs up and it blends by source alpha.
#include <gtest/gtest.h>
#include <vector>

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
#include "backdrop/BackdropCovers.h"
#include "game/visuals/VisualsTestSupport.h"

namespace {

// A shape of two triangles over the rectangle, in a picture of 2 x 2
// texels of the alpha (one texel of the odd alpha when it differs).
ZymPtr<XShape> Rectangle(float x0, float y0, float x1, float y1, uint8_t alpha, uint8_t odd, bool bWhole = true) {
  ZymPtr<XCoord3fSet> pCoords(ZymCreate<XCoord3fSet>());
  XCoord3f* p = pCoords->GetCoord().Edit(6);
  const XCoord3f lb{x0, y0, 0}, rb{x1, y0, 0}, rt{x1, y1, 0}, lt{x0, y1, 0};
  const XCoord3f corners[6] = {lb, rb, rt, lb, rt, bWhole ? lt : rb};
  for (int i = 0; i < 6; ++i) p[i] = corners[i];
  ZymPtr<XColor4ubSet> pColours(ZymCreate<XColor4ubSet>());
  XColor4ub* c = pColours->GetColor().Edit(6);
  for (int i = 0; i < 6; ++i) c[i] = {255, 255, 255, 255};
  ZymPtr<XTriangleSet> pSet(ZymCreate<XTriangleSet>());
  pSet->SetCoordSet(pCoords.Get());
  pSet->SetColorSet(pColours.Get());
  pSet->SetPrimitiveCount(2);
  ZymPtr<XImage> pImage(ZymCreate<XImage>());
  pImage->SetFormat(kImageFormat_A8R8G8B8);
  pImage->SetWidth(2);
  pImage->SetHeight(2);
  pImage->SetMipLevels(1);
  EXPECT_EQ(pImage->Initialize(), ZYM_OK);
  uint8_t* t = pImage->GetData().Edit(16);
  for (int i = 0; i < 16; ++i) t[i] = (uint8_t)(i % 4 == 3 ? alpha : 100 + i);
  t[15] = odd;
  ZymPtr<XTextureMap> pMap(ZymCreate<XTextureMap>());
  pMap->SetTexture(pImage.Get());
  ZymPtr<XSimpleShader> pShader(ZymCreate<XSimpleShader>());
  pShader->SetTextureStage(pMap.Get());
  ZymPtr<XShape> pShape(ZymCreate<XShape>());
  pShape->SetShader(pShader.Get());
  pShape->SetGeometry(pSet.Get());
  return pShape;
}

struct Layer {
  XVector3 place;
  ZymPtr<XShape> pSquare, pBand;
};

// The model: a root group holding each layer's group, translated to its
// place, with its square first and its band after it.
ZymPtr<XGroup> Model(const std::vector<Layer>& layers) {
  ZymPtr<XGroup> pRoot(ZymCreate<XGroup>());
  for (const Layer& l : layers) {
    ZymPtr<XGroup> pGroup(ZymCreate<XGroup>());
    ZymPtr<XTransform> pTransform(ZymCreate<XTransform>());
    pTransform->SetTranslate(l.place);
    pGroup->SetCore(pTransform.Get());
    pGroup->GetChildren().Append(l.pSquare.Get());
    pGroup->GetChildren().Append(l.pBand.Get());
    pRoot->GetChildren().Append(pGroup.Get());
  }
  return pRoot;
}

// How a band's picture is laid over its rectangle.
struct BandLook {
  uint32_t opaqueRows;   // of 8, from the first row up; the rest of alpha 0
  AddressMode rows;      // the picture's address mode along v
  float vBottom, vTop;   // v along the rectangle's bottom and top edges
  bool bAdds;            // blended by adding rather than by source alpha
  CompareFunction test;  // the alpha test against 0 (always: none)
};

// A band over the rectangle: two triangles, white, with a picture of 4 x 8
// texels whose first rows are opaque.
ZymPtr<XShape> Band(float x0, float y0, float x1, float y1, const BandLook& look) {
  ZymPtr<XShape> pShape = Rectangle(x0, y0, x1, y1, 255, 255);
  ZymPtr<XTexCoord2fSet> pUvs(ZymCreate<XTexCoord2fSet>());
  XCoord2f* pUv = pUvs->GetTexCoord().Edit(6);
  const ZymMF<XCoord3f>& coords =
      static_cast<XCoord3fSet*>(static_cast<XGeoSet*>(pShape->GetGeometry())->GetCoordSet())->GetCoord();
  for (int i = 0; i < 6; ++i) pUv[i] = {coords[i].x == x0 ? 0.0f : 3.0f, coords[i].y == y0 ? look.vBottom : look.vTop};
  static_cast<XGeoSet*>(pShape->GetGeometry())->SetTexCoordSet(pUvs.Get());
  ZymPtr<XImage> pImage(ZymCreate<XImage>());
  pImage->SetFormat(kImageFormat_A8R8G8B8);
  pImage->SetWidth(4);
  pImage->SetHeight(8);
  pImage->SetMipLevels(1);
  EXPECT_EQ(pImage->Initialize(), ZYM_OK);
  uint8_t* t = pImage->GetData().Edit(4 * 8 * 4);
  for (uint32_t row = 0; row < 8; ++row)
    for (uint32_t i = 0; i < 16; ++i)
      t[row * 16 + i] = (uint8_t)(i % 4 == 3 ? (row < look.opaqueRows ? 255 : 0) : 60 + i);
  ZymPtr<XTextureMap> pMap(ZymCreate<XTextureMap>());
  pMap->SetTexture(pImage.Get());
  pMap->SetAddressModeS(kAddressModeRepeat);
  pMap->SetAddressModeT(look.rows);
  XSimpleShader* pShader = static_cast<XSimpleShader*>(pShape->GetShader());
  pShader->SetTextureStage(pMap.Get());
  ZymPtr<XBlendModeGL> pBlend(ZymCreate<XBlendModeGL>());
  pBlend->SetSourceFactor(look.bAdds ? kBlendFactorOne : kBlendFactorSrcAlpha);
  pBlend->SetDestFactor(look.bAdds ? kBlendFactorOne : kBlendFactorOneMinusSrcAlpha);
  pShader->GetAttributes().Append(pBlend.Get());
  ZymPtr<XAlphaTest> pTest(ZymCreate<XAlphaTest>());
  pTest->SetCompareFunction(look.test);
  pTest->SetRefValue(0.0f);
  pTest->SetEnable(look.test != kCompareFunctionAlways);
  pShader->GetAttributes().Append(pTest.Get());
  return pShape;
}

XGeoSet* SetOf(const ZymPtr<XShape>& pShape) { return static_cast<XGeoSet*>(pShape->GetGeometry()); }

// The rows a shape of the layer at that place leaves drawn in a window of
// 64 x 48 units, one a pixel; -1 when drawn as is.
std::vector<XOglCoveredRows::Run> Runs(const ZymPtr<XShape>& pShape, const XVector3& place, int32_t& n) {
  const float modelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, place.x, place.y, place.z, 1};
  const float ortho[16] = {2.0f / 64, 0, 0, 0, 0, 2.0f / 48, 0, 0, 0, 0, -2.0f / 20, 0, -1, -1, 0, 1};
  const int32_t viewport[4] = {0, 0, 64, 48};
  XOglCoveredRows::Run runs[XOglCoveredRows::kMaxRuns];
  n = XOglCoveredRows::VisibleRuns(SetOf(pShape), modelView, ortho, viewport, runs);
  return std::vector<XOglCoveredRows::Run>(runs, runs + (n > 0 ? n : 0));
}

TEST(BackdropCovers, NearerLayersPlainSquaresHideTheRowsBelowTheirTops) {
  vistest::StartEngine();
  // Squares of half size 1000: the far one's top at 20.5, the near one's at
  // 10.5 in the sky's space; the sky's band opaque from 30.5 to 40.5, the hills'
  // bands clear in part.
  const float s = 1000.0f;
  std::vector<Layer> layers = {
      {{0, 0, -3}, Rectangle(-s, -s, s, s, 255, 255), Rectangle(-s, 30.5f, s, 40.5f, 255, 255)},
      {{7, -979.5f, -2}, Rectangle(-s, -s, s, s, 255, 255), Rectangle(-s, s, s, s + 30, 255, 0)},
      {{-4, -989.5f, -1}, Rectangle(-s, -s, s, s, 255, 255), Rectangle(-s, s, s, s + 20, 255, 0)},
  };
  ZymPtr<XGroup> pModel = Model(layers);
  XGeoSet* covered[BackdropCovers::kMaxCovered] = {};
  // Every shape is named, to the land's cover grid at least.
  ASSERT_EQ(BackdropCovers::Name(pModel.Get(), covered), 6u);
  for (const Layer& layer : layers) {
    EXPECT_TRUE(XOglCoverGrid::IsCovered(SetOf(layer.pSquare)));
    EXPECT_TRUE(XOglCoverGrid::IsCovered(SetOf(layer.pBand)));
  }
  const struct {
    const char* what;
    const Layer& layer;
    const ZymPtr<XShape>& pShape;
    std::vector<XOglCoveredRows::Run> runs;
  } cases[] = {
      // Below 19 the far square, from 32 to 38 the sky's band.
      {"the sky's square", layers[0], layers[0].pSquare, {{19, 13}, {39, 9}}},
      {"the sky's band", layers[0], layers[0].pBand, {{19, 29}}},
      // Below 9 the near square.
      {"the far square", layers[1], layers[1].pSquare, {{9, 39}}},
      {"the far band", layers[1], layers[1].pBand, {{9, 39}}},
  };
  for (const auto& c : cases) {
    int32_t n = 0;
    const std::vector<XOglCoveredRows::Run> runs = Runs(c.pShape, c.layer.place, n);
    ASSERT_EQ(n, (int32_t)c.runs.size()) << c.what;
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].first, c.runs[i].first) << c.what << " run " << i;
      EXPECT_EQ(runs[i].count, c.runs[i].count) << c.what << " run " << i;
    }
  }
  // Nothing is nearer than the near layer.
  EXPECT_FALSE(XOglCoveredRows::Has(SetOf(layers[2].pSquare)));
  EXPECT_FALSE(XOglCoveredRows::Has(SetOf(layers[2].pBand)));
  BackdropCovers::Forget(covered, 6);
  for (const XGeoSet* p : covered) {
    EXPECT_FALSE(XOglCoveredRows::Has(p));
    EXPECT_FALSE(XOglCoverGrid::IsCovered(p));
  }
}

TEST(BackdropCovers, SquaresThatAreNotOpaqueRectanglesOrNotNearerHideNothing) {
  vistest::StartEngine();
  const float s = 1000.0f;
  const struct {
    const char* what;
    ZymPtr<XShape> pNearSquare;
    float nearZ;
  } cases[] = {
      {"a texel of alpha 254", Rectangle(-s, -s, s, s, 255, 254), -1},
      {"see-through", Rectangle(-s, -s, s, s, 128, 128), -1},
      {"one triangle twice", Rectangle(-s, -s, s, s, 255, 255, false), -1},
      {"narrower than the margins", Rectangle(-100, -s, 100, s, 255, 255), -1},
      {"behind the far layer", Rectangle(-s, -s, s, s, 255, 255), -5},
  };
  for (const auto& c : cases) {
    std::vector<Layer> layers = {
        {{0, -980, -2}, Rectangle(-s, -s, s, s, 255, 255), Rectangle(-s, s, s, s + 30, 255, 0)},
        {{0, -990, c.nearZ}, c.pNearSquare, Rectangle(-s, s, s, s + 20, 255, 0)},
    };
    ZymPtr<XGroup> pModel = Model(layers);
    XGeoSet* covered[BackdropCovers::kMaxCovered] = {};
    // Named to the land's cover grid only: no rows hidden.
    const uint32_t named = BackdropCovers::Name(pModel.Get(), covered);
    EXPECT_EQ(named, 4u) << c.what;
    for (uint32_t i = 0; i < named; ++i) EXPECT_FALSE(XOglCoveredRows::Has(covered[i])) << c.what;
    EXPECT_FALSE(XOglCoveredRows::Has(SetOf(layers[0].pSquare))) << c.what;
    BackdropCovers::Forget(covered, named);
  }
  EXPECT_EQ(BackdropCovers::Name(nullptr, nullptr), 0u);
}

TEST(BackdropCovers, ABandsOpaqueBaseCarriesItsLayersCoverUpAndItsClearTopIsLeftOut) {
  vistest::StartEngine();
  // The far layer's square tops at 20.5 in the sky's space; its band runs
  // from 16.5 to 32.5, so that with 6 of its 8 rows opaque it is opaque up
  // to 16.5 + 16 x 5.5 / 8 = 27.5 (a sample filters the rows within a texel
  // of it). The sky's band is opaque from 30.5 to 40.5; the near layer's
  // square tops at 10.5.
  const float s = 1000.0f;
  constexpr CompareFunction kNone = kCompareFunctionAlways;
  const BandLook kRising = {6, kAddressModeClamp, 0.0f, 1.0f, false, kNone};
  const struct {
    const char* what;
    BandLook look;
    float bandBottom;  // in the far layer's space
    std::vector<XOglCoveredRows::Run> skySquare, skyBand, farSquare, farBand;
  } cases[] = {
      // Below 26 the far layer's foot; the far square is also covered by
      // its own band's base from 18 to 26.
      {"hills over a plain foot", kRising, s - 4, {{26, 6}, {39, 9}}, {{26, 22}}, {{9, 9}, {26, 22}}, {{9, 39}}},
      // Opaque up to 16.5 + 16 x 6.5 / 8 = 29.5.
      {"every row opaque but the last",
       {7, kAddressModeClamp, 0.0f, 1.0f, false, kNone},
       s - 4,
       {{28, 4}, {39, 9}},
       {{28, 20}},
       {{9, 9}, {28, 20}},
       {{9, 39}}},
      // The picture starts a fifth of the band up, its first row clamped
      // below it: opaque up to 16.5 + 16 x (0.25 + 5.5 / 8) / 1.25 = 28.5.
      {"a picture starting above the band's bottom",
       {6, kAddressModeClamp, -0.25f, 1.0f, false, kNone},
       s - 4,
       {{27, 5}, {39, 9}},
       {{27, 21}},
       {{9, 9}, {27, 21}},
       {{9, 39}}},
      // Opaque up to 16.5 + 16 x 2.5 / 8 = 21.5; with the clear texels left
      // out, the band leaves out its rows from 16.5 + 16 x 3.5 / 8 = 23.5 up.
      {"low hills, clear texels left out",
       {3, kAddressModeClamp, 0.0f, 1.0f, false, kCompareFunctionGreater},
       s - 4,
       {{20, 12}, {39, 9}},
       {{20, 28}},
       {{9, 9}, {20, 28}},
       {{9, 16}, {31, 17}}},
      // An alpha test that passes alpha 0 draws the clear texels.
      {"low hills, clear texels drawn",
       {3, kAddressModeClamp, 0.0f, 1.0f, false, kCompareFunctionGreaterEqual},
       s - 4,
       {{20, 12}, {39, 9}},
       {{20, 28}},
       {{9, 9}, {20, 28}},
       {{9, 39}}},
      // Repeated rows wrap the clear top row under the first one and the
      // first row over the top: neither part is taken.
      {"rows repeated",
       {3, kAddressModeRepeat, 0.0f, 1.0f, false, kCompareFunctionGreater},
       s - 4,
       {{19, 13}, {39, 9}},
       {{19, 29}},
       {{9, 39}},
       {{9, 39}}},
      {"the picture upside down",
       {3, kAddressModeClamp, 1.0f, 0.0f, false, kCompareFunctionGreater},
       s - 4,
       {{19, 13}, {39, 9}},
       {{19, 29}},
       {{9, 39}},
       {{9, 39}}},
      {"no opaque row",
       {0, kAddressModeClamp, 0.0f, 1.0f, false, kNone},
       s - 4,
       {{19, 13}, {39, 9}},
       {{19, 29}},
       {{9, 39}},
       {{9, 39}}},
      {"blended by adding",
       {6, kAddressModeClamp, 0.0f, 1.0f, true, kNone},
       s - 4,
       {{19, 13}, {39, 9}},
       {{19, 29}},
       {{9, 39}},
       {{9, 39}}},
      // A band above the square, with a gap under it, does not grow the
      // foot, though it still covers the square's rows under its base
      // (from 22.5 + 1.5, none below the square's top).
      {"a band above the square", kRising, s + 2, {{19, 13}, {39, 9}}, {{19, 29}}, {{9, 15}, {32, 16}}, {{9, 39}}},
  };
  for (const auto& c : cases) {
    std::vector<Layer> layers = {
        {{0, 0, -3}, Rectangle(-s, -s, s, s, 255, 255), Rectangle(-s, 30.5f, s, 40.5f, 255, 255)},
        {{7, -979.5f, -2}, Rectangle(-s, -s, s, s, 255, 255), Band(-s, c.bandBottom, s, c.bandBottom + 16, c.look)},
        {{-4, -989.5f, -1}, Rectangle(-s, -s, s, s, 255, 255), Rectangle(-s, s, s, s + 20, 255, 0)},
    };
    ZymPtr<XGroup> pModel = Model(layers);
    XGeoSet* covered[BackdropCovers::kMaxCovered] = {};
    ASSERT_EQ(BackdropCovers::Name(pModel.Get(), covered), 6u) << c.what;
    const struct {
      const char* which;
      const Layer& layer;
      const ZymPtr<XShape>& pShape;
      const std::vector<XOglCoveredRows::Run>& runs;
    } shapes[] = {
        {"the sky's square", layers[0], layers[0].pSquare, c.skySquare},
        {"the sky's band", layers[0], layers[0].pBand, c.skyBand},
        {"the far square", layers[1], layers[1].pSquare, c.farSquare},
        {"the far band", layers[1], layers[1].pBand, c.farBand},
    };
    for (const auto& shape : shapes) {
      int32_t n = 0;
      const std::vector<XOglCoveredRows::Run> runs = Runs(shape.pShape, shape.layer.place, n);
      ASSERT_EQ(n, (int32_t)shape.runs.size()) << c.what << ": " << shape.which;
      for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].first, shape.runs[i].first) << c.what << ": " << shape.which << " run " << i;
        EXPECT_EQ(runs[i].count, shape.runs[i].count) << c.what << ": " << shape.which << " run " << i;
      }
    }
    BackdropCovers::Forget(covered, 6);
  }
}

}  // namespace
