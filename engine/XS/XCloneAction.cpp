/*
 * Copies containers and whatever they refer to, guided by their field descriptors. Each visit
 * tests for exclusion, makes and records a shallow copy, then dispatches the action again for the
 * references found in that copy. Results travel back through the one clone pointer, which nested
 * visits overwrite, so it has to be read straight after a dispatch and set again at the end of a
 * visit.
 */
#include "XS/XCloneAction.h"

#include "XCtr/ContainerTypeInfo.h"
#include "XCtr/XAction.h"
#include "XCtr/XMFDescriptor.h"
#include "XCtr/XSFDescriptor.h"
#include "XCtr/ZymArray.h"
#include "XS/XCore.h"
#include "XS/XInteriorNode.h"
#include "XS/XSUnit.h"
#include "XS/ZymActionMask.h"

ZYM_DEFINE_CLASS_FULL(XCloneAction, XActionClass, XAction, XS, kCategory_Action, 0, &XActionClass::InitClass,
                      0x0BBA6F55, 0xA5FA, 0x4849, 0x8DB7, 0x307C12CB4159);
ZYM_INTERFACE_MAP(XCloneAction, ZYM_INTERFACE(IXCloneAction), ZYM_INTERFACE(IXGraphFilterAction),
                  ZYM_INTERFACE(IXAction), ZYM_INTERFACE(IXTypedObject));

ZYM_ACTION_METHODS(XCloneAction, ZYM_ACTION_METHOD(XContainer, ZymCloneContainer));

int32_t XCloneAction::Apply(XContainer* pContainer) { return ZymActionApply(this, pContainer); }

int32_t XCloneAction::Start(XContainer*) {
  m_bAtRoot = true;
  return 0;
}

// Only the record of copies is dropped. The clone pointer holds its own reference, so the caller
// can still fetch the result after the walk.
int32_t XCloneAction::Finish(XContainer*) {
  m_peers.clear();
  return 0;
}

ZRESULT XCloneAction::SetMaskBit(uint32_t bit, bool bOn) { return ZymSetActionMaskBit(*this, bit, bOn); }

bool XCloneAction::GetMaskBit(uint32_t bit) { return ZymGetActionMaskBit(*this, bit); }

ZRESULT XCloneAction::SetContext(IXGraphFilterContext* pContext) {
  m_pContext = pContext;
  return ZYM_OK;
}

ZRESULT XCloneAction::SetScope(CloneScope scope) {
  m_eScope = scope;
  return ZYM_OK;
}

ZRESULT XCloneAction::AddExclusionClass(const XContainerClass* pClass) {
  ZYM_ASSERT(pClass != nullptr);
  // The bare pointer is stored, so the class must outlive its use here. Adding one twice changes
  // nothing in the outcome.
  m_exclusionClasses.push_back(pClass);
  return ZYM_OK;
}

ZRESULT XCloneAction::SetPredicateFunction(ClonePredicateFn pPredicate, void* pData) {
  m_pPredicate = pPredicate;
  m_pPredicateData = pData;
  return ZYM_OK;
}

// Forgets the exclusion classes only; the scope, the predicate and its data stay in force.
ZRESULT XCloneAction::Reset() {
  m_exclusionClasses.clear();
  return ZYM_OK;
}

bool XCloneAction::IsExcluded(XContainer* pContainer) {
  // Scope 0 copies the root alone; nothing else is asked.
  if (m_eScope == kCloneScopeRoot) return !m_bAtRoot;

  const ZymClass* pClass = pContainer->GetClass();
  bool bExcluded = false;
  if (m_eScope == kCloneScopeNodes) bExcluded = !pClass->IsA(&XInteriorNode::c_class) && !pClass->IsA(&XCore::c_class);
  for (const XContainerClass* pExcluded : m_exclusionClasses)
    if (pClass->IsA(pExcluded)) bExcluded = true;
  // The predicate has the last word. It is told whether the container would be copied so far, and
  // its answer replaces that verdict: in scope 1 a container that is neither node nor core arrives
  // with false, and returning true has it copied all the same.
  if (m_pPredicate) bExcluded = !m_pPredicate(pContainer, !bExcluded, m_pPredicateData);
  return bExcluded;
}

XContainer* XCloneAction::FindPeer(XContainer* pSource) const {
  auto it = m_peers.find(pSource);
  return it == m_peers.end() ? nullptr : it->second.Get();
}

ZRESULT XCloneAction::AddPeer(XContainer* pSource, XContainer* pCopy) {
  // An existing entry is left untouched by emplace, so the first copy recorded for a source stays.
  if (!m_peers.emplace(pSource, ZymPtr<XContainer>(pCopy)).second) return ZYM_E_FAIL;
  return ZYM_OK;
}

int32_t XCloneAction::CloneContainer(XContainer* pSource) {
  if (XContainer* pPeer = FindPeer(pSource)) {
    m_pClone = pPeer;
    return 1;
  }
  XContainer* pCopy = pSource->CreateClone();
  AddPeer(pSource, pCopy);
  m_pClone = pCopy;
  return 0;
}

namespace {

// The copy of a referenced container: its recorded copy; else, unless only
// the root is copied, whatever cloning it yields; else the container itself.
XContainer* CopyOfReference(XCloneAction* pAction, XContainer* pReferenced) {
  if (XContainer* pPeer = pAction->FindPeer(pReferenced)) return pPeer;
  // Recorded copies are looked up before this test, so even in scope 0 a root that refers to
  // itself gets a copy that refers to the copy.
  if (pAction->GetScope() == kCloneScopeRoot) return pReferenced;
  // Cleared so that a dispatch that sets nothing yields null, which then replaces the reference,
  // and not the clone of some earlier container.
  pAction->SetCloneResult(nullptr);
  // A failing dispatch leaves whatever the clone pointer holds.
  pAction->Dispatch(pReferenced);
  return pAction->GetClone();
}

}  // namespace

int32_t ZymCloneContainer(XActionBase* pBase, XContainer* pContainer) {
  XCloneAction* pAction = static_cast<XCloneAction*>(pBase);
  // The test reads the at-root flag, so it must run before the flag is cleared.
  const bool bExcluded = pAction->IsExcluded(pContainer);
  pAction->ClearAtRoot();
  if (bExcluded) {
    XContainer* pPeer = pAction->FindPeer(pContainer);
    pAction->SetCloneResult(pPeer ? pPeer : pContainer);
    return 0;
  }
  // A container already copied ends here: its references are done or being followed further up the
  // call chain, which also stops cycles.
  if (pAction->CloneContainer(pContainer) == 1) return 1;

  // The copy was recorded before its references are followed, so a
  // reference back to this container finds it.
  ZymPtr<XContainer> pCopy = pAction->GetClone();
  const XContainerClass* pClass = pCopy->GetContainerClass();
  // The walk goes over the copy, whose fields still hold the source's references until they are
  // replaced one by one.
  for (uint32_t i = pClass->GetEnumFieldCount(); i-- > 0;) {
    const XFieldDescriptor* pField = pClass->GetEnumField(i);
    // Fields of other types keep what CreateClone gave them.
    if (pField->IsObsolete() || pField->GetType() != &XCtr::ContainerTypeInfo::c_class) continue;
    if (pField->IsArray()) {
      const XMFDescriptor* pArrayField = static_cast<const XMFDescriptor*>(pField);
      uint32_t count = 0;
      pArrayField->ReadField(pCopy.Get(), &count);
      for (uint32_t index = 0; index < count; ++index) {
        // Storing a copy gives the array private storage: read it anew.
        uint32_t current = 0;
        XContainer* const* pElements = static_cast<XContainer* const*>(pArrayField->ReadField(pCopy.Get(), &current));
        // Guards against an array that has become shorter since its length was first read.
        if (index >= current) break;
        XContainer* pElement = pElements[index];
        if (!pElement) continue;
        XContainer* pElementCopy = CopyOfReference(pAction, pElement);
        // Writing only on a change spares an array whose elements all stay shared from getting
        // private storage.
        if (pElementCopy != pElement)
          ZymSetMFCtr(pCopy.Get(), pArrayField->GetOffset(), pArrayField->GetId(), pElementCopy, index);
      }
    } else {
      const XSFCtrDescriptor* pRefField = static_cast<const XSFCtrDescriptor*>(pField);
      XContainer* pReferenced = pRefField->GetValue(pCopy.Get());
      if (!pReferenced) continue;
      XContainer* pReferencedCopy = CopyOfReference(pAction, pReferenced);
      if (pReferencedCopy != pReferenced) pRefField->SetValue(pCopy.Get(), pReferencedCopy);
    }
  }
  // Nested dispatches have left the clone pointer on other containers, so it is put back on this
  // copy for the caller.
  pAction->SetCloneResult(pCopy.Get());
  return 0;
}
