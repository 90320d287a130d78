// Mission scripts as the game reads them through the script service: the
// input, cut at its first two NUL bytes, is written as the mission script
// "common:/Scripts/Fuzz.mss", the team script "Team.tem" and the object
// script "Objects.obj", and ScriptMan::LoadMissionScript reads the mission
// with its scheme into a game set-up: the mission's tokens, the landscape
// reference and the scheme with its weapon lists, then the team scripts
// and the object script the mission names (any names; the two written are
// the ones that exist), the theme and the landscape. Whatever the scripts
// hold, the set-up keeps within its four slots and its placement table,
// every placement's name stays terminated and no token is left over.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "XBase/ZymPtr.h"
#include "core/ParserMan.h"
#include "data/CommonGameData.h"
#include "data/ScriptMan.h"

namespace MissionScriptFuzz {

namespace {

constexpr uint32_t kGuard = 0xC0FFEE11u;

struct GuardedGameData {
  CommonGameData::GameData data;
  uint32_t guard = kGuard;
};

uint32_t RandomTheme() { return 3; }
XString NextName() { return "Plob"; }
XString LookUp(const XString& key) { return key; }

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartGameUnitsOnce();
  Fuzz::MapCommonToScratch();
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 3 * ScriptMan::kBufferSize) return 0;
  static ParserMan* s_pParser = [] {
    ParserMan* p = ZymCreate<ParserMan>();
    p->AddRef();
    return p;
  }();
  static ScriptMan* s_pScripts = [] {
    ScriptMan* p = ZymCreate<ScriptMan>();
    p->AddRef();
    p->SetRandomThemeChooser(&RandomTheme);
    p->SetNameSource(&NextName);
    p->SetTextLookup(&LookUp);
    return p;
  }();
  const std::vector<std::string> parts = Fuzz::SplitAtNul(std::string(reinterpret_cast<const char*>(pData), size), 3);
  Fuzz::WriteScratchFile("Scripts/Fuzz.mss", parts[0]);
  Fuzz::WriteScratchFile("Scripts/Team.tem", parts[1]);
  Fuzz::WriteScratchFile("Scripts/Objects.obj", parts[2]);

  auto* pGame = new GuardedGameData;
  CommonGameData::GameData& game = pGame->data;
  game.m_pScheme = ZymCreate<SchemeData>();
  game.m_pLandRef = ZymCreate<LandRefData>();
  for (CommonGameData::GameSlot& slot : game.m_Slots) {
    slot.m_pTeam = ZymCreate<TeamData>();
    slot.m_pTeam->m_PlobNames.Edit(2);
  }
  const uint32_t matched = s_pParser->GetMatchedLineCount();
  s_pScripts->LoadMissionScript("Fuzz.mss", &game, true);
  // Taken: a line of the scripts matched one of their tokens, or an object
  // was placed.
  Fuzz::CountTaken(s_pParser->GetMatchedLineCount() != matched || game.m_nNumPlacements != 0);

  if (pGame->guard != kGuard || game.m_nNumTeams > CommonGameData::kNumGameSlots ||
      game.m_nNumPlacements > CommonGameData::kMaxObjectPlacements ||
      game.m_nNumCrateDrops > CommonGameData::kMaxCrateDrops || s_pParser->GetTokenCount() != 0)
    std::abort();
  for (uint32_t i = 0; i < game.m_nNumPlacements; ++i)
    if (std::memchr(game.m_Placements[i].m_Name, 0, sizeof(game.m_Placements[i].m_Name)) == nullptr) std::abort();
  const uint32_t weapons = game.m_pScheme->m_WeaponData.GetCount();
  if (weapons < ScriptMan::kNumWeapons || weapons > ScriptMan::kNumWeapons + 2) std::abort();
  delete pGame;
  return 0;
}

}  // namespace MissionScriptFuzz

ZYM_FUZZ_TARGET(MissionScript, MissionScriptFuzz::TestOneInput, MissionScriptFuzz::Initialize);
