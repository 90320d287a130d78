// Transparency set-up of simple shaders: the mode taken from the shader or
// from the image of its first texture stage, the attributes added for each
// mode, additive blends, and the shared attribute instances.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "SceneClassTestSupport.h"
#include "XS/XAlphaTest.h"
#include "XS/XBlendModeGL.h"
#include "XS/XGroup.h"
#include "XS/XImage.h"
#include "XS/XInitTransparencyAction.h"
#include "XS/XShape.h"
#include "XS/XSimpleShader.h"
#include "XS/XTextureMap.h"
#include "XS/XZBufferWriteEnable.h"

using namespace sgtest;

namespace {

// Makes the action through its class descriptor's _CreateInstance and converts the primary
// interface that comes back to the concrete type. Calling this in each test keeps a test from
// depending on an action that another one has already applied.
ZymPtr<XInitTransparencyAction> NewTransparencyAction() {
  return ZymPtr<XInitTransparencyAction>(
      ZymFromPrimaryInterface<XInitTransparencyAction>(XInitTransparencyAction::c_class._CreateInstance()));
}

// Sets just the two factors and leaves the other properties of the new object at their defaults,
// so the rows that use it differ in nothing else.
ZymPtr<XBlendModeGL> Blend(BlendFactor source, BlendFactor dest) {
  ZymPtr<XBlendModeGL> blend = Create<XBlendModeGL>();
  blend->SetSourceFactor(source);
  blend->SetDestFactor(dest);
  return blend;
}

// A shader of the given mode with the given attributes and, when the image
// mode is not negative, a texture map whose image has that mode.
ZymPtr<XSimpleShader> Shader(uint32_t mode, std::initializer_list<XAttribute*> attributes, int imageMode = -1) {
  ZymPtr<XSimpleShader> shader = Create<XSimpleShader>();
  // The mode sits in bits 1 and 2. Bits 0 and 8 are set as markers, so a test can tell whether the
  // action disturbs its neighbours when it rewrites the mode: mode 2 gives 0x105, and 0x101 must
  // survive.
  shader->SetFlags(0x1 | (mode << 1) | 0x100);
  for (XAttribute* p : attributes) shader->GetAttributes().Append(p);
  // A negative mode means no texture stage at all, which is a different case from an image whose
  // mode is 0.
  if (imageMode >= 0) {
    ZymPtr<XImage> image = Create<XImage>();
    image->SetTransparencyMode((TransparencyModeEnum)imageMode);
    ZymPtr<XTextureMap> map = Create<XTextureMap>();
    map->SetTexture(image);
    shader->GetTextureStages().Append(map.Get());
  }
  return shader;
}

// The attributes of a shader, named after the action's own ones; others
// by their position in the list given when the shader was made ("own").
std::vector<std::string> Attributes(XSimpleShader* pShader, XInitTransparencyAction* a) {
  std::vector<std::string> names;
  for (uint32_t i = 0; i < pShader->GetAttributes().GetCount(); ++i) {
    XAttribute* p = pShader->GetAttributes()[i];
    // Attributes are recognised by address, not by content: a separate blend object with the same
    // factors as the action's own still counts as "own". The names come out in list order, so
    // comparing them checks the order of insertion too.
    if (p == a->GetBlend())
      names.push_back("blend");
    else if (p == a->GetNoBlend())
      names.push_back("no blend");
    else if (p == a->GetNoDepthWrite())
      names.push_back("no depth write");
    else if (p == a->GetSoftAlphaTest())
      names.push_back("soft alpha test");
    else if (p == a->GetHardAlphaTest())
      names.push_back("hard alpha test");
    else
      names.push_back("own");
  }
  return names;
}

class InitTransparencyTest : public testing::Test {
 protected:
  // gtest runs this once, before the first test of the suite. The list holds the action and the
  // classes of the attributes that its getters return.
  static void SetUpTestSuite() {
    StartEngine({&XInitTransparencyAction::c_class, &XAlphaTest::c_class, &XBlendModeGL::c_class,
                 &XZBufferWriteEnable::c_class});
  }
};

TEST_F(InitTransparencyTest, TheActionsAttributes) {
  ZymPtr<XInitTransparencyAction> a = NewTransparencyAction();
  // Weights the source by its alpha and the destination by the rest: at alpha 0.25 a pixel becomes
  // one quarter source and three quarters destination.
  EXPECT_EQ(kBlendFactorSrcAlpha, a->GetBlend()->GetSourceFactor());
  EXPECT_EQ(kBlendFactorOneMinusSrcAlpha, a->GetBlend()->GetDestFactor());
  // Factors one and zero replace the destination outright, which is the same as not blending.
  EXPECT_EQ(kBlendFactorOne, a->GetNoBlend()->GetSourceFactor());
  EXPECT_EQ(kBlendFactorZero, a->GetNoBlend()->GetDestFactor());
  // Masking first means just the inactive bit is compared, so other container flags may change
  // without breaking the test. The real blend must have the same bit clear.
  EXPECT_EQ(kContainerFlag_Inactive, a->GetNoBlend()->GetContainerFlags() & kContainerFlag_Inactive);
  EXPECT_EQ(0, a->GetBlend()->GetContainerFlags() & kContainerFlag_Inactive);
  EXPECT_FALSE(a->GetNoDepthWrite()->GetEnable());
  EXPECT_TRUE(a->GetSoftAlphaTest()->GetEnable());
  // The comparison is strict: an alpha of 0.1 fails and 0.2 passes, so faint fragments still get
  // through to be blended.
  EXPECT_EQ(kCompareFunctionGreater, a->GetSoftAlphaTest()->GetCompareFunction());
  EXPECT_FLOAT_EQ(0.1f, a->GetSoftAlphaTest()->GetRefValue());
  EXPECT_TRUE(a->GetHardAlphaTest()->GetEnable());
  // With a reference of 1.0 and alpha limited to the range 0 to 1, just fully opaque fragments
  // pass.
  EXPECT_EQ(kCompareFunctionGreaterEqual, a->GetHardAlphaTest()->GetCompareFunction());
  EXPECT_FLOAT_EQ(1.0f, a->GetHardAlphaTest()->GetRefValue());
}

TEST_F(InitTransparencyTest, ModesAndTheAttributesTheyAdd) {
  struct Case {
    const char* m_pName;
    uint32_t m_nShaderMode;
    // Owning pointers keep each row's attributes alive while the table exists, whatever the shader
    // does with them.
    std::vector<ZymPtr<XAttribute>> m_attributes;
    // Passed on to Shader, where -1 stands for no texture.
    int m_nImageMode;
    std::vector<std::string> m_expected;
    uint32_t m_nExpectedMode;
  };
  // A destination factor of one is what sets this blend apart from the ordinary one below. In the
  // table, each row that has it ends in mode 1 without depth writes, whatever mode it started in.
  auto additive = [] { return ZymPtr<XAttribute>(Blend(kBlendFactorSrcAlpha, kBlendFactorOne).Get()); };
  auto ordinary = [] { return ZymPtr<XAttribute>(Blend(kBlendFactorOne, kBlendFactorOneMinusSrcAlpha).Get()); };
  auto alphaTest = [] { return ZymPtr<XAttribute>(Create<XAlphaTest>().Get()); };
  // An opaque shader takes the mode of its image, so 0 with image mode 1 becomes 1 and gains both
  // blend attributes. Mode 3 with image mode 1 stays 3, so there the image is not consulted. An
  // attribute the shader already has is not doubled: a present blend suppresses "blend" and "no
  // blend", and a present alpha test suppresses the hard one.
  const Case cases[] = {
      {"opaque shader, blended image", 0, {}, 1, {"blend", "no depth write"}, 1},
      {"opaque shader, opaque image", 0, {}, 0, {}, 0},
      {"opaque shader, no texture", 0, {}, -1, {}, 0},
      {"opaque shader, alpha-tested image", 0, {ordinary()}, 2, {"own", "hard alpha test"}, 2},
      {"opaque shader, additive blend", 0, {additive()}, 0, {"own", "no depth write"}, 1},
      {"blended shader keeps its blend", 1, {ordinary()}, -1, {"own", "no depth write"}, 1},
      {"alpha-tested, additive blend", 2, {additive()}, -1, {"own", "soft alpha test", "no depth write"}, 1},
      {"alpha-tested, ordinary blend", 2, {ordinary()}, -1, {"own", "hard alpha test"}, 2},
      {"alpha-tested, no blend", 2, {}, -1, {"hard alpha test", "no blend"}, 2},
      {"alpha-tested, has a test", 2, {alphaTest()}, -1, {"own"}, 2},
      {"carried through", 3, {ordinary()}, 1, {"own"}, 3},
      {"carried through, additive", 3, {additive()}, -1, {"own", "no depth write"}, 1},
  };
  ZymPtr<XInitTransparencyAction> a = NewTransparencyAction();
  for (const Case& c : cases) {
    ZymPtr<XSimpleShader> shader = Shader(c.m_nShaderMode, {}, c.m_nImageMode);
    // Appended before Apply, which is why "own" comes first in the expected lists.
    for (const ZymPtr<XAttribute>& p : c.m_attributes) shader->GetAttributes().Append(p.Get());
    EXPECT_EQ(0, a->Apply(shader)) << c.m_pName;
    EXPECT_EQ(c.m_expected, Attributes(shader, a)) << c.m_pName;
    // Shifting out bit 0 and masking two bits recovers the mode: flags of 0x103 give 1.
    EXPECT_EQ(c.m_nExpectedMode, (shader->GetFlags() >> 1) & 3) << c.m_pName;
    // The other bits of the flags are left as they were.
    EXPECT_EQ(0x101u, shader->GetFlags() & ~0x6u) << c.m_pName;
  }
}

TEST_F(InitTransparencyTest, ShadersThroughAGraphShareTheAttributes) {
  // The two shaders reach blending by different routes, the first through its image and the second
  // through its own mode, yet both must end up with the same pair of attributes.
  ZymPtr<XSimpleShader> s1 = Shader(0, {}, 1);
  ZymPtr<XSimpleShader> s2 = Shader(1, {});
  ZymPtr<XShape> shape1 = Create<XShape>();
  shape1->SetShader(s1);
  ZymPtr<XShape> shape2 = Create<XShape>();
  shape2->SetShader(s2);
  ZymPtr<XGroup> root = Create<XGroup>();
  root->GetChildren().Append(shape1.Get());
  root->GetChildren().Append(shape2.Get());

  ZymPtr<XInitTransparencyAction> a = NewTransparencyAction();
  // Applied to the root alone, so both shaders have to be reached through the group and its
  // shapes.
  EXPECT_EQ(0, a->Apply(root));
  // These counts are fatal checks because the loop below indexes both lists up to 1.
  ASSERT_EQ(2u, s1->GetAttributes().GetCount());
  ASSERT_EQ(2u, s2->GetAttributes().GetCount());
  // Compares addresses: both shaders hold the very same instances, so editing one of these
  // attributes later would alter every shader that shares it.
  for (uint32_t i = 0; i < 2; ++i) EXPECT_EQ(s1->GetAttributes()[i], s2->GetAttributes()[i]);
  EXPECT_EQ(a->GetBlend(), s1->GetAttributes()[0]);
  EXPECT_EQ(1u, (s1->GetFlags() >> 1) & 3);
  // Applying again changes nothing.
  EXPECT_EQ(0, a->Apply(root));
  // By the second pass the shader is already in mode 1 and carries the action's blend and depth
  // attributes, so a repeated run must recognise them instead of appending another pair.
  EXPECT_EQ(2u, s1->GetAttributes().GetCount());
  EXPECT_EQ(1u, (s1->GetFlags() >> 1) & 3);
}

}  // namespace
