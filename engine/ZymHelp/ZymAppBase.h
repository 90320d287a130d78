// ZymAppBase: the root of the engine's application classes. It keeps the
// application's name, installs the search-path storage that every file is
// opened through as the default storage (remembering the one in force
// before), adds search paths to it, and registers the application as the
// process's one application. The application is an object on the caller's
// stack: AddRef and Release count nothing and never delete it.
#pragma once

#include "XBase/IXStorage.h"
#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"
#include "ZymHelp/IXApplication.h"

// In the body of an application class: class object and interface lookup
// without reference counting.
#define ZYM_APP_CLASS(Class)                                         \
 public:                                                             \
  static const TypeInfoData c_typeinfodata;                          \
  static ZymClass c_class;                                           \
  static const _ZYM_INTMAP_ENTRY* _GetEntries();                     \
  static IUnknown* CreateInstance_();                                \
  ZRESULT QueryInterface(const _GUID& iid, void** ppv) override {    \
    return ZymInternalQueryInterface(this, _GetEntries(), iid, ppv); \
  }                                                                  \
  uint32_t AddRef() override { return 1; }                           \
  uint32_t Release() override { return 1; }                          \
  ZymClass* GetClass() override { return &c_class; }                 \
  IUnknown* GetUnknown() override { return ZymPrimaryInterface(this, _GetEntries()); }

namespace ZymHelp {

ZYM_DECLARE_CLASS(ZymAppBase);

class ZymAppBase : public IXApplication, public ZymObjectBase {
  ZYM_APP_CLASS(ZymAppBase);

 public:
  // The application of the process; set by the constructor.
  static ZymAppBase* c_pTheInstance;

  ZymAppBase();
  ~ZymAppBase() override;
  ZymAppBase(const ZymAppBase&) = delete;
  ZymAppBase& operator=(const ZymAppBase&) = delete;

  // Names the application, installs the search-path storage as the default
  // storage with the empty search path in it, then runs AppInit with the
  // flag; AppInit's result. The configuration entries and the arguments
  // are not used.
  ZRESULT Initialize(const char* pName, bool bUnquantised, const void* pConfigEntries = nullptr,
                     uint32_t configCount = 0, int argc = 0, char** argv = nullptr);
  // AppCleanup, then the object manager forgets the application name; the
  // default storage in force before Initialize is put back.
  ZRESULT Cleanup();

  // A path ending in ".zip" (any case) is opened as a zip archive, any
  // other path as a sub-storage of the storage that was the default before;
  // the storage is searched before those added earlier. A path that cannot
  // be opened returns the failure; one that cannot be added is an invariant
  // violation.
  ZRESULT AddSearchPath(const XString& path) override;
  // At the end of the search list for a non-zero mode, in front for 0.
  ZRESULT AddSearchPathStorage(IXStorage* pStorage, SearchPathAddMode::SearchPathEnum mode) override;
  // Packed data: the zip archive at the path (mapped prefixes allowed) goes
  // to the end of the search list, standing in for the folder that holds
  // it (XZipMount), so that a file loose in that folder is found before the
  // packed one. A path that cannot be opened returns the failure.
  ZRESULT MountArchive(const XString& path);

  const XString& GetName() const { return m_Name; }
  IXMultiStorage* GetSearchStorage() const { return m_pSearchStorage.Get(); }
  bool IsRunFromCd() const { return m_bRunFromCd != 0; }

 private:
  XString m_Name;
  ZymPtr<IXMultiStorage> m_pSearchStorage;
  ZymPtr<IXStorage> m_pPreviousStorage;
  uint8_t m_bRunFromCd = 0;
};

}  // namespace ZymHelp
