/*
 * Hands out named fields at fixed offsets and keeps one growing data block for each object that
 * has set a field. Alloc lays out the fields; descriptors then reach an object's bytes through
 * EditCtrDxFieldData and ReadCtrDxFieldData, which look up its container id in m_table. Ids of
 * destroyed containers form a free list threaded through the same table. Object clean-up arrives
 * through a static hook and ends in InternalDestroyContainer.
 */
#include "XBase/XDxFieldManager.h"

#include <strings.h>

#include "XBase/PrimitiveTypeInfo.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XDxDescriptorImpl.h"

ZYM_DEFINE_SINGLETON_CLASS(XDxFieldManager, XDxFieldManager, XBase, kCategory_Singleton, 0x3A80EB16, 0x60BF, 0x4DD5,
                           0xBB03, 0x21FB82EB0D43);
ZYM_INTERFACE_MAP(XDxFieldManager, ZYM_INTERFACE(IXDxFieldManager));

XDxFieldManager* XDxFieldManager::c_pInstance = nullptr;

XDxFieldManager::XDxFieldManager() {
  ZYM_ASSERT(c_pInstance == nullptr);
  c_pInstance = this;
  // Id 0 stands for "no block": its record stays empty for good.
  Slot empty;
  empty.m_pData = new ContainerDxFieldData();
  m_table.push_back(empty);
  // The destructor leaves this hook in place; DoDestroyContainer copes by testing c_pInstance.
  g_pZymReleaseDynamicFields = &XDxFieldManager::DoDestroyContainer;
}

XDxFieldManager::~XDxFieldManager() {
  // Cleared first, so that any object clean-up from here on finds no manager and leaves the table
  // alone.
  c_pInstance = nullptr;
  // Released ids hold no record.
  for (uint32_t id = m_nFirstFree; id != 0;) {
    // A slot is a union, so the link must be read before the null overwrites it. Without the null,
    // the loop below would take a free-list id for a record pointer.
    uint32_t next = m_table[id].m_nNextFree;
    m_table[id].m_pData = nullptr;
    id = next;
  }
  m_nFirstFree = 0;
  for (Slot& slot : m_table) {
    ContainerDxFieldData* pRecord = slot.m_pData;
    if (!pRecord) continue;
    // Objects that outlive the manager are left without a block, so that
    // nothing reads or frees it again.
    if (pRecord->m_pOwner) pRecord->m_pOwner->SetDynamicFieldId(0);
    zyMemFree(pRecord->m_pData);
    delete pRecord;
  }
  m_table.clear();
}

IXDxFieldDescriptor* XDxFieldManager::FindDescriptorByName(const char* pName) {
  for (uint32_t i = 0; i < m_descriptors.GetCount(); ++i) {
    IXDxFieldDescriptor* p = m_descriptors[i];
    if (strcasecmp(p->GetName(), pName) == 0) return p;
  }
  return nullptr;
}

ZRESULT XDxFieldManager::RemoveDescriptorByName(const char*) { return ZYM_E_NOTIMPL; }

IXDxFieldDescriptor* XDxFieldManager::GetDescriptorAtIndex(uint32_t index) {
  ZYM_ASSERT(index < m_descriptors.GetCount());
  return m_descriptors[index];
}

template <class D>
D* XDxFieldManager::Alloc(const char* pName, TypeInfo* pType) {
  // Names are compared without regard to case, and a duplicate yields null, not the existing
  // descriptor.
  if (FindDescriptorByName(pName)) return nullptr;
  D* pDescriptor = ZymCreate<D>();
  if (!pDescriptor) return nullptr;
  uint32_t alignment = pType->GetAlignment();
  // Rounds up to the next multiple of the alignment: with 1 byte in use and an alignment of 4, (1
  // + 3) / 4 * 4 gives offset 4, and a 4-byte field then brings the block size to 8.
  uint32_t offset = alignment > 1 ? (m_nBlockSize + alignment - 1) / alignment * alignment : m_nBlockSize;
  // Offsets are 16 bits wide.
  ZYM_ASSERT(offset + pDescriptor->GetSize() <= 0xFFFF);
  // The count is taken before the push, so a descriptor's index equals its position in
  // m_descriptors.
  pDescriptor->Initialize(pName, (uint16_t)m_descriptors.GetCount(), (uint16_t)offset, pType, this);
  m_descriptors.push_back(pDescriptor);
  m_nBlockSize = offset + pDescriptor->GetSize();
  return pDescriptor;
}

IXDxBoolDescriptor* XDxFieldManager::AllocBool(const char* pName) {
  return Alloc<XDxBoolDescriptor>(pName, &XBase::BooleanTypeInfo::c_class);
}

IXDxInt32Descriptor* XDxFieldManager::AllocInt32(const char* pName) {
  return Alloc<XDxInt32Descriptor>(pName, &XBase::Int32TypeInfo::c_class);
}

IXDxUint32Descriptor* XDxFieldManager::AllocUint32(const char* pName) {
  return Alloc<XDxUint32Descriptor>(pName, &XBase::Uint32TypeInfo::c_class);
}

IXDxRefDescriptor* XDxFieldManager::AllocRef(const char* pName) {
  return Alloc<XDxRefDescriptor>(pName, &XBase::InterfaceTypeInfo::c_class);
}

void XDxFieldManager::Grow(ContainerDxFieldData* pRecord, uint32_t size) {
  if (pRecord->m_nSize >= size) return;
  uint8_t* pNew = static_cast<uint8_t*>(zyMemAlloc(size, nullptr));
  if (!pNew) zyMemOutOfResource(kOutOfMemory);
  if (pRecord->m_nSize) std::memcpy(pNew, pRecord->m_pData, pRecord->m_nSize);
  // Fields not yet set must read as zero or null; XDxRefDescriptor::Set would otherwise release a
  // garbage pointer. Growing from 4 to 12 bytes copies 4 and clears 8.
  std::memset(pNew + pRecord->m_nSize, 0, size - pRecord->m_nSize);
  zyMemFree(pRecord->m_pData);
  pRecord->m_pData = pNew;
  pRecord->m_nSize = size;
}

uint32_t XDxFieldManager::NewContainerId() {
  ContainerDxFieldData* pRecord = new ContainerDxFieldData();
  uint32_t id;
  if (m_nFirstFree != 0) {
    id = m_nFirstFree;
    // The link has to be taken before the record pointer is written over it below.
    m_nFirstFree = m_table[id].m_nNextFree;
  } else {
    id = (uint32_t)m_table.size();
    ZYM_ASSERT(id < 0x1000000);
    // The id must fit the 16 bits the object root keeps of it.
    ZYM_ASSERT(id <= kMaxContainerId);
    m_table.emplace_back();
  }
  m_table[id].m_pData = pRecord;
  return id;
}

uint8_t* XDxFieldManager::EditCtrDxFieldData(Zym_IdObjectRootBase* pObject, uint32_t size) {
  uint32_t id = GetContainerId(pObject);
  ZYM_ASSERT(id < m_table.size());
  // Record 0 is shared by all objects without a block, so it must never be grown; such an object
  // gets its own id first.
  if (id == 0) {
    id = NewContainerId();
    pObject->SetDynamicFieldId(id);
    m_table[id].m_pData->m_pOwner = pObject;
  }
  ContainerDxFieldData* pRecord = m_table[id].m_pData;
  // Growing moves the block, so a pointer from an earlier call must not be used after this.
  Grow(pRecord, size);
  return pRecord->m_pData;
}

const uint8_t* XDxFieldManager::ReadCtrDxFieldData(Zym_IdObjectRootBase* pObject, uint32_t size) const {
  uint32_t id = GetContainerId(pObject);
  ZYM_ASSERT(id < m_table.size());
  const ContainerDxFieldData* pRecord = m_table[id].m_pData;
  // Id 0 leads to the empty record and so gives null, as does a block too short to reach the
  // field; the descriptors then report the default.
  return pRecord->m_nSize >= size && pRecord->m_pData ? pRecord->m_pData : nullptr;
}

void XDxFieldManager::InternalDestroyContainer(Zym_IdObjectRootBase* pObject) {
  uint32_t id = GetContainerId(pObject);
  ZYM_ASSERT(id != 0 && id < m_table.size());
  // Let go of the objects held in reference fields. Releasing one may run
  // other objects' clean-up, which can change the table: look the record
  // up again afterwards.
  TypeInfo* pInterface = &XBase::InterfaceTypeInfo::c_class;
  for (uint32_t i = 0; i < m_descriptors.GetCount(); ++i) {
    IXDxFieldDescriptor* p = m_descriptors[i];
    // Set would grow a block that does not reach the field, so IsDefault filters those out. The
    // object must keep its id until this loop ends, since Set finds the block through it.
    if (p->GetType() == pInterface && !p->IsDefault(pObject)) static_cast<IXDxRefDescriptor*>(p)->Set(pObject, nullptr);
  }
  ContainerDxFieldData* pRecord = m_table[id].m_pData;
  zyMemFree(pRecord->m_pData);
  delete pRecord;
  // The freed id goes to the front of the list and is the next one handed out.
  m_table[id].m_nNextFree = m_nFirstFree;
  m_nFirstFree = id;
  pObject->SetDynamicFieldId(0);
}

void XDxFieldManager::DoDestroyContainer(Zym_IdObjectRootBase* pObject) {
  if (c_pInstance) c_pInstance->InternalDestroyContainer(pObject);
}
