/*
 * Collects component records in two stages. AddComponentData only links records into a pending
 * list, which needs no allocation and so works during static construction; InitComponentData later
 * moves them into one array per category and runs their init hooks. Counts, lookups and the
 * iterator see the arrays alone, so a pending record is invisible to them until then.
 */
#include "XBase/XComponentRegistry.h"

#include "XBase/XAutoInit.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymMemory.h"

namespace {

// A growable array of record pointers on the engine allocator.
struct ComponentVector {
  XComponentData** m_pBegin;
  XComponentData** m_pEnd;
  XComponentData** m_pCapacityEnd;
};

// Constant-initialised: records are added during static construction.
XComponentData* l_pFirstPending = nullptr;
ComponentVector l_categories[XComponentRegistry::kCategoryCount];

void Append(ComponentVector& v, XComponentData* pData) {
  if (v.m_pEnd == v.m_pCapacityEnd) {
    size_t size = (size_t)(v.m_pEnd - v.m_pBegin);
    size_t capacity = (size_t)(v.m_pCapacityEnd - v.m_pBegin);
    // Grow to the larger of the needed size and one and a half times the
    // old capacity.
    size_t grown = capacity + capacity / 2;
    // size + 1 matters while the half step rounds to nothing: capacities run 0, 1, 2, 3, 4, 6, 9.
    size_t newCapacity = grown > size + 1 ? grown : size + 1;
    XComponentData** pNew = static_cast<XComponentData**>(zyMemAlloc(newCapacity * sizeof(XComponentData*), nullptr));
    if (!pNew) zyMemOutOfResource(kOutOfMemory);
    // On the first growth m_pBegin is null, which memcpy must not be given.
    if (size) std::memcpy(pNew, v.m_pBegin, size * sizeof(XComponentData*));
    zyMemFree(v.m_pBegin);
    v.m_pBegin = pNew;
    v.m_pEnd = pNew + size;
    v.m_pCapacityEnd = pNew + newCapacity;
  }
  *v.m_pEnd++ = pData;
}

ZRESULT CleanupComponentRegistry() {
  XComponentRegistry::ReleaseComponentData();
  return ZYM_OK;
}

ZYM_AUTO_INIT(l_componentRegistryModule, XBase, "ComponentRegistry", nullptr, CleanupComponentRegistry, 10);

}  // namespace

// Accepts a whole chain and puts it in front: adding A, B to pending C gives A, B, C. The chain
// must not hold a record that is already pending, or the list would close into a loop.
void XComponentRegistry::AddComponentData(XComponentData* pData) {
  ZYM_ASSERT(pData != nullptr);
  XComponentData* pLast = pData;
  while (pLast->m_pNext) pLast = pLast->m_pNext;
  pLast->m_pNext = l_pFirstPending;
  l_pFirstPending = pData;
}

void XComponentRegistry::RemoveComponentData(XComponentData*) {}

void XComponentRegistry::InitComponentData() {
  for (XComponentData* p = l_pFirstPending; p; p = p->m_pNext) {
    ZYM_ASSERT(p->m_nCategory >= 0 && p->m_nCategory < kCategoryCount);
    Append(l_categories[p->m_nCategory], p);
    if (p->m_pInit) p->m_pInit(p);
  }
  // Only the head is dropped, so a later call handles just the records added since.
  l_pFirstPending = nullptr;
}

void XComponentRegistry::ReleaseComponentData() {
  for (ComponentVector& v : l_categories) {
    zyMemFree(v.m_pBegin);
    // The records themselves are not freed. Null pointers make the counts 0 and let Append start
    // afresh.
    v = ComponentVector{nullptr, nullptr, nullptr};
  }
}

XComponentData* XComponentRegistry::GetFirstPending() { return l_pFirstPending; }

uint32_t XComponentRegistry::GetComponentCount(int32_t category) {
  if (category < 0 || category >= kCategoryCount) return 0;
  const ComponentVector& v = l_categories[category];
  return (uint32_t)(v.m_pEnd - v.m_pBegin);
}

XComponentData* XComponentRegistry::GetComponent(int32_t category, uint32_t index) {
  // Also covers a bad category, whose count is 0.
  if (index >= GetComponentCount(category)) return nullptr;
  return l_categories[category].m_pBegin[index];
}

XComponentRegistry::DerivedComponentIterator::DerivedComponentIterator(int32_t category, const _GUID& guid)
    : m_nCategory(category), m_guid(guid) {
  SkipOthers();
}

XComponentRegistry::DerivedComponentIterator& XComponentRegistry::DerivedComponentIterator::operator++() {
  // Stepping at the end changes nothing.
  if (!IsEnd()) {
    ++m_nIndex;
    SkipOthers();
  }
  return *this;
}

void XComponentRegistry::DerivedComponentIterator::SkipOthers() {
  // Stops at the next record with an equal GUID, or with m_nIndex at the count when none is left.
  // Records without a GUID never match.
  uint32_t count = GetComponentCount(m_nCategory);
  while (m_nIndex < count) {
    const XComponentData* p = l_categories[m_nCategory].m_pBegin[m_nIndex];
    if (p->m_pGuid && *p->m_pGuid == m_guid) return;
    ++m_nIndex;
  }
}
