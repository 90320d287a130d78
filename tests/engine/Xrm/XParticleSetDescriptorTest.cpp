// Particle-set resources: the frame grid built from the cached image (cells
// checked against a grid computed here from the image and frame sizes), the
// flag bits turned into the shader's depth and blending attributes, the
// archive form and bad archives, the take-over of a bundle's group, and
// instances with a shape, particle set and font of their own, drawn from
// the pool and handed back to it.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

#include "GrmTestFixture.h"
#include "XBase/ZymLoadObject.h"
#include "XS/XImage.h"
#include "XS/XOglTextureMap.h"
#include "XS/XResourceManager.h"
#include "Xrm/XBundleStringTables.h"
#include "Xrm/XParticleSetDescriptor.h"

namespace {

using GrmTest::Logged;

// An image of the size and transparency class, cached under the name.
XImage* CacheImage(const char* pName, uint16_t width, uint16_t height, TransparencyModeEnum mode) {
  // The local ZymPtr lets go of its reference on return, so the raw pointer handed back stays
  // usable only as long as the resource manager's cache holds the image. Callers use it for
  // identity checks and do not release it.
  ZymPtr<XImage> p(ZymCreate<XImage>());
  p->SetFormat(kImageFormat_A8R8G8B8);
  p->SetWidth(width);
  p->SetHeight(height);
  EXPECT_EQ(ZYM_OK, p->Initialize());
  p->SetTransparencyMode(mode);
  p->SetName(XString(pName));
  EXPECT_EQ(ZYM_OK, ZymGetSingleton<XResourceManager>()->AddImage(pName, p.Get()));
  return p.Get();
}

// Nothing is loaded or checked here: the image need not be cached yet, and unusable sizes are
// taken as given so that Load or the archive reader can refuse them. With bit 0x20 in the flags
// the two frame sizes are counts of columns and rows, otherwise pixels. Section 4 is fixed, and
// later tests expect to read it back.
ZymPtr<XParticleSetDescriptor> MakeDescriptor(const char* pName, const char* pImage, uint16_t frameWidth,
                                              uint16_t frameHeight, uint16_t flags) {
  ZymPtr<XParticleSetDescriptor> p(ZymCreate<XParticleSetDescriptor>());
  p->SetResourceId(pName);
  p->SetSectionId(4);
  p->SetImageName(pImage);
  p->SetFrameWidth(frameWidth);
  p->SetFrameHeight(frameHeight);
  p->SetFlags(flags);
  return p;
}

// Loads with the log captured; the status.
ZRESULT LoadQuietly(XParticleSetDescriptor* p, std::string* pLog = nullptr) {
  // Starts as a failure, so that a ZYM_OK can only have come from Load itself.
  ZRESULT r = ZYM_E_FAIL;
  std::string log = Logged([&] { r = p->Load(); });
  if (pLog) *pLog = log;
  return r;
}

// The object read back from an archive (null when the read fails).
ZymPtr<IXSerializable> ReadBack(const std::string& bytes, ZRESULT* pResult = nullptr) {
  // The loader takes a pointer to writable bytes, so it gets a copy and the caller's archive stays
  // as it was. The truncation test cuts the same bytes again and again.
  std::string copy = bytes;
  ZymPtr<IXSerializable> pRoot;
  // The reader's printed output is captured and dropped, since many callers feed it archives that
  // are meant to fail. The capture has to be closed before the function returns, or the next one
  // could not start.
  testing::internal::CaptureStdout();
  ZRESULT r = ZymLoadObjectFromMemory(reinterpret_cast<uint8_t*>(copy.data()), (uint32_t)copy.size(), &pRoot);
  testing::internal::GetCapturedStdout();
  if (pResult) *pResult = r;
  return pRoot;
}

// The attributes of the shader of one class (or derived from it).
std::vector<XAttribute*> OfClass(const XSimpleShader* pShader, ZymClass* pClass) {
  // Matches come out in the shader's own order, so element 0 is the first of its kind. Entries are
  // dereferenced without a null test: the shader passed in must have no empty attribute entry.
  std::vector<XAttribute*> out;
  const ZymMF<XAttribute*>& a = pShader->GetAttributes();
  for (uint32_t i = 0; i < a.GetCount(); ++i)
    if (a[i]->GetClass()->IsA(pClass)) out.push_back(a[i]);
  return out;
}

TEST(XParticleSetDescriptorClass, IdentityAndSharedAttributes) {
  const _GUID& id = CLSID_XParticleSetDescriptor;
  // The last eight bytes of the id are a plain byte array and are compared as memory. The first
  // three fields are numbers and are compared by value, which does not depend on byte order.
  const uint8_t tail[8] = {0xB9, 0xB0, 0x43, 0x00, 0x67, 0xF9, 0x5A, 0x3C};
  EXPECT_EQ(0x20D07634u, id.Data1);
  EXPECT_EQ(0x0190, id.Data2);
  EXPECT_EQ(0x4211, id.Data3);
  EXPECT_EQ(0, std::memcmp(tail, id.Data4, 8));
  EXPECT_EQ(&XBaseResourceDescriptor::c_class, XParticleSetDescriptor::c_class.GetBase());

  // The shared objects live exactly as long as some descriptor does.
  ASSERT_EQ(0u, XParticleSetDescriptor::c_uDescriptorCount);
  // This and the count of zero before it hold only if earlier tests in the same process have
  // released their descriptors too, as both are static members of the class.
  EXPECT_EQ(nullptr, XParticleSetDescriptor::c_pBlendModeAdd.Get());
  {
    // The inner block ends the lives of both descriptors, so the checks after it see the state
    // once the last one is gone.
    ZymPtr<XParticleSetDescriptor> a(ZymCreate<XParticleSetDescriptor>());
    XBlendModeGL* pAdd = XParticleSetDescriptor::c_pBlendModeAdd.Get();
    ASSERT_NE(nullptr, pAdd);
    ZymPtr<XParticleSetDescriptor> b(ZymCreate<XParticleSetDescriptor>());
    // The second descriptor must find the attribute the first one made. A new object here would
    // break the pointer comparisons by which later tests recognise the shared attributes.
    EXPECT_EQ(pAdd, XParticleSetDescriptor::c_pBlendModeAdd.Get());
    EXPECT_EQ(2u, XParticleSetDescriptor::c_uDescriptorCount);
    EXPECT_EQ(kResourceDescriptorType_ParticleSet, a->GetType());
    EXPECT_STREQ("ParticleSet", a->GetTypeName());

    using D = XParticleSetDescriptor;
    XAttribute* shared[] = {D::c_pDepthTestLess.Get(),     D::c_pDepthTestAll.Get(),  D::c_pLightingDisable.Get(),
                            D::c_pAlphaTest.Get(),         D::c_pBlendModeAA.Get(),   D::c_pBlendModeAdd.Get(),
                            D::c_pCullFaceNoCulling.Get(), D::c_pZWriteDisable.Get(), D::c_pZWriteEnable.Get()};
    // Both bits have to be set on each object: the masked value is compared with the two together,
    // so one of them alone would fail.
    for (XAttribute* p : shared) {
      ASSERT_NE(nullptr, p);
      EXPECT_EQ(kContainerFlag_Constant | kContainerFlag_Changed,
                p->GetContainerFlags() & (kContainerFlag_Constant | kContainerFlag_Changed));
    }
    EXPECT_EQ(kCompareFunctionLessEqual, D::c_pDepthTestLess->GetCompareFunction());
    EXPECT_TRUE(D::c_pDepthTestLess->GetEnable());
    // "No depth check" is an enabled test that lets everything pass, not a disabled one. In OpenGL
    // the depth buffer is written only while the depth test is enabled, so flags 0x0001 (write
    // without check) depend on this.
    EXPECT_EQ(kCompareFunctionAlways, D::c_pDepthTestAll->GetCompareFunction());
    EXPECT_TRUE(D::c_pDepthTestAll->GetEnable());
    EXPECT_FALSE(D::c_pLightingDisable->GetEnable());
    EXPECT_EQ(kCompareFunctionGreater, D::c_pAlphaTest->GetCompareFunction());
    EXPECT_TRUE(D::c_pAlphaTest->GetEnable());
    // With "greater" and a reference of 0, pixels whose alpha is exactly 0 are dropped and any
    // larger alpha passes.
    EXPECT_EQ(0.0f, D::c_pAlphaTest->GetRefValue());
    EXPECT_EQ(kBlendFactorSrcAlpha, D::c_pBlendModeAA->GetSourceFactor());
    EXPECT_EQ(kBlendFactorOneMinusSrcAlpha, D::c_pBlendModeAA->GetDestFactor());
    // The two blends share the source factor and differ in what is kept of the background. For a
    // source of 1.0 with alpha 0.5 over 0.5, the plain blend gives 0.5 + 0.25 = 0.75 and the
    // additive one 0.5 + 0.5 = 1.0.
    EXPECT_EQ(kBlendFactorSrcAlpha, D::c_pBlendModeAdd->GetSourceFactor());
    EXPECT_EQ(kBlendFactorOne, D::c_pBlendModeAdd->GetDestFactor());
    EXPECT_EQ(kCullModeOff, D::c_pCullFaceNoCulling->GetCullMode());
    EXPECT_FALSE(D::c_pZWriteDisable->GetEnable());
    EXPECT_TRUE(D::c_pZWriteEnable->GetEnable());
    EXPECT_NE(nullptr, D::c_pUpdateTransAction.Get());
    EXPECT_NE(nullptr, D::c_pTransparencyInit.Get());
    EXPECT_NE(nullptr, D::c_pVerifyAction.Get());
  }
  EXPECT_EQ(0u, XParticleSetDescriptor::c_uDescriptorCount);
  EXPECT_EQ(nullptr, XParticleSetDescriptor::c_pBlendModeAdd.Get());
  EXPECT_EQ(nullptr, XParticleSetDescriptor::c_pDepthTestLess.Get());
  EXPECT_EQ(nullptr, XParticleSetDescriptor::c_pUpdateTransAction.Get());
}

TEST(XSimpleShaderAttributes, EmptyEntriesAreOfNoKind) {
  // An archived shader may hold an empty attribute entry.
  ZymPtr<XSimpleShader> p(ZymCreate<XSimpleShader>());
  ZymPtr<XBlendModeGL> pOld(ZymCreate<XBlendModeGL>());
  ZymPtr<XBlendModeGL> pNew(ZymCreate<XBlendModeGL>());
  ZymPtr<XCullFace> pCull(ZymCreate<XCullFace>());
  // Growing the list to two gives two empty entries. The old blend goes into entry 1, so the
  // search for a match has to step over the empty entry 0 first.
  p->GetAttributes().Edit(2);
  ASSERT_EQ(nullptr, p->GetAttributes()[0]);
  p->GetAttributes().Set(1, pOld.Get());
  // A match is replaced in its own place and reported as 1. The cull attribute below has no match,
  // so the result is 0 and it is appended as entry 2; the empty entry 0 is not used up for it.
  EXPECT_EQ(1, p->ReplaceAttributes(pNew.Get()));
  EXPECT_EQ(0, p->ReplaceAttributes(pCull.Get()));
  ASSERT_EQ(3u, p->GetAttributes().GetCount());
  EXPECT_EQ(nullptr, p->GetAttributes()[0]);
  EXPECT_EQ(pNew.Get(), p->GetAttributes()[1]);
  EXPECT_EQ(pCull.Get(), p->GetAttributes()[2]);
}

TEST(XSimpleShaderTextureStage, ReplacesTheFirstStageOrAppends) {
  ZymPtr<XSimpleShader> p(ZymCreate<XSimpleShader>());
  ZymPtr<XTextureMap> a(ZymCreate<XTextureMap>());
  ZymPtr<XTextureMap> b(ZymCreate<XTextureMap>());
  ZymPtr<XTextureMap> c(ZymCreate<XTextureMap>());
  // With no stage present the map is appended. Once there are stages, as further down, entry 0 is
  // exchanged and the later ones stay: a, b becomes c, b.
  EXPECT_EQ(ZYM_OK, p->SetTextureStage(a.Get()));
  ASSERT_EQ(1u, p->GetTextureStages().GetCount());
  EXPECT_EQ(a.Get(), p->GetTextureStages()[0]);
  p->GetTextureStages().Append(b.Get());
  EXPECT_EQ(ZYM_OK, p->SetTextureStage(c.Get()));
  ASSERT_EQ(2u, p->GetTextureStages().GetCount());
  EXPECT_EQ(c.Get(), p->GetTextureStages()[0]);
  EXPECT_EQ(b.Get(), p->GetTextureStages()[1]);
}

// One image and frame setting, and the grid the test expects of it.
struct GridCase {
  const char* pImage;
  uint16_t imageWidth, imageHeight;
  uint16_t frameWidth, frameHeight;  // columns and rows with the grid flag
  // Bit 0x20 says that the frame sizes are counts. Loading turns them into pixels and clears the
  // bit.
  uint16_t flags;
};

TEST(XParticleSetDescriptorLoad, CellsAreTheFramesOfTheImageGrid) {
  // Each row has an image name of its own, so no row can pick up an image that another one cached
  // with different sizes.
  const GridCase cases[] = {
      {"grid256x128.tga", 256, 128, 64, 64, 0x0000},
      {"grid256x128b.tga", 256, 128, 4, 2, 0x0020},
      {"grid96x48.tga", 96, 48, 32, 16, 0x0000},
      // Tenths do not add up exactly in floats: the walk must still give
      // every cell of the 10 x 10 grid its place.
      {"grid100x100.tga", 100, 100, 10, 10, 0x0000},
      // Frames that do not fill the image leave the rest unused.
      {"grid100x70.tga", 100, 70, 30, 30, 0x0000},
      {"grid255x1.tga", 255, 1, 255, 1, 0x0020},
  };
  for (const GridCase& k : cases) {
    SCOPED_TRACE(testing::Message() << k.pImage << " flags " << k.flags);
    XImage* pImage = CacheImage(k.pImage, k.imageWidth, k.imageHeight, kTransparencyModeOpaque);
    ZymPtr<XParticleSetDescriptor> p = MakeDescriptor("Grid", k.pImage, k.frameWidth, k.frameHeight, k.flags);
    ASSERT_EQ(ZYM_OK, LoadQuietly(p.Get()));
    EXPECT_TRUE(p->IsLoaded());
    EXPECT_EQ(ZYM_OK, p->PostLoad());

    // The grid worked out here from the sizes.
    const unsigned fw = (k.flags & 0x20) ? k.imageWidth / k.frameWidth : k.frameWidth;
    const unsigned fh = (k.flags & 0x20) ? k.imageHeight / k.frameHeight : k.frameHeight;
    // Rounds down, so a partial frame at the edge is not counted: 100 x 70 with frames of 30 x 30
    // gives 3 columns and 2 rows, 6 frames, with 10 pixels unused at the right and at the bottom.
    const unsigned columns = k.imageWidth / fw, rows = k.imageHeight / fh;
    EXPECT_EQ(fw, p->GetFrameWidth());
    EXPECT_EQ(fh, p->GetFrameHeight());
    // The bit has to go together with the conversion. Were it still set, the next load or archive
    // read would take a pixel size such as 64 for a count of 64 columns.
    EXPECT_EQ(k.flags & ~0x20, p->GetFlags());
    ASSERT_EQ(columns * rows, p->GetFrameCount());

    XTexFont* pFont = p->GetFont();
    ASSERT_NE(nullptr, pFont);
    ASSERT_EQ(columns * rows, pFont->GetCharCoords().GetCount());
    ASSERT_EQ(columns * rows, pFont->GetCharSizes().GetCount());
    const double u = (double)fw / k.imageWidth, v = (double)fh / k.imageHeight;
    for (unsigned i = 0; i < columns * rows; ++i) {
      const double x = (double)(i % columns) * fw / k.imageWidth;
      // The first term is 1, the top of the image, since texture rows are counted from the bottom
      // here while frames are counted from the top. The result is the lower edge of the cell: for
      // a height of 70 and frames of 30, row 1 gives 1 - 60/70, about 0.143, which is just above
      // the 10 unused pixel rows.
      const double y = (double)k.imageHeight / k.imageHeight - (double)(i / columns + 1) * fh / k.imageHeight;
      // The positions get a wider tolerance than the sizes because a walk that adds up steps
      // gathers rounding errors. A size is at most 1, where rounding to float is off by about 3e-8
      // at the most, so 1e-7 is enough for it.
      EXPECT_NEAR(x, pFont->GetCharCoords()[i].x, 1e-5) << i;
      EXPECT_NEAR(y, pFont->GetCharCoords()[i].y, 1e-5) << i;
      EXPECT_NEAR(u, pFont->GetCharSizes()[i].x, 1e-7) << i;
      EXPECT_NEAR(v, pFont->GetCharSizes()[i].y, 1e-7) << i;
    }
    // The drawing side finds a frame for every grid cell.
    EXPECT_EQ(columns * rows, pFont->GetFrameCount());

    // What the frames are drawn with.
    EXPECT_STREQ(k.pImage, pFont->GetName().c_str());
    ASSERT_EQ(1u, pFont->GetTextureStages().GetCount());
    ASSERT_EQ(&XOglTextureMap::c_class, pFont->GetTextureStages()[0]->GetClass());
    auto* pMap = static_cast<XOglTextureMap*>(pFont->GetTextureStages()[0]);
    // The texture must be the cached image object itself, not an equal copy.
    EXPECT_EQ(pImage, pMap->GetTexture());
    EXPECT_TRUE(pMap->GetEnable());
    EXPECT_EQ(kOglBlendModulate, pMap->GetBlend());
    // Clamping keeps samples at the border of the image from wrapping round to the opposite edge,
    // where a different frame lies.
    EXPECT_EQ(kAddressModeClamp, pMap->GetAddressModeS());
    EXPECT_EQ(kAddressModeClamp, pMap->GetAddressModeT());
  }

  // The first case's numbers exactly: frame 0 is the top-left cell.
  ZymPtr<XParticleSetDescriptor> p = MakeDescriptor("Grid", "grid256x128.tga", 4, 2, 0x0020);
  // No image is cached for this descriptor: it relies on the one that the first row of the loop
  // left in the cache.
  ASSERT_EQ(ZYM_OK, LoadQuietly(p.Get()));
  EXPECT_EQ(64, p->GetFrameWidth());
  EXPECT_EQ(64, p->GetFrameHeight());
  EXPECT_EQ(8, p->GetFrameCount());
  XTexFont* pFont = p->GetFont();
  // Exact comparison works here because the values are fractions over powers of two, which floats
  // hold without rounding.
  EXPECT_EQ(0.0f, pFont->GetCharCoords()[0].x);
  EXPECT_EQ(0.5f, pFont->GetCharCoords()[0].y);
  EXPECT_EQ(0.25f, pFont->GetCharSizes()[0].x);
  EXPECT_EQ(0.5f, pFont->GetCharSizes()[0].y);
  // Frame 7 of 8 is column 3, row 1: x = 3 * 64 / 256 = 0.75 and y = 1 - 2 * 64 / 128 = 0.
  EXPECT_EQ(0.75f, pFont->GetCharCoords()[7].x);
  EXPECT_EQ(0.0f, pFont->GetCharCoords()[7].y);
}

TEST(XParticleSetDescriptorLoad, BuildsTheShapeInItsGroup) {
  CacheImage("spark.tga", 64, 64, kTransparencyModeOpaque);
  ZymPtr<XParticleSetDescriptor> p = MakeDescriptor("Sparkle", "spark.tga", 32, 32, 0);
  ASSERT_EQ(ZYM_OK, LoadQuietly(p.Get()));
  XShape* pShape = p->GetShape();
  ASSERT_NE(nullptr, pShape);
  EXPECT_STREQ("spark.tga", pShape->GetName().c_str());
  ASSERT_NE(nullptr, p->GetGroup());
  EXPECT_STREQ("Sparkle", p->GetGroup()->GetName().c_str());
  ASSERT_EQ(1u, p->GetGroup()->GetChildren().GetCount());
  EXPECT_EQ(pShape, p->GetGroup()->GetChildren()[0]);
  ASSERT_NE(nullptr, pShape->GetGeometry());
  ASSERT_EQ(&XParticleSet::c_class, pShape->GetGeometry()->GetClass());
  XParticleSet* pSet = static_cast<XParticleSet*>(pShape->GetGeometry());
  // The resource's own particle set is a pattern for instances: empty and marked inactive. An
  // instance's set has the bit clear, as the instance test checks.
  EXPECT_NE(0, pSet->GetContainerFlags() & kContainerFlag_Inactive);
  EXPECT_EQ(0u, pSet->GetParticleCount());

  // Lighting off, alpha test, no culling, from the shared attributes.
  XTexFont* pFont = p->GetFont();
  // Searches by address, so an attribute with equal values but of its own would not count. That is
  // what shows the font uses the shared objects.
  auto has = [&](XAttribute* a) {
    const ZymMF<XAttribute*>& list = pFont->GetAttributes();
    for (uint32_t i = 0; i < list.GetCount(); ++i)
      if (list[i] == a) return true;
    return false;
  };
  EXPECT_TRUE(has(XParticleSetDescriptor::c_pLightingDisable.Get()));
  EXPECT_TRUE(has(XParticleSetDescriptor::c_pAlphaTest.Get()));
  EXPECT_TRUE(has(XParticleSetDescriptor::c_pCullFaceNoCulling.Get()));

  // Bounds that take in everything, never recomputed.
  const float kRadius = 5.0e10f;
  // 5.0e10 has no exact float form. The nearest float is 49999998976, and its bit pattern is
  // pinned here so that the bounds below are compared with exactly that value. The copy through
  // memcpy reads the bits without breaking the aliasing rules.
  uint32_t bits = 0;
  std::memcpy(&bits, &kRadius, 4);
  EXPECT_EQ(0x513A43B7u, bits);
  // The casts give both list entries the same type, without which the loop's initializer list
  // could not be deduced.
  for (XNode* pNode : {static_cast<XNode*>(p->GetGroup()), static_cast<XNode*>(pShape)}) {
    EXPECT_EQ(0.0f, pNode->GetBounds().x);
    EXPECT_EQ(0.0f, pNode->GetBounds().z);
    EXPECT_EQ(kRadius, pNode->GetBounds().Radius);
    EXPECT_EQ(kUpdateModeStatic, pNode->GetBoundMode());
  }
  EXPECT_EQ(-kRadius, pSet->GetBoundBox().min_x);
  EXPECT_EQ(kRadius, pSet->GetBoundBox().max_z);
  EXPECT_EQ(kUpdateModeStatic, pSet->GetBoundMode());

  // Unloading drops the graph; loading builds it anew.
  EXPECT_EQ(ZYM_OK, p->UnLoad());
  EXPECT_FALSE(p->IsLoaded());
  EXPECT_EQ(nullptr, p->GetShape());
  EXPECT_EQ(nullptr, p->GetGroup());
  ASSERT_EQ(ZYM_OK, LoadQuietly(p.Get()));
  EXPECT_NE(nullptr, p->GetShape());
}

TEST(XParticleSetDescriptorLoad, RefusesMissingImagesAndUnusableGrids) {
  CacheImage("bad256.tga", 256, 256, kTransparencyModeOpaque);
  struct Case {
    const char* pImage;
    // The limit these rows probe is 255 frames: 255 x 1 loads in the test above, while 16 x 16 =
    // 256 is refused here. Counts beyond the image fail as well, since 256 / 512 gives frames of 0
    // pixels. With 255 columns, 256 / 255 gives 1 pixel, so the image would be cut into 256
    // columns and 2 rows, 512 frames.
    uint16_t frameWidth, frameHeight, flags;
  } cases[] = {
      {"bad256.tga", 0, 16, 0},      // no frame width
      {"bad256.tga", 16, 0, 0},      // no frame height
      {"bad256.tga", 300, 16, 0},    // wider than the image: no column
      {"bad256.tga", 16, 16, 0},     // 256 frames
      {"bad256.tga", 16, 16, 0x20},  // 256 frames as columns and rows
      {"bad256.tga", 0, 2, 0x20},    // no columns
      {"bad256.tga", 512, 1, 0x20},  // more columns than pixels
      {"bad256.tga", 255, 2, 0x20},  // 255 columns of 1 pixel, 2 rows
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.frameWidth << " x " << k.frameHeight << " flags " << k.flags);
    ZymPtr<XParticleSetDescriptor> p = MakeDescriptor("Bad", k.pImage, k.frameWidth, k.frameHeight, k.flags);
    std::string log;
    EXPECT_EQ(ZYM_E_FAIL, LoadQuietly(p.Get(), &log));
    // The message names the resource, not the image, so the log tells which descriptor to mend.
    EXPECT_NE(std::string::npos, log.find("Particle set Bad")) << log;
    EXPECT_FALSE(p->IsLoaded());
    EXPECT_EQ(nullptr, p->GetShape());
    EXPECT_EQ(nullptr, p->GetGroup());
    // Nothing is changed by a refused load.
    EXPECT_EQ(k.frameWidth, p->GetFrameWidth());
    EXPECT_EQ(k.frameHeight, p->GetFrameHeight());
    EXPECT_EQ(k.flags, p->GetFlags());
    EXPECT_EQ(0, p->GetFrameCount());
  }

  ZymPtr<XParticleSetDescriptor> p = MakeDescriptor("Lost", "nowhere.tga", 16, 16, 0);
  std::string log;
  EXPECT_EQ(ZYM_E_FAIL, LoadQuietly(p.Get(), &log));
  // Whatever the log puts before the word "Failed" is cut off, and the rest must match to the end.
  EXPECT_EQ("Failed to load image : nowhere.tga(RES=Lost\n", log.substr(log.find("Failed")));
  EXPECT_FALSE(p->IsLoaded());
  ZRESULT r = ZYM_OK;
  // PostLoad on a descriptor that did not load fails with a message of its own, which carries the
  // image name where Load gives both names. The lambda sets the status, so the check of r has to
  // follow this line.
  EXPECT_EQ("Failed to load particle set 'nowhere.tga'\n", Logged([&] { r = p->PostLoad(); }));
  EXPECT_EQ(ZYM_E_FAIL, r);

  // A descriptor without an image name is refused the same way.
  ZymPtr<XParticleSetDescriptor> pNameless(ZymCreate<XParticleSetDescriptor>());
  pNameless->SetResourceId("Nameless");
  pNameless->SetFrameWidth(16);
  pNameless->SetFrameHeight(16);
  // The log string is used again. LoadQuietly assigns to it instead of appending, so nothing of
  // the earlier message is left in it. The image name that was never set shows up as nothing
  // between the colon and the bracket.
  EXPECT_EQ(ZYM_E_FAIL, LoadQuietly(pNameless.Get(), &log));
  EXPECT_EQ("Failed to load image : (RES=Nameless\n", log.substr(log.find("Failed")));
  EXPECT_FALSE(pNameless->IsLoaded());
}

TEST(XParticleSetDescriptorFlags, BitsChooseTheSharedAttributes) {
  // A blended image, so that the transparency set-up puts in a blend and a
  // depth-write switch of its own, which the flags then replace.
  CacheImage("smoke.tga", 128, 128, kTransparencyModeTransparent);
  // Bit 1 is depth writing, 2 depth checking and 0x10 additive blending, so 0x0012 checks depth
  // and adds without writing depth, and 0x0013 has all three on.
  const uint16_t cases[] = {0x0000, 0x0001, 0x0002, 0x0010, 0x0013, 0x0012};
  using D = XParticleSetDescriptor;
  for (uint16_t flags : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << flags);
    ZymPtr<D> p = MakeDescriptor("Smoke", "smoke.tga", 32, 32, flags);
    ASSERT_EQ(ZYM_OK, LoadQuietly(p.Get()));
    EXPECT_EQ(flags, p->GetFlags());
    EXPECT_EQ((flags & 1) != 0, p->GetDepthWrite());
    EXPECT_EQ((flags & 2) != 0, p->GetDepthCheck());
    EXPECT_EQ((flags & 0x10) != 0, p->GetAdditive());
    XSimpleShader* pShader = p->GetFont();
    ASSERT_NE(nullptr, pShader);
    std::vector<XAttribute*> depth = OfClass(pShader, XDepthTest_GetRegistrationClass());
    std::vector<XAttribute*> write = OfClass(pShader, XZBufferWriteEnable_GetRegistrationClass());
    std::vector<XAttribute*> blend = OfClass(pShader, XBlendModeGL_GetRegistrationClass());
    // Exactly one of each kind has to be left. Had a flag's attribute been appended beside the one
    // from the transparency set-up, the size would be 2.
    ASSERT_EQ(1u, depth.size());
    ASSERT_EQ(1u, write.size());
    ASSERT_EQ(1u, blend.size());
    EXPECT_EQ((flags & 2) ? D::c_pDepthTestLess.Get() : D::c_pDepthTestAll.Get(), depth[0]);
    EXPECT_EQ((flags & 1) ? D::c_pZWriteEnable.Get() : D::c_pZWriteDisable.Get(), write[0]);
    EXPECT_EQ((flags & 0x10) ? D::c_pBlendModeAdd.Get() : D::c_pBlendModeAA.Get(), blend[0]);
  }

  // Switching one flag swaps one attribute and one bit.
  ZymPtr<D> p = MakeDescriptor("Smoke", "smoke.tga", 32, 32, 0x0003);
  ASSERT_EQ(ZYM_OK, LoadQuietly(p.Get()));
  XSimpleShader* pShader = p->GetFont();
  // Taken before the switches and compared after four of them: a setter that appended instead of
  // replacing would make the list grow each time.
  const uint32_t count = pShader->GetAttributes().GetCount();
  EXPECT_EQ(ZYM_OK, p->SetAdditive(true));
  EXPECT_EQ(0x0013, p->GetFlags());
  auto* pBlend = static_cast<XBlendModeGL*>(OfClass(pShader, XBlendModeGL_GetRegistrationClass())[0]);
  EXPECT_EQ(kBlendFactorSrcAlpha, pBlend->GetSourceFactor());
  EXPECT_EQ(kBlendFactorOne, pBlend->GetDestFactor());
  EXPECT_EQ(ZYM_OK, p->SetAdditive(false));
  EXPECT_EQ(0x0003, p->GetFlags());
  // Looked up again, because the switch put another object into the list and the earlier pointer
  // still means the additive blend.
  pBlend = static_cast<XBlendModeGL*>(OfClass(pShader, XBlendModeGL_GetRegistrationClass())[0]);
  EXPECT_EQ(kBlendFactorSrcAlpha, pBlend->GetSourceFactor());
  EXPECT_EQ(kBlendFactorOneMinusSrcAlpha, pBlend->GetDestFactor());
  // Writing (1) and checking (2) are taken away from 0x0003 one after the other, which leaves no
  // bit set. Each setter has to leave the other's bit alone.
  EXPECT_EQ(ZYM_OK, p->SetDepthWrite(false));
  EXPECT_EQ(ZYM_OK, p->SetDepthCheck(false));
  EXPECT_EQ(0x0000, p->GetFlags());
  EXPECT_EQ(count, pShader->GetAttributes().GetCount());
  EXPECT_EQ(D::c_pZWriteDisable.Get(), OfClass(pShader, XZBufferWriteEnable_GetRegistrationClass())[0]);
  EXPECT_EQ(D::c_pDepthTestAll.Get(), OfClass(pShader, XDepthTest_GetRegistrationClass())[0]);
}

TEST(XParticleSetDescriptorArchive, SettingsAndGroupRoundTrip) {
  CacheImage("trail.tga", 128, 64, kTransparencyModeOpaque);
  // Unloaded: the settings as given.
  ZymPtr<XParticleSetDescriptor> p = MakeDescriptor("Trail", "trail.tga", 4, 2, 0x0031);
  // Read by itself, the descriptor reports this stored number as its scene index. In a bundle the
  // number is looked up in the string tables instead: see the fixture below, where a stored 1
  // becomes scene 30.
  p->SetStoredSceneIndex(7);
  std::string bytes = XrmTest::Archive(p.Get());
  ZymPtr<IXSerializable> pRoot = ReadBack(bytes);
  ASSERT_NE(nullptr, pRoot.Get());
  ASSERT_EQ(&XParticleSetDescriptor::c_class, pRoot->GetClass());
  auto* pRead = static_cast<XParticleSetDescriptor*>(pRoot.Get());
  EXPECT_STREQ("Trail", pRead->GetName());
  EXPECT_EQ(4, pRead->GetSectionID());
  EXPECT_EQ(7, pRead->GetSceneIndex());
  EXPECT_STREQ("trail.tga", pRead->GetImageName());
  EXPECT_EQ(4, pRead->GetFrameWidth());
  EXPECT_EQ(2, pRead->GetFrameHeight());
  EXPECT_EQ(0x0031, pRead->GetFlags());
  EXPECT_EQ(nullptr, pRead->GetGroup());
  EXPECT_FALSE(pRead->IsLoaded());
  // What was read loads like the original.
  ASSERT_EQ(ZYM_OK, LoadQuietly(pRead));
  // 128 / 4 and 64 / 2 both give 32, and 4 x 2 cells give 8 frames.
  EXPECT_EQ(32, pRead->GetFrameWidth());
  EXPECT_EQ(8, pRead->GetFrameCount());

  // Loaded: the built group goes with it, shape, font and frames included.
  ASSERT_EQ(ZYM_OK, LoadQuietly(p.Get()));
  bytes = XrmTest::Archive(p.Get());
  pRoot = ReadBack(bytes);
  ASSERT_NE(nullptr, pRoot.Get());
  // Assigning to pRoot released the object read before, so the old pRead is no longer valid and
  // has to be fetched anew.
  pRead = static_cast<XParticleSetDescriptor*>(pRoot.Get());
  EXPECT_EQ(32, pRead->GetFrameWidth());
  EXPECT_EQ(32, pRead->GetFrameHeight());
  // Loading cleared the grid bit before the archive was written, so 0x0031 comes back as 0x0011
  // together with sizes in pixels.
  EXPECT_EQ(0x0011, pRead->GetFlags());
  ASSERT_NE(nullptr, pRead->GetGroup());
  EXPECT_STREQ("Trail", pRead->GetGroup()->GetName().c_str());
  ASSERT_EQ(1u, pRead->GetGroup()->GetChildren().GetCount());
  XNode* pChild = pRead->GetGroup()->GetChildren()[0];
  // The class is checked before each cast, since a static_cast would not notice a child or a
  // shader of another kind.
  ASSERT_TRUE(pChild->GetClass()->IsA(XShape_GetRegistrationClass()));
  XShader* pShader = static_cast<XShape*>(pChild)->GetShader();
  ASSERT_TRUE(pShader && pShader->GetClass()->IsA(XTexFont_GetRegistrationClass()));
  const XTexFont* pFont = static_cast<XTexFont*>(pShader);
  ASSERT_EQ(8u, pFont->GetCharCoords().GetCount());
  for (uint32_t i = 0; i < 8; ++i) {
    // Compared without a tolerance: the archive has to bring the floats back unchanged.
    EXPECT_EQ(p->GetFont()->GetCharCoords()[i].x, pFont->GetCharCoords()[i].x);
    EXPECT_EQ(p->GetFont()->GetCharCoords()[i].y, pFont->GetCharCoords()[i].y);
  }
  // Only the run-time state stays behind.
  EXPECT_FALSE(pRead->IsLoaded());
  // The group has been read, but the descriptor's own pointer to the shape inside it is not
  // archived. Initialize finds it when it takes the group over, which the take-over test goes
  // through.
  EXPECT_EQ(nullptr, pRead->GetShape());
  EXPECT_EQ(0, pRead->GetFrameCount());

  // Archives cut anywhere are refused whole.
  for (size_t cut = 1; cut < bytes.size(); cut += 97) {
    ZRESULT r = ZYM_OK;
    ZymPtr<IXSerializable> pPart = ReadBack(bytes.substr(0, cut), &r);
    EXPECT_LT(r, 0) << cut;
    EXPECT_EQ(nullptr, pPart.Get()) << cut;
  }
}

TEST(XParticleSetDescriptorArchive, RefusesFramesOfNoSizeAndOversizedGrids) {
  struct Case {
    // The reader has no image, so it can judge a plain frame size only by its not being zero:
    // 65535 x 65535 pixels passes. With bit 0x20 the product is the number of frames and must not
    // exceed 255, so 15 x 17 = 255 passes and 16 x 16 does not. 65535 x 65535 is 4294836225, which
    // fits in 32 bits only when unsigned.
    uint16_t frameWidth, frameHeight, flags;
    bool bGood;
  } cases[] = {
      {0, 8, 0, false},        {8, 0, 0, false},      {0, 0, 0x20, false},
      {16, 16, 0x20, false},   {255, 2, 0x20, false}, {65535, 65535, 0x20, false},
      {255, 1, 0x20, true},    {15, 17, 0x20, true},  {1, 1, 0, true},
      {65535, 65535, 0, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.frameWidth << " x " << k.frameHeight << " flags " << k.flags);
    // No image is cached under this name in the test, and the good rows are still read: the image
    // is not looked for until Load.
    ZymPtr<XParticleSetDescriptor> p = MakeDescriptor("Odd", "odd.tga", k.frameWidth, k.frameHeight, k.flags);
    ZRESULT r = ZYM_OK;
    ZymPtr<IXSerializable> pRoot = ReadBack(XrmTest::Archive(p.Get()), &r);
    if (k.bGood) {
      EXPECT_EQ(ZYM_OK, r);
      ASSERT_NE(nullptr, pRoot.Get());
      EXPECT_EQ(k.frameWidth, static_cast<XParticleSetDescriptor*>(pRoot.Get())->GetFrameWidth());
    } else {
      EXPECT_LT(r, 0);
      EXPECT_EQ(nullptr, pRoot.Get());
    }
  }
}

TEST(XParticleSetDescriptorTakeOver, TakesTheGroupsShapeAndRefusesOtherGroups) {
  CacheImage("fire.tga", 64, 64, kTransparencyModeOpaque);
  ZymPtr<XParticleSetDescriptor> pBuilt = MakeDescriptor("Fire", "fire.tga", 2, 2, 0x0032);
  ASSERT_EQ(ZYM_OK, LoadQuietly(pBuilt.Get()));
  // pRoot owns the object read back and pFresh only points into it, so pRoot has to live to the
  // end of the test.
  ZymPtr<IXSerializable> pRoot = ReadBack(XrmTest::Archive(pBuilt.Get()));
  ASSERT_NE(nullptr, pRoot.Get());
  auto* pFresh = static_cast<XParticleSetDescriptor*>(pRoot.Get());

  // The descriptor known by the name holds the settings of its own.
  ZymPtr<XParticleSetDescriptor> pOld = MakeDescriptor("Fire", "fire2.tga", 16, 8, 0x0003);
  // The settings come from the old descriptor while the group read from the archive stays. Nothing
  // is built from an image: fire2.tga is not cached in this test, and the take-over succeeds all
  // the same.
  ASSERT_EQ(ZYM_OK, pFresh->Initialize(pOld.Get()));
  EXPECT_TRUE(pFresh->IsLoaded());
  EXPECT_STREQ("fire2.tga", pFresh->GetImageName());
  EXPECT_EQ(16, pFresh->GetFrameWidth());
  EXPECT_EQ(8, pFresh->GetFrameHeight());
  EXPECT_EQ(0x0003, pFresh->GetFlags());
  ASSERT_NE(nullptr, pFresh->GetShape());
  EXPECT_EQ(pFresh->GetGroup()->GetChildren()[0], pFresh->GetShape());
  ASSERT_NE(nullptr, pFresh->GetFont());
  // Shows that the font found in the group is really in use: the switch has to reach its attribute
  // list. After reading, that list came from the archive, not from Load.
  EXPECT_EQ(ZYM_OK, pFresh->SetAdditive(true));
  EXPECT_EQ(XParticleSetDescriptor::c_pBlendModeAdd.Get(),
            OfClass(pFresh->GetFont(), XBlendModeGL_GetRegistrationClass())[0]);

  // Groups of another form are refused and leave the descriptor unloaded.
  auto shapeWith = [](XShader* pShader) {
    ZymPtr<XShape> pShape(ZymCreate<XShape>());
    pShape->SetShader(pShader);
    return pShape;
  };
  ZymPtr<XTexFont> pFont(ZymCreate<XTexFont>());
  ZymPtr<XSimpleShader> pPlain(ZymCreate<XSimpleShader>());
  // The accepted form is one child, a shape whose shader is a XTexFont. The rows break it in turn:
  // no child, two children, a child that is no shape, a shader of another class and no shader.
  // Each ZymPtr<XNode> takes its own reference before the temporary shape pointer beside it is
  // gone.
  std::vector<std::vector<ZymPtr<XNode>>> groups = {
      {},
      {ZymPtr<XNode>(shapeWith(pFont.Get()).Get()), ZymPtr<XNode>(shapeWith(pFont.Get()).Get())},
      {ZymPtr<XNode>(ZymCreate<XGroup>())},
      {ZymPtr<XNode>(shapeWith(pPlain.Get()).Get())},
      {ZymPtr<XNode>(shapeWith(nullptr).Get())},
  };
  for (size_t g = 0; g < groups.size(); ++g) {
    SCOPED_TRACE(g);
    ZymPtr<XParticleSetDescriptor> p(ZymCreate<XParticleSetDescriptor>());
    ZymPtr<XGroup> pGroup(ZymCreate<XGroup>());
    for (const ZymPtr<XNode>& n : groups[g]) pGroup->GetChildren().Append(n.Get());
    p->SetGroup(pGroup.Get());
    EXPECT_EQ(ZYM_E_FAIL, p->Initialize(pOld.Get()));
    EXPECT_FALSE(p->IsLoaded());
    EXPECT_EQ(nullptr, p->GetShape());
  }
  ZymPtr<XParticleSetDescriptor> pNone(ZymCreate<XParticleSetDescriptor>());
  // A descriptor with no group at all fails in the same way as one with a group of the wrong form.
  EXPECT_EQ(ZYM_E_FAIL, pNone->Initialize(pOld.Get()));
  EXPECT_FALSE(pNone->IsLoaded());
}

TEST(XParticleSetDescriptorDeathTest, CallersErrorsStop) {
  CacheImage("death.tga", 32, 32, kTransparencyModeOpaque);
  ZymPtr<XParticleSetDescriptor> p = MakeDescriptor("Death", "death.tga", 16, 16, 0);
  // EXPECT_DEATH runs its statement in a child process, so the descriptor in this process stays as
  // it was and can still be loaded below. The empty pattern accepts any output. The first two
  // checks need it unloaded, the third needs it loaded, so their order matters.
  EXPECT_DEATH(p->UnLoad(), "");
  EXPECT_DEATH(p->SetAdditive(true), "");
  ASSERT_EQ(ZYM_OK, LoadQuietly(p.Get()));
  EXPECT_DEATH(p->Load(), "");
  // An instance of a descriptor that has not loaded.
  ZymPtr<XParticleSetDescriptor> pUnloaded = MakeDescriptor("Death", "death.tga", 16, 16, 0);
  XParticleSetInstance instance;
  EXPECT_DEATH(instance.Create(pUnloaded.Get(), 0, false), "");
  // An instance of a descriptor of another kind.
  ZymPtr<TestDescriptor> pOther(ZymCreate<TestDescriptor>("Other", 0, 0, kResourceDescriptorType_SpriteSet));
  // Marked as loaded so that the stop has to come from the wrong kind and not from the check for
  // unloaded descriptors.
  pOther->ForceLoaded(true);
  EXPECT_DEATH(instance.Create(pOther.Get(), 0, false), "");
}

// The pool is kept at 3 so that a test can use it up with a few instances. The pair of null
// pointers ends the list.
const ZymConfigVar kParticleSetDescriptorSettings[] = {{"GRM.MaxParticleSets", "3"}, {nullptr, nullptr}};

// Gives each test a manager with two registered scenes and a loaded bundle of two particle sets:
// Dust, 8 frames and meant for scene 30, and Glow, 4 frames with additive blending. Instances made
// through Create are held by the fixture until it is torn down.
class ParticleSetTest : public GrmTest::ManagerFixture {
 protected:
  void SetUp() override {
    GrmTest::ManagerFixture::SetUp();
    // Taken before the first descriptor is made, so that TearDown can tell whether all of this
    // test's descriptors are gone.
    m_nDescriptors = XParticleSetDescriptor::c_class.GetLiveCount();
    m_pManager = MakeInitialised(kParticleSetDescriptorSettings);
    ZymPtr<XBundleStringTables> pTables(ZymCreate<XBundleStringTables>());
    XString* pScenes = pTables->GetSceneNames().Edit(2);
    // The place in this table is the scene index that a descriptor stores, and the number given to
    // RegisterScene is the one used at run time. Dust stores 1, which leads to kSceneEffects and
    // so to 30. Tables and scenes therefore have to be in place before the bundle is loaded.
    pScenes[0] = "kSceneWorld";
    pScenes[1] = "kSceneEffects";
    XString* pBundles = pTables->GetBundleNames().Edit(1);
    pBundles[0] = "bundles:/Particles.bdl";
    std::string tables = XrmTest::BundleBytes({{GUID_BundleStringTables, pTables.Get(), "Strings"}});
    ASSERT_EQ(ZYM_OK, m_pManager->LoadStringTables("BundleStrings.zym", reinterpret_cast<uint8_t*>(tables.data()),
                                                   (uint32_t)tables.size()));
    ASSERT_EQ(ZYM_OK, m_pManager->RegisterScene("kSceneWorld", 12));
    ASSERT_EQ(ZYM_OK, m_pManager->RegisterScene("kSceneEffects", 30));

    // Loading the bundle also loads its particle sets, which fails when an image is missing, so
    // both images are cached first.
    CacheImage("dust.tga", 256, 128, kTransparencyModeOpaque);
    CacheImage("glow.tga", 64, 64, kTransparencyModeOpaque);
    ZymPtr<XParticleSetDescriptor> a = MakeDescriptor("Dust", "dust.tga", 4, 2, 0x0020);
    a->SetStoredSceneIndex(1);
    ZymPtr<XParticleSetDescriptor> b = MakeDescriptor("Glow", "glow.tga", 32, 32, 0x0010);
    std::string bytes =
        XrmTest::BundleBytes({{GUID_GraphicalResource, a.Get(), "Dust"}, {GUID_GraphicalResource, b.Get(), "Glow"}});
    ZRESULT r = ZYM_E_FAIL;
    Logged([&] {
      r = m_pManager->LoadBundle("bundles:/Particles.bdl", reinterpret_cast<uint8_t*>(bytes.data()),
                                 (uint32_t)bytes.size());
    });
    ASSERT_EQ(ZYM_OK, r);
    // This is the manager's own descriptor, read from the bundle bytes, not the object a above.
    // The fixture holds no reference to it, so it is valid only while the manager keeps it.
    m_pDust = static_cast<XParticleSetDescriptor*>(m_pManager->GetResourceDescriptor("Dust"));
    ASSERT_NE(nullptr, m_pDust);
  }
  void TearDown() override {
    // The instances go back to the pool before the manager is torn down. The live count is
    // compared after that, when the manager's descriptors have gone as well.
    m_held.clear();
    GrmTest::ManagerFixture::TearDown();
    EXPECT_EQ(m_nDescriptors, XParticleSetDescriptor::c_class.GetLiveCount());
  }
  XParticleSetInstance* Create(const char* pName) {
    // The new entry receives the instance directly. The vector may move its entries when it grows,
    // but the raw pointer returned points to the instance and not to the entry, so it stays good.
    m_held.emplace_back();
    // 255 asks for the descriptor's own scene, so Dust goes to 30. A registered number, as in the
    // Glow call with 12, is used as it is.
    EXPECT_EQ(ZYM_OK, m_pManager->CreateInstance(pName, m_held.back(), 255, false));
    return static_cast<XParticleSetInstance*>(m_held.back().Get());
  }

  XGraphicalResourceManager* m_pManager = nullptr;
  XParticleSetDescriptor* m_pDust = nullptr;
  // These references keep the instances in use. Clearing an entry hands its instance back to the
  // pool.
  std::vector<ZymPtr<IXResourceInstance>> m_held;
  uint16_t m_nDescriptors = 0;
};

TEST_F(ParticleSetTest, EachInstanceOwnsItsShapeParticleSetAndFont) {
  EXPECT_TRUE(m_pDust->IsLoaded());
  EXPECT_EQ(30, m_pDust->GetSceneIndex());
  EXPECT_EQ(8, m_pDust->GetFrameCount());
  // The counter is static, so the test compares differences from this value and does not expect to
  // start at zero.
  unsigned active = XParticleSetInstance::g_uActiveInstanceCount;
  XParticleSetInstance* a = Create("Dust");
  XParticleSetInstance* b = Create("Dust");
  ASSERT_NE(nullptr, a);
  ASSERT_NE(nullptr, b);
  EXPECT_EQ(active + 2, XParticleSetInstance::g_uActiveInstanceCount);
  EXPECT_EQ(kResourceDescriptorType_ParticleSet, a->GetResourceType());
  EXPECT_STREQ("XParticleSetInstance", a->GetResourceTypeName());
  EXPECT_EQ(ZYM_OK, a->Update(0.5f));
  EXPECT_EQ(4, a->GetSectionID());
  EXPECT_EQ(30, a->GetSceneIndex());
  EXPECT_EQ(2, m_pDust->GetInstanceCount());
  EXPECT_TRUE(a->GetVisibility());

  // Each root: a group with a transform at rest, holding the shape.
  XInteriorNode* pScene = m_pManager->GetSceneNode(30);
  // Roots are appended to the scene node in the order of creation.
  ASSERT_EQ(2u, pScene->GetChildren().GetCount());
  EXPECT_EQ(a->GetRoot(), pScene->GetChildren()[0]);
  EXPECT_EQ(b->GetRoot(), pScene->GetChildren()[1]);
  ASSERT_EQ(1u, a->GetRoot()->GetChildren().GetCount());
  EXPECT_EQ(a->GetShape(), a->GetRoot()->GetChildren()[0]);
  ASSERT_NE(nullptr, a->GetRoot()->GetCore());
  ASSERT_EQ(&XTransform::c_class, a->GetRoot()->GetCore()->GetClass());
  auto* pTransform = static_cast<XTransform*>(a->GetRoot()->GetCore());
  EXPECT_EQ(0.0f, pTransform->GetTranslate().x);
  EXPECT_EQ(0.0f, pTransform->GetRotate().y);
  EXPECT_EQ(1.0f, pTransform->GetScale().z);
  EXPECT_TRUE(pTransform->IsChanged());

  // Nothing is shared with the resource or with the other instance.
  XShape* pShared = m_pDust->GetShape();
  EXPECT_NE(pShared, a->GetShape());
  EXPECT_NE(a->GetShape(), b->GetShape());
  ASSERT_NE(nullptr, a->GetParticleSet());
  EXPECT_NE(a->GetParticleSet(), b->GetParticleSet());
  EXPECT_NE(pShared->GetGeometry(), a->GetParticleSet());
  EXPECT_EQ(0u, a->GetParticleSet()->GetParticleCount());
  EXPECT_EQ(0, a->GetParticleSet()->GetContainerFlags() & kContainerFlag_Inactive);
  XTexFont* pFontA = a->GetFont();
  XTexFont* pFontB = b->GetFont();
  XTexFont* pSharedFont = m_pDust->GetFont();
  ASSERT_NE(nullptr, pFontA);
  EXPECT_NE(pFontA, pFontB);
  EXPECT_NE(pSharedFont, pFontA);
  // The instance's font is drawn like the resource's.
  EXPECT_EQ(pSharedFont->GetTextureStages()[0], pFontA->GetTextureStages()[0]);
  EXPECT_EQ(pSharedFont->GetAttributes().GetCount(), pFontA->GetAttributes().GetCount());

  // Equal frame tables in arrays of their own.
  for (XTexFont* pFont : {pFontA, pFontB}) {
    ASSERT_EQ(8u, pFont->GetCharCoords().GetCount());
    ASSERT_EQ(8u, pFont->GetCharSizes().GetCount());
    // Different addresses show that the tables were copied. Equal values alone would also pass if
    // the fonts shared one array.
    EXPECT_NE(pSharedFont->GetCharCoords().GetArray(), pFont->GetCharCoords().GetArray());
    EXPECT_NE(pSharedFont->GetCharSizes().GetArray(), pFont->GetCharSizes().GetArray());
    for (uint32_t i = 0; i < 8; ++i) {
      EXPECT_EQ(pSharedFont->GetCharCoords()[i].x, pFont->GetCharCoords()[i].x);
      EXPECT_EQ(pSharedFont->GetCharCoords()[i].y, pFont->GetCharCoords()[i].y);
      EXPECT_EQ(pSharedFont->GetCharSizes()[i].x, pFont->GetCharSizes()[i].x);
      EXPECT_EQ(pSharedFont->GetCharSizes()[i].y, pFont->GetCharSizes()[i].y);
    }
  }
  // Frame 3 is column 3 of row 0, at x = 3 * 0.25 = 0.75. After one font's entry is overwritten,
  // the other instance and the resource must still read that number.
  pFontA->GetCharCoords().Edit(8)[3] = XCoord2f{0.125f, 0.125f};
  EXPECT_EQ(0.75f, pFontB->GetCharCoords()[3].x);
  EXPECT_EQ(0.75f, pSharedFont->GetCharCoords()[3].x);

  // Particles written into one set stay there.
  a->GetParticleSet()->GetPositionSize().Edit(2)[1] = XCoord4f{1.0f, 2.0f, 3.0f, 4.0f};
  EXPECT_EQ(2u, a->GetParticleSet()->GetParticleCount());
  EXPECT_EQ(0u, b->GetParticleSet()->GetParticleCount());

  // The descriptor walks its live instances.
  int index = m_pDust->GetFirstInstance();
  std::vector<IXResourceInstance*> walked;
  while (IXResourceInstance* p = m_pDust->GetNextInstance(index)) walked.push_back(p);
  EXPECT_EQ(2u, walked.size());

  // An explicit scene is kept.
  XParticleSetInstance* pGlow = nullptr;
  m_held.emplace_back();
  ASSERT_EQ(ZYM_OK, m_pManager->CreateInstance("Glow", m_held.back(), 12, false));
  pGlow = static_cast<XParticleSetInstance*>(m_held.back().Get());
  EXPECT_EQ(12, pGlow->GetSceneIndex());
  EXPECT_EQ(1u, m_pManager->GetSceneNode(12)->GetChildren().GetCount());

  m_held.clear();
  EXPECT_EQ(active, XParticleSetInstance::g_uActiveInstanceCount);
  EXPECT_EQ(0, m_pDust->GetInstanceCount());
  EXPECT_EQ(0u, pScene->GetChildren().GetCount());
  // Reading through a after its release works because pool objects are not destroyed when handed
  // back. What the instance held is dropped, so the shape is null.
  EXPECT_EQ(nullptr, a->GetShape());
  EXPECT_EQ(0, XParticleSetDescriptor::GetNumAllocatedInstances());
}

TEST_F(ParticleSetTest, BundlesWithUnusableParticleSetsAreRefused) {
  struct Case {
    const char* pImage;
    // Each row fails at a later stage than the archive reader or at another check: the first in
    // the reader itself, the second when the grid is measured against the image, the third when
    // the image is looked up.
    uint16_t frameWidth, frameHeight, flags;
    const char* pBundle;
    const char* pMessage;
  } cases[] = {
      // Refused by the archive reader: the bundle cannot be read.
      {"dust.tga", 0, 2, 0x20, "bundles:/Broken1.bdl", "ERROR! Failed to load bundle bundles:/Broken1.bdl\n"},
      // 32 x 16 frames of 8 x 8 pixels.
      {"dust.tga", 8, 8, 0x00, "bundles:/Broken2.bdl", "Particle set Bad"},
      {"missing.tga", 4, 2, 0x20, "bundles:/Broken3.bdl", "Failed to load image : missing.tga(RES=Bad\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.pMessage);
    // Goes into the bundle ahead of the bad set, so refusing the bundle also means withdrawing a
    // descriptor that is fine by itself.
    ZymPtr<XParticleSetDescriptor> pGood = MakeDescriptor("Fine", "glow.tga", 2, 2, 0x20);
    ZymPtr<XParticleSetDescriptor> pBad = MakeDescriptor("Bad", k.pImage, k.frameWidth, k.frameHeight, k.flags);
    std::string bytes = XrmTest::BundleBytes(
        {{GUID_GraphicalResource, pGood.Get(), "Fine"}, {GUID_GraphicalResource, pBad.Get(), "Bad"}});
    ZRESULT r = ZYM_OK;
    std::string log = Logged([&] {
      r = m_pManager->LoadBundle(k.pBundle, reinterpret_cast<uint8_t*>(bytes.data()), (uint32_t)bytes.size());
    });
    EXPECT_LT(r, 0);
    EXPECT_NE(std::string::npos, log.find(k.pMessage)) << log;
    // Nothing of the bundle stays behind.
    Logged([&] {
      EXPECT_EQ(nullptr, m_pManager->GetResourceDescriptor("Fine"));
      EXPECT_EQ(nullptr, m_pManager->GetResourceDescriptor("Bad"));
    });
  }
}

TEST_F(ParticleSetTest, ThePoolIsUsedUpAndReused) {
  EXPECT_EQ(3, XParticleSetDescriptor::GetMaxInstances());
  XParticleSetInstance* first[3];
  for (XParticleSetInstance*& p : first) p = Create("Glow");
  // The highest pool position first.
  EXPECT_EQ(2, first[0]->GetInstanceIndex());
  EXPECT_EQ(0, first[2]->GetInstanceIndex());
  EXPECT_EQ(3, XParticleSetDescriptor::GetNumAllocatedInstances());

  ZymPtr<IXResourceInstance> pExtra;
  ZRESULT r = ZYM_OK;
  // Asks for Dust although Glow used up the pool: the three places are shared by all particle-set
  // descriptors, not given to each.
  std::string log = Logged([&] { r = m_pManager->CreateInstance("Dust", pExtra, 255, false); });
  EXPECT_EQ(ZYM_E_FAIL, r);
  EXPECT_EQ(nullptr, pExtra.Get());
  EXPECT_NE(std::string::npos, log.find("Out of particle set instances - all 3 instances have been used!\r\n")) << log;

  // The freed object comes back, rebuilt for the descriptor that asks.
  XShape* pOldShape = first[1]->GetShape();
  // The old set and, through AddRef below, the old shape are kept alive past the release.
  // Otherwise the new objects could be given the same addresses, and the comparisons would say
  // nothing.
  ZymPtr<XParticleSet> pOldSet(first[1]->GetParticleSet());
  pOldShape->AddRef();
  // Sets the entry to null instead of erasing it, so the other held instances keep their places
  // while position 1 returns to the pool.
  m_held[1] = nullptr;
  EXPECT_EQ(2, XParticleSetDescriptor::GetNumAllocatedInstances());
  XParticleSetInstance* pAgain = Create("Dust");
  EXPECT_EQ(first[1], pAgain);
  EXPECT_EQ(1, pAgain->GetInstanceIndex());
  EXPECT_EQ(m_pDust, pAgain->GetDescriptor());
  EXPECT_NE(pOldShape, pAgain->GetShape());
  EXPECT_NE(pOldSet.Get(), pAgain->GetParticleSet());
  // Glow has 4 frames and Dust 8, so the count shows that the font was built for the new
  // descriptor and not left over from the old one.
  EXPECT_EQ(8u, pAgain->GetFont()->GetCharCoords().GetCount());
  EXPECT_EQ(30, pAgain->GetSceneIndex());
  // Balances the AddRef above. The set needs no such line, as its ZymPtr releases it.
  pOldShape->Release();
}

}  // namespace
