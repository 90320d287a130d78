/*
 * Keeps an ordered list of graphs, each with a type GUID and a name, and writes and reads that
 * list. An item owns one reference to its graph: AddItem takes a new one, Read takes over the
 * stream's, and removal or destruction gives it back. The query methods add a reference for the
 * caller, who must release it. Types may repeat, so some methods pick an item by its position
 * among those of the same type.
 */
#include "XS/XGraphSet.h"

#include "XBase/IXObjectInputStream.h"
#include "XBase/IXObjectOutputStream.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CLASS(XGraphSet, XGraphSet, XS, kCategory_Object, 0x1411C37D, 0xE775, 0x4C35, 0xBBAF, 0x3A8EF1E0B83F);
ZYM_INTERFACE_MAP(XGraphSet, ZYM_INTERFACE(IXGraphSet), ZYM_INTERFACE(IXSerializable), ZYM_INTERFACE(IXTypedObject));

namespace {

// Room reserved ahead of reading is limited: the count comes from a file.
constexpr uint32_t kMaxReserve = 4096;

}  // namespace

XGraphSet::~XGraphSet() {
  std::vector<GraphSetItem> items;
  // The member list is empty before the first Release, so code that runs from a graph's
  // destruction cannot find items already released.
  items.swap(m_items);
  for (GraphSetItem& item : items)
    if (item.m_pGraph) item.m_pGraph->Release();
}

ZRESULT XGraphSet::Write(IXObjectOutputStream* pStream) {
  pStream->WriteArraySize((uint32_t)m_items.size(), "Type");
  // Read takes the parts in this same order, so type, graph and name must change in both places
  // together.
  for (const GraphSetItem& item : m_items) {
    pStream->Write(item.m_type, "Type", false);
    pStream->WriteObject(item.m_pGraph, "Graph");
    pStream->Write(item.m_name, "Name", false);
  }
  return ZYM_OK;
}

// Appends to the items already held. A failure partway leaves the items read so far in the set,
// each with its reference.
ZRESULT XGraphSet::Read(IXObjectInputStream* pStream) {
  uint32_t count = 0;
  ZRESULT r = pStream->ReadArraySize(count, "Type");
  if (r < 0) return r;
  // A stored count of 1000000 reserves room for only 4096 more items; beyond that the vector grows
  // as items really arrive.
  m_items.reserve(m_items.size() + (count < kMaxReserve ? count : kMaxReserve));
  for (uint32_t i = 0; i < count; ++i) {
    _GUID type;
    r = pStream->Read(type, "Type");
    if (r < 0) return r;
    IXSerializable* pGraph = nullptr;
    r = pStream->ReadObject(&pGraph, "Graph");
    if (r < 0) return r;
    // Items always have a graph (AddItem refuses none); a file that says
    // otherwise is broken.
    if (!pGraph) return ZYM_E_FAIL;
    XString name;
    r = pStream->Read(name, "Name");
    if (r < 0) {
      // No item owns the graph yet, so its reference must be given back here or it would leak.
      if (pGraph) pGraph->Release();
      return r;
    }
    // The reference the stream gave becomes the item's.
    m_items.push_back({pGraph, type, name});
  }
  return r;
}

ZRESULT XGraphSet::AddItem(const _GUID& type, IXSerializable* pGraph, const XString& name) {
  ZYM_ASSERT(pGraph != nullptr);
  pGraph->AddRef();
  m_items.push_back({pGraph, type, name});
  return ZYM_OK;
}

ZRESULT XGraphSet::RemoveItem(unsigned index) {
  ZYM_ASSERT(index < m_items.size());
  IXSerializable* pGraph = m_items[index].m_pGraph;
  m_items.erase(m_items.begin() + index);
  // Released once the set is consistent again.
  if (pGraph) pGraph->Release();
  return ZYM_OK;
}

ZRESULT XGraphSet::RemoveGraph(const _GUID& type, unsigned n) {
  for (unsigned i = 0; i < m_items.size(); ++i) {
    if (m_items[i].m_type != type) continue;
    // Only items of the wanted type reach this decrement. For types A, B, A and n = 1, the first A
    // lowers n to 0, B is skipped, and the A at index 2 is removed.
    if (n-- == 0) return RemoveItem(i);
  }
  return ZYM_E_FAIL;
}

ZRESULT XGraphSet::QueryItemByIndex(unsigned index, _GUID& type, IXSerializable** ppOut, XString* pName) {
  ZYM_ASSERT(index < m_items.size());
  ZYM_ASSERT(ppOut != nullptr);
  const GraphSetItem& item = m_items[index];
  type = item.m_type;
  if (item.m_pGraph) item.m_pGraph->AddRef();
  *ppOut = item.m_pGraph;
  if (pName) *pName = item.m_name;
  return ZYM_OK;
}

// The n given to RemoveGraph or QueryItemByGuid must be below this count to find an item.
unsigned XGraphSet::GetGraphCount(const _GUID& type) const {
  unsigned n = 0;
  for (const GraphSetItem& item : m_items)
    if (item.m_type == type) ++n;
  return n;
}

ZRESULT XGraphSet::QueryItemByGuid(const _GUID& type, unsigned n, IXSerializable** ppOut) const {
  ZYM_ASSERT(ppOut != nullptr);
  *ppOut = nullptr;
  for (const GraphSetItem& item : m_items) {
    // When the type differs, the second test is not evaluated, so n counts down on matching items
    // only and the item that finds it at 0 is taken.
    if (item.m_type != type || n-- != 0) continue;
    if (item.m_pGraph) item.m_pGraph->AddRef();
    *ppOut = item.m_pGraph;
    return ZYM_OK;
  }
  return ZYM_E_FAIL;
}

ZRESULT XGraphSet::QueryItemByName(const _GUID& type, const char* pName, IXSerializable** ppOut) const {
  ZYM_ASSERT(ppOut != nullptr);
  *ppOut = nullptr;
  const char* pWanted = pName ? pName : "";
  for (const GraphSetItem& item : m_items) {
    // Type and name must both match, the name exactly and with case; among duplicates the earliest
    // item wins.
    if (item.m_type != type || std::strcmp(item.m_name.c_str(), pWanted) != 0) continue;
    if (item.m_pGraph) item.m_pGraph->AddRef();
    *ppOut = item.m_pGraph;
    return ZYM_OK;
  }
  return ZYM_E_FAIL;
}
