/*
 * Walks a graph and prints what looks malformed to a stream, without stopping at a finding. The
 * method table selects a check by container class; each method prints its findings first and then,
 * where it descends at all, hands over to the standard walk for that class. Messages about a
 * container therefore come before those about its parts. The duplicate checks read their field
 * through the class's field descriptors, so one routine serves both interior nodes and simple
 * shaders. A stream has to be set before the first message is printed.
 */
#include "XS/XVerifyAction.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>

#include "XBase/IXStream.h"
#include "XCtr/ContainerTypeInfo.h"
#include "XCtr/XAction.h"
#include "XCtr/XMFDescriptor.h"
#include "XS/XCore.h"
#include "XS/XGroup.h"
#include "XS/XInteriorNode.h"
#include "XS/XNode.h"
#include "XS/XSUnit.h"
#include "XS/XShape.h"
#include "XS/XSimpleShader.h"
#include "XS/XSkinShape.h"
#include "XS/ZymActionMask.h"
#include "XS/ZymActionMethods.h"

ZYM_DEFINE_CLASS_FULL(XVerifyAction, XActionClass, XAction, XS, kCategory_Action, 0, &XActionClass::InitClass,
                      0xFBC6040C, 0xBDF4, 0x4670, 0xB3EB, 0x01940F727A29);
ZYM_INTERFACE_MAP(XVerifyAction, ZYM_INTERFACE(IXVerifyAction), ZYM_INTERFACE(IXAction), ZYM_INTERFACE(IXTypedObject));

// Groups have a row of their own that skips the duplicate check made for interior nodes.
// Containers, nodes and simple shaders end the walk at themselves, while the other rows go on to
// the parts.
ZYM_ACTION_METHODS(XVerifyAction, ZYM_ACTION_METHOD_EX(XContainer, ZymVerifyContainer, kActionBinding_Default, 0),
                   ZYM_ACTION_METHOD_EX(XInteriorNode, ZymVerifyInteriorNode, kActionBinding_Default, 0),
                   ZYM_ACTION_METHOD_EX(XGroup, ZymVerifyGroup, kActionBinding_Default, 0),
                   ZYM_ACTION_METHOD_EX(XCore, ZymVerifyCore, kActionBinding_Default, 0),
                   ZYM_ACTION_METHOD_EX(XNode, ZymVerifyNode, kActionBinding_Default, 0),
                   ZYM_ACTION_METHOD_EX(XSimpleShader, ZymVerifySimpleShader, kActionBinding_Default, 0),
                   ZYM_ACTION_METHOD_EX(XShape, ZymVerifyShape, kActionBinding_Default, 0),
                   ZYM_ACTION_METHOD_EX(XSkinShape, ZymVerifySkinShape, kActionBinding_Default, 0));

namespace {

// The field checked by the duplicate checks: Children of an interior node,
// Attributes of a simple shader.
constexpr uint32_t kCheckedFieldId = 3;

// Unchecked, so usable only from methods bound in this action's table.
XVerifyAction* AsVerify(XActionBase* pAction) { return static_cast<XVerifyAction*>(pAction); }

// Gives the integer type that the PRIxPTR format expects; passing the pointer itself would not
// match it.
uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// Names the object's run-time class, so a derived object is reported under its own name.
const char* ClassName(XContainer* pContainer) { return pContainer->GetClass()->GetName(); }

// The elements of an array-of-references field, by field id.
struct ReferenceField {
  const char* m_pName;
  // Entries may be null, and both checks skip those.
  XContainer* const* m_ppElements;
  uint32_t m_nCount;
};

// Finds the field by its id in the container's class and reads its elements and count through the
// descriptor.
ReferenceField GetReferenceField(XContainer* pContainer, uint32_t fieldId) {
  XContainerClass* pClass = pContainer->GetContainerClass();
  ZYM_ASSERT(fieldId < pClass->GetEnumFieldCount());
  const XFieldDescriptor* pField = pClass->GetEnumField(fieldId);
  // Guards the casts below: the field has to be an array, and its elements have to be container
  // references.
  ZYM_ASSERT(pField->IsArray() && pField->GetType() == &XCtr::ContainerTypeInfo::c_class);
  const XMFDescriptor* pArray = static_cast<const XMFDescriptor*>(pField);
  ReferenceField field = {pField->GetName(), nullptr, 0};
  field.m_ppElements = static_cast<XContainer* const*>(pArray->ReadField(pContainer, &field.m_nCount));
  return field;
}

}  // namespace

int32_t XVerifyAction::Apply(XContainer* pContainer) { return ZymActionApply(this, pContainer); }

int32_t XVerifyAction::Start(XContainer*) {
  m_nErrorCount = 0;
  m_nWarningCount = 0;
  return 0;
}

int32_t XVerifyAction::Finish(XContainer*) { return 0; }

ZRESULT XVerifyAction::SetMaskBit(uint32_t bit, bool bOn) { return ZymSetActionMaskBit(*this, bit, bOn); }

bool XVerifyAction::GetMaskBit(uint32_t bit) { return ZymGetActionMaskBit(*this, bit); }

ZRESULT XVerifyAction::SetStream(IXSequentialStream* pStream) {
  m_pStream = pStream;
  return ZYM_OK;
}

// Each call makes one write, so a finding of several lines reaches the stream in several pieces.
void XVerifyAction::PrintF(const char* pFormat, ...) {
  ZYM_ASSERT(m_pStream.Get() != nullptr);
  char buffer[kMessageBufferSize];
  va_list args;
  va_start(args, pFormat);
  int n = vsnprintf(buffer, sizeof(buffer), pFormat, args);
  va_end(args);
  // A negative count is a formatting error and 0 is an empty message; neither is written.
  if (n <= 0) return;
  // A longer message is cut to what the buffer holds.
  uint32_t length = (uint32_t)n < kMessageBufferSize ? (uint32_t)n : kMessageBufferSize - 1;
  uint32_t written = 0;
  m_pStream->Write(buffer, length, &written);
}

// Compares every pair, so an object listed three times, at 0, 1 and 2, is reported for (0,1),
// (0,2) and (1,2). The cost grows with the square of the element count.
void XVerifyAction::VerifyNoDuplicates(XContainer* pContainer, uint32_t fieldId) {
  ReferenceField field = GetReferenceField(pContainer, fieldId);
  for (uint32_t i = 0; i < field.m_nCount; ++i) {
    XContainer* pFirst = field.m_ppElements[i];
    if (!pFirst) continue;
    for (uint32_t j = i + 1; j < field.m_nCount; ++j) {
      if (field.m_ppElements[j] != pFirst) continue;
      PrintF("ERROR: Duplicate reference at field '%s' of %s container @ %08" PRIxPTR "  ([%d] == [%d]) \n",
             field.m_pName, ClassName(pContainer), Address(pContainer), (int)i, (int)j);
      PrintF("       (Referenced object: %s container @ %08" PRIxPTR ")\n", ClassName(pFirst), Address(pFirst));
    }
  }
}

// An object listed twice has the same class as itself, so it is reported here as well as by
// VerifyNoDuplicates.
void XVerifyAction::VerifyNoDuplicatesSameType(XContainer* pContainer, uint32_t fieldId) {
  ReferenceField field = GetReferenceField(pContainer, fieldId);
  for (uint32_t i = 0; i < field.m_nCount; ++i) {
    XContainer* pFirst = field.m_ppElements[i];
    if (!pFirst) continue;
    ZymClass* pFirstClass = pFirst->GetClass();
    for (uint32_t j = i + 1; j < field.m_nCount; ++j) {
      XContainer* pSecond = field.m_ppElements[j];
      if (!pSecond) continue;
      ZymClass* pSecondClass = pSecond->GetClass();
      if (pFirstClass == pSecondClass) {
        PrintF("ERROR: Duplicate instances of same type at field '%s' of %s container @ %08" PRIxPTR
               "  ([%d] == [%d]) \n",
               field.m_pName, ClassName(pContainer), Address(pContainer), (int)i, (int)j);
      } else if (pFirstClass->IsA(pSecondClass) || pSecondClass->IsA(pFirstClass)) {
        PrintF("ERROR: Duplicate instances of derived type at field '%s' of %s container @ %08" PRIxPTR
               "  ([%d] == [%d]) \n",
               field.m_pName, ClassName(pContainer), Address(pContainer), (int)i, (int)j);
      } else {
        // Unrelated classes skip the two object lines below. Two classes that merely share a base
        // also end up here.
        continue;
      }
      PrintF("       (Referenced Object1: %s container @ %08" PRIxPTR ")\n", ClassName(pFirst), Address(pFirst));
      PrintF("       (Referenced Object2: %s container @ %08" PRIxPTR ")\n", ClassName(pSecond), Address(pSecond));
    }
  }
}

// Serves as the do-nothing base row: the walk ends at such a container with status 0.
int32_t ZymVerifyContainer(XActionBase*, XContainer*) { return 0; }

// The check runs before the children are dispatched, so errors of this node precede those found
// below it.
int32_t ZymVerifyInteriorNode(XActionBase* pAction, XContainer* pContainer) {
  AsVerify(pAction)->VerifyNoDuplicates(pContainer, kCheckedFieldId);
  return ZymActionDispatchChildren(pAction, static_cast<XInteriorNode*>(pContainer));
}

int32_t ZymVerifyGroup(XActionBase* pAction, XContainer* pContainer) { return ZymActionGroup(pAction, pContainer); }

int32_t ZymVerifyCore(XActionBase* pAction, XContainer* pContainer) { return ZymActionCore(pAction, pContainer); }

// Returns without visiting anything the node refers to.
int32_t ZymVerifyNode(XActionBase*, XContainer*) { return 0; }

// Both checks look at the attribute list only; the attributes and texture stages themselves are
// not dispatched.
int32_t ZymVerifySimpleShader(XActionBase* pAction, XContainer* pContainer) {
  XVerifyAction* pVerify = AsVerify(pAction);
  pVerify->VerifyNoDuplicates(pContainer, kCheckedFieldId);
  pVerify->VerifyNoDuplicatesSameType(pContainer, kCheckedFieldId);
  return 0;
}

// Missing parts are only warned about, and the standard shape walk then runs as usual. A shape
// lacking both gets two warnings.
int32_t ZymVerifyShape(XActionBase* pAction, XContainer* pContainer) {
  XVerifyAction* pVerify = AsVerify(pAction);
  XShape* pShape = static_cast<XShape*>(pContainer);
  if (!pShape->GetGeometry())
    pVerify->PrintF("Warning: No geometry attached to shape '%s' @ %08" PRIxPTR "\n", pShape->GetName().c_str(),
                    Address(pShape));
  if (!pShape->GetShader())
    pVerify->PrintF("Warning: No shader attached to shape '%s' @ %08" PRIxPTR "\n", pShape->GetName().c_str(),
                    Address(pShape));
  return ZymActionShape(pAction, pContainer);
}

// Adds the bone check and leaves the rest to ZymVerifyShape, so a skinned shape with no bones,
// geometry or shader gets three warnings, the one about bones first.
int32_t ZymVerifySkinShape(XActionBase* pAction, XContainer* pContainer) {
  XSkinShape* pShape = static_cast<XSkinShape*>(pContainer);
  if (pShape->GetBones().GetCount() == 0)
    AsVerify(pAction)->PrintF("Warning: no bones in XSkinShape node @ %08" PRIxPTR "\n", Address(pShape));
  return ZymVerifyShape(pAction, pContainer);
}
