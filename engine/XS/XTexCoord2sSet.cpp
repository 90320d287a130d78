/*
 * Registers the two-short texture coordinate set, a XTexCoordSet with one array of XCoord2s
 * elements.
 */
#include "XS/XTexCoord2sSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XTexCoord2sSet, XTexCoordSet, XS, 0, 0xADAC2024, 0x9D14, 0x4C46, 0xB4E8, 0x93E0B4A15229);
ZYM_CONTAINER_FIELDS(XTexCoord2sSet, ZYM_ARRAY_FIELD(TexCoord, m_TexCoord, XMFCoord2sDescriptor, 0x49, nullptr));
