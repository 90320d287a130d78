/*
 * Checks the log streams that a unit context holds between its initialisation and its clean-up. A
 * line written through the context passes the unit's own name prefix and then a global stream,
 * which adds the stamp and the level mark. The third argument of ScopedUnit picks the system
 * streams (true) or the application streams (false). Logging must be up before the context is
 * initialised, or it gets no streams.
 */
#include <gtest/gtest.h>

#include "LogTestSupport.h"
#include "UnitTestSupport.h"
#include "XBase/XEventLogStream.h"
#include "XBase/XTextStream.h"
#include "XBase/XUnitContext.h"

namespace {

std::vector<std::string> LinesWithoutStamps(const std::string& text) {
  std::vector<std::string> lines = SplitLines(text);
  // A line without a stamp is marked in its text, so one comparison checks both the words and the
  // stamping.
  for (std::string& line : lines)
    if (!TakeTimeStamp(&line)) line = "(no stamp) " + line;
  return lines;
}

void WriteAll(XLogContext& c, const char* pText) {
  c.Message() << pText << "\n";
  c.Detail() << pText << "\n";
  c.Warning() << pText << "\n";
  c.Error() << pText << "\n";
}

TEST(XUnitContextTest, UnitLinesCarryTheContextPrefixThenTheUnitName) {
  LoggingScope logging;
  XUnitContext sysContext, appContext, longContext;
  ScopedUnit sys("TestSys", &sysContext, true);
  ScopedUnit app("TestApp", &appContext, false);
  ScopedUnit longName("TestVeryLongName", &longContext, true);
  StdoutCapture capture;
  ASSERT_EQ(InitializeOnly({&sys.m_unit, &app.m_unit, &longName.m_unit}), ZYM_OK);
  // Drops what the initialisation itself logged.
  capture.Take();

  StdoutCapture lines;
  WriteAll(sysContext, "s");
  WriteAll(appContext, "a");
  longContext.Message() << "l\n";
  // Names are padded to ten columns, so "TestSys" gets three spaces before " | "; the 16 letters
  // of "TestVeryLongName" are kept whole.
  std::vector<std::string> expected = {
      "+ TestSys    | s",
      "(no stamp) > TestSys    | s",
      "! TestSys    | s",
      "* TestSys    | s",
      "TestApp    | a",
      "(no stamp) TestApp    | a",
      "***Warning : TestApp    | a",
      "***Error   : TestApp    | a",
      "+ TestVeryLongName | l",
  };
  EXPECT_EQ(LinesWithoutStamps(lines.Take()), expected);

  StdoutCapture cleanup;
  // Only the first unit is passed, yet the streams of all three contexts must be gone afterwards.
  XAutoInitManager::Cleanup(&sys.m_unit);
  cleanup.Take();
  EXPECT_EQ(sysContext.m_pMessage, nullptr);
  EXPECT_EQ(appContext.m_pError, nullptr);
  EXPECT_EQ(longContext.m_pDetail, nullptr);
  StdoutCapture after;
  WriteAll(sysContext, "gone");
  EXPECT_EQ(after.Take(), "");
}

TEST(XUnitContextTest, OneLinePrefixAcrossSplitUnitWrites) {
  LoggingScope logging;
  XUnitContext context;
  ScopedUnit unit("TestSplit", &context, true);
  StdoutCapture init;
  InitializeOnly({&unit.m_unit});
  init.Take();
  StdoutCapture capture;
  context.Message() << "a";
  // The newline inside this write ends "ab", so "c" needs a prefix of its own.
  context.Message() << "b\nc";
  context.Message() << "\n";
  EXPECT_EQ(LinesWithoutStamps(capture.Take()), (std::vector<std::string>{"+ TestSplit  | ab", "+ TestSplit  | c"}));
  StdoutCapture cleanup;
  XAutoInitManager::CleanupUnit(&unit.m_unit);
}

TEST(XUnitContextTest, WithLoggingDownTheUnitWritesNowhere) {
  ASSERT_FALSE(ZymIsLoggingInitialized());
  XUnitContext context;
  ScopedUnit unit("TestQuiet", &context, true);
  // Having no logging is not an error: the call succeeds and leaves the stream pointers null.
  EXPECT_EQ(context.Initialize(&unit.m_unit), ZYM_OK);
  EXPECT_EQ(context.m_pMessage, nullptr);
  StdoutCapture capture;
  WriteAll(context, "quiet");
  EXPECT_EQ(capture.Take(), "");
  EXPECT_EQ(context.Cleanup(&unit.m_unit), ZYM_OK);
}

TEST(XUnitContextTest, ContextStreamsHangOffTheGlobalStreams) {
  LoggingScope logging;
  XUnitContext context;
  ScopedUnit unit("TestLinks", &context, false);
  ASSERT_EQ(context.Initialize(&unit.m_unit), ZYM_OK);
  EXPECT_EQ(context.m_pWarning->GetNextStream(), static_cast<IXSequentialStream*>(g_GlobalApp_LogContext.m_pWarning));
  EXPECT_STREQ(context.m_pWarning->GetLinePrefix().c_str(), "TestLinks  | ");
  context.Cleanup(&unit.m_unit);
  EXPECT_EQ(context.m_pWarning, nullptr);
}

TEST(XUnitContextTest, LoggingCleanupTakesTheUnitStreamsWithIt) {
  XUnitContext context;
  ScopedUnit unit("TestOrphan", &context, true);
  {
    LoggingScope logging;
    ASSERT_EQ(context.Initialize(&unit.m_unit), ZYM_OK);
    ASSERT_NE(context.m_pMessage, nullptr);
  }
  // The context was not cleaned up itself; its pointers must still be cleared, or the writes below
  // would go to streams that no longer exist.
  EXPECT_EQ(context.m_pMessage, nullptr);
  EXPECT_EQ(context.m_pDetail, nullptr);
  StdoutCapture capture;
  WriteAll(context, "after");
  EXPECT_EQ(capture.Take(), "");
}

}  // namespace
