// The scene graph's cache of named images and graph sets, and its list of
// shared render attributes. A cached object is handed out again to whoever
// asks for its name (letter case ignored, first match in insertion order);
// an unknown name is loaded through the request handler and cached under the
// requested name. Equal constant render attributes are shared through
// AddSharedAttribute. Flush drops what nobody but the cache holds any more.
//
// A singleton: created on the first request for its class, registered with
// the object manager, gone with its last reference. Game thread only.
#pragma once

#include <vector>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XBase/ZymSingletonClass.h"
#include "XS/IXCompareGraphsAction.h"
#include "XS/IXGraphSet.h"
#include "XS/IXResourceManager.h"
#include "XS/IXResourceRequestHandler.h"

ZYM_DECLARE_CLASS(XResourceManager);

class XResourceManager : public IXResourceManager, public ZymObjectBase {
  ZYM_CLASS_EX(XResourceManager, ZymSingletonClass);

 public:
  // Creates the default request handler and the compare action by class.
  XResourceManager();
  // Releases every cached image, shared attribute and graph set.
  ~XResourceManager() override;

  ZRESULT SetHandler(IXResourceRequestHandler* pHandler) override;
  // Null arguments are a caller's error (assertion).
  ZRESULT AddImage(const char* pName, XImage* pImage) override;
  ZRESULT AddGraphSet(const char* pName, IXGraphSet* pSet) override;
  // *ppOut null first; a cached image with a reference added, else the
  // handler's status (0x80004005 without a handler). Failures are not
  // cached. Null arguments are a caller's error (assertion).
  ZRESULT GetImage(const char* pName, XImage** ppOut) override;
  ZRESULT GetGraphSet(const char* pName, IXGraphSet** ppOut) override;
  // Unknown extension: 0x80070057; no extension: 0x80004005 with a message.
  // A ".zym" archive is read whole: an image root is cached as an image, a
  // scene node root is cached as a graph set holding the node (its class
  // GUID as the item type, the URI as its name) and that set is handed out.
  ZRESULT GetResourceUri(const char* pUri, IXTypedObject** ppOut) override;
  XAttribute* AddSharedAttribute(XAttribute* pAttribute) override;
  ZRESULT Flush(bool bForce) override;

  // The index of the first entry of that name, or -1.
  int32_t FindImage(const char* pName) const;
  int32_t FindGraphSet(const char* pName) const;
  // Drops every cached image and graph set (shared attributes stay).
  void ForcedFlush();

  uint32_t GetImageCount() const { return (uint32_t)m_images.size(); }
  uint32_t GetGraphSetCount() const { return (uint32_t)m_graphSets.size(); }
  uint32_t GetSharedAttributeCount() const { return (uint32_t)m_sharedAttributes.size(); }
  IXResourceRequestHandler* GetHandler() const { return m_pHandler.Get(); }

 private:
  ZRESULT LoadArchiveUri(const char* pUri, IXTypedObject** ppOut);

  ZymPtr<IXResourceRequestHandler> m_pHandler;
  ZymPtr<IXCompareGraphsAction> m_pCompareAction;
  std::vector<XString> m_imageNames;
  std::vector<XImage*> m_images;
  std::vector<IXGraphSet*> m_graphSets;
  std::vector<XString> m_graphSetNames;
  std::vector<XAttribute*> m_sharedAttributes;
};
