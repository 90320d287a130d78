// The attribute optimiser: pruning by class and by equal instance, sharing
// of equal constant attributes through the scene resource manager, and the
// transparency set-up's attributes shared the same way.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "SceneClassTestSupport.h"
#include "XBase/Vezed.h"
#include "XS/XAlphaTest.h"
#include "XS/XBlendModeGL.h"
#include "XS/XCompareGraphsAction.h"
#include "XS/XDepthTest.h"
#include "XS/XGroup.h"
#include "XS/XInitTransparencyAction.h"
#include "XS/XOptimizeAttributesAction.h"
#include "XS/XResourceManager.h"
#include "XS/XSUnit.h"
#include "XS/XShape.h"
#include "XS/XSimpleShader.h"
#include "XS/XZBufferWriteEnable.h"
#include "engine/XBase/LogTestSupport.h"

namespace {

using OptimizePtr = ZymIfPtr<IXOptimizeAttributesAction, &IID_IXOptimizeAttributesAction>;

// Tests build attributes, shaders and sometimes a group of shapes, run an optimise action over
// them, then compare what each shader's list holds by pointer and in order, so a replaced, dropped
// or moved attribute shows. Reference counts show whether a removed attribute was really let go.
// The resource manager is flushed before and after each test, because attributes shared in one
// test would otherwise be found as equal ones in the next.
class OptimizeAttributesTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    sgtest::StartEngine({&XSimpleShader::c_class, &XShape::c_class, &XGroup::c_class, &XAlphaTest::c_class,
                         &XDepthTest::c_class, &XBlendModeGL::c_class, &XZBufferWriteEnable::c_class,
                         &XOptimizeAttributesAction::c_class, &XCompareGraphsAction::c_class,
                         &XInitTransparencyAction::c_class, &XResourceManager::c_class});
  }
  void SetUp() override { ZymGetVezed()->FlushSingleton(CLSID_XResourceManager); }
  // Runs after the test body has returned, so the body's smart pointers to actions, shaders and
  // attributes are already released and cannot be what holds the manager.
  void TearDown() override {
    // Nothing keeps the manager once an apply has finished.
    EXPECT_NE(1, ZymGetVezed()->FlushSingleton(CLSID_XResourceManager));
  }

  static OptimizePtr NewOptimizeAction() {
    return OptimizePtr(ZymInternalCreateInstance(CLSID_XOptimizeAttributesAction));
  }
  // The downcast is valid because the tests pass only pointers that came from NewOptimizeAction.
  // It reaches OptimizeShader and GetPruneInstanceCount on the implementation class.
  static XOptimizeAttributesAction* Impl(IXOptimizeAttributesAction* p) {
    return static_cast<XOptimizeAttributesAction*>(p);
  }
  // Two calls with the same arguments give separate but equal instances, which is what sharing and
  // instance pruning are tested with.
  static ZymPtr<XAlphaTest> AlphaTest(float ref, bool bConstant) {
    ZymPtr<XAlphaTest> p(ZymCreate<XAlphaTest>());
    p->SetEnable(true);
    p->SetRefValue(ref);
    // The constant bit is OR-ed in so that flags the attribute already has are kept.
    if (bConstant) p->SetContainerFlags((uint8_t)(p->GetContainerFlags() | kContainerFlag_Constant));
    return p;
  }
  static ZymPtr<XDepthTest> DepthTest(bool bConstant) {
    ZymPtr<XDepthTest> p(ZymCreate<XDepthTest>());
    p->SetEnable(true);
    if (bConstant) p->SetContainerFlags((uint8_t)(p->GetContainerFlags() | kContainerFlag_Constant));
    return p;
  }
  // Attributes are appended in list order, and the same pointer may be given twice.
  static ZymPtr<XSimpleShader> Shader(std::initializer_list<XAttribute*> attributes) {
    ZymPtr<XSimpleShader> p = sgtest::Create<XSimpleShader>();
    for (XAttribute* a : attributes) p->GetAttributes().Append(a);
    return p;
  }
  // Copies raw pointers without taking references; use the result only while the shader or a local
  // still holds the attributes.
  static std::vector<XAttribute*> Attributes(XSimpleShader* p) {
    std::vector<XAttribute*> v;
    for (uint32_t i = 0; i < p->GetAttributes().GetCount(); ++i) v.push_back(p->GetAttributes()[i]);
    return v;
  }
  // A group of shapes, one per shader.
  static ZymPtr<XGroup> Scene(std::initializer_list<XSimpleShader*> shaders) {
    ZymPtr<XGroup> pGroup = sgtest::Create<XGroup>();
    for (XSimpleShader* pShader : shaders) {
      ZymPtr<XShape> pShape = sgtest::Create<XShape>();
      pShape->SetShader(pShader);
      pGroup->GetChildren().Append(pShape.Get());
    }
    return pGroup;
  }
};

TEST_F(OptimizeAttributesTest, EqualConstantAttributesBecomeOneInstance) {
  // The reference values decide equality here: 0.5 twice should merge, while 0.25 must stay
  // separate although it is constant and of the same class.
  ZymPtr<XAlphaTest> a1 = AlphaTest(0.5f, true), a2 = AlphaTest(0.5f, true), other = AlphaTest(0.25f, true);
  ZymPtr<XAlphaTest> loose1 = AlphaTest(0.75f, false), loose2 = AlphaTest(0.75f, false);
  ZymPtr<XDepthTest> d1 = DepthTest(true), d2 = DepthTest(true);
  ZymPtr<XSimpleShader> s1 = Shader({a1, d1, loose1});
  ZymPtr<XSimpleShader> s2 = Shader({d2, a2, other, loose2});
  ZymPtr<XGroup> pScene = Scene({s1, s2});

  OptimizePtr pAction = NewOptimizeAction();
  ASSERT_TRUE(pAction);
  EXPECT_EQ(0, pAction->Apply(pScene));
  // The first shader is unchanged because its attributes are met first and so become the shared
  // instances.
  EXPECT_EQ((std::vector<XAttribute*>{a1, d1, loose1}), Attributes(s1));
  // Equal constant ones are replaced by the first seen; non-constant ones
  // stay their own.
  EXPECT_EQ((std::vector<XAttribute*>{d1, a1, other, loose2}), Attributes(s2));
  // The one reference left is the local pointer's: the shader gave up its own, and the manager
  // kept none of the duplicate.
  EXPECT_EQ(1u, a2->GetRefCount());

  // Marking everything constant shares the loose ones too.
  pAction->SetMakeAllConstFlag(true);
  EXPECT_EQ(0, pAction->Apply(pScene));
  // The second pass swaps loose2 for loose1, both 0.75, at the same position; the entries shared
  // by the first pass stay as they were.
  EXPECT_EQ((std::vector<XAttribute*>{d1, a1, other, loose1}), Attributes(s2));
  EXPECT_TRUE(loose2->GetContainerFlags() & kContainerFlag_Constant);
}

TEST_F(OptimizeAttributesTest, PruneClassesRemoveTheirAttributesAndDerivedOnes) {
  ZymPtr<XAlphaTest> a = AlphaTest(0.5f, false);
  ZymPtr<XDepthTest> d = DepthTest(false);
  ZymPtr<XBlendModeGL> b(ZymCreate<XBlendModeGL>());
  // The alpha test is listed twice, so pruning must take out both entries and leave the depth test
  // and blend mode in order.
  ZymPtr<XSimpleShader> s = Shader({a, d, b, a});
  // This shader stays outside the scene and is later passed to Apply as the root itself.
  ZymPtr<XSimpleShader> all = Shader({a, d, b});
  ZymPtr<XGroup> pScene = Scene({s});

  OptimizePtr pAction = NewOptimizeAction();
  EXPECT_EQ(ZYM_OK, pAction->AddPruneClass(&XAlphaTest::c_class));
  EXPECT_EQ(0, pAction->Apply(pScene));
  EXPECT_EQ((std::vector<XAttribute*>{d, b}), Attributes(s));

  // The base class covers every attribute.
  OptimizePtr pAll = NewOptimizeAction();
  pAll->AddPruneClass(&XAttribute::c_class);
  pAll->Apply(all);
  EXPECT_TRUE(Attributes(all).empty());
  // Both shaders held the alpha test, one of them twice; a count of one proves that all three
  // references were released.
  EXPECT_EQ(1u, a->GetRefCount());
}

TEST_F(OptimizeAttributesTest, PruneInstancesRemoveEqualAttributes) {
  OptimizePtr pAction = NewOptimizeAction();
  // Null is refused as a prune instance but accepted as a draw action.
  EXPECT_EQ(ZYM_E_INVALIDARG, pAction->AddPruneInstance(nullptr));
  EXPECT_EQ(ZYM_OK, pAction->SetDrawAction(nullptr));

  // A prune instance whose class is already pruned is kept, with a warning.
  pAction->AddPruneClass(&XBlendModeGL::c_class);
  ZymPtr<XBlendModeGL> pBlend(ZymCreate<XBlendModeGL>());
  {
    StdoutCapture capture;
    EXPECT_EQ(ZYM_OK, pAction->AddPruneInstance(pBlend));
    EXPECT_NE(
        std::string::npos,
        capture.Take().find("Adding prune instance to prune list, but the type is already in the prune class list!"));
  }
  EXPECT_EQ(1u, Impl(pAction)->GetPruneInstanceCount());

  // Start empties the prune instances: an apply does not use those added
  // before it.
  ZymPtr<XAlphaTest> pattern = AlphaTest(0.5f, false);
  pAction->AddPruneInstance(pattern);
  ZymPtr<XAlphaTest> equal = AlphaTest(0.5f, false), different = AlphaTest(0.3f, false);
  ZymPtr<XDepthTest> d = DepthTest(false);
  ZymPtr<XSimpleShader> s = Shader({equal, d, different, equal});
  pAction->Apply(s);
  EXPECT_EQ(0u, Impl(pAction)->GetPruneInstanceCount());
  // Had the pattern survived Start, both 0.5 entries would be gone and two attributes would
  // remain.
  EXPECT_EQ(4u, Attributes(s).size());

  // Added during a pass, they remove every equal attribute; the others keep
  // their order.
  ASSERT_EQ(0, pAction->Start(s));
  // This has to follow Start, which would otherwise empty the list again.
  pAction->AddPruneInstance(pattern);
  Impl(pAction)->OptimizeShader(s);
  pAction->Finish(s);
  // Both entries of the equal 0.5 attribute go; the depth test and the 0.3 alpha test do not match
  // the pattern.
  EXPECT_EQ((std::vector<XAttribute*>{d, different}), Attributes(s));
}

TEST_F(OptimizeAttributesTest, ManyPrunedAttributesAreAllRemoved) {
  // More than a small fixed list could hold: 300 attributes, every other
  // one pruned.
  ZymPtr<XSimpleShader> s = sgtest::Create<XSimpleShader>();
  std::vector<ZymPtr<XAttribute>> kept;
  for (int i = 0; i < 300; ++i) {
    // Odd positions get an alpha test to prune and even ones a depth test to keep, so 150 of each
    // alternate and every removal shifts the entries behind it.
    if (i % 2) {
      ZymPtr<XAlphaTest> p = AlphaTest(0.5f, false);
      s->GetAttributes().Append(p.Get());
    } else {
      ZymPtr<XDepthTest> p = DepthTest(false);
      p->SetCompareFunction((CompareFunction)(i % 8));
      s->GetAttributes().Append(p.Get());
      // Holds its own reference, so the expected pointers stay valid even if the shader wrongly
      // dropped one.
      kept.emplace_back(p.Get());
    }
  }
  OptimizePtr pAction = NewOptimizeAction();
  pAction->AddPruneClass(&XAlphaTest::c_class);
  pAction->Apply(s);
  // Fatal on a mismatch, since the loop below indexes the shader's list by the expected count.
  ASSERT_EQ(kept.size(), s->GetAttributes().GetCount());
  for (uint32_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i].Get(), s->GetAttributes()[i]) << i;
}

TEST_F(OptimizeAttributesTest, TransparencySetUpsShareTheirAttributes) {
  ZymPtr<XInitTransparencyAction> a(
      ZymFromPrimaryInterface<XInitTransparencyAction>(ZymInternalCreateInstance(CLSID_XInitTransparencyAction)));
  ZymPtr<XInitTransparencyAction> b(
      ZymFromPrimaryInterface<XInitTransparencyAction>(ZymInternalCreateInstance(CLSID_XInitTransparencyAction)));
  // Each set-up makes its attributes separately, so equal pointers mean that both got them through
  // the manager.
  EXPECT_EQ(a->GetBlend(), b->GetBlend());
  EXPECT_EQ(a->GetNoBlend(), b->GetNoBlend());
  EXPECT_EQ(a->GetNoDepthWrite(), b->GetNoDepthWrite());
  EXPECT_EQ(a->GetSoftAlphaTest(), b->GetSoftAlphaTest());
  EXPECT_EQ(a->GetHardAlphaTest(), b->GetHardAlphaTest());
  EXPECT_NE(a->GetBlend(), a->GetNoBlend());
  EXPECT_NE(a->GetSoftAlphaTest(), a->GetHardAlphaTest());
  // The manager's list holds each once.
  XResourceManager* pManager = ZymGetSingleton<XResourceManager>();
  EXPECT_EQ(5u, pManager->GetSharedAttributeCount());
  // Adding an attribute that is already shared hands back the instance in the list.
  EXPECT_EQ(a->GetBlend(), pManager->AddSharedAttribute(b->GetBlend()));
  // Both set-ups must go before the unforced flush, which leaves entries that something else still
  // holds.
  a = nullptr;
  b = nullptr;
  pManager->Flush(false);
  EXPECT_EQ(0u, pManager->GetSharedAttributeCount());
}

}  // namespace
