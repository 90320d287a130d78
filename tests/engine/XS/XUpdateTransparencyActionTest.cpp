// The transparency classification action: what makes shapes, shaders,
// geo-sets, fonts and font pages opaque, blended or cut-out, shader
// variants for shapes whose setting differs from their shared shader's,
// the force flag, and the walk entering every child of every group.
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

#include "GraphActionTestSupport.h"
#include "XS/XBlendModeGL.h"
#include "XS/XChildSelector.h"
#include "XS/XColor4fSet.h"
#include "XS/XColor4ubSet.h"
#include "XS/XImage.h"
#include "XS/XIndexedTriangleSet.h"
#include "XS/XInterleavedGeoSet.h"
#include "XS/XMaterial.h"
#include "XS/XMultiTexFont.h"
#include "XS/XMultiTexFontPage.h"
#include "XS/XMultiTexShader.h"
#include "XS/XShape.h"
#include "XS/XSimpleShader.h"
#include "XS/XTexFont.h"
#include "XS/XTextureMap.h"
#include "XS/XTransform.h"
#include "XS/XTriangleSet.h"
#include "XS/XUpdateTransparencyAction.h"

using namespace gatest;

namespace {

// Runs the transparency action over small scene graphs built by hand and reads the results back
// from the Flags of shapes, shaders, geo-sets and fonts. The helpers below build one ingredient
// each: vertex colours, an image, a blend mode, a shader and a shape. Each test joins these into a
// graph, applies the action and decodes the setting with Setting, which yields one of these three
// values. A shape's setting combines those of its shader and geometry, and where it differs from a
// simple shader's own, the shape is given another shader. Any test that needs an exact pointer or
// setting must therefore keep its own reference to the original shader.
constexpr uint32_t kOpaque = 0;
constexpr uint32_t kBlended = 1;
constexpr uint32_t kCutOut = 2;

// The setting in bits 1 and 2 of a Flags value.
uint32_t Setting(uint32_t flags) { return (flags >> 1) & 3; }

// A triangle set with 8-bit vertex colours of these alphas.
ZymPtr<XTriangleSet> ColoredGeoSet(std::initializer_list<uint8_t> alphas) {
  ZymPtr<XTriangleSet> geo = New<XTriangleSet>();
  ZymPtr<XColor4ubSet> colors = New<XColor4ubSet>();
  // Edit is given the final element count and returns the write position, so the loop must write
  // exactly as many colours as there are alphas.
  XColor4ub* p = colors->GetColor().Edit((uint32_t)alphas.size());
  for (uint8_t a : alphas) *p++ = XColor4ub{10, 20, 30, a};
  geo->SetColorSet(colors);
  return geo;
}

// A 32-bit image, one row of pixels with these alphas.
ZymPtr<XImage> AlphaImage(std::initializer_list<uint8_t> alphas) {
  ZymPtr<XImage> image = New<XImage>();
  image->SetFormat(kImageFormat_A8R8G8B8);
  image->SetWidth((uint16_t)alphas.size());
  image->SetHeight(1);
  image->SetMipLevels(1);
  // This must follow the format, size and mip level setters, since the pixel data edited next has
  // to exist for them. EXPECT is used because an ASSERT can only stand in a function that returns
  // void.
  EXPECT_EQ(image->Initialize(), 0);
  uint8_t* p = image->GetData().Edit(image->GetData().GetCount());
  for (uint8_t a : alphas) {
    // The alpha is the fourth byte, as A8R8G8B8 is a little-endian 32-bit value with alpha on top.
    // The colour bytes are a fixed grey, so only alpha varies between images.
    p[0] = p[1] = p[2] = 0x80;
    p[3] = a;
    p += 4;
  }
  return image;
}

// The factor pair matters to the results: source alpha with one, and one with zero, make a shader
// blended by themselves, while source alpha with one minus source alpha leaves the decision to the
// image.
ZymPtr<XBlendModeGL> UpdateBlend(BlendFactor source, BlendFactor dest) {
  ZymPtr<XBlendModeGL> blend = New<XBlendModeGL>();
  blend->SetSourceFactor(source);
  blend->SetDestFactor(dest);
  return blend;
}

// A simple shader with the attributes and, when given, a texture map of
// the image.
ZymPtr<XSimpleShader> Shader(std::initializer_list<XAttribute*> attributes, XImage* pImage = nullptr) {
  ZymPtr<XSimpleShader> shader = New<XSimpleShader>();
  // The list holds raw pointers. A temporary ZymPtr in the caller's braces lives until the end of
  // that full expression, so the attribute must be appended here, where the shader's array takes
  // its own reference.
  for (XAttribute* a : attributes) shader->GetAttributes().Append(a);
  if (pImage) {
    ZymPtr<XTextureMap> map = New<XTextureMap>();
    map->SetTexture(pImage);
    shader->GetTextureStages().Append(map);
  }
  return shader;
}

// Either part may matter alone: a null geometry leaves the shader to decide the shape's setting.
ZymPtr<XShape> Shape(XShader* pShader, XGeometry* pGeometry) {
  ZymPtr<XShape> shape = New<XShape>();
  shape->SetShader(pShader);
  shape->SetGeometry(pGeometry);
  return shape;
}

// A new action is created for every test, so a force flag set in one test cannot reach the next.
// The engine is started once for the whole suite.
class UpdateTransparencyTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { StartActionEngine(); }
  void SetUp() override {
    m_pAction =
        CreateByClass<IXUpdateTransparencyAction, &IID_IXUpdateTransparencyAction>(CLSID_XUpdateTransparencyAction);
    // A fatal failure in SetUp makes gtest skip the test body, so Run can rely on the pointer.
    ASSERT_NE(m_pAction.Get(), nullptr);
  }
  int32_t Run(XContainer* pRoot) { return m_pAction->Apply(pRoot); }

  ZymIfPtr<IXUpdateTransparencyAction, &IID_IXUpdateTransparencyAction> m_pAction;
};

// Each case lists the setting expected for the shader, the geometry and the shape. The shape's is
// not the larger number of the two: cut-out (2) with blended (1) gives blended (1), while cut-out
// with opaque (0) gives cut-out.
TEST_F(UpdateTransparencyTest, ClassifiesShapesByBlendColoursAndImages) {
  struct Case {
    const char* m_pWhat;
    ZymPtr<XSimpleShader> m_pShader;
    ZymPtr<XTriangleSet> m_pGeometry;
    uint32_t m_nShader;
    uint32_t m_nGeometry;
    uint32_t m_nShape;
  };
  // Kept outside the table so that the mode stored in the image can be read after the loop.
  ZymPtr<XImage> partial = AlphaImage({255, 128});
  std::vector<Case> cases;
  // Byte colours have a tolerance of one step: 254 still counts as opaque and 253, in the next
  // case, does not.
  cases.push_back({"opaque colours", Shader({}), ColoredGeoSet({255, 254}), kOpaque, kOpaque, kOpaque});
  cases.push_back({"one alpha of 253", Shader({}), ColoredGeoSet({255, 253}), kOpaque, kBlended, kBlended});
  cases.push_back({"adding blend, whatever the texture",
                   Shader({UpdateBlend(kBlendFactorSrcAlpha, kBlendFactorOne)}, AlphaImage({255, 255})),
                   ColoredGeoSet({255}), kBlended, kOpaque, kBlended});
  // There is no image and the only alpha is 255, so the blended result can come from the blend
  // factors alone.
  cases.push_back({"source factor one", Shader({UpdateBlend(kBlendFactorOne, kBlendFactorZero)}), ColoredGeoSet({255}),
                   kBlended, kOpaque, kBlended});
  cases.push_back({"alpha blend leaves the image to decide",
                   Shader({UpdateBlend(kBlendFactorSrcAlpha, kBlendFactorOneMinusSrcAlpha)}, AlphaImage({255, 255})),
                   ColoredGeoSet({255}), kOpaque, kOpaque, kOpaque});
  cases.push_back({"cut-out image", Shader({}, AlphaImage({0, 255})), ColoredGeoSet({255}), kCutOut, kOpaque, kCutOut});
  // Without geometry the shader's setting passes straight to the shape, and the geometry column is
  // not checked.
  cases.push_back({"partial-alpha image", Shader({}, partial), nullptr, kBlended, kOpaque, kBlended});
  cases.push_back({"cut-out image over blended colours", Shader({}, AlphaImage({0, 255})), ColoredGeoSet({255, 100}),
                   kCutOut, kBlended, kBlended});
  for (Case& c : cases) {
    ZymPtr<XShape> shape = Shape(c.m_pShader, c.m_pGeometry);
    EXPECT_EQ(Run(shape.Get()), 0) << c.m_pWhat;
    // A shader whose setting differs from the shape's is replaced by a
    // variant; the original keeps the shader's own setting.
    EXPECT_EQ(Setting(c.m_pShader->GetFlags()), c.m_nShader) << c.m_pWhat;
    if (c.m_pGeometry) {
      EXPECT_EQ(Setting(c.m_pGeometry->GetFlags()), c.m_nGeometry) << c.m_pWhat;
    }
    EXPECT_EQ(Setting(shape->GetFlags()), c.m_nShape) << c.m_pWhat;
    // Read through the shape, because the shader may have been replaced. With one alpha of 253 the
    // original stays at 0 while the shape and its new shader are at 1.
    EXPECT_EQ(Setting(static_cast<XShader*>(shape->GetShader())->GetFlags()), c.m_nShape) << c.m_pWhat;
  }
  // The image's analysis is stored in its flags.
  EXPECT_EQ(partial->GetTransparencyMode(), kTransparencyModeTransparent);
}

// Float colours have no tolerance here, unlike byte colours. The same shape is run twice to show
// that the setting is worked out again from the current colours on each run.
TEST_F(UpdateTransparencyTest, ColourSetRules) {
  ZymPtr<XTriangleSet> geo = New<XTriangleSet>();
  ZymPtr<XColor4fSet> colors = New<XColor4fSet>();
  XColor4f* p = colors->GetColor().Edit(2);
  p[0] = XColor4f{1, 1, 1, 1.0f};
  p[1] = XColor4f{1, 1, 1, 1.0f};
  geo->SetColorSet(colors);
  ZymPtr<XShape> shape = Shape(Shader({}), geo);
  EXPECT_EQ(Run(shape.Get()), 0);
  EXPECT_EQ(Setting(geo->GetFlags()), kOpaque);
  // 0.999 is nearer to one than the byte value 254 (254 / 255 is about 0.996), yet it makes the
  // geo-set blended, whereas a byte 254 stays opaque.
  colors->GetColor().Edit(2)[1].a = 0.999f;
  EXPECT_EQ(Run(shape.Get()), 0);
  EXPECT_EQ(Setting(geo->GetFlags()), kBlended);
  EXPECT_EQ(Setting(shape->GetFlags()), kBlended);

  // An indexed geo-set is classified by the geo-set rule, indices or not.
  ZymPtr<XIndexedTriangleSet> indexed = New<XIndexedTriangleSet>();
  // The temporary geo-set goes away at the end of this statement; the colour set lives on through
  // the reference held by the indexed one. No indices are set.
  indexed->SetColorSet(ColoredGeoSet({12})->GetColorSet());
  ZymPtr<XShape> indexedShape = Shape(Shader({}), indexed);
  EXPECT_EQ(Run(indexedShape.Get()), 0);
  EXPECT_EQ(Setting(indexed->GetFlags()), kBlended);
  EXPECT_EQ(Setting(indexedShape->GetFlags()), kBlended);

  // The other bits of Flags are kept.
  ZymPtr<XTriangleSet> flagged = ColoredGeoSet({255});
  // 0x19 has bits 0, 3 and 4 set, and the blended setting adds bit 1, giving 0x1B. The opaque
  // colours must clear just that bit and bring the value back to 0x19.
  flagged->SetFlags(0x19 | (kBlended << 1));
  EXPECT_EQ(Run(Shape(Shader({}), flagged).Get()), 0);
  EXPECT_EQ(flagged->GetFlags(), 0x19u);
}

// Covers colours stored inside vertex records, where the vertex count and the amount of data may
// disagree.
TEST_F(UpdateTransparencyTest, InterleavedColours) {
  struct Case {
    ColorFormatEnum m_eFormat;
    std::vector<uint8_t> m_vertexData;
    uint32_t m_nVertices;
    uint32_t m_nExpected;
  };
  // Records of 8 bytes, the colour at offset 4.
  const std::vector<uint8_t> opaque4ub = {0, 0, 0, 0, 9, 9, 9, 255, 0, 0, 0, 0, 9, 9, 9, 255};
  // The second alpha is 254, which is blended here although a separate byte colour set accepts it
  // as opaque. With a vertex count of 1 that record is not reached and the result is opaque.
  const std::vector<uint8_t> almost4ub = {0, 0, 0, 0, 9, 9, 9, 255, 0, 0, 0, 0, 9, 9, 9, 254};
  // 16-bit little-endian colours with alpha in the top nibble.
  const std::vector<uint8_t> opaque4444 = {0, 0, 0, 0, 0x34, 0xF2, 0, 0, 0, 0, 0, 0, 0x00, 0xF0, 0, 0};
  // The second colour is bytes FF EF, read as 0xEFFF, so its alpha nibble is E, one below the full
  // F.
  const std::vector<uint8_t> partial4444 = {0, 0, 0, 0, 0x34, 0xF2, 0, 0, 0, 0, 0, 0, 0xFF, 0xEF, 0, 0};
  const Case cases[] = {
      {kColor4ub, opaque4ub, 2, kOpaque},
      {kColor4ub, almost4ub, 2, kBlended},
      // Only the records that fit in the data are read.
      {kColor4ub, almost4ub, 1, kOpaque},
      {kColor4ub, opaque4ub, 1000, kOpaque},
      {kColor4444, opaque4444, 2, kOpaque},
      {kColor4444, partial4444, 2, kBlended},
      {kColor4444, partial4444, 1000, kBlended},
      // Other formats are not looked into.
      {kColor4f, almost4ub, 2, kOpaque},
      {kColorInvalid, almost4ub, 2, kOpaque},
  };
  for (const Case& c : cases) {
    ZymPtr<XInterleavedGeoSet> geo = New<XInterleavedGeoSet>();
    // The colour of vertex i starts at byte i * 8 + 4, so the second one occupies bytes 12 to 15.
    // The data is 16 bytes long, so a count of 1000 still gives just two records to read.
    geo->SetColorFormat(c.m_eFormat)->SetStride(8)->SetColorOffset(4)->SetNumVertices(c.m_nVertices);
    uint8_t* p = geo->GetVertexData().Edit((uint32_t)c.m_vertexData.size());
    for (uint8_t b : c.m_vertexData) *p++ = b;
    ZymPtr<XShape> shape = Shape(Shader({}), geo);
    EXPECT_EQ(Run(shape.Get()), 0);
    EXPECT_EQ(Setting(geo->GetFlags()), c.m_nExpected) << c.m_eFormat << " " << c.m_nVertices;
    EXPECT_EQ(Setting(shape->GetFlags()), c.m_nExpected) << c.m_eFormat << " " << c.m_nVertices;
  }
}

// Opaque and blended shapes alternate on purpose. The third shape must return to the shared shader
// after a variant was made, and the fourth must find the existing variant instead of causing a
// second one.
TEST_F(UpdateTransparencyTest, ShapesSharingAShaderGetOneVariantPerSetting) {
  ZymPtr<XMaterial> material = New<XMaterial>();
  ZymPtr<XSimpleShader> shared = Shader({material});
  shared->SetName("Shared");
  ZymPtr<XGroup> root = New<XGroup>();
  // Add returns a raw pointer, which stays valid because the root keeps the shape.
  XShape* first = Add(root.Get(), Shape(shared, ColoredGeoSet({255})));
  XShape* blended = Add(root.Get(), Shape(shared, ColoredGeoSet({255, 7})));
  XShape* third = Add(root.Get(), Shape(shared, ColoredGeoSet({254})));
  XShape* blended2 = Add(root.Get(), Shape(shared, ColoredGeoSet({0})));
  EXPECT_EQ(Run(root.Get()), 0);

  EXPECT_EQ(first->GetShader(), shared.Get());
  EXPECT_EQ(third->GetShader(), shared.Get());
  XShader* variant = blended->GetShader();
  ASSERT_NE(variant, shared.Get());
  EXPECT_EQ(blended2->GetShader(), variant);
  EXPECT_EQ(Setting(shared->GetFlags()), kOpaque);
  EXPECT_EQ(Setting(variant->GetFlags()), kBlended);
  EXPECT_EQ(Setting(blended->GetFlags()), kBlended);
  EXPECT_EQ(Setting(first->GetFlags()), kOpaque);
  // The variant is a copy of the shader: same class, name and attributes.
  EXPECT_EQ(variant->GetClass(), &XSimpleShader::c_class);
  EXPECT_STREQ(variant->GetName().c_str(), "Shared");
  XSimpleShader* simple = static_cast<XSimpleShader*>(variant);
  // Fatal, because the next line indexes the array.
  ASSERT_EQ(simple->GetAttributes().GetCount(), 1u);
  // The same pointer is expected, so the variant shares its attributes with the original and a
  // later change to the material shows in both.
  EXPECT_EQ(simple->GetAttributes()[0], material.Get());
  // Only the shapes and the action hold the variant now (the action's
  // lists were emptied by Finish).
  EXPECT_EQ(variant->GetRefCount(), 2u);
}

// The three shapes combine to cut-out, blended and opaque in turn. Only the second differs from
// its shader and needs a variant.
TEST_F(UpdateTransparencyTest, CutOutShaderOverBlendedGeometry) {
  ZymPtr<XSimpleShader> cutOut = Shader({}, AlphaImage({0, 255, 255}));
  ZymPtr<XGroup> root = New<XGroup>();
  XShape* plain = Add(root.Get(), Shape(cutOut, ColoredGeoSet({255})));
  XShape* blended = Add(root.Get(), Shape(cutOut, ColoredGeoSet({50})));
  // Placed last, so that a setting left over from the blended shape before it would show up here.
  XShape* opaqueShape = Add(root.Get(), Shape(Shader({}), ColoredGeoSet({255})));
  EXPECT_EQ(Run(root.Get()), 0);
  EXPECT_EQ(plain->GetShader(), cutOut.Get());
  EXPECT_EQ(Setting(plain->GetFlags()), kCutOut);
  ASSERT_NE(blended->GetShader(), cutOut.Get());
  EXPECT_EQ(Setting(blended->GetShader()->GetFlags()), kBlended);
  EXPECT_EQ(Setting(blended->GetFlags()), kBlended);
  EXPECT_EQ(Setting(opaqueShape->GetFlags()), kOpaque);
}

// The font has no texture and is opaque by itself, while the alpha of 1 makes the shape blended,
// which forces a variant. Its class must match, so that code treating the shader as a texture font
// still works.
TEST_F(UpdateTransparencyTest, VariantsOfATextureFontKeepItsClass) {
  ZymPtr<XTexFont> font = New<XTexFont>();
  ZymPtr<XShape> shape = Shape(font, ColoredGeoSet({1}));
  EXPECT_EQ(Run(shape.Get()), 0);
  ASSERT_NE(shape->GetShader(), font.Get());
  EXPECT_EQ(shape->GetShader()->GetClass(), &XTexFont::c_class);
  EXPECT_EQ(Setting(shape->GetShader()->GetFlags()), kBlended);
}

TEST_F(UpdateTransparencyTest, ForceMakesEverythingReachedBlended) {
  EXPECT_FALSE(m_pAction->GetForceTransparency());
  ASSERT_EQ(m_pAction->SetForceTransparency(true), 0);
  EXPECT_TRUE(m_pAction->GetForceTransparency());
  ZymPtr<XGroup> root = New<XGroup>();
  ZymPtr<XSimpleShader> shader = Shader({}, AlphaImage({255}));
  // Image and colours are fully opaque, so without the flag every setting below would be 0.
  ZymPtr<XTriangleSet> geo = ColoredGeoSet({255});
  // Has no colour set at all, which shows that the flag does not depend on there being colours to
  // examine.
  ZymPtr<XTriangleSet> bare = New<XTriangleSet>();
  XShape* a = Add(root.Get(), Shape(shader, geo));
  XShape* b = Add(root.Get(), Shape(Shader({}), bare));
  EXPECT_EQ(Run(root.Get()), 0);
  for (XShape* s : {a, b}) {
    EXPECT_EQ(Setting(s->GetFlags()), kBlended);
    EXPECT_EQ(Setting(s->GetShader()->GetFlags()), kBlended);
  }
  // Shader and shape are both forced to blended, so they agree and no variant is made.
  EXPECT_EQ(a->GetShader(), shader.Get());
  EXPECT_EQ(Setting(geo->GetFlags()), kBlended);
  EXPECT_EQ(Setting(bare->GetFlags()), kBlended);
  // The force flag stays until changed.
  m_pAction->SetForceTransparency(false);
  // The same graph falls back to opaque, so forced settings left in the flags do not influence a
  // later run.
  EXPECT_EQ(Run(root.Get()), 0);
  EXPECT_EQ(Setting(a->GetFlags()), kOpaque);
}

TEST_F(UpdateTransparencyTest, ShapeWithoutShaderIsOpaqueAndItsGeometryUntouched) {
  ZymPtr<XTriangleSet> geo = ColoredGeoSet({0});
  // A marker the action would not produce here: visiting this geometry with alpha 0 would write
  // blended, so finding cut-out afterwards proves it was skipped.
  geo->SetFlags(kCutOut << 1);
  ZymPtr<XShape> shape = New<XShape>();
  // Starts as blended, so that the opaque result must have been written by the run.
  shape->SetFlags(kBlended << 1);
  shape->SetGeometry(geo);
  EXPECT_EQ(Run(shape.Get()), 0);
  EXPECT_EQ(Setting(shape->GetFlags()), kOpaque);
  EXPECT_EQ(Setting(geo->GetFlags()), kCutOut);
}

TEST_F(UpdateTransparencyTest, AnalysedImageAfterABlendedBlendModeIsNotLookedAtAgain) {
  // The image says cut-out in its flags, while its pixels are opaque: it is
  // not analysed again once the blend mode has made the result blended.
  ZymPtr<XImage> image = AlphaImage({255, 255});
  // Deliberately contradicts the pixels. If the first run analysed the image, this value would be
  // replaced by opaque.
  image->SetTransparencyMode(kTransparencyModeCutOut);
  ZymPtr<XSimpleShader> shader = Shader({UpdateBlend(kBlendFactorSrcAlpha, kBlendFactorOne)}, image);
  ZymPtr<XShape> shape = Shape(shader, ColoredGeoSet({255}));
  EXPECT_EQ(Run(shape.Get()), 0);
  EXPECT_EQ(Setting(shape->GetFlags()), kBlended);
  EXPECT_EQ(image->GetTransparencyMode(), kTransparencyModeCutOut);
  // Without the blend mode the image is analysed afresh.
  ZymPtr<XShape> other = Shape(Shader({}, image), ColoredGeoSet({255}));
  // The same image now has its stored mode overwritten from its pixels, which also decides the
  // shape.
  EXPECT_EQ(Run(other.Get()), 0);
  EXPECT_EQ(image->GetTransparencyMode(), kTransparencyModeOpaque);
  EXPECT_EQ(Setting(other->GetFlags()), kOpaque);
}

TEST_F(UpdateTransparencyTest, MultiTextureShaderAndFontsDecideForTheirShape) {
  // A multi-texture shader's result stands for the geometry too, which is
  // not visited.
  ZymPtr<XMultiTexShader> multi = New<XMultiTexShader>();
  // The blend mode makes this shader blended, and the shape takes that over although its vertex
  // alpha is 255. As both agree, the shader stays in place.
  multi->GetAttributes().Append(UpdateBlend(kBlendFactorSrcAlpha, kBlendFactorOne));
  ZymPtr<XTriangleSet> geo = ColoredGeoSet({255});
  ZymPtr<XShape> shape = Shape(multi, geo);
  EXPECT_EQ(Run(shape.Get()), 0);
  EXPECT_EQ(Setting(shape->GetFlags()), kBlended);
  EXPECT_EQ(shape->GetShader(), multi.Get());
  EXPECT_EQ(Setting(geo->GetFlags()), kOpaque);

  // A font: each page from its texture, the font from its last page; a
  // font is not a simple shader and gets no variant.
  ZymPtr<XMultiTexFont> font = New<XMultiTexFont>();
  ZymPtr<XMultiTexFontPage> cutPage = New<XMultiTexFontPage>();
  ZymPtr<XTextureMap> cutMap = New<XTextureMap>();
  cutMap->SetTexture(AlphaImage({0, 255}));
  cutPage->SetTexture(cutMap);
  ZymPtr<XMultiTexFontPage> opaquePage = New<XMultiTexFontPage>();
  ZymPtr<XTextureMap> opaqueMap = New<XTextureMap>();
  opaqueMap->SetTexture(AlphaImage({255}));
  opaquePage->SetTexture(opaqueMap);
  // The order matters: the last page decides for the font, so appending these two the other way
  // round would make the font opaque.
  font->GetFontPages().Append(opaquePage);
  font->GetFontPages().Append(cutPage);
  ZymPtr<XTriangleSet> blendedGeo = ColoredGeoSet({3});
  ZymPtr<XShape> text = Shape(font, blendedGeo);
  EXPECT_EQ(Run(text.Get()), 0);
  EXPECT_EQ(Setting(opaquePage->GetFlags()), kOpaque);
  EXPECT_EQ(Setting(cutPage->GetFlags()), kCutOut);
  EXPECT_EQ(Setting(font->GetFlags()), kCutOut);
  // The font remains cut-out while the blended geometry makes its shape blended. Shape and shader
  // may thus disagree for this kind of font, so the shape's flags must be read for the final
  // setting.
  EXPECT_EQ(Setting(text->GetFlags()), kBlended);
  EXPECT_EQ(text->GetShader(), font.Get());
}

TEST_F(UpdateTransparencyTest, EntersEveryChildOfEveryGroup) {
  // A child selector picking child 0 and a transform core: both shapes of
  // each are classified.
  ZymPtr<XGroup> root = New<XGroup>();
  XGroup* selector = Add(root.Get(), New<XGroup>());
  ZymPtr<XChildSelector> core = New<XChildSelector>();
  // The second child is not selected, so its blended result shows that the walk ignores the
  // selection.
  core->SetSelectedChild(0);
  selector->SetCore(core);
  XGroup* moved = Add(root.Get(), New<XGroup>());
  moved->SetCore(New<XTransform>());
  std::vector<XShape*> shapes;
  // Each shape gets its own shader and a vertex alpha of 9, so all four must end up blended, and
  // one that was not visited would still read 0.
  for (XGroup* g : {selector, moved})
    for (int i = 0; i < 2; ++i) shapes.push_back(Add(g, Shape(Shader({}), ColoredGeoSet({9}))));
  EXPECT_EQ(Run(root.Get()), 0);
  for (XShape* s : shapes) EXPECT_EQ(Setting(s->GetFlags()), kBlended);
}

// The context starts as null, and setting null is accepted and reported as success.
TEST_F(UpdateTransparencyTest, KeepsItsContext) {
  EXPECT_EQ(m_pAction->GetContext(), nullptr);
  EXPECT_EQ(m_pAction->SetContext(nullptr), 0);
  EXPECT_EQ(m_pAction->GetContext(), nullptr);
}

TEST(UpdateTransparencyDeathTest, AnInvalidShaderSettingStops) {
  // These tests do not use the fixture, and gtest runs suites whose names end in DeathTest before
  // the others, so the engine must be started here.
  StartActionEngine();
  // An image whose stored setting is 3 and which the analysis cannot read
  // gives its shader setting 3.
  ZymPtr<XImage> image = New<XImage>();
  image->SetFormat(kImageFormat_DXT1);
  // 0x6 sets bits 1 and 2, and (0x6 >> 1) & 3 is 3, one past cut-out. The setters used elsewhere
  // take named modes, so the raw flags are written instead.
  image->SetFlags(0x6);
  ZymPtr<XShape> shape = Shape(Shader({}, image), ColoredGeoSet({255}));
  ZymPtr<XUpdateTransparencyAction> action = New<XUpdateTransparencyAction>();
  // The statement runs in a child process, so the test process itself goes on. The text must match
  // the message printed on the way out.
  EXPECT_DEATH(action->Apply(shape.Get()), "transparency setting out of range");
}

TEST(UpdateTransparencyDeathTest, AFontPageNeedsATexture) {
  StartActionEngine();
  ZymPtr<XMultiTexFont> font = New<XMultiTexFont>();
  // The page is left without a texture map, which the action needs in order to classify it.
  font->GetFontPages().Append(New<XMultiTexFontPage>());
  // The geometry is null, so the stop can only come from handling the font.
  ZymPtr<XShape> shape = Shape(font, nullptr);
  ZymPtr<XUpdateTransparencyAction> action = New<XUpdateTransparencyAction>();
  EXPECT_DEATH(action->Apply(shape.Get()), "pStage != nullptr");
}

}  // namespace
