/*
 * Checks what the two global log contexts send to standard output: which lines the enable mask
 * lets through, how they are stamped and prefixed, and what happens while logging is down. Tests
 * that check written lines hold a LoggingScope for the time logging is up and a StdoutCapture for
 * the text, then split it into lines and strip the stamps before comparing. The contexts, the mask
 * and the fatal error handler are shared by the whole process. Some tests assert that logging is
 * down when they begin, so each test has to leave it that way.
 */
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "LogTestSupport.h"
#include "XBase/ProfileBlockTag.h"
#include "XBase/XDebugOutStream.h"
#include "XBase/XEventLogStream.h"
#include "XBase/XLogContext.h"
#include "XBase/XMultiStream.h"
#include "XBase/XTextStream.h"
#include "XBase/XTimeStream.h"
#include "XBase/ZymClock.h"
#include "XBase/ZymEvents.h"
#include "XBase/ZymLogging.h"

namespace {

// Writing through the contexts during static construction and destruction
// must be harmless: logging is down then.
struct StaticWriter {
  // The order of static construction across source files is not fixed, so this may run before the
  // objects it writes to are constructed.
  StaticWriter() { g_Global_LogContext.Message() << "during static construction\n"; }
  // Runs after the tests have finished, so no expectation can cover it; a fault would show only as
  // a crash at exit.
  ~StaticWriter() {
    g_Global_LogContext.Error().PrintF("during exit %d\n", 1);
    g_GlobalApp_LogContext.Detail() << "during exit\n";
  }
} s_staticWriter;

// One line on each of the eight streams.
void WriteAllStreams() {
  // The order must match kStreamLines, because the lines are compared by position.
  g_Global_LogContext.Message() << "sys message\n";
  g_Global_LogContext.Detail() << "sys detail\n";
  g_Global_LogContext.Warning() << "sys warning\n";
  g_Global_LogContext.Error() << "sys error\n";
  g_GlobalApp_LogContext.Message() << "app message\n";
  g_GlobalApp_LogContext.Detail() << "app detail\n";
  g_GlobalApp_LogContext.Warning() << "app warning\n";
  g_GlobalApp_LogContext.Error() << "app error\n";
}

struct StreamLine {
  uint32_t m_nBit;      // 0: not switched by the mask (detail)
  const char* m_pLine;  // as it reaches standard output after the stamp
};
// Mask 0x36 is 0x20 + 0x10 + 0x04 + 0x02: it keeps the warnings and errors of both contexts and
// drops both messages. With the two detail lines, six lines remain.
const StreamLine kStreamLines[] = {
    {0x08, "+ sys message"},
    {0, "> sys detail"},
    {0x20, "! sys warning"},
    {0x10, "* sys error"},
    {0x01, "app message"},
    {0, "app detail"},
    {0x02, "***Warning : app warning"},
    {0x04, "***Error   : app error"},
};

class ZymLoggingMaskTest : public testing::TestWithParam<uint32_t> {};

TEST_P(ZymLoggingMaskTest, MaskRemovesExactlyItsLines) {
  const uint32_t mask = GetParam();
  LoggingScope logging;
  ZymSetDebugOutEnableMask(mask);
  EXPECT_EQ(ZymGetDebugOutEnableMask(), mask);
  StdoutCapture capture;
  // The clock is read on both sides of the writes, so each stamp has to fall between the two
  // readings.
  uint32_t before = ZymGetSystemTime();
  WriteAllStreams();
  uint32_t after = ZymGetSystemTime();
  std::vector<std::string> lines = SplitLines(capture.Take());

  std::vector<std::string> expected;
  for (const StreamLine& s : kStreamLines)
    if (s.m_nBit == 0 || (mask & s.m_nBit)) expected.push_back(s.m_pLine);
  std::vector<std::string> got;
  // Taken by copy, because TakeTimeStamp removes the stamp from the string it is given.
  for (std::string line : lines) {
    uint32_t t = 0;
    bool stamped = TakeTimeStamp(&line, &t);
    // Detail lines carry no stamp; every other line does, with the time of
    // the write.
    bool isDetail = line == "> sys detail" || line == "app detail";
    EXPECT_EQ(stamped, !isDetail) << line;
    if (stamped) {
      EXPECT_GE(t, before);
      EXPECT_LE(t, after);
    }
    got.push_back(line);
  }
  // Comparing whole lists also catches extra lines and a changed order.
  EXPECT_EQ(got, expected);
}

// Covers all bits, no bits, each bit alone and some mixtures. 0x09 leaves just the two message
// streams on, and 0x3e switches off only the app message.
INSTANTIATE_TEST_SUITE_P(Masks, ZymLoggingMaskTest,
                         testing::Values(0x3fu, 0x36u, 0x00u, 0x01u, 0x02u, 0x04u, 0x08u, 0x10u, 0x20u, 0x09u, 0x3eu,
                                         0x1bu),
                         [](const testing::TestParamInfo<uint32_t>& info) {
                           // Test name suffixes may hold only letters, digits and underscores;
                           // 0x3f becomes Mask3F.
                           char name[16];
                           std::snprintf(name, sizeof(name), "Mask%02X", info.param);
                           return std::string(name);
                         });

TEST(ZymLoggingTest, MaskSetWhileLoggingIsDownAppliesAtStart) {
  uint32_t old = ZymGetDebugOutEnableMask();
  // 0x36 contains 0x20 for the warning but not 0x08 for the message, so just one of the two lines
  // below appears.
  ZymSetDebugOutEnableMask(0x36);
  {
    LoggingScope logging;
    StdoutCapture capture;
    g_Global_LogContext.Message() << "hidden\n";
    g_Global_LogContext.Warning() << "shown\n";
    std::vector<std::string> lines = SplitLines(capture.Take());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(TakeTimeStamp(&lines[0]));
    EXPECT_EQ(lines[0], "! shown");
  }
  // The mask outlives the logging scope, so the old value is put back by hand.
  ZymSetDebugOutEnableMask(old);
}

TEST(ZymLoggingTest, SplitWritesGetOneStampAndPrefix) {
  LoggingScope logging;
  StdoutCapture capture;
  XTextStream& m = g_Global_LogContext.Message();
  // Stamp and prefix belong to the start of a line, not to a write: these three writes give one
  // stamped line.
  m << "first ";
  m << "half";
  m << " and rest\n";
  // The reverse case: one write holding two line ends gives two lines, each with its own stamp and
  // prefix.
  m.PrintF("two\nlines\n");
  m << "open ";
  m << 42 << "\n";
  std::vector<std::string> lines = SplitLines(capture.Take());
  std::vector<std::string> expected = {"+ first half and rest", "+ two", "+ lines", "+ open 42"};
  // Must stop the test on a mismatch, since the loop uses the same index for both lists.
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_TRUE(TakeTimeStamp(&lines[i])) << lines[i];
    EXPECT_EQ(lines[i], expected[i]);
  }
}

TEST(ZymLoggingTest, SixHundredByteMessageFormsOneLine) {
  LoggingScope logging;
  std::string text;
  // The running alphabet makes a lost, repeated or swapped piece visible in the comparison.
  for (int i = 0; i < 600; ++i) text += (char)('A' + i % 26);
  StdoutCapture capture;
  // These bytes hold no line end, so the line is closed only by the next write.
  g_GlobalApp_LogContext.Message().WriteBytes(text.data(), 600);
  g_GlobalApp_LogContext.Message() << "\n";
  std::vector<std::string> lines = SplitLines(capture.Take());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(TakeTimeStamp(&lines[0]));
  EXPECT_EQ(lines[0], text);
}

TEST(ZymLoggingTest, ContextsWriteNowhereWhileLoggingIsDown) {
  ASSERT_FALSE(ZymIsLoggingInitialized());
  EXPECT_EQ(g_Global_LogContext.m_pMessage, nullptr);
  StdoutCapture capture;
  WriteAllStreams();
  EXPECT_EQ(capture.Take(), "");
  // The accessor still returns a usable stream while m_pMessage is null; that stream has no
  // target, which is why the writes vanish.
  EXPECT_EQ(g_Global_LogContext.Message().GetTarget(), nullptr);
}

TEST(ZymLoggingTest, InitAndCleanupBuildAndClearTheContexts) {
  {
    LoggingScope logging;
    EXPECT_TRUE(ZymIsLoggingInitialized());
    XLogContext* contexts[] = {&g_Global_LogContext, &g_GlobalApp_LogContext};
    for (XLogContext* c : contexts) {
      ASSERT_NE(c->m_pMessage, nullptr);
      ASSERT_NE(c->m_pDetail, nullptr);
      ASSERT_NE(c->m_pWarning, nullptr);
      ASSERT_NE(c->m_pError, nullptr);
      // The casts convert to the base class first, so both sides are compared as the same pointer
      // type.
      EXPECT_EQ(&c->Message(), static_cast<XTextStream*>(c->m_pMessage));
      EXPECT_EQ(&c->Error(), static_cast<XTextStream*>(c->m_pError));
    }
    EXPECT_STREQ(g_Global_LogContext.m_pWarning->GetLinePrefix().c_str(), "! ");
    EXPECT_STREQ(g_GlobalApp_LogContext.m_pMessage->GetLinePrefix().c_str(), "");
    EXPECT_NE(ZymGetEventName(ZymRegisterEvent("Zym.Log")), nullptr);
    // A second start changes nothing.
    XEventLogStream* pMessage = g_Global_LogContext.m_pMessage;
    // Starts are not counted: after this extra one, the end of the scope still takes logging down.
    EXPECT_EQ(ZymDebugInit(), ZYM_OK);
    EXPECT_EQ(g_Global_LogContext.m_pMessage, pMessage);
  }
  EXPECT_FALSE(ZymIsLoggingInitialized());
  EXPECT_EQ(g_Global_LogContext.m_pMessage, nullptr);
  EXPECT_EQ(g_GlobalApp_LogContext.m_pError, nullptr);
  // Logging can be started again after a clean-up.
  EXPECT_EQ(ZymDebugInit(), ZYM_OK);
  EXPECT_TRUE(ZymIsLoggingInitialized());
  EXPECT_EQ(ZymDebugCleanup(), ZYM_OK);
  EXPECT_FALSE(ZymIsLoggingInitialized());
}

TEST(ZymLoggingTest, CleanupReleasesEveryStream) {
  // The eight event log streams are four for each of the two contexts. Counts are taken relative
  // to m_nBefore, so objects that are already alive do not matter.
  struct {
    ZymClass* m_pClass;
    uint16_t m_nAdded;
    uint16_t m_nBefore;
  } classes[] = {{&XEventLogStream::c_class, 8, 0},
                 {&XMultiStream::c_class, 6, 0},
                 {&XTimeStream::c_class, 2, 0},
                 {&XDebugOutStream::c_class, 1, 0}};
  for (auto& c : classes) c.m_nBefore = c.m_pClass->GetLiveCount();
  {
    LoggingScope logging;
    for (auto& c : classes) EXPECT_EQ(c.m_pClass->GetLiveCount(), c.m_nBefore + c.m_nAdded) << c.m_pClass->GetName();
  }
  // A count above the starting value means that a stream was still referenced after the clean-up.
  for (auto& c : classes) EXPECT_EQ(c.m_pClass->GetLiveCount(), c.m_nBefore) << c.m_pClass->GetName();
}

TEST(ZymLoggingTest, OutputDebugStringPrints) {
  StdoutCapture capture;
  // Needs no logging scope, and the text comes out without stamp, prefix or added line end.
  ZymOutputDebugString("raw text");
  EXPECT_EQ(capture.Take(), "raw text");
}

ZymErrorDetails* g_pHandledDetails = nullptr;
ZRESULT TestFatalHandler(ZymErrorDetails* pDetails) {
  g_pHandledDetails = pDetails;
  // An arbitrary value that the test can recognise when ZymFatalError passes it back.
  return 7;
}

TEST(ZymLoggingTest, FatalErrorWritesTheErrorLineThenCallsTheHandler) {
  LoggingScope logging;
  ZymFatalErrorHandler old = ZymSetFatalErrorHandler(&TestFatalHandler);
  StdoutCapture capture;
  ZymErrorDetails details = {"disk on fire", 0x80004005u};
  EXPECT_EQ(ZymFatalError(&details), 7);
  // Has to be checked before the second call, which overwrites the stored pointer.
  EXPECT_EQ(g_pHandledDetails, &details);
  EXPECT_EQ(ZymFatalError("small", 0x2a), 7);
  // Restored before the ASSERT below, which could otherwise leave the test with its handler still
  // installed.
  ZymSetFatalErrorHandler(old);
  std::vector<std::string> lines = SplitLines(capture.Take());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(TakeTimeStamp(&lines[0]));
  EXPECT_EQ(lines[0], "* FATAL ERROR: disk on fire (80004005)");
  EXPECT_TRUE(TakeTimeStamp(&lines[1]));
  // The code is printed as eight lower-case hex digits, padded with zeros: 0x2a becomes 0000002a.
  EXPECT_EQ(lines[1], "* FATAL ERROR: small (0000002a)");
}

TEST(ZymLoggingDeathTest, FatalErrorWithoutHandlerStops) {
  ASSERT_FALSE(ZymIsLoggingInitialized());
  // The pattern is matched against the child's standard error, and the parentheses are escaped
  // because it is a regular expression.
  EXPECT_DEATH(ZymFatalError("out of luck", 0x1234), "FATAL ERROR: out of luck \\(00001234\\)");
  // Logging is started inside the statement, which runs in a child process, so it stays down in
  // this one.
  EXPECT_DEATH(
      {
        ZymInitLogging();
        ZymFatalError("logged", 1);
      },
      "fatal error");
}

TEST(ZymLoggingTest, StackSnapshotIsNotAvailable) {
  unsigned char buffer[64] = {};
  EXPECT_EQ(ZymStackSnapshot(buffer, 0), ZYM_E_NOTIMPL);
  // The buffer began as zeros, so any byte written by the call would show.
  for (unsigned char b : buffer) EXPECT_EQ(b, 0);
}

TEST(ProfileBlockTagTest, TagsTakeConsecutiveIds) {
  ProfileBlockTag a("Logic");
  ProfileBlockTag b("Graphics");
  EXPECT_STREQ(a.m_pName, "Logic");
  EXPECT_STREQ(b.m_pName, "Graphics");
  // Compared with the first tag's id, not a fixed number, as other tags may have taken ids
  // earlier.
  EXPECT_EQ(b.m_nId, a.m_nId + 1);
}

}  // namespace
