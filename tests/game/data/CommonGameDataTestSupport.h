// Shared pieces of the common game data tests: a fixture that runs the
// profile store over the project's scripts (plus the test's own) with a
// token parser and a script reader, fills the game data's service hooks
// with recording stand-ins, and owns the CommonGameData under test.
#pragma once

#include <array>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "XBase/ZymPtr.h"
#include "core/ParserMan.h"
#include "core/ScriptMan.h"
#include "data/CommonGameData.h"
#include "data/CommonGameDataHooks.h"
#include "engine/XBase/StorageTestSupport.h"

namespace cgdtest {

// What the stand-in services saw and what they answer.
struct Services {
  bool m_bNetworkActive = false;
  // Unlock status by code (absent: 2); the codes acknowledged, in order.
  std::map<uint32_t, int32_t> m_unlock;
  std::vector<uint32_t> m_acknowledged;
  // Course folders by course; levels are "H<hole>.lev".
  std::vector<std::string> m_folders = {"England", "Funfair", "Graveyard", "Moon"};
  // Challenge records: type, course, hole, prerequisite course and hole.
  std::vector<std::array<uint32_t, 5>> m_challenges;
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
  uint32_t m_nClockResets = 0;
  uint32_t m_nSurvivalClears = 0;
};
extern Services g_services;

// Looks text keys up as "<key>".
XString Localised(const char* pKey);

class GameDataFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes a script under "common:/Scripts/".
  void WriteScript(const std::string& name, const std::string& text);
  CommonGameData& Data() { return *m_pData; }
  CommonGameData::GameData& Game() { return m_pData->GetGameData(); }

  TempDir m_dir;
  ZymPtr<ParserMan> m_pParser;
  ZymPtr<ScriptMan> m_pScripts;
  std::unique_ptr<CommonGameData> m_pData;
};

// A team of the profile's own (DataSource 2) with a title and names.
ZymPtr<TeamData> NewTeam(const char* pTitle, uint8_t control = 0);

}  // namespace cgdtest
