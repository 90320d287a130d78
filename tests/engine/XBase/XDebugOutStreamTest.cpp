/*
 * Checks a write-only stream that prints to standard output, by capturing that output and
 * comparing it with the bytes written. The last byte of a write selects the path: a buffer ending
 * in NUL is printed as one C string, while other text goes out in pieces of at most 255 bytes. A
 * global switch silences the stream and ZymOutputDebugString alike.
 */
#include <gtest/gtest.h>
#include <string>

#include "LogTestSupport.h"
#include "XBase/XDebugOutStream.h"
#include "XBase/ZymLogging.h"
#include "XBase/ZymPtr.h"

namespace {

// The repeating alphabet makes a lost or misplaced piece visible; 600 bytes split into pieces of
// 255, 255 and 90.
std::string SixHundredBytes() {
  std::string s;
  for (int i = 0; i < 600; ++i) s += (char)('a' + i % 26);
  return s;
}

TEST(XDebugOutStreamTest, PrintsToStandardOutput) {
  ZymPtr<XDebugOutStream> p = ZymCreate<XDebugOutStream>();
  StdoutCapture capture;
  uint32_t done = 0;
  EXPECT_EQ(p->Write("hello\n", 6, &done), ZYM_OK);
  EXPECT_EQ(done, 6u);
  EXPECT_EQ(capture.Take(), "hello\n");
}

TEST(XDebugOutStreamTest, LongTextWithoutNulIsPrintedIn255BytePieces) {
  ZymPtr<XDebugOutStream> p = ZymCreate<XDebugOutStream>();
  std::string text = SixHundredBytes();
  {
    StdoutCapture capture;
    EXPECT_EQ(p->Write(text.data(), 600, nullptr), ZYM_OK);
    EXPECT_EQ(capture.Take(), text);
  }
  // Each piece is printed as a C string: a NUL inside the first piece cuts
  // that piece only, which shows where the pieces start (0, 255 and 510).
  std::string withNul = text;
  withNul[100] = '\0';
  StdoutCapture capture;
  EXPECT_EQ(p->Write(withNul.data(), 600, nullptr), ZYM_OK);
  // Bytes 100 to 254 are lost and printing resumes at byte 255, so 100 + 345 = 445 bytes appear.
  EXPECT_EQ(capture.Take(), text.substr(0, 100) + text.substr(255));
}

TEST(XDebugOutStreamTest, TextEndingWithNulIsPrintedAsOneCString) {
  ZymPtr<XDebugOutStream> p = ZymCreate<XDebugOutStream>();
  std::string text = SixHundredBytes();
  text[599] = '\0';
  {
    StdoutCapture capture;
    uint32_t done = 0;
    EXPECT_EQ(p->Write(text.data(), 600, &done), ZYM_OK);
    // The count covers the whole buffer, including the closing NUL that is not printed.
    EXPECT_EQ(done, 600u);
    EXPECT_EQ(capture.Take(), text.substr(0, 599));
  }
  StdoutCapture capture;
  EXPECT_EQ(p->Write("ab\0cd\0", 6, nullptr), ZYM_OK);
  // The final NUL selects the single C string path, so the inner NUL ends the output and "cd" is
  // lost.
  EXPECT_EQ(capture.Take(), "ab");
}

TEST(XDebugOutStreamTest, SwitchedOffPrintsNothing) {
  ZymPtr<XDebugOutStream> p = ZymCreate<XDebugOutStream>();
  g_bDebuggerOutputEnabled = false;
  StdoutCapture capture;
  uint32_t done = 9;
  EXPECT_EQ(p->Write("gone\n", 5, &done), ZYM_OK);
  ZymOutputDebugString("also gone\n");
  g_bDebuggerOutputEnabled = true;
  // While switched off, the write succeeds but leaves the count alone, so 9 is the value set
  // before the call.
  EXPECT_EQ(done, 9u);
  EXPECT_EQ(capture.Take(), "");
}

TEST(XDebugOutStreamTest, OnlyWrites) {
  ZymPtr<XDebugOutStream> p = ZymCreate<XDebugOutStream>();
  char buf[2];
  XStreamStats st;
  EXPECT_EQ(p->Read(buf, 2, nullptr), ZYM_E_NOTIMPL);
  EXPECT_EQ(p->Seek(0, kXSeekSet, nullptr), ZYM_E_NOTIMPL);
  EXPECT_EQ(p->SetSize(0), ZYM_E_NOTIMPL);
  EXPECT_EQ(p->Stat(&st), ZYM_E_NOTIMPL);
}

}  // namespace
