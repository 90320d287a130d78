/*
 * Holds the field logic that does not depend on the value kind: attribute lookup and the rules
 * that decide whether a field takes part in a record. The public Write and Read filter by flags
 * and class version, then pass the value to the virtual DoWrite and DoRead. A status of 1 means
 * the field was skipped.
 */
#include "XCtr/XFieldDescriptor.h"

#include <cstdlib>

#include "XBase/IXObjectInputStream.h"
#include "XCtr/XContainer.h"

XFieldDescriptor::~XFieldDescriptor() = default;

uint32_t XFieldDescriptor::GetCompositeElementCount() const {
  TypeInfo* pType = GetType();
  return pType->IsValueType() ? pType->GetFieldCount() : 1;
}

const XBase::AttributeSpec* XFieldDescriptor::FindAttribute(const char* pName) const {
  for (const XBase::AttributeSpec* p = GetAttributes(); p && p->m_pName; ++p)
    if (std::strcmp(p->m_pName, pName) == 0) return p;
  return nullptr;
}

namespace {

// The "FromVersion" argument of an attribute as an unsigned byte; an
// attribute without one counts as version 0.
uint8_t FromVersion(const XBase::AttributeSpec* pAttribute) {
  const XBase::AttributeArgument* pArgument =
      pAttribute->m_pArguments ? pAttribute->GetArgument("FromVersion") : nullptr;
  return pArgument && pArgument->m_pValue ? (uint8_t)std::atoi(pArgument->m_pValue) : 0;
}

}  // namespace

ZRESULT XFieldDescriptor::Write(IXObjectOutputStream* pStream, XContainer* pContainer) const {
  ZYM_ASSERT(pStream != nullptr && pContainer != nullptr);
  if (GetFlags() & (kFieldFlag_Transient | kFieldFlag_Obsolete)) return 1;
  return DoWrite(pStream, pContainer);
}

ZRESULT XFieldDescriptor::Read(IXObjectInputStream* pStream, XContainer* pContainer) const {
  ZYM_ASSERT(pStream != nullptr && pContainer != nullptr);
  if (IsTransient()) return 1;
  // Versions are kept per class, so the field is judged by the version of the class that declares
  // it, which may be a base of the container's own class.
  const XContainerClass* pDeclaring = pContainer->GetContainerClass()->GetEnumFieldClass(GetId());
  ZYM_ASSERT(pDeclaring != nullptr);
  uint8_t version = pStream->GetTypeVersion(pDeclaring);
  if (IsObsolete()) {
    const XBase::AttributeSpec* pObsolete = FindAttribute("Obsolete");
    // With "Obsolete" from version 3, a version 2 record still has the value and a version 3
    // record does not.
    if (!pObsolete || version >= FromVersion(pObsolete)) return 1;
    // An older record still holds the value: consume it.
    return DoRead(pStream, nullptr);
  }
  const XBase::AttributeSpec* pSchema = FindAttribute("Schema");
  // With "Schema" from version 3, a version 2 record lacks the field, so the container keeps its
  // present value.
  if (pSchema && version < FromVersion(pSchema)) return 1;
  return DoRead(pStream, pContainer);
}
