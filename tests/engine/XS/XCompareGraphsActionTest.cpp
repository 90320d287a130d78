// The compare action: a graph against its binary-archive copy and its deep
// clone in each mode, the differences it finds (class, value, count, null
// reference, deep field), transient fields, cycles, and the shortcut for
// disabled render-state tests.
#include <gtest/gtest.h>

#include "GraphBuildTestSupport.h"
#include "XBase/Vezed.h"
#include "XS/XMaterial.h"

using namespace graphbuild;

namespace {

// Compares the subject with the reference in the mode.
int32_t Compare(XContainer* pSubject, XContainer* pReference, uint32_t mode = kComparisonModeDeep) {
  Start();
  // Each call gets a new action, so no mode, reference graph or result carries over from an
  // earlier comparison.
  ZymPtr<XCompareGraphsAction> pAction(ZymCreate<XCompareGraphsAction>());
  // The cast admits numbers without a named mode: the tests pass 2 and 7 to reach the behaviour
  // shared by the other modes.
  pAction->SetComparisonMode((ComparisonModeEnum)mode);
  pAction->SetComparisonGraph(pReference);
  // The return value is the verdict: 0 when the graphs are equal, 1 when they differ.
  return pAction->Apply(pSubject);
}

// Scope "all" copies what the nodes refer to as well, which is why mode 2 later finds the cores to
// be different objects. A failed clone is recorded with EXPECT because ASSERT needs a function
// returning void. The returned pointer is built before the clone action goes out of scope.
ZymPtr<XContainer> DeepClone(XContainer* pRoot) {
  ZymPtr<XCloneAction> pClone(ZymCreate<XCloneAction>());
  pClone->SetScope(kCloneScopeAll);
  EXPECT_EQ(0, pClone->Apply(pRoot));
  return ZymPtr<XContainer>(pClone->GetClone());
}

TEST(XCompareGraphsAction, RegisteredWithItsMethodTable) {
  Start();
  EXPECT_EQ(sgcore::GuidFromText("0970CDCA-E0E8-4EC2-964B-FBFE2B9BDD1F"), CLSID_XCompareGraphsAction);
  EXPECT_EQ(kCategory_Action, XCompareGraphsAction::c_class.GetCategory());
  EXPECT_EQ(&XAction::c_class, XCompareGraphsAction::c_class.GetBase());
  // Creation by CLSID and interface goes through the registration, which the ZymCreate call in
  // Compare does not show to work.
  ZymIfPtr<IXCompareGraphsAction, &IID_IXCompareGraphsAction> pAction(
      ZymInternalCreateInstance(CLSID_XCompareGraphsAction));
  ASSERT_NE(nullptr, pAction.Get());
  EXPECT_EQ(kComparisonModeDeep, pAction->GetComparisonMode());
  // The table is indexed by class id. Ordinary containers share one method, while the three
  // render-state tests have their own because being disabled can make them equal despite different
  // fields.
  ZymActionMethod* pMethods = pAction->GetDispatchTable()->GetMethodTable();
  EXPECT_EQ(&ZymCompareGraphContainer, pMethods[XShape::c_class.GetId()]);
  EXPECT_EQ(&ZymCompareGraphContainer, pMethods[XMaterial::c_class.GetId()]);
  EXPECT_EQ(&ZymCompareGraphAlphaTest, pMethods[XAlphaTest::c_class.GetId()]);
  EXPECT_EQ(&ZymCompareGraphDepthTest, pMethods[XDepthTest::c_class.GetId()]);
  EXPECT_EQ(&ZymCompareGraphStencilTest, pMethods[XStencilTest::c_class.GetId()]);
}

TEST(XCompareGraphsAction, GraphReadBackFromABinaryArchiveComparesEqual) {
  Graph g = Build();
  ZymPtr<XContainer> pRead = sgcore::ReadBinary(sgcore::WriteBinary(g.root.Get()));
  ASSERT_NE(nullptr, pRead.Get());
  // Without this check a reader that handed back the same object would pass the equality tests
  // below trivially.
  ASSERT_NE(g.root.Get(), pRead.Get());
  // Both directions are tested, since the action walks the subject against the reference and
  // either role could be treated differently.
  EXPECT_EQ(0, Compare(pRead.Get(), g.root.Get()));
  EXPECT_EQ(0, Compare(g.root.Get(), pRead.Get()));
  // Every reference is another object: mode 1 tells them apart.
  EXPECT_EQ(1, Compare(pRead.Get(), g.root.Get(), kComparisonModeIdentical));

  // A value deep inside the read graph makes them differ.
  XGroup* pRoot = static_cast<XGroup*>(pRead.Get());
  // The path to the changed value crosses a child array, the single shader reference and an
  // attribute array, so deep mode must follow both kinds of reference. The unchecked casts rely on
  // Build placing a shape at child 1 and an alpha test at attribute 0.
  XShape* pB = static_cast<XShape*>(Child(pRoot, 1));
  XSimpleShader* pShader = static_cast<XSimpleShader*>(pB->GetShader());
  static_cast<XAlphaTest*>(pShader->GetAttributes()[0])->SetRefValue(0.75f);
  EXPECT_EQ(1, Compare(pRead.Get(), g.root.Get()));
  EXPECT_EQ(1, Compare(g.root.Get(), pRead.Get()));
}

TEST(XCompareGraphsAction, DeepCloneIsEqualInModeZeroAndUnequalInModeOne) {
  Graph g = Build();
  ZymPtr<XContainer> pCopy = DeepClone(g.root.Get());
  EXPECT_EQ(0, Compare(pCopy.Get(), g.root.Get(), kComparisonModeDeep));
  EXPECT_EQ(1, Compare(pCopy.Get(), g.root.Get(), kComparisonModeIdentical));
  // Any other mode needs identical single references: the copied cores
  // differ.
  EXPECT_EQ(1, Compare(pCopy.Get(), g.root.Get(), 2));
  // A graph compared with itself is equal in every mode.
  for (uint32_t mode : {0u, 1u, 2u, 7u}) EXPECT_EQ(0, Compare(g.root.Get(), g.root.Get(), mode)) << mode;
}

TEST(XCompareGraphsAction, OtherModesRecurseIntoArraysButNotSingleReferences) {
  Start();
  // Two groups whose children are distinct but equal shapes that share
  // their geometry.
  ZymPtr<XTriangleSet> pGeometry(ZymCreate<XTriangleSet>());
  ZymPtr<XGroup> pA(ZymCreate<XGroup>()), pB(ZymCreate<XGroup>());
  for (XGroup* pGroup : {pA.Get(), pB.Get()}) {
    ZymPtr<XShape> pShape(ZymCreate<XShape>());
    // The shared geometry is what lets mode 2 succeed: it enters the child arrays, compares the
    // two distinct shapes, and finds the same geometry pointer in both. Mode 1 already fails at
    // the distinct children.
    pShape->SetGeometry(pGeometry.Get());
    pShape->SetSortKey(3);
    pGroup->GetChildren().Append(pShape.Get());
  }
  EXPECT_EQ(0, Compare(pA.Get(), pB.Get(), 2));
  EXPECT_EQ(0, Compare(pA.Get(), pB.Get(), kComparisonModeDeep));
  EXPECT_EQ(1, Compare(pA.Get(), pB.Get(), kComparisonModeIdentical));
  // Equal but distinct geometries: only mode 0 accepts them.
  ZymPtr<XTriangleSet> pOther(ZymCreate<XTriangleSet>());
  static_cast<XShape*>(Child(pB.Get(), 0))->SetGeometry(pOther.Get());
  EXPECT_EQ(1, Compare(pA.Get(), pB.Get(), 2));
  EXPECT_EQ(0, Compare(pA.Get(), pB.Get(), kComparisonModeDeep));
}

TEST(XCompareGraphsAction, FindsEachKindOfDifference) {
  struct Case {
    const char* m_pName;
    // Lambdas without captures convert to this plain function pointer, so a change can reach only
    // the graph passed to it.
    void (*m_pChange)(Graph& g);
  };
  const Case cases[] = {
      {"a name", [](Graph& g) { g.a->SetName("A"); }},
      {"a core's translation",
       [](Graph& g) {
         g.transform->SetTranslate(XVector3{1.5f, -2.0f, 3.0f});
       }},
      {"a child count", [](Graph& g) { g.left->GetChildren().Append(g.b.Get()); }},
      {"a coordinate", [](Graph& g) { g.coords->GetCoord().Edit(3)[2].z = 0.0f; }},
      {"a coordinate count", [](Graph& g) { g.coords->GetCoord().Edit(2); }},
      {"a null core", [](Graph& g) { g.left->SetCore(nullptr); }},
      {"a null child", [](Graph& g) { g.root->GetChildren().Set(1, nullptr); }},
      {"a child of another class",
       [](Graph& g) {
         // The child count stays the same, so the difference lies in the object at index 1 and not
         // in the array's length.
         ZymPtr<XGroup> p(ZymCreate<XGroup>());
         g.root->GetChildren().Set(1, p.Get());
       }},
      {"an attribute of another class",
       [](Graph& g) {
         ZymPtr<XStencilTest> p(ZymCreate<XStencilTest>());
         g.shader->GetAttributes().Set(1, p.Get());
       }},
      {"a depth range", [](Graph& g) { g.depth->SetFarZ(0.5f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    // Both graphs are rebuilt for each case, so changes do not add up. The equality check before
    // the change proves that the change alone causes the difference.
    Graph reference = Build();
    Graph subject = Build();
    EXPECT_EQ(0, Compare(subject.root.Get(), reference.root.Get()));
    c.m_pChange(subject);
    EXPECT_EQ(1, Compare(subject.root.Get(), reference.root.Get()));
    // Swapping the roles puts the null reference, or the longer array, once in the subject and
    // once in the reference.
    EXPECT_EQ(1, Compare(reference.root.Get(), subject.root.Get()));
  }
}

TEST(XCompareGraphsAction, PersistentFlagsAloneDoNotMakeADifference) {
  Graph reference = Build(), subject = Build();
  // The flag is OR-ed in to keep those already set. Alpha tests are the exception to flags not
  // mattering: there the constant flag decides whether the disabled shortcut applies.
  subject.b->SetContainerFlags((uint8_t)(subject.b->GetContainerFlags() | kContainerFlag_Inactive));
  EXPECT_EQ(0, Compare(subject.root.Get(), reference.root.Get()));
}

TEST(XCompareGraphsAction, TransientFieldsAreSkipped) {
  Start();
  ZymPtr<XIndexSet> pA(ZymCreate<XIndexSet>()), pB(ZymCreate<XIndexSet>());
  pA->SetIndexAPIHandle(5);
  pB->SetIndexAPIHandle(6);
  EXPECT_EQ(0, Compare(pA.Get(), pB.Get()));
  // This is the control: the same pair differs once its index data does, so the 0 above does not
  // come from skipping the whole set.
  pA->GetIndex().Edit(1)[0] = 9;
  EXPECT_EQ(1, Compare(pA.Get(), pB.Get()));
}

TEST(XCompareGraphsAction, GraphsWithCyclesCompareWithoutEndlessRecursion) {
  Start();
  auto makeCycle = [](XVector3 translate) {
    ZymPtr<XGroup> pOuter(ZymCreate<XGroup>()), pInner(ZymCreate<XGroup>());
    ZymPtr<XTransform> pCore(ZymCreate<XTransform>());
    pCore->SetTranslate(translate);
    ZymUpdateTransform(pCore.Get());
    pInner->SetCore(pCore.Get());
    pOuter->GetChildren().Append(pInner.Get());
    // This closes the loop: outer holds inner and inner holds outer. Each keeps the other alive
    // until breakCycle removes the inner group's reference.
    pInner->GetChildren().Append(pOuter.Get());
    return pOuter;
  };
  auto breakCycle = [](XGroup* pOuter) { static_cast<XGroup*>(Child(pOuter, 0))->GetChildren().Remove(0, 1); };
  ZymPtr<XGroup> pA = makeCycle(XVector3{1, 2, 3});
  ZymPtr<XGroup> pB = makeCycle(XVector3{1, 2, 3});
  // Only z differs, 4 against 3, and it sits in the inner group's core. The comparison must
  // therefore stop at the repeated outer group without missing what lies on the way.
  ZymPtr<XGroup> pC = makeCycle(XVector3{1, 2, 4});
  EXPECT_EQ(0, Compare(pA.Get(), pB.Get()));
  EXPECT_EQ(1, Compare(pA.Get(), pC.Get()));
  ZymPtr<XContainer> pCopy = DeepClone(pA.Get());
  EXPECT_EQ(0, Compare(pCopy.Get(), pA.Get()));
  // The clone has a cycle of its own, so it must be broken too; otherwise its groups would outlive
  // the test.
  for (XGroup* p : {pA.Get(), pB.Get(), pC.Get(), static_cast<XGroup*>(pCopy.Get())}) breakCycle(p);
}

TEST(XCompareGraphsAction, WithoutAComparisonGraphNothingIsCompared) {
  Start();
  ZymPtr<XCompareGraphsAction> pAction(ZymCreate<XCompareGraphsAction>());
  ZymPtr<XShape> pShape(ZymCreate<XShape>());
  // Compare cannot be used here because it sets a reference graph. The error code is distinct from
  // both verdicts, so a forgotten reference does not pass for "equal".
  EXPECT_EQ(ZYM_E_POINTER, pAction->Apply(pShape.Get()));
}

// ---- Render-state tests

ZymPtr<XAlphaTest> Alpha(bool bEnable, float refValue, bool bConstant) {
  ZymPtr<XAlphaTest> p(ZymCreate<XAlphaTest>());
  p->SetEnable(bEnable);
  p->SetRefValue(refValue);
  if (bConstant) p->SetContainerFlags((uint8_t)(p->GetContainerFlags() | kContainerFlag_Constant));
  return p;
}

TEST(XCompareGraphsAction, DisabledAlphaTestsAreEqualOnlyWhenBothAreConstant) {
  Start();
  struct Case {
    // A is the subject and B the reference. A's reference value is fixed at 0.5, so m_refB alone
    // decides whether the values match.
    bool m_bEnableA, m_bConstantA, m_bEnableB, m_bConstantB;
    float m_refB;
    int32_t m_nExpected;
  };
  const Case cases[] = {
      {false, true, false, true, 0.9f, 0},    // both disabled and constant
      {false, false, false, true, 0.9f, 1},   // subject not constant: fields differ
      {false, true, false, false, 0.9f, 1},   // reference not constant
      {false, false, false, false, 0.5f, 0},  // equal fields anyway
      {false, true, true, true, 0.9f, 1},     // reference enabled
      {true, true, true, true, 0.9f, 1},      // both enabled
      {true, true, true, true, 0.5f, 0},
  };
  for (const Case& c : cases) {
    ZymPtr<XAlphaTest> pA = Alpha(c.m_bEnableA, 0.5f, c.m_bConstantA);
    ZymPtr<XAlphaTest> pB = Alpha(c.m_bEnableB, c.m_refB, c.m_bConstantB);
    // In the first row 0.5 meets 0.9 and the result is still 0, because both tests are disabled
    // and constant. Clearing either constant flag brings back the field comparison and gives 1.
    EXPECT_EQ(c.m_nExpected, Compare(pA.Get(), pB.Get()))
        << c.m_bEnableA << c.m_bConstantA << c.m_bEnableB << c.m_bConstantB << " " << c.m_refB;
  }
}

TEST(XCompareGraphsAction, DisabledDepthAndStencilTestsAreEqualWhateverTheirFields) {
  Start();
  ZymPtr<XDepthTest> pA(ZymCreate<XDepthTest>()), pB(ZymCreate<XDepthTest>());
  // Each object gets one changed field, so the pair differs in both near depth and compare
  // function.
  pA->SetNearZ(0.1f);
  pB->SetCompareFunction(kCompareFunctionGreater);
  // Enabled (the default): the fields decide.
  EXPECT_EQ(1, Compare(pA.Get(), pB.Get()));
  pA->SetEnable(false);
  // One disabled side is not enough for the shortcut; both must be off.
  EXPECT_EQ(1, Compare(pA.Get(), pB.Get()));
  pB->SetEnable(false);
  EXPECT_EQ(0, Compare(pA.Get(), pB.Get()));
  // Unlike alpha tests, depth tests need no constant flag: the result is 0 both before and after
  // it is set on one side.
  pB->SetContainerFlags((uint8_t)(pB->GetContainerFlags() | kContainerFlag_Constant));
  EXPECT_EQ(0, Compare(pA.Get(), pB.Get()));

  ZymPtr<XStencilTest> pS(ZymCreate<XStencilTest>()), pT(ZymCreate<XStencilTest>());
  pS->SetRefValue(3);
  pT->SetTestMask(0x0F);
  // Stencil tests start out disabled, so reference value 3 and mask 0x0F are ignored without any
  // call to SetEnable.
  EXPECT_EQ(0, Compare(pS.Get(), pT.Get()));
  pT->SetEnable(true);
  EXPECT_EQ(1, Compare(pS.Get(), pT.Get()));
  pS->SetEnable(true);
  EXPECT_EQ(1, Compare(pS.Get(), pT.Get()));
  // A disabled test matched with another class is compared as a container.
  ZymPtr<XAlphaTest> pAlpha = Alpha(false, 0.5f, true);
  // Both objects are disabled and the alpha test is constant, yet the shortcut does not reach
  // across classes, so the class difference gives 1.
  EXPECT_EQ(1, Compare(pA.Get(), pAlpha.Get()));
}

}  // namespace
