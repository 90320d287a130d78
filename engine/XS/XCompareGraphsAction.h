// XCompareGraphsAction: decides whether a container graph equals a
// reference graph, field by field through the field descriptors. The two
// graphs are walked together: two stacks hold the subject container being
// compared and the reference container it is matched with. In mode 0
// referenced containers are compared recursively, in mode 1 references must
// be the same containers, and in any other mode array elements are compared
// recursively and single references must be the same. Disabled depth and
// stencil tests (and disabled alpha tests marked constant) are equal
// whatever their other fields.
#pragma once

#include <vector>

#include "XBase/ZymPtr.h"
#include "XCtr/XActionBase.h"
#include "XCtr/XActionClass.h"
#include "XCtr/XContainer.h"
#include "XS/IXCompareGraphsAction.h"

ZYM_DECLARE_CLASS(XCompareGraphsAction);

class XCompareGraphsAction : public IXCompareGraphsAction, public XActionBase {
  ZYM_CLASS_EX(XCompareGraphsAction, XActionClass);

 public:
  XCompareGraphsAction() = default;

  // Common action operations. Apply returns 0 when the graphs are equal and
  // 1 when they differ. Start empties both stacks and pushes the subject
  // root and the comparison graph; without a comparison graph it fails with
  // 0x80004003 and nothing is compared.
  int32_t Apply(XContainer* pContainer) override;
  int32_t Start(XContainer* pContainer) override;
  int32_t Finish(XContainer* pContainer) override;
  ZRESULT SetMaskBit(uint32_t bit, bool bOn) override;
  bool GetMaskBit(uint32_t bit) override;
  IXActionDispatchTable* GetDispatchTable() override { return m_pDispatchTable.Get(); }

  ZRESULT SetComparisonGraph(XContainer* pGraph) override;
  ZRESULT SetComparisonMode(ComparisonModeEnum mode) override;
  ComparisonModeEnum GetComparisonMode() override { return m_eMode; }

  // The reference container matched with the subject being compared.
  XContainer* GetReference() const { return m_referenceStack.back(); }
  // Compares a subject container with a reference container by
  // dispatching the subject with both pushed; a pair already being compared
  // further up (a cycle) counts as equal.
  int32_t ComparePair(XContainer* pSubject, XContainer* pReference);

 private:
  ZymPtr<XContainer> m_pComparisonGraph;
  ComparisonModeEnum m_eMode = kComparisonModeDeep;
  std::vector<XContainer*> m_referenceStack;
  std::vector<XContainer*> m_subjectStack;
};

// The methods: any container field by field; the render-state tests with
// their disabled shortcut.
int32_t ZymCompareGraphContainer(XActionBase* pAction, XContainer* pContainer);
int32_t ZymCompareGraphAlphaTest(XActionBase* pAction, XContainer* pContainer);
int32_t ZymCompareGraphDepthTest(XActionBase* pAction, XContainer* pContainer);
int32_t ZymCompareGraphStencilTest(XActionBase* pAction, XContainer* pContainer);
