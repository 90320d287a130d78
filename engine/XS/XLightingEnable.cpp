/*
 * Registers the lighting attribute and defines when two of them count as equal.
 */
#include "XS/XLightingEnable.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XLightingEnable, XAttribute, XS, 0, 0x82FBBB09, 0xFE60, 0x4810, 0xBA94, 0x5B5DDAC5D958);
ZYM_CONTAINER_FIELDS(
    XLightingEnable, ZYM_FIELD(Enable, m_bEnable, XSFBoolDescriptor, 0x08, nullptr, GetEnable, SetEnable, false),
    ZYM_FIELD(TwoSided, m_bTwoSided, XSFBoolDescriptor, 0x08, nullptr, GetTwoSided, SetTwoSided, false),
    ZYM_FIELD(LocalViewer, m_bLocalViewer, XSFBoolDescriptor, 0x08, nullptr, GetLocalViewer, SetLocalViewer, false),
    ZYM_FIELD(Normalize, m_eNormalize, XSFEnumDescriptor, 0x08, nullptr, GetNormalize, SetNormalize, kNormalizeNever,
              &g_SubType_NormalizeMode),
    ZYM_FIELD(AmbientColor, m_AmbientColor, XSFColor4fDescriptor, 0x08, nullptr, GetAmbientColor, SetAmbientColor));

bool XLightingEnable::IsEqualTo(XAttribute* pOther) {
  // This check must come first, as the cast below relies on it.
  if (!IsSameClass(pOther)) return false;
  const XLightingEnable* p = static_cast<const XLightingEnable*>(pOther);
  // With lighting off in both, the remaining settings are ignored, so a different AmbientColor
  // does not make them unequal. If either is enabled, or BothConstant fails, the containers are
  // compared instead.
  if (!m_bEnable && !p->m_bEnable && BothConstant(p)) return true;
  return CompareContainers(this, pOther);
}
