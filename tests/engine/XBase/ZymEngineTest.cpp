/*
 * Starts and stops the whole engine and reads the captured log to see what happened in which
 * order. Startup brings up logging and then the units in list order, each with its modules;
 * clean-up goes through them in reverse. A failing module ends the startup, and its error becomes
 * the result. The engine state is global to the process, so each test has to leave it shut down
 * for the next one.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "LogTestSupport.h"
#include "UnitTestSupport.h"
#include "XBase/StaticNullStream.h"
#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XMultiStream.h"
#include "XBase/XNullStream.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"

namespace {

bool OnClassList(ZymClass* pHead, const ZymClass* c) {
  for (ZymClass* p = pHead; p; p = p->GetNext())
    if (p == c) return true;
  return false;
}

// A class can sit on any of the manager's three lists, so all of them are searched before it
// counts as unknown.
bool IsClassListed(const ZymClass* c) {
  return OnClassList(ZymClassManager::GetFirstClass(), c) || OnClassList(ZymClassManager::GetFirstUninitClass(), c) ||
         OnClassList(ZymClassManager::GetFirstInitClass(), c);
}

// Each test starts the engine itself; the base unit's classes are handed
// to the class manager first unless they are still on its lists.
class ZymEngineTest : public testing::Test {
 protected:
  void SetUp() override {
    // Stops the test here if an earlier one left the engine running.
    ASSERT_FALSE(ZymIsInitialized());
    if (!IsClassListed(&XNullStream::c_class)) XBaseStartup();
  }
  void TearDown() override {
    // Covers tests that end with the engine still up, including those cut short by a failed
    // assertion.
    if (ZymIsInitialized()) {
      StdoutCapture quiet;
      ZymCleanup();
    }
  }
};

struct LogLine {
  bool m_bStamped;
  std::string m_text;
};

std::vector<LogLine> ReadLog(const std::string& text) {
  std::vector<LogLine> lines;
  // Takes a copy of each line, because TakeTimeStamp removes the stamp from the string it is
  // given.
  for (std::string line : SplitLines(text)) {
    bool stamped = TakeTimeStamp(&line);
    lines.push_back({stamped, line});
  }
  return lines;
}

// The names in lines "<prefix>'<name>'" of the log, in order.
std::vector<std::string> NamesAfter(const std::vector<LogLine>& lines, const std::string& prefix) {
  std::vector<std::string> names;
  for (const LogLine& l : lines) {
    // Searching backwards from position 0 can match only at the start, so this skips lines that do
    // not begin with the prefix.
    if (l.m_text.rfind(prefix, 0) != 0) continue;
    EXPECT_TRUE(l.m_bStamped) << l.m_text;
    std::string rest = l.m_text.substr(prefix.size());
    EXPECT_GE(rest.size(), 2u);
    EXPECT_EQ(rest.front(), '\'');
    EXPECT_EQ(rest.back(), '\'');
    // Drops the two quotes: 'XBase' has 7 characters, and 5 are taken from position 1.
    names.push_back(rest.substr(1, rest.size() - 2));
  }
  return names;
}

TEST(ZymEngineStateTest, CleanupBeforeInitializeReturnsOneAndDoesNothing) {
  ASSERT_FALSE(ZymIsInitialized());
  StdoutCapture capture;
  // The result 1 tells "nothing to do" apart from both ZYM_OK and an error.
  EXPECT_EQ(ZymCleanup(), 1);
  EXPECT_EQ(capture.Take(), "");
  EXPECT_FALSE(ZymIsInitialized());
  EXPECT_FALSE(ZymIsLoggingInitialized());
}

TEST_F(ZymEngineTest, StartupLogNamesEachUnitInOrder) {
  // Collected before the startup, which sets the flag on each unit and so would leave this list
  // empty.
  std::vector<std::string> pending;
  for (XUnit* u = XAutoInitManager::GetFirstUnit(); u; u = u->m_pNext)
    if (!u->m_bInitialized) pending.push_back(u->m_pName);

  StdoutCapture capture;
  ASSERT_EQ(ZymInitialize(0), ZYM_OK);
  std::vector<LogLine> lines = ReadLog(capture.Take());
  EXPECT_TRUE(ZymIsInitialized());
  EXPECT_TRUE(ZymIsLoggingInitialized());

  std::vector<std::string> units = NamesAfter(lines, "+ Initialising unit ");
  EXPECT_EQ(units, pending);
  std::vector<std::string> known = {"XLandscape", "XMath", "XBase", "XZip", "TestUnitA", "TestLateUnit"};
  // Compares only the relative order of the named units, so further units in the test program do
  // not matter.
  EXPECT_EQ(KeepOnly(units, known), known);
  for (XUnit* u = XAutoInitManager::GetFirstUnit(); u; u = u->m_pNext) EXPECT_EQ(u->m_bInitialized, 1) << u->m_pName;

  // The base unit's modules follow its line, the string allocator first.
  size_t i = 0;
  while (i < lines.size() && lines[i].m_text != "+ Initialising unit 'XBase'") ++i;
  // Fails as well when the line was not found, because i then equals the number of lines.
  ASSERT_LT(i + 1, lines.size());
  EXPECT_TRUE(lines[i + 1].m_bStamped);
  EXPECT_EQ(lines[i + 1].m_text, "+ Initialising module 'XStringAlloc'");

  // Unit contexts are up: engine units write through the system streams,
  // application units (the landscape unit) through the application streams.
  StdoutCapture unitLines;
  g_XBase_LogContext.Message() << "from the base unit\n";
  g_TestLandscape_LogContext.Warning() << "from the game\n";
  std::vector<LogLine> written = ReadLog(unitLines.Take());
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].m_text, "+ XBase      | from the base unit");
  EXPECT_EQ(written[1].m_text, "***Warning : XLandscape | from the game");

  StdoutCapture cleanup;
  EXPECT_EQ(ZymCleanup(), ZYM_OK);
  std::vector<LogLine> cleanupLines = ReadLog(cleanup.Take());
  // Units are cleaned up in the opposite order to their startup, so a unit goes before those that
  // were up ahead of it.
  std::vector<std::string> reversed(units.rbegin(), units.rend());
  EXPECT_EQ(NamesAfter(cleanupLines, "+ Cleanup unit "), reversed);
  // The base unit's modules are cleaned up last first: the object manager's
  // module first, the string allocator last.
  std::vector<std::string> baseModules;
  // Follows which unit the log is in: each "Cleanup unit" line sets it anew, so module lines count
  // only between the line for 'XBase' and the next unit's.
  bool inBase = false;
  for (const LogLine& l : cleanupLines) {
    if (l.m_text.rfind("+ Cleanup unit ", 0) == 0)
      inBase = l.m_text == "+ Cleanup unit 'XBase'";
    else if (inBase && l.m_text.rfind("+ Cleanup module ", 0) == 0)
      baseModules.push_back(l.m_text);
  }
  ASSERT_GE(baseModules.size(), 3u);
  EXPECT_EQ(baseModules.front(), "+ Cleanup module 'Vezed'");
  EXPECT_EQ(baseModules.back(), "+ Cleanup module 'XStringAlloc'");
  EXPECT_NE(std::find(baseModules.begin(), baseModules.end(), "+ Cleanup module 'ComponentRegistry'"),
            baseModules.end());

  EXPECT_FALSE(ZymIsInitialized());
  EXPECT_FALSE(ZymIsLoggingInitialized());
  EXPECT_EQ(g_XBase_LogContext.m_pMessage, nullptr);
  for (XUnit* u = XAutoInitManager::GetFirstUnit(); u; u = u->m_pNext) EXPECT_EQ(u->m_bInitialized, 0) << u->m_pName;
  // A second clean-up finds nothing to do and returns 1, as it does before any startup.
  EXPECT_EQ(ZymCleanup(), 1);
}

TEST_F(ZymEngineTest, FailingModuleStopsTheStartupAndIsReturned) {
  ScopedUnit failing("TestEngineFailUnit");
  ScopedUnit after("TestEngineAfterUnit");
  XAutoInit bad(
      &failing.m_unit, "Bad", []() -> ZRESULT { return ZYM_E_NOTIMPL; }, nullptr, 0);
  // Fails with a different code from the first module, so the returned ZYM_E_NOTIMPL shows which
  // of the two ended the startup.
  XAutoInit never(
      &after.m_unit, "Never", []() -> ZRESULT { return ZYM_E_FAIL; }, nullptr, 0);

  StdoutCapture capture;
  EXPECT_EQ(ZymInitialize(0), ZYM_E_NOTIMPL);
  std::vector<LogLine> lines = ReadLog(capture.Take());
  ASSERT_FALSE(lines.empty());
  // ZYM_E_NOTIMPL is 0x80004001, which prints as -2147467263 when read as a signed 32-bit number.
  EXPECT_EQ(lines.back().m_text, "* Init failed! Error -2147467263\r");
  EXPECT_EQ(NamesAfter(lines, "+ Initialising unit ").back(), "TestEngineFailUnit");
  // A unit whose module failed does not count as initialised, while the base unit, started
  // earlier, keeps its flag.
  EXPECT_EQ(failing.m_unit.m_bInitialized, 0);
  EXPECT_EQ(after.m_unit.m_bInitialized, 0);
  EXPECT_EQ(g_XBaseUnit.m_bInitialized, 1);
  // What did start is undone by the clean-up.
  StdoutCapture quiet;
  // A startup that failed halfway still has to be cleaned up, hence ZYM_OK and not 1. This comes
  // before the two local units go out of scope, which happens ahead of TearDown.
  EXPECT_EQ(ZymCleanup(), ZYM_OK);
  EXPECT_FALSE(ZymIsLoggingInitialized());
}

TEST_F(ZymEngineTest, BaseUnitClassesAreKnownAfterStartup) {
  // XBaseStartup hands them over in its order; the new-class list is a
  // stack, so they show last first.
  std::vector<const ZymClass*> newClasses;
  for (ZymClass* c = ZymClassManager::GetFirstClass(); c; c = c->GetNext()) newClasses.push_back(c);
  std::vector<const ZymClass*> expected = {&ZymClass::c_class, &StaticNullStream::c_class, &XMultiStream::c_class,
                                           &XNullStream::c_class};
  // Other classes are filtered out but the list order is kept, so the comparison checks that the
  // four are present, once each, and in stack order.
  std::vector<const ZymClass*> kept;
  for (const ZymClass* c : newClasses)
    if (std::find(expected.begin(), expected.end(), c) != expected.end()) kept.push_back(c);
  EXPECT_EQ(kept, expected);

  StdoutCapture quiet;
  ASSERT_EQ(ZymInitialize(0), ZYM_OK);
  // Lookup by name and lookup by class id must both lead to the static class objects themselves,
  // not to copies.
  EXPECT_EQ(ZymClassManager::FindClass("XMultiStream", false), &XMultiStream::c_class);
  EXPECT_EQ(ZymGetVezed()->FindClass(CLSID_XNullStream), &XNullStream::c_class);
  EXPECT_EQ(ZymGetVezed()->FindClass(CLSID_StaticNullStream), &StaticNullStream::c_class);
  IUnknown* p = ZymGetVezed()->CreateInstance(CLSID_XMultiStream);
  ASSERT_NE(p, nullptr);
  void* pStream = nullptr;
  ASSERT_EQ(p->QueryInterface(IID_IXStream, &pStream), ZYM_OK);
  static_cast<IXStream*>(pStream)->Release();
}

}  // namespace
