/*
 * Keeps objects by name so that filter actions can pass data to each other. SetData adds or
 * replaces an item, and GetData looks it up without changing the store.
 */
#include "XS/XGraphFilterContext.h"

#include "XS/XSUnit.h"

ZYM_DEFINE_CLASS(XGraphFilterContext, XGraphFilterContext, XS, kCategory_Object, 0x247253FC, 0x4DA8, 0x4B27, 0x8BD7,
                 0x40B15046E1BD);
ZYM_INTERFACE_MAP(XGraphFilterContext, ZYM_INTERFACE(IXGraphFilterContext));

ZRESULT XGraphFilterContext::SetData(const char* pName, IUnknown* pData, unsigned size) {
  if (!pName) return ZYM_E_POINTER;
  // The lookup creates the item if the name is new; otherwise its data and size are replaced. Null
  // data still leaves an item under the name.
  Item& item = m_items[XString(pName)];
  item.m_pData = pData;
  item.m_nSize = size;
  return ZYM_OK;
}

IUnknown* XGraphFilterContext::GetData(const char* pName) {
  if (!pName) return nullptr;
  auto it = m_items.find(XString(pName));
  // The caller gets a plain pointer without a reference of its own, and null also when the item
  // holds null data.
  return it == m_items.end() ? nullptr : it->second.m_pData.Get();
}

ZRESULT XGraphFilterContext::Clear() {
  m_items.clear();
  return ZYM_OK;
}

ZRESULT XGraphFilterContext::Remove(const char* pName) {
  if (!pName) return ZYM_E_FAIL;
  auto it = m_items.find(XString(pName));
  if (it == m_items.end()) return ZYM_E_FAIL;
  m_items.erase(it);
  return ZYM_OK;
}

// Adds up the sizes given to SetData; the objects themselves are not measured.
unsigned XGraphFilterContext::GetSize() {
  uint32_t total = 0;
  for (const auto& entry : m_items) total += entry.second.m_nSize;
  return total;
}
