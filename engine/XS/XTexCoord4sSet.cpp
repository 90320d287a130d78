/*
 * Registers the four-short texture coordinate set, a XTexCoordSet with one array of XCoord4s
 * elements.
 */
#include "XS/XTexCoord4sSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XTexCoord4sSet, XTexCoordSet, XS, 0, 0x29A5FE20, 0x0354, 0x4C13, 0xB490, 0x3F6C072A9CAD);
ZYM_CONTAINER_FIELDS(XTexCoord4sSet, ZYM_ARRAY_FIELD(TexCoord, m_TexCoord, XMFCoord4sDescriptor, 0x49, nullptr));
