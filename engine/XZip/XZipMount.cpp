/*
 * Lets paths that include a folder name open entries stored relative to that folder. Mount opens
 * the archive, derives the folder from the archive's own path and calls Attach. OpenStream then
 * normalises each path the same way, strips the folder through Inside and passes the rest to the
 * archive. Both sides must go through Normalised, or the prefix comparison would miss.
 */
#include "XZip/XZipMount.h"

#include <cstring>
#include <string>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymDefaultStorage.h"
#include "XZip/XZipManager.h"
#include "XZip/XZipUnit.h"

ZYM_DEFINE_CLASS(XZipMount, XZipMount, XZip, kCategory_Object, 0x5C1E7A42, 0x93D0, 0x4F6B, 0xB2A8, 0x1D64E0C93F57);
ZYM_INTERFACE_MAP(XZipMount, ZYM_INTERFACE(IXStorage));

namespace {

// Backslashes become slashes and runs of slashes one, as the search-path
// storage's mapping leaves its paths.
std::string Normalised(const char* pPath) {
  std::string out;
  out.reserve(std::strlen(pPath));
  for (const char* p = pPath; *p; ++p) {
    const char c = *p == '\\' ? '/' : *p;
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out += c;
  }
  return out;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

}  // namespace

XZipMount::~XZipMount() = default;

ZRESULT XZipMount::Mount(const char* pPath, IXStorage** ppMount) {
  if (!ppMount) return ZYM_E_POINTER;
  *ppMount = nullptr;
  if (!pPath) return ZYM_E_POINTER;
  XZipManager* pManager = ZymGetSingleton<XZipManager>();
  if (!pManager) return ZYM_E_FAIL;
  IXStorage* pOpened = nullptr;
  ZRESULT r = pManager->OpenArchive(pPath, &pOpened);
  ZymPtr<IXStorage> pArchive;
  // Takes over the reference that OpenArchive returned without adding another. Done before the
  // status test, so no return path can leak it.
  pArchive.Attach(pOpened);
  if (r < 0) return r;
  const std::string path = Normalised(pPath);
  const size_t slash = path.rfind('/');
  // The folder keeps its slash: "data/packs/a.zip" gives "data/packs/". A path without a slash
  // gives an empty folder, which every non-empty path lies under.
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  XZipMount* pMount = ZymCreate<XZipMount>();
  if (!pMount) return ZYM_E_FAIL;
  pMount->AddRef();
  // The mount holds its own reference to the archive from here on, so the local one may go.
  r = pMount->Attach(pArchive, folder.c_str());
  if (r < 0) {
    pMount->Release();
    return r;
  }
  *ppMount = pMount;
  return ZYM_OK;
}

ZRESULT XZipMount::Attach(IXStorage* pArchive, const char* pFolder) {
  if (!pArchive || !pFolder) return ZYM_E_POINTER;
  std::string folder = Normalised(pFolder);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  // All checks come before the members are set, so a failed call leaves an earlier mount as it
  // was.
  if (folder.size() > XString::kMaxLength) return ZYM_E_INVALIDARG;
  m_pArchive = pArchive;
  m_folder = XString(folder.c_str());
  return ZYM_OK;
}

// The result points into path and is valid only as long as that string. With folder "data/",
// "Data/x.txt" gives "x.txt", while "data/" alone gives null as it names no entry. The folder's
// closing slash keeps "database/x" out.
const char* XZipMount::Inside(const std::string& path) const {
  const char* pFolder = m_folder.c_str();
  const size_t length = m_folder.GetLength();
  if (path.size() <= length) return nullptr;
  for (size_t i = 0; i < length; ++i)
    if (Lower(path[i]) != Lower(pFolder[i])) return nullptr;
  return path.c_str() + length;
}

ZRESULT XZipMount::OpenStream(const char* pName, uint32_t mode, IXStream** ppStream) {
  if (!ppStream) return ZYM_E_POINTER;
  *ppStream = nullptr;
  if (!pName) return ZYM_E_POINTER;
  if (mode != kXStreamRead) return ZYM_E_NOTIMPL;
  ZRESULT r = ZYM_E_FAIL;
  // Kept in a local because the rest found by Inside points into it during the archive's call.
  const std::string path = Normalised(pName);
  if (m_pArchive) {
    if (const char* pRest = Inside(path)) r = m_pArchive->OpenStream(pRest, mode, ppStream);
  }
  // Reached for paths outside the folder as well as for failures in the archive; null arguments
  // and other modes return earlier and are not logged.
  if (r < 0 && !ZymAreFileOpenWarningsSuppressed())
    g_Global_LogContext.Error() << __FILE__ << "(" << __LINE__ << "): "
                                << "Unable to open file! (" << pName << ") mode = " << mode << "\r\n";
  return r;
}

ZRESULT XZipMount::CreateStream(const char*, uint32_t, IXStream** ppStream) {
  if (ppStream) *ppStream = nullptr;
  return ZYM_E_NOTIMPL;
}

ZRESULT XZipMount::CreateStorage(const char*, uint32_t, IXStorage** ppStorage) {
  if (ppStorage) *ppStorage = nullptr;
  return ZYM_E_NOTIMPL;
}

ZRESULT XZipMount::OpenStorage(const char*, uint32_t, IXStorage** ppStorage) {
  if (ppStorage) *ppStorage = nullptr;
  return ZYM_E_NOTIMPL;
}

ZRESULT XZipMount::EnumElements(IXStorageEnum** ppEnum) {
  if (!ppEnum) return ZYM_E_POINTER;
  *ppEnum = nullptr;
  // The enumeration comes straight from the archive, so its names lack the folder that OpenStream
  // expects in front.
  return m_pArchive ? m_pArchive->EnumElements(ppEnum) : ZYM_E_FAIL;
}

ZRESULT XZipMount::Stat(XStreamStats*) { return ZYM_OK; }
ZRESULT XZipMount::EnableLafMode(bool) { return ZYM_E_NOTIMPL; }
ZRESULT XZipMount::SetLafStream(const char*) { return ZYM_E_NOTIMPL; }
ZRESULT XZipMount::InsertMappedPath(const char*, const char*, IXStorage*) { return ZYM_E_NOTIMPL; }
ZRESULT XZipMount::RemoveMappedPath(const char*) { return ZYM_E_NOTIMPL; }
ZRESULT XZipMount::MapPath(const char*, XString*, IXStorage**) { return ZYM_E_NOTIMPL; }
// The search-path storage hands its observers to what it adds; an archive
// has no files to observe.
ZRESULT XZipMount::SetObservers(XStorageObserverFn, XStorageObserverFn) { return ZYM_OK; }
