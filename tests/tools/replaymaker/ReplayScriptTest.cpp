// replaymaker's text source: segments of held buttons read with their step
// counts, and every kind of bad line refused with its number, keeping
// nothing.
#include <gtest/gtest.h>
#include <string>

#include "ReplayScript.h"

namespace {

// The whole text goes through one Parse call, and the runs are then checked segment by segment.
// The input mixes in a comment line, a trailing comment, a blank line and an indented line, none
// of which may add a run or disturb the reading.
TEST(ReplayScript, ReadsSegmentsOfHeldButtonsWithTheirSteps) {
  ReplayScript script;
  std::string error;
  ASSERT_TRUE(
      script.Parse("# a comment\n"
                   "segment Walk_1\n"
                   "wait 3   # nothing held\n"
                   "hold right 10\n"
                   "\n"
                   "segment Jet\n"
                   "  hold up+right+fire 2\n"
                   "hold zoomin+zoomout+fuse+panel+util+down+left 1\n",
                   error))
      << error;
  const auto& segments = script.GetSegments();
  // Fatal checks on the sizes come before the indexing below, since a short vector would otherwise
  // be read past its end.
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(segments[0].m_Name, "Walk_1");
  ASSERT_EQ(segments[0].m_Runs.size(), 2u);
  EXPECT_EQ(segments[0].m_Runs[0].m_uButtons, 0u);
  EXPECT_EQ(segments[0].m_Runs[0].m_uSteps, 3u);
  EXPECT_EQ(segments[0].m_Runs[1].m_uButtons, 0x10u);
  // A segment's own step count is the sum of its runs: 3 waited and 10 held make 13.
  EXPECT_EQ(segments[0].m_uSteps, 13u);
  ASSERT_EQ(segments[1].m_Runs.size(), 2u);
  EXPECT_EQ(segments[1].m_Runs[0].m_uButtons, 0x0008u | 0x0010u | 0x0800u);
  // Names joined by '+' are ORed into one mask, here 0x17E0, whatever order they are written in.
  EXPECT_EQ(segments[1].m_Runs[1].m_uButtons, 0x0080u | 0x0100u | 0x0200u | 0x0400u | 0x1000u | 0x0020u | 0x0040u);
  EXPECT_EQ(segments[1].m_uSteps, 3u);
}

TEST(ReplayScript, RefusesBadLinesWithTheirNumberAndKeepsNothing) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "no segment"},
      {"wait 3\n", "line 1: a step before the first segment"},
      {"segment A\n", "line 1: the last segment holds no step"},
      {"segment A\nsegment B\nwait 1\n", "line 2: the segment before holds no step"},
      {"segment A\nhold jump 2\n", "line 2: no such button"},
      {"segment A\nhold up+ 2\n", "line 2: no such button"},
      {"segment A\nhold up++down 2\n", "line 2: no such button"},
      {"segment A\nhold up\n", "line 2: expected segment, hold or wait"},
      {"segment A\nwait 0\n", "line 2: the steps are not a count that fits the segment"},
      {"segment A\nwait -4\n", "line 2: the steps are not a count that fits the segment"},
      {"segment A\nwait 8401\n", "line 2: the steps are not a count that fits the segment"},
      {"segment A\nwait 8400\nwait 1\n", "line 3: the steps are not a count that fits the segment"},
      {"segment A\nwait 9999999999\n", "line 2: the steps are not a count that fits the segment"},
      {"segment A.b\nwait 1\n", "line 1: a segment needs one name of letters, digits and '_'"},
      {"segment\n", "line 1: a segment needs one name of letters, digits and '_'"},
      {"segment A\nwait 1 2 3\n", "line 2: too many words"},
      {"segment A\npress fire 1\n", "line 2: expected segment, hold or wait"},
      {"segment A\nwait 1\nsegment B\nwait 1\nsegment C\nwait 1\nsegment D\nwait 1\nsegment E\nwait 1\n"
       "segment F\nwait 1\nsegment G\nwait 1\nsegment H\nwait 1\nsegment I\nwait 1\n",
       "line 17: more than eight segments"},
  };
  for (const Case& c : cases) {
    ReplayScript script;
    std::string error;
    EXPECT_FALSE(script.Parse(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    EXPECT_TRUE(script.GetSegments().empty()) << c.text;
  }
  // One script serves the three parses below, so anything a refused text left behind would show in
  // the final count.
  ReplayScript script;
  std::string error;
  // The explicit length carries the text past its embedded null, where a plain C string would end.
  // The 19 bytes are the 18 written ones and the literal's closing null.
  EXPECT_FALSE(script.Parse(std::string("segment A\0\nwait 1\n", 19), error));
  EXPECT_FALSE(script.Parse(std::string(ReplayScript::kMaxBytes + 1, ' '), error));
  // A good read after a bad one keeps only its own segments.
  ASSERT_TRUE(script.Parse("segment A\nwait 1\n", error)) << error;
  EXPECT_EQ(script.GetSegments().size(), 1u);
}

}  // namespace
