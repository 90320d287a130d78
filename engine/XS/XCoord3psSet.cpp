/*
 * Registers the packed position set, adding Origin and Scale fields to the coordinate array
 * inherited from XCoord3sSet.
 */
#include "XS/XCoord3psSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XCoord3psSet, XCoord3sSet, XS, 0, 0xAA403EC1, 0xF3A6, 0x4A4E, 0xAD32, 0xE8600EC7AF5D);
ZYM_CONTAINER_FIELDS(XCoord3psSet,
                     ZYM_FIELD(Origin, m_Origin, XSFVector3fDescriptor, 0x08, nullptr, GetOrigin, SetOrigin),
                     ZYM_FIELD(Scale, m_Scale, XSFVector3fDescriptor, 0x08, nullptr, GetScale, SetScale));
