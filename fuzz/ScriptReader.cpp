// Fuzz target of the script reader: any bytes read as a scheme script, a
// team script, an object script and a reward script, with guards after the
// arrays the readers fill.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzSupport.h"
#include "XBase/ZymPtr.h"
#include "core/ParserMan.h"
#include "data/ScriptMan.h"

namespace ScriptReaderFuzz {

namespace {

constexpr uint32_t kGuard = 0xC0FFEE11u;

struct GuardedRewards {
  REWARD_REQUIREMENT rewards[ScriptMan::kMaxRewards];
  uint32_t guard = kGuard;
};

struct GuardedGameData {
  CommonGameData::GameData data;
  uint32_t guard = kGuard;
};

}  // namespace

int TestOneInput(const uint8_t* data, size_t size) {
  Fuzz::StartGameUnitsOnce();
  if (size > ScriptMan::kBufferSize) return 0;
  const char* pText = reinterpret_cast<const char*>(data);
  ZymPtr<ParserMan> pParser(ZymCreate<ParserMan>());
  ZymPtr<ScriptMan> pScripts(ZymCreate<ScriptMan>());

  ZymPtr<SchemeData> pScheme(ZymCreate<SchemeData>());
  pScripts->SetupSchemeTokens(pScheme.Get());
  pParser->ParseBuffer(pText, uint32_t(size));
  pScripts->SetWeaponData(pScheme.Get());
  if (pScheme->m_WeaponData.GetCount() < 50 || pScheme->m_WeaponData.GetCount() > 52) std::abort();

  ZymPtr<TeamData> pTeam(ZymCreate<TeamData>());
  pScripts->SetupTeamTokens(pTeam.Get());
  pParser->ParseBuffer(pText, uint32_t(size));

  auto* pGame = new GuardedGameData;
  pScripts->ParseObjectBuffer(pText, uint32_t(size), &pGame->data);
  if (pGame->guard != kGuard || pGame->data.m_nNumPlacements > CommonGameData::kMaxObjectPlacements ||
      pGame->data.m_nNumCrateDrops > CommonGameData::kMaxCrateDrops)
    std::abort();
  for (uint32_t i = 0; i < pGame->data.m_nNumPlacements; ++i) {
    const CommonGameData::ObjectPlacement& p = pGame->data.m_Placements[i];
    if (p.m_nKind >= ScriptMan::kNumObjectKinds || p.m_nParam[3] != -1) std::abort();
    if (std::memchr(p.m_Name, 0, sizeof(p.m_Name)) == nullptr) std::abort();
  }
  const uint32_t placements = pGame->data.m_nNumPlacements;
  delete pGame;

  auto* pRewards = new GuardedRewards;
  uint32_t n = pScripts->ParseRewardsBuffer(pText, uint32_t(size), pRewards->rewards, 1000);
  if (n > ScriptMan::kMaxRewards || pRewards->guard != kGuard) std::abort();
  // Taken: a line matched a token of the scheme, the team or a reward, an
  // object was placed or a reward section stored.
  Fuzz::CountTaken(pParser->GetMatchedLineCount() != 0 || placements != 0 || n != 0);
  delete pRewards;
  if (pParser->GetTokenCount() != 0) std::abort();
  return 0;
}

}  // namespace ScriptReaderFuzz

ZYM_FUZZ_TARGET(ScriptReader, ScriptReaderFuzz::TestOneInput, nullptr);
