/*
 * Drives a time-stamping stream over a recording stream. A stamp must go out once at the start of
 * a line, however the text is split between writes, and a stamp that fails must be tried again by
 * the next write. Each test destroys the stream itself.
 */
#include <gtest/gtest.h>

#include "LogTestSupport.h"
#include "XBase/XTimeStream.h"
#include "XBase/ZymClock.h"

namespace {

TEST(XTimeStreamTest, StampsEachLineOnceWithTheSystemTime) {
  RecordingStream out;
  XTimeStream* p = ZymCreate<XTimeStream>(&out);
  // Readings taken around the writes bracket the stamps, so no fixed clock is needed.
  uint32_t before = ZymGetSystemTime();
  EXPECT_EQ(p->Write("ab", 2, nullptr), ZYM_OK);
  EXPECT_EQ(p->Write("c\nsecond\nthi", 12, nullptr), ZYM_OK);
  EXPECT_EQ(p->Write("rd\n", 3, nullptr), ZYM_OK);
  uint32_t after = ZymGetSystemTime();

  std::vector<std::string> lines = SplitLines(out.Text());
  ASSERT_EQ(lines.size(), 3u);
  const char* texts[] = {"abc", "second", "third"};
  for (size_t i = 0; i < lines.size(); ++i) {
    uint32_t t = 0;
    ASSERT_TRUE(TakeTimeStamp(&lines[i], &t)) << lines[i];
    EXPECT_GE(t, before);
    EXPECT_LE(t, after);
    EXPECT_EQ(lines[i], texts[i]);
  }
  ZymDestroyObject(p);
  EXPECT_EQ(out.m_nRefs, 0u);
}

TEST(XTimeStreamTest, StampIsRightAlignedInSevenColumns) {
  RecordingStream out;
  XTimeStream* p = ZymCreate<XTimeStream>(&out);
  p->Write("x\n", 2, nullptr);
  ZymDestroyObject(p);
  // One piece is the stamp, the other the text.
  ASSERT_EQ(out.m_pieces.size(), 2u);
  char expected[32];
  std::snprintf(expected, sizeof(expected), "%7d | ", std::stoi(out.m_pieces[0]));
  EXPECT_EQ(out.m_pieces[0], expected);
  EXPECT_GE(out.m_pieces[0].size(), 10u);
}

TEST(XTimeStreamTest, FailingStampKeepsTheLineStart) {
  RecordingStream out;
  out.m_nFailFrom = 0;
  XTimeStream* p = ZymCreate<XTimeStream>(&out);
  EXPECT_EQ(p->Write("a\n", 2, nullptr), ZYM_E_FAIL);
  // Nothing of the failed line went out, so the next write must still open with a stamp.
  out.m_nFailFrom = -1;
  EXPECT_EQ(p->Write("b\n", 2, nullptr), ZYM_OK);
  std::string line = out.Text();
  EXPECT_TRUE(TakeTimeStamp(&line));
  EXPECT_EQ(line, "b\n");
  ZymDestroyObject(p);
}

}  // namespace
