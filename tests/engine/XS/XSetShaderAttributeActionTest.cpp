// The shader-attribute action: one attribute put into every simple shader
// of a graph, in place of one of its kind or appended.
#include <gtest/gtest.h>

#include "GraphActionTestSupport.h"
#include "XS/XAlphaTest.h"
#include "XS/XBlendModeGL.h"
#include "XS/XMaterial.h"
#include "XS/XMultiTexShader.h"
#include "XS/XSetShaderAttributeAction.h"
#include "XS/XShape.h"
#include "XS/XSimpleShader.h"
#include "XS/XTexFont.h"
#include "XS/XTransform.h"
#include "XS/XTriangleSet.h"

using namespace gatest;

namespace {

class SetShaderAttributeTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { StartActionEngine(); }
};

TEST_F(SetShaderAttributeTest, ReplacesOrAppendsInEverySimpleShader) {
  auto action =
      CreateByClass<IXSetShaderAttributeAction, &IID_IXSetShaderAttributeAction>(CLSID_XSetShaderAttributeAction);
  ASSERT_NE(action.Get(), nullptr);

  // root (group with a transform core)
  //   shape1: simple shader [material, old blend]
  //   inner (group)
  //     shape2: texture font []
  //     shape3: multi-texture shader [alpha]
  ZymPtr<XGroup> root = New<XGroup>();
  root->SetCore(New<XTransform>());
  ZymPtr<XMaterial> material = New<XMaterial>();
  ZymPtr<XBlendModeGL> oldBlend = New<XBlendModeGL>();
  ZymPtr<XSimpleShader> simple = New<XSimpleShader>();
  simple->GetAttributes().Append(material);
  simple->GetAttributes().Append(oldBlend);
  ZymPtr<XShape> shape1 = New<XShape>();
  shape1->SetShader(simple);
  shape1->SetGeometry(New<XTriangleSet>());
  root->GetChildren().Append(shape1);
  XGroup* inner = Add(root.Get(), New<XGroup>());
  ZymPtr<XTexFont> font = New<XTexFont>();
  ZymPtr<XShape> shape2 = New<XShape>();
  shape2->SetShader(font);
  inner->GetChildren().Append(shape2);
  ZymPtr<XMultiTexShader> multi = New<XMultiTexShader>();
  ZymPtr<XAlphaTest> alpha = New<XAlphaTest>();
  multi->GetAttributes().Append(alpha);
  ZymPtr<XShape> shape3 = New<XShape>();
  shape3->SetShader(multi);
  inner->GetChildren().Append(shape3);

  ZymPtr<XBlendModeGL> blend = New<XBlendModeGL>();
  ASSERT_EQ(action->SetAttribute(blend), 0);
  EXPECT_EQ(action->Apply(root.Get()), 0);

  ASSERT_EQ(simple->GetAttributes().GetCount(), 2u);
  EXPECT_EQ(simple->GetAttributes()[0], material.Get());
  EXPECT_EQ(simple->GetAttributes()[1], blend.Get());
  ASSERT_EQ(font->GetAttributes().GetCount(), 1u);
  EXPECT_EQ(font->GetAttributes()[0], blend.Get());
  // A multi-texture shader is not a simple shader.
  ASSERT_EQ(multi->GetAttributes().GetCount(), 1u);
  EXPECT_EQ(multi->GetAttributes()[0], alpha.Get());
  // The old attribute is released; the new one is shared.
  EXPECT_EQ(oldBlend->GetRefCount(), 1u);
  EXPECT_EQ(blend->GetRefCount(), 4u);

  // Applied again, the same attribute stays once.
  EXPECT_EQ(action->Apply(root.Get()), 0);
  EXPECT_EQ(simple->GetAttributes().GetCount(), 2u);
  EXPECT_EQ(font->GetAttributes().GetCount(), 1u);
  EXPECT_EQ(blend->GetRefCount(), 4u);
}

TEST(SetShaderAttributeDeathTest, AShaderNeedsAnAttributeToSet) {
  StartActionEngine();
  ZymPtr<XSetShaderAttributeAction> action = New<XSetShaderAttributeAction>();
  // No shader reached: nothing needed.
  ZymPtr<XGroup> root = New<XGroup>();
  EXPECT_EQ(action->Apply(root.Get()), 0);
  ZymPtr<XShape> shape = New<XShape>();
  shape->SetShader(New<XSimpleShader>());
  EXPECT_DEATH(action->Apply(shape.Get()), "pAttribute != nullptr");
}

}  // namespace
