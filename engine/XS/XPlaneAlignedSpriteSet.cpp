/*
 * Registers the plane-aligned sprite set under XSpriteSet and describes its two plane axes. Their
 * field flags differ from those of archived fields because both axes are transient.
 */
#include "XS/XPlaneAlignedSpriteSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XPlaneAlignedSpriteSet, XSpriteSet, XS, 0, 0xFB56F686, 0xACF9, 0x436F, 0x936C, 0xD11B3A4CAEA1);
ZYM_CONTAINER_FIELDS(XPlaneAlignedSpriteSet,
                     ZYM_FIELD(PlaneXAxis, m_PlaneXAxis, XSFVector3fDescriptor, 0x0C, nullptr, GetPlaneXAxis,
                               SetPlaneXAxis),
                     ZYM_FIELD(PlaneYAxis, m_PlaneYAxis, XSFVector3fDescriptor, 0x0C, nullptr, GetPlaneYAxis,
                               SetPlaneYAxis));
