// The records a player starts with: the default profile with its two golfer
// teams, ten rules schemes and landscape reference; the blank team and
// scheme records the editors start from; and the rope tweaks every scheme
// carries in its spare weapon entries.
#include <cstdio>

#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "XBase/IXStorage.h"
#include "XBase/ZymDefaultStorage.h"
#include "data/HoleScoreData.h"
#include "data/PickupDataCource.h"
#include "data/PickupDataHole.h"
#include "data/PickupDataPick.h"
#include "data/PlayerScoreData.h"
#include "data/ScriptMan.h"
#include "data/WeaponSchemeData.h"
#include "frontend/api/IFrontEnd.h"
#include "profile/Shop.h"
#include "profile/TimeAttacks.h"
#include "profile/UserProfileMan.h"
#include "turns/api/IGameLogic.h"
#include "visuals/api/IEntityVisuals.h"

namespace {

// Flag indices run from 0 to 9; RandomFlag takes its remainder by this, so raising it lets new
// teams and profiles draw higher flag indices.
constexpr uint32_t kNumFlags = 10;
// The golf utility slot value for none.
constexpr uint8_t kNoUtility = 7;
constexpr uint32_t kNumUtilitySlots = 6;
constexpr uint32_t kNumPlobs = 4;
// The rope tweaks are packed two to a weapon entry from here on, TurnDelay first and Ammo second.
// Tweak 3 therefore sits in the Ammo of entry 53.
constexpr uint32_t kFirstRopeEntry = 52;
constexpr uint32_t kNumTrophyRecords = UserProfileMan::kNumTrophies;

// Rows are filled by position, so the nine byte fields must keep the order of the numbers in
// kDefaultTeams. In both rows the final 1 is victoryDance and the eight zeros before it are the
// other fields.
struct DefaultTeam {
  const char* title;
  const char* plobNames[kNumPlobs];
  uint8_t speechBank, control, fort, helmet, skin, graveStone, healthBar, flag, victoryDance;
};

const DefaultTeam kDefaultTeams[] = {
    {"Flimzo", {"Team.T0.W0", "Team.T0.W1", "Team.T0.W2", "Team.T0.W3"}, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {"Wumble", {"Team.T0.W0", "Team.T0.W1", "Team.T0.W2", "Team.T0.W3"}, 0, 0, 0, 0, 0, 0, 0, 0, 1},
};

// What a default scheme gets after its script is read.
enum SchemeRowFlags : uint32_t {
  kRow_Tweaks = 0x01,      // rope tweaks
  kRow_Delay50 = 0x02,     // entry 50 TurnDelay = 1
  kRow_Delay51 = 0x04,     // entry 51 TurnDelay = 1
  kRow_Ammo50One = 0x08,   // entry 50 Ammo = 1
  kRow_Ammo50Two = 0x10,   // entry 50 Ammo = 2
  kRow_ChunkedOff = 0x20,  // read by name while a chunked stream is active
};

// Script and title are copied as they stand, except in row kWarZoneRow, where both are printf
// formats. Flags is a sum of SchemeRowFlags bits that AppendSchemes acts on once the script has
// been read.
struct DefaultScheme {
  const char* script;
  const char* title;
  uint32_t flags;
};

// The row order is the order of the schemes in a new profile's list. A row added or removed above
// the formatted war-zone row shifts its index, and kWarZoneRow must change with it.
const DefaultScheme kDefaultSchemes[] = {
    {"Ruva.sch", "FEText.Ruva", 0},
    {"Beginner.sch", "FEText.Beginner", kRow_Delay50},
    {"Intermediate.sch", "FEText.Intermediate", kRow_Tweaks},
    {"Pro.sch", "FEText.Pro", kRow_Delay51 | kRow_Ammo50One | kRow_Tweaks},
    {"Racing.sch", "FEText.Racing", kRow_Ammo50Two | kRow_Tweaks},
    {"Forts.sch", "FEText.Forts", kRow_Delay51 | kRow_Tweaks},
    {"Shopper.sch", "FEText.Shopper", kRow_Tweaks},
    {"BnG.sch", "FEText.BnG", kRow_Tweaks},
    {"FullPlobage.sch", "Full Plobage", kRow_Tweaks | kRow_ChunkedOff},
    // The war-zone row's script and title are formatted with its number.
    {"Warzone%d.sch", "%s%d", kRow_Tweaks},
    // The war-zone scheme the online war-zone form offers by its exact title.
    {"Warzone1.sch", "FEText.WarZone", kRow_Tweaks},
};
// Index of the one row whose strings are formats. If it pointed elsewhere, that row would be
// loaded with its %d and %s still in the names.
constexpr uint32_t kWarZoneRow = 9;

// The logic random stream may be drawn only in a logic phase; the builders
// run from the front end and from start-up, so they enter the scheduled
// logic phase first (and leave it set).
void EnterLogicPhase() {
  // Without a task manager there is no object to hold the phase, so the shadow variable takes the
  // same value instead.
  if (TaskManager::c_pInstance)
    TaskManager::c_pInstance->SetPhase(TaskManager::kPhaseTimedUpdate);
  else
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
}

// The remainder keeps the result within 0 to 9. Each caller must have gone through EnterLogicPhase
// first, as CreateGolferTeam, CreateTeam and CreateProfile do.
uint8_t RandomFlag() { return uint8_t(XApp::SSRLogicalRand() % kNumFlags); }

// With bTranslatable set, pName is a key into the text tables; without it, pName is the literal
// text, as for the blank titles and the team names.
ZymPtr<StringName> NewTitle(const char* pName, bool bTranslatable) {
  ZymPtr<StringName> pTitle(ZymCreate<StringName>());
  pTitle->SetName(pName);
  pTitle->SetTranslatable(bTranslatable);
  return pTitle;
}

// A copy of a stock flag's picture bytes, of type 2.
ZymPtr<FlagData> CopyOfFlag(uint8_t flag) {
  // The bytes are copied one by one into a new record, so later changes to a team's or profile's
  // picture leave the stock flag alone. When there is no stock flag for the index, the record is
  // still returned, with its type set and no bytes written.
  ZymPtr<FlagData> pData(ZymCreate<FlagData>());
  pData->SetType(2);
  const FlagData* pStock = g_Visuals->GetFlag(flag);
  if (pStock) {
    const uint32_t count = pStock->m_Data.GetCount();
    unsigned char* pBytes = pData->m_Data.Edit(count);
    for (uint32_t i = 0; i < count; ++i) pBytes[i] = pStock->m_Data[i];
  }
  return pData;
}

// Sets a value array to count entries of the value.
template <class T, class V>
void Fill(ZymMF<T>& array, uint32_t count, const V& value) {
  T* pElements = array.Edit(count);
  for (uint32_t i = 0; i < count; ++i) pElements[i] = value;
}

// The builder shared by golfer and battle teams; the cosmetic items are
// the caller's.
ZymPtr<TeamData> NewTeam(uint8_t graveStone, uint8_t helmet, uint8_t skin, uint8_t fort, uint8_t speechBank) {
  // Callers must have entered the logic phase, because a flag is drawn here. The visuals and game
  // logic interfaces must exist too, for the flag picture and the random names. The golfer mark is
  // left to the caller.
  ZymPtr<TeamData> pTeam(ZymCreate<TeamData>());
  pTeam->SetTitle(NewTitle("", false));
  pTeam->SetIdent(0);
  pTeam->SetGraveStone(graveStone);
  pTeam->SetHelmet(helmet);
  pTeam->SetSkin(skin);
  // A team marked this way is not built in, so a shared walk also yields it from other profiles
  // that share their teams. AppendTeams overrides the mark for the stock teams.
  pTeam->SetDataSource(kDataSource_Profile);
  pTeam->SetSpeechBank(speechBank);
  pTeam->SetGameSlot(-1);
  pTeam->SetCurrentChallenge(0);
  pTeam->SetNumPlobs(kNumPlobs);
  // One draw serves both the flag index and the picture copied below, so the two agree. A second
  // draw could pair the index with another flag's picture.
  const uint8_t flag = RandomFlag();
  pTeam->SetFlag(flag);
  pTeam->SetFort(fort);
  pTeam->SetCurrentUtility(kNoUtility);
  XString* pNames = pTeam->m_PlobNames.Edit(kNumPlobs);
  for (uint32_t i = 0; i < kNumPlobs; ++i) pNames[i] = g_InGame->GetRandomPlobName();
  Fill(pTeam->m_UtilitySlots, kNumUtilitySlots, kNoUtility);
  pTeam->SetControl(0);
  pTeam->SetFlagData(CopyOfFlag(flag));
  return pTeam;
}

// Each stock team starts as a golfer team and then has its title, names and cosmetic items
// replaced from its row. The golfer mark, empty utility slots, game slot and challenge stay as
// CreateGolferTeam left them.
void AppendTeams(UserProfileData* pProfile) {
  for (const DefaultTeam& row : kDefaultTeams) {
    ZymPtr<TeamData> pTeam = UserProfileMan::CreateGolferTeam();
    // Marks the team as built in, which keeps it out of shared walks when it belongs to a profile
    // other than the first. Otherwise the same stock teams would turn up again for each sharing
    // profile.
    pTeam->SetDataSource(kDataSource_Default);
    pTeam->SetTitle(NewTitle(row.title, false));
    pTeam->SetNumPlobs(kNumPlobs);
    XString* pNames = pTeam->m_PlobNames.Edit(kNumPlobs);
    for (uint32_t i = 0; i < kNumPlobs; ++i) pNames[i] = row.plobNames[i];
    pTeam->SetSpeechBank(row.speechBank);
    pTeam->SetControl(row.control);
    pTeam->SetFort(row.fort);
    pTeam->SetHelmet(row.helmet);
    pTeam->SetSkin(row.skin);
    pTeam->SetGraveStone(row.graveStone);
    pTeam->SetHealthBar(row.healthBar);
    pTeam->SetFlag(row.flag);
    pTeam->SetVictoryDance(row.victoryDance);
    pProfile->m_TeamList.Append(pTeam.Get());
  }
}

// Never returns null: with no script manager the scheme keeps its freshly created values but still
// gets its source and title. Both are set after the script is read, so they hold whatever the
// script contains.
ZymPtr<SchemeData> LoadSchemeScript(const char* pScript, const char* pTitle) {
  ZymPtr<SchemeData> pScheme(ZymCreate<SchemeData>());
  if (ScriptMan::c_pTheInstance) ScriptMan::c_pTheInstance->LoadSchemeScript(pScript, pScheme);
  pScheme->SetDataSource(kDataSource_Default);
  pScheme->SetTitle(NewTitle(pTitle, true));
  return pScheme;
}

// Appends zeroed weapon entries until the array holds count entries.
void PadWeapons(SchemeData* pScheme, uint32_t count) {
  // Writes the last wanted entry's Ammo back to itself. SetPatchTweak grows the array first, then
  // finds the value unchanged and stops. With 45 entries and a count of 51, six zeroed entries are
  // added; a longer array stays as it is. The test for 0 keeps count - 1 from wrapping to a huge
  // index.
  if (count)
    UserProfileMan::SetPatchTweak(pScheme, count - 1, true, UserProfileMan::GetPatchTweak(pScheme, count - 1, true));
}

void AppendSchemes(UserProfileData* pProfile) {
  for (uint32_t r = 0; r < sizeof(kDefaultSchemes) / sizeof(kDefaultSchemes[0]); ++r) {
    const DefaultScheme& row = kDefaultSchemes[r];
    char script[48];
    char title[48];
    // Row 9 becomes "Warzone1.sch" with the title "FEText.WarZone1". The last row loads the same
    // script under the title without the number, so the list holds both.
    if (r == kWarZoneRow) {
      std::snprintf(script, sizeof(script), row.script, 1);
      std::snprintf(title, sizeof(title), row.title, "FEText.WarZone", 1);
    } else {
      std::snprintf(script, sizeof(script), "%s", row.script);
      std::snprintf(title, sizeof(title), "%s", row.title);
    }
    // Stays null for rows without kRow_ChunkedOff, so the storage mode is touched only around the
    // one load that needs it. It is switched on again before the next row is read.
    IXStorage* pStorage = (row.flags & kRow_ChunkedOff) ? ZymGetDefaultStorage() : nullptr;
    if (pStorage) pStorage->EnableLafMode(false);
    ZymPtr<SchemeData> pScheme = LoadSchemeScript(script, title);
    if (pStorage) pStorage->EnableLafMode(true);

    // The larger size is tested first because a row can carry flags for both entries. Pro sets
    // entry 51's delay and entry 50's ammo, and 52 entries cover both.
    if (row.flags & kRow_Delay51)
      PadWeapons(pScheme, 52);
    else if (row.flags & (kRow_Delay50 | kRow_Ammo50One | kRow_Ammo50Two))
      PadWeapons(pScheme, 51);
    // The third argument picks the field: false for TurnDelay, true for Ammo. The field not picked
    // keeps what the script gave it, so Racing gets an Ammo of 2 in entry 50 with its delay
    // unchanged.
    if (row.flags & kRow_Delay50) UserProfileMan::SetPatchTweak(pScheme, 50, false, 1);
    if (row.flags & kRow_Delay51) UserProfileMan::SetPatchTweak(pScheme, 51, false, 1);
    if (row.flags & kRow_Ammo50One) UserProfileMan::SetPatchTweak(pScheme, 50, true, 1);
    if (row.flags & kRow_Ammo50Two) UserProfileMan::SetPatchTweak(pScheme, 50, true, 2);
    if (row.flags & kRow_Tweaks) UserProfileMan::Entweakify(pScheme);
    pProfile->m_SchemeList.Append(pScheme.Get());
  }
}

// Every player and hole gets a record of its own, so a score written for one never shows up in
// another. A card for 4 players holds 4 x 23 = 92 hole records, all zero.
ZymPtr<GameScoreData> NewScoreCard(uint32_t players) {
  ZymPtr<GameScoreData> pCard(ZymCreate<GameScoreData>());
  for (uint32_t p = 0; p < players; ++p) {
    ZymPtr<PlayerScoreData> pPlayer(ZymCreate<PlayerScoreData>());
    for (uint32_t h = 0; h < UserProfileMan::kNumHoleSlots; ++h) {
      ZymPtr<HoleScoreData> pHole(ZymCreate<HoleScoreData>());
      pHole->SetDamage(0);
      pHole->SetTime(0);
      pHole->SetStrokes(0);
      pPlayer->m_HoleData.Append(pHole.Get());
    }
    pCard->m_PlayerData.Append(pPlayer.Get());
  }
  return pCard;
}

}  // namespace

// The phase must be entered before NewTeam, which draws the flag. The cosmetic items are all 0
// here, with no draw from the shop tables.
ZymPtr<TeamData> UserProfileMan::CreateGolferTeam() {
  EnterLogicPhase();
  ZymPtr<TeamData> pTeam = NewTeam(0, 0, 0, 0, 0);
  pTeam->SetGolfer(true);
  return pTeam;
}

// The five picks go into locals to fix the order in which they are made. Written as arguments of
// NewTeam, they would be evaluated in an order C++ leaves open, and the same random state could
// give different teams.
ZymPtr<TeamData> UserProfileMan::CreateTeam() {
  EnterLogicPhase();
  const uint8_t graveStone = Shop::GetRandomUnlocked(Shop::kTable_Gravestones, 28);
  const uint8_t helmet = Shop::GetRandomUnlocked(Shop::kTable_Hats, 116);
  const uint8_t skin = Shop::GetRandomUnlocked(Shop::kTable_Skins, 10);
  const uint8_t fort = Shop::GetRandomUnlocked(Shop::kTable_Forts, 26);
  const uint8_t speechBank = Shop::GetRandomUnlocked(Shop::kTable_Speech, 71);
  return NewTeam(graveStone, helmet, skin, fort, speechBank);
}

// Takes the Beginner script as a base, then overrides its times and rounds to win and blanks its
// title. The overrides must follow the load, or the script's values would win.
ZymPtr<SchemeData> UserProfileMan::CreateScheme() {
  ZymPtr<SchemeData> pScheme = LoadSchemeScript("Beginner.sch", "FEText.Beginner");
  PadWeapons(pScheme, 51);
  SetPatchTweak(pScheme, 50, false, 1);
  pScheme->SetRetreatTime(5);
  pScheme->SetHotSeatTime(5);
  pScheme->SetTurnTime(60);
  pScheme->SetRoundsToWin(5);
  pScheme->SetRoundTime(5);
  pScheme->SetDataSource(kDataSource_Default);
  pScheme->SetTitle(NewTitle("", false));
  // 57 entries reach index 56, the last one the rope tweaks use.
  PadWeapons(pScheme, 57);
  SetPatchTweak(pScheme, 50, false, 1);
  Entweakify(pScheme);
  return pScheme;
}

ZymPtr<LandRefData> UserProfileMan::CreateLandRef() {
  ZymPtr<LandRefData> pLandRef(ZymCreate<LandRefData>());
  pLandRef->SetTitle(NewTitle("Wifi.Opt.Random", true));
  pLandRef->SetDataSource(kDataSource_Default);
  pLandRef->SetLandscapeType(kLandRefType_ElectRand);
  return pLandRef;
}

// Builds the tree from the bottom up: 4 courses of 23 holes with 40 picks, 3,680 pick records in
// all. The container is appended and not swapped in, so call this once per profile. A null profile
// is ignored.
void UserProfileMan::AddPickupDataToProfile(UserProfileData* pProfile) {
  if (!pProfile) return;
  ZymPtr<PickupDataCon> pCon(ZymCreate<PickupDataCon>());
  for (uint32_t c = 0; c < kNumCourses; ++c) {
    ZymPtr<PickupDataCource> pCourse(ZymCreate<PickupDataCource>());
    for (uint32_t h = 0; h < kNumHoleSlots; ++h) {
      ZymPtr<PickupDataHole> pHole(ZymCreate<PickupDataHole>());
      for (uint32_t p = 0; p < kPicksPerHole; ++p) {
        ZymPtr<PickupDataPick> pPick(ZymCreate<PickupDataPick>());
        pPick->Setid(0);
        pPick->SetStatus(kNotCollected);
        pHole->m_Picks.Append(pPick.Get());
      }
      pCourse->m_Holes.Append(pHole.Get());
    }
    pCon->m_Courses.Append(pCourse.Get());
  }
  pProfile->m_PickupData.Append(pCon.Get());
}

SchemeData* UserProfileMan::Entweakify(SchemeData* pScheme) {
  if (!pScheme) return pScheme;
  // Halving k gives the entry and its lowest bit the field: k = 0 goes to the TurnDelay of entry
  // 52, k = 5 to the Ammo of entry 54. Anything that reads the tweaks back must use the same
  // mapping.
  for (uint32_t k = 0; k < kNumRopeTweaks; ++k)
    SetPatchTweak(pScheme, kFirstRopeEntry + k / 2, (k & 1) != 0, g_RopeTweaks[k]);
  return pScheme;
}

// A result of 0 can mean a null scheme, an index past the end, an empty entry or a stored 0;
// callers can't tell these apart.
uint8_t UserProfileMan::GetPatchTweak(const SchemeData* pScheme, uint32_t entry, bool bAmmo) {
  if (!pScheme || entry >= pScheme->m_WeaponData.GetCount()) return 0;
  const WeaponSchemeData* pWeapon = pScheme->m_WeaponData[entry];
  if (!pWeapon) return 0;
  return bAmmo ? pWeapon->GetAmmo() : pWeapon->GetTurnDelay();
}

void UserProfileMan::SetPatchTweak(SchemeData* pScheme, uint32_t entry, bool bAmmo, uint8_t value) {
  if (!pScheme) return;
  // Fills the gap up to and including the entry: with 50 entries and entry 52, three are added.
  // Each is a separate zeroed record.
  while (pScheme->m_WeaponData.GetCount() <= entry) {
    ZymPtr<WeaponSchemeData> pNew(ZymCreate<WeaponSchemeData>());
    pNew->SetAmmo(0);
    pNew->SetTurnDelay(0);
    pScheme->m_WeaponData.Append(pNew.Get());
  }
  const WeaponSchemeData* pOld = pScheme->m_WeaponData[entry];
  // An unchanged value ends the call, so the entry stays shared with the scheme's copies.
  // PadWeapons relies on this stop coming after the growth above.
  if (pOld && (bAmmo ? pOld->GetAmmo() : pOld->GetTurnDelay()) == value) return;
  // Weapon entries may be shared with copies of the scheme: the entry is
  // replaced, never changed in place.
  ZymPtr<WeaponSchemeData> pNew(ZymCreate<WeaponSchemeData>());
  // Both fields are carried over before one is overwritten, otherwise setting the ammo would reset
  // the delay. An empty old entry counts as zeros.
  pNew->SetAmmo(pOld ? pOld->GetAmmo() : 0);
  pNew->SetTurnDelay(pOld ? pOld->GetTurnDelay() : 0);
  if (bAmmo)
    pNew->SetAmmo(value);
  else
    pNew->SetTurnDelay(value);
  pScheme->m_WeaponData.Set(entry, pNew.Get());
}

// Only builds the record; it is neither put in the set nor made current. The front end, visuals
// and game logic interfaces must already exist, since the language, flags and plob names come from
// them.
ZymPtr<UserProfileData> UserProfileMan::CreateProfile() {
  // Must come before AppendTeams, which leads to the first random draw, and before the draw for
  // the profile's own flag.
  EnterLogicPhase();
  ZymPtr<UserProfileData> pProfile(ZymCreate<UserProfileData>());
  UserProfileData* p = pProfile.Get();
  p->SetRevision(0);
  p->SetNeedsSaved(true);
  p->SetTitle(NewTitle("", false));
  p->SetIsGuest(false);
  p->SetIsAutoSave(true);
  p->SetPassMode(0);
  p->SetLongitude(-15.0f);
  p->SetLatitude(62.0f);
  p->SetIsOnlineProfile(false);
  p->SetTeamShare(false);

  AppendTeams(p);
  p->SetSchemeShare(false);
  AppendSchemes(p);
  p->SetLandRefShare(false);
  p->m_LandRefList.Append(CreateLandRef().Get());

  p->SetSfxVolume(1.0f);
  p->SetMusicVolume(0.75f);
  p->SetLanguageId(g_FrontEnd->GetLanguage());

  p->SetAwardedMedals(0);
  p->SetCreditsAvailable(0);
  Fill(p->m_UnlockableList, kNumUnlockWords, 0u);
  Fill(p->m_CurrentRetries, kNumRetrySlots, uint8_t(0));

  p->SetCurrentTutorial(0);
  p->SetCurrentTimeAttack(0);
  p->SetCurrentPuzzle(0);
  p->SetCurrentCampaign(0);
  p->SetCurrentWarZoneMission(0);
  p->SetCompletedTutorials(0);
  p->SetCompletedTimeAttacks(0);
  p->SetCompletedPuzzles(0);
  p->SetCompletedCampaigns(0);
  p->SetCompletedWarZoneMissions(0);
  p->SetCompletedUnlockCampaigns(0);

  TimeAttacks::SetTimeAttackRecords(pProfile);

  p->SetDataSource(kDataSource_Shared);

  // The keys count from 1, FEText.ChatDefault1 to FEText.ChatDefault8. The key is stored and not
  // the text, so the wording can be looked up in the language in use.
  for (uint32_t i = 1; i <= kNumChatStrings; ++i) {
    char key[32];
    std::snprintf(key, sizeof(key), "FEText.ChatDefault%u", i);
    p->m_ChatStrings.Append(NewTitle(key, true).Get());
  }

  p->SetSkinColourMode(0);
  // This draw is separate from those of the teams, so the profile's picture need not match any
  // team's flag.
  p->SetFlagData(CopyOfFlag(RandomFlag()));

  // Campaign cards have one player and tournament cards four, with one card per course in each
  // list.
  for (uint32_t c = 0; c < kNumCourses; ++c) p->m_CampaignScoreCards.Append(NewScoreCard(1).Get());
  for (uint32_t c = 0; c < kNumCourses; ++c) p->m_TournamentScoreCards.Append(NewScoreCard(4).Get());

  AddPickupDataToProfile(p);

  // The slots must be filled before the free items are recorded, because filling them afterwards
  // would wipe the purchases. The profile is passed explicitly, since null would mean the current
  // profile and this one is not current yet.
  Fill(p->m_ShopItemsBought, kNumShopSlots, uint16_t(0));
  InitSoldShopItems(p);

  // All ten slots of each trophy array exist from the start, so trophy numbers 0 to 9 are valid
  // indices before anything has been won.
  Fill(p->m_PlobGolferNameTrophyAward, kNumTrophyRecords, XString("ASSERT!"));
  Fill(p->m_RuvaDateTrophyAward, kNumTrophyRecords, XString("ASSERT!"));
  Fill(p->m_ActualCourseTrophyAward, kNumTrophyRecords, 0u);
  Fill(p->m_ActualHoleTrophyAward, kNumTrophyRecords, 0u);
  Fill(p->m_RuvaScoreTrophyAward, kNumTrophyRecords, 0);
  p->SetChipInDistTrophyAward(0);

  // Current and best times for the five challenges, ten arrays in all, each with one entry per
  // course. A new challenge needs its two time arrays here and its score array in the next loop,
  // or indexing by course would run past an empty array.
  for (ZymMF<float>* pTimes :
       {&p->m_TimeAttackCurrentTime, &p->m_TimeAttackBestTime, &p->m_KeepUpCurrentTime, &p->m_KeepUpBestTime,
        &p->m_TargetCurrentTime, &p->m_TargetBestTime, &p->m_ChipInCurrentTime, &p->m_ChipInBestTime,
        &p->m_SkillShotCurrentTime, &p->m_SkillShotBestTime})
    Fill(*pTimes, kNumCourses, 0.0f);
  for (ZymMF<unsigned int>* pScores :
       {&p->m_TimeAttackScores, &p->m_KeepUpScores, &p->m_TargetScores, &p->m_ChipInScores, &p->m_SkillShotScores})
    Fill(*pScores, kNumCourses, 0u);
  p->SetScoreMods(0);

  // Appended in course order, because the list is indexed by course. Each of the six arrays gets
  // 23 entries, so every hole slot can be read before it is played.
  for (uint32_t c = 0; c < kNumCourses; ++c) {
    ZymPtr<RuvaCourseProgressionDataContainer> pCourse(ZymCreate<RuvaCourseProgressionDataContainer>());
    Fill(pCourse->m_uCurrentPar, kNumHoleSlots, 0u);
    Fill(pCourse->m_uCurrentCoins, kNumHoleSlots, 0u);
    Fill(pCourse->m_uCurrentGifts, kNumHoleSlots, 0u);
    Fill(pCourse->m_uCurrentScore, kNumHoleSlots, 0u);
    Fill(pCourse->m_bHolePlayed, kNumHoleSlots, false);
    Fill(pCourse->m_bHolePlayedDirty, kNumHoleSlots, false);
    p->m_RuvaCourseProgressionData.Append(pCourse.Get());
  }
  return pProfile;
}
