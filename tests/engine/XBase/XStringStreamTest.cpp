/*
 * Checks a stream that reads and writes an XString owned by the caller, through one position
 * shared by Read, Write and Seek. A write first cuts the string at the position and then appends,
 * so text behind that point is lost. The position may be anything from 0 to the length, inclusive.
 * The stream keeps only a pointer, so the string has to outlive it.
 */
#include <gtest/gtest.h>
#include <string>

#include "XBase/XString.h"
#include "XBase/XStringStream.h"
#include "XBase/XTextStream.h"

namespace {

TEST(XStringStreamTest, WriteCutsTheStringAtThePosition) {
  XString s("0123456789");
  XStringStream ss(&s);
  uint32_t prev = 99;
  ASSERT_EQ(ss.Seek(2, kXSeekSet, &prev), ZYM_OK);
  EXPECT_EQ(prev, 0u);
  uint32_t done = 0;
  ASSERT_EQ(ss.Write("abc", 3, &done), ZYM_OK);
  EXPECT_EQ(done, 3u);
  // Only "01" before position 2 is kept. Overwriting in place would have given "01abc56789"
  // instead.
  EXPECT_STREQ(s.c_str(), "01abc");
  EXPECT_EQ(s.GetLength(), 5u);
  EXPECT_EQ(ss.GetPosition(), 5u);
  // Writing at the end appends.
  ASSERT_EQ(ss.Write("de", 2, nullptr), ZYM_OK);
  EXPECT_STREQ(s.c_str(), "01abcde");
}

TEST(XStringStreamTest, TextStreamWritesIntoTheString) {
  XString s;
  XStringStream ss(&s);
  // The three objects are declared in the order they build on each other, so each is destroyed
  // before the one it writes to.
  XTextStream t(&ss);
  t << "value " << 42 << " ok";
  t.PrintF(" %s", "done");
  EXPECT_STREQ(s.c_str(), "value 42 ok done");
}

TEST(XStringStreamTest, ReadStopsAtTheEnd) {
  XString s("hello");
  XStringStream ss(&s);
  char buf[8] = {};
  uint32_t done = 0;
  ASSERT_EQ(ss.Read(buf, 3, &done), ZYM_OK);
  EXPECT_EQ(done, 3u);
  EXPECT_EQ(std::string(buf, 3), "hel");
  ASSERT_EQ(ss.Read(buf, 8, &done), ZYM_OK);
  // Asking for 8 bytes with 2 left is a short read, not an error.
  EXPECT_EQ(done, 2u);
  EXPECT_EQ(std::string(buf, 2), "lo");
  ASSERT_EQ(ss.Read(buf, 8, &done), ZYM_OK);
  // At the end a read still succeeds, so a caller recognises the end by a count of 0.
  EXPECT_EQ(done, 0u);
}

TEST(XStringStreamTest, SeekChecksTheTargetAgainstTheLength) {
  XString s("0123456789");
  XStringStream ss(&s);
  uint32_t prev = 0;
  // The length is 10 and each seek starts from 4. An offset of 7 from there gives 11, one too far;
  // -5 gives -1, below the start; -3 from the end gives 7.
  struct {
    int32_t m_nOffset;
    int32_t m_nOrigin;
    ZRESULT m_result;
    uint32_t m_nPosition;  // after the seek, from position 4
  } cases[] = {
      {10, kXSeekSet, ZYM_OK, 10},         {11, kXSeekSet, ZYM_E_SEEKRANGE, 4}, {3, kXSeekCur, ZYM_OK, 7},
      {7, kXSeekCur, ZYM_E_SEEKRANGE, 4},  {-3, kXSeekEnd, ZYM_OK, 7},          {1, kXSeekEnd, ZYM_E_SEEKRANGE, 4},
      {-5, kXSeekCur, ZYM_E_SEEKRANGE, 4}, {0, kXSeekEnd, ZYM_OK, 10},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(ss.Seek(4, kXSeekSet, nullptr), ZYM_OK);
    EXPECT_EQ(ss.Seek(c.m_nOffset, c.m_nOrigin, &prev), c.m_result) << c.m_nOffset << "/" << c.m_nOrigin;
    // The old position is reported even when the seek is refused.
    EXPECT_EQ(prev, 4u);
    EXPECT_EQ(ss.GetPosition(), c.m_nPosition) << c.m_nOffset << "/" << c.m_nOrigin;
  }
}

TEST(XStringStreamTest, SetSizeAndStat) {
  XString s("0123456789");
  XStringStream ss(&s);
  ASSERT_EQ(ss.SetSize(4), ZYM_OK);
  EXPECT_STREQ(s.c_str(), "0123");
  XStreamStats st = {};
  ASSERT_EQ(ss.Stat(&st), ZYM_OK);
  EXPECT_EQ(st.m_nSize, 4u);
  EXPECT_STREQ(st.m_pName, "XStringStream");
  EXPECT_EQ(st.m_nKind, 2u);
}

TEST(XStringStreamTest, WritePastTheLongestStringFailsAndChangesNothing) {
  XString s;
  XStringStream ss(&s);
  std::string big(XString::kMaxLength, 'a');
  // A string of exactly the maximum length is accepted; one byte more is refused as a whole.
  ASSERT_EQ(ss.Write(big.data(), (uint32_t)big.size(), nullptr), ZYM_OK);
  EXPECT_EQ(s.GetLength(), XString::kMaxLength);
  uint32_t done = 5;
  EXPECT_EQ(ss.Write("b", 1, &done), ZYM_E_FAIL);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(s.GetLength(), XString::kMaxLength);
  EXPECT_EQ(ss.GetPosition(), XString::kMaxLength);
}

TEST(XStringStreamTest, AnswersItsStreamInterfaces) {
  XString s;
  XStringStream ss(&s);
  void* p = nullptr;
  ASSERT_EQ(ss.QueryInterface(IID_IXStream, &p), ZYM_OK);
  EXPECT_EQ(p, static_cast<IXStream*>(&ss));
  ASSERT_EQ(ss.QueryInterface(IID_IXSequentialStream, &p), ZYM_OK);
  EXPECT_EQ(p, static_cast<IXSequentialStream*>(&ss));
  // A local stream survives its references going away.
  EXPECT_EQ(ss.Release(), 1u);
  EXPECT_EQ(ss.Release(), 0u);
  EXPECT_EQ(ss.Write("x", 1, nullptr), ZYM_OK);
  EXPECT_STREQ(s.c_str(), "x");
}

TEST(XStringStreamDeathTest, BrokenInvariantsStop) {
  XString s("abc");
  XStringStream ss(&s);
  // The size equals the current length of 3, and even that stops the process, whereas cutting 10
  // characters to 4 was accepted above.
  EXPECT_DEATH(ss.SetSize(3), "");
  // The origin 7 is none of the three seek origins and stops the process, unlike a target out of
  // range, which only returns an error.
  EXPECT_DEATH(ss.Seek(0, 7, nullptr), "");
  EXPECT_DEATH(XStringStream(nullptr), "");
}

}  // namespace
