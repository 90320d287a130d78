// A serialisable list of typed, named object graphs: the root object of a
// bundle file. Each item is a serialisable object, a GUID saying what kind
// of item it is, and a name.
#pragma once

#include "XBase/IXSerializable.h"

class XString;

ZYM_DECLARE_GUID(IID_IXGraphSet);

class IXGraphSet : public IXSerializable {
 public:
  // Appends an item, adding a reference to the graph (not null).
  virtual ZRESULT AddItem(const _GUID& type, IXSerializable* pGraph, const XString& name) = 0;
  // Releases the item's graph and removes the item; the index must be
  // below the count.
  virtual ZRESULT RemoveItem(unsigned index) = 0;
  // Removes the n-th item (from 0) of the type; 0x80004005 when none.
  virtual ZRESULT RemoveGraph(const _GUID& type, unsigned n) = 0;
  virtual unsigned GetItemCount() const = 0;
  // The item's type, its graph with a reference added and, when pName is
  // not null, its name. The index must be below the count, ppOut not null.
  virtual ZRESULT QueryItemByIndex(unsigned index, _GUID& type, IXSerializable** ppOut, XString* pName) = 0;
  virtual unsigned GetGraphCount(const _GUID& type) const = 0;
  // The n-th graph (from 0) of the type with a reference added; none:
  // null and 0x80004005.
  virtual ZRESULT QueryItemByGuid(const _GUID& type, unsigned n, IXSerializable** ppOut) const = 0;
  // The first graph of the type whose name equals pName exactly (letter
  // case counts), with a reference added; none: null and 0x80004005.
  virtual ZRESULT QueryItemByName(const _GUID& type, const char* pName, IXSerializable** ppOut) const = 0;

 protected:
  ~IXGraphSet() = default;
};
