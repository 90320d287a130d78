/*
 * Turns two reward scripts into tables whose prizes and weapon requirements carry numeric ids. For
 * each table Initialise runs the same sequence: ResetTable empties it, ScriptMan fills it with
 * texts, and ResolveTable looks those texts up in the two name tables here. The order matters,
 * because ResolveTable builds on the zero counts and -1 ids that ResetTable leaves. The pop-up
 * handling shares no data with the tables and reaches the alert stack only through the two
 * function pointers given to SetAlertStack.
 */
#include "data/WarZoneRewardsProgress.h"

#include <cstring>

#include "data/ScriptMan.h"

REWARD_REQUIREMENT WarZoneRewardsProgress::m_PvpReward[kMaxRewards];
REWARD_REQUIREMENT WarZoneRewardsProgress::m_WeaponReward[kMaxRewards];
bool WarZoneRewardsProgress::m_bRewardPopUpOnScreen = false;
bool WarZoneRewardsProgress::m_bInitialised = false;
WarZoneRewardsProgress::AlertAnswerFn WarZoneRewardsProgress::m_pfnAlertAnswer = nullptr;
WarZoneRewardsProgress::AlertHideFn WarZoneRewardsProgress::m_pfnAlertHide = nullptr;

namespace {

// One row of a lookup table. The tables are declared with fixed sizes from the header, so a row
// added or removed needs its count changed too: a count larger than the list would leave rows with
// a null name, which the strcmp in FindIn cannot take.
struct NamedId {
  const char* m_pName;
  int32_t m_nId;
};

// Prize texts of the reward scripts and the shop items they give.
const NamedId kPrizeNames[WarZoneRewardsProgress::kNumPrizeNames] = {
    {"kShopItem_Title1", 296},
    {"kShopItem_Title2", 297},
    {"kShopItem_Title3", 298},
    {"kShopItem_Title4", 299},
    {"kShopItem_Title5", 300},
    {"kShopItem_Title6", 301},
    {"kShopItem_Title7", 302},
    {"kShopItem_Title8", 303},
    {"kShopItem_Title9", 304},
    {"kShopItem_Title10", 305},
    {"kShopItem_Title11", 306},
    {"kShopItem_Title12", 307},
    {"kShopItem_Title13", 308},
    {"kShopItem_Title14", 309},
    {"kShopItem_Title15", 310},
    {"kShopItem_Title16", 311},
    {"kShopItem_Title17", 312},
    {"kShopItem_Title18", 313},
    {"kShopItem_Title19", 314},
    {"kShopItem_Title20", 315},
    {"kShopItem_Title21", 316},
    {"kShopItem_Title22", 317},
    {"kShopItem_Title23", 318},
    {"kShopItem_Title24", 319},
    {"kShopItem_Title25", 320},
    {"kShopItem_Title26", 321},
    {"kShopItem_Title27", 322},
    {"kShopItem_Title28", 323},
    {"kShopItem_Title29", 324},
    {"kShopItem_Title30", 325},
    {"kShopItem_Title31", 326},
    {"kShopItem_Title32", 327},
    {"kShopItem_Title33", 328},
    {"kShopItem_Title34", 329},
    {"kShopItem_Title35", 330},
    {"kShopItem_Title36", 331},
    {"kShopItem_Title37", 332},
    {"kShopItem_Title38", 333},
    {"kShopItem_Title39", 334},
    {"kShopItem_Title40", 335},
    {"kShopItem_HatDarkDevilHorns", 53},
    {"kShopItem_HatDarkGladiator", 57},
    {"kShopItem_HatDarkPredator", 69},
    {"kShopItem_HatDarkTurkCrusader", 79},
    {"kShopItem_HatDarkWizard", 81},
    {"kShopItem_HatLightCrusader", 51},
    {"kShopItem_HatLightHalo", 59},
    {"kShopItem_HatLightRomanSoldier", 71},
    {"kShopItem_HatLightSciFiCaptain", 73},
    {"kShopItem_HatLightWizard", 83},
    {"kShopItem_HatGrandMaster", 85},
    {"kShopItem_CustomHud0", 336},
    {"kShopItem_CustomHud1", 337},
    {"kShopItem_CustomHud2", 338},
    {"kShopItem_CustomHud3", 339},
    {"kShopItem_CustomHud4", 340},
    {"kShopItem_CustomHud5", 341},
    {"kShopItem_CustomHud6", 342},
    {"kShopItem_SpeechCourtroom", 139},
    {"kShopItem_SpeechNewsReader", 168},
    {"kShopItem_SpeechL33t", 165},
    {"kShopItem_SpeechAdvertising", 126},
    {"kShopItem_SpeechPoorRapper", 171},
    {"kShopItem_SpeechSurferBabe", 186},
    {"kShopItem_SpeechCricket", 140},
    {"kShopItem_SpeechSpaceMonk", 181},
    {"kShopItem_SpeechLightside", 166},
    {"kShopItem_SpeechDarkside", 143},
};

// Weapon names of weapon requirements and their weapon ids (the golf mine
// and golf ball, 12 and 13, cannot be required).
const NamedId kWeaponNames[WarZoneRewardsProgress::kNumWeaponNames] = {
    {"kBazooka", 0},
    {"kHomingMissile", 1},
    {"kGrenade", 2},
    {"kClusterBomb", 3},
    {"kBananaBomb", 4},
    {"kDynamite", 5},
    {"kAirStrike", 6},
    {"kShotgun", 7},
    {"kUzi", 8},
    {"kFirePunch", 9},
    {"kDragonBall", 10},
    {"kProd", 11},
    {"kBlowTorch", 14},
    {"kMine", 15},
    {"kSheep", 16},
    {"kKamikaze", 17},
    {"kConcreteDonkey", 18},
    {"kBunkerBuster", 19},
    {"kHolyHandGrenade", 20},
    {"kGasPump", 21},
    {"kTermite", 22},
    {"kFerret", 23},
    {"kSuperBunkerBuster", 24},
    {"kGasStrike", 25},
    {"kTotem", 26},
    {"kMarkedForDeath", 27},
    {"kSentryGun", 30},
    {"kBaseballBat", 31},
    {"kSuperSheep", 32},
    {"kPetrolBomb", 33},
    {"kBuffaloOfLies", 34},
    {"kArmageddon", 35},
    {"kNapalmStrike", 36},
    {"kElectromagnet", 37},
    {"kNinjaRope", 38},
    {"kGirder", 39},
    {"kJetPack", 40},
    {"kTeleport", 41},
    {"kSkipGo", 42},
    {"kSurrender", 43},
    {"kPneumaticDrill", 44},
    {"kParachute", 45},
    {"kLightningStrike", 46},
    {"kBridgeKit", 47},
    {"kEmergencyTeleport", 48},
    {"kEarthquake", 28},
    {"kInvisibility", 49},
    {"kSteal", 29},
};

// Searches from the front for an exact, case-sensitive match, so the rows need no particular
// order. "kMine" in the weapon table gives 15, while "kmine" gives -1. Failure has to be negative
// because 0 is a real id, that of "kBazooka".
int32_t FindIn(const NamedId* pTable, uint32_t count, const XString& name) {
  const char* pText = name.c_str();
  // A string without a buffer counts as not found; strcmp needs a real pointer.
  if (!pText) return -1;
  for (uint32_t i = 0; i < count; ++i)
    if (std::strcmp(pTable[i].m_pName, pText) == 0) return pTable[i].m_nId;
  return -1;
}

// Without a ScriptMan the table stays as ResetTable left it, and ResolveTable then stops at the
// first record.
void ParseRewards(const char* pName, REWARD_REQUIREMENT* pTable) {
  if (ScriptMan::c_pTheInstance)
    ScriptMan::c_pTheInstance->LoadRewardScript(pName, pTable, WarZoneRewardsProgress::kMaxRewards);
  WarZoneRewardsProgress::ResolveTable(pTable);
}

}  // namespace

// Setting the type to 0 is enough to empty a requirement, since ResolveTable ends a list at the
// first type 0. The other requirement members and m_fProgress keep their values; ResetForTests
// clears those separately.
void WarZoneRewardsProgress::ResetTable(REWARD_REQUIREMENT* pTable) {
  for (uint32_t r = 0; r < kMaxRewards; ++r) {
    REWARD_REQUIREMENT& reward = pTable[r];
    for (uint32_t j = 0; j < REWARD_REQUIREMENT::kMaxRequirements; ++j) reward.m_Requirements[j].m_nType = 0;
    reward.m_nRequirementCount = 0;
    reward.m_Name = XString();
    for (uint32_t p = 0; p < REWARD_REQUIREMENT::kMaxPrizes; ++p) {
      reward.m_Prizes[p] = XString();
      // Marks the prize as unresolved; ResolveTable overwrites it only when the prize text is
      // known.
      reward.m_nPrizeIds[p] = -1;
    }
  }
}

// Expects a table that was reset before the script was read and has not been resolved since: the
// requirement count is incremented, not assigned, so a second pass over a record with 2
// requirements would leave it at 4.
void WarZoneRewardsProgress::ResolveTable(REWARD_REQUIREMENT* pTable) {
  // The records in use are contiguous from index 0. The first one without a requirement ends the
  // table, even if later records are filled.
  for (uint32_t r = 0; r < kMaxRewards && pTable[r].m_Requirements[0].m_nType != 0; ++r) {
    REWARD_REQUIREMENT& reward = pTable[r];
    for (uint32_t p = 0; p < REWARD_REQUIREMENT::kMaxPrizes; ++p) {
      // Prize slots may have gaps, so an empty one is skipped and the loop goes on, unlike the
      // requirement list below, which ends at its first unused entry.
      if (reward.m_Prizes[p].IsEmpty()) continue;
      int32_t id = FindPrizeId(reward.m_Prizes[p]);
      if (id >= 0) reward.m_nPrizeIds[p] = id;
    }
    for (uint32_t j = 0; j < REWARD_REQUIREMENT::kMaxRequirements && reward.m_Requirements[j].m_nType != 0; ++j) {
      // Counts requirements of every type, before the filter below. Types 1, 2, 0 in a record give
      // a count of 2, though only the first has its weapon looked up.
      ++reward.m_nRequirementCount;
      REWARD_REQUIREMENT::Requirement& req = reward.m_Requirements[j];
      // Only requirements of type 1 name a weapon in m_Subset.
      if (req.m_nType != 1) continue;
      int32_t id = FindWeaponId(req.m_Subset);
      // An unknown weapon name leaves m_nSubsetId as it was. The test must include 0, or
      // "kBazooka" would never be resolved.
      if (id >= 0) req.m_nSubsetId = uint32_t(id);
    }
  }
}

// ScriptMan has to exist before the first call. The flag is set at the end whether or not a script
// was read, so tables left empty by an early call stay empty until ResetForTests clears the flag.
void WarZoneRewardsProgress::Initialise() {
  if (m_bInitialised) return;
  ResetTable(m_PvpReward);
  ParseRewards("PvpRewards.txt", m_PvpReward);
  ResetTable(m_WeaponReward);
  ParseRewards("WeaponRewards.txt", m_WeaponReward);
  m_bInitialised = true;
}

XString WarZoneRewardsProgress::GetPvpRewardName(uint32_t i) {
  // The index is unsigned, so a negative value passed by a caller becomes a large one and also
  // gets the empty name.
  return i < kMaxRewards ? m_PvpReward[i].m_Name : XString();
}

XString WarZoneRewardsProgress::GetWeaponRewardName(uint32_t i) {
  return i < kMaxRewards ? m_WeaponReward[i].m_Name : XString();
}

float WarZoneRewardsProgress::GetPvpRewardProgress(uint32_t i) {
  return i < kMaxRewards ? m_PvpReward[i].m_fProgress : 0.0f;
}

float WarZoneRewardsProgress::GetWeaponRewardProgress(uint32_t i) {
  return i < kMaxRewards ? m_WeaponReward[i].m_fProgress : 0.0f;
}

// Polls the alert rather than being called back. Any answer but 1 or 2 leaves both the alert and
// the flag alone, so the call can be repeated until one of them arrives.
void WarZoneRewardsProgress::HandlePopUp() {
  if (!m_pfnAlertAnswer) return;
  int32_t answer = m_pfnAlertAnswer(kPopUpId);
  if (answer == 1 || answer == 2) {
    // The hide function is optional; the flag is cleared without it as well.
    if (m_pfnAlertHide) m_pfnAlertHide(kPopUpId);
    m_bRewardPopUpOnScreen = false;
  }
}

// Either pointer may be null: HandlePopUp does nothing without the first and skips the removal
// without the second.
void WarZoneRewardsProgress::SetAlertStack(AlertAnswerFn pfnAnswer, AlertHideFn pfnHide) {
  m_pfnAlertAnswer = pfnAnswer;
  m_pfnAlertHide = pfnHide;
}

int32_t WarZoneRewardsProgress::FindPrizeId(const XString& name) { return FindIn(kPrizeNames, kNumPrizeNames, name); }

int32_t WarZoneRewardsProgress::FindWeaponId(const XString& name) {
  return FindIn(kWeaponNames, kNumWeaponNames, name);
}

void WarZoneRewardsProgress::ResetForTests() {
  ResetTable(m_PvpReward);
  ResetTable(m_WeaponReward);
  // ResetTable leaves the progress and the remaining requirement members alone, so they are put
  // back here for both tables. The alert functions stay set.
  for (uint32_t r = 0; r < kMaxRewards; ++r) {
    for (REWARD_REQUIREMENT* p : {&m_PvpReward[r], &m_WeaponReward[r]}) {
      p->m_fProgress = 0.0f;
      for (auto& req : p->m_Requirements) req = REWARD_REQUIREMENT::Requirement();
    }
  }
  m_bRewardPopUpOnScreen = false;
  m_bInitialised = false;
}
