/*
 * Registers the three-float texture coordinate set, a XTexCoordSet with one array of XCoord3f
 * elements.
 */
#include "XS/XTexCoord3fSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XTexCoord3fSet, XTexCoordSet, XS, 0, 0xE9672490, 0x9F02, 0x4AD9, 0x983B, 0xE3EE700CD7B0);
ZYM_CONTAINER_FIELDS(XTexCoord3fSet, ZYM_ARRAY_FIELD(TexCoord, m_TexCoord, XMFCoord3fDescriptor, 0x49, nullptr));
