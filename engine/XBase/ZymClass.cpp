#include "XBase/ZymClass.h"

#include "XBase/XBaseUnit.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEvents.h"
#include "XBase/ZymObject.h"

ZYM_DEFINE_GUID(CLSID_ZymClass, 0x9D1B2C4E, 0x5A7F, 0x4E3B, 0x8F21, 0x6C0D4B9A7E35);

const TypeInfoData ZymClass::c_typeinfodata = {
    "ZymClass", 0, (uint16_t)sizeof(ZymClass), &CLSID_ZymClass, &g_XBaseUnit, (uint8_t)alignof(ZymClass), 0};
ZymClass ZymClass::c_class(&ZymClass::c_typeinfodata, &ZymClass::c_class, nullptr, kCategory_ClassObject, nullptr);

ZymClass* ZymClass_GetRegistrationClass() { return &ZymClass::c_class; }

ZymClass::ZymClass(const TypeInfoData* pInfo, ZymClass* pBase, ZymFactoryFn pFactory, ComponentCategoryEnum category,
                   ZymClassInitFn pInitHook)
    : m_pInfo(pInfo),
      m_pBase(pBase),
      m_pFactory(pFactory),
      m_pInitHook(pInitHook),
      m_nFlags((uint16_t)((category & 0xF) << 12)) {}

ZymClass::~ZymClass() { ZymClassManager::UnregisterClass(this); }

ZRESULT ZymClass::QueryInterface(const _GUID& iid, void** ppv) {
  if (!ppv) return ZYM_E_POINTER;
  *ppv = nullptr;
  // The publisher face is the class object's primary interface.
  if (iid == IID_IUnknown || iid == IID_IXPublisher || iid == IID_IXCallbackPublisher) {
    *ppv = static_cast<IXCallbackPublisher*>(this);
    return ZYM_OK;
  }
  return ZYM_E_NOINTERFACE;
}

ZRESULT ZymClass::HandleRequest(const char*, IXStream*) { return ZYM_E_FAIL; }

ZRESULT ZymClass::SetCallback(ZymPublisherCallback pCallback) {
  m_pCallback = pCallback;
  return ZYM_OK;
}

IUnknown* ZymClass::_CreateInstance() {
  ZYM_ASSERT(m_pFactory != nullptr);
  if (!IsInitialized()) ZymClassManager::InitClass(this);
  return m_pFactory();
}

void ZymClass::DumpAllInstances(XHtmlStream*, InstanceDumpTypeEnum) {}

void ZymClass::_OnFinalRelease(Zym_IdObjectRootBase*) {}

bool ZymClass::IsA(const ZymClass* c) const {
  for (const ZymClass* p = this;; p = p->m_pBase) {
    if (p == c) return true;
    if (!p->m_pBase || p->m_pBase == p) return false;
  }
}

bool ZymIsOfClass(IXTypedObject* pObject, const ZymClass* pClass) {
  if (!pObject) return false;
  const ZymClass* pOwn = pObject->GetClass();
  return pOwn && pOwn->IsA(pClass);
}

Zym_IdObjectRootBase* ZymClass::GetNextInstance(const Zym_IdObjectRootBase* pObject) {
  return pObject ? pObject->m_pNextInstance : nullptr;
}

namespace {
const uint16_t& CreateEventId() {
  static const uint16_t s_id = ZymRegisterEvent("Zym.Create");
  return s_id;
}
const uint16_t& DisposeEventId() {
  static const uint16_t s_id = ZymRegisterEvent("Zym.Dispose");
  return s_id;
}
}  // namespace

void ZymClass::RegisterInstance(Zym_IdObjectRootBase* pRoot) {
  pRoot->m_pNextInstance = m_pFirstInstance;
  pRoot->m_pPrevInstance = nullptr;
  if (m_pFirstInstance) m_pFirstInstance->m_pPrevInstance = pRoot;
  m_pFirstInstance = pRoot;
  const void* data[2] = {pRoot, this};
  ZymLogEvent(CreateEventId(), data, sizeof(data));
}

void ZymClass::UnregisterInstance(Zym_IdObjectRootBase* pRoot) {
  const void* data = pRoot;
  ZymLogEvent(DisposeEventId(), &data, sizeof(data));
  if (pRoot->m_pPrevInstance) {
    pRoot->m_pPrevInstance->m_pNextInstance = pRoot->m_pNextInstance;
  } else {
    // An object that is not first in the list has a predecessor.
    ZYM_ASSERT(m_pFirstInstance == pRoot);
    m_pFirstInstance = pRoot->m_pNextInstance;
  }
  if (pRoot->m_pNextInstance) pRoot->m_pNextInstance->m_pPrevInstance = pRoot->m_pPrevInstance;
  pRoot->m_pNextInstance = nullptr;
  pRoot->m_pPrevInstance = nullptr;
}
