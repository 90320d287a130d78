/*
 * Turns names into host paths and opens them as XIPhoneStream objects or as child storages. A name
 * is put behind m_basePath, backslashes are folded, and for reads the last part of the path may be
 * matched in another case. OpenStream only clears the create bit and goes on through CreateStream,
 * so path building and error handling for streams sit in one place. The observers held here are
 * handed to each stream as it opens; a stream that is already open keeps the pair it was given.
 */
#include "XBase/XIPhoneStorage.h"

#include <dirent.h>
#include <string>
#include <strings.h>
#include <unistd.h>

#include "XBase/XBaseUnit.h"
#include "XBase/XIPhoneStream.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"

ZYM_DEFINE_ABSTRACT_CLASS(XIPhoneStorage, XIPhoneStorage, XBase, kCategory_Object, 0x727EB221, 0x2983, 0x49B9, 0x8E06,
                          0xA3D6042DBD85);
ZYM_INTERFACE_MAP(XIPhoneStorage, ZYM_INTERFACE(IXStorage));

const char* g_DiscPath = "/";
const char* g_HostPath = "/";

namespace {

// An empty string ends in none of the characters; the length test also keeps n - 1 from wrapping.
bool EndsIn(const XString& s, const char* pChars) {
  uint32_t n = s.GetLength();
  return n != 0 && strchr(pChars, s[n - 1]) != nullptr;
}

// Replaces every run of backslashes by one forward slash; other characters,
// forward slashes included, stay as they are.
XString FoldBackslashes(const XString& path) {
  XString out;
  const char* p = path.c_str();
  // pRun marks the start of the text not yet copied. A path a\\b\c becomes a/b/c, while a/\b
  // becomes a//b, since the forward slash already there is kept.
  const char* pRun = p;
  while (*p) {
    if (*p == '\\') {
      out.Extend(pRun, (uint32_t)(p - pRun));
      out += '/';
      while (*p == '\\') ++p;
      pRun = p;
    } else {
      ++p;
    }
  }
  // Copies what follows the last backslash, or the whole path when it has none.
  out.Extend(pRun, (uint32_t)(p - pRun));
  return out;
}

}  // namespace

// Only the last part of the path is matched loosely; the folder part must already be spelled as
// the file system accepts it.
XString XIPhoneStorage::FindNameIgnoringCase(const char* pPath) {
  if (!pPath || !*pPath) return XString("");
  if (access(pPath, F_OK) == 0) return XString(pPath);
  // The file's name in its folder, matched without regard to case (the game
  // asks for some files in two spellings, and a Mac's disk finds either).
  const std::string path(pPath);
  const size_t slash = path.find_last_of('/');
  // The folder keeps its closing slash, so joining it with the found name needs no separator and a
  // file directly under / works too.
  const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // A path that ends in a slash names no file to look for.
  if (name.empty()) return XString("");
  DIR* pDir = opendir(folder.c_str());
  if (!pDir) return XString("");
  std::string found;
  // The first match in directory order wins, so with two names differing only in case the choice
  // is up to the file system.
  while (const dirent* pEntry = readdir(pDir)) {
    if (strcasecmp(pEntry->d_name, name.c_str()) == 0) {
      // The name is copied because the entry belongs to the directory handle and must not be used
      // after closedir.
      found = pEntry->d_name;
      break;
    }
  }
  closedir(pDir);
  if (found.empty()) return XString("");
  // The "." serves only to open the current folder; a bare name comes back bare.
  return XString(((slash == std::string::npos ? std::string() : folder) + found).c_str());
}

XIPhoneStorage::XIPhoneStorage(const char* pBasePath) : m_basePath(pBasePath ? pBasePath : "") {}

XIPhoneStorage::~XIPhoneStorage() = default;

// On success the caller owns one reference to the stream; on failure *ppStream stays null.
ZRESULT XIPhoneStorage::CreateStream(const char* pName, uint32_t mode, IXStream** ppStream) {
  ZYM_ASSERT(ppStream != nullptr);
  *ppStream = nullptr;
  if (!pName) return ZYM_E_POINTER;
  XString path = m_basePath;
  // Base data and name a.txt give data/a.txt. A base ending in a colon takes the name directly,
  // without a slash.
  if (!path.IsEmpty() && !EndsIn(path, "/\\:")) path += "/";
  // A writing open names its file from the root.
  if (mode & kXStreamWrite) {
    path = pName;
  } else {
    path += pName;
  }
  path = FoldBackslashes(path);
  // A read tries the exact name, then the folder's file of the same name in
  // another case.
  if (!(mode & kXStreamWrite)) {
    // When nothing matches, the path stays as asked, so a failed open is reported under that name.
    XString other = FindNameIgnoringCase(path.c_str());
    if (!other.IsEmpty()) path = other;
  }

  XIPhoneStream* pStream = ZymCreate<XIPhoneStream>(static_cast<IXStorage*>(this));
  if (!pStream) return ZYM_E_FAIL;
  // The reference is taken before Open, so that one Release destroys the stream on failure and the
  // same reference passes to the caller on success.
  pStream->AddRef();
  ZRESULT r = pStream->Open(path.c_str(), mode, m_pOpenObserver, m_pCloseObserver);
  if (r < 0) {
    pStream->Release();
    return r;
  }
  *ppStream = pStream;
  return r;
}

ZRESULT XIPhoneStorage::OpenStream(const char* pName, uint32_t mode, IXStream** ppStream) {
  if (mode & kXStreamCreate) {
    g_Global_LogContext.Message() << "********trying to create a file on pc host*********"
                                  << "\r\n";
  }
  return CreateStream(pName, mode & ~(uint32_t)kXStreamCreate, ppStream);
}

ZRESULT XIPhoneStorage::CreateStorage(const char*, uint32_t, IXStorage** ppStorage) {
  if (ppStorage) *ppStorage = nullptr;
  return ZYM_OK;
}

// Does not check that the folder exists; a wrong name shows up only when a stream is opened below
// it.
ZRESULT XIPhoneStorage::OpenStorage(const char* pName, uint32_t mode, IXStorage** ppStorage) {
  ZYM_ASSERT(ppStorage != nullptr);
  *ppStorage = nullptr;
  if (!pName) return ZYM_E_POINTER;
  XString path = m_basePath;
  if (!path.IsEmpty() && !EndsIn(path, "/\\")) path += "/";
  // Compares the whole mode, so the base path is dropped only when write is the sole bit set;
  // CreateStream drops it whenever the write bit is present.
  if (mode == kXStreamWrite) {
    path = pName;
  } else {
    path += pName;
  }
  path = FoldBackslashes(path);
  // The new base must end in a separator for names to be appended to it: base data and name maps
  // give data/maps/.
  if (!EndsIn(path, "/\\:")) path += "/";

  XIPhoneStorage* pStorage = ZymCreate<XIPhoneStorage>(path.c_str());
  if (!pStorage) return ZYM_E_FAIL;
  pStorage->AddRef();
  *ppStorage = pStorage;
  return ZYM_OK;
}

ZRESULT XIPhoneStorage::EnumElements(IXStorageEnum** ppEnum) {
  if (ppEnum) *ppEnum = nullptr;
  return ZYM_OK;
}

ZRESULT XIPhoneStorage::Stat(XStreamStats*) { return ZYM_OK; }

ZRESULT XIPhoneStorage::EnableLafMode(bool) { return ZYM_E_NOTIMPL; }

ZRESULT XIPhoneStorage::SetLafStream(const char*) { return ZYM_E_NOTIMPL; }

ZRESULT XIPhoneStorage::InsertMappedPath(const char*, const char*, IXStorage*) { return ZYM_E_NOTIMPL; }

ZRESULT XIPhoneStorage::RemoveMappedPath(const char*) { return ZYM_E_NOTIMPL; }

ZRESULT XIPhoneStorage::MapPath(const char*, XString*, IXStorage**) { return ZYM_E_NOTIMPL; }

// Takes effect for streams opened from now on.
ZRESULT XIPhoneStorage::SetObservers(XStorageObserverFn pOpen, XStorageObserverFn pClose) {
  m_pOpenObserver = pOpen;
  m_pCloseObserver = pClose;
  return ZYM_OK;
}

void XIPhoneStorage::UseDisc(bool) {}

// Returns one of the two global paths, not m_basePath. UseDisc leaves the flag at 0, so the answer
// is g_HostPath.
const char* XIPhoneStorage::GetBasePath() { return m_bUseDisc ? g_DiscPath : g_HostPath; }

bool XIPhoneStorage::IsMappingEnabled() { return false; }
