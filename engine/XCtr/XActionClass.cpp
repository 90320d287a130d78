#include "XCtr/XActionClass.h"

#include <mutex>
#include <unordered_map>

#include "XBase/XAutoInit.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClassManager.h"
#include "XCtr/XAction.h"
#include "XCtr/XContainerEvents.h"
#include "XCtr/XCtrUnit.h"

bool g_BuildTablesOnInitClass = true;
std::vector<XActionClass*> XActionClass::c_ActionArray;
uint32_t XActionClass::c_uActionConditionMask = 0;

namespace {

// Whether c_ActionArray may still be used by class objects being destroyed:
// false from the start of the destruction of this file's objects at process
// exit.
constinit bool l_bActionArrayAlive = false;
struct ActionArrayGuard {
  ActionArrayGuard() { l_bActionArrayAlive = true; }
  ~ActionArrayGuard() { l_bActionArrayAlive = false; }
};
ActionArrayGuard l_actionArrayGuard;

// Receives the container events for the action layer; connected during
// static construction.
class EventHelper : public sigslot::has_slots<> {
 public:
  EventHelper() { Connect(); }
  void Connect() { XContainerEvents::GetInstance().NewContainerSignal.connect(this, &EventHelper::OnNewContainer); }
  void OnNewContainer(unsigned int id) { XActionClass::NotifyNewContainer(id); }
};
EventHelper l_eventHelper;

// The container unit's clean-up disconnects every receiver of the container
// events; an engine started again must still hear of new container classes.
ZRESULT InitAction() {
  if (l_eventHelper.senders().empty()) l_eventHelper.Connect();
  return ZYM_OK;
}

ZRESULT CleanupAction() {
  std::vector<XActionClass*>().swap(XActionClass::c_ActionArray);
  return ZYM_OK;
}

ZYM_AUTO_INIT(l_actionModule, XCtr, "XAction", InitAction, CleanupAction, 10);

}  // namespace

XActionClass::~XActionClass() {
  // The class's action id becomes free.
  if (l_bActionArrayAlive && GetId() < c_ActionArray.size() && c_ActionArray[GetId()] == this)
    c_ActionArray[GetId()] = nullptr;
  // At process exit the table is left to the system when its class object
  // may already be gone.
  if (m_pClassTable && XActionDispatchTable::CanReleaseTables()) {
    XActionDispatchTable* pTable = m_pClassTable;
    m_pClassTable = nullptr;
    // Tables of subclasses may keep it as their parent; it must not reach
    // back to a destroyed class.
    pTable->SetOwnerClass(nullptr);
    pTable->Release();
  }
}

XActionClass* XActionClass::FromClass(ZymClass* pClass) {
  ZYM_ASSERT(pClass != nullptr && pClass->GetCategory() == kCategory_Action);
  return static_cast<XActionClass*>(pClass);
}

ZRESULT XActionClass::InitClass(ZymClass* pClass) {
  XActionClass* pActionClass = FromClass(pClass);
  size_t index = 0;
  while (index < c_ActionArray.size() && c_ActionArray[index] != nullptr) ++index;
  // The id lives in the 10-bit id field of the class flags.
  ZYM_ASSERT(index <= ZymClass::kFlagIdMask);
  if (index == c_ActionArray.size())
    c_ActionArray.push_back(pActionClass);
  else
    c_ActionArray[index] = pActionClass;
  pActionClass->SetId((uint16_t)index);
  g_Global_LogContext.Message() << "Action class '" << pClass->GetName() << "' assigned ID " << (unsigned int)index
                                << "\r\n";
  if (g_BuildTablesOnInitClass) pActionClass->BuildDispatchHierarchy();
  return ZYM_OK;
}

void XActionClass::BuildDispatchHierarchy() {
  ZRESULT r = ZymAcquireGlobalMutex(10000);
  ZYM_ASSERT(r >= 0);
  if (!m_pClassTable) {
    XActionDispatchTable* pTable = ZymCreate<XActionDispatchTable>();
    ZYM_ASSERT(pTable != nullptr);
    pTable->AddRef();
    m_pClassTable = pTable;
    pTable->SetOwnerClass(this);
    if (GetBase() != this) {
      // Bases are built before their subclasses.
      XActionClass* pBase = FromClass(GetBase());
      ZYM_ASSERT(pBase->m_pClassTable != nullptr);
      pTable->SetParentTable(pBase->m_pClassTable);
    }
  }
  BuildDispatchTable();
  for (ChildIterator it(this, false); it.Get(); ++it) FromClass(it.Get())->BuildDispatchHierarchy();
  // Leave the class table built, not only invalidated.
  m_pClassTable->GetMethodTable();
  ZymReleaseGlobalMutex();
}

void XActionClass::BuildDispatchTable() {
  for (Zym_IdObjectRootBase* p = GetFirstInstance(); p; p = ZymClass::GetNextInstance(p)) {
    XActionBase* pAction = static_cast<XActionBase*>(p);
    pAction->m_pMethodArray = pAction->m_pDispatchTable->GetMethodTable();
  }
}

ZRESULT XActionClass::EnableDispatchBuilding(bool bEnable) {
  g_BuildTablesOnInitClass = bEnable;
  if (bEnable) {
    XActionDispatchTable::InvalidateAllDispatchTables();
    FromClass(&XAction::c_class)->BuildDispatchHierarchy();
  }
  return ZYM_OK;
}

void XActionClass::NotifyNewContainer(uint32_t) {
  XActionDispatchTable::InvalidateAllDispatchTables();
  if (g_BuildTablesOnInitClass) FromClass(&XAction::c_class)->BuildDispatchHierarchy();
}

// The direct subclasses of every class with any, from one pass over each
// class list, in list order.
struct XActionClass::ChildIterator::Index {
  struct Children {
    std::vector<ZymClass*> initialised;
    std::vector<ZymClass*> uninitialised;
  };
  uint32_t generation = 0;
  std::unordered_map<const ZymClass*, Children> byParent;

  const std::vector<ZymClass*>* Find(const ZymClass* pParent, bool bUninitialised) const {
    auto it = byParent.find(pParent);
    if (it == byParent.end()) return nullptr;
    return bUninitialised ? &it->second.uninitialised : &it->second.initialised;
  }
};

namespace {

// The index of the lists as they stand. Walks keep the index they started
// with alive, so a walk on another thread never reads a freed index.
std::shared_ptr<const XActionClass::ChildIterator::Index> CurrentChildIndex(uint32_t generation) {
  static std::mutex s_mutex;
  static std::shared_ptr<const XActionClass::ChildIterator::Index> s_pIndex;
  std::lock_guard<std::mutex> lock(s_mutex);
  if (s_pIndex && s_pIndex->generation == generation) return s_pIndex;
  auto pIndex = std::make_shared<XActionClass::ChildIterator::Index>();
  pIndex->generation = generation;
  for (ZymClass* c = ZymClassManager::GetFirstInitClass(); c; c = c->GetNext())
    if (c->GetBase() != c) pIndex->byParent[c->GetBase()].initialised.push_back(c);
  for (ZymClass* c = ZymClassManager::GetFirstUninitClass(); c; c = c->GetNext())
    if (c->GetBase() != c) pIndex->byParent[c->GetBase()].uninitialised.push_back(c);
  s_pIndex = std::move(pIndex);
  return s_pIndex;
}

}  // namespace

XActionClass::ChildIterator::ChildIterator(const ZymClass* pClass, bool bIncludeUninitialized)
    : m_pParent(pClass), m_bIncludeUninitialized(bIncludeUninitialized), m_pCurrent(nullptr) {
  m_nGeneration = ZymClassManager::GetListGeneration();
  m_pIndex = CurrentChildIndex(m_nGeneration);
  // The lists changed while the index was made: walk them directly.
  if (ZymClassManager::GetListGeneration() != m_nGeneration) m_pIndex.reset();
  if (m_pIndex) {
    SettleIndexed();
  } else {
    m_pCurrent = ZymClassManager::GetFirstInitClass();
    Settle();
  }
}

XActionClass::ChildIterator& XActionClass::ChildIterator::operator++() {
  if (!m_pCurrent) return *this;
  if (m_pIndex && ZymClassManager::GetListGeneration() == m_nGeneration) {
    ++m_nPosition;
    SettleIndexed();
    return *this;
  }
  // The lists changed since the walk began: go on along them from the
  // current class, as the index no longer tells what follows it.
  m_pIndex.reset();
  m_pCurrent = m_pCurrent->GetNext();
  Settle();
  return *this;
}

void XActionClass::ChildIterator::SettleIndexed() {
  for (;;) {
    const std::vector<ZymClass*>* pList = m_pIndex->Find(m_pParent, m_bOnUninitializedList);
    if (pList && m_nPosition < pList->size()) {
      m_pCurrent = (*pList)[m_nPosition];
      return;
    }
    if (m_bOnUninitializedList || !m_bIncludeUninitialized) {
      m_pCurrent = nullptr;
      return;
    }
    m_bOnUninitializedList = true;
    m_nPosition = 0;
  }
}

void XActionClass::ChildIterator::Settle() {
  for (;;) {
    for (; m_pCurrent; m_pCurrent = m_pCurrent->GetNext())
      if (m_pCurrent->GetBase() == m_pParent && m_pCurrent != m_pParent) return;
    if (m_bOnUninitializedList || !m_bIncludeUninitialized) return;
    m_bOnUninitializedList = true;
    m_pCurrent = ZymClassManager::GetFirstUninitClass();
  }
}
