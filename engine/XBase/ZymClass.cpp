/*
 * Implements the class object's own behaviour: identity along the base chain, creation of
 * instances, and the create and dispose events. Building a class object puts it on no list, which
 * is left to ZymClassManager::RegisterClass, while its destructor takes it off whichever list
 * holds it. Creation goes through _CreateInstance, which has the manager initialise the class
 * before the factory runs.
 */
#include "XBase/ZymClass.h"

#include "XBase/XBaseUnit.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEvents.h"
#include "XBase/ZymObject.h"

ZYM_DEFINE_GUID(CLSID_ZymClass, 0x9D1B2C4E, 0x5A7F, 0x4E3B, 0x8F21, 0x6C0D4B9A7E35);

const TypeInfoData ZymClass::c_typeinfodata = {
    "ZymClass", 0, (uint16_t)sizeof(ZymClass), &CLSID_ZymClass, &g_XBaseUnit, (uint8_t)alignof(ZymClass), 0};
// This class object names itself as its base, so code that climbs base pointers must stop at a
// class that is its own base as well as at null.
ZymClass ZymClass::c_class(&ZymClass::c_typeinfodata, &ZymClass::c_class, nullptr, kCategory_ClassObject, nullptr);

ZymClass* ZymClass_GetRegistrationClass() { return &ZymClass::c_class; }

// The category goes into the top four bits of the flags: kCategory_Entity (9) gives 0x9000, with
// the id bits and the initialised and registered flags still clear.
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
    // A root has either no base or itself as base; without the second test the walk would never
    // end at ZymClass::c_class.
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

int32_t ZymClass::c_nCreateEventId = -1;
int32_t ZymClass::c_nDisposeEventId = -1;

void ZymClass::LogCreate(Zym_IdObjectRootBase* pRoot) {
  // The id is looked up once, on the first creation, and reused afterwards.
  if (c_nCreateEventId < 0) c_nCreateEventId = ZymRegisterEvent("Zym.Create");
  const void* data[2] = {pRoot, this};
  ZymLogEvent((uint16_t)c_nCreateEventId, data, sizeof(data));
}

void ZymClass::LogDispose(Zym_IdObjectRootBase* pRoot) {
  if (c_nDisposeEventId < 0) c_nDisposeEventId = ZymRegisterEvent("Zym.Dispose");
  const void* data = pRoot;
  ZymLogEvent((uint16_t)c_nDisposeEventId, &data, sizeof(data));
}
