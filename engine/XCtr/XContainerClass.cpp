/*
 * Maps container ids to class objects and builds each class's flat field list. Class objects link
 * themselves into a static list when constructed; later an init hook adds descriptors and calls
 * OnClassInit, which assigns an id and builds the list. Binding records may arrive before or after
 * the classes they name, so the id table is settled again for each new record and each new class.
 * A class's slot in the table, the id in its class object and the ids in its live instances must
 * agree. ClassCleanup drops the fields and the table but leaves the class list linked.
 */
#include "XCtr/XContainerClass.h"

#include "XBase/XComponentRegistry.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymClassManagerEvents.h"
#include "XBase/ZymObject.h"
#include "XCtr/XActionClass.h"
#include "XCtr/XContainer.h"
#include "XCtr/XContainerEvents.h"
#include "XCtr/XCtrUnit.h"
#include "XCtr/XFieldDescriptor.h"

ZYM_DEFINE_GUID(CLSID_XContainerClass, 0x28E07C48, 0x0C85, 0x41EA, 0xA663, 0x089D59436874);

const TypeInfoData XContainerClass::c_typeinfodata = {"XContainerClass",
                                                      0,
                                                      (uint16_t)sizeof(XContainerClass),
                                                      &CLSID_XContainerClass,
                                                      &g_XCtrUnit,
                                                      (uint8_t)alignof(XContainerClass),
                                                      0};
// This class object is its own base, which is why walks up a base chain test for a self-reference
// as well as for null.
ZymClass XContainerClass::c_class(&XContainerClass::c_typeinfodata, &XContainerClass::c_class, nullptr,
                                  kCategory_ClassObject, nullptr);

ZymClass* XContainerClass_GetRegistrationClass() { return &XContainerClass::c_class; }

// Constant-initialised, so it is already null when class objects in other sources link themselves
// in from their constructors, whatever order those run in.
XContainerClass* XContainerClass::c_pFirst = nullptr;

namespace {

// The id array: the class of each container id, null for a free id.
std::vector<XContainerClass*>& ContainerClassArray() {
  static std::vector<XContainerClass*> s_array;
  return s_array;
}

// The container-binding records seen so far.
std::vector<const XComponentData*>& BindingInfo() {
  // Holds bare pointers that every later update reads through, so a record and its table must stay
  // alive after registration.
  static std::vector<const XComponentData*> s_records;
  return s_records;
}

// The binding entry for the class, from the first record that names it.
const XContainerBindingEntry* FindContainerBindingEntry(const XContainerClass* pClass) {
  const _GUID* pGuid = pClass->GetGuid();
  if (!pGuid) return nullptr;
  for (const XComponentData* pRecord : BindingInfo()) {
    for (const XContainerBindingEntry* e = static_cast<const XContainerBindingEntry*>(pRecord->m_pData);
         e && e->m_pClassGuid; ++e)
      if (*e->m_pClassGuid == *pGuid) return e;
  }
  return nullptr;
}

void CheckId(uint32_t id) {
  // The id lives in the 10-bit id field of the class flags.
  ZYM_ASSERT(id < XContainerClass::kMaxContainerIds);
}

}  // namespace

// Learns of every initialised class from the class manager and announces
// the container classes among them.
class XContainerClass::EventHelper : public sigslot::has_slots<sigslot::single_threaded> {
 public:
  void OnNewClass(const ZymClass* pClass) {
    // The walk includes pClass itself, so XContainer is announced too; a class whose chain ends
    // without meeting XContainer raises nothing.
    for (const ZymClass* c = pClass;; c = c->GetBase()) {
      if (c == &XContainer::c_class) {
        XContainerEvents::GetInstance().NewContainerSignal(pClass->GetId());
        return;
      }
      if (!c->GetBase() || c->GetBase() == c) return;
    }
  }
};

namespace {
XContainerClass::EventHelper* l_pEventHelper = nullptr;
}  // namespace

XContainerClass::XContainerClass(const TypeInfoData* pInfo, ZymClass* pBase, ZymFactoryFn pFactory,
                                 ComponentCategoryEnum category, ZymClassInitFn pInitHook)
    : ZymClass(pInfo, pBase, pFactory, category, pInitHook), m_pNextContainerClass(c_pFirst) {
  c_pFirst = this;
}

XContainerClass::~XContainerClass() {
  // pp addresses the link rather than the object, so removing the head and removing a later entry
  // are the same assignment.
  for (XContainerClass** pp = &c_pFirst; *pp; pp = &(*pp)->m_pNextContainerClass) {
    if (*pp == this) {
      *pp = m_pNextContainerClass;
      m_pNextContainerClass = nullptr;
      Cleanup();
      break;
    }
  }
}

uint32_t XContainerClass::GetFieldCount() const { return (uint32_t)m_ownDescriptors.size(); }

ZRESULT XContainerClass::HandleRequest(const char*, IXStream*) { return ZYM_E_FAIL; }

// The order of calls sets the field order. The flat list does not see the new descriptor until
// BuildEnumFieldDescArray runs.
ZRESULT XContainerClass::AddFieldDescriptor(XFieldDescriptor* pDescriptor) {
  ZYM_ASSERT(pDescriptor != nullptr);
  m_ownDescriptors.push_back(pDescriptor);
  return ZYM_OK;
}

const XFieldDescriptor* XContainerClass::GetFieldDescriptor(uint32_t index) const {
  return index < m_ownDescriptors.size() ? m_ownDescriptors[index] : nullptr;
}

const XFieldDescriptor* XContainerClass::GetEnumField(uint32_t index) const {
  return index < m_enumDescriptors.size() ? m_enumDescriptors[index] : nullptr;
}

XContainerClass* XContainerClass::GetContainerBase() const {
  if (this == &XContainer::c_class) return nullptr;
  ZymClass* pBase = GetBase();
  if (!pBase || pBase == this) return nullptr;
  ZYM_ASSERT(pBase->GetClass() == &XContainerClass::c_class);
  return static_cast<XContainerClass*>(pBase);
}

// With base fields 0 to 2 and own fields 3 and 4, id 1 fails the test 1 >= 3 here, then passes 1 -
// 0 < 3 in the base. Checking fieldId >= first beforehand keeps the unsigned subtraction from
// wrapping.
const XContainerClass* XContainerClass::GetEnumFieldClass(uint32_t fieldId) const {
  // A class's own fields have consecutive ids (BuildEnumFieldDescArray
  // checks it), so one range test per class finds the declaring class.
  for (const XContainerClass* c = this; c && c != &XContainer::c_class; c = c->GetContainerBase()) {
    if (c->m_ownDescriptors.empty()) continue;
    uint32_t first = c->m_ownDescriptors.front()->GetId();
    if (fieldId >= first && fieldId - first < c->m_ownDescriptors.size()) return c;
  }
  return nullptr;
}

// Collects the chain from this class up to the root, then reads it backwards so that root fields
// come first. It reads the own descriptors of every base, so the bases must have registered theirs
// before this runs.
ZRESULT XContainerClass::BuildEnumFieldDescArray() {
  constexpr uint32_t kMaxDepth = 32;
  const XContainerClass* chain[kMaxDepth];
  uint32_t depth = 0;
  for (const XContainerClass* c = this;;) {
    ZYM_ASSERT(depth < kMaxDepth);
    chain[depth++] = c;
    ZymClass* pBase = c->GetBase();
    if (!pBase || pBase == c) break;
    ZYM_ASSERT(pBase->GetClass() == &XContainerClass::c_class);
    c = static_cast<const XContainerClass*>(pBase);
  }
  m_enumDescriptors.clear();
  while (depth-- > 0)
    for (const XFieldDescriptor* d : chain[depth]->m_ownDescriptors) m_enumDescriptors.push_back(d);
  // A field's id is its index here: classes register their fields in id
  // order after those of their bases.
  for (uint32_t i = 0; i < m_enumDescriptors.size(); ++i) ZYM_ASSERT(m_enumDescriptors[i]->GetId() == i);
  return ZYM_OK;
}

// Deletes only the class's own descriptors; the flat list also points at those of the bases, which
// belong to them. Flat lists of derived classes keep pointers to what is deleted here until they
// are cleared or rebuilt.
void XContainerClass::Cleanup() {
  for (XFieldDescriptor* d : m_ownDescriptors) delete d;
  m_ownDescriptors.clear();
  m_enumDescriptors.clear();
}

ZRESULT XContainerClass::OnClassInit(ZymClass* pClass) {
  ZYM_ASSERT(pClass != nullptr && pClass->GetClass() == &XContainerClass::c_class);
  XContainerClass* pContainerClass = static_cast<XContainerClass*>(pClass);
  // One helper serves all classes and is kept across clean-ups, so only its connection has to be
  // renewed.
  if (!l_pEventHelper) l_pEventHelper = new EventHelper;
  // The class manager's clean-up drops its receivers; a later start-up
  // connects the helper again.
  if (l_pEventHelper->senders().empty())
    ZymClassManagerEvents::GetInstance().connect(l_pEventHelper, &EventHelper::OnNewClass);
  AssignContainerId(pContainerClass);
  return pContainerClass->BuildEnumFieldDescArray();
}

uint32_t XContainerClass::AssignContainerId(XContainerClass* pClass) {
  std::vector<XContainerClass*>& ids = ContainerClassArray();
  uint32_t id = (uint32_t)ids.size();
  for (uint32_t i = 0; i < ids.size(); ++i) {
    if (!ids[i]) {
      id = i;
      break;
    }
  }
  CheckId(id);
  if (id == ids.size())
    ids.push_back(pClass);
  else
    ids[id] = pClass;
  pClass->SetId((uint16_t)id);
  UpdateContainerBindings();
  // Read back from the class, because the binding update may just have moved it away from the slot
  // chosen above.
  return pClass->GetId();
}

// Instances carry their own copy of the id, so both must change together. The caller updates the
// id table; this method does not touch it.
void XContainerClass::SetNewContainerId(uint32_t id) {
  if (GetId() == id) return;
  CheckId(id);
  SetId((uint16_t)id);
  for (Zym_IdObjectRootBase* p = GetFirstInstance(); p; p = GetNextInstance(p))
    static_cast<XContainer*>(p)->SetContainerId((uint16_t)id);
}

// Works out a new slot for every old one, pinned classes first, then applies all moves at once.
// For slots A, B, C with C pinned to 0: C claims 0, B keeps 1, and A, finding 0 claimed, takes the
// first unclaimed slot, 2, giving C, B, A.
void XContainerClass::UpdateContainerBindings() {
  std::vector<XContainerClass*>& ids = ContainerClassArray();
  const uint32_t n = (uint32_t)ids.size();
  uint32_t size = n;
  std::vector<uint16_t> desired(n, 0xFFFF);
  std::vector<bool> claimed(n, false);
  bool bChanged = false;
  for (uint32_t i = 0; i < n; ++i) {
    const XContainerBindingEntry* e = ids[i] ? FindContainerBindingEntry(ids[i]) : nullptr;
    if (!e) continue;
    CheckId(e->m_nId);
    desired[i] = (uint16_t)e->m_nId;
    // A pin past the end lengthens the table: with three slots, a pin to 7 makes the size 8, and
    // unused slots stay null as free ids.
    if (e->m_nId >= size) {
      size = e->m_nId + 1;
      claimed.resize(size, false);
    }
    claimed[e->m_nId] = true;
    if (e->m_nId != i) bChanged = true;
  }
  ids.resize(size, nullptr);
  // Null slots take part as well, so each old slot gets a target. A displaced entry may take the
  // slot of a lower entry not yet visited, which then has to move in its turn.
  for (uint32_t j = n; j-- > 0;) {
    if (desired[j] != 0xFFFF) continue;
    if (!claimed[j]) {
      claimed[j] = true;
      desired[j] = (uint16_t)j;
      continue;
    }
    uint32_t k = 0;
    while (k < size && claimed[k]) ++k;
    // Holds because there are at least as many slots as entries, and each entry claims at most
    // one.
    ZYM_ASSERT(k < size);
    claimed[k] = true;
    desired[j] = (uint16_t)k;
    bChanged = true;
  }
  if (!bChanged) return;
  std::vector<XContainerClass*> moved(size, nullptr);
  std::vector<bool> filled(size, false);
  for (uint32_t i = 0; i < n; ++i) {
    // Two records pinning different classes to one id.
    ZYM_ASSERT(!filled[desired[i]]);
    filled[desired[i]] = true;
    moved[desired[i]] = ids[i];
  }
  // The old layout is kept so that only classes whose slot changed have their instances rewritten.
  std::vector<XContainerClass*> old = ids;
  ids = moved;
  for (uint32_t k = 0; k < size; ++k)
    if (ids[k] && ids[k] != old[k]) ids[k]->SetNewContainerId(k);
  // Raised once, after every class and instance has its final id, so receivers never see a
  // half-renumbered table.
  XContainerEvents::GetInstance().ContainerIdChangedSignal();
  XActionClass::NotifyNewContainer(0);
}

void XContainerClass::RefreshContainerBindings(XComponentData* pRecord) {
  BindingInfo().push_back(pRecord);
  UpdateContainerBindings();
  XActionClass::NotifyNewContainer(0);
}

// Searches the id table, so a class that has not yet been assigned an id is not found.
ZRESULT XContainerClass::GetContainerIdFromClsId(const _GUID& clsid, uint32_t& id) {
  for (XContainerClass* c : ContainerClassArray()) {
    if (c && c->GetGuid() && *c->GetGuid() == clsid) {
      id = c->GetId();
      return ZYM_OK;
    }
  }
  return ZYM_E_FAIL;
}

XContainerClass* XContainerClass::GetClassFromId(uint32_t id) {
  std::vector<XContainerClass*>& ids = ContainerClassArray();
  ZYM_ASSERT(id < ids.size());
  return ids[id];
}

uint32_t XContainerClass::GetContainerIdCount() { return (uint32_t)ContainerClassArray().size(); }

ZRESULT XContainerClass::ClassInit() { return ZYM_OK; }

ZRESULT XContainerClass::ClassCleanup() {
  for (XContainerClass* c = c_pFirst; c; c = c->m_pNextContainerClass) c->Cleanup();
  // Swapping with an empty vector also releases the storage, which clear() need not do.
  std::vector<XContainerClass*>().swap(ContainerClassArray());
  XContainerEvents::Cleanup();
  return ZYM_OK;
}
