#include "XCtr/XActionDispatchTable.h"

#include "XBase/ZymClassManager.h"
#include "XCtr/XAction.h"
#include "XCtr/XActionClass.h"
#include "XCtr/XContainerClass.h"
#include "XCtr/XCtrUnit.h"

ZYM_DEFINE_CLASS(XActionDispatchTable, XActionDispatchTable, XCtr, kCategory_Object, 0x29A8253B, 0x8262, 0x44AD, 0xBAB7,
                 0xA6DFBCE1F8E1);
ZYM_INTERFACE_MAP(XActionDispatchTable, ZYM_INTERFACE(IXActionDispatchTable), ZYM_INTERFACE(IXTypedObject));

// Row bindings 0 and 1 give an inherited weak binding, 2 an inherited strong
// one, 3 a strong one for the class only and 4 a weak one for the class
// only.
const uint8_t XActionDispatchTable::s_eBindTypes[kActionBinding_Count] = {
    DispatchTable::kBindingInherited, DispatchTable::kBindingInherited, DispatchTable::kBindingStrong,
    DispatchTable::kBindingStrongClassOnly, DispatchTable::kBindingClassOnly};

namespace {

// Class objects release their class tables when they are destroyed. At
// process exit that may happen after this file's class object is gone, when
// a release could no longer unregister the table from it; this flag falls
// before that class object is destroyed (objects of one file are destroyed
// in reverse order of their construction).
constinit bool l_bCanReleaseTables = false;
struct ReleaseGuard {
  ReleaseGuard() { l_bCanReleaseTables = true; }
  ~ReleaseGuard() { l_bCanReleaseTables = false; }
};
ReleaseGuard l_releaseGuard;

// The container class registered under the id, or null for a free id.
ZymClass* ContainerClassFromId(uint32_t id) {
  if (id >= XContainerClass::GetContainerIdCount()) return nullptr;
  return XContainerClass::GetClassFromId(id);
}

// The id of a container class that holds one, for a class that is the one
// registered under its id.
bool GetRegisteredContainerId(const ZymClass* pClass, uint32_t* pId) {
  uint32_t id = pClass->GetId();
  if (ContainerClassFromId(id) != pClass) return false;
  *pId = id;
  return true;
}

}  // namespace

XActionDispatchTable::~XActionDispatchTable() = default;

bool XActionDispatchTable::CanReleaseTables() { return l_bCanReleaseTables; }

void XActionDispatchTable::SetOwnerClass(XActionClass* pClass) {
  m_pOwnerClass = pClass;
  m_pOwnerAction = nullptr;
  m_nFlags |= kFlagClassTable;
}

void XActionDispatchTable::SetOwnerAction(XActionBase* pAction) {
  m_pOwnerAction = pAction;
  m_pOwnerClass = nullptr;
  m_nFlags &= ~kFlagClassTable;
}

ZRESULT XActionDispatchTable::BindMethod(ZymClass* pContainerClass, ZymActionMethod pMethod, uint32_t bindingType) {
  ZYM_ASSERT(pContainerClass != nullptr);
  // The class needs its container id before the table is rebuilt.
  if (!pContainerClass->IsInitialized()) ZymClassManager::InitClass(pContainerClass);
  m_ownBindings.push_back(XActionBindingEntry{pContainerClass, pMethod, (uint16_t)bindingType});
  m_nFlags &= ~(kFlagValid | kFlagNoOwnBindings);
  return ZYM_OK;
}

ZRESULT XActionDispatchTable::UnbindMethod(ZymClass* pContainerClass, ZymActionMethod pMethod) {
  for (auto it = m_ownBindings.begin(); it != m_ownBindings.end(); ++it) {
    if (it->m_pContainerClass != pContainerClass || it->m_pMethod != pMethod) continue;
    m_ownBindings.erase(it);
    if (m_ownBindings.empty()) m_nFlags |= kFlagNoOwnBindings;
    // The removed method must not stay in the cached array.
    m_nFlags &= ~kFlagValid;
    return ZYM_OK;
  }
  return ZYM_E_FAIL;
}

ZRESULT XActionDispatchTable::SetParentTable(IXActionDispatchTable* pTable) {
  XActionDispatchTable* pParent = nullptr;
  if (pTable) {
    ZYM_ASSERT(pTable->GetClass()->IsA(&XActionDispatchTable::c_class));
    pParent = static_cast<XActionDispatchTable*>(pTable);
    // A table cannot inherit from itself.
    for (const XActionDispatchTable* p = pParent; p; p = p->m_pParent.Get()) ZYM_ASSERT(p != this);
  }
  m_pParent = pParent;
  m_nFlags &= ~kFlagValid;
  return ZYM_OK;
}

ZymActionMethod* XActionDispatchTable::GetMethodTable() {
  if (m_nFlags & kFlagValid) {
    if (UsesOwnArray()) return m_methods.data();
    return m_pParent->GetMethodTable();
  }
  ZymActionMethod* pMethods = ConstructDispatchTable();
  m_nFlags |= kFlagValid;
  return pMethods;
}

void XActionDispatchTable::InvalidateAllDispatchTables() {
  for (Zym_IdObjectRootBase* p = c_class.GetFirstInstance(); p; p = ZymClass::GetNextInstance(p))
    static_cast<XActionDispatchTable*>(p)->m_nFlags &= ~kFlagValid;
}

const XActionDispatchTable* XActionDispatchTable::GetTableInUse() const {
  const XActionDispatchTable* p = this;
  while (!p->UsesOwnArray()) {
    ZYM_ASSERT(p->m_pParent != nullptr);
    p = p->m_pParent.Get();
  }
  return p;
}

ZymActionMethod* XActionDispatchTable::ConstructDispatchTable() {
  if (m_pParent) {
    ZymActionMethod* pParentMethods = m_pParent->GetMethodTable();
    if (!UsesOwnArray()) return pParentMethods;
    // Start from the parent's entries, each marked as taken over.
    const XActionDispatchTable* pSource = m_pParent->GetTableInUse();
    m_methods = pSource->m_methods;
    m_bindingBytes.resize(m_methods.size());
    for (size_t i = 0; i < m_methods.size(); ++i)
      m_bindingBytes[i] = (uint8_t)((pSource->m_bindingBytes[i] & kByteTypeMask) | kByteFromParent);
    if (m_nFlags & kFlagClassTable)
      ConstructClassDispatchTable();
    else
      ApplyOwnBindings();
    return m_methods.data();
  }
  if (!(m_nFlags & kFlagClassTable)) {
    // An action's table inherits from its class's table.
    ZYM_ASSERT(m_pOwnerAction != nullptr);
    XActionClass* pClass = XActionClass::FromClass(m_pOwnerAction->GetClass());
    ZYM_ASSERT(pClass->GetClassDispatchTable() != nullptr);
    SetParentTable(pClass->GetClassDispatchTable());
    return ConstructDispatchTable();
  }
  // The root action class: every container id starts with the method that
  // does nothing.
  uint32_t count = XContainerClass::GetContainerIdCount();
  m_methods.assign(count, &ZymActionContinue);
  m_bindingBytes.assign(count, kByteSpread);
  ConstructClassDispatchTable();
  return m_methods.data();
}

void XActionDispatchTable::ConstructClassDispatchTable() {
  ZYM_ASSERT(m_pOwnerClass != nullptr);
  const _GUID* pGuid = m_pOwnerClass->GetGuid();
  if (!pGuid) return;
  for (XComponentRegistry::DerivedComponentIterator it(kCategory_ActionMethods, *pGuid); !it.IsEnd(); ++it) {
    for (auto* pRow = static_cast<const XActionMethodEntry*>(it->m_pData); pRow && pRow->m_pClsid; ++pRow) {
      uint32_t id = 0;
      if (XContainerClass::GetContainerIdFromClsId(*pRow->m_pClsid, id) < 0) continue;
      if ((pRow->m_nConditions & ~XActionClass::c_uActionConditionMask) != 0) continue;
      ZYM_ASSERT(pRow->m_nBinding < kActionBinding_Count);
      SetMethod(id, pRow->m_pMethod, s_eBindTypes[pRow->m_nBinding]);
    }
  }
}

void XActionDispatchTable::ApplyOwnBindings() {
  for (const XActionBindingEntry& e : m_ownBindings) {
    // A class without a container id of its own has no entry to bind.
    uint32_t id = 0;
    if (!GetRegisteredContainerId(e.m_pContainerClass, &id) || id >= m_methods.size()) continue;
    SetMethod(id, e.m_pMethod, (uint8_t)e.m_nBindingType);
  }
}

void XActionDispatchTable::SetMethod(uint32_t id, ZymActionMethod pMethod, uint8_t bindingByte) {
  ZYM_ASSERT(id < m_methods.size() && id < m_bindingBytes.size());
  uint8_t current = m_bindingBytes[id];
  uint8_t currentType = current & kByteTypeMask;
  bool bExplicit = (current & (kByteFromParent | kByteSpread)) == 0;
  uint8_t newType = bindingByte & kByteTypeMask;
  bool bKeep;
  if (currentType == DispatchTable::kBindingInherited && bExplicit) {
    // This table's own inherited binding keeps its method and stops the
    // spread below it.
    return;
  } else if (currentType == DispatchTable::kBindingClassOnly && bExplicit) {
    bKeep = true;
  } else {
    // A strong binding gives way to strong ones only.
    bKeep = (currentType & DispatchTable::kBindingStrong) && !(newType & DispatchTable::kBindingStrong);
  }
  if (!bKeep) {
    m_methods[id] = pMethod;
    m_bindingBytes[id] = bindingByte;
  }
  if (newType & DispatchTable::kBindingClassOnly) return;
  ZymClass* pContainerClass = ContainerClassFromId(id);
  if (!pContainerClass) return;
  for (XActionClass::ChildIterator it(pContainerClass, false); it.Get(); ++it) {
    uint32_t childId = 0;
    if (GetRegisteredContainerId(it.Get(), &childId)) SetMethod(childId, pMethod, kByteSpread);
  }
}
