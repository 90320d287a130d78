/*
 * Builds a packed record layout column by column: each append places the new column where the
 * previous one ends, and GetSize reads the record size back from the last column. Pages take their
 * block size and slot count from here when they are made, so a schema must be complete before its
 * first page.
 */
#include "net/tDataDesc.h"

#include <strings.h>

#include "net/tDebug.h"
#include "net/tSetup.h"

namespace net {

tDataDesc* tDataDesc::Create() { return new (std::nothrow) tDataDesc(); }

tDataDesc::~tDataDesc() {
  void* pBlock = m_pItems;
  tSetup::InternalFree(&pBlock);
  m_pItems = nullptr;
  m_count = 0;
}

void tDataDesc::Append(const char* pName, int32_t type) {
  // Columns of 4, 8 and 4 bytes get the offsets 0, 4 and 12, and GetSize then gives 16.
  const uint32_t offset = GetSize();
  const uint32_t size = type == kDataType_Sint64 ? 8 : 4;
  // Only the start has to fit 8 bits: a column at byte 252 is accepted, the next one at 256 is
  // not.
  if (offset > 255 || !pName) {
    tDebug::SpoolF("net::tDataDesc: column \"%s\" would start at byte %u, past the record's 8-bit offsets\n",
                   pName ? pName : "", offset);
    return;
  }
  void* pBlock = m_pItems;
  if (tSetup::InternalRealloc(&pBlock, sizeof(tItem) * (m_count + 1)) != 0 || !pBlock) return;
  // The array may have moved, so tItem pointers taken before an append must not be used after it.
  m_pItems = static_cast<tItem*>(pBlock);
  m_pItems[m_count] = tItem{pName, type, (uint8_t)offset, (uint8_t)size};
  ++m_count;
}

const tDataDesc::tItem* tDataDesc::FindItem(const char* pName) const {
  if (!pName) return nullptr;
  for (const tItem* p = GetHead(); p != GetTail(); ++p)
    if (strcasecmp(p->m_pName, pName) == 0) return p;
  return nullptr;
}

const tDataDesc::tItem* tDataDesc::GetItem(const char* pName) const {
  const tItem* pItem = FindItem(pName);
  if (!pItem) NET_ASSERT(false);
  return pItem;
}

uint32_t tDataDesc::GetSize() const {
  if (m_count == 0) return 0;
  const tItem& last = m_pItems[m_count - 1];
  return (uint32_t)last.m_offset + last.m_size;
}

bool tDataDesc::IsKindOf(eClassId id) const { return id == kClass_DataDesc || tObject::IsKindOf(id); }

}  // namespace net
