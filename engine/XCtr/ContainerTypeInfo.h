// The primitive type "Container" (type code 24): a value is an XContainer*
// holding one reference. Container-reference fields and arrays write and
// read their values through it as object references. Its context argument
// is the field's sub-type (XFieldSubType): a reference read from an archive
// must be a container of the named class (or derived from it).
#pragma once

#include "XBase/PrimitiveTypeInfo.h"

namespace XCtr {

ZYM_DECLARE_GUID(GUID_Container);

constexpr uint32_t kTypeCode_Container = 24;

class ContainerTypeInfo final : public XBase::PrimitiveTypeInfo {
 public:
  static const TypeInfoData c_typeinfodata;
  static ContainerTypeInfo c_class;

  ContainerTypeInfo() : PrimitiveTypeInfo(&c_typeinfodata) {}

  // WriteObject for each value, stopping at the first failure.
  ZRESULT Write(IXObjectOutputStream* pStream, const void* pValues, const char* pName, uint32_t count,
                const void* pContext) override;
  // ReadObject for each value: the reference read replaces the one the
  // value held. An object that is not a container of the sub-type's class
  // is released and the read fails with 0x80004005. A null values pointer
  // consumes the references.
  ZRESULT Read(IXObjectInputStream* pStream, void* pValues, const char* pName, uint32_t count,
               const void* pContext) override;
  // Containers have no text conversion (an invariant violation).
  ZRESULT ToString(XString* pOut, const void* pValue, const StringConvertParams* pParams,
                   const void* pContext) override;
  // The text form of a reference is the container's address as a decimal
  // number (0 for null); parsing accepts only the address of a live
  // container (0x80004005 otherwise) and stores it without a reference.
  ZRESULT Parse(void* pOut, const char* pText, const void* pContext) override;
  void Print(XTextStream* pStream, const void* pValue, const void* pContext) override;
};

}  // namespace XCtr
