/*
 * Cleans up the attribute lists of simple shaders in a graph. Each attribute can be marked
 * constant, is dropped if it matches a prune class or compares equal to a prune instance, and
 * otherwise, if constant, is exchanged for the resource manager's shared one. Start fetches the
 * resource manager and the comparison action that this work uses, and Finish clears both pointers.
 */
#include "XS/XOptimizeAttributesAction.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XCtr/XAction.h"
#include "XS/XCompareGraphsAction.h"
#include "XS/XCore.h"
#include "XS/XResourceManager.h"
#include "XS/XSUnit.h"
#include "XS/XSimpleShader.h"
#include "XS/ZymActionMask.h"
#include "XS/ZymActionMethods.h"

ZYM_DEFINE_CLASS_FULL(XOptimizeAttributesAction, XActionClass, XAction, XS, kCategory_Action, 0,
                      &XActionClass::InitClass, 0x0A903028, 0xCB3E, 0x4FF9, 0xABFB, 0xBE2B24DE56EE);
ZYM_INTERFACE_MAP(XOptimizeAttributesAction, ZYM_INTERFACE(IXOptimizeAttributesAction),
                  ZYM_INTERFACE(IXGraphFilterAction), ZYM_INTERFACE(IXAction), ZYM_INTERFACE(IXTypedObject));

// Simple shaders are the one type here with a method specific to this action; it leads to
// OptimizeShader.
ZYM_ACTION_METHODS(XOptimizeAttributesAction, ZYM_ACTION_METHOD(XCore, ZymActionCore),
                   ZYM_ACTION_METHOD(XSimpleShader, ZymOptimizeAttributesSimpleShader));

int32_t XOptimizeAttributesAction::Apply(XContainer* pContainer) { return ZymActionApply(this, pContainer); }

int32_t XOptimizeAttributesAction::Start(XContainer*) {
  ZymIfPtr<IXResourceManager, &IID_IXResourceManager> pManager(ZymGetVezed()->GetSingleton(CLSID_XResourceManager));
  m_pResourceManager = pManager.Get();
  ZymIfPtr<IXCompareGraphsAction, &IID_IXCompareGraphsAction> pCompare(
      ZymInternalCreateInstance(CLSID_XCompareGraphsAction));
  m_pCompareAction = pCompare.Get();
  m_pruneInstances.clear();
  return 0;
}

int32_t XOptimizeAttributesAction::Finish(XContainer*) {
  m_pResourceManager = nullptr;
  m_pCompareAction = nullptr;
  return 0;
}

ZRESULT XOptimizeAttributesAction::SetMaskBit(uint32_t bit, bool bOn) { return ZymSetActionMaskBit(*this, bit, bOn); }

bool XOptimizeAttributesAction::GetMaskBit(uint32_t bit) { return ZymGetActionMaskBit(*this, bit); }

ZRESULT XOptimizeAttributesAction::SetContext(IXGraphFilterContext* pContext) {
  m_pContext = pContext;
  return ZYM_OK;
}

ZRESULT XOptimizeAttributesAction::SetMakeAllConstFlag(bool bOn) {
  m_bMakeAllConst = bOn;
  return ZYM_OK;
}

ZRESULT XOptimizeAttributesAction::AddPruneClass(const ZymClass* pClass) {
  m_pruneClasses.push_back(pClass);
  return ZYM_OK;
}

ZRESULT XOptimizeAttributesAction::AddPruneInstance(XAttribute* pAttribute) {
  // Null is refused here because the loop below reads the attribute's class.
  if (!pAttribute) return ZYM_E_INVALIDARG;
  for (const ZymClass* pClass : m_pruneClasses) {
    if (pAttribute->GetClass()->IsA(pClass)) {
      // The overlap only earns a warning; the instance is still added after the loop.
      g_Global_LogContext.Warning()
          << "Adding prune instance to prune list, but the type is already in the prune class list!"
          << "\r\n";
      break;
    }
  }
  m_pruneInstances.emplace_back(pAttribute);
  return ZYM_OK;
}

ZRESULT XOptimizeAttributesAction::SetDrawAction(IXDrawAction* pDrawAction) {
  m_pDrawAction = pDrawAction;
  return ZYM_OK;
}

// Class tests come first because they are cheap and need no comparison action; instances are
// compared only when no class matches.
bool XOptimizeAttributesAction::IsPruned(XAttribute* pAttribute) {
  for (const ZymClass* pClass : m_pruneClasses)
    if (pClass && pAttribute->GetClass()->IsA(pClass)) return true;
  if (m_pruneInstances.empty() || !m_pCompareAction) return false;
  // The candidate is set once as the comparison graph, then each prune instance is applied against
  // it. A result of 0 counts as a match.
  m_pCompareAction->SetComparisonGraph(pAttribute);
  bool bPruned = false;
  for (const ZymPtr<XAttribute>& pInstance : m_pruneInstances) {
    if (m_pCompareAction->Apply(pInstance) == 0) {
      bPruned = true;
      // Leaves the loop rather than the function, so that the comparison graph is still reset
      // below.
      break;
    }
  }
  m_pCompareAction->SetComparisonGraph(nullptr);
  return bPruned;
}

void XOptimizeAttributesAction::OptimizeShader(XSimpleShader* pShader) {
  ZymMF<XAttribute*>& attributes = pShader->GetAttributes();
  // The indices of the attributes to remove, in increasing order.
  std::vector<uint32_t> pruned;
  // Indices are only collected in this loop. Removing entries here would shift the later ones down
  // and make the loop skip some.
  for (uint32_t i = 0; i < attributes.GetCount(); ++i) {
    XAttribute* pAttribute = attributes[i];
    if (!pAttribute) continue;
    // The flag is set before the sharing test below, so with this option on, every attribute that
    // is kept also becomes a candidate for sharing.
    if (m_bMakeAllConst)
      pAttribute->SetContainerFlags((uint8_t)(pAttribute->GetContainerFlags() | kContainerFlag_Constant));
    if (IsPruned(pAttribute)) {
      pruned.push_back(i);
      // A pruned attribute is never offered to the resource manager.
      continue;
    }
    if ((pAttribute->GetContainerFlags() & kContainerFlag_Constant) && m_pResourceManager) {
      XAttribute* pShared = m_pResourceManager->AddSharedAttribute(pAttribute);
      // The manager may answer with a different object, which then takes over this slot; the list
      // keeps its order and length.
      if (pShared != pAttribute) attributes.Set(i, pShared);
    }
  }
  // Each removal moves the later entries down by one, so the n-th index is lowered by n. For
  // indices 1, 3 and 4 the calls remove at 1, 2 and 2.
  for (uint32_t n = 0; n < pruned.size(); ++n) attributes.Remove(pruned[n] - n, 1);
}

int32_t ZymOptimizeAttributesSimpleShader(XActionBase* pAction, XContainer* pContainer) {
  // Neither cast is checked; the container cast relies on the method table pairing this function
  // with XSimpleShader.
  static_cast<XOptimizeAttributesAction*>(pAction)->OptimizeShader(static_cast<XSimpleShader*>(pContainer));
  return 0;
}
