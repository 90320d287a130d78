/*
 * Describes the root of the pickup records, an array of PickupDataCource.
 */
#include "data/PickupDataCon.h"

#include "XCtr/XContainerFields.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(PickupDataCon);
// This identifier differs from those of GameScoreData and the other pickup records only in its
// second number.
ZYM_DEFINE_CONTAINER(PickupDataCon, XContainer, PlobsVAZ, 0, 0xEB6B39CC, 0x6666, 0x45EF, 0x8B95, 0xE10446D3E29E);
ZYM_CONTAINER_FIELDS(PickupDataCon,
                     ZYM_ARRAY_FIELD(courses, m_Courses, XMFCtrDescriptor, 0x09, nullptr, &g_SubType_PickupDataCource));
