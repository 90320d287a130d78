/*
 * Numbers the render attribute classes and holds one default object for those that can be created.
 * A class arrives through the container signal or the start-up loop; both lead to
 * UpdateNewContainer, which enters its id in the table, makes the default and then tells the live
 * state managers. The table, the count and the instance pointer are static, so an id lookup needs
 * no instance. Start-up installs the id source before the first default is made, and clean-up
 * detaches the managers before the defaults are released.
 */
#include "XSOGLES/XStateManagerSingleton.h"

#include <algorithm>

#include "XBase/XAutoInit.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClassManager.h"
#include "XCtr/XContainerClass.h"
#include "XCtr/XContainerEvents.h"
#include "XSOGLES/XSOglUnit.h"
#include "XSOGLES/XStateManager.h"

ZYM_DEFINE_ABSTRACT_CLASS(XStateManagerSingleton, XStateManagerSingleton, XSOgl, kCategory_Object, 0x3B1C7E52, 0x90D4,
                          0x4A6F, 0xB2E8, 0x5C03A917D46E);
ZYM_INTERFACE_MAP(XStateManagerSingleton, ZYM_INTERFACE(IZymClassObserver));

XStateManagerSingleton* XStateManagerSingleton::c_pInstance = nullptr;
std::vector<uint8_t> XStateManagerSingleton::c_AttributeIdMap;
uint32_t XStateManagerSingleton::c_nAttributeCount = 1;

namespace {

ZYM_AUTO_INIT(l_stateManagerModule, XSOgl, "StateManager", &XStateManagerSingleton::InitStateManager,
              &XStateManagerSingleton::CleanupStateManager, 0);

bool IsAttributeClass(const ZymClass* pClass) { return pClass && pClass->IsA(&XAttribute::c_class); }

}  // namespace

XStateManagerSingleton::XStateManagerSingleton() {
  ZymClassManager::AddObserver(this);
  XContainerEvents& events = XContainerEvents::GetInstance();
  events.ContainerIdChangedSignal.connect(this, &XStateManagerSingleton::OnContainerIdChanged);
  events.NewContainerSignal.connect(this, &XStateManagerSingleton::OnNewContainer);
}

// The pointer is compared first because CleanupStateManager has already set it to null when it
// destroys the object.
XStateManagerSingleton::~XStateManagerSingleton() {
  Cleanup();
  disconnect_all();
  ZymClassManager::RemoveObserver(this);
  if (c_pInstance == this) c_pInstance = nullptr;
}

ZRESULT XStateManagerSingleton::InitStateManager() {
  // A second call must not reach the reset below: attributes already made hold ids from the
  // current table.
  if (c_pInstance) return ZYM_OK;
  c_pInstance = ZymCreate<XStateManagerSingleton>();
  if (!c_pInstance) return ZYM_E_FAIL;
  // A fresh table: ids are handed out again from 1.
  c_AttributeIdMap.clear();
  c_nAttributeCount = 1;
  // Must come before the loop below, which creates default attributes that read their id while
  // they are constructed.
  XAttribute::SetAttributeIdSource(&XStateManagerSingleton::GetAttributeId);
  // Classes initialised before the manager existed are taken in now, in
  // container-id order, as if their events came now.
  if (XTextureStage::c_class.IsInitialized()) c_pInstance->UpdateNewClass(&XTextureStage::c_class);
  const uint32_t nIds = XContainerClass::GetContainerIdCount();
  for (uint32_t id = 0; id < nIds; ++id)
    if (XContainerClass::GetClassFromId(id)) c_pInstance->UpdateNewContainer(id);
  return ZYM_OK;
}

ZRESULT XStateManagerSingleton::CleanupStateManager() {
  XStateManagerSingleton* p = c_pInstance;
  if (!p) return ZYM_OK;
  XAttribute::SetAttributeIdSource(nullptr);
  // Cleared before the managers are visited, so that GetInstance no longer leads them to the
  // defaults about to go.
  c_pInstance = nullptr;
  // The live state managers keep no pointers to the defaults that go now.
  for (XStateManager* m = XStateManager::GetFirst(); m; m = m->GetNext()) {
    m->SetDefaults(nullptr, 0);
    // The count stays the same; the call is made because it also sets the default stage of the
    // units again.
    m->SetStageCount(m->GetStageCount());
    for (uint32_t unit = 0; unit < m->GetStageCount(); ++unit) m->InvalidateTextureStage(unit);
  }
  ZymDestroyObject(p);
  return ZYM_OK;
}

uint32_t XStateManagerSingleton::GetAttributeId(uint32_t containerId) {
  ZYM_ASSERT(containerId < c_AttributeIdMap.size());
  return c_AttributeIdMap[containerId];
}

// The vector can be shorter than the count: it is empty before the first attribute class and after
// Cleanup, which leaves the count alone. The result is then null.
XAttribute* XStateManagerSingleton::GetDefault(uint32_t id) const {
  ZYM_ASSERT(id < c_nAttributeCount);
  return id < m_Defaults.size() ? m_Defaults[id] : nullptr;
}

void XStateManagerSingleton::UpdateNewContainer(uint32_t containerId) {
  XContainerClass* pClass = XContainerClass::GetClassFromId(containerId);
  if (!pClass) return;
  // Every container class has category 2 here; render attributes are told
  // apart by their base class.
  const ComponentCategoryEnum category = pClass->GetCategory();
  if (category != kCategory_Container && category != kCategory_RenderAttribute) return;
  // Done before the attribute test, so that GetAttributeId stays within the table for other
  // containers too and gives 0.
  if (c_AttributeIdMap.size() < XContainerClass::GetContainerIdCount())
    c_AttributeIdMap.resize(XContainerClass::GetContainerIdCount(), 0);
  if (!IsAttributeClass(pClass) || pClass == &XAttribute::c_class) return;
  // A repeated event for a class that has its id changes nothing.
  if (c_AttributeIdMap[containerId] != 0) return;

  // The next id follows the highest one in the table: entries 0, 1, 0, 2 give 3. If the class with
  // id 3 was removed, 3 is given again.
  uint32_t highest = 0;
  for (uint8_t v : c_AttributeIdMap)
    if (v > highest) highest = v;
  const uint32_t id = highest + 1;
  // The masks of SetStates hold 32 ids.
  ZYM_ASSERT(id < kMaxAttributeCount);
  // Entered before the factory runs, since the new default looks its own id up here.
  c_AttributeIdMap[containerId] = (uint8_t)id;
  g_Global_LogContext.Message() << "Attribute " << pClass->GetName() << " assigned Id = " << id << "\r\n";

  if (m_Defaults.size() < id + 1) m_Defaults.resize(id + 1, nullptr);
  XAttribute* pDefault = nullptr;
  if (ZymFactoryFn pFactory = pClass->GetFactory()) {
    pDefault = static_cast<XAttribute*>(ZymFromPrimaryInterface<XContainer>(pFactory()));
    if (pDefault) {
      pDefault->AddRef();
      pDefault->SetContainerFlags(pDefault->GetContainerFlags() | kContainerFlag_Constant);
    }
  }
  // The slot is still filled when the id belonged to a removed class.
  if (m_Defaults[id]) m_Defaults[id]->Release();
  m_Defaults[id] = pDefault;
  // Set before the managers are told, because they size their arrays by it.
  c_nAttributeCount = id + 1;
  for (XStateManager* m = XStateManager::GetFirst(); m; m = m->GetNext()) m->NotifyNewClass(pClass, pDefault);
}

void XStateManagerSingleton::UpdateNewClass(const ZymClass* pClass) {
  if (pClass != &XTextureStage::c_class) return;
  m_pDefaultTextureStage = ZymCreate<XTextureStage>();
  for (XStateManager* m = XStateManager::GetFirst(); m; m = m->GetNext()) m->NotifyNewClass(pClass, nullptr);
}

// Takes just the table entry away; the default stays until its id is reused or Cleanup runs.
void XStateManagerSingleton::UpdateRemoveClass(const ZymClass* pClass) {
  if (!IsAttributeClass(pClass)) return;
  const uint32_t containerId = pClass->GetId();
  if (containerId < c_AttributeIdMap.size()) c_AttributeIdMap[containerId] = 0;
}

// Attribute ids survive a renumbering. If the class with attribute id 2 moves from container id 7
// to 9, entry 7 becomes 0 and entry 9 becomes 2. The defaults can supply the ids after the table
// is zeroed because they took them at construction.
void XStateManagerSingleton::UpdateAttributeMaps() {
  std::fill(c_AttributeIdMap.begin(), c_AttributeIdMap.end(), 0);
  if (c_AttributeIdMap.size() < XContainerClass::GetContainerIdCount())
    c_AttributeIdMap.resize(XContainerClass::GetContainerIdCount(), 0);
  for (XAttribute* d : m_Defaults) {
    if (!d) continue;
    const uint32_t containerId = d->GetContainerId();
    ZYM_ASSERT(containerId < c_AttributeIdMap.size());
    c_AttributeIdMap[containerId] = (uint8_t)d->GetAttributeId();
  }
}

void XStateManagerSingleton::Cleanup() {
  for (XAttribute*& d : m_Defaults) {
    if (d) d->Release();
    d = nullptr;
  }
  m_Defaults.clear();
  m_pDefaultTextureStage = nullptr;
}
