// Shared pieces of the profile store tests: the engine and the game's
// classes started once for the program, and a fixture that runs the store
// over the project's own scheme scripts with a token parser, a script
// reader and no services registered, and drops the store again afterwards.
#pragma once

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

#include "XBase/ZymPtr.h"
#include "core/ParserMan.h"
#include "data/ScriptMan.h"
#include "engine/XBase/StorageTestSupport.h"
#include "profile/UserProfileMan.h"

namespace profiletest {

// Starts the engine units and the game's classes unless they run already.
void StartEngine();

// The packed text data layout: a count, then offset and length per file
// id, then the texts.
std::string BuildPacked(const std::map<uint32_t, std::string>& texts);

// Names the profile's ten default schemes as "common:/Scripts/" finds them:
// the project's script folder.
class StoreFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Loads texts by file id into the parser.
  void LoadTexts(const std::map<uint32_t, std::string>& texts);

  TempDir m_dir;
  ZymPtr<ParserMan> m_pParser;
  ZymPtr<ScriptMan> m_pScripts;
};

// A store fixture with the store started (UserProfileMan::Init) and killed
// again.
class InitedStoreFixture : public StoreFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// A profile record titled name, built by the store's own builder.
ZymPtr<UserProfileData> NewProfile(const char* pTitle);
// A team record with a title and an ident.
ZymPtr<TeamData> NewTeam(const char* pTitle, uint32_t ident);
ZymPtr<SchemeData> NewScheme(const char* pTitle, uint32_t ident);

}  // namespace profiletest
