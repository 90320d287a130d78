/*
 * Registers the alpha test's three state fields with the container system and decides when two
 * tests count as the same state.
 */
#include "XS/XAlphaTest.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XAlphaTest, XAttribute, XS, 0, 0x75287369, 0x18AD, 0x4F7B, 0xA462, 0x578E6409DCDD);
ZYM_CONTAINER_FIELDS(
    XAlphaTest, ZYM_FIELD(Enable, m_bEnable, XSFBoolDescriptor, 0x08, nullptr, GetEnable, SetEnable, false),
    ZYM_FIELD(CompareFunction, m_eCompareFunction, XSFEnumDescriptor, 0x08, nullptr, GetCompareFunction,
              SetCompareFunction, kCompareFunctionAlways, &g_SubType_CompareFunction),
    ZYM_FIELD(RefValue, m_fRefValue, XSFFloat32Descriptor, 0x08, nullptr, GetRefValue, SetRefValue, 0.0f));

bool XAlphaTest::IsEqualTo(XAttribute* pOther) {
  if (!IsSameClass(pOther)) return false;
  const XAlphaTest* p = static_cast<const XAlphaTest*>(pOther);
  // Two disabled constant tests with different functions, say less and greater, match here;
  // without the mark on both, the field comparison below would tell them apart.
  if (!m_bEnable && !p->m_bEnable && BothConstant(p)) return true;
  return CompareContainers(this, pOther);
}
