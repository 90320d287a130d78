/*
 * Registers the process's one application and runs its start and end around a search-path storage.
 * Initialize creates that storage, makes it the default and calls the derived AppInit; Cleanup
 * calls AppCleanup and puts the former default back. Search paths can be added once Initialize has
 * created the storage. Loose folders are opened through the former default, which is kept for that
 * as well as for the restore.
 */
#include "ZymHelp/ZymAppBase.h"

#include <cctype>
#include <cstring>

#include "XBase/Vezed.h"
#include "XBase/XMultiStorage.h"
#include "XBase/ZymConfig.h"
#include "XBase/ZymDefaultStorage.h"
#include "XZip/XZipManager.h"
#include "XZip/XZipMount.h"
#include "ZymHelp/ZymHelpUnit.h"

ZYM_DEFINE_GUID(IID_IXApplication, 0x3F0B6C21, 0x8E47, 0x4A1D, 0x9C35, 0x6D2E81F4B07A);

namespace {
IXApplication* g_pApp = nullptr;
}

// An application is accepted while the slot is empty; replacing one means setting null first, as
// the destructor does.
void ZymSetApp(IXApplication* pApp) {
  ZYM_ASSERT(pApp == nullptr || g_pApp == nullptr);
  g_pApp = pApp;
}

IXApplication* ZymGetApp() { return g_pApp; }

namespace ZymHelp {

ZYM_DEFINE_ABSTRACT_CLASS(ZymAppBase, ZymAppBase, ZymHelp, kCategory_Object, 0x9A41E07C, 0x2B5D, 0x4C83, 0xA7F0,
                          0x1E96C4D5B238);
ZYM_INTERFACE_MAP(ZymAppBase, ZYM_INTERFACE(IXApplication));

ZymAppBase* ZymAppBase::c_pTheInstance = nullptr;

ZymAppBase::ZymAppBase() {
  uint32_t runFromCd = 0;
  ZymGetInternalConfigVar("PS2.RunFromCdRom", &runFromCd);
  m_bRunFromCd = runFromCd != 0 ? 1 : 0;
  // From here the object can be reached through both globals although no derived constructor has
  // run, so a virtual call made now would not reach a derived override.
  c_pTheInstance = this;
  ZymSetApp(this);
}

ZymAppBase::~ZymAppBase() {
  // The application is gone: nothing may reach it through the globals.
  if (ZymGetApp() == this) ZymSetApp(nullptr);
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

ZRESULT ZymAppBase::Initialize(const char* pName, bool bUnquantised, const void*, uint32_t, int, char**) {
  m_Name = pName ? pName : "";
  ZymGetVezed()->SetAppName(m_Name);
  m_pSearchStorage = ZymCreate<XMultiStorage>();
  ZYM_ASSERT(m_pSearchStorage != nullptr);
  // Has to be read before the next line replaces the default: AddSearchPath opens folders through
  // it.
  m_pPreviousStorage = ZymGetDefaultStorage();
  ZymSetDefaultStorage(m_pSearchStorage);
  AddSearchPath(XString(""));
  m_pSearchStorage->SetDefaultWriteStorage(m_pSearchStorage->GetStorageIndex(0));
  return AppInit(bUnquantised);
}

ZRESULT ZymAppBase::Cleanup() {
  // Runs while the search paths are still in force. A failure is returned, but does not stop the
  // steps below.
  ZRESULT r = AppCleanup();
  ZymGetVezed()->SetAppName(XString(""));
  // Files opened after the application has gone go through the storage
  // that was in force before it.
  if (m_pSearchStorage != nullptr && ZymGetDefaultStorage() == m_pSearchStorage.Get()) {
    ZymSetDefaultStorage(m_pPreviousStorage);
  }
  return r;
}

ZRESULT ZymAppBase::AddSearchPath(const XString& path) {
  if (m_pSearchStorage == nullptr) return ZYM_E_FAIL;
  const char* pText = path.c_str();
  size_t length = std::strlen(pText);
  bool bZip = false;
  if (length >= 4) {
    char ext[5] = {};
    // Data.ZIP gives .zip here. The cast keeps bytes above 127 from reaching tolower as negative
    // values, which it does not accept.
    for (int i = 0; i < 4; ++i) ext[i] = (char)std::tolower((unsigned char)pText[length - 4 + i]);
    bZip = std::strcmp(ext, ".zip") == 0;
  }
  ZymPtr<IXStorage> pStorage;
  ZRESULT r = ZYM_E_FAIL;
  if (bZip) {
    XZipManager* pZip = ZymGetSingleton<XZipManager>();
    if (pZip == nullptr) return ZYM_E_FAIL;
    IXStorage* pOpened = nullptr;
    r = pZip->OpenArchive(pText, &pOpened);
    pStorage.Attach(pOpened);
  } else {
    if (m_pPreviousStorage == nullptr) return ZYM_E_FAIL;
    IXStorage* pOpened = nullptr;
    r = m_pPreviousStorage->OpenStorage(pText, kXStreamRead, &pOpened);
    pStorage.Attach(pOpened);
  }
  // An open that succeeds without giving a storage counts as a failure too.
  if (ZYM_FAILED(r) || pStorage == nullptr) return ZYM_FAILED(r) ? r : ZYM_E_FAIL;
  ZRESULT added = m_pSearchStorage->AddStorageFirst(pStorage);
  ZYM_ASSERT(ZYM_SUCCEEDED(added));
  return ZYM_OK;
}

ZRESULT ZymAppBase::AddSearchPathStorage(IXStorage* pStorage, SearchPathAddMode::SearchPathEnum mode) {
  if (m_pSearchStorage == nullptr || pStorage == nullptr) return ZYM_E_POINTER;
  ZRESULT r = mode != 0 ? m_pSearchStorage->AddStorage(pStorage) : m_pSearchStorage->AddStorageFirst(pStorage);
  ZYM_ASSERT(ZYM_SUCCEEDED(r));
  return ZYM_OK;
}

ZRESULT ZymAppBase::MountArchive(const XString& path) {
  if (m_pSearchStorage == nullptr) return ZYM_E_FAIL;
  XString mapped;
  // Prefixes are resolved through the search list first, as the mount is given the mapped path.
  ZRESULT r = m_pSearchStorage->MapPath(path.c_str(), &mapped, nullptr);
  if (ZYM_FAILED(r)) return r;
  IXStorage* pOpened = nullptr;
  r = XZipMount::Mount(mapped.c_str(), &pOpened);
  ZymPtr<IXStorage> pMount;
  pMount.Attach(pOpened);
  if (ZYM_FAILED(r)) return r;
  ZRESULT added = m_pSearchStorage->AddStorage(pMount);
  ZYM_ASSERT(ZYM_SUCCEEDED(added));
  return ZYM_OK;
}

}  // namespace ZymHelp
