// The creature name generator: the round robin over the localised list
// from a set position, the list's odd shapes (no comma, a space after a
// comma, a leading comma, an empty text), the lazy read of the list and the
// profile hook that hands the names out.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "creatures/PlobNameGenerator.h"
#include "frontend/api/FrontEndFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "turns/GameLogicService.h"

namespace {

// The names list as the text service gives it, counting the reads.
class NameTexts : public FrontEndFallback {
 public:
  std::string m_Names;
  uint32_t m_uReads = 0;
  XString GetText(const char* pKey) override {
    if (std::string(pKey) != PlobNameGenerator::kNamesKey) return XString(pKey);
    ++m_uReads;
    return XString(m_Names.c_str());
  }
};

class PlobNameGeneratorTest : public testing::Test {
 protected:
  void SetUp() override { PlobNameGenerator::Reset(); }
  void TearDown() override { PlobNameGenerator::Reset(); }
  // The list read, the position set, then n names.
  std::vector<std::string> Names(const char* pList, uint32_t position, uint32_t n) {
    m_Texts.m_Names = pList;
    PlobNameGenerator::Initialise();
    PlobNameGenerator::SetPosition(position);
    std::vector<std::string> out;
    for (uint32_t i = 0; i < n; ++i) out.push_back(PlobNameGenerator::GetRandomName().c_str());
    return out;
  }
  NameTexts m_Texts;
  ScopedGameInterface<IFrontEnd> m_UseTexts{g_FrontEnd, &m_Texts};
};

TEST_F(PlobNameGeneratorTest, NamesComeInListOrderFromThePosition) {
  struct Case {
    const char* list;
    uint32_t position;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      // 4 modulo 3 is the second name; then the third, then round again.
      {"Ann,Bob,Cy", 4, {"Bob", "Cy", "Ann", "Bob"}},
      {"Ann,Bob,Cy", 0, {"Ann", "Bob", "Cy"}},
      {"Solo", 5, {"Solo", "Solo"}},
      // Names are taken as they stand: the space stays.
      {"Ann, Bob", 1, {" Bob", "Ann"}},
      // A name that is empty in the list gives the comma that ends it, with
      // the name after it.
      {",Ann", 0, {",Ann", "Ann"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    EXPECT_EQ(Names(c.list, c.position, (uint32_t)c.names.size()), c.names);
  }
}

TEST_F(PlobNameGeneratorTest, TheListIsCountedAndReadOnlyWhileItIsEmpty) {
  m_Texts.m_Names = "A,B,C,D";
  PlobNameGenerator::Initialise();
  EXPECT_EQ(PlobNameGenerator::GetNumNames(), 4u);
  EXPECT_LT(PlobNameGenerator::GetPosition(), 4u);
  const uint32_t reads = m_Texts.m_uReads;
  PlobNameGenerator::GetRandomName();
  PlobNameGenerator::GetRandomName();
  EXPECT_EQ(m_Texts.m_uReads, reads);
}

TEST_F(PlobNameGeneratorTest, AnEmptyTextGivesAnEmptyNameAndIsAskedForAgain) {
  m_Texts.m_Names = "";
  EXPECT_STREQ(PlobNameGenerator::GetRandomName().c_str(), "");
  EXPECT_EQ(PlobNameGenerator::GetNumNames(), 1u);
  EXPECT_EQ(m_Texts.m_uReads, 1u);
  m_Texts.m_Names = "Zed";
  EXPECT_STREQ(PlobNameGenerator::GetRandomName().c_str(), "Zed");
  EXPECT_EQ(m_Texts.m_uReads, 2u);
}

TEST_F(PlobNameGeneratorTest, TheProfileHookHandsOutTheGeneratorsNames) {
  m_Texts.m_Names = "Ann,Bob";
  PlobNameGenerator::Initialise();
  PlobNameGenerator::SetPosition(1);
  EXPECT_STREQ(GameLogicService::Instance().GetRandomPlobName().c_str(), "Bob");
  EXPECT_STREQ(GameLogicService::Instance().GetRandomPlobName().c_str(), "Ann");
}

}  // namespace
