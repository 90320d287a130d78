/*
 * Fills the records of the four clubs in layers: a built-in table, the tweak file when it is
 * loaded, then the catalogue modifiers for the clubs a team chose. The modifiers multiply the
 * stored values in place, so the records have to be refilled before they are applied, which
 * ApplyRuvaTeamModifiers does. The tunables are read in the same file pass, but the refill does
 * not reset them; Initialise does that first. Each reload also rewrites the aim angles and zoom
 * levels, which the accessors below then serve from the same arrays.
 */
#include "golf/RuvaClubs.h"

#include "XBase/XString.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymBase.h"
#include "base/PlobsVAZUnit.h"
#include "core/ParserMan.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"

RuvaClubs* RuvaClubs::c_pTheInstance = nullptr;

namespace {

// The values each club takes before "Ruva.txt" is read, and its meter's
// layout and name.
struct ClubDefaults {
  const char* pKeyPrefix;
  float maxAim, minAim, scaler;
  float lies[ClubMeterInfo::kNumLies];
  float minPower;
  uint32_t segmentsA, segmentsB;
  const char* pMeterName;
};

// Rows are indexed by club number, so their order must match kClubDriver to kClubPutter. The five
// lie factors in a row follow the order of kLieKeys.
const ClubDefaults kClubDefaults[RuvaClubs::kNumClubs] = {
    {"Driver", 45.0f, 0.0f, 1.0f, {1.0f, 1.0f, 0.3f, 0.3f, 1.0f}, 0.5f, 40, 40, "Driver"},
    {"Iron", 85.0f, 0.0f, 0.8f, {1.0f, 1.0f, 0.6f, 1.0f, 1.0f}, 0.3f, 20, 55, "Iron"},
    {"SandWedge", 85.0f, 20.0f, 0.5f, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, 0.1f, 10, 75, "Wedge"},
    {"Putter", 0.0f, 0.0f, 0.4f, {0.8f, 1.0f, 0.3f, 0.3f, 1.0f}, 0.01f, 15, 15, "Putter"},
};

// Joined to a club's key prefix to form a file key: "Iron" and "RoughScaler" give
// "IronRoughScaler". The position here is also the index into m_fLieScalers, so reordering this
// list would send file values to the wrong lie.
const char* const kLieKeys[ClubMeterInfo::kNumLies] = {"FairwayScaler", "GreenScaler", "RoughScaler", "SandScaler",
                                                       "StoneScaler"};

// The starting speed and rise factor are the same for every club and have no key in the tweak
// file; only the team's modifiers make them differ.
constexpr float kDefaultPowerUpSpeed = 0.013f;
constexpr float kDefaultRiseFactor = 1.0025f;
constexpr float kPowerUpRateBoost = 1.1f;
const uint32_t kZoomLevels[RuvaClubs::kNumClubs] = {2, 1, 0, 0};

const char* const kClubTextIds[RuvaClubs::kNumClubs] = {"Text.Driver", "Text.Iron", "Text.SandWedge", "Text.Putter"};
const char* const kUtilityTextIds[RuvaClubs::kNumRuvaUtilities] = {
    "TEXT.Watch", "TEXT.BlastShot", "TEXT.Parachute", "TEXT.ReverseGravity", "TEXT.HeavyBall", "TEXT.RubberBall"};

}  // namespace

void RuvaClubs::Initialise() {
  InitTunables();
  ApplyRuvaTeamModifiers(0);
}

// Assigns rather than scales, which wipes out what an earlier ApplyClubModifiers did to the power
// scaler, the power-up speed and the rise factor.
void RuvaClubs::SetClubDefaults() {
  for (uint32_t c = 0; c < kNumClubs; ++c) {
    const ClubDefaults& d = kClubDefaults[c];
    ClubRecord& club = m_Clubs[c];
    club.m_fMaxAimAngle = d.maxAim;
    club.m_fMinAimAngle = d.minAim;
    club.m_fShotPowerScaler = d.scaler;
    club.m_fMinPower = d.minPower;
    for (uint32_t l = 0; l < ClubMeterInfo::kNumLies; ++l) club.m_Meter.m_fLieScalers[l] = d.lies[l];
    club.m_Meter.m_fPowerUpSpeed = kDefaultPowerUpSpeed;
    club.m_Meter.m_fRiseFactor = kDefaultRiseFactor;
    club.m_Meter.SetSegmentsBlank(d.segmentsA, d.segmentsB);
    club.m_Meter.Print(d.pMeterName);
  }
}

// Hands the parser the address of each field under its key, so it must run before ParseFile. The
// keys are part of the file format: "UtilityHeavyBallAirResistence" has to keep its spelling or
// existing files stop matching.
void RuvaClubs::RegisterTweakTokens(ParserMan* p) {
  p->SetTokenFloat("DriverOffTee", &m_Tunables.m_fDriverOffTee, 1);
  XString key;
  for (uint32_t c = 0; c < kNumClubs; ++c) {
    const char* pPrefix = kClubDefaults[c].pKeyPrefix;
    ClubRecord& club = m_Clubs[c];
    key.PrintF("%sMaxAimAngle", pPrefix);
    p->SetTokenFloat(key.c_str(), &club.m_fMaxAimAngle, 1);
    key.PrintF("%sMinAimAngle", pPrefix);
    p->SetTokenFloat(key.c_str(), &club.m_fMinAimAngle, 1);
    key.PrintF("%sShotPowerScaler", pPrefix);
    p->SetTokenFloat(key.c_str(), &club.m_fShotPowerScaler, 1);
    for (uint32_t l = 0; l < ClubMeterInfo::kNumLies; ++l) {
      key.PrintF("%s%s", pPrefix, kLieKeys[l]);
      p->SetTokenFloat(key.c_str(), &club.m_Meter.m_fLieScalers[l], 1);
    }
    key.PrintF("%sMinPower", pPrefix);
    p->SetTokenFloat(key.c_str(), &club.m_fMinPower, 1);
  }
  Tunables& t = m_Tunables;
  p->SetTokenFloat("AftertouchMaxQuadrants", &t.m_fAftertouchMaxQuadrants, 1);
  p->SetTokenFloat("AftertouchMaxForce", &t.m_fAftertouchMaxForce, 1);
  p->SetTokenFloat("UtilityReverseGravity", &t.m_fUtilityReverseGravity, 1);
  p->SetTokenFloat("UtilityHeavyBall", &t.m_fUtilityHeavyBall, 1);
  p->SetTokenFloat("UtilityHeavyBallAirResistence", &t.m_fUtilityHeavyBallAirResistence, 1);
  p->SetTokenFloat("UtilityParachuteGravity", &t.m_fUtilityParachuteGravity, 1);
  p->SetTokenFloat("UtilityParachuteAirResistence", &t.m_fUtilityParachuteAirResistence, 1);
  p->SetTokenFloat("UtilityParachuteRestitution", &t.m_fUtilityParachuteRestitution, 1);
  p->SetTokenFloat("UtilityParachuteAftertouch", &t.m_fUtilityParachuteAftertouch, 1);
  p->SetTokenFloat("UtilityWatchAftertouch", &t.m_fUtilityWatchAftertouch, 1);
  p->SetTokenFloat("UtilityRubberBallRestitution", &t.m_fUtilityRubberBallRestitution, 1);
  p->SetTokenFloat("UtilityBlastShotPower", &t.m_fUtilityBlastShotPower, 1);
  p->SetTokenFloat("UtilityBlastShotAngle", &t.m_fUtilityBlastShotAngle, 1);
  p->SetTokenFloat("UtilityTimeWatch", &t.m_fUtilityTimeWatch, 1);
  p->SetTokenUint("UtilityShotsBlastShot", &t.m_uUtilityShotsBlastShot, 1);
  p->SetTokenFloat("UtilityTimeParachute", &t.m_fUtilityTimeParachute, 1);
  p->SetTokenFloat("UtilityTimeReverseGravity", &t.m_fUtilityTimeReverseGravity, 1);
  p->SetTokenFloat("UtilityTimeHeavyBall", &t.m_fUtilityTimeHeavyBall, 1);
  p->SetTokenFloat("UtilityTimeRubberBall", &t.m_fUtilityTimeRubberBall, 1);
}

void RuvaClubs::LoadRuvaTweaksDefault() {
  SetClubDefaults();
  ParserMan* pParser = ParserMan::c_pTheInstance;
  // Without a parser or a loaded file the built-in club values stand, and the tunables keep
  // whatever they held before.
  if (pParser && pParser->IsFileLoaded(kTweakFileId)) {
    RegisterTweakTokens(pParser);
    pParser->ParseFile(kTweakFileId);
  }
  for (uint32_t c = 0; c < kNumClubs; ++c) {
    const ClubRecord& club = m_Clubs[c];
    // Worked out after parsing so that ranges from the file count. With the built-in values the
    // iron starts at 0 + 85 * 0.5 = 42.5 degrees and the sand wedge at 20 + 65 * 0.5 = 52.5. An
    // angle stored earlier by SetClubAimAngle is lost here.
    m_fClubAimAngles[c] = club.m_fMinAimAngle + (club.m_fMaxAimAngle - club.m_fMinAimAngle) * 0.5f;
    m_uClubZoomLevels[c] = kZoomLevels[c];
  }
}

void RuvaClubs::ApplyRuvaTeamModifiers(uint32_t slot) {
  LoadRuvaTweaksDefault();
  ApplyClubModifiers(slot);
}

// Works on freshly loaded records. With no game data, a slot out of range or no team in the slot
// it returns early, and the clubs keep their unmodified values.
void RuvaClubs::ApplyClubModifiers(uint32_t slot) {
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pData || slot >= CommonGameData::kNumGameSlots) return;
  const TeamData* pTeam = CommonGameData::GetGameSlotTeam(slot);
  if (!pTeam) return;
  // Listed in club number order, because k indexes both this array and m_Clubs.
  const uint32_t choices[kNumClubs] = {pTeam->GetDriver(), pTeam->GetIron(), pTeam->GetWedge(), pTeam->GetPutter()};
  for (uint32_t k = 0; k < kNumClubs; ++k) {
    uint32_t choice = choices[k];
    if (choice >= ClubTweakCatalogue::kClubsPerKind) {
      g_PlobsVAZ_LogContext.Warning().PrintF(
          "RuvaClubs: the team of game slot %u chose club %u of kind %u; club 0 is used\n", slot, choice, k);
      choice = 0;
    }
    // The catalogue is one flat array grouped by kind. With five clubs per kind, iron choice 3 is
    // entry 5 * 1 + 3 = 8.
    const uint32_t entry = ClubTweakCatalogue::kClubsPerKind * k + choice;
    const ClubTweakCatalogue::ClubTweakModifiers& e = pData->m_ClubTweakModifiers[entry];
    ClubRecord& club = m_Clubs[k];
    club.m_fShotPowerScaler = club.m_fShotPowerScaler * e.m_ModMaxPower;
    // The boost applies whichever club was chosen: a modifier of 1 turns the default 0.013 into
    // 0.0143.
    club.m_Meter.m_fPowerUpSpeed = kPowerUpRateBoost * e.m_ModPowerUpRate * club.m_Meter.m_fPowerUpSpeed;
    club.m_Meter.m_fRiseFactor = club.m_Meter.m_fRiseFactor * e.m_ModPowerUpRateAccel;
    club.m_Meter.m_fFlagRange = e.m_ModHUDRange;
    // Skins of catalogue clubs count from 1, so entry 8 gets skin 9.
    club.m_Meter.m_uSkin = static_cast<uint8_t>(entry + 1);
    // No modifier touches the aim range, so these limits act on what the tweak file supplied and
    // hold it within 0 to 90 degrees.
    if (club.m_fMinAimAngle < 0.0f) club.m_fMinAimAngle = 0.0f;
    if (club.m_fMaxAimAngle > 90.0f) club.m_fMaxAimAngle = 90.0f;
    club.m_Meter.SetSegmentsOverdrive(e.m_ModShotOverdrive, e.m_ModShotFluff);
  }
}

const char* RuvaClubs::GetClubTextID(uint32_t club) { return club < kNumClubs ? kClubTextIds[club] : nullptr; }

// Unlike GetClubTextID this has no null answer; the caller must pass a kind below
// kNumRuvaUtilities.
const char* RuvaClubs::GetRuvaUtilityTextID(uint32_t kind) {
  ZYM_ASSERT(kind < kNumRuvaUtilities);
  return kUtilityTextIds[kind];
}

void RuvaClubs::SetCurrentClub(uint32_t club) {
  // The bound is inclusive because kClubNone is a valid value here, meaning an empty hand.
  ZYM_ASSERT(club <= kClubNone);
  m_uCurrentClub = club;
}

ClubRecord& RuvaClubs::GetClub(uint32_t club) {
  ZYM_ASSERT(club < kNumClubs);
  return m_Clubs[club];
}

ClubRecord* RuvaClubs::GetCurrentClubRecord() {
  // kClubNone equals kNumClubs, so the range test alone turns an empty hand into null.
  return m_uCurrentClub < kNumClubs ? &m_Clubs[m_uCurrentClub] : nullptr;
}

float RuvaClubs::GetClubAimAngle(uint32_t club) const {
  ZYM_ASSERT(club < kNumClubs);
  return m_fClubAimAngles[club];
}

// Stores the angle as given, without holding it to the club's aim range; a caller that needs the
// limits applies them first.
void RuvaClubs::SetClubAimAngle(uint32_t club, float degrees) {
  ZYM_ASSERT(club < kNumClubs);
  m_fClubAimAngles[club] = degrees;
}

uint32_t RuvaClubs::GetClubZoomLevel(uint32_t club) const {
  ZYM_ASSERT(club < kNumClubs);
  return m_uClubZoomLevels[club];
}
