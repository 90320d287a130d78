/*
 * Describes the course level of the pickup records, an array of PickupDataHole, between the root
 * and the holes.
 */
#include "data/PickupDataCource.h"

#include "XCtr/XContainerFields.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(PickupDataCource);
ZYM_DEFINE_CONTAINER(PickupDataCource, XContainer, PlobsVAZ, 0, 0xEB6B39CC, 0x6667, 0x45EF, 0x8B95, 0xE10446D3E29E);
ZYM_CONTAINER_FIELDS(PickupDataCource,
                     ZYM_ARRAY_FIELD(holes, m_Holes, XMFCtrDescriptor, 0x09, nullptr, &g_SubType_PickupDataHole));
