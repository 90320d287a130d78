#include "XS/XResourceRequestHandler.h"

#include <cstring>
#include <strings.h>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XMemoryStream.h"
#include "XBase/XString.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymDefaultStorage.h"
#include "XBase/ZymLoadObject.h"
#include "XS/IXGraphSet.h"
#include "XS/IXImageReader.h"
#include "XS/XImage.h"
#include "XS/XSUnit.h"
#include "XS/XTgaLoader.h"

ZYM_DEFINE_CLASS(XResourceRequestHandler, XResourceRequestHandler, XS, kCategory_Object, 0xB760ECED, 0x8313, 0x4CC3,
                 0xAC83, 0xB75C789FCF07);
ZYM_INTERFACE_MAP(XResourceRequestHandler, ZYM_INTERFACE(IXResourceRequestHandler));

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The text after the last "." of the name, or null when it has none.
const char* Extension(const char* pName) {
  const char* pDot = std::strrchr(pName, '.');
  return pDot ? pDot + 1 : nullptr;
}

// A new image made through its class, held by the result (null when it
// cannot be made).
ZymPtr<XImage> NewImage() {
  ZymPtr<XImage> result;
  IUnknown* pUnknown = XImage::c_class._CreateInstance();
  void* pv = nullptr;
  if (pUnknown && pUnknown->QueryInterface(IID_IXSerializable, &pv) >= 0 && pv)
    result.Attach(static_cast<XImage*>(static_cast<XContainer*>(static_cast<IXSerializable*>(pv))));
  return result;
}

}  // namespace

bool XResourceRequestHandler::IsSafeName(const char* pName) {
  if (!pName || !*pName || IsSeparator(pName[0])) return false;
  // "C:\x" or "C:/x": a drive-rooted path.
  if (((pName[0] | 0x20) >= 'a' && (pName[0] | 0x20) <= 'z') && pName[1] == ':' && IsSeparator(pName[2])) return false;
  const char* pSegment = pName;
  for (const char* p = pName;; ++p) {
    if (IsSeparator(*p) || *p == 0) {
      if (p - pSegment == 2 && pSegment[0] == '.' && pSegment[1] == '.') return false;
      if (*p == 0) return true;
      pSegment = p + 1;
    }
  }
}

IXStorage* XResourceRequestHandler::GetStorage() {
  if (!m_pStorage) m_pStorage = ZymGetDefaultStorage();
  return m_pStorage.Get();
}

ZRESULT XResourceRequestHandler::LoadImage(const char* pName, XImage** ppOut) {
  ZYM_ASSERT(pName != nullptr && ppOut != nullptr);
  *ppOut = nullptr;
  IXStorage* pStorage = GetStorage();
  if (!IsSafeName(pName)) {
    g_Global_LogContext.Error() << "Refusing resource name outside the data folders: \"" << pName << "\"\r\n";
    return ZYM_E_INVALIDARG;
  }

  // The engine archive first; its absence is no news, so the open warning
  // is kept quiet.
  if (std::strlen(pName) <= kMaxArchiveNameLength) {
    XString archive(pName);
    archive += ".zym";
    IXSerializable* pRoot = nullptr;
    ZymSuppressFileOpenWarnings(true);
    ZRESULT r = ZymLoadObject(archive.c_str(), &pRoot);
    ZymSuppressFileOpenWarnings(false);
    if (r >= 0 && pRoot) {
      if (pRoot->GetClass()->IsA(&XImage::c_class)) {
        XImage* pImage = static_cast<XImage*>(static_cast<XContainer*>(pRoot));
        pImage->SetName(pName);
        *ppOut = pImage;
        return ZYM_OK;
      }
      // Not an image: the file itself is tried instead.
      pRoot->Release();
    }
  }

  // The file itself, read whole into memory.
  ZymPtr<IXStream> pFile;
  ZRESULT r = pStorage ? pStorage->OpenStream(pName, kXStreamRead, &pFile) : ZYM_E_FAIL;
  if (r < 0) return r;
  if (!pFile) return ZYM_E_FAIL;
  XStreamStats stats = {};
  r = pFile->Stat(&stats);
  if (r < 0) return r;
  ZymPtr<IXMemoryMappedStream> pMemory(ZymCreateMemoryStream(false));
  if (!pMemory) return ZYM_E_FAIL;
  r = pMemory->SetSize(stats.m_nSize);
  if (r < 0) return r;
  XMemoryMappedFileData map = {};
  r = pMemory->GetMapData(&map);
  if (r < 0) return r;
  uint32_t done = 0;
  r = pFile->Read(map.m_pData, stats.m_nSize, &done);
  if (r < 0) return r;
  // A file shorter than its size said is broken; the reader would see
  // bytes that were never read.
  if (done != stats.m_nSize) return ZYM_E_FAIL;

  const char* pExtension = Extension(pName);
  if (pExtension && strcasecmp(pExtension, "tga") == 0) {
    ZymIfPtr<IXImageReader, &IID_IXImageReader> pLoader(ZymInternalCreateInstance(CLSID_XTgaLoader));
    ZymPtr<XImage> pImage = NewImage();
    if (pLoader && pImage) {
      if (pLoader->Load(pMemory, pImage) < 0) return ZYM_E_FAIL;
      pImage->SetName(pName);
      *ppOut = pImage.Detach();
      return ZYM_OK;
    }
  }
  g_Global_LogContext.Error() << "Unable to instantiate appropriate loader for \"" << pName << "\"\r\n";
  return ZYM_E_FAIL;
}

ZRESULT XResourceRequestHandler::LoadGraphSet(const char* pName, IXGraphSet** ppOut) {
  ZYM_ASSERT(ppOut != nullptr);
  *ppOut = nullptr;
  if (!IsSafeName(pName)) {
    g_Global_LogContext.Error() << "Refusing resource name outside the data folders: \"" << (pName ? pName : "")
                                << "\"\r\n";
    return ZYM_E_INVALIDARG;
  }
  IXSerializable* pRoot = nullptr;
  ZRESULT r = ZymLoadObject(pName, &pRoot);
  if (r < 0 || !pRoot) {
    g_Global_LogContext.Error() << "Object not found: " << pName << "\r\n";
    return r < 0 ? r : ZYM_E_FAIL;
  }
  void* pv = nullptr;
  r = pRoot->QueryInterface(IID_IXGraphSet, &pv);
  pRoot->Release();
  if (r < 0 || !pv) {
    g_Global_LogContext.Error() << "Object is not a graph set: " << pName << "\r\n";
    return ZYM_E_FAIL;
  }
  *ppOut = static_cast<IXGraphSet*>(pv);
  return ZYM_OK;
}

ZRESULT XResourceRequestHandler::LoadFromUri(const char*, IXTypedObject** ppOut) {
  if (ppOut) *ppOut = nullptr;
  return ZYM_E_NOTIMPL;
}
