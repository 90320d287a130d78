/*
 * Caches images and graph sets by name and keeps one shared copy of equal attributes; each entry
 * owns one reference. A request searches the cache first; on a miss the handler loads the
 * resource, or LoadArchiveUri reads a ZYM archive directly, and the result is cached. Names and
 * objects lie in parallel vectors, so an insertion or removal must change both at the same index.
 * Flush drops what the cache alone still holds, while ForcedFlush gives up the images and graph
 * sets whoever else uses them.
 */
#include "XS/XResourceManager.h"

#include <cstring>
#include <strings.h>

#include "XBase/Vezed.h"
#include "XBase/XFile.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymLoadObject.h"
#include "XS/XAttribute.h"
#include "XS/XCompareGraphsAction.h"
#include "XS/XGraphSet.h"
#include "XS/XImage.h"
#include "XS/XNode.h"
#include "XS/XResourceRequestHandler.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_SINGLETON_CLASS(XResourceManager, XResourceManager, XS, kCategory_Object, 0x5FD5356E, 0xEE16, 0x4C0C, 0x8045,
                           0x6A7870251F12);
ZYM_INTERFACE_MAP(XResourceManager, ZYM_INTERFACE(IXResourceManager));

namespace {

// The cached object is held by the cache alone: after a reference is added
// and released again, the release reports the cache's one reference.
template <class T>
bool OnlyCacheHolds(T* p) {
  // With one outside user the count runs 2, 3, 2 and the answer is false; the pair is used because
  // Release returns the remaining count.
  p->AddRef();
  return p->Release() == 1;
}

// Fixes one path to the interface, through IXSerializable, so a cached image and a freshly loaded
// one are handed out alike.
IXTypedObject* AsTyped(XImage* pImage) { return static_cast<IXSerializable*>(pImage); }

}  // namespace

// Creates both helpers by class id. Without a handler a cache miss fails; without a compare action
// AddSharedAttribute asserts.
XResourceManager::XResourceManager() {
  ZymIfPtr<IXResourceRequestHandler, &IID_IXResourceRequestHandler> pHandler(
      ZymInternalCreateInstance(CLSID_XResourceRequestHandler));
  m_pHandler = pHandler.Get();
  ZymIfPtr<IXCompareGraphsAction, &IID_IXCompareGraphsAction> pCompare(
      ZymInternalCreateInstance(CLSID_XCompareGraphsAction));
  m_pCompareAction = pCompare.Get();
}

// ForcedFlush leaves the shared attributes alone, so their references are released separately.
XResourceManager::~XResourceManager() {
  ForcedFlush();
  std::vector<XAttribute*> attributes;
  attributes.swap(m_sharedAttributes);
  for (XAttribute* p : attributes) p->Release();
}

// A null handler is allowed: GetImage and GetGraphSet then answer from the cache only.
ZRESULT XResourceManager::SetHandler(IXResourceRequestHandler* pHandler) {
  m_pHandler = pHandler;
  return ZYM_OK;
}

// Adds the cache's own reference; the caller keeps its own. Names are not checked for duplicates,
// and a lookup returns the earliest entry.
ZRESULT XResourceManager::AddImage(const char* pName, XImage* pImage) {
  ZYM_ASSERT(pName != nullptr && pImage != nullptr);
  pImage->AddRef();
  m_imageNames.emplace_back(pName);
  m_images.push_back(pImage);
  return ZYM_OK;
}

ZRESULT XResourceManager::AddGraphSet(const char* pName, IXGraphSet* pSet) {
  ZYM_ASSERT(pName != nullptr && pSet != nullptr);
  pSet->AddRef();
  m_graphSets.push_back(pSet);
  m_graphSetNames.emplace_back(pName);
  return ZYM_OK;
}

// Linear search that ignores case, so "Rock.tga" finds "ROCK.TGA"; -1 means not cached.
int32_t XResourceManager::FindImage(const char* pName) const {
  for (size_t i = 0; i < m_imageNames.size(); ++i)
    if (strcasecmp(m_imageNames[i].c_str(), pName) == 0) return (int32_t)i;
  return -1;
}

int32_t XResourceManager::FindGraphSet(const char* pName) const {
  for (size_t i = 0; i < m_graphSetNames.size(); ++i)
    if (strcasecmp(m_graphSetNames[i].c_str(), pName) == 0) return (int32_t)i;
  return -1;
}

// On success with an image the caller owns one reference: added here on a hit, or passed on from
// the handler after a load.
ZRESULT XResourceManager::GetImage(const char* pName, XImage** ppOut) {
  ZYM_ASSERT(pName != nullptr && ppOut != nullptr);
  *ppOut = nullptr;
  int32_t i = FindImage(pName);
  if (i >= 0) {
    m_images[i]->AddRef();
    *ppOut = m_images[i];
    return ZYM_OK;
  }
  if (!m_pHandler) return ZYM_E_FAIL;
  ZRESULT r = m_pHandler->LoadImage(pName, ppOut);
  // AddImage takes a second reference for the cache. A failed or empty load is not cached, so the
  // next request asks the handler again.
  if (r >= 0 && *ppOut) AddImage(pName, *ppOut);
  return r;
}

ZRESULT XResourceManager::GetGraphSet(const char* pName, IXGraphSet** ppOut) {
  ZYM_ASSERT(pName != nullptr && ppOut != nullptr);
  *ppOut = nullptr;
  int32_t i = FindGraphSet(pName);
  if (i >= 0) {
    m_graphSets[i]->AddRef();
    *ppOut = m_graphSets[i];
    return ZYM_OK;
  }
  if (!m_pHandler) return ZYM_E_FAIL;
  ZRESULT r = m_pHandler->LoadGraphSet(pName, ppOut);
  if (r >= 0 && *ppOut) AddGraphSet(pName, *ppOut);
  return r;
}

// Looks in both caches before examining the extension, so a cached name is found whatever its
// ending. Otherwise the extension, in any case, picks the loader: images, graph sets or archives.
ZRESULT XResourceManager::GetResourceUri(const char* pUri, IXTypedObject** ppOut) {
  ZYM_ASSERT(pUri != nullptr && ppOut != nullptr);
  *ppOut = nullptr;
  int32_t i = FindImage(pUri);
  if (i >= 0) {
    m_images[i]->AddRef();
    *ppOut = AsTyped(m_images[i]);
    return ZYM_OK;
  }
  i = FindGraphSet(pUri);
  if (i >= 0) {
    m_graphSets[i]->AddRef();
    *ppOut = m_graphSets[i];
    return ZYM_OK;
  }
  // The last dot counts: "rock.old.tga" is treated as "tga".
  const char* pDot = std::strrchr(pUri, '.');
  if (!pDot) {
    g_Global_LogContext.Message() << "Unknown URI extension: URI = " << pUri << "\r\n";
    return ZYM_E_FAIL;
  }
  const char* pExtension = pDot + 1;
  if (strcasecmp(pExtension, "TGA") == 0 || strcasecmp(pExtension, "TIF") == 0 || strcasecmp(pExtension, "TIFF") == 0) {
    XImage* pImage = nullptr;
    ZRESULT r = GetImage(pUri, &pImage);
    if (pImage) *ppOut = AsTyped(pImage);
    return r;
  }
  if (strcasecmp(pExtension, "RTG") == 0) {
    IXGraphSet* pSet = nullptr;
    ZRESULT r = GetGraphSet(pUri, &pSet);
    *ppOut = pSet;
    return r;
  }
  if (strcasecmp(pExtension, "ZYM") == 0) return LoadArchiveUri(pUri, ppOut);
  return ZYM_E_INVALIDARG;
}

ZRESULT XResourceManager::LoadArchiveUri(const char* pUri, IXTypedObject** ppOut) {
  // This path opens the file itself, without the handler, so the name must be checked before Open.
  if (!XResourceRequestHandler::IsSafeName(pUri)) {
    g_Global_LogContext.Error() << "Refusing resource name outside the data folders: \"" << pUri << "\"\r\n";
    return ZYM_E_INVALIDARG;
  }
  XFile file;
  ZRESULT r = file.Open(pUri, kXStreamRead);
  if (r < 0) {
    g_Global_LogContext.Error() << "Failed to open input file! =>" << pUri << "\r\n";
    return r;
  }
  ZymPtr<IXSerializable> pRoot;
  {
    // The reader is attached to the local file, so this scope ends its use before the file is
    // closed.
    ZymPtr<IXObjectInputStream> pReader(ZymCreateBinaryObjectInputStream());
    r = pReader ? pReader->AttachStream(&file) : ZYM_E_FAIL;
    if (r >= 0) r = pReader->ReadObject(&pRoot, nullptr);
  }
  file.Close();
  if (r < 0) return r;
  if (!pRoot) return ZYM_E_FAIL;
  ZymClass* pClass = pRoot->GetClass();
  // The class test must come before the downcast, which does no check of its own.
  if (pClass->IsA(&XImage::c_class)) {
    XImage* pImage = static_cast<XImage*>(static_cast<XContainer*>(pRoot.Get()));
    AddImage(pUri, pImage);
    // AddImage took the cache's reference; this one is the caller's, apart from the one pRoot
    // holds.
    pImage->AddRef();
    *ppOut = AsTyped(pImage);
    return ZYM_OK;
  }
  if (pClass->IsA(&XNode::c_class)) {
    // The node is cached as the one item of a graph set, so that later
    // requests for the URI find the same set.
    ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
    if (!pSet) return ZYM_E_FAIL;
    pSet->AddItem(*pClass->GetGuid(), pRoot, XString(pUri));
    // The cache adds its own reference, and Detach then passes the local pointer's reference to
    // the caller.
    AddGraphSet(pUri, pSet);
    *ppOut = static_cast<IXGraphSet*>(pSet.Detach());
    return ZYM_OK;
  }
  g_Global_LogContext.Message() << "Unknown resource type (" << pClass->GetName() << ")=>" << pUri << "\r\n";
  return ZYM_E_FAIL;
}

// Returns the first shared attribute equal to the given one, or else adopts the given one as the
// shared copy. The result carries no reference for the caller, who must add one to keep it beyond
// the next Flush.
XAttribute* XResourceManager::AddSharedAttribute(XAttribute* pAttribute) {
  ZYM_ASSERT(pAttribute != nullptr);
  ZYM_ASSERT(m_pCompareAction);
  m_pCompareAction->SetComparisonGraph(pAttribute);
  XAttribute* pResult = nullptr;
  for (XAttribute* pShared : m_sharedAttributes) {
    if (pAttribute->IsEqualTo(pShared)) {
      pResult = pShared;
      break;
    }
  }
  if (!pResult) {
    pAttribute->AddRef();
    m_sharedAttributes.push_back(pAttribute);
    pResult = pAttribute;
  }
  // Clears the comparison graph on both outcomes, so the action is not left set to this attribute.
  m_pCompareAction->SetComparisonGraph(nullptr);
  return pResult;
}

// Both lists are emptied before their objects are released, so code reached from a release finds
// no half-removed entries.
void XResourceManager::ForcedFlush() {
  std::vector<XImage*> images;
  images.swap(m_images);
  m_imageNames.clear();
  for (XImage* p : images) p->Release();
  std::vector<IXGraphSet*> sets;
  sets.swap(m_graphSets);
  m_graphSetNames.clear();
  for (IXGraphSet* p : sets) p->Release();
}

ZRESULT XResourceManager::Flush(bool bForce) {
  if (bForce) ForcedFlush();
  // Releasing one object can leave others unused (an image held only by a
  // graph set that goes), so rounds repeat until one removes nothing.
  bool bRemoved = true;
  while (bRemoved) {
    bRemoved = false;
    for (size_t i = 0; i < m_images.size();) {
      if (!OnlyCacheHolds(m_images[i])) {
        ++i;
        continue;
      }
      XImage* p = m_images[i];
      // Name and image leave their vectors before the release, which may destroy the image.
      m_imageNames.erase(m_imageNames.begin() + (ptrdiff_t)i);
      m_images.erase(m_images.begin() + (ptrdiff_t)i);
      p->Release();
      bRemoved = true;
      // A release can free objects at earlier positions, so the scan starts over.
      i = 0;
    }
    // Shared attributes have no names, so one vector changes. An image freed up here has already
    // been passed over and waits for the next round.
    for (size_t i = 0; i < m_sharedAttributes.size();) {
      if (!OnlyCacheHolds(m_sharedAttributes[i])) {
        ++i;
        continue;
      }
      XAttribute* p = m_sharedAttributes[i];
      m_sharedAttributes.erase(m_sharedAttributes.begin() + (ptrdiff_t)i);
      p->Release();
      bRemoved = true;
      i = 0;
    }
    // Example: a set holds the last outside use of an image. Round one removes the set, round two
    // the image, and round three finds nothing and ends the loop.
    for (size_t i = 0; i < m_graphSets.size();) {
      if (!OnlyCacheHolds(m_graphSets[i])) {
        ++i;
        continue;
      }
      IXGraphSet* p = m_graphSets[i];
      m_graphSets.erase(m_graphSets.begin() + (ptrdiff_t)i);
      m_graphSetNames.erase(m_graphSetNames.begin() + (ptrdiff_t)i);
      p->Release();
      bRemoved = true;
      i = 0;
    }
  }
  return ZYM_OK;
}
