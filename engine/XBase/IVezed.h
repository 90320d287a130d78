// Interfaces of the object manager: class and type registry, creation by
// class GUID and the singleton table; and the type resolver used by the
// archive readers.
#pragma once

#include "XBase/IUnknown.h"

// These types appear below only as pointers and references, so forward declarations are enough and
// the header needs none of their definitions.
class TypeInfo;
class ZymClass;
class XString;

ZYM_DECLARE_GUID(IID_IVezed);
ZYM_DECLARE_GUID(IID_IXTypeResolver);

// The two overloads resolve the same kind of result from a name or from a GUID. The protected
// destructor keeps callers from deleting a resolver through this interface; they give up a
// reference with Release.
class IXTypeResolver : public IUnknown {
 public:
  virtual ZymClass* ResolveType(const char* pName) = 0;
  virtual ZymClass* ResolveType(const _GUID& guid) = 0;

 protected:
  ~IXTypeResolver() = default;
};

// Declares the same two ResolveType signatures as IXTypeResolver but does not derive from it, so
// an IVezed pointer does not convert to the resolver an input stream's SetResolver takes.
class IVezed : public IUnknown {
 public:
  virtual ZRESULT RegisterType(TypeInfo* pType) = 0;
  virtual ZRESULT UnregisterType(TypeInfo* pType) = 0;
  virtual TypeInfo* FindType(const _GUID& guid) = 0;
  virtual uint32_t GetTypeCount() = 0;
  virtual TypeInfo* GetTypeAtIndex(uint32_t index) = 0;
  virtual ZRESULT RegisterClass(ZymClass* pClass) = 0;
  virtual ZRESULT UnregisterClass(ZymClass* pClass) = 0;
  virtual ZymClass* FindClass(const _GUID& guid) = 0;
  virtual uint32_t GetClassCount() = 0;
  virtual ZymClass* GetClassAtIndex(uint32_t index) = 0;
  virtual ZRESULT SetHostName(const XString& name) = 0;
  virtual ZRESULT GetHostName(XString* pName) = 0;
  virtual ZRESULT SetUserName(const XString& name) = 0;
  virtual ZRESULT GetUserName(XString* pName) = 0;
  virtual ZRESULT SetAppName(const XString& name) = 0;
  virtual ZRESULT GetAppName(XString* pName) = 0;
  virtual IUnknown* CreateInstance(const _GUID& clsid) = 0;
  // Unlike the overload above, this one can tell the caller why creation failed, and it hands out
  // the interface iid through ppv instead of a plain IUnknown.
  virtual ZRESULT CreateInstance(const _GUID& clsid, const _GUID& iid, void** ppv) = 0;
  virtual IUnknown* GetSingleton(const _GUID& clsid) = 0;
  virtual ZRESULT RegisterSingleton(const _GUID& clsid, IUnknown* pObject) = 0;
  virtual ZRESULT UnregisterSingleton(const _GUID& clsid, IUnknown* pObject) = 0;
  virtual ZRESULT FlushSingleton(const _GUID& clsid) = 0;
  virtual ZRESULT FlushAllSingletons() = 0;
  virtual ZymClass* ResolveType(const char* pName) = 0;
  virtual ZymClass* ResolveType(const _GUID& guid) = 0;

 protected:
  ~IVezed() = default;
};
