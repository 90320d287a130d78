/*
 * Describes the hole level of the pickup records, an array of PickupDataPick, the last array in
 * the chain.
 */
#include "data/PickupDataHole.h"

#include "XCtr/XContainerFields.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(PickupDataHole);
ZYM_DEFINE_CONTAINER(PickupDataHole, XContainer, PlobsVAZ, 0, 0xEB6B39CC, 0x6668, 0x45EF, 0x8B95, 0xE10446D3E29E);
ZYM_CONTAINER_FIELDS(PickupDataHole,
                     ZYM_ARRAY_FIELD(picks, m_Picks, XMFCtrDescriptor, 0x09, nullptr, &g_SubType_PickupDataPick));
