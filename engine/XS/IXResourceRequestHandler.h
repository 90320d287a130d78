// The interface of the loader behind the scene resource cache: it turns a
// name into an image or a graph set. Every object handed out through an
// out-parameter carries one reference for the caller.
#pragma once

#include "XBase/IUnknown.h"

class IXGraphSet;
class XImage;

ZYM_DECLARE_GUID(IID_IXResourceRequestHandler);

class IXResourceRequestHandler : public IUnknown {
 public:
  // Loads the image of that name: the engine archive name + ".zym" when it
  // exists and holds an image, else the file itself through an image reader
  // chosen by its extension.
  virtual ZRESULT LoadImage(const char* pName, XImage** ppOut) = 0;
  // Loads the binary archive of that name; its root must be a graph set.
  virtual ZRESULT LoadGraphSet(const char* pName, IXGraphSet** ppOut) = 0;
  // Not supported: *ppOut null, 0x80004001.
  virtual ZRESULT LoadFromUri(const char* pUri, IXTypedObject** ppOut) = 0;
  virtual ZymClass* GetClass() = 0;

 protected:
  ~IXResourceRequestHandler() = default;
};
