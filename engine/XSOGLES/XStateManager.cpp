/*
 * Keeps, per attribute id and per texture unit, what was last applied and what to fall back to, so
 * that only differences are dispatched to the action's methods. Init ties a manager to its action
 * and sizes the arrays; it must run before anything is applied. SetStates then handles attributes
 * and ApplyTextureStage handles stages, both comparing pointers with the recorded ones. The
 * Invalidate methods forget a record so that the next apply dispatches again. The arrays hold
 * plain pointers and take no references.
 */
#include "XSOGLES/XStateManager.h"

#include "XCtr/IXActionDispatchTable.h"
#include "XSOGLES/XSOglUnit.h"
#include "XSOGLES/XStateManagerSingleton.h"

ZYM_DEFINE_CLASS(XStateManager, XStateManager, XSOgl, kCategory_Object, 0x94EE9F3E, 0x30B5, 0x4D3D, 0x9B5F,
                 0x4FAC866965AD);
ZYM_INTERFACE_MAP(XStateManager, ZYM_INTERFACE(IUnknown));

// Head of the list of living managers, newest first, linked through m_pNext.
XStateManager* XStateManager::c_pFirst = nullptr;

XStateManager::XStateManager() {
  m_pNext = c_pFirst;
  c_pFirst = this;
}

XStateManager::~XStateManager() {
  // Walking the links rather than the objects lets the head be removed like any other entry.
  for (XStateManager** pp = &c_pFirst; *pp; pp = &(*pp)->m_pNext) {
    if (*pp == this) {
      *pp = m_pNext;
      break;
    }
  }
}

XStateManager* XStateManager::Create() { return ZymFromPrimaryInterface<XStateManager>(c_class._CreateInstance()); }

uint32_t XStateManager::GetAttributeId(uint32_t containerId) {
  return XStateManagerSingleton::GetAttributeId(containerId);
}

// Growing keeps the entries already there and fills the new ones with null, so known ids keep
// their defaults and current attributes.
void XStateManager::SizeAttributeArrays() {
  const uint32_t n = XStateManagerSingleton::GetAttributeCount();
  m_Defaults.resize(n, nullptr);
  m_Current.resize(n, nullptr);
}

void XStateManager::Init(XActionBase* pActionBase, IXAction* pAction) {
  m_pActionBase = pActionBase;
  m_pAction = pAction;
  m_pActionClass = pAction ? pAction->GetClass() : nullptr;
  // Resizing alone would keep old entries, and a leftover current attribute would make SetStates
  // skip a dispatch the new action needs.
  m_Defaults.clear();
  m_Current.clear();
  SizeAttributeArrays();
  const XStateManagerSingleton* pSingleton = XStateManagerSingleton::GetInstance();
  for (uint32_t id = 0; id < m_Defaults.size(); ++id)
    m_Defaults[id] = pSingleton ? pSingleton->GetDefault(id) : nullptr;
  SetStageCount(1);
}

// Units that remain keep their recorded current stage, while every default is written anew from
// the singleton.
void XStateManager::SetStageCount(uint32_t n) {
  m_DefaultStages.resize(n, nullptr);
  m_CurrentStages.resize(n, nullptr);
  const XStateManagerSingleton* pSingleton = XStateManagerSingleton::GetInstance();
  XTextureStage* pDefault = pSingleton ? pSingleton->GetDefaultTextureStage() : nullptr;
  for (XTextureStage*& p : m_DefaultStages) p = pDefault;
}

// Starts again from the singleton's defaults, so overrides from an earlier call do not linger.
// When two attributes share an id the later one wins. Nothing is dispatched here: the next
// SetStates sees the difference from m_Current.
void XStateManager::SetDefaults(XAttribute* const* pAttributes, uint32_t count) {
  const XStateManagerSingleton* pSingleton = XStateManagerSingleton::GetInstance();
  for (uint32_t id = 0; id < m_Defaults.size(); ++id)
    m_Defaults[id] = pSingleton ? pSingleton->GetDefault(id) : nullptr;
  for (uint32_t i = 0; i < count; ++i) {
    XAttribute* a = pAttributes[i];
    if (!a) continue;
    ZYM_ASSERT(a->GetAttributeId() < m_Defaults.size());
    m_Defaults[a->GetAttributeId()] = a;
  }
}

// The pointer leads into the manager's own array and may go stale when a new attribute class makes
// that array grow.
XAttribute* const* XStateManager::GetAllDefaultAttributes(uint32_t& count) const {
  ZYM_ASSERT(!m_Defaults.empty());
  count = (uint32_t)m_Defaults.size();
  return m_Defaults.data();
}

int32_t XStateManager::Dispatch(XContainer* pContainer) {
  // Inside an apply the action base holds the method array of that apply;
  // outside one the dispatch table gives it.
  ZymActionMethod* pMethods = m_pActionBase->m_pMethodArray;
  if (!pMethods) pMethods = m_pAction->GetDispatchTable()->GetMethodTable();
  return pMethods[pContainer->GetContainerId()](m_pActionBase, pContainer);
}

// Works in two passes: the first applies the listed attributes and marks their ids, the second
// returns the unmarked ids to their defaults. With ids 3 and 5 listed the mask is 8 + 32 = 40, and
// the second pass passes over those two. The mask is 32 bits wide, so ids must stay below 32.
ZRESULT XStateManager::SetStates(XAttribute* const* pAttributes, uint32_t count) {
  const uint32_t nIds = XStateManagerSingleton::GetAttributeCount();
  ZYM_ASSERT(nIds <= XStateManagerSingleton::kMaxAttributeCount);
  ZYM_ASSERT(m_Current.size() >= 2 && m_Defaults.size() >= 2);
  uint32_t mask = 0;
  for (uint32_t i = 0; i < count; ++i) {
    XAttribute* a = pAttributes[i];
    // An empty slot in a shader's list sets nothing.
    if (!a || (a->GetContainerFlags() & kContainerFlag_Inactive)) continue;
    const uint32_t id = a->GetAttributeId();
    ZYM_ASSERT(id < m_Current.size());
    // The same attribute may have been edited in place since it was applied; the changed flag is
    // what reveals that.
    if (m_Current[id] != a || (a->GetContainerFlags() & kContainerFlag_Changed)) {
      // Cleared before the dispatch, so that a change flagged during it is still seen next time.
      a->SetContainerFlags(a->GetContainerFlags() & ~kContainerFlag_Changed);
      Dispatch(a);
      m_Current[id] = a;
    }
    mask |= 1u << id;
  }
  // Id 0 is never returned to a default here. The second bound keeps the loop inside the array
  // should the singleton count more ids than it was sized for.
  for (uint32_t id = 1; id < nIds && id < m_Current.size(); ++id) {
    if (mask & (1u << id)) continue;
    XAttribute* d = m_Defaults[id];
    // An id whose class has no default yet has nothing to fall back to.
    if (!d) continue;
    if (m_Current[id] == d && !(d->GetContainerFlags() & kContainerFlag_Changed)) continue;
    d->SetContainerFlags(d->GetContainerFlags() & ~kContainerFlag_Changed);
    Dispatch(d);
    m_Current[id] = d;
  }
  return ZYM_OK;
}

ZRESULT XStateManager::ApplyTextureStage(uint32_t unit, XTextureStage* pStage) {
  ZYM_ASSERT(unit < m_CurrentStages.size() && unit < m_DefaultStages.size());
  // Only the pointer is compared, so a stage edited in place is not dispatched again unless
  // InvalidateTextureStage is called first.
  if (m_CurrentStages[unit] == pStage) return ZYM_OK;
  m_CurrentStages[unit] = pStage;
  // No stage (the stage class is not known yet) leaves the unit as it is.
  if (!pStage) return ZYM_OK;
  return m_pAction->GetDispatchTable()->GetMethodTable()[pStage->GetContainerId()](m_pActionBase, pStage);
}

ZRESULT XStateManager::ApplyDefaultTextureStage(uint32_t unit) {
  ZYM_ASSERT(unit < m_DefaultStages.size());
  return ApplyTextureStage(unit, m_DefaultStages[unit]);
}

ZRESULT XStateManager::InvalidateTextureStage(uint32_t unit) {
  ZYM_ASSERT(unit < m_CurrentStages.size());
  m_CurrentStages[unit] = nullptr;
  return ZYM_OK;
}

ZRESULT XStateManager::InvalidateState(const ZymClass* pAttributeClass) {
  ZYM_ASSERT(pAttributeClass != nullptr);
  const uint32_t id = GetAttributeId(pAttributeClass->GetId());
  ZYM_ASSERT(id < m_Current.size());
  // OpenGL itself is not touched; the next SetStates dispatches the listed attribute, or else the
  // default, whichever this id gets.
  m_Current[id] = nullptr;
  return ZYM_OK;
}

void XStateManager::NotifyNewClass(const ZymClass* pClass, XAttribute* pDefault) {
  if (pClass->IsA(&XAttribute::c_class)) {
    SizeAttributeArrays();
    if (!pDefault) return;
    const uint32_t id = pDefault->GetAttributeId();
    ZYM_ASSERT(id < m_Defaults.size());
    m_Defaults[id] = pDefault;
    // Forgetting the current attribute makes the next SetStates dispatch for this id even if the
    // same pointer comes back.
    m_Current[id] = nullptr;
  } else if (pClass == &XTextureStage::c_class) {
    // Fetches the default stage again, now that its class is known, and leaves one unit.
    SetStageCount(1);
  }
}

// Null means nothing has been applied for this id yet, or that its record was invalidated.
XAttribute* XStateManager::GetCurrentAttribute(uint32_t id) const {
  ZYM_ASSERT(id < m_Current.size());
  return m_Current[id];
}

XTextureStage* XStateManager::GetCurrentTextureStage(uint32_t unit) const {
  ZYM_ASSERT(unit < m_CurrentStages.size());
  return m_CurrentStages[unit];
}

XTextureStage* XStateManager::GetDefaultTextureStage(uint32_t unit) const {
  ZYM_ASSERT(unit < m_DefaultStages.size());
  return m_DefaultStages[unit];
}
