/*
 * Describes the leaf of the pickup records, which holds plain values and no further containers.
 */
#include "data/PickupDataPick.h"

#include "XCtr/XContainerFields.h"
#include "base/PlobsVAZUnit.h"

// Names follow the enum values 0 to 2. Two of them mean collected, so test against kNotCollected
// when only that matters.
ZYM_DEFINE_ENUM_SUBTYPE(PickupCollectedStatus, "kNotCollected", "kRecentlyCollected", "kCollected");
ZYM_DEFINE_CONTAINER_SUBTYPE(PickupDataPick);
ZYM_DEFINE_CONTAINER(PickupDataPick, XContainer, PlobsVAZ, 0, 0xEB6B39CC, 0x6669, 0x45EF, 0x8B95, 0xE10446D3E29E);
ZYM_CONTAINER_FIELDS(PickupDataPick, ZYM_FIELD(id, m_nId, XSFUint32Descriptor, 0x08, nullptr, Getid, Setid, 0),
                     ZYM_FIELD(Status, m_eStatus, XSFEnumDescriptor, 0x08, nullptr, GetStatus, SetStatus, kNotCollected,
                               &g_SubType_PickupCollectedStatus));
