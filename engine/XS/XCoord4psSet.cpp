/*
 * Registers the four-component packed set, adding Origin and Scale fields to the coordinate array
 * inherited from XCoord4sSet.
 */
#include "XS/XCoord4psSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XCoord4psSet, XCoord4sSet, XS, 0, 0x8BAF0309, 0x5B3E, 0x42A2, 0x9B4E, 0x955E9FBB5619);
ZYM_CONTAINER_FIELDS(XCoord4psSet,
                     ZYM_FIELD(Origin, m_Origin, XSFCoord4fDescriptor, 0x08, nullptr, GetOrigin, SetOrigin),
                     ZYM_FIELD(Scale, m_Scale, XSFVector4fDescriptor, 0x08, nullptr, GetScale, SetScale));
