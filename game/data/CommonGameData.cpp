/*
 * Keeps the set-up of one game and the start-up catalogues behind a single instance that the
 * static accessors reach. Schemes, landscape references and attract teams are cloned from the
 * profile, so changes made for a game stay out of the profile's records; golf utilities are the
 * exception and are read from and written to the profile's own team. Initialise resets the game
 * data first and then builds the catalogues. Teams enter the slots through AppendGameSlot, which
 * takes rules from the scheme, so the scheme has to be in place before the teams.
 */
#include "data/CommonGameData.h"

#include <cstring>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymBase.h"
#include "core/GameOptions.h"
#include "core/ParserMan.h"
#include "data/ScriptMan.h"
#include "frontend/api/IFrontEnd.h"
#include "online/api/INetwork.h"
#include "profile/api/IProfileService.h"

CommonGameData* CommonGameData::c_pTheInstance = nullptr;

// The fourth colour's alpha is 0: consumers take each colour as one packed
// word.
const uint8_t CommonGameData::kTeamColours[kNumGameSlots][4] = {
    {255, 128, 128, 255},
    {128, 128, 255, 255},
    {255, 255, 128, 255},
    {128, 255, 128, 0},
};

namespace {

// The source must not be null. The cast relies on CreateClone giving an object of the source's own
// class.
template <class T>
ZymPtr<T> CloneOf(const T* pSource) {
  return ZymPtr<T>(static_cast<T*>(pSource->CreateClone()));
}

// Exact byte comparison, so case counts. A missing title matches nothing, not even another missing
// title.
bool SameTitle(const StringName* pA, const StringName* pB) {
  if (!pA || !pB) return false;
  const XString& a = pA->GetName();
  const XString& b = pB->GetName();
  return a.GetLength() == b.GetLength() && std::memcmp(a.c_str(), b.c_str(), a.GetLength()) == 0;
}

}  // namespace

CommonGameData::CommonGameData() { c_pTheInstance = this; }

CommonGameData::~CommonGameData() {
  // If a second object has been constructed since, the pointer is that object's and has to survive
  // this one's end.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

CommonGameData& CommonGameData::Instance() {
  ZYM_ASSERT(c_pTheInstance != nullptr);
  return *c_pTheInstance;
}

CommonGameData::GameSlot& CommonGameData::Slot(uint32_t i) {
  // The limit is the number of slots, not the number of teams: with two teams, slot 3 is still
  // reachable and holds whatever was last put there.
  ZYM_ASSERT(i < kNumGameSlots);
  return Instance().m_GameData.m_Slots[i];
}

void CommonGameData::Initialise(uint32_t theme) {
  m_bAutoPlay = 0;
  m_nReturnScreen = 0;
  // Needs the profile service, which supplies the scheme, the landscape reference and the attract
  // teams.
  ResetAllData();
  m_GameData.m_nTheme = theme;
  m_GameData.m_nReserved1 = 0;
  SetupMissionMappings();
  SetupCourseInfoP1();
  SetupCourseInfoP2();
  SetupCourseInfoP3();
  SetupBadgeInfo();
  SetupWatchInfo();
  SetupShopInfo();
  SetupRuvaChallengeInfo();
  LoadRuvaTweaksModifiers();
  m_GameData.m_nReserved1 = 0;
}

void CommonGameData::ResetAllData() {
  GameData& d = m_GameData;
  d.m_nNumTeams = 0;
  d.m_nNumPlobs = 0;
  d.m_nRandomSeed = 0;

  // The game always has a scheme and a landscape reference of its own; a
  // store without them gives fresh records.
  const SchemeData* pScheme = g_Profile->GetBeginnerScheme();
  // Has to come before the attract teams are set up: AppendGameSlot copies this scheme's artillery
  // mode into each team it takes.
  d.m_pScheme = pScheme ? CloneOf(pScheme) : ZymPtr<SchemeData>(ZymCreate<SchemeData>());
  const LandRefData* pLandRef = g_Profile->GetSelectedLandRef();
  d.m_pLandRef = pLandRef ? CloneOf(pLandRef) : ZymPtr<LandRefData>(ZymCreate<LandRefData>());

  d.m_nLogicType = kLogicType_Default;
  d.m_nCurrentTeam = 0;
  d.m_bFortsModeAlliancesSet = 0;
  // Only the count goes to 0; the placement entries keep their old contents, as do the crate drops
  // below.
  d.m_nNumPlacements = 0;
  d.m_nNumCrateDrops = 0;
  d.m_nRoundTimeType = 0;
  d.m_nConvertLandscape = 0;
  d.m_nReserved2 = 0;
  d.m_nHumanTeamDeathType = 0;
  d.m_nSinglePlayerMode = 0;
  d.m_bSinglePlayerWon = 0;
  d.m_nRuvaGameType = kRuvaGameType_Career;
  d.m_nCurrentCourse = 0;
  d.m_nCurrentHole = 0;
  d.m_nLastHole = 0;
  d.m_nFirstHole = 0;

  m_nPreChallengeCourse = -1;
  m_nPreChallengeHole = -1;

  d.m_BriefingText = "";
  d.m_IntroText = "";
  for (XString& tip : d.m_RetryTips) tip = "";

  // The slots keep the attract teams but count as empty.
  SetupAttractTeams(kNumGameSlots);
  // SetupAttractTeams has counted its teams; with the count back at 0 the next AppendGameSlot
  // starts at slot 0 and replaces them one by one.
  d.m_nNumTeams = 0;

  GameOptions::Reset();
}

// Changes the team it is given (artillery mode, and creature names for a built-in team), so a
// profile's own record should be cloned first, as SetupAttractTeams does. The count is raised
// last, once the slot is filled.
bool CommonGameData::AppendGameSlot(TeamData* pTeam, uint32_t control, const XString& title) {
  ZYM_ASSERT(pTeam != nullptr);
  GameData& d = m_GameData;
  uint32_t n = d.m_nNumTeams;
  if (n >= kNumGameSlots) {
    g_Global_LogContext.Error().PrintF("CommonGameData: no game slot left for team \"%s\"\n", title.c_str());
    return false;
  }
  GameSlot& slot = d.m_Slots[n];
  slot.m_nIndex = n;
  // Each team starts in an alliance of its own and so with its own colour: slot 2 gets group 2 and
  // {255, 255, 128, 255}.
  slot.m_nAlliedGroup = n;
  slot.m_Title = title;
  // Drops the binding of the slot's former team; CompleteFrontendToGameData binds the players
  // later.
  slot.m_pPlayer = nullptr;
  slot.m_nControl = control;
  slot.m_pTeam = pTeam;
  if (d.m_pScheme) pTeam->SetArtilleryMode(d.m_pScheme->GetArtilleryMode());
  // The names of a built-in team are text keys and are replaced here by their localised texts;
  // other teams' names are kept as they are.
  if (pTeam->GetDataSource() == kDataSource_Default) {
    uint32_t count = pTeam->m_PlobNames.GetCount();
    if (count) {
      XString* pNames = pTeam->m_PlobNames.Edit(count);
      for (uint32_t k = 0; k < count; ++k) pNames[k] = LocalText(pNames[k]);
    }
  }
  d.m_nNumTeams = n + 1;
  return true;
}

// Works on slot 0 whatever the team count says, and does nothing when either team is missing.
// Control, artillery mode and golf utility are not among the copied values, so the slot's team
// keeps its own.
void CommonGameData::CopyTeamAppearance(const TeamData* pSource) {
  TeamData* pTeam = m_GameData.m_Slots[0].m_pTeam.Get();
  if (!pSource || !pTeam) return;
  pTeam->SetSkin(pSource->GetSkin());
  pTeam->SetHelmet(pSource->GetHelmet());
  pTeam->SetSpeechBank(pSource->GetSpeechBank());
  pTeam->SetFlag(pSource->GetFlag());
  pTeam->SetFlagData(pSource->GetFlagData());
  pTeam->SetGraveStone(pSource->GetGraveStone());
  pTeam->SetHealthBar(pSource->GetHealthBar());
  pTeam->SetVictoryDance(pSource->GetVictoryDance());
  pTeam->SetFort(pSource->GetFort());
  pTeam->SetTitle(pSource->GetTitle());
  pTeam->SetWarzoneTitle(pSource->GetWarzoneTitle());
  pTeam->SetCustomHud(pSource->GetCustomHud());
  pTeam->SetAffiliation(pSource->GetAffiliation());

  uint32_t count = pSource->m_PlobNames.GetCount();
  // The source's data source decides, because the target keeps its own and may differ. The source
  // is only read; the localised names go into the target.
  bool bLocalise = pSource->GetDataSource() == kDataSource_Default;
  XString* pNames = pTeam->m_PlobNames.Edit(count);
  for (uint32_t k = 0; k < count; ++k)
    pNames[k] = bLocalise ? LocalText(pSource->m_PlobNames[k]) : pSource->m_PlobNames[k];

  // The slot holds its title apart from the team's, so it has to be refreshed too. A source
  // without a title leaves the slot's old one.
  if (const StringName* pTitle = pSource->GetTitle()) m_GameData.m_Slots[0].m_Title = LocalText(pTitle->GetName());
}

// Replaces the slots from 0 on. With count 4 and only two built-in teams in the profile, two
// rounds append a team and the other two find null and add nothing.
void CommonGameData::SetupAttractTeams(uint32_t count) {
  m_GameData.m_nNumTeams = 0;
  // The profile's team list is walked once; past its end every position
  // gives null.
  uint32_t position = 0;
  for (uint32_t round = 0; round < count; ++round) {
    // The position carries over between rounds, so no entry is used twice. In a list of custom,
    // built-in, custom, built-in, round 0 takes position 1 and round 1 takes position 3.
    TeamData* pSource = g_Profile->GetTeam(position++);
    while (pSource && pSource->GetDataSource() != kDataSource_Default) pSource = g_Profile->GetTeam(position++);
    if (!pSource) continue;
    ZymPtr<TeamData> pClone = CloneOf(pSource);
    // The slot itself is run by the computer (control 2 below). A team whose own control is 0 gets
    // 1; any other value is kept.
    if (pClone->GetControl() == 0) pClone->SetControl(1);
    AppendGameSlot(pClone, 2, DisplayTitle(pClone->GetTitle()));
  }
}

// Appends to the list already in data without clearing it, so the drop count has to be 0
// beforehand or crates are listed twice. It uses no instance and can therefore work on any
// GameData.
void CommonGameData::BuildCrateDropList(GameData& data) {
  // Caps the count so that a value above the array's size never reads past its end.
  uint32_t placements = data.m_nNumPlacements < kMaxObjectPlacements ? data.m_nNumPlacements : kMaxObjectPlacements;
  for (uint32_t i = 0; i < placements; ++i) {
    const ObjectPlacement& placement = data.m_Placements[i];
    // Only crates (kinds 1 and 2) can drop later, and a spawn turn of 0 means no later drop. A
    // weapon crate at placement 5 with third parameter 3 becomes the drop {5, 3}.
    if ((placement.m_nKind != 1 && placement.m_nKind != 2) || placement.m_nParam[2] == 0) continue;
    if (data.m_nNumCrateDrops >= kMaxCrateDrops) {
      g_Global_LogContext.Error().PrintF("CommonGameData: more than %u crate drops, placement %u dropped\n",
                                         kMaxCrateDrops, i);
      // Goes on rather than ending the loop, so that each crate left out gets its own log line.
      continue;
    }
    CrateDrop& drop = data.m_CrateDrops[data.m_nNumCrateDrops++];
    drop.m_nPlacement = i;
    drop.m_nSpawnTurn = uint32_t(placement.m_nParam[2]);
  }
}

void CommonGameData::LoadScript(const char* pName, bool bWithScheme) {
  // Without a script manager the game data stays as it is.
  if (ScriptMan* pScripts = ScriptMan::c_pTheInstance) pScripts->LoadMissionScript(pName, &m_GameData, bWithScheme);
}

// ---- Plain accessors ----------------------------------------------------

uint32_t CommonGameData::GetGameSlotCount() { return Instance().m_GameData.m_nNumTeams; }
TeamData* CommonGameData::GetGameSlotTeam(uint32_t i) { return Slot(i).m_pTeam.Get(); }
uint32_t CommonGameData::GetGameSlotControl(uint32_t i) { return Slot(i).m_nControl; }
uint32_t CommonGameData::GetGameSlotAlliedGroup(uint32_t i) { return Slot(i).m_nAlliedGroup; }

const uint8_t* CommonGameData::GetGameSlotColour(uint32_t i) {
  // The colour follows the alliance, not the slot, so allied slots share one: slot 3 in group 1
  // shows {128, 128, 255, 255}.
  uint32_t group = Slot(i).m_nAlliedGroup;
  ZYM_ASSERT(group < kNumGameSlots);
  return kTeamColours[group];
}

IUnknown* CommonGameData::GetGameSlotZubPlayer(uint32_t i) { return Slot(i).m_pPlayer.Get(); }
XString CommonGameData::GetGameSlotTitle(uint32_t i) { return Slot(i).m_Title; }

uint8_t CommonGameData::GetGameSlotHudSkin(uint32_t i) {
  TeamData* pTeam = Slot(i).m_pTeam.Get();
  return pTeam ? pTeam->GetCustomHud() : 0;
}

void CommonGameData::SetGameSlotTeamCPUCharacter(uint32_t i, uint8_t value) {
  // Sets the control value held by the team; the slot's m_nControl, which GetGameSlotControl
  // returns, does not change.
  if (TeamData* pTeam = Slot(i).m_pTeam.Get()) pTeam->SetControl(value);
}

uint32_t CommonGameData::GetTotalPlobs() { return Instance().m_GameData.m_nNumPlobs; }
void CommonGameData::SetRandomSeed(uint32_t seed) { Instance().m_GameData.m_nRandomSeed = seed; }
// The game data owns the scheme: a plain pointer kept by the caller does not keep it alive once
// SetScheme or ResetAllData replaces it.
SchemeData* CommonGameData::GetScheme() { return Instance().m_GameData.m_pScheme.Get(); }

// Teams already in the slots keep the artillery mode they took when they were appended; a new
// scheme does not reach them.
void CommonGameData::SetScheme(const SchemeData* pScheme) {
  ZYM_ASSERT(pScheme != nullptr);
  ZymPtr<SchemeData> pCopy = CloneOf(pScheme);
  // Changed on the copy, so the caller's scheme keeps its own number of rounds.
  if (g_Network->IsMatchActive()) pCopy->SetRoundsToWin(1);
  Instance().m_GameData.m_pScheme = pCopy;
}

uint32_t CommonGameData::GetGameType() {
  SchemeData* pScheme = GetScheme();
  return pScheme ? pScheme->GetGameType() : 6;
}

void CommonGameData::SetGameType(uint8_t type) {
  SchemeData* pScheme = GetScheme();
  ZYM_ASSERT(pScheme != nullptr);
  // Edits the game's private copy in place.
  pScheme->SetGameType(type);
}

// The size argument is ignored: pOut must have room for ScriptMan::kNumWeapons bytes, all of which
// are written.
void CommonGameData::GetCurrentSchemeAmmo(uint8_t* pOut, uint32_t) const {
  const SchemeData* pScheme = m_GameData.m_pScheme.Get();
  ZYM_ASSERT(pScheme != nullptr && pOut != nullptr);
  uint32_t count = pScheme->m_WeaponData.GetCount();
  for (uint32_t i = 0; i < ScriptMan::kNumWeapons; ++i) {
    // The scheme's list may be shorter than the weapon table or have null entries; both give ammo
    // 0. With 30 entries, outputs 30 and up are 0.
    const WeaponSchemeData* pWeapon = i < count ? pScheme->m_WeaponData[i] : nullptr;
    pOut[i] = pWeapon ? pWeapon->GetAmmo() : 0;
  }
}

uint32_t CommonGameData::GetTheme() { return Instance().m_GameData.m_nTheme; }
void CommonGameData::SetTheme(uint32_t theme) { Instance().m_GameData.m_nTheme = theme; }
uint32_t CommonGameData::GetConvertLandscape() { return Instance().m_GameData.m_nConvertLandscape; }
uint32_t CommonGameData::GetHumanTeamDeathType() { return Instance().m_GameData.m_nHumanTeamDeathType; }
LandRefData* CommonGameData::GetLandRefData() { return Instance().m_GameData.m_pLandRef.Get(); }
// Hands out the live record, not a copy. The returned reference keeps it alive even after
// SetLandRefData has put another in its place.
ZymPtr<LandRefData> CommonGameData::GetLandRefDataZymPtr() { return Instance().m_GameData.m_pLandRef; }

void CommonGameData::SetLandRefData(const LandRefData* pLandRef) {
  ZYM_ASSERT(pLandRef != nullptr);
  Instance().m_GameData.m_pLandRef = CloneOf(pLandRef);
}

namespace {

// The landscape accessors below go through here and need a reference to be present; their setters
// change the game's own copy.
LandRefData& LandRef() {
  LandRefData* p = CommonGameData::GetLandRefData();
  ZYM_ASSERT(p != nullptr);
  return *p;
}

}  // namespace

uint32_t CommonGameData::GetLandscapeSeed() { return LandRef().GetLandscapeSeed(); }
void CommonGameData::SetLandscapeSeed(uint32_t seed) { LandRef().SetLandscapeSeed(seed); }
void CommonGameData::SetLandscapeType(LandRefType type) { LandRef().SetLandscapeType(type); }
float CommonGameData::GetWaterLevel() { return float(LandRef().GetWaterLevel()); }
uint8_t CommonGameData::GetLandRefNumPlacedObjects() { return LandRef().GetNumPlacedObjects(); }
void CommonGameData::SetLandRefNumPlacedObjects(uint8_t count) { LandRef().SetNumPlacedObjects(count); }

bool CommonGameData::IsLandscapeRandom() {
  LandRefType type = LandRef().GetLandscapeType();
  // Lists the random types by name, so a type added to the enumeration counts as not random until
  // it is named here.
  return type == kLandRefType_ElectRand || type == kLandRefType_QuickRand || type == kLandRefType_FixedRand;
}

bool CommonGameData::IsLandscapeAMask() {
  LandRefType type = LandRef().GetLandscapeType();
  // Works the other way round: everything except these two types is a mask, including any type
  // added later.
  return type != kLandRefType_ImageFull && type != kLandRefType_ZippedQap;
}

uint32_t CommonGameData::GetLogicType() { return Instance().m_GameData.m_nLogicType; }
void CommonGameData::SetLogicType(uint32_t type) { Instance().m_GameData.m_nLogicType = type; }
uint32_t CommonGameData::GetCurrentTeam() { return Instance().m_GameData.m_nCurrentTeam; }
void CommonGameData::SetCurrentTeam(uint32_t team) { Instance().m_GameData.m_nCurrentTeam = team; }
bool CommonGameData::GetFortsModeAlliancesSet() { return Instance().m_GameData.m_bFortsModeAlliancesSet != 0; }
void CommonGameData::SetFortsModeAlliances(bool bSet) { Instance().m_GameData.m_bFortsModeAlliancesSet = bSet ? 1 : 0; }
uint32_t CommonGameData::GetRuvaGameType() { return Instance().m_GameData.m_nRuvaGameType; }
uint32_t CommonGameData::GetCurrentCourse() { return Instance().m_GameData.m_nCurrentCourse; }
uint32_t CommonGameData::GetCurrentHole() { return Instance().m_GameData.m_nCurrentHole; }

uint32_t CommonGameData::GetCurrentHolePar() {
  // Checked here because the getters below go through Instance, which would stop at its assertion.
  if (!c_pTheInstance) return 0;
  const uint32_t course = GetCurrentCourse(), hole = GetCurrentHole();
  if (course >= kNumCourses || hole >= kNumHoleSlots) return 0;
  return c_pTheInstance->GetHolePar(course, hole);
}
uint32_t CommonGameData::GetFirstHole() { return Instance().m_GameData.m_nFirstHole; }
uint32_t CommonGameData::GetLastHole() { return Instance().m_GameData.m_nLastHole; }
int32_t CommonGameData::GetPreChallengeCourse() { return Instance().m_nPreChallengeCourse; }
int32_t CommonGameData::GetPreChallengeHole() { return Instance().m_nPreChallengeHole; }

CommonGameData::ObjectPlacement* CommonGameData::GetObjectPlacement(uint32_t i) {
  // Checked against the array's size, not the current count, so an entry can be filled before
  // SetNumObjectPlacements takes it in.
  ZYM_ASSERT(i < kMaxObjectPlacements);
  return &Instance().m_GameData.m_Placements[i];
}

void CommonGameData::SetObjectPlacement(uint32_t i, const ObjectPlacement* pPlacement) {
  ZYM_ASSERT(i < kMaxObjectPlacements && pPlacement != nullptr);
  Instance().m_GameData.m_Placements[i] = *pPlacement;
}

uint32_t CommonGameData::GetNumObjectPlacements() { return Instance().m_GameData.m_nNumPlacements; }

void CommonGameData::SetNumObjectPlacements(uint32_t count) {
  ZYM_ASSERT(count <= kMaxObjectPlacements);
  // Raising the count does not clear the entries it takes in; they hold whatever was written there
  // before.
  Instance().m_GameData.m_nNumPlacements = count;
}

const CommonGameData::CrateDrop* CommonGameData::GetCrateDrop(uint32_t i) {
  // Entries from GetNumCrateDrops on pass this check too but may be left over from an earlier
  // game.
  ZYM_ASSERT(i < kMaxCrateDrops);
  return &Instance().m_GameData.m_CrateDrops[i];
}

uint32_t CommonGameData::GetNumCrateDrops() { return Instance().m_GameData.m_nNumCrateDrops; }
XString CommonGameData::GetIntroText() { return Instance().m_GameData.m_IntroText; }
XString CommonGameData::GetBriefingText() { return Instance().m_GameData.m_BriefingText; }

XString CommonGameData::GetTipString(uint32_t i) {
  ZYM_ASSERT(i < kNumTipStrings);
  return Instance().m_GameData.m_RetryTips[i];
}

// ---- Derived queries ----------------------------------------------------

uint32_t CommonGameData::GetStartingWeapon() {
  const GameData& d = Instance().m_GameData;
  if (d.m_nLogicType != kLogicType_Golf) return 0;
  // Types 1 to 7 start with the ball, so hot seat (2) gives 13; career (0), like any value above
  // 7, gives 12.
  return d.m_nRuvaGameType >= 1 && d.m_nRuvaGameType <= 7 ? kWeaponGolfBall : kWeaponGolfMine;
}

bool CommonGameData::IsMultiplayerRuvaGame() {
  const GameData& d = Instance().m_GameData;
  if (d.m_nLogicType != kLogicType_Golf) return false;
  // Hot seat counts without a network match, while a tournament counts only when a match is
  // active.
  return g_Network->IsMatchActive() || d.m_nRuvaGameType == kRuvaGameType_HotSeat;
}

// The slot may hold a clone, so its pointer says nothing about the profile's list and the titles
// are compared instead. A result of 0 can also be a true match with the first team.
uint32_t CommonGameData::GetGameSlotPortraitID(uint32_t i) {
  const TeamData* pSlotTeam = Slot(i).m_pTeam.Get();
  if (!pSlotTeam) return 0;
  for (uint32_t position = 0;; ++position) {
    TeamData* pTeam = g_Profile->GetTeam(position);
    // The only end of the search without a match: null marks the end of the team list.
    if (!pTeam) return 0;
    // A team that is no golfer is passed over even when its title is the same.
    if (pTeam->GetGolfer() && SameTitle(pTeam->GetTitle(), pSlotTeam->GetTitle())) return position;
  }
}

TeamData* CommonGameData::PortraitTeam(uint32_t position) { return g_Profile->GetTeam(position); }

uint8_t CommonGameData::GetCurrentTeamUtility() {
  uint32_t team = GetCurrentTeam();
  // SetCurrentTeam takes any value, and one outside the slots would stop at the assertion in Slot.
  if (team >= kNumGameSlots) return kNoUtility;
  // The utility comes from the profile's team rather than the slot's, so it does not depend on the
  // teams of one game.
  TeamData* pTeam = PortraitTeam(GetGameSlotPortraitID(team));
  return pTeam ? pTeam->GetCurrentUtility() : kNoUtility;
}

void CommonGameData::SetCurrentTeamUtility(uint8_t utility) {
  uint32_t team = GetCurrentTeam();
  if (team >= kNumGameSlots) return;
  // Writes to the same profile team that GetCurrentTeamUtility reads, so the two have to find it
  // in the same way.
  if (TeamData* pTeam = PortraitTeam(GetGameSlotPortraitID(team))) pTeam->SetCurrentUtility(utility);
}

// ---- Catalogues -----------------------------------------------------------

void CommonGameData::SetupMissionMappings() {
  // Menu position 0 stands for script 1, position 29 for script 30. These defaults come before the
  // parser check, so the menus have valid numbers without a parser.
  for (uint32_t i = 0; i < kNumPuzzleMissions; ++i) m_PuzzleMissionMapping[i] = uint8_t(i + 1);
  for (uint32_t i = 0; i < kNumCampaignMissions; ++i) m_CampaignMissionMapping[i] = uint8_t(i + 1);
  for (uint32_t i = 0; i < kNumTimeAttackMissions; ++i) m_TimeAttackMissionMapping[i] = uint8_t(i + 1);
  for (uint32_t i = 0; i < kNumWarZoneMissions; ++i) m_WarZoneMissionMapping[i] = uint8_t(i + 1);

  ParserMan* pParser = ParserMan::c_pTheInstance;
  if (!pParser) return;
  // Lines beyond a table's size are dropped by the parser.
  pParser->SetTokenUint8("Puzzle", m_PuzzleMissionMapping, kNumPuzzleMissions);
  pParser->SetTokenUint8("Campaign", m_CampaignMissionMapping, kNumCampaignMissions);
  pParser->SetTokenUint8("TimeAttack", m_TimeAttackMissionMapping, kNumTimeAttackMissions);
  pParser->SetTokenUint8("WarZone", m_WarZoneMissionMapping, kNumWarZoneMissions);
  // Writes straight into the mapping tables; positions the file does not reach keep their default
  // numbers.
  pParser->ParseFile(kMissionMappingsFileId);
}

// The parser fills one array per token, so the values are gathered in local arrays and then spread
// over the records. Unlike the club tweaks, the arrays start empty: badges the file does not
// reach, or all of them without a parser, end up with empty texts and zeros.
void CommonGameData::SetupBadgeInfo() {
  XString names[kNumBadges];
  XString descriptions[kNumBadges];
  XString resources[kNumBadges];
  uint32_t luck[kNumBadges] = {};
  uint32_t shotVariations[kNumBadges] = {};

  if (ParserMan* pParser = ParserMan::c_pTheInstance) {
    pParser->SetTokenString("Name", names, kNumBadges);
    pParser->SetTokenString("Description", descriptions, kNumBadges);
    pParser->SetTokenString("Resource", resources, kNumBadges);
    pParser->SetTokenUint("Luck", luck, kNumBadges);
    pParser->SetTokenUint("ShotVariations", shotVariations, kNumBadges);
    pParser->ParseFile(kBadgesFileId);
  }

  for (uint32_t i = 0; i < kNumBadges; ++i) {
    BadgeInfo& badge = m_BadgeInfo[i];
    badge.m_Name = names[i];
    badge.m_Description = descriptions[i];
    badge.m_Resource = resources[i];
    badge.m_nLuck = luck[i];
    // A value of 45 becomes 30; 12 stays 12.
    badge.m_nShotVariations = shotVariations[i] > kMaxShotVariations ? kMaxShotVariations : shotVariations[i];
  }
}

// Works like SetupBadgeInfo, blank records included, but stores the durations without a cap.
void CommonGameData::SetupWatchInfo() {
  XString names[kNumWatches];
  XString descriptions[kNumWatches];
  XString resources[kNumWatches];
  uint32_t durations[kNumWatches] = {};

  if (ParserMan* pParser = ParserMan::c_pTheInstance) {
    pParser->SetTokenString("Name", names, kNumWatches);
    pParser->SetTokenString("Description", descriptions, kNumWatches);
    pParser->SetTokenString("Resource", resources, kNumWatches);
    pParser->SetTokenUint("Duration", durations, kNumWatches);
    pParser->ParseFile(kWatchesFileId);
  }

  for (uint32_t i = 0; i < kNumWatches; ++i) {
    WatchInfo& watch = m_WatchInfo[i];
    watch.m_Name = names[i];
    watch.m_Description = descriptions[i];
    watch.m_Resource = resources[i];
    watch.m_nDuration = durations[i];
  }
}

const CommonGameData::BadgeInfo& CommonGameData::GetBadgeInfo(uint32_t i) const {
  ZYM_ASSERT(i < kNumBadges);
  return m_BadgeInfo[i];
}

const CommonGameData::WatchInfo& CommonGameData::GetWatchInfo(uint32_t i) const {
  ZYM_ASSERT(i < kNumWatches);
  return m_WatchInfo[i];
}

XString CommonGameData::LocalText(const XString& key) { return g_FrontEnd->GetText(key.c_str()); }

XString CommonGameData::DisplayTitle(const StringName* pTitle) {
  if (!pTitle) return XString();
  // A title that is not translatable is no text key, so it is shown as it is rather than looked
  // up.
  return pTitle->GetTranslatable() ? LocalText(pTitle->GetName()) : pTitle->GetName();
}
