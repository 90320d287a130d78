// XGraphFilterContext: a named store of objects that the actions of a graph
// filter can share. Each item holds a counted reference to its data and a
// size the caller gives; items are kept in name order. A plain engine
// object, created through CLSID_XGraphFilterContext.
#pragma once

#include <cstring>
#include <map>

#include "XBase/XString.h"
#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"
#include "XS/IXGraphFilterContext.h"

ZYM_DECLARE_CLASS(XGraphFilterContext);

class XGraphFilterContext : public IXGraphFilterContext, public ZymObjectBase {
  ZYM_CLASS(XGraphFilterContext);

 public:
  struct Item {
    ZymPtr<IUnknown> m_pData;
    uint32_t m_nSize = 0;
  };

  XGraphFilterContext() = default;

  // A null name is refused with 0x80004003.
  ZRESULT SetData(const char* pName, IUnknown* pData, unsigned size) override;
  IUnknown* GetData(const char* pName) override;
  ZRESULT Clear() override;
  ZRESULT Remove(const char* pName) override;
  unsigned GetSize() override;

 private:
  // Names in byte order.
  struct NameLess {
    bool operator()(const XString& a, const XString& b) const { return std::strcmp(a.c_str(), b.c_str()) < 0; }
  };
  std::map<XString, Item, NameLess> m_items;
};
