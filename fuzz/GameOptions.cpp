// The gameplay tunables file "GameOptions.txt" as the game reads it: the
// input is the file's text in the packed text data, and GameOptions::Reset
// sets the defaults, registers its tokens and parses the file over them.
// Whatever the text, every tunable reads back through its getter (the
// second-valued ones converted to milliseconds) and no token is left over.
#include "core/GameOptions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "XBase/ZymPtr.h"
#include "core/ParserMan.h"

namespace GameOptionsFuzz {

namespace {

// Reads every tunable the way the game does; the sum only keeps the reads.
float ReadAll() {
  float sum = 0.0f;
  for (const ExplosionTweaks* p : {GameOptions::GetBarrelExplosionTweaks(), GameOptions::GetCrateExplosionTweaks(),
                                   GameOptions::GetPlobExplosionTweaks()})
    sum += p->m_fOuterDamageRadius + p->m_fInnerDamageRadius + p->m_fMaxDamage + p->m_fMinDamage +
           p->m_fOuterPushRadius + p->m_fInnerPushRadius + p->m_fMaxPush + p->m_fMinPush + p->m_fLandscapeCutRadius;
  for (uint32_t i = 0; i < GameOptions::kNumCameraZooms; ++i) sum += GameOptions::GetCameraZoom(i);
  for (uint32_t i = 0; i < GameOptions::kNumWeapons; ++i) sum += GameOptions::GetWeaponUtilChanceModifier(i);
  sum += float(GameOptions::GetFlameLandBurnTime()) + float(GameOptions::GetArmageddonMeteorDelay());
  sum += GameOptions::GetSentryGunFiringError() + GameOptions::GetSentryGunTrackingSpeed();
  sum += float(GameOptions::GetNumFireFromCrates() + GameOptions::GetNumFireFromBarrels() +
               GameOptions::GetLifeFireFromCrates() + GameOptions::GetLifeFireFromBarrels());
  return sum;
}

}  // namespace

int TestOneInput(const uint8_t* pData, size_t size) {
  Fuzz::StartGameUnitsOnce();
  if (size > 0x10000) return 0;
  static ParserMan* s_pParser = [] {
    ParserMan* p = ZymCreate<ParserMan>();
    p->AddRef();
    return p;
  }();
  const std::string text(reinterpret_cast<const char*>(pData), size);
  const std::string packed = Fuzz::PackTexts(uint32_t(GameOptions::kFileId) + 1, [&](uint32_t id) {
    return id == uint32_t(GameOptions::kFileId) ? text : std::string();
  });
  s_pParser->CleanUp();
  if (s_pParser->LoadConcatBuffer(reinterpret_cast<const uint8_t*>(packed.data()), uint32_t(packed.size())) < 0)
    std::abort();
  const uint32_t matched = s_pParser->GetMatchedLineCount();
  GameOptions::Reset();
  // Taken: a line set one of the tunables.
  Fuzz::CountTaken(s_pParser->GetMatchedLineCount() != matched);
  if (s_pParser->GetTokenCount() != 0) std::abort();
  volatile float sum = ReadAll();
  (void)sum;
  return 0;
}

}  // namespace GameOptionsFuzz

ZYM_FUZZ_TARGET(GameOptions, GameOptionsFuzz::TestOneInput, nullptr);
