// The match driver's tracing: every check the machine makes is written
// once, with its own summary, the source's identifier when out of step and
// the hunks its repair received, and reads back as the same checks.
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "input/VPadStatus.h"
#include "match/MatchDriverFile.h"
#include "match/MatchDriverTrace.h"
#include "match/WiFiGameMachine.h"
#include "online/MatchDriver.h"
#include "tasks/DataSnapshot.h"
#include "turns/TurnLogic.h"
#include "zlib.h"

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

// A fault flips one bit of the part its check names, and the snapshot's
// CRC-32s follow it; a fault past the part's end or of another check
// changes nothing.
TEST(MatchDriverTest, AFaultFlipsOneBitOfItsPartAtItsCheck) {
  MatchDriverFile file;
  std::string error;
  ASSERT_TRUE(
      file.Parse("role join\nsession s\ntrace t\nfault 3 landscape 1500 2\nfault 5 task 40 7\n"
                 "fault 6 task 5000 0\n",
                 error))
      << error;
  auto fill = [](DataSnapshot& s) {
    std::vector<uint8_t> land(2000), task(100);
    for (size_t i = 0; i < land.size(); ++i) land[i] = (uint8_t)(i * 13);
    for (size_t i = 0; i < task.size(); ++i) task[i] = (uint8_t)(i * 5 + 1);
    ASSERT_TRUE(s.SetLandSize((uint32_t)land.size()) && s.SetSnapSize((uint32_t)task.size()));
    ASSERT_TRUE(s.SetLandData(0, (uint32_t)land.size(), land.data()));
    ASSERT_TRUE(s.SetSnapData(0, (uint32_t)task.size(), task.data()));
    s.RecalcCrcs();
  };
  struct Case {
    uint32_t m_uCheck;
    bool m_bApplied;
    int32_t m_landByte;  // -1: no change of the part
    int32_t m_taskByte;
    uint8_t m_uMask;
  };
  const Case cases[] = {
      {3, true, 1500, -1, 0x04}, {5, true, -1, 40, 0x80}, {6, false, -1, -1, 0}, {4, false, -1, -1, 0}};
  for (const Case& c : cases) {
    DataSnapshot whole, s;
    ASSERT_NO_FATAL_FAILURE(fill(whole));
    ASSERT_NO_FATAL_FAILURE(fill(s));
    EXPECT_EQ(c.m_bApplied, MatchDriver::ApplyFault(file, c.m_uCheck, s)) << c.m_uCheck;
    for (uint32_t i = 0; i < s.GetLandSize(); ++i)
      EXPECT_EQ((uint8_t)(whole.GetLandData()[i] ^ ((int32_t)i == c.m_landByte ? c.m_uMask : 0)), s.GetLandData()[i])
          << c.m_uCheck << " land " << i;
    for (uint32_t i = 0; i < s.GetSnapSize(); ++i)
      EXPECT_EQ((uint8_t)(whole.GetSnapData()[i] ^ ((int32_t)i == c.m_taskByte ? c.m_uMask : 0)), s.GetSnapData()[i])
          << c.m_uCheck << " task " << i;
    EXPECT_EQ((uint32_t)crc32(0, s.GetLandData(), s.GetLandSize()), s.GetLandCrc()) << c.m_uCheck;
    EXPECT_EQ((uint32_t)crc32(0, s.GetSnapData(), s.GetSnapSize()), s.GetSnapCrc()) << c.m_uCheck;
  }
}

// The shots of a turn follow one another step by step; other turns and
// steps past the last shot hold nothing. A turn counts from the peers of
// the player data.
TEST(MatchDriverTest, ShotsHoldTheirButtonsForTheirStepsInTurn) {
  MatchDriverFile file;
  std::string error;
  ASSERT_TRUE(file.Parse("role host\nsession s\ntrace t\nshot 1 none 3\nshot 1 cross 2\nshot 2 up+cross 1\n", error))
      << error;
  const uint32_t cross = VPadStatus::kCross;
  const uint32_t upCross = VPadStatus::kUp | VPadStatus::kCross;
  struct Case {
    uint32_t m_uTurn, m_uStep, m_uButtons;
  };
  const Case cases[] = {{1, 0, 0},   {1, 2, 0},       {1, 3, cross}, {1, 4, cross}, {1, 5, 0},
                        {1, 500, 0}, {2, 0, upCross}, {2, 1, 0},     {3, 0, 0},     {0, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(c.m_uButtons, MatchDriver::ButtonsAt(file, c.m_uTurn, c.m_uStep)) << c.m_uTurn << " " << c.m_uStep;

  auto pMatch = std::make_unique<WiFiGame::Match>();
  pMatch->m_peers.m_count = 2;
  pMatch->m_robin = 2;
  EXPECT_EQ(0u, MatchDriver::TurnOf(*pMatch));
  pMatch->m_robin = 5;
  EXPECT_EQ(3u, MatchDriver::TurnOf(*pMatch));
}

// The hole's end is traced once the turn logic has ended the game and the
// match has finished its last check: a match that plays on waits for its
// next round, one that left play has ended its session.
TEST(MatchDriverTest, TheHoleEndIsTracedOnceTheMatchHasSettled) {
  struct Case {
    uint32_t m_uTurn;
    WiFiGame::eState m_eState;
    bool m_bGoPlay, m_bGoRound, m_bInRound;
    bool m_bSettled;
  };
  const Case cases[] = {
      {TurnLogic::EndingGame2, WiFiGame::kState_Init_Round, true, false, false, true},
      {TurnLogic::ExitingRound, WiFiGame::kState_Wait_Round, true, false, false, true},
      {TurnLogic::EndingGame2, WiFiGame::kState_Wait_Reset, false, false, false, true},
      // Still in the round's last check, or past the round on the way to
      // the session's end.
      {TurnLogic::EndingGame2, WiFiGame::kState_Wait_Snaps, true, false, true, false},
      {TurnLogic::EndingGame2, WiFiGame::kState_Init_Round, true, false, true, false},
      {TurnLogic::EndingGame2, WiFiGame::kState_Init_Round, false, false, false, false},
      {TurnLogic::EndingGame2, WiFiGame::kState_Init_Gs_Stats2, false, false, false, false},
      {TurnLogic::EndingGame2, WiFiGame::kState_Init_Reset, false, false, false, false},
      // A new round asked for, or the game not yet ended.
      {TurnLogic::EndingGame2, WiFiGame::kState_Init_Round, true, true, false, false},
      {TurnLogic::EndingGame1, WiFiGame::kState_Init_Round, true, false, false, false},
      {TurnLogic::PostTurn, WiFiGame::kState_Wait_Reset, false, false, false, false},
  };
  auto pMatch = std::make_unique<WiFiGame::Match>();
  for (const Case& c : cases) {
    pMatch->m_state = c.m_eState;
    pMatch->m_bGoPlay = c.m_bGoPlay;
    pMatch->m_bGoRound = c.m_bGoRound;
    pMatch->m_bInRound = c.m_bInRound;
    EXPECT_EQ(c.m_bSettled, MatchDriver::HoleSettled(c.m_uTurn, *pMatch))
        << &c - cases << " " << WiFiGame::GetStateName(c.m_eState);
  }
}

}  // namespace
