// The clone action: what each scope copies and what it shares, exclusion
// classes and the predicate, shared containers and cycles, reuse of one
// action, and its registration.
#include <gtest/gtest.h>
#include <vector>

#include "GraphBuildTestSupport.h"
#include "XBase/Vezed.h"

using namespace graphbuild;

namespace {

// The scope stays set on the action from one Apply to the next, so a test calls SetScope again
// only to change it.
ZymPtr<XCloneAction> NewCloneAction(CloneScope scope) {
  Start();
  ZymPtr<XCloneAction> p(ZymCreate<XCloneAction>());
  p->SetScope(scope);
  return p;
}

TEST(XCloneAction, RegisteredAsAnActionWithOneMethodForEveryContainer) {
  Start();
  EXPECT_EQ(sgcore::GuidFromText("0BBA6F55-A5FA-4849-8DB7-307C12CB4159"), CLSID_XCloneAction);
  EXPECT_EQ(kCategory_Action, XCloneAction::c_class.GetCategory());
  EXPECT_EQ(&XAction::c_class, XCloneAction::c_class.GetBase());
  ZymIfPtr<IXCloneAction, &IID_IXCloneAction> pAction(ZymInternalCreateInstance(CLSID_XCloneAction));
  ASSERT_NE(nullptr, pAction.Get());
  void* pv = nullptr;
  ASSERT_EQ(ZYM_OK, pAction->QueryInterface(IID_IXGraphFilterAction, &pv));
  // QueryInterface handed out a reference of its own, which has to be given back here; pAction
  // keeps the object alive for the checks below.
  static_cast<IUnknown*>(pv)->Release();
  EXPECT_EQ(kCloneScopeRoot, pAction->GetScope());
  EXPECT_EQ(nullptr, pAction->GetClone());
  ZymActionMethod* pMethods = pAction->GetDispatchTable()->GetMethodTable();
  // The casts give the braced list a single element type. The method table is indexed by class id,
  // and the sample mixes the base class, two node classes, an attribute and a coordinate set to
  // show that one function serves them all.
  for (ZymClass* c : {(ZymClass*)&XContainer::c_class, (ZymClass*)&XGroup::c_class, (ZymClass*)&XShape::c_class,
                      (ZymClass*)&XAlphaTest::c_class, (ZymClass*)&XCoord3fSet::c_class})
    EXPECT_EQ(&ZymCloneContainer, pMethods[c->GetId()]) << c->GetName();
}

TEST(XCloneAction, ScopeZeroCopiesTheRootAndSharesItsChildren) {
  Graph g = Build();
  ZymPtr<XCloneAction> pAction = NewCloneAction(kCloneScopeRoot);
  ASSERT_EQ(0, pAction->Apply(g.left.Get()));
  // GetClone lends the pointer: the action holds the reference. A test that needs the clone beyond
  // the next Apply must put it in a ZymPtr.
  XGroup* pCopy = static_cast<XGroup*>(pAction->GetClone());
  ASSERT_NE(nullptr, pCopy);
  EXPECT_NE(g.left.Get(), pCopy);
  EXPECT_EQ(&XGroup::c_class, pCopy->GetClass());
  EXPECT_STREQ("left", pCopy->GetName().c_str());
  // One more child to show that the arrays are the same children.
  g.left->GetChildren().Append(g.b.Get());
  // The first copy has its own child array, filled before b was appended, so the source is cloned
  // again. This Apply also drops the action's reference to the first clone, which is why pCopy is
  // fetched anew before it is used.
  ASSERT_EQ(0, pAction->Apply(g.left.Get()));
  pCopy = static_cast<XGroup*>(pAction->GetClone());
  ASSERT_EQ(2u, pCopy->GetChildren().GetCount());
  EXPECT_EQ(g.a.Get(), Child(pCopy, 0));
  EXPECT_EQ(g.b.Get(), Child(pCopy, 1));
  // The core is not a child, yet scope 0 shares it in the same way.
  EXPECT_EQ(g.switchCore.Get(), pCopy->GetCore());
}

TEST(XCloneAction, ScopeOneCopiesNodesAndCoresAndSharesTheRest) {
  Graph g = Build();
  ZymPtr<XCloneAction> pAction = NewCloneAction(kCloneScopeNodes);
  ASSERT_EQ(0, pAction->Apply(g.root.Get()));
  XGroup* pRoot = static_cast<XGroup*>(pAction->GetClone());
  ASSERT_NE(nullptr, pRoot);
  EXPECT_NE(g.root.Get(), pRoot);
  // The cores are copied with their values.
  XTransform* pTransform = static_cast<XTransform*>(pRoot->GetCore());
  ASSERT_NE(nullptr, pTransform);
  EXPECT_NE(g.transform.Get(), pTransform);
  // One component of the translation and one of the scale stand for the copied values. Both 1.5
  // and 0.5 are exact in a float, so plain equality is enough.
  EXPECT_EQ(1.5f, pTransform->GetTranslate().x);
  EXPECT_EQ(0.5f, pTransform->GetScale().z);
  XGroup* pLeft = static_cast<XGroup*>(Child(pRoot, 0));
  EXPECT_NE(g.left.Get(), pLeft);
  EXPECT_NE(g.switchCore.Get(), pLeft->GetCore());
  // Shapes are not interior nodes: shared.
  EXPECT_EQ(g.a.Get(), Child(pLeft, 0));
  // This shape hangs directly under the root and the other one under the copied left group: both
  // are shared, so the class decides and not the depth.
  EXPECT_EQ(g.b.Get(), Child(pRoot, 1));
  // The source is untouched.
  EXPECT_EQ(g.left.Get(), Child(g.root.Get(), 0));
  // Copying the core must not redirect the source root to the new transform.
  EXPECT_EQ(g.transform.Get(), g.root->GetCore());
}

TEST(XCloneAction, ScopeTwoCopiesEverythingAndKeepsSharing) {
  Graph g = Build();
  ZymPtr<XCloneAction> pAction = NewCloneAction(kCloneScopeAll);
  ASSERT_EQ(0, pAction->Apply(g.root.Get()));
  // The ZymPtr takes a second reference, so the copy no longer depends on the action alone.
  ZymPtr<XContainer> pRoot = pAction->GetClone();
  std::string where;
  EXPECT_TRUE(sgcore::SameGraph(g.root.Get(), pRoot.Get(), &where)) << where;
  XGroup* pCopy = static_cast<XGroup*>(pRoot.Get());
  XShape* pA = static_cast<XShape*>(Child(static_cast<XGroup*>(Child(pCopy, 0)), 0));
  XShape* pB = static_cast<XShape*>(Child(pCopy, 1));
  EXPECT_NE(g.a.Get(), pA);
  EXPECT_NE(g.b.Get(), pB);
  // The two shapes share one new geometry, one new coordinate set and one
  // new shader with new attributes.
  ASSERT_NE(nullptr, pA->GetGeometry());
  EXPECT_NE(g.geometry.Get(), pA->GetGeometry());
  // The geometry is reached twice, through a and through b. The second visit has to find the copy
  // made by the first, or each shape would end up with its own.
  EXPECT_EQ(pA->GetGeometry(), pB->GetGeometry());
  XGeoSet* pGeometry = static_cast<XGeoSet*>(pA->GetGeometry());
  EXPECT_NE(g.coords.Get(), pGeometry->GetCoordSet());
  EXPECT_EQ(pA->GetShader(), pB->GetShader());
  EXPECT_NE(g.shader.Get(), pA->GetShader());
  XSimpleShader* pShader = static_cast<XSimpleShader*>(pA->GetShader());
  ASSERT_EQ(2u, pShader->GetAttributes().GetCount());
  EXPECT_NE(g.alpha.Get(), pShader->GetAttributes()[0]);
  // Nothing of the copy is reachable from the source.
  EXPECT_EQ(g.geometry.Get(), g.b->GetGeometry());
  EXPECT_EQ(g.alpha.Get(), g.shader->GetAttributes()[0]);
}

// The outer group holds the inner one, and the inner one holds the outer group and itself. The
// walk ends only if a group's copy can be found while its children are still being copied:
// reaching outer again from inner then yields the copy already begun.
TEST(XCloneAction, CycleResolvesToTheCopyOfTheAncestor) {
  Start();
  ZymPtr<XGroup> pOuter(ZymCreate<XGroup>());
  ZymPtr<XGroup> pInner(ZymCreate<XGroup>());
  pOuter->GetChildren().Append(pInner.Get());
  pInner->GetChildren().Append(pOuter.Get());
  pInner->GetChildren().Append(pInner.Get());
  ZymPtr<XCloneAction> pAction = NewCloneAction(kCloneScopeAll);
  ASSERT_EQ(0, pAction->Apply(pOuter.Get()));
  ZymPtr<XGroup> pOuterCopy(static_cast<XGroup*>(pAction->GetClone()));
  ASSERT_NE(pOuter.Get(), pOuterCopy.Get());
  XGroup* pInnerCopy = static_cast<XGroup*>(Child(pOuterCopy.Get(), 0));
  ASSERT_NE(pInner.Get(), pInnerCopy);
  EXPECT_EQ(pOuterCopy.Get(), Child(pInnerCopy, 0));
  EXPECT_EQ(pInnerCopy, Child(pInnerCopy, 1));
  // Break the reference cycles so the groups can go.
  pInner->GetChildren().Remove(0, 2);
  // The copies form the same two cycles. Emptying the inner copy breaks both, since the outer copy
  // then refers to a group that refers to nothing.
  pInnerCopy->GetChildren().Remove(0, 2);
}

TEST(XCloneAction, ExclusionClassesAndTheirSubclassesAreShared) {
  Graph g = Build();
  ZymPtr<XCloneAction> pAction = NewCloneAction(kCloneScopeAll);
  // XSimpleShader derives from XShader; XAttribute is reached only through
  // the shader.
  pAction->AddExclusionClass(&XShader::c_class);
  // The coordinate set lies below a geometry that is copied, so the new geometry must point at the
  // old set.
  pAction->AddExclusionClass(&XCoordSet::c_class);
  ASSERT_EQ(0, pAction->Apply(g.root.Get()));
  XShape* pB = static_cast<XShape*>(Child(static_cast<XGroup*>(pAction->GetClone()), 1));
  EXPECT_EQ(g.shader.Get(), pB->GetShader());
  EXPECT_NE(g.geometry.Get(), pB->GetGeometry());
  EXPECT_EQ(g.coords.Get(), static_cast<XGeoSet*>(pB->GetGeometry())->GetCoordSet());
  // Reset forgets them.
  pAction->Reset();
  // Reset leaves the scope in force: with kCloneScopeRoot, b and its shader would still be the
  // source's own.
  ASSERT_EQ(0, pAction->Apply(g.root.Get()));
  pB = static_cast<XShape*>(Child(static_cast<XGroup*>(pAction->GetClone()), 1));
  EXPECT_NE(g.shader.Get(), pB->GetShader());
}

// The predicate answers for every container but in scope 0; its second
// argument is the verdict of the scope and the exclusion classes.
struct PredicateLog {
  // Containers in the order they were asked about, each with the verdict passed in. The pointers
  // hold no references and serve only for comparison.
  std::vector<std::pair<XContainer*, bool>> m_calls;
  // Null leaves the verdict as it is; otherwise containers of this class or a subclass are copied
  // as well.
  const ZymClass* m_pAlsoCopy = nullptr;
};
// The answer can only widen the verdict, never narrow it. The log arrives through pData as a bare
// pointer, so it has to outlive each Apply that uses the predicate.
bool LoggingPredicate(XContainer* pContainer, bool bIncluded, void* pData) {
  PredicateLog* pLog = static_cast<PredicateLog*>(pData);
  pLog->m_calls.emplace_back(pContainer, bIncluded);
  return bIncluded || (pLog->m_pAlsoCopy && pContainer->GetClass()->IsA(pLog->m_pAlsoCopy));
}

TEST(XCloneAction, PredicateDecidesWithTheScopesVerdict) {
  Graph g = Build();
  PredicateLog log;
  log.m_pAlsoCopy = &XGeometry::c_class;
  ZymPtr<XCloneAction> pAction = NewCloneAction(kCloneScopeNodes);
  pAction->SetPredicateFunction(&LoggingPredicate, &log);
  ASSERT_EQ(0, pAction->Apply(g.root.Get()));
  XGroup* pRoot = static_cast<XGroup*>(pAction->GetClone());
  // Shapes stay shared, so the geometry is reached only through them: not
  // copied.
  EXPECT_EQ(g.b.Get(), Child(pRoot, 1));
  // Gives the first recorded verdict for a container as 1 or 0, or -1 if the predicate was never
  // asked about it.
  auto verdictFor = [&](XContainer* p) {
    for (auto& call : log.m_calls)
      if (call.first == p) return (int)call.second;
    return -1;
  };
  EXPECT_EQ(1, verdictFor(g.root.Get()));
  EXPECT_EQ(1, verdictFor(g.transform.Get()));
  EXPECT_EQ(1, verdictFor(g.left.Get()));
  // Shape a is asked about with verdict 0, and as it is no XGeometry either, the predicate answers
  // false and the walk stops there.
  EXPECT_EQ(0, verdictFor(g.a.Get()));
  EXPECT_EQ(0, verdictFor(g.b.Get()));
  EXPECT_EQ(-1, verdictFor(g.geometry.Get()));

  // Now the predicate also copies shapes: their geometry is reached and
  // copied too.
  log.m_calls.clear();
  log.m_pAlsoCopy = &XNode::c_class;
  ASSERT_EQ(0, pAction->Apply(g.root.Get()));
  XShape* pB = static_cast<XShape*>(Child(static_cast<XGroup*>(pAction->GetClone()), 1));
  EXPECT_NE(g.b.Get(), pB);
  // With b copied, the predicate is now asked about the geometry. The verdict is 0 and the class
  // is not an XNode, so the answer is false and the new shape points at the source geometry.
  EXPECT_EQ(g.geometry.Get(), pB->GetGeometry());
  EXPECT_EQ(0, verdictFor(g.geometry.Get()));

  // Scope 0 does not ask.
  log.m_calls.clear();
  // The predicate is still installed, so the empty log below comes from the scope alone.
  pAction->SetScope(kCloneScopeRoot);
  ASSERT_EQ(0, pAction->Apply(g.root.Get()));
  EXPECT_TRUE(log.m_calls.empty());
  EXPECT_NE(g.root.Get(), pAction->GetClone());
}

TEST(XCloneAction, PredicateCanRefuseTheRoot) {
  Graph g = Build();
  ZymPtr<XCloneAction> pAction = NewCloneAction(kCloneScopeAll);
  // False overrides the verdict even where the scope would include the container.
  pAction->SetPredicateFunction([](XContainer*, bool, void*) { return false; }, nullptr);
  ASSERT_EQ(0, pAction->Apply(g.root.Get()));
  // A refused root is its own result: GetClone returns the source and not null. Callers that mean
  // to change the clone have to compare the two first.
  EXPECT_EQ(g.root.Get(), pAction->GetClone());
  pAction->SetPredicateFunction(nullptr, nullptr);
  ASSERT_EQ(0, pAction->Apply(g.root.Get()));
  EXPECT_NE(g.root.Get(), pAction->GetClone());
}

TEST(XCloneAction, EachApplyCopiesAfreshAndTheLastCloneIsKept) {
  Graph g = Build();
  ZymPtr<XCloneAction> pAction = NewCloneAction(kCloneScopeAll);
  ASSERT_EQ(0, pAction->Apply(g.root.Get()));
  ZymPtr<XContainer> pFirst = pAction->GetClone();
  // The action holds the clone: one reference besides ours.
  EXPECT_EQ(2u, pFirst->GetRefCount());
  ASSERT_EQ(0, pAction->Apply(g.root.Get()));
  ZymPtr<XContainer> pSecond = pAction->GetClone();
  EXPECT_NE(pFirst.Get(), pSecond.Get());
  // The second Apply replaced the action's reference, taking the count from 2 to 1. Without pFirst
  // the first clone would be gone here.
  EXPECT_EQ(1u, pFirst->GetRefCount());
  XShape* pFirstB = static_cast<XShape*>(Child(static_cast<XGroup*>(pFirst.Get()), 1));
  XShape* pSecondB = static_cast<XShape*>(Child(static_cast<XGroup*>(pSecond.Get()), 1));
  // Copies found during one Apply are not reused by the next, even for the same source geometry.
  EXPECT_NE(pFirstB->GetGeometry(), pSecondB->GetGeometry());
}

TEST(XCloneAction, PeerOperations) {
  Graph g = Build();
  ZymPtr<XCloneAction> pAction = NewCloneAction(kCloneScopeAll);
  EXPECT_EQ(nullptr, pAction->FindPeer(g.a.Get()));
  // Called directly and not through Apply, so the recorded pairs stay until Finish. The result is
  // 0 for a new copy and 1 when an earlier one was found.
  EXPECT_EQ(0, pAction->CloneContainer(g.a.Get()));
  XContainer* pCopy = pAction->GetClone();
  ASSERT_NE(nullptr, pCopy);
  EXPECT_EQ(pCopy, pAction->FindPeer(g.a.Get()));
  // A second request finds the first copy.
  EXPECT_EQ(1, pAction->CloneContainer(g.a.Get()));
  EXPECT_EQ(pCopy, pAction->GetClone());
  // A source keeps its first peer: a second one is refused and the recorded pair stays as it was.
  EXPECT_EQ(ZYM_E_FAIL, pAction->AddPeer(g.a.Get(), g.b.Get()));
  EXPECT_EQ(pCopy, pAction->FindPeer(g.a.Get()));
  // A peer need not be a copy. Any container can be registered as the replacement, here a for b,
  // although a is itself a source with a peer.
  EXPECT_EQ(ZYM_OK, pAction->AddPeer(g.b.Get(), g.a.Get()));
  EXPECT_EQ(g.a.Get(), pAction->FindPeer(g.b.Get()));
  // Finish forgets them.
  pAction->Finish(g.a.Get());
  EXPECT_EQ(nullptr, pAction->FindPeer(g.a.Get()));
}

TEST(XCloneAction, ContextIsKept) {
  Start();
  ZymPtr<XCloneAction> pAction = NewCloneAction(kCloneScopeAll);
  ZymPtr<XGraphFilterContext> pContext(ZymCreate<XGraphFilterContext>());
  EXPECT_EQ(ZYM_OK, pAction->SetContext(pContext.Get()));
  EXPECT_EQ(pContext.Get(), pAction->GetContext());
  // One reference is the test's own and the other the action's; setting null gives the latter
  // back.
  EXPECT_EQ(2u, pContext->GetRefCount());
  pAction->SetContext(nullptr);
  EXPECT_EQ(1u, pContext->GetRefCount());
}

}  // namespace
