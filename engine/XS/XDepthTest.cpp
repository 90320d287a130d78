/*
 * Registers the depth test attribute with its four fields and defines when two tests count as
 * equal.
 */
#include "XS/XDepthTest.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

// The depth range is a fraction of the depth buffer's range.
static const XBase::AttributeArgument l_DepthDomainArguments[] = {{"0", "min"}, {"1", "max"}, {nullptr, nullptr}};
static const XBase::AttributeSpec l_NearZ_AttributeSpecs[] = {{"Domain", l_DepthDomainArguments}, {nullptr, nullptr}};
static const XBase::AttributeSpec l_FarZ_AttributeSpecs[] = {{"Domain", l_DepthDomainArguments}, {nullptr, nullptr}};

ZYM_DEFINE_CONTAINER(XDepthTest, XAttribute, XS, 0, 0x60FE094A, 0x07FC, 0x4715, 0x9A3C, 0x3C625A2BBB3A);
// The defaults repeat the member initialisers in the header (less-equal, on, 0 and 1), so change
// both together.
ZYM_CONTAINER_FIELDS(
    XDepthTest,
    ZYM_FIELD(CompareFunction, m_eCompareFunction, XSFEnumDescriptor, 0x08, nullptr, GetCompareFunction,
              SetCompareFunction, kCompareFunctionLessEqual, &g_SubType_CompareFunction),
    ZYM_FIELD(Enable, m_bEnable, XSFBoolDescriptor, 0x08, nullptr, GetEnable, SetEnable, true),
    ZYM_FIELD(NearZ, m_fNearZ, XSFFloat32Descriptor, 0x08, l_NearZ_AttributeSpecs, GetNearZ, SetNearZ, 0.0f),
    ZYM_FIELD(FarZ, m_fFarZ, XSFFloat32Descriptor, 0x08, l_FarZ_AttributeSpecs, GetFarZ, SetFarZ, 1.0f));

bool XDepthTest::IsEqualTo(XAttribute* pOther) {
  // Must come first: the cast below is unchecked.
  if (!IsSameClass(pOther)) return false;
  const XDepthTest* p = static_cast<const XDepthTest*>(pOther);
  // Two disabled constant tests with NearZ 0 and 0.5 are equal here; if either is enabled or not
  // constant, the fields are compared.
  if (!m_bEnable && !p->m_bEnable && BothConstant(p)) return true;
  return CompareContainers(this, pOther);
}
