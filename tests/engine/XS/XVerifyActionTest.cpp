// The verify action: the exact text of its warnings and errors, the walk
// order in which they appear, what is not checked, the counters and the
// message buffer limit.
#include <cinttypes>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#include "GraphActionTestSupport.h"
#include "XBase/XMemoryStream.h"
#include "XS/XAlphaTest.h"
#include "XS/XAttribute.h"
#include "XS/XBlendModeGL.h"
#include "XS/XBone.h"
#include "XS/XShape.h"
#include "XS/XSimpleShader.h"
#include "XS/XSkin.h"
#include "XS/XSkinShape.h"
#include "XS/XTransform.h"
#include "XS/XTriangleSet.h"
#include "XS/XVerifyAction.h"

using namespace gatest;

namespace {

// The message texts, each with its own arguments.
std::string Hex(const void* p) {
  char text[32];
  std::snprintf(text, sizeof(text), "%08" PRIxPTR, reinterpret_cast<uintptr_t>(p));
  return text;
}
std::string NoGeometry(const char* pName, const void* p) {
  return std::string("Warning: No geometry attached to shape '") + pName + "' @ " + Hex(p) + "\n";
}
std::string NoShader(const char* pName, const void* p) {
  return std::string("Warning: No shader attached to shape '") + pName + "' @ " + Hex(p) + "\n";
}
std::string NoBones(const void* p) { return "Warning: no bones in XSkinShape node @ " + Hex(p) + "\n"; }
std::string DuplicateReference(const char* pField, const char* pClass, const void* p, int i, int j,
                               const char* pObjectClass, const void* pObject) {
  return std::string("ERROR: Duplicate reference at field '") + pField + "' of " + pClass + " container @ " + Hex(p) +
         "  ([" + std::to_string(i) + "] == [" + std::to_string(j) + "]) \n" +
         "       (Referenced object: " + pObjectClass + " container @ " + Hex(pObject) + ")\n";
}
std::string DuplicateType(const char* pKind, const char* pField, const char* pClass, const void* p, int i, int j,
                          const char* pClass1, const void* p1, const char* pClass2, const void* p2) {
  return std::string("ERROR: Duplicate instances of ") + pKind + " type at field '" + pField + "' of " + pClass +
         " container @ " + Hex(p) + "  ([" + std::to_string(i) + "] == [" + std::to_string(j) + "]) \n" +
         "       (Referenced Object1: " + pClass1 + " container @ " + Hex(p1) + ")\n" +
         "       (Referenced Object2: " + pClass2 + " container @ " + Hex(p2) + ")\n";
}

class VerifyActionTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { StartActionEngine(); }

  void SetUp() override {
    m_pVerify = CreateByClass<IXVerifyAction, &IID_IXVerifyAction>(CLSID_XVerifyAction);
    ASSERT_NE(m_pVerify.Get(), nullptr);
    m_pStream = ZymCreateMemoryStream(false);
    ASSERT_EQ(m_pVerify->SetStream(m_pStream), 0);
    EXPECT_EQ(m_pVerify->GetStream(), m_pStream.Get());
  }

  // Applies the action to the root and returns what it wrote.
  std::string Verify(XContainer* pRoot) {
    size_t before = Written().size();
    EXPECT_EQ(m_pVerify->Apply(pRoot), 0);
    EXPECT_EQ(m_pVerify->GetErrorCount(), 0u);
    EXPECT_EQ(m_pVerify->GetWarningCount(), 0u);
    return Written().substr(before);
  }

  std::string Written() {
    XStreamStats stats = {};
    m_pStream->Stat(&stats);
    XMemoryMappedFileData map = {};
    m_pStream->GetMapData(&map);
    if (stats.m_nSize == 0) return std::string();
    return std::string(static_cast<const char*>(map.m_pData), stats.m_nSize);
  }

  // A shape with geometry and shader, which produces no message.
  static ZymPtr<XShape> CompleteShape(const char* pName) {
    ZymPtr<XShape> shape = Named<XShape>(pName);
    shape->SetGeometry(New<XTriangleSet>());
    shape->SetShader(New<XSimpleShader>());
    return shape;
  }

  ZymIfPtr<IXVerifyAction, &IID_IXVerifyAction> m_pVerify;
  ZymPtr<IXMemoryMappedStream> m_pStream;
};

TEST_F(VerifyActionTest, WritesTheMessagesInWalkOrder) {
  // Root (interior node): [bare, G, bare, skinned]
  //   bare: a shape with neither geometry nor shader, listed twice
  //   G: a group listing one complete shape twice (groups are not checked)
  //   skinned: a skinned shape without bones whose shader lists the
  //     attributes [blendA, blendB, blendA, alpha]
  ZymPtr<XInteriorNode> root = Named<XInteriorNode>("Root");
  ZymPtr<XShape> bare = Named<XShape>("Bare");
  ZymPtr<XGroup> group = Named<XGroup>("G");
  ZymPtr<XShape> complete = CompleteShape("Complete");
  group->GetChildren().Append(complete);
  group->GetChildren().Append(complete);
  ZymPtr<XSkinShape> skinned = Named<XSkinShape>("Skinned");
  skinned->SetGeometry(New<XTriangleSet>());
  ZymPtr<XSimpleShader> shader = New<XSimpleShader>();
  ZymPtr<XBlendModeGL> blendA = New<XBlendModeGL>();
  ZymPtr<XBlendModeGL> blendB = New<XBlendModeGL>();
  ZymPtr<XAlphaTest> alpha = New<XAlphaTest>();
  shader->GetAttributes().Append(blendA);
  shader->GetAttributes().Append(blendB);
  shader->GetAttributes().Append(blendA);
  shader->GetAttributes().Append(alpha);
  skinned->SetShader(shader);
  root->GetChildren().Append(bare);
  root->GetChildren().Append(group);
  root->GetChildren().Append(bare);
  root->GetChildren().Append(skinned);

  const std::string expected =
      DuplicateReference("Children", "XInteriorNode", root.Get(), 0, 2, "XShape", bare.Get()) +
      NoGeometry("Bare", bare.Get()) + NoShader("Bare", bare.Get()) + NoGeometry("Bare", bare.Get()) +
      NoShader("Bare", bare.Get()) + NoBones(skinned.Get()) +
      DuplicateReference("Attributes", "XSimpleShader", shader.Get(), 0, 2, "XBlendModeGL", blendA.Get()) +
      DuplicateType("same", "Attributes", "XSimpleShader", shader.Get(), 0, 1, "XBlendModeGL", blendA.Get(),
                    "XBlendModeGL", blendB.Get()) +
      DuplicateType("same", "Attributes", "XSimpleShader", shader.Get(), 0, 2, "XBlendModeGL", blendA.Get(),
                    "XBlendModeGL", blendA.Get()) +
      DuplicateType("same", "Attributes", "XSimpleShader", shader.Get(), 1, 2, "XBlendModeGL", blendB.Get(),
                    "XBlendModeGL", blendA.Get());
  EXPECT_EQ(Verify(root.Get()), expected);
  // Verifying changes nothing: a second walk writes the same again.
  EXPECT_EQ(Verify(root.Get()), expected);
}

TEST_F(VerifyActionTest, ShapeWarnings) {
  struct Case {
    bool m_bGeometry;
    bool m_bShader;
  };
  for (const Case& c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
    ZymPtr<XShape> shape = Named<XShape>("S");
    if (c.m_bGeometry) shape->SetGeometry(New<XTriangleSet>());
    if (c.m_bShader) shape->SetShader(New<XSimpleShader>());
    std::string expected;
    if (!c.m_bGeometry) expected += NoGeometry("S", shape.Get());
    if (!c.m_bShader) expected += NoShader("S", shape.Get());
    EXPECT_EQ(Verify(shape.Get()), expected) << c.m_bGeometry << c.m_bShader;
  }
  // A skinned shape with a bone has no bone warning, but still the shape's.
  ZymPtr<XSkinShape> skinned = Named<XSkinShape>("");
  skinned->GetBones().Append(New<XBone>());
  EXPECT_EQ(Verify(skinned.Get()), NoGeometry("", skinned.Get()) + NoShader("", skinned.Get()));
}

TEST_F(VerifyActionTest, DerivedAttributeClassesAreReportedUnrelatedOnesAreNot) {
  ZymPtr<XSimpleShader> shader = New<XSimpleShader>();
  ZymPtr<XAttribute> base = New<XAttribute>();
  ZymPtr<XBlendModeGL> blend = New<XBlendModeGL>();
  ZymPtr<XAlphaTest> alpha = New<XAlphaTest>();
  shader->GetAttributes().Append(blend);
  shader->GetAttributes().Append(alpha);
  shader->GetAttributes().Append(base);
  // blend and alpha are unrelated; each derives from the plain attribute.
  const std::string expected = DuplicateType("derived", "Attributes", "XSimpleShader", shader.Get(), 0, 2,
                                             "XBlendModeGL", blend.Get(), "XAttribute", base.Get()) +
                               DuplicateType("derived", "Attributes", "XSimpleShader", shader.Get(), 1, 2, "XAlphaTest",
                                             alpha.Get(), "XAttribute", base.Get());
  EXPECT_EQ(Verify(shader.Get()), expected);
}

TEST_F(VerifyActionTest, ChecksOnlyPlainInteriorNodesAndWalksCoresAndSkins) {
  // A skin is checked as an interior node; a bone as well. A group is not,
  // but its core walks its children, whose shapes are checked.
  ZymPtr<XGroup> root = New<XGroup>();
  root->SetCore(New<XTransform>());
  ZymPtr<XSkin> skin = Named<XSkin>("Skin");
  ZymPtr<XBone> bone = Named<XBone>("Bone");
  ZymPtr<XShape> bare = Named<XShape>("Bare");
  skin->SetSkeleton(bone);
  skin->GetChildren().Append(bare);
  skin->GetChildren().Append(bare);
  root->GetChildren().Append(skin);
  root->GetChildren().Append(skin);
  const std::string once = DuplicateReference("Children", "XSkin", skin.Get(), 0, 1, "XShape", bare.Get()) +
                           NoGeometry("Bare", bare.Get()) + NoShader("Bare", bare.Get()) +
                           NoGeometry("Bare", bare.Get()) + NoShader("Bare", bare.Get());
  EXPECT_EQ(Verify(root.Get()), once + once);
}

TEST_F(VerifyActionTest, EmptyAndCleanGraphsWriteNothing) {
  ZymPtr<XInteriorNode> root = New<XInteriorNode>();
  EXPECT_EQ(Verify(root.Get()), "");
  root->GetChildren().Append(CompleteShape("A"));
  root->GetChildren().Append(CompleteShape("B"));
  EXPECT_EQ(Verify(root.Get()), "");
  // Containers that are not nodes are not looked into.
  ZymPtr<XSimpleShader> shader = New<XSimpleShader>();
  EXPECT_EQ(Verify(shader.Get()), "");
}

TEST_F(VerifyActionTest, LongMessagesAreCutToTheBuffer) {
  std::string name(3000, 'n');
  ZymPtr<XShape> shape = Named<XShape>(name.c_str());
  shape->SetShader(New<XSimpleShader>());
  std::string written = Verify(shape.Get());
  ASSERT_EQ(written.size(), XVerifyAction::kMessageBufferSize - 1);
  EXPECT_EQ(written, NoGeometry(name.c_str(), shape.Get()).substr(0, XVerifyAction::kMessageBufferSize - 1));
}

TEST(VerifyActionDeathTest, AMessageWithoutStreamIsAnInvariantViolation) {
  StartActionEngine();
  ZymPtr<XVerifyAction> verify = New<XVerifyAction>();
  ZymPtr<XShape> shape = New<XShape>();
  EXPECT_DEATH(verify->Apply(shape.Get()), "m_pStream");
  // A walk with nothing to report needs no stream.
  ZymPtr<XInteriorNode> node = New<XInteriorNode>();
  EXPECT_EQ(verify->Apply(node.Get()), 0);
}

}  // namespace
