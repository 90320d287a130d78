// Shared pieces of the common game data tests: a fixture that runs the
// profile store over the project's scripts (plus the test's own) with a
// token parser and a script reader, registers recording stand-ins for the
// services the game data reaches (networked match, input players, score
// cards, hole progress, flags, text) and the real profile service, and owns
// the CommonGameData under test, its courses named and its golf utilities
// for sale.
#pragma once

#include <array>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "XBase/ZymPtr.h"
#include "core/ParserMan.h"
#include "data/CommonGameData.h"
#include "data/ScriptMan.h"
#include "engine/XBase/StorageTestSupport.h"
#include "frontend/api/FrontEndFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "input/api/InputServiceFallback.h"
#include "online/api/NetworkFallback.h"
#include "profile/ProfileService.h"
#include "turns/api/GameLogicFallback.h"
#include "visuals/api/EntityVisualsFallback.h"

namespace cgdtest {

// What the stand-in services saw and what they answer.
struct Services {
  bool m_bNetworkActive = false;
  // Hole progress: the holes (course, hole) played, and those whose
  // pending "just finished" mark was acknowledged, in order. Every hole
  // counts as within par.
  std::set<std::pair<uint32_t, uint32_t>> m_finished;
  std::vector<std::pair<uint32_t, uint32_t>> m_acknowledged;
  // Score card 11.
  uint32_t m_nCardPlayers = 0;
  uint32_t m_nCardResets = 0;
  uint32_t m_nCustomCardTeams = 0;
  std::map<uint32_t, std::string> m_cardNames;
  // Input players and flags.
  uint32_t m_nPlayerResets = 0;
  std::vector<std::pair<uint32_t, uint32_t>> m_boundPlayers;
  std::vector<ZymPtr<IUnknown>> m_players;
  std::vector<TeamData*> m_renderedFlags;
};
extern Services g_services;

// Looks text keys up as "<key>".
XString Localised(const char* pKey);

// The stand-in services, each recording into g_services.
class RecordingServices : public NetworkFallback,
                          public InputServiceFallback,
                          public GameLogicFallback,
                          public EntityVisualsFallback,
                          public FrontEndFallback {
 public:
  bool IsMatchActive() override;
  void ResetInputPlayers() override;
  IUnknown* BindSlotPlayer(uint32_t slot, uint32_t inputType) override;
  void ResetScoreCard(uint32_t card, bool bClear) override;
  uint32_t GetNumPlayersInScoreCard(uint32_t card) override;
  void SetScoreCardPlayerName(uint32_t card, uint32_t player, const XString& name) override;
  void CreateCustomGameScoreCard(uint32_t teams) override;
  bool IsHoleFinished(uint32_t course, uint32_t hole) override;
  bool IsHoleFinishedPending(uint32_t course, uint32_t hole, bool acknowledge, bool& pending) override;
  bool IsUnlocked(uint32_t type, uint32_t course, uint32_t hole) override;
  void RenderTeamFlag(TeamData* pTeam) override;
  XString GetText(const char* pKey) override;
};

class GameDataFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes a script under "common:/Scripts/".
  void WriteScript(const std::string& name, const std::string& text);
  // Gives the token parser the texts by file id (packed text data).
  void LoadTexts(const std::map<uint32_t, std::string>& texts);
  // Reads a shop of golf utilities only: golf utility u (id 500 + u) for
  // each (u, unlock prerequisite) given.
  void LoadUtilities(const std::vector<std::pair<uint32_t, uint32_t>>& utilities);
  CommonGameData& Data() { return *m_pData; }
  CommonGameData::GameData& Game() { return m_pData->GetGameData(); }

  RecordingServices m_services;
  ScopedGameInterface<INetwork> m_useNetwork{g_Network, &m_services};
  ScopedGameInterface<IInputService> m_useInput{g_Input, &m_services};
  ScopedGameInterface<IGameLogic> m_useGame{g_InGame, &m_services};
  ScopedGameInterface<IEntityVisuals> m_useVisuals{g_Visuals, &m_services};
  ScopedGameInterface<IFrontEnd> m_useText{g_FrontEnd, &m_services};
  ScopedGameInterface<IProfileService> m_useProfile{g_Profile, &ProfileService::Instance()};
  TempDir m_dir;
  ZymPtr<ParserMan> m_pParser;
  ZymPtr<ScriptMan> m_pScripts;
  std::unique_ptr<CommonGameData> m_pData;
};

// A team of the profile's own (DataSource 2) with a title and names.
ZymPtr<TeamData> NewTeam(const char* pTitle, uint8_t control = 0);

}  // namespace cgdtest
