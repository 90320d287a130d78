/*
 * Describes one line of a score card: a name set through its accessors, and an array of
 * HoleScoreData records. The array takes no default, so a new line has no holes until some are
 * added.
 */
#include "data/PlayerScoreData.h"

#include "XCtr/XContainerFields.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(PlayerScoreData);
ZYM_DEFINE_CONTAINER(PlayerScoreData, XContainer, PlobsVAZ, 0, 0x3AB136A6, 0xBB5A, 0x48A9, 0x968B, 0xFBF74A6A071F);
ZYM_CONTAINER_FIELDS(PlayerScoreData, ZYM_FIELD(Name, m_Name, XSFStringDescriptor, 0x08, nullptr, GetName, SetName),
                     ZYM_ARRAY_FIELD(HoleData, m_HoleData, XMFCtrDescriptor, 0x09, nullptr, &g_SubType_HoleScoreData));
