/*
 * Walks a subject graph and a reference graph in step and returns 1 at the first difference, 0 if
 * none is found. Start seeds two parallel stacks with the root pair, and each dispatched method
 * reads its partner from the top of the reference stack. The general container method goes through
 * the field descriptors and hands referenced pairs to ComparePair, which pushes them and
 * dispatches again. The render-state methods try a shortcut first and fall back on the general
 * method. The comparison graph must be set before Start.
 */
#include "XS/XCompareGraphsAction.h"

#include "XCtr/ContainerTypeInfo.h"
#include "XCtr/XAction.h"
#include "XCtr/XMFDescriptor.h"
#include "XCtr/XSFDescriptor.h"
#include "XS/XAlphaTest.h"
#include "XS/XDepthTest.h"
#include "XS/XSUnit.h"
#include "XS/XStencilTest.h"
#include "XS/ZymActionMask.h"

ZYM_DEFINE_CLASS_FULL(XCompareGraphsAction, XActionClass, XAction, XS, kCategory_Action, 0, &XActionClass::InitClass,
                      0x0970CDCA, 0xE0E8, 0x4EC2, 0x964B, 0xFBFE2B9BDD1F);
ZYM_INTERFACE_MAP(XCompareGraphsAction, ZYM_INTERFACE(IXCompareGraphsAction), ZYM_INTERFACE(IXAction),
                  ZYM_INTERFACE(IXTypedObject));

ZYM_ACTION_METHODS(XCompareGraphsAction, ZYM_ACTION_METHOD(XContainer, ZymCompareGraphContainer),
                   ZYM_ACTION_METHOD(XAlphaTest, ZymCompareGraphAlphaTest),
                   ZYM_ACTION_METHOD(XDepthTest, ZymCompareGraphDepthTest),
                   ZYM_ACTION_METHOD(XStencilTest, ZymCompareGraphStencilTest));

int32_t XCompareGraphsAction::Apply(XContainer* pContainer) { return ZymActionApply(this, pContainer); }

int32_t XCompareGraphsAction::Start(XContainer* pContainer) {
  m_referenceStack.clear();
  m_subjectStack.clear();
  // Tested after the clearing, so a failed start leaves both stacks empty and not filled from an
  // earlier run.
  if (!m_pComparisonGraph) return ZYM_E_POINTER;
  // The root pair goes on the stacks here and not through ComparePair, so that the first method
  // finds its reference and a link back to the roots is recognised as a cycle.
  m_subjectStack.push_back(pContainer);
  m_referenceStack.push_back(m_pComparisonGraph.Get());
  return 0;
}

int32_t XCompareGraphsAction::Finish(XContainer*) { return 0; }

ZRESULT XCompareGraphsAction::SetMaskBit(uint32_t bit, bool bOn) { return ZymSetActionMaskBit(*this, bit, bOn); }

bool XCompareGraphsAction::GetMaskBit(uint32_t bit) { return ZymGetActionMaskBit(*this, bit); }

ZRESULT XCompareGraphsAction::SetComparisonGraph(XContainer* pGraph) {
  m_pComparisonGraph = pGraph;
  return ZYM_OK;
}

ZRESULT XCompareGraphsAction::SetComparisonMode(ComparisonModeEnum mode) {
  m_eMode = mode;
  return ZYM_OK;
}

// Returns 0 for equal and passes on a nonzero result at once. With subject A -> B -> A and
// reference X -> Y -> X, the stacks hold (A, X) and (B, Y) when (A, X) comes up again; it is found
// at index 0 and the walk ends there.
int32_t XCompareGraphsAction::ComparePair(XContainer* pSubject, XContainer* pReference) {
  // Graphs with cycles would otherwise be compared for ever: a pair that is
  // already being compared is assumed equal here, and any difference is
  // found where that comparison goes on.
  for (size_t i = 0; i < m_subjectStack.size(); ++i)
    if (m_subjectStack[i] == pSubject && m_referenceStack[i] == pReference) return 0;
  // Both stacks grow and shrink together, because the search above matches them by index.
  m_subjectStack.push_back(pSubject);
  m_referenceStack.push_back(pReference);
  const int32_t r = Dispatch(pSubject);
  // A difference leaves the stacks as they are; the next Start empties
  // them.
  if (r != 0) return r;
  m_subjectStack.pop_back();
  m_referenceStack.pop_back();
  return 0;
}

int32_t ZymCompareGraphContainer(XActionBase* pBase, XContainer* pSubject) {
  XCompareGraphsAction* pAction = static_cast<XCompareGraphsAction*>(pBase);
  XContainer* pReference = pAction->GetReference();
  // The classes must be the same exactly, since the reference is read below through the subject's
  // field descriptors.
  if (pSubject->GetClass() != pReference->GetClass()) return 1;
  const ComparisonModeEnum mode = pAction->GetComparisonMode();
  const XContainerClass* pClass = pSubject->GetContainerClass();
  for (uint32_t i = 0; i < pClass->GetEnumFieldCount(); ++i) {
    const XFieldDescriptor* pField = pClass->GetEnumField(i);
    if (pField->IsTransient() || pField->IsObsolete()) continue;
    if (pField->GetType() != &XCtr::ContainerTypeInfo::c_class) {
      // The descriptor's Compare gives 0 for a difference, the reverse of this method's result.
      if (pField->Compare(pSubject, pReference) == 0) return 1;
      continue;
    }
    if (pField->IsArray()) {
      const XMFDescriptor* pArrayField = static_cast<const XMFDescriptor*>(pField);
      uint32_t subjectCount = 0, referenceCount = 0;
      XContainer* const* pSubjects = static_cast<XContainer* const*>(pArrayField->ReadField(pSubject, &subjectCount));
      XContainer* const* pReferences =
          static_cast<XContainer* const*>(pArrayField->ReadField(pReference, &referenceCount));
      if (subjectCount != referenceCount) return 1;
      for (uint32_t index = 0; index < subjectCount; ++index) {
        XContainer* pA = pSubjects[index];
        XContainer* pB = pReferences[index];
        if (pA == pB) continue;
        // Reached with two different pointers, so a null here means that one side lacks the
        // element.
        if (mode == kComparisonModeIdentical || !pA || !pB) return 1;
        const int32_t r = pAction->ComparePair(pA, pB);
        if (r != 0) return r;
      }
    } else {
      const XSFCtrDescriptor* pRefField = static_cast<const XSFCtrDescriptor*>(pField);
      XContainer* pA = pRefField->GetValue(pSubject);
      XContainer* pB = pRefField->GetValue(pReference);
      if (!pA && !pB) continue;
      if (!pA || !pB) return 1;
      // Unlike array elements, single references are followed in deep mode alone; the other modes
      // compare the pointers.
      if (mode == kComparisonModeDeep) {
        const int32_t r = pAction->ComparePair(pA, pB);
        if (r != 0) return r;
      } else if (pA != pB) {
        return 1;
      }
    }
  }
  return 0;
}

namespace {

// The shortcut of the render-state tests: a disabled subject matched with a
// disabled test of the same class is equal whatever the other fields.
template <class T>
bool BothDisabled(XContainer* pSubject, XContainer* pReference) {
  // The class test comes first: it is what makes the cast of the reference to T valid.
  if (pReference->GetClass() != pSubject->GetClass()) return false;
  return !static_cast<T*>(pSubject)->GetEnable() && !static_cast<T*>(pReference)->GetEnable();
}

}  // namespace

int32_t ZymCompareGraphDepthTest(XActionBase* pBase, XContainer* pSubject) {
  XContainer* pReference = static_cast<XCompareGraphsAction*>(pBase)->GetReference();
  if (BothDisabled<XDepthTest>(pSubject, pReference)) return 0;
  return ZymCompareGraphContainer(pBase, pSubject);
}

int32_t ZymCompareGraphStencilTest(XActionBase* pBase, XContainer* pSubject) {
  XContainer* pReference = static_cast<XCompareGraphsAction*>(pBase)->GetReference();
  if (BothDisabled<XStencilTest>(pSubject, pReference)) return 0;
  return ZymCompareGraphContainer(pBase, pSubject);
}

int32_t ZymCompareGraphAlphaTest(XActionBase* pBase, XContainer* pSubject) {
  XContainer* pReference = static_cast<XCompareGraphsAction*>(pBase)->GetReference();
  // Disabled alpha tests are interchangeable only when both are marked
  // constant.
  if ((pSubject->GetContainerFlags() & kContainerFlag_Constant) &&
      (pReference->GetContainerFlags() & kContainerFlag_Constant) && BothDisabled<XAlphaTest>(pSubject, pReference))
    return 0;
  // Also reached when the classes differ, which the general method reports as a difference.
  return ZymCompareGraphContainer(pBase, pSubject);
}
