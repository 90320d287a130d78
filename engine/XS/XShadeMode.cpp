/*
 * Registers the shade mode attribute with the container system, exposing its single enum field,
 * which defaults to smooth shading.
 */
#include "XS/XShadeMode.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XShadeMode, XAttribute, XS, 0, 0x1A23E6FF, 0x8022, 0x4660, 0x9403, 0x667A8C1CA368);
ZYM_CONTAINER_FIELDS(XShadeMode, ZYM_FIELD(ShadeMode, m_eShadeMode, XSFEnumDescriptor, 0x08, nullptr, GetShadeMode,
                                           SetShadeMode, kShadeModeSmooth, &g_SubType_ShadeMode));
