/*
 * Keeps each data value in a details object and tells the attached hooks when it changes. SetData
 * compares the new value with the stored one, stores it if it differs and then has NotifyChanges
 * walk the hook list. Container and string-table resources compare whole graphs through an action
 * shared by the instances of their kind, and store clones. An in-place edit goes through EditData
 * instead, where the DataAccessInfo record puts the notification off until the edit closes.
 */
#include "Xrm/XDataResourceDescriptor.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XS/XCompareGraphsAction.h"

const char* const XDataResourceDescriptor::c_pResourceTypeNames[kDataResourceType_Undefined + 1] = {
    "Int32", "Uint32", "Float32", "Vector", "String", "Container", "StringTable", "Color", "Undefined",
};

IXCompareGraphsAction* XContainerResource::c_pCompareAction = nullptr;
uint32_t XContainerResource::c_nInstances = 0;
IXCompareGraphsAction* XStringTableResource::c_pCompareAction = nullptr;
uint32_t XStringTableResource::c_nInstances = 0;

const char* DataResourceTypeName(uint32_t kind) {
  // The name table has one entry more than the last real kind, so an index beyond it can be folded
  // onto "Undefined" without reading past the end.
  return XDataResourceDescriptor::c_pResourceTypeNames[kind <= kDataResourceType_Undefined
                                                           ? kind
                                                           : (uint32_t)kDataResourceType_Undefined];
}

namespace {

// The shared comparison action of a container kind: made (mode 1) by the
// first instance, released by the last.
void TakeCompareAction(IXCompareGraphsAction*& rAction, uint32_t& rCount) {
  // The old count decides: only the step from 0 to 1 makes the action, later instances just raise
  // the count.
  if (rCount++ != 0) return;
  ZymIfPtr<IXCompareGraphsAction, &IID_IXCompareGraphsAction> p(ZymInternalCreateInstance(CLSID_XCompareGraphsAction));
  ZYM_ASSERT(p);
  p->SetComparisonMode(kComparisonModeIdentical);
  rAction = p.Get();
  // The static is a plain pointer, so it needs a reference of its own; the local smart pointer
  // gives up its hold on return. DropCompareAction releases this one.
  rAction->AddRef();
}

void DropCompareAction(IXCompareGraphsAction*& rAction, uint32_t& rCount) {
  ZYM_ASSERT(rCount > 0);
  if (--rCount != 0) return;
  IXCompareGraphsAction* p = rAction;
  // Cleared before the release, so the static does not point at the action while it may be going
  // away.
  rAction = nullptr;
  if (p) p->Release();
}

// Whether the stored graph differs from the given one.
bool GraphsDiffer(IXCompareGraphsAction* pAction, XContainer* pStored, XContainer* pGiven) {
  // Graphs of different classes count as different without running the comparison.
  if (pStored->GetClass() != pGiven->GetClass()) return true;
  pAction->SetComparisonGraph(pGiven);
  int32_t r = pAction->Apply(pStored);
  // The action outlives this call, so the given graph is taken out again; otherwise the shared
  // action would go on referring to the caller's object.
  pAction->SetComparisonGraph(nullptr);
  return r != 0;
}

}  // namespace

// ---- DataAccessInfo

void DataAccessInfo::SetDescriptor(XDataResourceDescriptor* d) {
  if (d == m_pDescriptor) return;
  if (m_pDescriptor) {
    XDataResourceDescriptor* pOld = m_pDescriptor;
    // The record is emptied before the hooks run, so a callback that looks at it finds no open
    // edit. The release comes last because it may destroy the descriptor whose hooks are being
    // called.
    m_pDescriptor = nullptr;
    m_nWord = 0;
    pOld->NotifyChanges();
    pOld->Release();
  }
  m_pDescriptor = d;
  // The record holds the descriptor while the edit is open.
  if (d) d->AddRef();
}

// ---- XDataResourceDescriptor

XDataResourceDescriptor::XDataResourceDescriptor(const ZymClass& detailsClass) {
  ZymPtr<IUnknown> p(ZymInternalCreateInstance(*detailsClass.GetInfoData()->m_pGuid));
  ZYM_ASSERT(p);
  m_pDetails = static_cast<XResourceDetails*>(ZymFromPrimaryInterface<XContainer>(p.Get()));
  ZYM_ASSERT(m_pDetails->GetClass()->IsA(&detailsClass));
}

XDataResourceDescriptor::~XDataResourceDescriptor() {
  ZYM_ASSERT(m_pFirstHook == nullptr);
  ZYM_ASSERT(m_nRefCount == 0);
  m_nSection = 0xFF;
}

XResourceDetails* XDataResourceDescriptor::CheckedDetails(const ZymClass& detailsClass) const {
  XResourceDetails* p = m_pDetails.Get();
  ZYM_ASSERT(p != nullptr && p->GetClass()->IsA(&detailsClass));
  return p;
}

ZRESULT XDataResourceDescriptor::QueryInterface(const _GUID&, void** ppv) {
  if (ppv) *ppv = nullptr;
  return ZYM_E_FAIL;
}

uint32_t XDataResourceDescriptor::Release() {
  ZYM_ASSERT(m_nRefCount > 0);
  uint32_t n = --m_nRefCount;
  if (n == 0) OnFinalRelease();
  return n;
}

const char* XDataResourceDescriptor::GetResourceTypeName() { return DataResourceTypeName(GetResourceType()); }

const char* XDataResourceDescriptor::GetResourceID() { return m_pDetails->GetName().c_str(); }

uint32_t XDataResourceDescriptor::GetFlags() { return m_pDetails->GetFlags(); }

void XDataResourceDescriptor::SetResourceID(const char* pName) { m_pDetails->SetName(XString(pName ? pName : "")); }

void XDataResourceDescriptor::SetFlags(uint32_t flags) { m_pDetails->SetFlags(flags); }

ZRESULT XDataResourceDescriptor::AddUpdateHook(UpdateHookInfo* pHook) {
  ZYM_ASSERT(pHook != nullptr);
  pHook->m_pNext = nullptr;
  // Walks the links themselves rather than the records, which makes an empty list no special case.
  // Appending at the end means hooks are called in the order they were added.
  UpdateHookInfo** pp = &m_pFirstHook;
  while (*pp) pp = &(*pp)->m_pNext;
  *pp = pHook;
  return ZYM_OK;
}

ZRESULT XDataResourceDescriptor::RemoveUpdateHook(UpdateHookInfo* pHook) {
  // pp addresses the link that leads to the record, so unlinking the first hook and a later one is
  // the same assignment.
  for (UpdateHookInfo** pp = &m_pFirstHook; *pp; pp = &(*pp)->m_pNext) {
    if (*pp == pHook) {
      *pp = pHook->m_pNext;
      pHook->m_pNext = nullptr;
      return ZYM_OK;
    }
  }
  g_Global_LogContext.Error() << "Error removing update hook - hook not found!\n";
  ZYM_ASSERT(!"update hook not attached to its resource");
  return ZYM_E_FAIL;
}

int32_t XDataResourceDescriptor::NotifyChanges() {
  int32_t result = 0;
  // The next link is read after the callback returns, so a hook has to stay attached while its own
  // callback runs. A failure does not stop the walk, and the last negative result wins: -5, 3, -2
  // gives -2.
  for (UpdateHookInfo* p = m_pFirstHook; p; p = p->m_pNext) {
    int32_t r = p->m_pCallback ? p->m_pCallback(this, p->m_pUserData) : 0;
    if (r < 0) result = r;
  }
  return result;
}

// ---- XStringResource

const XString& XStringResource::GetData() const {
  return static_cast<XStringResourceDetails*>(CheckedDetails(XStringResourceDetails::c_class))->GetValue();
}

int32_t XStringResource::SetData(const char* pText) {
  auto* pDetails = static_cast<XStringResourceDetails*>(CheckedDetails(XStringResourceDetails::c_class));
  const char* pNew = pText ? pText : "";
  if (std::strcmp(pDetails->GetValue().c_str(), pNew) == 0) return 1;
  pDetails->SetValue(XString(pNew));
  NotifyChanges();
  return 0;
}

// ---- XContainerResource

XContainerResource::XContainerResource() : XDataResourceDescriptor(XContainerResourceDetails::c_class) {
  TakeCompareAction(c_pCompareAction, c_nInstances);
}

XContainerResource::~XContainerResource() {
  // The value goes while the shared action still exists; the action may disappear with the next
  // line.
  static_cast<XContainerResourceDetails*>(m_pDetails.Get())->SetValue(nullptr);
  DropCompareAction(c_pCompareAction, c_nInstances);
}

XContainer* XContainerResource::GetData() const {
  return static_cast<XContainerResourceDetails*>(CheckedDetails(XContainerResourceDetails::c_class))->GetValue();
}

int32_t XContainerResource::SetData(XContainer* pContainer) {
  auto* pDetails = static_cast<XContainerResourceDetails*>(CheckedDetails(XContainerResourceDetails::c_class));
  XContainer* pStored = pDetails->GetValue();
  if (pStored == pContainer) return 1;
  // The graph comparison needs two objects. Two nulls were caught by the pointer test above, and a
  // change between null and an object counts as a difference.
  if (pStored && pContainer && !GraphsDiffer(c_pCompareAction, pStored, pContainer)) return 1;
  // A clone is stored, so later changes the caller makes to its own container do not reach the
  // resource unnoticed by the hooks.
  pDetails->SetValue(pContainer ? pContainer->CreateClone() : nullptr);
  NotifyChanges();
  return 0;
}

// Replaces the value without calling the hooks. On failure the previous value stays, since
// SetValue is reached only after the class check.
ZRESULT XContainerResource::Create(const _GUID& clsid) {
  ZymPtr<IUnknown> p(ZymInternalCreateInstance(clsid));
  if (!p) return ZYM_E_FAIL;
  ZymPtr<IXTypedObject> pTyped;
  void* pv = nullptr;
  // The interface query already added a reference, so the pointer is attached rather than
  // assigned.
  if (p->QueryInterface(IID_IXTypedObject, &pv) >= 0 && pv) pTyped.Attach(static_cast<IXTypedObject*>(pv));
  if (!pTyped || !pTyped->GetClass()->IsA(&XContainer::c_class)) return ZYM_E_FAIL;
  static_cast<XContainerResourceDetails*>(m_pDetails.Get())->SetValue(ZymFromPrimaryInterface<XContainer>(p.Get()));
  return ZYM_OK;
}

void XContainerResource::Delete() { static_cast<XContainerResourceDetails*>(m_pDetails.Get())->SetValue(nullptr); }

// Unlike SetData this shares the object instead of cloning it, and no hook is called.
void XContainerResource::SetContainer(XContainer* pContainer) {
  static_cast<XContainerResourceDetails*>(m_pDetails.Get())->SetValue(pContainer);
}

XContainer* XContainerResource::EditData(DataAccessInfo& access) {
  // Opening the edit calls no hook of this resource. They run when the record is destroyed or
  // moved to another resource, so it must live until the changes are complete.
  access.SetDescriptor(this);
  return GetData();
}

// ---- XStringTableResource

XStringTableResource::XStringTableResource() : XDataResourceDescriptor(XContainerResourceDetails::c_class) {
  TakeCompareAction(c_pCompareAction, c_nInstances);
}

XStringTableResource::~XStringTableResource() {
  static_cast<XContainerResourceDetails*>(m_pDetails.Get())->SetValue(nullptr);
  DropCompareAction(c_pCompareAction, c_nInstances);
}

XStringTable* XStringTableResource::GetData() const {
  return static_cast<XStringTable*>(
      static_cast<XContainerResourceDetails*>(CheckedDetails(XContainerResourceDetails::c_class))->GetValue());
}

int32_t XStringTableResource::SetData(XStringTable* const& pTable) {
  auto* pDetails = static_cast<XContainerResourceDetails*>(CheckedDetails(XContainerResourceDetails::c_class));
  XContainer* pStored = pDetails->GetValue();
  if (pStored == pTable) return 1;
  if (pTable) {
    if (pStored && !GraphsDiffer(c_pCompareAction, pStored, pTable)) return 1;
    pDetails->SetValue(pTable->CreateClone());
  } else {
    pDetails->SetValue(nullptr);
  }
  // The table is already stored here, so a negative status reports a hook's failure, not a refused
  // value. The container version returns 0 in the same place.
  return NotifyChanges();
}
