/*
 * Registers the stencil test's fields, whose defaults leave it disabled, passing and keeping the
 * stencil value, and compares two tests for equality.
 */
#include "XS/XStencilTest.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XStencilTest, XAttribute, XS, 0, 0xC2C235D9, 0xD561, 0x4FA9, 0x9C7E, 0x096F56EA46F6);
ZYM_CONTAINER_FIELDS(
    XStencilTest, ZYM_FIELD(Enable, m_bEnable, XSFBoolDescriptor, 0x08, nullptr, GetEnable, SetEnable, false),
    ZYM_FIELD(CompareFunction, m_eCompareFunction, XSFEnumDescriptor, 0x08, nullptr, GetCompareFunction,
              SetCompareFunction, kCompareFunctionAlways, &g_SubType_CompareFunction),
    ZYM_FIELD(FailOp, m_eFailOp, XSFEnumDescriptor, 0x08, nullptr, GetFailOp, SetFailOp, kStencilOpKeep,
              &g_SubType_StencilOp),
    ZYM_FIELD(DepthPassOp, m_eDepthPassOp, XSFEnumDescriptor, 0x08, nullptr, GetDepthPassOp, SetDepthPassOp,
              kStencilOpKeep, &g_SubType_StencilOp),
    ZYM_FIELD(DepthFailOp, m_eDepthFailOp, XSFEnumDescriptor, 0x08, nullptr, GetDepthFailOp, SetDepthFailOp,
              kStencilOpKeep, &g_SubType_StencilOp),
    ZYM_FIELD(RefValue, m_nRefValue, XSFUint8Descriptor, 0x08, nullptr, GetRefValue, SetRefValue, 0),
    ZYM_FIELD(TestMask, m_nTestMask, XSFUint8Descriptor, 0x08, nullptr, GetTestMask, SetTestMask, 255));

bool XStencilTest::IsEqualTo(XAttribute* pOther) {
  // Must come before the cast, which is valid only once the other attribute is known to be of this
  // class.
  if (!IsSameClass(pOther)) return false;
  const XStencilTest* p = static_cast<const XStencilTest*>(pOther);
  // Two disabled constant tests with RefValue 0 and 5 are equal here. If either lacks the constant
  // mark it could still be enabled later, so the full field comparison decides.
  if (!m_bEnable && !p->m_bEnable && BothConstant(p)) return true;
  return CompareContainers(this, pOther);
}
