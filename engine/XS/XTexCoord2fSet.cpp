/*
 * Registers the two-float texture coordinate set, a XTexCoordSet with one array of XCoord2f
 * elements.
 */
#include "XS/XTexCoord2fSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XTexCoord2fSet, XTexCoordSet, XS, 0, 0x00F8A32F, 0x30D6, 0x4C86, 0xB065, 0xD3C986CF4CF0);
ZYM_CONTAINER_FIELDS(XTexCoord2fSet, ZYM_ARRAY_FIELD(TexCoord, m_TexCoord, XMFCoord2fDescriptor, 0x49, nullptr));
