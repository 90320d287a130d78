/*
 * Describes a score card as one array of PlayerScoreData records. The table passes only the
 * address of that sub-type, which is valid even before the object itself is constructed.
 */
#include "data/GameScoreData.h"

#include "XCtr/XContainerFields.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(GameScoreData);
ZYM_DEFINE_CONTAINER(GameScoreData, XContainer, PlobsVAZ, 0, 0xEB6B39CC, 0x500E, 0x45EF, 0x8B95, 0xE10446D3E29E);
ZYM_CONTAINER_FIELDS(GameScoreData, ZYM_ARRAY_FIELD(PlayerData, m_PlayerData, XMFCtrDescriptor, 0x09, nullptr,
                                                    &g_SubType_PlayerScoreData));
