// Shared pieces of the common game data tests: a fixture that runs the
// profile store over the project's scripts (plus the test's own) with a
// token parser and a script reader, fills the game data's service hooks
// and the golf rules' hole-progress hooks with recording stand-ins, and
// owns the CommonGameData under test, its courses named and its golf
// utilities for sale.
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
#include "data/CommonGameDataHooks.h"
#include "data/ScriptMan.h"
#include "engine/XBase/StorageTestSupport.h"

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
  uint32_t m_nClockResets = 0;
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
  // Gives the token parser the texts by file id (packed text data).
  void LoadTexts(const std::map<uint32_t, std::string>& texts);
  // Reads a shop of golf utilities only: golf utility u (id 500 + u) for
  // each (u, unlock prerequisite) given.
  void LoadUtilities(const std::vector<std::pair<uint32_t, uint32_t>>& utilities);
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
