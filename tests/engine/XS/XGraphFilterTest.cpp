// The graph filter and its context: the run of a chain of actions (order,
// Start/Apply/Finish, the first negative result), editing and searching the
// chain, a clone action run through a filter, and the context's named
// store.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "GraphBuildTestSupport.h"
#include "XBase/Vezed.h"
#include "XBase/XComponentRegistry.h"
#include "XCtr/XAction.h"
#include "XS/XBoundAction.h"
#include "XS/XSUnit.h"

ZYM_DECLARE_CLASS(TFilterStep);

// A graph-filter action that records its calls and answers with set
// results.
class TFilterStep : public IXGraphFilterAction, public XActionBase {
  ZYM_CLASS_EX(TFilterStep, XActionClass);

 public:
  // Start, Apply and Finish return whatever the test has put in the matching field, so a test
  // chooses the exact call at which a chain fails.
  int32_t Apply(XContainer* pContainer) override { return Record("Apply", pContainer, m_nApply); }
  int32_t Start(XContainer* pContainer) override { return Record("Start", pContainer, m_nStart); }
  int32_t Finish(XContainer* pContainer) override { return Record("Finish", pContainer, m_nFinish); }
  ZRESULT SetMaskBit(uint32_t, bool) override { return ZYM_OK; }
  bool GetMaskBit(uint32_t) override { return false; }
  IXActionDispatchTable* GetDispatchTable() override { return m_pDispatchTable.Get(); }
  ZRESULT SetContext(IXGraphFilterContext* pContext) override {
    m_pContext = pContext;
    return ZYM_OK;
  }
  IXGraphFilterContext* GetContext() override { return m_pContext.Get(); }

  // Prefix of this step's log lines, which tells the steps apart in a shared log.
  std::string m_name;
  // Shared by the steps of one test and not owned; null turns logging off.
  std::vector<std::string>* m_pLog = nullptr;
  // Container of the latest call, kept without a reference and only compared.
  XContainer* m_pSeen = nullptr;
  // Results to return. Zero and positive values let a filter go on, a negative one ends its run.
  int32_t m_nStart = 0, m_nApply = 0, m_nFinish = 0;
  ZymPtr<IXGraphFilterContext> m_pContext;

 private:
  // Logs before returning, so a call that fails still appears in the log as its last line. A step
  // named "two" that fails in Start leaves "two:Start".
  int32_t Record(const char* pWhat, XContainer* pContainer, int32_t result) {
    if (m_pLog) m_pLog->push_back(m_name + ":" + pWhat);
    m_pSeen = pContainer;
    return result;
  }
};

ZYM_DEFINE_CLASS_FULL(TFilterStep, XActionClass, XAction, XS, kCategory_Action, 0, &XActionClass::InitClass, 0x30CA1C83,
                      0x7B0B, 0x481F, 0xA7BC, 0x08A85403AD5B);
// The filter handles its steps through IXGraphFilterAction, so the step has to answer for that
// interface besides the general action ones.
ZYM_INTERFACE_MAP(TFilterStep, ZYM_INTERFACE(IXGraphFilterAction), ZYM_INTERFACE(IXAction),
                  ZYM_INTERFACE(IXTypedObject));

using namespace graphbuild;

namespace {

// Starts the engine and then the step class, which has to happen before a TFilterStep is created.
// Tests call this repeatedly, even inside a loop, so both starts must bear being repeated.
ZymPtr<XGraphFilter> NewFilter() {
  Start();
  sgcore::StartEngine({&TFilterStep::c_class});
  return ZymPtr<XGraphFilter>(ZymCreate<XGraphFilter>());
}

// A null log is allowed, for tests that care only about the step's place in the chain.
ZymPtr<TFilterStep> Step(const char* pName, std::vector<std::string>* pLog) {
  ZymPtr<TFilterStep> p(ZymCreate<TFilterStep>());
  p->m_name = pName;
  p->m_pLog = pLog;
  return p;
}

TEST(XGraphFilter, RegisteredAsAnActionWithoutMethodsOfItsOwn) {
  Start();
  // Pins the class id to its text form, since stored references to the class depend on the value.
  EXPECT_EQ(sgcore::GuidFromText("8B86F646-74C1-4B4C-8697-09FA2F683930"), CLSID_XGraphFilter);
  EXPECT_EQ(kCategory_Action, XGraphFilter::c_class.GetCategory());
  EXPECT_EQ(&XAction::c_class, XGraphFilter::c_class.GetBase());
  // Created by class id, as a client without the C++ type would do it, so the class has to be
  // registered first.
  ZymIfPtr<IXGraphFilter, &IID_IXGraphFilter> pFilter(ZymInternalCreateInstance(CLSID_XGraphFilter));
  ASSERT_NE(nullptr, pFilter.Get());
  // A new filter has an empty chain, clears automatically and has no context.
  EXPECT_EQ(0u, pFilter->GetActionCount());
  EXPECT_TRUE(pFilter->GetAutoClear());
  EXPECT_EQ(nullptr, pFilter->GetContext());
  // The base action's method for every class.
  ZymActionMethod* pMethods = pFilter->GetDispatchTable()->GetMethodTable();
  // Method tables are indexed by class id. Equal entries in both tables show that the filter
  // inherits the handling of these node classes and overrides none of it.
  ZymActionMethod* pBase = XActionClass::FromClass(&XAction::c_class)->GetClassDispatchTable()->GetMethodTable();
  for (ZymClass* c : {(ZymClass*)&XContainer::c_class, (ZymClass*)&XGroup::c_class, (ZymClass*)&XShape::c_class,
                      (ZymClass*)&XTransform::c_class, (ZymClass*)&XAlphaTest::c_class})
    EXPECT_EQ(pBase[c->GetId()], pMethods[c->GetId()]) << c->GetName();
}

// The method-table records of the clone and compare actions, and none for
// the filter.
TEST(XGraphFilter, MethodTableRecords) {
  Start();
  // Rows are listed in the order the record must have. A null name means that the action must have
  // no record at all.
  struct Expected {
    const _GUID* m_pAction;
    const char* m_pName;
    std::vector<std::pair<const _GUID*, ZymActionMethod>> m_rows;
  };
  const Expected expected[] = {
      {&CLSID_XCloneAction, "XCloneAction_Methods", {{&CLSID_XContainer, &ZymCloneContainer}}},
      {&CLSID_XCompareGraphsAction,
       "XCompareGraphsAction_Methods",
       {{&CLSID_XContainer, &ZymCompareGraphContainer},
        {&CLSID_XAlphaTest, &ZymCompareGraphAlphaTest},
        {&CLSID_XDepthTest, &ZymCompareGraphDepthTest},
        {&CLSID_XStencilTest, &ZymCompareGraphStencilTest}}},
      {&CLSID_XGraphFilter, nullptr, {}},
  };
  for (const Expected& e : expected) {
    // Collects every match instead of stopping at the first, so that a record registered twice
    // fails the count of 1 below.
    std::vector<XComponentData*> records;
    for (uint32_t i = 0; i < XComponentRegistry::GetComponentCount(kCategory_ActionMethods); ++i) {
      XComponentData* p = XComponentRegistry::GetComponent(kCategory_ActionMethods, i);
      if (*p->m_pGuid == *e.m_pAction) records.push_back(p);
    }
    // Without a record there are no rows to read, so the case ends here.
    if (!e.m_pName) {
      EXPECT_TRUE(records.empty());
      continue;
    }
    // Has to stop the test on failure, because records[0] is read next.
    ASSERT_EQ(1u, records.size()) << e.m_pName;
    EXPECT_STREQ(e.m_pName, records[0]->m_pName);
    // The record's data is an array of rows without a length; a row with a null class id ends it.
    const XActionMethodEntry* pRow = static_cast<const XActionMethodEntry*>(records[0]->m_pData);
    // Both lists advance together, so a missing row or one in another place shows up as a
    // mismatch.
    for (const auto& row : e.m_rows) {
      EXPECT_EQ(*row.first, *pRow->m_pClsid) << e.m_pName;
      EXPECT_EQ(row.second, pRow->m_pMethod) << e.m_pName;
      EXPECT_EQ((uint32_t)kActionBinding_Ordinary, pRow->m_nBinding);
      ++pRow;
    }
    // After the expected rows comes the end row. For the compare action that is the fifth, and a
    // further method would be found here.
    EXPECT_EQ(nullptr, pRow->m_pClsid) << e.m_pName;
  }
}

TEST(XGraphFilter, EmptyFilterChangesNothing) {
  ZymPtr<XGraphFilter> pFilter = NewFilter();
  Graph g = Build();
  // Apply works on the graph itself, so the state before it is kept as a separate copy, made by
  // writing and reading the graph.
  ZymPtr<XContainer> pBefore = sgcore::ReadBinary(sgcore::WriteBinary(g.root.Get()));
  EXPECT_EQ(0, pFilter->Apply(g.root.Get()));
  EXPECT_TRUE(sgcore::SameGraph(pBefore.Get(), g.root.Get()));
  // With no steps, Start and Finish called directly also report 0.
  EXPECT_EQ(0, pFilter->Start(g.root.Get()));
  EXPECT_EQ(0, pFilter->Finish(g.root.Get()));
}

TEST(XGraphFilter, RunsEveryActionInOrderWithStartApplyFinish) {
  ZymPtr<XGraphFilter> pFilter = NewFilter();
  std::vector<std::string> log;
  ZymPtr<TFilterStep> p1 = Step("one", &log), p2 = Step("two", &log), p3 = Step("three", &log);
  // Positive results do not stop the run.
  p2->m_nApply = 5;
  pFilter->AppendAction(p1.Get());
  pFilter->AppendAction(p3.Get());
  // Inserting at 1 puts "two" between "one" and "three", so the log proves that the run follows
  // chain position and not the order of the calls that built it.
  pFilter->InsertAction(1, p2.Get());
  Graph g = Build();
  // Step two answers 5, yet the filter reports 0: positive results are not passed on.
  EXPECT_EQ(0, pFilter->Apply(g.root.Get()));
  const std::vector<std::string> expected = {"one:Start",  "one:Apply",   "one:Finish",  "two:Start",   "two:Apply",
                                             "two:Finish", "three:Start", "three:Apply", "three:Finish"};
  EXPECT_EQ(expected, log);
  // The last step still gets the root that was handed to the filter.
  EXPECT_EQ(g.root.Get(), p3->m_pSeen);
}

TEST(XGraphFilter, FirstNegativeResultEndsTheRun) {
  struct Case {
    const char* m_pWhere;
    // Pointer to the result field that is made negative, so one loop covers all three places of
    // failure.
    int32_t TFilterStep::*m_pResult;
    std::vector<std::string> m_expected;
  };
  // Each expected log ends with the failing call. A step whose Start or Apply fails gets no
  // Finish, and step three is never reached.
  const Case cases[] = {
      {"Start", &TFilterStep::m_nStart, {"one:Start", "one:Apply", "one:Finish", "two:Start"}},
      {"Apply", &TFilterStep::m_nApply, {"one:Start", "one:Apply", "one:Finish", "two:Start", "two:Apply"}},
      {"Finish",
       &TFilterStep::m_nFinish,
       {"one:Start", "one:Apply", "one:Finish", "two:Start", "two:Apply", "two:Finish"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pWhere);
    // A new filter for each case, so that no steps of the case before remain in the chain.
    ZymPtr<XGraphFilter> pFilter = NewFilter();
    std::vector<std::string> log;
    ZymPtr<TFilterStep> p1 = Step("one", &log), p2 = Step("two", &log), p3 = Step("three", &log);
    (p2.Get()->*c.m_pResult) = (int32_t)ZYM_E_INVALIDARG;
    for (TFilterStep* p : {p1.Get(), p2.Get(), p3.Get()}) pFilter->AppendAction(p);
    Graph g = Build();
    // The caller gets the step's own error value, not a general failure code.
    EXPECT_EQ((int32_t)ZYM_E_INVALIDARG, pFilter->Apply(g.root.Get()));
    EXPECT_EQ(c.m_expected, log);
  }
}

TEST(XGraphFilter, ChainEditingAndSearching) {
  ZymPtr<XGraphFilter> pFilter = NewFilter();
  ZymPtr<XCloneAction> pClone(ZymCreate<XCloneAction>());
  ZymPtr<TFilterStep> pStep = Step("step", nullptr);
  // Exists but is never appended, so searching for its type must still miss.
  ZymPtr<XCompareGraphsAction> pUnused(ZymCreate<XCompareGraphsAction>());
  pFilter->AppendAction(pClone.Get());
  pFilter->AppendAction(pStep.Get());
  EXPECT_EQ(2u, pFilter->GetActionCount());
  // The action has several interface bases, so the pointer is cast to the one that GetAction
  // returns before comparing.
  EXPECT_EQ(static_cast<IXGraphFilterAction*>(pClone.Get()), pFilter->GetAction(0));
  EXPECT_EQ(1u, pFilter->FindActionType("TFilterStep"));
  EXPECT_EQ(0u, pFilter->FindActionType("XCloneAction"));
  // Exact, case-sensitive names.
  EXPECT_EQ(0xFFFFFFFFu, pFilter->FindActionType("xcloneaction"));
  // All bits set is the answer for "not found"; 0 could not serve, being a valid index.
  EXPECT_EQ(0xFFFFFFFFu, pFilter->FindActionType("XCompareGraphsAction"));
  EXPECT_EQ(1u, pFilter->FindActionClsId(CLSID_TFilterStep));
  EXPECT_EQ(0u, pFilter->FindActionClsId(CLSID_XCloneAction));
  // The filter does not count as a member of its own chain.
  EXPECT_EQ(0xFFFFFFFFu, pFilter->FindActionClsId(CLSID_XGraphFilter));
  // The chain holds references.
  EXPECT_EQ(2u, pClone->GetRefCount());
  // The same step may stand in the chain twice. The chain is now step, clone, step, and a search
  // gives the first match, 0.
  pFilter->InsertAction(0, pStep.Get());
  EXPECT_EQ(0u, pFilter->FindActionType("TFilterStep"));
  // One reference from the test and one for each of the two places in the chain.
  EXPECT_EQ(3u, pStep->GetRefCount());
  // Removing 0 leaves clone, step; index 1 is then the second step, so only the clone action
  // stays.
  pFilter->RemoveAction(0);
  pFilter->RemoveAction(1);
  EXPECT_EQ(1u, pFilter->GetActionCount());
  // Both places gave back their reference, leaving the test's own.
  EXPECT_EQ(1u, pStep->GetRefCount());
  EXPECT_EQ(0xFFFFFFFFu, pFilter->FindActionType("TFilterStep"));
  pFilter->SetAutoClear(false);
  EXPECT_FALSE(pFilter->GetAutoClear());
}

TEST(XGraphFilter, FindsTheBoundActionAfterACloneAction) {
  ZymPtr<XGraphFilter> pFilter = NewFilter();
  // NewFilter starts only the step class, so the bound action's class is started here, before an
  // object of it is created.
  sgcore::StartEngine({&XBoundAction::c_class});
  ZymPtr<XCloneAction> pClone(ZymCreate<XCloneAction>());
  ZymPtr<XBoundAction> pBound(ZymCreate<XBoundAction>());
  pFilter->AppendAction(pClone.Get());
  pFilter->AppendAction(pBound.Get());
  // A clone action before it does not hide the bound action: both searches give its position, 1.
  EXPECT_EQ(1u, pFilter->FindActionType("XBoundAction"));
  EXPECT_EQ(1u, pFilter->FindActionClsId(CLSID_XBoundAction));
}

TEST(XGraphFilterDeathTest, IndexesOutOfRangeAreInvariantViolations) {
  ZymPtr<XGraphFilter> pFilter = NewFilter();
  ZymPtr<TFilterStep> pStep = Step("step", nullptr);
  pFilter->AppendAction(pStep.Get());
  // With one action in the chain, index 1 is already out of range for reading and removing, while
  // inserting allows it and fails only from 2. The empty pattern accepts any message.
  EXPECT_DEATH(pFilter->GetAction(1), "");
  EXPECT_DEATH(pFilter->RemoveAction(1), "");
  EXPECT_DEATH(pFilter->InsertAction(2, pStep.Get()), "");
  // Inserting at the count appends.
  pFilter->InsertAction(1, pStep.Get());
  // The stops above happened in child processes, so this chain still had one action before the
  // insert.
  EXPECT_EQ(2u, pFilter->GetActionCount());
}

TEST(XGraphFilter, CloneActionThroughAFilter) {
  ZymPtr<XGraphFilter> pFilter = NewFilter();
  ZymPtr<XGraphFilterContext> pContext(ZymCreate<XGraphFilterContext>());
  pFilter->SetContext(pContext.Get());
  EXPECT_EQ(pContext.Get(), pFilter->GetContext());
  ZymPtr<XCloneAction> pClone(ZymCreate<XCloneAction>());
  // The scope is read when the action runs, so it is set before the filter's Apply.
  pClone->SetScope(kCloneScopeAll);
  pFilter->AppendAction(pClone.Get());
  Graph g = Build();
  EXPECT_EQ(0, pFilter->Apply(g.root.Get()));
  // The filter reports only a status; the copy itself is fetched from the clone action.
  ASSERT_NE(nullptr, pClone->GetClone());
  EXPECT_NE(g.root.Get(), pClone->GetClone());
  ZymPtr<XCompareGraphsAction> pCompare(ZymCreate<XCompareGraphsAction>());
  // The original is the reference and the clone is the graph walked. A result of 0 means that no
  // difference was found.
  pCompare->SetComparisonGraph(g.root.Get());
  EXPECT_EQ(0, pCompare->Apply(pClone->GetClone()));
}

// ---- Context

TEST(XGraphFilterContext, NamedStoreOfCountedObjects) {
  Start();
  EXPECT_EQ(sgcore::GuidFromText("247253FC-4DA8-4B27-8BD7-40B15046E1BD"), CLSID_XGraphFilterContext);
  // The context class names itself as its base, so it has no parent class.
  EXPECT_EQ(&XGraphFilterContext::c_class, XGraphFilterContext::c_class.GetBase());
  EXPECT_EQ(kCategory_Object, XGraphFilterContext::c_class.GetCategory());
  ZymIfPtr<IXGraphFilterContext, &IID_IXGraphFilterContext> pContext(
      ZymInternalCreateInstance(CLSID_XGraphFilterContext));
  ASSERT_NE(nullptr, pContext.Get());
  ZymPtr<XShape> pFirst(ZymCreate<XShape>()), pSecond(ZymCreate<XShape>());
  // Items are stored and returned as IUnknown, so the comparisons below use these pointers rather
  // than the shapes.
  IUnknown* pFirstUnknown = pFirst->GetUnknown();
  IUnknown* pSecondUnknown = pSecond->GetUnknown();

  EXPECT_EQ(0u, pContext->GetSize());
  EXPECT_EQ(nullptr, pContext->GetData("shape"));
  // The size is whatever the caller states and is only added up: 10 and 5 give the 15 below.
  EXPECT_EQ(ZYM_OK, pContext->SetData("shape", pFirstUnknown, 10));
  EXPECT_EQ(ZYM_OK, pContext->SetData("other", pSecondUnknown, 5));
  EXPECT_EQ(2u, pFirst->GetRefCount());
  EXPECT_EQ(pFirstUnknown, pContext->GetData("shape"));
  // Names are matched exactly.
  EXPECT_EQ(nullptr, pContext->GetData("Shape"));
  EXPECT_EQ(15u, pContext->GetSize());
  // A second item under a name replaces the first.
  EXPECT_EQ(ZYM_OK, pContext->SetData("shape", pSecondUnknown, 7));
  // Replacing gave back the store's reference to the first shape.
  EXPECT_EQ(1u, pFirst->GetRefCount());
  EXPECT_EQ(pSecondUnknown, pContext->GetData("shape"));
  // The replaced item's size leaves the sum: 15 - 10 + 7 = 12.
  EXPECT_EQ(12u, pContext->GetSize());
  // Removing a name that is not stored fails and changes nothing.
  EXPECT_EQ(ZYM_E_FAIL, pContext->Remove("missing"));
  EXPECT_EQ(12u, pContext->GetSize());
  EXPECT_EQ(ZYM_OK, pContext->Remove("other"));
  EXPECT_EQ(nullptr, pContext->GetData("other"));
  // 12 less the 5 of "other" is 7.
  EXPECT_EQ(7u, pContext->GetSize());
  // The second shape was stored under two names; with "other" gone, one stored reference and the
  // test's own remain.
  EXPECT_EQ(2u, pSecond->GetRefCount());
  // Null data can be stored; its size still counts.
  EXPECT_EQ(ZYM_OK, pContext->SetData("empty", nullptr, 3));
  // 7 + 3 = 10, though there is no object to hold.
  EXPECT_EQ(10u, pContext->GetSize());
  EXPECT_EQ(ZYM_OK, pContext->Clear());
  EXPECT_EQ(0u, pContext->GetSize());
  // Clear gives back the reference held under "shape" and brings the size to 0.
  EXPECT_EQ(1u, pSecond->GetRefCount());
  EXPECT_EQ(nullptr, pContext->GetData("shape"));
  // A null name is reported as an error, unlike null data, which is accepted.
  EXPECT_EQ(ZYM_E_POINTER, pContext->SetData(nullptr, pFirstUnknown, 1));
}

}  // namespace
