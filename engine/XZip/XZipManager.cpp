/*
 * Creates archives and tracks the live ones in an intrusive list. The path form of OpenArchive
 * only obtains a stream and passes it to the stream form, which creates the archive and has it
 * read its directory. The list links live in the archives, whose constructor and destructor call
 * AddArchive and RemoveArchive.
 */
#include "XZip/XZipManager.h"

#include "XBase/ZymDefaultStorage.h"
#include "XZip/XZipArchive.h"
#include "XZip/XZipUnit.h"

ZYM_DEFINE_SINGLETON_CLASS(XZipManager, XZipManager, XZip, kCategory_Object, 0xBC88015E, 0x80B2, 0x4EA9, 0x9CEB,
                           0x48E93FF4AAF3);
// Callers use the manager as the singleton object itself: it answers only
// IUnknown.
ZYM_INTERFACE_MAP(XZipManager, ZYM_INTERFACE_AS(IID_IUnknown, IXZipManager));

// Each listed archive holds a reference to the manager, so the list must be empty by now.
XZipManager::~XZipManager() { ZYM_ASSERT(m_pFirstArchive == nullptr); }

ZRESULT XZipManager::OpenArchive(const char* pPath, IXStorage** ppStorage) {
  if (!ppStorage) return ZYM_E_POINTER;
  *ppStorage = nullptr;
  if (!pPath) return ZYM_E_POINTER;
  // Opened for reading through the default storage, as a file object
  // opens it; the archive keeps the stream.
  ZymPtr<IXStream> stream;
  ZRESULT r = ZymGetDefaultStorage()->OpenStream(pPath, kXStreamRead, &stream);
  if (r < 0) return r;
  if (!stream) return ZYM_E_FAIL;
  // The local reference to the stream ends on return; a successfully opened archive has its own.
  return OpenArchive(stream, ppStorage);
}

ZRESULT XZipManager::OpenArchive(IXStream* pStream, IXStorage** ppStorage) {
  if (!ppStorage) return ZYM_E_POINTER;
  *ppStorage = nullptr;
  if (!pStream) return ZYM_E_POINTER;
  IUnknown* pUnknown = XZipArchive::c_class._CreateInstance();
  if (!pUnknown) return ZYM_E_FAIL;
  XZipArchive* pArchive = ZymFromPrimaryInterface<XZipArchive>(pUnknown);
  pArchive->AddRef();
  ZRESULT r = pArchive->Open(pStream);
  if (r < 0) {
    // Gives back the reference taken above; the archive's destructor then takes it off the list.
    pArchive->Release();
    return r;
  }
  *ppStorage = pArchive;
  return ZYM_OK;
}

void XZipManager::AddArchive(XZipArchive* pArchive) {
  ZYM_ASSERT(pArchive != nullptr && pArchive->m_pNextArchive == nullptr);
  pArchive->m_pNextArchive = m_pFirstArchive;
  m_pFirstArchive = pArchive;
}

void XZipManager::RemoveArchive(XZipArchive* pArchive) {
  // pp points at the link itself, so removing the first archive needs no special case.
  for (XZipArchive** pp = &m_pFirstArchive; *pp; pp = &(*pp)->m_pNextArchive) {
    if (*pp == pArchive) {
      *pp = pArchive->m_pNextArchive;
      pArchive->m_pNextArchive = nullptr;
      return;
    }
  }
  // An archive leaves the list only once, after entering it.
  ZYM_ASSERT(!"archive not in the zip manager's list");
}

XZipArchive* XZipManager::GetNextArchive(const XZipArchive* pArchive) {
  return pArchive ? pArchive->m_pNextArchive : nullptr;
}

uint32_t XZipManager::GetArchiveCount() const {
  uint32_t n = 0;
  for (XZipArchive* p = m_pFirstArchive; p; p = p->m_pNextArchive) ++n;
  return n;
}
