// The texture maps, the screen copy and the texture-coordinate generators:
// their registration and field lists as the live class registry reports
// them, the defaults of a new map, archive round trips, the changed bit of
// the placements and the texture matrix built from a placement, checked
// against a matrix product computed here.
#include <cmath>
#include <gtest/gtest.h>

#include "SceneClassTestSupport.h"
#include "SceneCoreTestSupport.h"
#include "XS/XGenericTextureGen.h"
#include "XS/XImage.h"
#include "XS/XOglTextureMap.h"
#include "XS/XScreenCopy.h"
#include "XS/XTextureGen.h"
#include "XS/XTextureMap.h"
#include "XS/XTextureMatrix.h"
#include "XS/XTexturePlacement2D.h"
#include "XS/XTexturePlacement2DParameters.h"

namespace {

using namespace sgtest;
using K = FieldKind;

// The identity serves twice: as the declared default of the Matrix field, and as the values a new
// placement's matrix must already hold before its first update.
const std::vector<double> kPlacementIdentity4 = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Builds the expected registration afresh on each call, always in the same order, which the
// fixture relies on to match its counts by index. An entry lists only the fields its own class
// declares: XTexturePlacement2D derives from XTextureMatrix, yet Matrix appears only under the
// latter. An enum's default is given as a number, so {1} for Blend means the second name,
// kOglBlendModulate.
std::vector<ClassEntry> TextureClasses() {
  return {
      {&XTextureMap::c_class,
       "XTextureMap",
       "EDE002E0-1BD1-4B80-8A2E-C2A042C58B1A",
       "XTextureStage",
       0,
       13,
       {{"Texture", K::kReference, {}, {"XImage"}}}},
      {&XOglTextureMap::c_class,
       "XOglTextureMap",
       "BB248D9C-0051-4E53-B0C1-60355A2D215F",
       "XTextureMap",
       0,
       14,
       {{"Blend",
         K::kEnum,
         {1},
         {"kOglBlendReplace", "kOglBlendModulate", "kOglBlendDecal", "kOglBlendBlend", "kOglBlendAdd"}},
        {"BlendColor", K::kColor4f, {0, 0, 0, 1}}}},
      {&XScreenCopy::c_class,
       "XScreenCopy",
       "8D86D960-1AE0-4F3A-99DA-40DFC4166758",
       "XTextureStage",
       0,
       13,
       {{"Image", K::kReference, {}, {"XImage"}}}},
      {&XTextureGen::c_class, "XTextureGen", "8A314940-920F-42EA-A576-9AEFD6D624D3", "XContainer", 0, 0, {}},
      {&XTextureMatrix::c_class,
       "XTextureMatrix",
       "9DE53889-C3F3-4D9A-8ACC-CE6D6CAAB8F0",
       "XTextureGen",
       0,
       0,
       {{"Matrix", K::kMatrix4, kPlacementIdentity4}}},
      {&XGenericTextureGen::c_class,
       "XGenericTextureGen",
       "127D47DA-456A-45E4-82D4-368E571C23E3",
       "XTextureMatrix",
       0,
       1,
       {}},
      {&XTexturePlacement2D::c_class,
       "XTexturePlacement2D",
       "DFBF2335-CCE5-465D-8D60-87A06CB24575",
       "XTextureMatrix",
       0,
       1,
       {{"Offset", K::kVector2f, {0, 0}}, {"RepeatUV", K::kVector2f, {1, 1}}, {"RotateUV", K::kFloat, {0}}}},
      {&XTexturePlacement2DParameters::c_class,
       "XTexturePlacement2DParameters",
       "97B5C6D6-F1EB-44D4-B6C0-67A82ACD6ACB",
       "XParameterChunk",
       0,
       0,
       {{"Offset", K::kVector2f, {0, 0}}, {"RepeatUV", K::kVector2f, {1, 1}}, {"RotateUV", K::kFloat, {0}}}},
  };
}

class TextureMaps : public testing::Test {
 protected:
  // Runs once for the suite. Besides the classes in the table it passes XTextureStage, the base of
  // the maps and the screen copy, and XImage, which their reference fields point to.
  static void SetUpTestSuite() {
    StartEngine({&XTextureStage::c_class, &XTextureMap::c_class, &XOglTextureMap::c_class, &XScreenCopy::c_class,
                 &XTextureGen::c_class, &XTextureMatrix::c_class, &XGenericTextureGen::c_class,
                 &XTexturePlacement2D::c_class, &XTexturePlacement2DParameters::c_class, &XImage::c_class});
  }
  void SetUp() override {
    // The test framework makes a new fixture object for each test, so m_live starts empty here and
    // entry i of the table gets count i.
    for (const ClassEntry& e : TextureClasses()) m_live.push_back(e.m_pClass->GetLiveCount());
    m_nImages = XImage::c_class.GetLiveCount();
  }
  // Nothing a test made outlives it.
  void TearDown() override {
    std::vector<ClassEntry> entries = TextureClasses();
    // The test body has returned by now and its local smart pointers have let go, so a count above
    // the one from SetUp means that an object leaked, for instance through a reference taken twice
    // and released once.
    for (size_t i = 0; i < entries.size(); ++i)
      EXPECT_EQ(m_live[i], entries[i].m_pClass->GetLiveCount()) << entries[i].m_pName;
    EXPECT_EQ(m_nImages, XImage::c_class.GetLiveCount());
  }
  // Live objects per class before the test, in the order of TextureClasses().
  std::vector<uint16_t> m_live;
  // XImage is counted apart because it has no entry in the table.
  uint16_t m_nImages = 0;
};

TEST_F(TextureMaps, RegistryReportsEachClassAsDeclared) {
  for (const ClassEntry& entry : TextureClasses()) CheckClassEntry(entry);
}

// Reads the defaults through the getters, including those that come from the base classes and so
// are not in the XOglTextureMap entry.
TEST_F(TextureMaps, NewOglTextureMapModulatesWithOpaqueBlackAndStageDefaults) {
  ZymPtr<XOglTextureMap> map = Create<XOglTextureMap>();
  EXPECT_EQ(kOglBlendModulate, map->GetBlend());
  EXPECT_EQ(0.0f, map->GetBlendColor().r);
  EXPECT_EQ(0.0f, map->GetBlendColor().g);
  EXPECT_EQ(0.0f, map->GetBlendColor().b);
  EXPECT_EQ(1.0f, map->GetBlendColor().a);
  EXPECT_EQ(nullptr, map->GetTexture());
  EXPECT_EQ(kAddressModeRepeat, map->GetAddressModeS());
  EXPECT_EQ(kAddressModeRepeat, map->GetAddressModeT());
  EXPECT_EQ(kFilterModeLinear, map->GetMagFilter());
  EXPECT_EQ(kFilterModeLinear, map->GetMinFilter());
  EXPECT_EQ(kFilterModeNone, map->GetMipFilter());
  EXPECT_EQ(1.0f, map->GetMaxAnisotropy());
  EXPECT_EQ(0, map->GetTexCoordIndex());
  EXPECT_FALSE(map->GetEnable());
  // Pins the last of the five blend names to 4, so the names run from 0 and the table's default of
  // 1 is modulate.
  EXPECT_EQ(4u, kOglBlendAdd);
}

// Fills one object of each class with non-default values, proves that they differ from a new
// object's, then compares the object graph after each archive.
TEST_F(TextureMaps, EveryClassRoundTripsWithItsReferences) {
  ZymPtr<XImage> image = Create<XImage>();
  image->SetName("stone");
  image->SetWidth(4);
  ZymPtr<XTexturePlacement2D> placement = Create<XTexturePlacement2D>();
  // The seed goes up by one per class, so each class is filled from a different seed.
  uint32_t seed = 2;
  for (const ClassEntry& entry : TextureClasses()) {
    SCOPED_TRACE(entry.m_pName);
    ZymPtr<XContainer> original = Create(entry.m_pClass);
    SetNonDefaultValues(original, seed++);
    ZymPtr<XContainer> fresh = Create(entry.m_pClass);
    std::string changed;
    // Only the text listing the differences is used, not the result. Without this check, a field
    // left at its default would pass the round trip even if the archive dropped it.
    FieldsEqual(original, fresh, &changed);
    for (const FieldEntry& f : entry.m_fields)
      if (f.m_kind != K::kReference) {
        // The space after the name keeps a field from being matched by a longer name that merely
        // starts the same way.
        EXPECT_NE(std::string::npos, changed.find(std::string(f.m_pName) + " "));
      }
    // References are set by hand, after the difference check that skips them. The IsA test is what
    // makes the cast valid; it holds for both texture maps and the screen copy.
    if (entry.m_pClass->IsA(&XTextureStage::c_class))
      static_cast<XTextureStage*>(original.Get())->SetTextureGen(placement);
    if (entry.m_pClass->IsA(&XTextureMap::c_class)) static_cast<XTextureMap*>(original.Get())->SetTexture(image);
    if (entry.m_pClass == &XScreenCopy::c_class) static_cast<XScreenCopy*>(original.Get())->SetImage(image);
    for (bool bXml : {false, true}) {
      SCOPED_TRACE(bXml ? "XML" : "binary");
      // Starts as a failure, so a reader that never sets the status cannot pass the check below.
      ZRESULT status = ZYM_E_FAIL;
      ZymPtr<XContainer> read =
          bXml ? ReadXml(WriteXml(original), &status) : ReadBinary(WriteBinary(original), &status);
      EXPECT_GE(status, 0);
      ASSERT_NE(nullptr, read.Get());
      std::string where;
      EXPECT_TRUE(sgcore::SameGraph(original, read, &where)) << where;
    }
  }
}

// A map must hold one reference to its image even when the same image is set twice, and must give
// it back when destroyed.
TEST_F(TextureMaps, MapsReleaseTheirImageAndGenerator) {
  ZymPtr<XImage> image = Create<XImage>();
  ZymPtr<XGenericTextureGen> gen = Create<XGenericTextureGen>();
  {
    ZymPtr<XOglTextureMap> map = Create<XOglTextureMap>();
    map->SetTexture(image);
    map->SetTexture(image);
    map->SetTextureGen(gen);
    ZymPtr<XScreenCopy> copy = Create<XScreenCopy>();
    copy->SetImage(image);
    // The local pointer, the map and the screen copy make three; a second SetTexture that added
    // without releasing would make four. The generator has the local pointer and the map.
    EXPECT_EQ(3u, image->GetRefCount());
    EXPECT_EQ(2u, gen->GetRefCount());
  }
  EXPECT_EQ(1u, image->GetRefCount());
  EXPECT_EQ(1u, gen->GetRefCount());
}

// ---- Placements

TEST_F(TextureMaps, PlacementSettersMarkChanged) {
  ZymPtr<XTexturePlacement2D> placement = Create<XTexturePlacement2D>();
  ZymPtr<XTexturePlacement2DParameters> parameters = Create<XTexturePlacement2DParameters>();
  // New objects start out marked, so the first UpdateMatrix on a placement does a real build.
  EXPECT_TRUE(IsChanged(placement));
  EXPECT_TRUE(IsChanged(parameters));
  for (int field = 0; field < 3; ++field) {
    SCOPED_TRACE(field);
    // Clearing before each pass makes the check below depend on that pass's setter alone.
    ClearChanged(placement);
    ClearChanged(parameters);
    if (field == 0) {
      placement->SetOffset({0.25f, 0.5f});
      parameters->SetOffset({0.25f, 0.5f});
    } else if (field == 1) {
      placement->SetRepeatUV({3, 4});
      parameters->SetRepeatUV({3, 4});
    } else {
      placement->SetRotateUV(1.5f);
      parameters->SetRotateUV(1.5f);
    }
    EXPECT_TRUE(IsChanged(placement));
    EXPECT_TRUE(IsChanged(parameters));
  }
  // Each pass wrote a different field, so all three values are still there after the loop.
  EXPECT_EQ(0.5f, parameters->GetOffset().y);
  EXPECT_EQ(4.0f, parameters->GetRepeatUV().y);
  EXPECT_EQ(1.5f, parameters->GetRotateUV());
  // The plain texture matrix's setter copies and does not mark.
  ZymPtr<XTextureMatrix> matrix = Create<XTextureMatrix>();
  ClearChanged(matrix);
  XMatrix4 m = XMatrix4::Identity;
  m.m42 = 2.0f;
  matrix->SetMatrix(&m);
  EXPECT_FALSE(IsChanged(matrix));
  EXPECT_EQ(2.0f, matrix->GetMatrix().m42);
}

// (u, v) through the matrix as a row vector (u, v, 0, 1).
void Apply(const XMatrix4& m, float u, float v, float* pU, float* pV) {
  *pU = u * m.m11 + v * m.m21 + m.m41;
  *pV = u * m.m12 + v * m.m22 + m.m42;
}

// The placement's matrix as the product, for row vectors, of the scale by
// the repeat, the translations by the offset and by (-0.5, -0.5), the
// rotation by -RotateUV and the translation by (0.5, 0.5).
void ExpectedUV(float offU, float offV, float repU, float repV, float rot, float u, float v, float* pU, float* pV) {
  // With repeat 2, offset 0 and no rotation, u = 1 gives 2 + 0 - 0.5 = 1.5 here, and adding 0.5 at
  // the end gives 2. The offset is applied before the rotation, so it is turned as well.
  double x = (double)u * repU + offU - 0.5;
  double y = (double)v * repV + offV - 0.5;
  double a = -(double)rot;
  // Row vector times the rotation rows (cos a, -sin a), (sin a, cos a).
  double rx = x * std::cos(a) + y * std::sin(a);
  // For a quarter turn a is minus a right angle, so rx = -y and ry = x: the point (1, 0.5) becomes
  // (0.5, 0) about the centre and ends at (0.5, 1).
  double ry = -x * std::sin(a) + y * std::cos(a);
  *pU = (float)(rx + 0.5);
  *pV = (float)(ry + 0.5);
}

TEST_F(TextureMaps, NewPlacementBuildsAMatrixThatKeepsEveryCoordinate) {
  ZymPtr<XTexturePlacement2D> placement = Create<XTexturePlacement2D>();
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ((float)kPlacementIdentity4[i], (&placement->GetMatrix().m11)[i]);
  placement->UpdateMatrix();
  // The update clears the changed bit once the matrix is built.
  EXPECT_FALSE(IsChanged(placement));
  // Values outside 0 to 1 are included because the matrix must neither wrap nor clamp them.
  for (float u : {0.0f, 0.3f, 1.0f, 2.5f})
    for (float v : {0.0f, 0.75f, -1.0f}) {
      float ou = 0, ov = 0;
      Apply(placement->GetMatrix(), u, v, &ou, &ov);
      EXPECT_FLOAT_EQ(u, ou);
      EXPECT_FLOAT_EQ(v, ov);
    }
}

TEST_F(TextureMaps, PlacementMatrixFollowsOffsetRepeatAndRotation) {
  struct Case {
    float m_offU, m_offV, m_repU, m_repV, m_rot;
  };
  // Repeat, offset and a quarter turn each on their own, then all together with unequal repeats,
  // where a wrong order of the steps would show.
  const Case cases[] = {
      {0, 0, 2, 2, 0},
      {0.25f, -0.5f, 1, 1, 0},
      {0, 0, 1, 1, 1.5707964f},
      {0.1f, 0.2f, 3, 0.5f, 0.7f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_rot);
    ZymPtr<XTexturePlacement2D> placement = Create<XTexturePlacement2D>();
    placement->SetOffset({c.m_offU, c.m_offV});
    placement->SetRepeatUV({c.m_repU, c.m_repV});
    placement->SetRotateUV(c.m_rot);
    // The setters only mark the placement, so the matrix must be rebuilt before it is read.
    placement->UpdateMatrix();
    for (float u : {0.0f, 0.25f, 0.5f, 1.0f})
      for (float v : {0.0f, 0.5f, 0.9f}) {
        float ou = 0, ov = 0, eu = 0, ev = 0;
        Apply(placement->GetMatrix(), u, v, &ou, &ov);
        ExpectedUV(c.m_offU, c.m_offV, c.m_repU, c.m_repV, c.m_rot, u, v, &eu, &ev);
        // The expected value is computed in double and the matrix holds floats, hence a tolerance
        // instead of equality.
        EXPECT_NEAR(eu, ou, 1e-5f) << u << "," << v;
        EXPECT_NEAR(ev, ov, 1e-5f) << u << "," << v;
      }
  }
  // Repeat (2, 2): the texture twice across each axis.
  ZymPtr<XTexturePlacement2D> twice = Create<XTexturePlacement2D>();
  twice->SetRepeatUV({2, 2});
  twice->UpdateMatrix();
  float ou = 0, ov = 0;
  Apply(twice->GetMatrix(), 1.0f, 0.5f, &ou, &ov);
  EXPECT_FLOAT_EQ(2.0f, ou);
  EXPECT_FLOAT_EQ(1.0f, ov);
  // A quarter turn keeps the centre in place.
  ZymPtr<XTexturePlacement2D> turned = Create<XTexturePlacement2D>();
  turned->SetRotateUV(1.5707964f);
  turned->UpdateMatrix();
  // The centre moves to (0, 0) before the rotation, which leaves it there, and then back to (0.5,
  // 0.5).
  Apply(turned->GetMatrix(), 0.5f, 0.5f, &ou, &ov);
  EXPECT_NEAR(0.5f, ou, 1e-6f);
  EXPECT_NEAR(0.5f, ov, 1e-6f);
}

TEST_F(TextureMaps, OffsetChangesTheMatrixOnlyAtTheRebuild) {
  ZymPtr<XTexturePlacement2D> placement = Create<XTexturePlacement2D>();
  placement->UpdateMatrix();
  XMatrix4 before = placement->GetMatrix();
  placement->SetOffset({0.5f, 0.25f});
  // The setter has marked the placement, but GetMatrix still returns the old matrix; it does not
  // rebuild on demand.
  EXPECT_EQ(before.m41, placement->GetMatrix().m41);
  EXPECT_EQ(before.m42, placement->GetMatrix().m42);
  placement->UpdateMatrix();
  // With repeat 1 and no rotation the two half shifts cancel, so the translation is the offset
  // itself.
  EXPECT_FLOAT_EQ(0.5f, placement->GetMatrix().m41);
  EXPECT_FLOAT_EQ(0.25f, placement->GetMatrix().m42);
  // Without the changed bit, the update leaves a matrix set by hand alone.
  XMatrix4 manual = XMatrix4::Identity;
  manual.m41 = 9.0f;
  placement->SetMatrix(&manual);
  // The last update cleared the bit and SetMatrix does not set it, so this call does nothing. A
  // rebuild would put m41 back to 0.5.
  placement->UpdateMatrix();
  EXPECT_EQ(9.0f, placement->GetMatrix().m41);
}

}  // namespace
