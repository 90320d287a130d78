/*
 * Moves arrays of counted container pointers through object streams, and converts single pointers
 * to and from decimal address text. Read checks each object's class before it casts and stores the
 * pointer, so a slot receives a container or null. Print and Parse share the address form, which
 * has meaning only while that container lives in the running process.
 */
#include "XCtr/ContainerTypeInfo.h"

#include <cinttypes>
#include <cstdlib>

#include "XBase/IXObjectInputStream.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/XTextStream.h"
#include "XCtr/XContainer.h"
#include "XCtr/XCtrUnit.h"
#include "XCtr/XFieldDescriptor.h"

namespace XCtr {

ZYM_DEFINE_GUID(GUID_Container, 0x2B93A7A2, 0xD38E, 0x43F1, 0x9C0C, 0xE737168D737F);

const TypeInfoData ContainerTypeInfo::c_typeinfodata = {"Container",
                                                        ZymTypeFlags(kTypeKind_Primitive, kTypeCode_Container),
                                                        (uint16_t)sizeof(XContainer*),
                                                        &GUID_Container,
                                                        &g_XCtrUnit,
                                                        (uint8_t)alignof(XContainer*),
                                                        0};
ContainerTypeInfo ContainerTypeInfo::c_class;

namespace {

// Whether the object is a container of the sub-type's class or of a class
// derived from it (any container without a sub-type).
bool IsAcceptable(IXSerializable* pObject, const XFieldSubType* pSubType) {
  ZymClass* pClass = pObject->GetClass();
  // The cast to XContainer in Read relies on this test, so it comes before the sub-type is
  // considered.
  if (!pClass || !pClass->IsA(&XContainer::c_class)) return false;
  if (!pSubType || !pSubType->m_pName) return true;
  for (const ZymClass* c = pClass;; c = c->GetBase()) {
    if (std::strcmp(c->GetName(), pSubType->m_pName) == 0) return true;
    // The root is a class with no base or one that is its own base; testing for both keeps the
    // walk from going round forever.
    if (!c->GetBase() || c->GetBase() == c) return false;
  }
}

}  // namespace

ZRESULT ContainerTypeInfo::Write(IXObjectOutputStream* pStream, const void* pValues, const char* pName, uint32_t count,
                                 const void*) {
  XContainer* const* ppValues = static_cast<XContainer* const*>(pValues);
  for (uint32_t i = 0; i < count; ++i) {
    ZRESULT r = pStream->WriteObject(ppValues[i], pName);
    if (r < 0) return r;
  }
  return ZYM_OK;
}

ZRESULT ContainerTypeInfo::Read(IXObjectInputStream* pStream, void* pValues, const char* pName, uint32_t count,
                                const void* pContext) {
  const XFieldSubType* pSubType = static_cast<const XFieldSubType*>(pContext);
  XContainer** ppValues = static_cast<XContainer**>(pValues);
  for (uint32_t i = 0; i < count; ++i) {
    IXSerializable* pRead = nullptr;
    ZRESULT r = pStream->ReadObject(&pRead, pName);
    if (r < 0) {
      // A failed read may still have handed over a reference, and nobody else would drop it.
      if (pRead) pRead->Release();
      // Earlier elements keep their new references: a failure at i = 2 leaves 0 and 1 replaced and
      // the rest untouched.
      return r;
    }
    if (pRead && !IsAcceptable(pRead, pSubType)) {
      // Storing another class's object here would let code treat it as the
      // field's class.
      pRead->Release();
      return ZYM_E_FAIL;
    }
    XContainer* pNew = static_cast<XContainer*>(pRead);
    if (!ppValues) {
      if (pNew) pNew->Release();
      continue;
    }
    // The reference from ReadObject moves into the slot, so none is added. The slot must hold null
    // or a counted pointer on entry, and it is updated before the release so that code run by the
    // release does not find the old pointer here.
    XContainer* pOld = ppValues[i];
    ppValues[i] = pNew;
    if (pOld) pOld->Release();
  }
  return ZYM_OK;
}

ZRESULT ContainerTypeInfo::ToString(XString*, const void*, const StringConvertParams*, const void*) {
  ZymAssertFailed("containers have no text conversion", __FILE__, __LINE__);
}

ZRESULT ContainerTypeInfo::Parse(void* pOut, const char* pText, const void*) {
  uintptr_t address = (uintptr_t)std::strtoull(pText, nullptr, 10);
  XContainer* pFound = nullptr;
  if (address != 0) {
    // The parsed number is only compared with the live instances and not dereferenced, so a stale
    // address fails the search.
    for (XContainerClass* c = XContainerClass::GetFirst(); c && !pFound; c = c->GetNextContainerClass()) {
      for (Zym_IdObjectRootBase* p = c->GetFirstInstance(); p; p = ZymClass::GetNextInstance(p)) {
        XContainer* pContainer = static_cast<XContainer*>(p);
        // The comparison uses the XContainer pointer, as Print does, because the root base may lie
        // at a different address within the object.
        if (reinterpret_cast<uintptr_t>(pContainer) == address) {
          pFound = pContainer;
          break;
        }
      }
    }
    if (!pFound) return ZYM_E_FAIL;
  }
  *static_cast<XContainer**>(pOut) = pFound;
  return ZYM_OK;
}

void ContainerTypeInfo::Print(XTextStream* pStream, const void* pValue, const void*) {
  uintptr_t address = reinterpret_cast<uintptr_t>(*static_cast<XContainer* const*>(pValue));
  pStream->PrintF("%" PRIuPTR, address);
}

}  // namespace XCtr
