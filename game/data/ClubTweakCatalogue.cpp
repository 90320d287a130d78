/*
 * Fills the 20 club records from the text data and hands them out by kind and number. The parser
 * fills one flat array per token, so loading copies each record field into an array, lets the
 * parser write over it, then copies everything back. Lookups work without a successful load too,
 * since the records start with neutral values.
 */
#include "data/ClubTweakCatalogue.h"

#include "XBase/ZymBase.h"
#include "core/ParserMan.h"

void ClubTweakCatalogue::LoadRuvaTweaksModifiers() {
  ParserMan* pParser = ParserMan::c_pTheInstance;
  const int32_t id = ParserMan::GetFileID("Clubs.txt");
  if (!pParser || id < 0 || !pParser->IsFileLoaded(id)) return;

  constexpr uint32_t n = kNumClubTweaks;
  uint32_t clubTypes[n] = {};
  XString names[n];
  // These arrays start uninitialised and rely on the loop below to seed every element; a field
  // added without a seed would put garbage into records the file does not reach.
  float maxPower[n], powerUpRate[n], powerUpAccel[n], hudRange[n];
  uint8_t overdrive[n], fluff[n], statMaxPower[n], statPowerUpRate[n], statDifficulty[n];
  // Entries the file does not reach copy the records' own values back.
  for (uint32_t i = 0; i < n; ++i) {
    const ClubTweakModifiers& r = m_ClubTweakModifiers[i];
    names[i] = r.m_Name;
    maxPower[i] = r.m_ModMaxPower;
    powerUpRate[i] = r.m_ModPowerUpRate;
    powerUpAccel[i] = r.m_ModPowerUpRateAccel;
    hudRange[i] = r.m_ModHUDRange;
    overdrive[i] = r.m_ModShotOverdrive;
    fluff[i] = r.m_ModShotFluff;
    statMaxPower[i] = r.m_StatMaxPower;
    statPowerUpRate[i] = r.m_StatPowerUpRate;
    statDifficulty[i] = r.m_StatShotDifficulty;
  }

  // The club kind is read but not kept: a record's kind follows from its
  // position.
  pParser->SetTokenUint("ClubType", clubTypes, n);
  pParser->SetTokenString("Name", names, n);
  pParser->SetTokenFloat("ModMaxPower", maxPower, n);
  pParser->SetTokenFloat("ModPowerUpRate", powerUpRate, n);
  pParser->SetTokenFloat("ModPowerUpRateAccel", powerUpAccel, n);
  pParser->SetTokenFloat("ModHUDRange", hudRange, n);
  pParser->SetTokenUint8("ModShotOverdrive", overdrive, n);
  pParser->SetTokenUint8("ModShotFluff", fluff, n);
  pParser->SetTokenUint8("StatMaxPower", statMaxPower, n);
  pParser->SetTokenUint8("StatPowerUpRate", statPowerUpRate, n);
  pParser->SetTokenUint8("StatShotDifficulty", statDifficulty, n);
  // The parser writes into the local arrays here, so the tokens have to be registered first.
  pParser->ParseFile(id);

  for (uint32_t i = 0; i < n; ++i) {
    ClubTweakModifiers& r = m_ClubTweakModifiers[i];
    r.m_Name = names[i];
    r.m_ModMaxPower = maxPower[i];
    r.m_ModPowerUpRate = powerUpRate[i];
    r.m_ModPowerUpRateAccel = powerUpAccel[i];
    r.m_ModHUDRange = hudRange[i];
    r.m_ModShotOverdrive = overdrive[i];
    r.m_ModShotFluff = fluff[i];
    r.m_StatMaxPower = statMaxPower[i];
    r.m_StatPowerUpRate = statPowerUpRate[i];
    r.m_StatShotDifficulty = statDifficulty[i];
  }
}

const ClubTweakCatalogue::ClubTweakModifiers& ClubTweakCatalogue::GetClubTweakModifiers(uint32_t kind,
                                                                                        uint32_t number) const {
  // Both limits matter: kind 0 with number 5 would otherwise give index 5, the first iron.
  ZYM_ASSERT(kind < kNumClubKinds && number < kClubsPerKind);
  // Wedge (kind 2) number 3 is record 2 × 5 + 3 = 13.
  return m_ClubTweakModifiers[kind * kClubsPerKind + number];
}
