// Helpers of the core service tests: the engine started once for the test
// program, a parser service owned by a test, packed text data built in
// memory, and the "common:" prefix mapped onto a folder.
#pragma once

#include <gtest/gtest.h>
#include <map>
#include <string>

#include "XBase/ZymPtr.h"
#include "core/ParserMan.h"
#include "engine/XBase/StorageTestSupport.h"

namespace coretest {

// Starts the engine units and the game's classes (once).
void StartEngine();

// Packs texts by file id the way the packed file lays them out; ids not
// given get empty entries, and count entries are written.
std::string BuildPacked(const std::map<uint32_t, std::string>& texts, uint32_t count = kNumTxtFiles);

// Makes "common:/" name files below the folder until destruction.
class CommonMapping {
 public:
  explicit CommonMapping(const std::string& folder);
  ~CommonMapping();
};

// A parser service created for one test; it is the current instance.
class ParserFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Loads the texts as packed data.
  void LoadTexts(const std::map<uint32_t, std::string>& texts);

  ZymPtr<ParserMan> m_pParser;
};

}  // namespace coretest
