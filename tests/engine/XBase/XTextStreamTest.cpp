/*
 * Checks how XTextStream formats values and hands them to its target, using a RecordingStream that
 * keeps the written text, the separate pieces and the pointers passed to it. A table of small
 * writers covers the operators, each run against a fresh stream, so that width, precision and
 * escaping do not carry over between cases. The remaining tests look at what the final text cannot
 * show: whether strings are passed on without a copy, how long output is split or cut, and what
 * happens with a missing or failing target.
 */
#include <climits>
#include <gtest/gtest.h>
#include <string>

#include "LogTestSupport.h"
#include "XBase/XString.h"
#include "XBase/XTextStream.h"

namespace {

// The name becomes part of the test's name, so it must be unique in the table and made of letters,
// digits or underscores.
struct TextCase {
  const char* m_pName;
  void (*m_pWrite)(XTextStream& t);
  const char* m_pExpected;
};

// The comma operator sets the format and writes in one statement. The rows also fix what width
// does not do: a longer number is not cut, and 64-bit values are not padded.
const TextCase kTextCases[] = {
    {"IntPaddedToWidth", [](XTextStream& t) { t.SetWidth(5), t << 42; }, "   42"},
    {"IntWiderThanWidth", [](XTextStream& t) { t.SetWidth(5), t << 123456; }, "123456"},
    {"NegativeIntPadded", [](XTextStream& t) { t.SetWidth(4), t << -7; }, "  -7"},
    {"UnsignedPadded", [](XTextStream& t) { t.SetWidth(12), t << 4294967295u; }, "  4294967295"},
    {"FloatPrecision2", [](XTextStream& t) { t.SetPrecision(2), t << 1.5f; }, "1.50"},
    {"DoubleDefaultPrecision", [](XTextStream& t) { t << 0.25; }, "0.250000"},
    {"DoubleWidthAndPrecision", [](XTextStream& t) { t.SetWidth(8), t.SetPrecision(3), t << 3.14159; }, "   3.142"},
    {"DoublePrecision0", [](XTextStream& t) { t.SetPrecision(0), t << -2.0; }, "-2"},
    {"BoolFalse", [](XTextStream& t) { t << false; }, "false"},
    {"BoolTrue", [](XTextStream& t) { t << true; }, "true"},
    {"LargestUnsigned64", [](XTextStream& t) { t << ULLONG_MAX; }, "18446744073709551615"},
    {"SmallestSigned64", [](XTextStream& t) { t << LLONG_MIN; }, "-9223372036854775808"},
    {"Signed64NotPadded", [](XTextStream& t) { t.SetWidth(30), t << 5LL; }, "5"},
    {"Pointer", [](XTextStream& t) { t << (const void*)0x1234; }, "0x00001234"},
    {"NullInterface", [](XTextStream& t) { t << (IUnknown*)nullptr; }, "0x00000000"},
    {"EscapedText", [](XTextStream& t) { t.SetXmlEscaping(true), t << "a<b"; }, "a&lt;b"},
    {"EscapeTable", [](XTextStream& t) { t.SetXmlEscaping(true), t << "<>\"'&"; }, "&lt;&gt;&quot;&apos;&amp;"},
    {"EscapedString", [](XTextStream& t) { t.SetXmlEscaping(true), t << XString("x&y"); }, "x&amp;y"},
    {"NoEscapingWhenOff", [](XTextStream& t) { t << "a<b" << XString("&"); }, "a<b&"},
    {"Chained", [](XTextStream& t) { t << "n=" << 3 << ", " << true << "\n"; }, "n=3, true\n"},
    {"PrintF", [](XTextStream& t) { t.PrintF("%s-%04d", "id", 42); }, "id-0042"},
    {"Repeat", [](XTextStream& t) { t.Repeat(3, '*'); }, "***"},
};

class XTextStreamCases : public testing::TestWithParam<TextCase> {};

TEST_P(XTextStreamCases, WritesTheExpectedText) {
  RecordingStream out;
  XTextStream t(&out);
  GetParam().m_pWrite(t);
  EXPECT_EQ(out.Text(), GetParam().m_pExpected);
}

// The last argument names each case after its table entry instead of its index.
INSTANTIATE_TEST_SUITE_P(Operators, XTextStreamCases, testing::ValuesIn(kTextCases),
                         [](const testing::TestParamInfo<TextCase>& info) { return info.param.m_pName; });

TEST(XTextStreamTest, StartsWithWidthZeroPrecisionSixAndNoEscaping) {
  XTextStream t;
  EXPECT_EQ(t.GetWidth(), 0);
  EXPECT_EQ(t.GetPrecision(), 6);
  EXPECT_FALSE(t.GetXmlEscaping());
  // Precision and escaping share one byte without disturbing each other.
  t.SetXmlEscaping(true);
  t.SetPrecision(31);
  EXPECT_EQ(t.GetPrecision(), 31);
  EXPECT_TRUE(t.GetXmlEscaping());
  // 40 is 101000 in binary, and its low five bits are 8. The bit above them must not spill over
  // into the escaping flag.
  t.SetPrecision(40);  // five bits only
  EXPECT_EQ(t.GetPrecision(), 40 & 0x1F);
  EXPECT_TRUE(t.GetXmlEscaping());
}

TEST(XTextStreamTest, UnescapedStringsAreWrittenFromTheirOwnStorage) {
  RecordingStream out;
  XTextStream t(&out);
  XString s("plain text");
  const char* p = "other";
  t << s << p;
  t.SetXmlEscaping(true);
  t << s;  // nothing to escape: still no copy
  ASSERT_EQ(out.m_pointers.size(), 3u);
  // Compares addresses, not text: equal pointers prove that the stream passed on the caller's own
  // characters.
  EXPECT_EQ(out.m_pointers[0], s.c_str());
  EXPECT_EQ(out.m_pointers[1], p);
  EXPECT_EQ(out.m_pointers[2], s.c_str());
}

TEST(XTextStreamTest, PaddingAndRepeatAreWrittenInPiecesOfAtMost64Bytes) {
  RecordingStream out;
  XTextStream t(&out);
  // 150 is 64 + 64 + 22, hence three pieces.
  t.Repeat(150, '-');
  ASSERT_EQ(out.m_pieces.size(), 3u);
  EXPECT_EQ(out.m_pieces[0], std::string(64, '-'));
  EXPECT_EQ(out.m_pieces[1], std::string(64, '-'));
  EXPECT_EQ(out.m_pieces[2], std::string(22, '-'));

  out.m_pieces.clear();
  // One digit in a width of 200 needs 199 spaces: three pieces of 64 and one of 7, followed by the
  // digit itself as the fifth.
  t.SetWidth(200);
  t << 7;
  ASSERT_EQ(out.m_pieces.size(), 5u);
  EXPECT_EQ(out.m_pieces[3], std::string(199 - 3 * 64, ' '));
  EXPECT_EQ(out.m_pieces[4], "7");
}

TEST(XTextStreamTest, PrintFCutsOutputAtTheSharedBufferSize) {
  RecordingStream out;
  XTextStream t(&out);
  std::string longText(10000, 'x');
  t.PrintF("%s|", longText.c_str());
  // One byte of the buffer goes to the NUL, and the cut takes the final "|" with it.
  EXPECT_EQ(out.Text(), std::string(XTextStream::kPrintFBufferSize - 1, 'x'));

  out.m_pieces.clear();
  // With the "|" this is one byte less than the buffer, the longest text that still gets through
  // whole.
  std::string fits(XTextStream::kPrintFBufferSize - 2, 'y');
  t.PrintF("%s|", fits.c_str());
  EXPECT_EQ(out.Text(), fits + "|");
}

TEST(XTextStreamTest, WidestDoubleIsNotCut) {
  RecordingStream out;
  XTextStream t(&out);
  t.SetPrecision(31);
  t << -1.0e308;
  std::string text = out.Text();
  // "-1" followed by 308 digits, the point and 31 decimals.
  EXPECT_EQ(text.size(), 1u + 309u + 1u + 31u);
  EXPECT_EQ(text.substr(0, 3), "-10");
}

TEST(XTextStreamTest, WithoutTargetWritesNowhere) {
  // A stream without a target accepts output and drops it; the test passes if nothing crashes.
  XTextStream t;
  t << "text" << 1 << 2.0;
  t.PrintF("%d", 3);
  SUCCEED();
}

TEST(XTextStreamTest, FailingTargetIsNotReported) {
  RecordingStream out;
  // Both writes below fail. PrintF still returns the stream, and the second write is attempted
  // after the first has failed, so two failures are counted.
  out.m_nFailFrom = 0;
  XTextStream t(&out);
  XTextStream& r = t.PrintF("abc");
  EXPECT_EQ(&r, &t);
  t << "def";
  EXPECT_EQ(out.m_nFailedWrites, 2);
}

}  // namespace
