/*
 * Holds one counted reference to the default storage, filled on first use and dropped by the
 * clean-up of the "Storage" module, along with a nesting counter for file-open warnings.
 */
#include "XBase/ZymDefaultStorage.h"

#include "XBase/XAutoInit.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XDefaultIPhoneStorage.h"

namespace {

IXStorage* s_pDefaultStorage = nullptr;
int32_t s_nSuppressFileOpenWarnings = 0;

ZRESULT StorageCleanup() {
  ZymSetDefaultStorage(nullptr);
  return ZYM_OK;
}

}  // namespace

ZYM_AUTO_INIT(s_StorageModule, XBase, "Storage", nullptr, &StorageCleanup, 10);

IXStorage* ZymGetDefaultStorage() {
  if (!s_pDefaultStorage) {
    XDefaultIPhoneStorage* pHost = XDefaultIPhoneStorage::GetInstance();
    if (!pHost) pHost = ZymCreate<XDefaultIPhoneStorage>();
    if (!pHost) return nullptr;
    IXStorage* pStorage = pHost;
    pStorage->AddRef();
    s_pDefaultStorage = pStorage;
  }
  return s_pDefaultStorage;
}

void ZymSetDefaultStorage(IXStorage* pStorage) {
  // The new storage is referenced before the old one is released, so setting the current storage
  // again cannot destroy it.
  if (pStorage) pStorage->AddRef();
  IXStorage* pOld = s_pDefaultStorage;
  s_pDefaultStorage = pStorage;
  if (pOld) pOld->Release();
}

// Calls must be paired: after two calls with true, one with false still leaves warnings
// suppressed.
void ZymSuppressFileOpenWarnings(bool bSuppress) { s_nSuppressFileOpenWarnings += bSuppress ? 1 : -1; }

bool ZymAreFileOpenWarningsSuppressed() { return s_nSuppressFileOpenWarnings != 0; }
