/*
 * Registers XDetailSwitch on top of XDetail, adding the Center point and the Range array to the
 * field table.
 */
#include "XS/XDetailSwitch.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XDetailSwitch, XDetail, XS, 0, 0xF5E7812F, 0x0355, 0x4BED, 0xABBE, 0x84644A893305);
ZYM_CONTAINER_FIELDS(XDetailSwitch,
                     ZYM_FIELD(Center, m_Center, XSFCoord3fDescriptor, 0x08, nullptr, GetCenter, SetCenter),
                     ZYM_ARRAY_FIELD(Range, m_Range, XMFFloat32Descriptor, 0x09, nullptr));
