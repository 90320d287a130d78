/*
 * Keeps types, classes and singletons in three maps keyed by GUID, behind one object that enters
 * itself in c_pVezed when constructed. Creation goes from a GUID through ResolveType to the
 * class's own _CreateInstance. GetSingleton looks in the singleton map first and otherwise creates
 * an object, without entering it in the map itself. The singleton map owns one reference per
 * entry, which unregistering, flushing or the destructor gives back.
 */
#include "XBase/Vezed.h"

#include "XBase/XBaseUnit.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClassManager.h"

ZYM_DEFINE_GUID(IID_IVezed, 0x4B0C9E27, 0x61D3, 0x4A85, 0x9F2C, 0x3E7B1A6D0C48);
ZYM_DEFINE_GUID(IID_IXTypeResolver, 0x8E3F1D62, 0x2C7A, 0x4B19, 0xA0D4, 0x5F6E2B8C1A37);

ZYM_DEFINE_CLASS(Vezed, Vezed, XBase, kCategory_Object, 0x3A9C5E10, 0x7B24, 0x4F6D, 0x8E1A, 0x2C5D9F0B3E74);
ZYM_INTERFACE_MAP(Vezed, ZYM_INTERFACE(IVezed), ZYM_INTERFACE(IXTypeResolver));

Vezed* Vezed::c_pVezed = nullptr;

Vezed::Vezed() : m_hostName("localhost") {
  ZYM_ASSERT(c_pVezed == nullptr);
  c_pVezed = this;
}

Vezed::~Vezed() {
  // Final release: let go of the singletons still registered.
  g_Global_LogContext.Message() << "========"
                                << "\r\n"
                                << "VEZED is dying..."
                                << "\r\n";
  GuidMapBase remaining;
  // The map is emptied first, so a release that calls back into the manager does not change the
  // list being walked.
  remaining.Swap(m_singletons);
  for (uint32_t i = 0; i < remaining.GetCount(); ++i) static_cast<IUnknown*>(remaining.GetAt(i))->Release();
  // Cleared last: during the releases above, ZymGetVezed still finds this object instead of
  // constructing a second one.
  c_pVezed = nullptr;
}

IVezed* ZymGetVezed() {
  // The result can be ignored because the constructor stores the object in c_pVezed.
  if (!Vezed::c_pVezed) ZymCreate<Vezed>();
  return Vezed::c_pVezed;
}

IUnknown* ZymInternalCreateInstance(const _GUID& clsid) { return ZymGetVezed()->CreateInstance(clsid); }

XString ZymGetHome() { return XString(); }

ZRESULT Vezed::RegisterType(TypeInfo* pType) {
  // The key is the type's own GUID, held by address, so a type must stay alive until it is
  // unregistered.
  m_types.Set(pType->GetGuid(), pType);
  return ZYM_OK;
}

ZRESULT Vezed::UnregisterType(TypeInfo* pType) { return m_types.Erase(*pType->GetGuid()); }

TypeInfo* Vezed::FindType(const _GUID& guid) {
  void* p = nullptr;
  return m_types.Find(guid, &p) < 0 ? nullptr : static_cast<TypeInfo*>(p);
}

ZRESULT Vezed::RegisterClass(ZymClass* pClass) {
  m_classes.Set(pClass->GetGuid(), pClass);
  // A class is also a type and goes into both maps; UnregisterClass has to take it out of both.
  return RegisterType(pClass);
}

ZRESULT Vezed::UnregisterClass(ZymClass* pClass) {
  m_classes.Erase(*pClass->GetGuid());
  return UnregisterType(pClass);
}

ZymClass* Vezed::FindClass(const _GUID& guid) {
  void* p = nullptr;
  return m_classes.Find(guid, &p) < 0 ? nullptr : static_cast<ZymClass*>(p);
}

ZRESULT Vezed::SetHostName(const XString& name) {
  m_hostName = name;
  g_Global_LogContext.Message() << "Host name set to '" << name << "'"
                                << "\r\n";
  return ZYM_OK;
}

ZRESULT Vezed::GetHostName(XString* pName) {
  *pName = m_hostName;
  return ZYM_OK;
}

ZRESULT Vezed::SetUserName(const XString& name) {
  m_userName = name;
  g_Global_LogContext.Message() << "User name set to '" << name << "'"
                                << "\r\n";
  return ZYM_OK;
}

ZRESULT Vezed::GetUserName(XString* pName) {
  *pName = m_userName;
  return ZYM_OK;
}

ZRESULT Vezed::SetAppName(const XString& name) {
  m_appName = name;
  return ZYM_OK;
}

ZRESULT Vezed::GetAppName(XString* pName) {
  *pName = m_appName;
  return ZYM_OK;
}

IUnknown* Vezed::CreateInstance(const _GUID& clsid) {
  ZymClass* pClass = ResolveType(clsid);
  if (!pClass) {
    g_Global_LogContext.Error() << "Unable to resolve class!\n";
    return nullptr;
  }
  // The new object has count 0: the caller must take a reference, or take and drop one to destroy
  // it.
  return pClass->_CreateInstance();
}

ZRESULT Vezed::CreateInstance(const _GUID& clsid, const _GUID& iid, void** ppv) {
  IUnknown* p = CreateInstance(clsid);
  if (!p) {
    if (ppv) *ppv = nullptr;
    return ZYM_E_FAIL;
  }
  ZRESULT r = p->QueryInterface(iid, ppv);
  if (r < 0) {
    // Nobody holds the new object: one AddRef and Release destroy it.
    p->AddRef();
    p->Release();
  }
  return r;
}

IUnknown* Vezed::GetSingleton(const _GUID& clsid) {
  void* p = nullptr;
  // The map keeps its reference and none is added for the caller, who must call AddRef to hold on
  // to the object.
  if (m_singletons.Find(clsid, &p) >= 0) return static_cast<IUnknown*>(p);
  return CreateInstance(clsid);
}

ZRESULT Vezed::RegisterSingleton(const _GUID& clsid, IUnknown* pObject) {
  pObject->AddRef();
  // The key must outlive the entry: use the class's own GUID when there is
  // one.
  const _GUID* pKey = &clsid;
  if (ZymClass* pClass = FindClass(clsid)) pKey = pClass->GetGuid();
  m_singletons.Set(pKey, pObject);
  return ZYM_OK;
}

ZRESULT Vezed::UnregisterSingleton(const _GUID& clsid, IUnknown* pObject) {
  ZYM_ASSERT(pObject != nullptr);
  // Releases the object passed in without comparing it with the map's entry, so callers must pass
  // the one they registered.
  pObject->Release();
  return m_singletons.Erase(clsid);
}

ZRESULT Vezed::FlushSingleton(const _GUID& clsid) {
  void* pv = nullptr;
  if (m_singletons.Find(clsid, &pv) < 0) return ZYM_E_FAIL;
  IUnknown* p = static_cast<IUnknown*>(pv);
  uint32_t n = p->AddRef();
  p->Release();
  // The positive status 1 means the entry was kept; it does not count as a failure in tests for
  // negative values.
  if (n != 1) return 1;
  // Erased before the release, so code run by the object's destruction no longer finds it in the
  // map.
  m_singletons.Erase(clsid);
  p->Release();
  return ZYM_OK;
}

ZRESULT Vezed::FlushAllSingletons() {
  bool bReleased = true;
  // A released singleton may have held references to others, so passes repeat until one releases
  // nothing.
  while (bReleased) {
    bReleased = false;
    GuidMapBase pass;
    // The pass works on a swapped-out map, as releases may register or look up singletons
    // meanwhile.
    pass.Swap(m_singletons);
    GuidMapBase kept;
    for (uint32_t i = 0; i < pass.GetCount(); ++i) {
      IUnknown* p = static_cast<IUnknown*>(pass.GetAt(i));
      uint32_t n = p->AddRef();
      p->Release();
      if (n == 1) {
        p->Release();
        bReleased = true;
      } else {
        kept.Set(pass.GetKeyAt(i), p);
      }
    }
    // Singletons created while the pass ran stay registered.
    for (uint32_t i = 0; i < m_singletons.GetCount(); ++i) kept.Set(m_singletons.GetKeyAt(i), m_singletons.GetAt(i));
    m_singletons.Swap(kept);
  }
  return ZYM_OK;
}

// Names are looked up by ZymClassManager; only the GUID overload uses this object's own class map.
ZymClass* Vezed::ResolveType(const char* pName) { return ZymClassManager::FindClass(pName, false); }

ZymClass* Vezed::ResolveType(const _GUID& guid) { return FindClass(guid); }
