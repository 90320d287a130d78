// A named store of objects that the actions of a graph filter can share:
// each item is a counted object reference and a size the caller gives.
#pragma once

#include "XBase/IUnknown.h"

ZYM_DECLARE_GUID(IID_IXGraphFilterContext);

class IXGraphFilterContext : public IUnknown {
 public:
  // Stores the data under the name, replacing an earlier item of that name;
  // the store holds a reference to the data. Returns 0.
  virtual ZRESULT SetData(const char* pName, IUnknown* pData, unsigned size) = 0;
  // The data stored under the name (no reference added), or null.
  virtual IUnknown* GetData(const char* pName) = 0;
  // Removes every item. Returns 0.
  virtual ZRESULT Clear() = 0;
  // Removes the item under the name: 0, or 0x80004005 when there is none.
  virtual ZRESULT Remove(const char* pName) = 0;
  // The sum of the sizes of all items.
  virtual unsigned GetSize() = 0;
  virtual ZymClass* GetClass() = 0;

 protected:
  ~IXGraphFilterContext() = default;
};
