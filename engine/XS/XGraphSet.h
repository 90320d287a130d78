// The graph set: items of (graph, type GUID, name) in insertion order, each
// graph held with one reference. Archived as the item count (an array size
// named "Type") followed by "Type", "Graph" and "Name" per item.
#pragma once

#include <vector>

#include "XBase/XString.h"
#include "XBase/ZymObject.h"
#include "XS/IXGraphSet.h"

ZYM_DECLARE_CLASS(XGraphSet);

class XGraphSet : public IXGraphSet, public ZymObjectBase {
  ZYM_CLASS(XGraphSet);

 public:
  struct GraphSetItem {
    IXSerializable* m_pGraph;
    _GUID m_type;
    XString m_name;
  };

  XGraphSet() = default;
  ~XGraphSet() override;

  ZRESULT Write(IXObjectOutputStream* pStream) override;
  // Appends the items read behind those already in the set; the first
  // failure ends reading, without the half-read item. An item without a
  // graph fails with 0x80004005.
  ZRESULT Read(IXObjectInputStream* pStream) override;

  ZRESULT AddItem(const _GUID& type, IXSerializable* pGraph, const XString& name) override;
  ZRESULT RemoveItem(unsigned index) override;
  ZRESULT RemoveGraph(const _GUID& type, unsigned n) override;
  unsigned GetItemCount() const override { return (unsigned)m_items.size(); }
  ZRESULT QueryItemByIndex(unsigned index, _GUID& type, IXSerializable** ppOut, XString* pName) override;
  unsigned GetGraphCount(const _GUID& type) const override;
  ZRESULT QueryItemByGuid(const _GUID& type, unsigned n, IXSerializable** ppOut) const override;
  ZRESULT QueryItemByName(const _GUID& type, const char* pName, IXSerializable** ppOut) const override;

 private:
  std::vector<GraphSetItem> m_items;
};
