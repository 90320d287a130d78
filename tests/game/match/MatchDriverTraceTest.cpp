// The match driver's trace: a check record written and read back, a
// hand-written record read to its values, bad records refused, and two
// peers' traces compared.
#include <gtest/gtest.h>
#include <string>

#include "match/MatchDriverTrace.h"

namespace {

// Builds a record whose values shift with its number, so that records mixed up or read out of
// order show: number 2 gives clock 1632 and land CRC 0x0BADC0E0. The in-step flag, source and
// hunks keep the defaults of Check, and the round trip below relies on the default being in step.
MatchDriverTrace::Check SomeCheck(uint32_t number) {
  MatchDriverTrace::Check c;
  c.m_uNumber = number;
  c.m_Own.m_id = 0x1100000000000002ull;
  c.m_Own.m_clock = 1600 + 16 * number;
  c.m_Own.m_landSize = 2600;
  c.m_Own.m_landCrc = 0x0BADC0DEu + number;
  c.m_Own.m_taskSize = 56;
  c.m_Own.m_taskCrc = 0xFEDCBA98u;
  // Neighbouring bytes differ by 13, so a shifted or swapped byte changes the state. For number 2,
  // byte 0 is 2 and byte 19 is 249, still short of wrapping.
  for (uint32_t i = 0; i < SessionMessages::kRandState_Size; ++i) c.m_Own.m_randState[i] = (uint8_t)(i * 13 + number);
  return c;
}

TEST(MatchDriverTraceTest, WritesAndReadsCheckRecords) {
  // Written by hand rather than by Format, so that a mistake shared by writer and reader can't
  // hide. It holds the largest 32-bit clock, a CRC with a leading zero and one that is all zeros,
  // which must keep their eight digits when written back.
  const std::string line =
      "check 7 clock 4294967295 land 2600 0badc0de task 56 00000000 rand "
      "000102030405060708090a0b0c0d0e0f10ff1213 outofstep source 1100000000000001 hunks 3\n";
  MatchDriverTrace trace;
  std::string error;
  ASSERT_TRUE(trace.Parse(line, error)) << error;
  ASSERT_EQ(1u, trace.GetChecks().size());
  const MatchDriverTrace::Check& c = trace.GetChecks()[0];
  EXPECT_EQ(7u, c.m_uNumber);
  EXPECT_EQ(0xFFFFFFFFu, c.m_Own.m_clock);
  EXPECT_EQ(2600u, c.m_Own.m_landSize);
  EXPECT_EQ(0x0BADC0DEu, c.m_Own.m_landCrc);
  EXPECT_EQ(0u, c.m_Own.m_taskCrc);
  EXPECT_EQ(0x0Fu, c.m_Own.m_randState[15]);
  // Byte 17 breaks the counting run, where 11 would stand, so reading from a wrong offset is
  // noticed.
  EXPECT_EQ(0xFFu, c.m_Own.m_randState[17]);
  EXPECT_FALSE(c.m_bInStep);
  EXPECT_EQ(0x1100000000000001ull, c.m_uSource);
  EXPECT_EQ(3u, c.m_uHunks);
  // Written back, the record is the same line.
  EXPECT_EQ(line, MatchDriverTrace::Format(c));

  std::string text;
  for (uint32_t n = 0; n < 3; ++n) text += MatchDriverTrace::Format(SomeCheck(n));
  ASSERT_TRUE(trace.Parse(text, error)) << error;
  // The same trace already held the record above: three checks and not four show that Parse
  // replaces what was there. The reference c must not be used after that second Parse.
  ASSERT_EQ(3u, trace.GetChecks().size());
  for (uint32_t n = 0; n < 3; ++n) {
    const MatchDriverTrace::Check want = SomeCheck(n);
    const MatchDriverTrace::Check& got = trace.GetChecks()[n];
    EXPECT_EQ(want.m_uNumber, got.m_uNumber);
    EXPECT_TRUE(got.m_bInStep);
    // The identifier and lead-turn count are not traced.
    SessionMessages::Summary own = want.m_Own;
    // A parsed summary carries identifier 0, so the expected one is cleared before the two are
    // compared as a whole.
    own.m_id = 0;
    EXPECT_EQ(own, got.m_Own);
  }
}

TEST(MatchDriverTraceTest, RefusesBadRecordsAndKeepsNothing) {
  const std::string good = MatchDriverTrace::Format(SomeCheck(0));
  // In turn: a record cut short, a number with a leading zero, a clock one past 32 bits, a digit
  // that is not hexadecimal, a random state too short, an unknown step word, a trailing word, a
  // doubled space, and a capital hexadecimal digit. The form is strict so that a record has one
  // spelling only.
  const std::string cases[] = {
      "check 1\n",
      "check 01 clock 1 land 1 00000000 task 1 00000000 rand 0000000000000000000000000000000000000000 instep source "
      "0000000000000000 hunks 0\n",
      "check 1 clock 4294967296 land 1 00000000 task 1 00000000 rand 0000000000000000000000000000000000000000 instep "
      "source 0000000000000000 hunks 0\n",
      "check 1 clock 1 land 1 0000000G task 1 00000000 rand 0000000000000000000000000000000000000000 instep source "
      "0000000000000000 hunks 0\n",
      "check 1 clock 1 land 1 00000000 task 1 00000000 rand 00000000000000000000000000000000000000 instep source "
      "0000000000000000 hunks 0\n",
      "check 1 clock 1 land 1 00000000 task 1 00000000 rand 0000000000000000000000000000000000000000 maybe source "
      "0000000000000000 hunks 0\n",
      "check 1 clock 1 land 1 00000000 task 1 00000000 rand 0000000000000000000000000000000000000000 instep source "
      "0000000000000000 hunks 0 extra\n",
      "check 1 clock 1 land 1 00000000 task 1 00000000 rand 0000000000000000000000000000000000000000 instep  source "
      "0000000000000000 hunks 0\n",
      "check 1 clock 1 land 1 0000000A task 1 00000000 rand 0000000000000000000000000000000000000000 instep source "
      "0000000000000000 hunks 0\n",
  };
  for (const std::string& bad : cases) {
    MatchDriverTrace trace;
    std::string error;
    EXPECT_FALSE(trace.Parse(good + bad, error)) << bad;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_TRUE(trace.GetChecks().empty()) << bad;
  }
}

// The end states after the checks: written and read back beside them,
// and bad ones refused with nothing kept.
TEST(MatchDriverTraceTest, WritesAndReadsEndStates) {
  MatchDriverTrace::End hole;
  hole.m_Stage = "hole";
  hole.m_uTurn = 21;
  hole.m_Match = "Wait_Reset";
  hole.m_uMode = 0;
  hole.m_bInPlay = false;
  MatchDriverTrace::End out;
  out.m_Stage = "out";
  out.m_uTurn = 0;
  out.m_Match = "Idle";
  // The highest mode that is read: 5 passes here and 6 is refused below.
  out.m_uMode = 5;
  out.m_bInPlay = true;
  EXPECT_EQ("end hole turn 21 match Wait_Reset mode 0 inplay 0\n", MatchDriverTrace::Format(hole));
  const std::string text = MatchDriverTrace::Format(SomeCheck(0)) + MatchDriverTrace::Format(SomeCheck(1)) +
                           MatchDriverTrace::Format(hole) + MatchDriverTrace::Format(out);
  MatchDriverTrace trace;
  std::string error;
  ASSERT_TRUE(trace.Parse(text, error)) << error;
  EXPECT_EQ(2u, trace.GetChecks().size());
  ASSERT_EQ(2u, trace.GetEnds().size());
  for (uint32_t i = 0; i < 2; ++i) {
    const MatchDriverTrace::End& want = i == 0 ? hole : out;
    const MatchDriverTrace::End& got = trace.GetEnds()[i];
    EXPECT_EQ(want.m_Stage, got.m_Stage);
    EXPECT_EQ(want.m_uTurn, got.m_uTurn);
    EXPECT_EQ(want.m_Match, got.m_Match);
    EXPECT_EQ(want.m_uMode, got.m_uMode);
    EXPECT_EQ(want.m_bInPlay, got.m_bInPlay);
  }

  // In turn: a missing field, a turn past 255, a hyphen in a name, a mode past 5, a flag that is
  // neither 0 nor 1, an empty stage, a name of 33 letters, and a trailing word.
  const std::string bads[] = {
      "end hole turn 21 match Wait_Reset mode 0\n",
      "end hole turn 256 match Wait_Reset mode 0 inplay 0\n",
      "end hole turn 21 match Wait-Reset mode 0 inplay 0\n",
      "end hole turn 21 match Wait_Reset mode 6 inplay 0\n",
      "end hole turn 21 match Wait_Reset mode 0 inplay 2\n",
      "end  turn 21 match Wait_Reset mode 0 inplay 0\n",
      "end hole turn 21 match " + std::string(33, 'a') + " mode 0 inplay 0\n",
      "end hole turn 21 match Wait_Reset mode 0 inplay 0 extra\n",
  };
  for (const std::string& bad : bads) {
    // Unlike the checks' test, this one reuses the trace, which still holds the good parse on the
    // first pass. A failed Parse must therefore clear earlier results as well as its own.
    EXPECT_FALSE(trace.Parse(text + bad, error)) << bad;
    EXPECT_NE(error.find("line 5"), std::string::npos) << error;
    EXPECT_TRUE(trace.GetChecks().empty()) << bad;
    EXPECT_TRUE(trace.GetEnds().empty()) << bad;
  }
  // No more end states than the bound.
  std::string many;
  // The bound is included in the loop, so this writes kMaxEnds + 1 records, one too many.
  for (uint32_t i = 0; i <= MatchDriverTrace::kMaxEnds; ++i) many += MatchDriverTrace::Format(hole);
  EXPECT_FALSE(trace.Parse(many, error));
  EXPECT_TRUE(trace.GetEnds().empty());
}

TEST(MatchDriverTraceTest, ComparesTwoPeersTraces) {
  // EXPECT and not ASSERT, since a failing ASSERT returns without a value and this lambda has to
  // return a trace.
  auto TraceOf = [](const std::string& text) {
    MatchDriverTrace trace;
    std::string error;
    EXPECT_TRUE(trace.Parse(text, error)) << error;
    return trace;
  };
  std::string base;
  for (uint32_t n = 0; n < 3; ++n) base += MatchDriverTrace::Format(SomeCheck(n));
  // The other peer's own summaries: another identifier, the same values.
  std::string other;
  for (uint32_t n = 0; n < 3; ++n) {
    MatchDriverTrace::Check c = SomeCheck(n);
    // The identifier has no place in the written line, so it can't make the peers' traces differ.
    c.m_Own.m_id = 0x1100000000000001ull;
    other += MatchDriverTrace::Format(c);
  }
  auto Changed = [](void (*change)(MatchDriverTrace::Check&)) {
    std::string text;
    for (uint32_t n = 0; n < 3; ++n) {
      MatchDriverTrace::Check c = SomeCheck(n);
      // Only the middle check is changed: the comparison has to get past an equal check 0 and then
      // name check 1.
      if (n == 1) change(c);
      text += MatchDriverTrace::Format(c);
    }
    return text;
  };
  struct Case {
    const char* m_pName;
    std::string m_Other;
    bool m_bAgree;
    const char* m_pWhy;
  };
  // A record marked out of step fails even though its summary is equal. The renumbered one is
  // still reported as check 1, not 5. In the random state only the top bit of byte 19 flips, so a
  // comparison that stopped early would miss it.
  const Case cases[] = {
      {"equal", other, true, ""},
      {"clock", Changed([](MatchDriverTrace::Check& c) { ++c.m_Own.m_clock; }), false, "check 1: the summaries"},
      {"land CRC", Changed([](MatchDriverTrace::Check& c) { c.m_Own.m_landCrc ^= 1; }), false, "check 1: the summ"},
      {"task size", Changed([](MatchDriverTrace::Check& c) { ++c.m_Own.m_taskSize; }), false, "check 1: the summ"},
      {"random state", Changed([](MatchDriverTrace::Check& c) { c.m_Own.m_randState[19] ^= 0x80; }), false,
       "check 1: the summ"},
      {"out of step", Changed([](MatchDriverTrace::Check& c) { c.m_bInStep = false; }), false, "check 1: out of step"},
      {"numbering", Changed([](MatchDriverTrace::Check& c) { c.m_uNumber = 5; }), false, "check 1: numbered"},
      {"one check short", MatchDriverTrace::Format(SomeCheck(0)), false, "holds 3 checks, the other 1"},
  };
  // The unchanged trace is the first argument throughout, which is why the short case reads "holds
  // 3 checks, the other 1".
  const MatchDriverTrace a = TraceOf(base);
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(c.m_bAgree, MatchDriverTrace::Agree(a, TraceOf(c.m_Other), why)) << c.m_pName;
    if (!c.m_bAgree) {
      EXPECT_NE(why.find(c.m_pWhy), std::string::npos) << c.m_pName << ": " << why;
    }
  }
  // Two empty traces show no match was played.
  std::string why;
  EXPECT_FALSE(MatchDriverTrace::Agree(MatchDriverTrace(), MatchDriverTrace(), why));
  EXPECT_NE(why.find("no check"), std::string::npos);
}

}  // namespace
