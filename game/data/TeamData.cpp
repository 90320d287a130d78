/*
 * Registers TeamData with the container system, lists the fields by which a team is described to
 * it, and lets go of the two objects a team holds by pointer. The field table names a member for
 * each entry and, for single values, the getter and setter from the class, so a member renamed or
 * retyped in the header has to be changed here too. The default values stand in both places, in
 * the table and in the member initialisers. The destructor is the other half of the title and flag
 * setters, which take hold of those objects through ZymSet.
 */
#include "data/TeamData.h"

#include "XCtr/XContainerFields.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(TeamData);
ZYM_DEFINE_CONTAINER(TeamData, XContainer, PlobsVAZ, 0, 0xDBFC4646, 0x0D67, 0x4838, 0xB4DC, 0x5E67624B5D7B);
// The closing number, flag or enumerator of a plain field equals the initialiser in the class: 4
// for NumPlobs, 255 for VictoryDance, 0 or false for most others. Change both together, or a
// constructed team and the table's default will disagree. Title and FlagData end in the subtype of
// the object they point to instead, and start as null. The three array fields name no getter or
// setter, because those members are public and edited through ZymMF.
ZYM_CONTAINER_FIELDS(
    TeamData, ZYM_FIELD(Title, m_pTitle, XSFCtrDescriptor, 0x08, nullptr, GetTitle, SetTitle, &g_SubType_StringName),
    ZYM_FIELD(Ident, m_nIdent, XSFUint32Descriptor, 0x08, nullptr, GetIdent, SetIdent, 0),
    ZYM_FIELD(WarzoneTitle, m_WarzoneTitle, XSFStringDescriptor, 0x08, nullptr, GetWarzoneTitle, SetWarzoneTitle),
    ZYM_ARRAY_FIELD(PlobNames, m_PlobNames, XMFStringDescriptor, 0x09, nullptr),
    ZYM_FIELD(DataSource, m_eDataSource, XSFEnumDescriptor, 0x08, nullptr, GetDataSource, SetDataSource,
              kDataSource_Default, &g_SubType_DataSource),
    ZYM_FIELD(GameSlot, m_nGameSlot, XSFInt32Descriptor, 0x08, nullptr, GetGameSlot, SetGameSlot, 0),
    ZYM_FIELD(NumPlobs, m_nNumPlobs, XSFUint8Descriptor, 0x08, nullptr, GetNumPlobs, SetNumPlobs, 4),
    ZYM_FIELD(GraveStone, m_nGraveStone, XSFUint8Descriptor, 0x08, nullptr, GetGraveStone, SetGraveStone, 0),
    ZYM_FIELD(SpeechBank, m_nSpeechBank, XSFUint8Descriptor, 0x08, nullptr, GetSpeechBank, SetSpeechBank, 0),
    ZYM_FIELD(Control, m_nControl, XSFUint8Descriptor, 0x08, nullptr, GetControl, SetControl, 0),
    ZYM_FIELD(AlliedGroup, m_nAlliedGroup, XSFUint8Descriptor, 0x08, nullptr, GetAlliedGroup, SetAlliedGroup, 0),
    ZYM_FIELD(Flag, m_nFlag, XSFUint8Descriptor, 0x08, nullptr, GetFlag, SetFlag, 0),
    ZYM_FIELD(Helmet, m_nHelmet, XSFUint8Descriptor, 0x08, nullptr, GetHelmet, SetHelmet, 0),
    ZYM_FIELD(Skin, m_nSkin, XSFUint8Descriptor, 0x08, nullptr, GetSkin, SetSkin, 0),
    ZYM_FIELD(HealthBar, m_nHealthBar, XSFUint8Descriptor, 0x08, nullptr, GetHealthBar, SetHealthBar, 0),
    ZYM_FIELD(ArtilleryMode, m_nArtilleryMode, XSFUint8Descriptor, 0x08, nullptr, GetArtilleryMode, SetArtilleryMode,
              0),
    ZYM_FIELD(DummyTeam, m_nDummyTeam, XSFUint8Descriptor, 0x08, nullptr, GetDummyTeam, SetDummyTeam, 0),
    ZYM_FIELD(bRuvaTeamControlTapTap, m_bRuvaTeamControlTapTap, XSFBoolDescriptor, 0x08, nullptr,
              GetbRuvaTeamControlTapTap, SetbRuvaTeamControlTapTap, false),
    ZYM_FIELD(CurrentChallenge, m_nCurrentChallenge, XSFUint8Descriptor, 0x08, nullptr, GetCurrentChallenge,
              SetCurrentChallenge, 0),
    ZYM_FIELD(VictoryDance, m_nVictoryDance, XSFUint8Descriptor, 0x08, nullptr, GetVictoryDance, SetVictoryDance, 255),
    ZYM_FIELD(Fort, m_nFort, XSFUint8Descriptor, 0x08, nullptr, GetFort, SetFort, 0),
    ZYM_FIELD(CustomHud, m_nCustomHud, XSFUint8Descriptor, 0x08, nullptr, GetCustomHud, SetCustomHud, 0),
    ZYM_FIELD(TeamWeaponOverride, m_nTeamWeaponOverride, XSFUint8Descriptor, 0x08, nullptr, GetTeamWeaponOverride,
              SetTeamWeaponOverride, 0),
    ZYM_ARRAY_FIELD(WeaponDataOverride, m_WeaponDataOverride, XMFCtrDescriptor, 0x09, nullptr,
                    &g_SubType_WeaponSchemeData),
    ZYM_FIELD(FlagData, m_pFlagData, XSFCtrDescriptor, 0x08, nullptr, GetFlagData, SetFlagData, &g_SubType_FlagData),
    ZYM_FIELD(Affiliation, m_nAffiliation, XSFUint8Descriptor, 0x08, nullptr, GetAffiliation, SetAffiliation, 0),
    ZYM_FIELD(IsGrandMaster, m_bIsGrandMaster, XSFBoolDescriptor, 0x08, nullptr, GetIsGrandMaster, SetIsGrandMaster,
              false),
    ZYM_FIELD(Golfer, m_bGolfer, XSFBoolDescriptor, 0x08, nullptr, GetGolfer, SetGolfer, false),
    ZYM_FIELD(PinBadge, m_nPinBadge, XSFUint8Descriptor, 0x08, nullptr, GetPinBadge, SetPinBadge, 0),
    ZYM_FIELD(Tees, m_nTees, XSFUint8Descriptor, 0x08, nullptr, GetTees, SetTees, 0),
    ZYM_FIELD(Balls, m_nBalls, XSFUint8Descriptor, 0x08, nullptr, GetBalls, SetBalls, 0),
    ZYM_FIELD(Watches, m_nWatches, XSFUint8Descriptor, 0x08, nullptr, GetWatches, SetWatches, 0),
    ZYM_FIELD(Driver, m_nDriver, XSFUint8Descriptor, 0x08, nullptr, GetDriver, SetDriver, 0),
    ZYM_FIELD(Wedge, m_nWedge, XSFUint8Descriptor, 0x08, nullptr, GetWedge, SetWedge, 0),
    ZYM_FIELD(Iron, m_nIron, XSFUint8Descriptor, 0x08, nullptr, GetIron, SetIron, 0),
    ZYM_FIELD(Putter, m_nPutter, XSFUint8Descriptor, 0x08, nullptr, GetPutter, SetPutter, 0),
    ZYM_ARRAY_FIELD(UtilitySlots, m_UtilitySlots, XMFUint8Descriptor, 0x09, nullptr),
    ZYM_FIELD(CurrentUtility, m_nCurrentUtility, XSFUint8Descriptor, 0x08, nullptr, GetCurrentUtility,
              SetCurrentUtility, 0),
    ZYM_FIELD(GamesPlayed, m_nGamesPlayed, XSFUint32Descriptor, 0x08, nullptr, GetGamesPlayed, SetGamesPlayed, 0),
    ZYM_FIELD(GamesWon, m_nGamesWon, XSFUint32Descriptor, 0x08, nullptr, GetGamesWon, SetGamesWon, 0),
    ZYM_FIELD(PlobsKilled, m_nPlobsKilled, XSFUint32Descriptor, 0x08, nullptr, GetPlobsKilled, SetPlobsKilled, 0),
    ZYM_FIELD(GamesDrawn, m_nGamesDrawn, XSFUint32Descriptor, 0x08, nullptr, GetGamesDrawn, SetGamesDrawn, 0),
    ZYM_FIELD(GamesLost, m_nGamesLost, XSFUint32Descriptor, 0x08, nullptr, GetGamesLost, SetGamesLost, 0),
    ZYM_FIELD(PlobsLost, m_nPlobsLost, XSFUint32Descriptor, 0x08, nullptr, GetPlobsLost, SetPlobsLost, 0),
    ZYM_FIELD(DamageDealt, m_nDamageDealt, XSFUint32Descriptor, 0x08, nullptr, GetDamageDealt, SetDamageDealt, 0),
    ZYM_FIELD(DamageTaken, m_nDamageTaken, XSFUint32Descriptor, 0x08, nullptr, GetDamageTaken, SetDamageTaken, 0));

// Only the two raw pointers need work here. The strings and the array fields are members with
// destructors of their own, which run after this body.
TeamData::~TeamData() {
  // Release gives up this team's hold rather than deleting the title, because a clone in a game
  // slot may share the same object and must be able to go on using it. The test is needed since a
  // team that was never given a title still has null here.
  if (m_pTitle) m_pTitle->Release();
  // Same rule as for the title: the flag picture may be shared with a clone, and is null in a team
  // that never received one.
  if (m_pFlagData) m_pFlagData->Release();
}
