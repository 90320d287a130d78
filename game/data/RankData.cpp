/*
 * Describes a rank record as six unsigned 32-bit numbers, each starting at 0 and reached through
 * its own accessors.
 */
#include "data/RankData.h"

#include "XCtr/XContainerFields.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(RankData);
ZYM_DEFINE_CONTAINER(RankData, XContainer, PlobsVAZ, 0, 0xB16339C8, 0x7061, 0x4961, 0xB5B3, 0x95DC4FF3878C);
// Nothing in the table ties the totals together, so code that changes one must keep the others in
// step. The values are unsigned: taking 1 from 0 would give 4294967295.
ZYM_CONTAINER_FIELDS(
    RankData, ZYM_FIELD(RankPoints, m_nRankPoints, XSFUint32Descriptor, 0x08, nullptr, GetRankPoints, SetRankPoints, 0),
    ZYM_FIELD(GamesPlayed, m_nGamesPlayed, XSFUint32Descriptor, 0x08, nullptr, GetGamesPlayed, SetGamesPlayed, 0),
    ZYM_FIELD(GamesWon, m_nGamesWon, XSFUint32Descriptor, 0x08, nullptr, GetGamesWon, SetGamesWon, 0),
    ZYM_FIELD(GamesDrawn, m_nGamesDrawn, XSFUint32Descriptor, 0x08, nullptr, GetGamesDrawn, SetGamesDrawn, 0),
    ZYM_FIELD(PlobsKilled, m_nPlobsKilled, XSFUint32Descriptor, 0x08, nullptr, GetPlobsKilled, SetPlobsKilled, 0),
    ZYM_FIELD(PlobsLost, m_nPlobsLost, XSFUint32Descriptor, 0x08, nullptr, GetPlobsLost, SetPlobsLost, 0));
