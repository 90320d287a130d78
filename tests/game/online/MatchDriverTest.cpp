// The match driver's tracing: every check the machine makes is written
// once, with its own summary, the source's identifier when out of step and
// the hunks its repair received, and reads back as the same checks.
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "online/MatchDriver.h"
#include "online/MatchDriverFile.h"
#include "online/MatchDriverTrace.h"
#include "online/WiFiGame.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::string text;
  std::FILE* pFile = std::fopen(path.c_str(), "rb");
  if (!pFile) return text;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pFile)) > 0) text.append(buffer, got);
  std::fclose(pFile);
  return text;
}

TEST(MatchDriverTest, TracesEveryCheckWithTheHunksOfItsRepair) {
  const std::string path = ::testing::TempDir() + "match_driver_test.trace";
  MatchDriverFile file;
  std::string error;
  ASSERT_TRUE(file.Parse("observe\ntrace " + path + "\n", error)) << error;

  auto pMatch = std::make_unique<WiFiGame::Match>();
  WiFiGame::Match& m = *pMatch;
  m.m_peers.m_count = 2;
  m.m_peers.m_peers[0].m_id = 0x1100000000000001ull;
  m.m_peers.m_peers[1].m_id = 0x1100000000000002ull;

  MatchDriver driver;
  ASSERT_TRUE(driver.Open(file));
  driver.Note(m);  // no check yet
  // Check 0 in step.
  m.m_checks = 1;
  m.m_lastOwn.m_clock = 1600;
  m.m_lastOwn.m_landCrc = 0xAABBCCDDu;
  m.m_lastOwn.m_randState[4] = 9;
  driver.Note(m);
  driver.Note(m);  // the same check, not written again
  // Check 1 out of step, taken from the first peer; three hunks follow.
  m.m_checks = 2;
  m.m_lastOwn.m_clock = 3200;
  m.m_lastVerdict.m_bInStep = false;
  m.m_lastVerdict.m_source = 0;
  driver.Note(m);
  for (int i = 0; i < 3; ++i) {
    ++m.m_hunksTaken;
    driver.Note(m);
  }
  // Check 2 in step, one more hunk before the trace closes.
  m.m_checks = 3;
  m.m_lastOwn.m_clock = 4800;
  m.m_lastVerdict = WiFiGame::Verdict{};
  driver.Note(m);
  ++m.m_hunksTaken;
  driver.Note(m);
  driver.Close();
  EXPECT_FALSE(driver.IsOpen());

  MatchDriverTrace trace;
  ASSERT_TRUE(trace.Parse(ReadAll(path), error)) << error;
  const auto& checks = trace.GetChecks();
  ASSERT_EQ(3u, checks.size());
  EXPECT_EQ(0u, checks[0].m_uNumber);
  EXPECT_EQ(1600u, checks[0].m_Own.m_clock);
  EXPECT_EQ(0xAABBCCDDu, checks[0].m_Own.m_landCrc);
  EXPECT_EQ(9u, checks[0].m_Own.m_randState[4]);
  EXPECT_TRUE(checks[0].m_bInStep);
  EXPECT_EQ(0u, checks[0].m_uSource);
  EXPECT_EQ(0u, checks[0].m_uHunks);
  EXPECT_EQ(1u, checks[1].m_uNumber);
  EXPECT_FALSE(checks[1].m_bInStep);
  EXPECT_EQ(0x1100000000000001ull, checks[1].m_uSource);
  EXPECT_EQ(3u, checks[1].m_uHunks);
  EXPECT_EQ(2u, checks[2].m_uNumber);
  EXPECT_EQ(4800u, checks[2].m_Own.m_clock);
  EXPECT_EQ(1u, checks[2].m_uHunks);
  std::remove(path.c_str());
}

TEST(MatchDriverTest, ATraceThatCannotBeWrittenLeavesTheDriverClosed) {
  MatchDriverFile file;
  std::string error;
  ASSERT_TRUE(file.Parse("observe\ntrace /nonexistent-folder/x.trace\n", error)) << error;
  MatchDriver driver;
  EXPECT_FALSE(driver.Open(file));
  EXPECT_FALSE(driver.IsOpen());
  auto pMatch = std::make_unique<WiFiGame::Match>();
  pMatch->m_checks = 1;
  driver.Note(*pMatch);
  driver.Close();
}

}  // namespace
