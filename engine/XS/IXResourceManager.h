// The interface of the scene resource manager: the cache of named images
// and graph sets, and the list of shared render attributes. Every object
// handed out through an out-parameter carries one reference for the caller.
#pragma once

#include "XBase/IUnknown.h"

class IXGraphSet;
class IXResourceRequestHandler;
class XAttribute;
class XImage;

ZYM_DECLARE_GUID(IID_IXResourceManager);

class IXResourceManager : public IUnknown {
 public:
  // Replaces the loader behind the cache (null: no loading). Returns 0.
  virtual ZRESULT SetHandler(IXResourceRequestHandler* pHandler) = 0;
  // Appends the name and the image, adding a reference. A null name or
  // image is a caller's error (assertion).
  virtual ZRESULT AddImage(const char* pName, XImage* pImage) = 0;
  // The same for graph sets.
  virtual ZRESULT AddGraphSet(const char* pName, IXGraphSet* pSet) = 0;
  // The cached image of that name (letter case ignored), else the one the
  // handler loads, which is then cached under the name.
  virtual ZRESULT GetImage(const char* pName, XImage** ppOut) = 0;
  // The same for graph sets.
  virtual ZRESULT GetGraphSet(const char* pName, IXGraphSet** ppOut) = 0;
  // A cached image or graph set of that name, else chosen by the extension:
  // "tga", "tif", "tiff" load an image, "rtg" a graph set, "zym" an engine
  // archive holding an image or a scene node.
  virtual ZRESULT GetResourceUri(const char* pUri, IXTypedObject** ppOut) = 0;
  // The shared attribute equal to the one given: the first equal one in the
  // list, or the given one, which then joins the list. No reference is
  // added for the caller.
  virtual XAttribute* AddSharedAttribute(XAttribute* pAttribute) = 0;
  // Drops every cached object that only the cache still holds (images,
  // shared attributes, graph sets, until nothing more goes); forced, first
  // drops every cached image and graph set. Returns 0.
  virtual ZRESULT Flush(bool bForce) = 0;
  virtual ZymClass* GetClass() = 0;

 protected:
  ~IXResourceManager() = default;
};
