/*
 * Keeps an ordered chain of graph-filter actions and runs them one by one over the same container.
 * Apply works on the live chain, not a copy, so changes that an action makes to it take effect
 * during the run. The context and the auto-clear flag are only stored here; Apply does not consult
 * them.
 */
#include "XS/XGraphFilter.h"

#include <cstring>

#include "XCtr/XAction.h"
#include "XS/XSUnit.h"
#include "XS/ZymActionMask.h"

ZYM_DEFINE_CLASS_FULL(XGraphFilter, XActionClass, XAction, XS, kCategory_Action, 0, &XActionClass::InitClass,
                      0x8B86F646, 0x74C1, 0x4B4C, 0x8697, 0x09FA2F683930);
ZYM_INTERFACE_MAP(XGraphFilter, ZYM_INTERFACE(IXGraphFilter), ZYM_INTERFACE(IXAction), ZYM_INTERFACE(IXTypedObject));

int32_t XGraphFilter::Apply(XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  // The count is read again on each pass, so an action appended during the run is run too, and a
  // removal cannot leave the index past the end.
  for (uint32_t i = 0; i < m_actions.GetCount(); ++i) {
    // The chain holds a reference of its own; keep the action alive even
    // if it removes itself from the chain while it runs.
    ZymPtr<IXGraphFilterAction> pAction = m_actions[i];
    int32_t r = pAction->Start(pContainer);
    if (r < 0) return r;
    r = pAction->Apply(pContainer);
    // A negative result leaves at once: this action's Finish is not called, and no later action
    // starts.
    if (r < 0) return r;
    r = pAction->Finish(pContainer);
    if (r < 0) return r;
  }
  return 0;
}

int32_t XGraphFilter::Start(XContainer*) { return 0; }

int32_t XGraphFilter::Finish(XContainer*) { return 0; }

ZRESULT XGraphFilter::SetMaskBit(uint32_t bit, bool bOn) { return ZymSetActionMaskBit(*this, bit, bOn); }

bool XGraphFilter::GetMaskBit(uint32_t bit) { return ZymGetActionMaskBit(*this, bit); }

ZRESULT XGraphFilter::SetContext(IXGraphFilterContext* pContext) {
  m_pContext = pContext;
  return ZYM_OK;
}

ZRESULT XGraphFilter::AppendAction(IXGraphFilterAction* pAction) {
  ZYM_ASSERT(pAction != nullptr);
  m_actions.push_back(pAction);
  return ZYM_OK;
}

ZRESULT XGraphFilter::InsertAction(unsigned index, IXGraphFilterAction* pAction) {
  ZYM_ASSERT(pAction != nullptr);
  ZYM_ASSERT(index <= m_actions.GetCount());
  // An index equal to the count is allowed and puts the action at the end.
  m_actions.Insert(index, pAction);
  return ZYM_OK;
}

ZRESULT XGraphFilter::RemoveAction(unsigned index) {
  ZYM_ASSERT(index < m_actions.GetCount());
  // The range is half-open, so index to index + 1 takes out exactly one action and the later ones
  // move down by one.
  m_actions.Erase(index, index + 1);
  return ZYM_OK;
}

IXGraphFilterAction* XGraphFilter::GetAction(unsigned index) {
  ZYM_ASSERT(index < m_actions.GetCount());
  return m_actions[index];
}

// Returns the index of the first action whose class name matches exactly, case included; a null
// name gives kNotFound.
unsigned XGraphFilter::FindActionType(const char* pName) {
  if (!pName) return kNotFound;
  for (uint32_t i = 0; i < m_actions.GetCount(); ++i)
    if (std::strcmp(m_actions[i]->GetClass()->GetName(), pName) == 0) return i;
  return kNotFound;
}

unsigned XGraphFilter::FindActionClsId(const _GUID& clsid) {
  // Compares the GUIDs by value, not by pointer, and returns the first match.
  for (uint32_t i = 0; i < m_actions.GetCount(); ++i)
    if (*m_actions[i]->GetClass()->GetInfoData()->m_pGuid == clsid) return i;
  return kNotFound;
}

ZRESULT XGraphFilter::SetAutoClear(bool bAutoClear) {
  m_bAutoClear = bAutoClear;
  return ZYM_OK;
}
