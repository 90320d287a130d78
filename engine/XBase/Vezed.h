// The object manager: one object per process that knows every registered
// class by GUID, creates objects by class GUID and owns the engine's
// singletons.
#pragma once

#include "XBase/GuidMapBase.h"
#include "XBase/IVezed.h"
#include "XBase/XString.h"
#include "XBase/ZymObject.h"

ZYM_DECLARE_CLASS(Vezed);

class Vezed : public IVezed, public IXTypeResolver, public ZymObjectBase {
  ZYM_CLASS(Vezed);

 public:
  Vezed();
  ~Vezed() override;

  static Vezed* c_pVezed;
  static void InitializeBrowsing() {}

  ZRESULT RegisterType(TypeInfo* pType) override;
  ZRESULT UnregisterType(TypeInfo* pType) override;
  TypeInfo* FindType(const _GUID& guid) override;
  uint32_t GetTypeCount() override { return m_types.GetCount(); }
  TypeInfo* GetTypeAtIndex(uint32_t index) override { return static_cast<TypeInfo*>(m_types.GetAt(index)); }
  ZRESULT RegisterClass(ZymClass* pClass) override;
  ZRESULT UnregisterClass(ZymClass* pClass) override;
  ZymClass* FindClass(const _GUID& guid) override;
  uint32_t GetClassCount() override { return m_classes.GetCount(); }
  ZymClass* GetClassAtIndex(uint32_t index) override { return static_cast<ZymClass*>(m_classes.GetAt(index)); }
  ZRESULT SetHostName(const XString& name) override;
  ZRESULT GetHostName(XString* pName) override;
  ZRESULT SetUserName(const XString& name) override;
  ZRESULT GetUserName(XString* pName) override;
  ZRESULT SetAppName(const XString& name) override;
  ZRESULT GetAppName(XString* pName) override;
  IUnknown* CreateInstance(const _GUID& clsid) override;
  ZRESULT CreateInstance(const _GUID& clsid, const _GUID& iid, void** ppv) override;
  IUnknown* GetSingleton(const _GUID& clsid) override;
  ZRESULT RegisterSingleton(const _GUID& clsid, IUnknown* pObject) override;
  ZRESULT UnregisterSingleton(const _GUID& clsid, IUnknown* pObject) override;
  ZRESULT FlushSingleton(const _GUID& clsid) override;
  ZRESULT FlushAllSingletons() override;
  ZymClass* ResolveType(const char* pName) override;
  ZymClass* ResolveType(const _GUID& guid) override;

  uint32_t GetSingletonCount() const { return m_singletons.GetCount(); }

 private:
  XString m_hostName;
  XString m_userName;
  XString m_appName;
  GuidMapBase m_types;
  GuidMapBase m_classes;
  GuidMapBase m_singletons;
};

// The object manager, created on first use; no reference is added.
IVezed* ZymGetVezed();
// Creates an object of a registered class by GUID, with count 0, or null.
IUnknown* ZymInternalCreateInstance(const _GUID& clsid);
XString ZymGetHome();

// The singleton of class T, created on first request; no reference is
// added.
template <class T>
T* ZymGetSingleton() {
  return ZymFromPrimaryInterface<T>(ZymGetVezed()->GetSingleton(CLSID_OF(T)));
}
