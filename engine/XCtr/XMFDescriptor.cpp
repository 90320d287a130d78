/*
 * Implements the array field operations on the ZymArray that a container field points to. Copying
 * shares the array by reference count, while edits and archive reads go through ZymEditMF. DoWrite
 * and DoRead mirror each other: a count, then the elements, as raw bytes when they are one byte
 * wide and through the element type otherwise. A field pointer is never null; an empty field
 * points to an array with count 0.
 */
#include "XCtr/XMFDescriptor.h"

#include "XBase/IXObjectInputStream.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/XTextStream.h"
#include "XCtr/XContainer.h"

// The descriptor keeps only a pointer to the record, so the record must outlive it.
void XMFDescriptor::InitializeArray(XMFDescriptor* pDescriptor, XContainerClass* pClass, const FieldInfo* pInfo) {
  ZYM_ASSERT(pInfo->m_nFlags & kFieldFlag_Array);
  pDescriptor->InitializeFromInfo(pInfo);
  pClass->AddFieldDescriptor(pDescriptor);
}

XFieldDescriptor::FieldInfo XMFDescriptor::MakeArrayInfo(const char* pName, uint32_t offset, uint32_t id,
                                                         uint32_t flags, TypeInfo* pType,
                                                         const XBase::AttributeSpec* pAttributes,
                                                         const XFieldSubType* pSubType) {
  // These bounds keep the narrowing casts below exact. Without them an offset of 0x10004 would be
  // stored as 4 and name other storage.
  ZYM_ASSERT(id <= 0xFF && offset <= 0xFFFF);
  ZYM_ASSERT(flags & kFieldFlag_Array);
  FieldInfo info = {};
  info.m_pName = pName;
  info.m_nOffset = (uint16_t)offset;
  info.m_nId = (uint8_t)id;
  info.m_nFlags = (uint8_t)flags;
  info.m_pType = pType;
  info.m_pSubType = pSubType;
  info.m_pAttributes = pAttributes;
  return info;
}

// Type objects are compared by address. The kind picks the empty array that DoRead starts from
// when it discards a value; untyped pointers count as plain.
ZymArrayKind XMFDescriptor::GetKind() const {
  if (GetType() == &XCtr::ContainerTypeInfo::c_class) return kZymArrayKind_Container;
  if (GetType() == &XBase::StringTypeInfo::c_class) return kZymArrayKind_String;
  return kZymArrayKind_Plain;
}

ZymArray* XMFDescriptor::GetArray(const XContainer* pContainer) const {
  ZYM_ASSERT(pContainer != nullptr && !IsObsolete());
  ZymArray* pArray = *reinterpret_cast<ZymArray* const*>(FieldAddress(pContainer));
  ZYM_ASSERT(pArray != nullptr);
  return pArray;
}

ZRESULT XMFDescriptor::CopyField(XContainer* pDest, const XContainer* pSource,
                                 const XFieldDescriptor* pSourceDesc) const {
  ZYM_ASSERT(pDest != nullptr && pSource != nullptr && pSourceDesc != nullptr);
  // The cast below relies on the source being an array descriptor, and sharing relies on equal
  // element types, since both fields will then read the same bytes.
  ZYM_ASSERT(pSourceDesc->IsArray() && !pSourceDesc->IsObsolete() && pSourceDesc->GetType() == GetType());
  ZymArray* pShared = static_cast<const XMFDescriptor*>(pSourceDesc)->GetArray(pSource);
  ZymArray** ppField = reinterpret_cast<ZymArray**>(FieldAddress(pDest));
  ZYM_ASSERT(*ppField != nullptr);
  // The new reference is taken before the old one is dropped. If both fields already hold the same
  // array, releasing first could destroy it while it is still needed.
  pShared->AddRef();
  ZymArray* pOld = *ppField;
  *ppField = pShared;
  pOld->Release();
  return ZYM_OK;
}

int32_t XMFDescriptor::Compare(const XContainer* pA, const XContainer* pB) const {
  if (IsObsolete()) return 1;
  const ZymArray* a = GetArray(pA);
  const ZymArray* b = GetArray(pB);
  if (a->GetCount() != b->GetCount()) return 0;
  // Elements are compared as raw bytes: three 12-byte vectors compare 36 bytes. So 0.0f and -0.0f
  // differ, and container references match only when the pointers are the same.
  return std::memcmp(a->GetData(), b->GetData(), (size_t)a->GetCount() * GetElementSize()) == 0 ? 1 : 0;
}

void XMFDescriptor::SetFieldComponents(XContainer*, uint32_t, float*) const {
  ZymAssertFailed("array fields have no float components", __FILE__, __LINE__);
}

void XMFDescriptor::Write(XTextStream& stream, const XContainer* pContainer) const {
  TypeInfo* pType = GetType();
  if (!pContainer || IsObsolete()) {
    stream << pType->GetName() << "[0] { }";
    return;
  }
  const ZymArray* pArray = GetArray(pContainer);
  uint32_t count = pArray->GetCount();
  stream << pType->GetName() << "[" << (unsigned int)count << "] { ";
  const char* pElement = static_cast<const char*>(pArray->GetData());
  for (uint32_t i = 0; i < count; ++i, pElement += GetElementSize()) {
    if (i) stream << ", ";
    if (pType->IsPrimitive()) {
      static_cast<XBase::PrimitiveTypeInfo*>(pType)->Print(&stream, pElement, GetSubType());
    } else {
      XString text;
      // An element that fails to convert prints nothing, but its separator stays, so the positions
      // of the others can still be read.
      if (pType->ToString(&text, pElement, nullptr, nullptr) >= 0) stream << text;
    }
  }
  stream << " }";
}

ZRESULT XMFDescriptor::DoWrite(IXObjectOutputStream* pStream, XContainer* pContainer) const {
  const ZymArray* pArray = GetArray(pContainer);
  uint32_t count = pArray->GetCount();
  ZRESULT r = pStream->WriteArraySize(count, GetName());
  // For an empty array the count is the whole record, and DoRead stops after a count of 0 in the
  // same way.
  if (r < 0 || count == 0) return r;
  if (GetElementSize() == 1)
    return pStream->WriteBytes(static_cast<const uint8_t*>(pArray->GetData()), count, GetName());
  return GetType()->Write(pStream, pArray->GetData(), GetName(), count, GetSubType());
}

ZRESULT XMFDescriptor::ReadElements(IXObjectInputStream* pStream, ZymArray** ppField, uint32_t count) const {
  uint32_t size = GetElementSize();
  // The field is passed by address because the edit may put a different array in it. The old
  // elements are not wanted, as all of them are about to be read.
  void* pData = ZymEditMF(ppField, size, count, kZymEditMF_Discard, nullptr);
  ZRESULT r;
  if (size == 1)
    r = pStream->ReadBytes(static_cast<uint8_t*>(pData), count, GetName());
  else
    r = GetType()->Read(pStream, pData, GetName(), count, GetSubType());
  if (GetType() == &XBase::BooleanTypeInfo::c_class) {
    // A bool holds 0 or 1 whatever byte the archive had.
    uint8_t* p = static_cast<uint8_t*>(pData);
    for (uint32_t i = 0; i < count; ++i) p[i] = p[i] != 0;
  }
  return r;
}

ZRESULT XMFDescriptor::DoRead(IXObjectInputStream* pStream, XContainer* pContainer) const {
  uint32_t count = 0;
  ZRESULT r = pStream->ReadArraySize(count, GetName());
  if (r < 0) return r;
  // The size test below multiplies in 64 bits. With 0x20000000 elements of 16 bytes the product is
  // 0x200000000 and is refused; in 32 bits it would wrap to 0 and pass.
  if (count == 0) return ZYM_OK;
  // An archive's count is checked before anything is allocated for it.
  if ((uint64_t)count * GetElementSize() > kMaxReadBytes) return ZYM_E_FAIL;
  if (!pContainer) {
    // Read into an array of our own and drop it (obsolete fields of older
    // records).
    ZymArray* pScratch = ZymGetEmptyArray(GetKind());
    // The scratch pointer owns a reference just as a field does, so ReadElements can replace the
    // array behind it. The release afterwards drops whichever array it then holds.
    pScratch->AddRef();
    r = ReadElements(pStream, &pScratch, count);
    pScratch->Release();
    return r;
  }
  return ReadElements(pStream, reinterpret_cast<ZymArray**>(FieldAddress(pContainer)), count);
}

const void* XMFDescriptor::ReadField(const XContainer* pContainer, uint32_t* pCount) const {
  const ZymArray* pArray = GetArray(pContainer);
  if (pCount) *pCount = pArray->GetCount();
  return pArray->GetData();
}

void* XMFDescriptor::EditField(XContainer* pContainer, uint32_t count, uint32_t flags, uint32_t* pPrevious) const {
  ZYM_ASSERT(pContainer != nullptr && !IsObsolete());
  // This overload is given the container and the field id as well, whereas ReadElements edits
  // through the bare field address.
  return ZymEditMF(pContainer, GetOffset(), GetId(), GetElementSize(), count, flags, pPrevious);
}
