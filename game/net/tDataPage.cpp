/*
 * Stores one record in two parallel blocks: the number bytes at the schema's offsets, and one
 * object slot per column for the references. Each accessor resolves its column by name through
 * Column, which stops on a wrong name or kind, and only then tests whether the page has data. The
 * page holds a reference on its schema for its whole life, because offsets, slot indices and the
 * final release of the strings all depend on it.
 */
#include "net/tDataPage.h"

#include <cstring>

#include "net/tDebug.h"
#include "net/tSetup.h"

namespace net {

tDataPage* tDataPage::Create(tDataDesc* pDesc) {
  if (!pDesc) return nullptr;
  tDataPage* pPage = new (std::nothrow) tDataPage(pDesc);
  // The result is not passed on: a page whose blocks failed is still returned, and HasData tells
  // the two cases apart.
  if (pPage) pPage->AllocateData();
  return pPage;
}

tDataPage::tDataPage(tDataDesc* pDesc) : m_pDesc(pDesc) { m_pDesc->IncRef(); }

bool tDataPage::AllocateData() {
  const uint32_t size = m_pDesc->GetSize();
  const uint32_t count = m_pDesc->GetCount();
  void* pBlock = nullptr;
  void* pObjects = nullptr;
  // A schema without columns still gets one byte and one slot, so a null m_pData on a created page
  // means that memory ran out.
  if (tSetup::InternalAlloc(&pBlock, size ? size : 1) != 0 || !pBlock ||
      tSetup::InternalAlloc(&pObjects, sizeof(tObject*) * (count ? count : 1)) != 0 || !pObjects) {
    tSetup::InternalFree(&pBlock);
    tSetup::InternalFree(&pObjects);
    tDebug::SpoolF("net::tDataPage: no memory for a record of %u bytes\n", size);
    return false;
  }
  std::memset(pBlock, 0, size ? size : 1);
  std::memset(pObjects, 0, sizeof(tObject*) * (count ? count : 1));
  // Both members are set together, after both allocations succeeded, so testing m_pData alone
  // covers m_pObjects too.
  m_pData = static_cast<uint8_t*>(pBlock);
  m_pObjects = static_cast<tObject**>(pObjects);
  return true;
}

tDataPage::~tDataPage() {
  if (m_pData) {
    for (const tDataDesc::tItem* p = m_pDesc->GetHead(); p != m_pDesc->GetTail(); ++p) {
      if (p->m_type != kDataType_String && p->m_type != kDataType_Object) continue;
      tObject* pObject = *ObjectAt(p);
      if (pObject) pObject->DecRef();
    }
    void* pBlock = m_pData;
    tSetup::InternalFree(&pBlock);
    void* pObjects = m_pObjects;
    tSetup::InternalFree(&pObjects);
    m_pData = nullptr;
    m_pObjects = nullptr;
  }
  // The schema goes last, since the loop above reads its columns to find the slots that hold
  // references.
  m_pDesc->DecRef();
}

const tDataDesc::tItem* tDataPage::Column(const char* pName, int32_t type) const {
  const tDataDesc::tItem* pItem = m_pDesc->GetItem(pName);
  switch (type) {
    case kDataType_Sint32:
      NET_ASSERT(pItem->m_type == kDataType_Sint32);
      break;
    case kDataType_Sint64:
      NET_ASSERT(pItem->m_type == kDataType_Sint64);
      break;
    // This is the string case. A kDataType_Object column matches none of the three kinds, so no
    // accessor here reaches it.
    default:
      NET_ASSERT(pItem->m_type == kDataType_String);
      break;
  }
  return pItem;
}

// Slots go by column index, not by byte offset: after a 4-byte and an 8-byte column, a string
// starts at byte 12 but uses slot 2.
tObject** tDataPage::ObjectAt(const tDataDesc::tItem* pItem) const { return &m_pObjects[m_pDesc->IndexOf(pItem)]; }

void tDataPage::GetSint32(const char* pName, int32_t* pValue) const {
  const tDataDesc::tItem* pItem = Column(pName, kDataType_Sint32);
  if (!m_pData || !pValue) return;
  uint32_t u = 0;
  // Starts at the highest byte, so the result does not depend on the machine's byte order or on
  // alignment, which packed columns do not have. The bytes 2C 01 00 00 give 1 after three rounds,
  // then 1 * 256 + 44 = 300.
  for (int i = 3; i >= 0; --i) u = (u << 8) | m_pData[pItem->m_offset + i];
  *pValue = (int32_t)u;
}

void tDataPage::GetSint64(const char* pName, int64_t* pValue) const {
  const tDataDesc::tItem* pItem = Column(pName, kDataType_Sint64);
  if (!m_pData || !pValue) return;
  uint64_t u = 0;
  for (int i = 7; i >= 0; --i) u = (u << 8) | m_pData[pItem->m_offset + i];
  *pValue = (int64_t)u;
}

void tDataPage::GetString(const char* pName, tString** ppString) const {
  const tDataDesc::tItem* pItem = Column(pName, kDataType_String);
  if (!m_pData || !ppString) return;
  *ppString = static_cast<tString*>(*ObjectAt(pItem));
}

void tDataPage::SetSint32(const char* pName, int32_t value) {
  const tDataDesc::tItem* pItem = Column(pName, kDataType_Sint32);
  if (!m_pData) return;
  // The lowest byte goes first, as GetSint32 expects; -2 is stored as FE FF FF FF.
  for (int i = 0; i < 4; ++i) m_pData[pItem->m_offset + i] = (uint8_t)((uint32_t)value >> (8 * i));
}

void tDataPage::SetSint64(const char* pName, int64_t value) {
  const tDataDesc::tItem* pItem = Column(pName, kDataType_Sint64);
  if (!m_pData) return;
  for (int i = 0; i < 8; ++i) m_pData[pItem->m_offset + i] = (uint8_t)((uint64_t)value >> (8 * i));
}

void tDataPage::SetString(const char* pName, tString* pString) {
  NET_ASSERT(!pString || pString->GetSize() < 1024);
  const tDataDesc::tItem* pItem = Column(pName, kDataType_String);
  if (!m_pData) return;
  tObject** ppSlot = ObjectAt(pItem);
  // If the column already holds this same string, releasing first could destroy it before it is
  // stored again.
  if (pString) pString->IncRef();
  tObject* pOld = *ppSlot;
  *ppSlot = pString;
  if (pOld) pOld->DecRef();
}

void tDataPage::Enable(const char* pName, bool bFlag) {
  const tDataDesc::tItem* item = m_pDesc->FindItem(pName);
  NET_ASSERT(item != 0);
  const uint32_t i = m_pDesc->IndexOf(item);
  // The mask has one bit per column, and a shift by 32 or more would be undefined. Turning off
  // column 3 of a new page changes the mask from FFFFFFFF to FFFFFFF7.
  NET_ASSERT(i < 32);
  if (bFlag)
    m_enable |= 1u << i;
  else
    m_enable &= ~(1u << i);
}

bool tDataPage::IsKindOf(eClassId id) const { return id == kClass_DataPage || tObject::IsKindOf(id); }

}  // namespace net
