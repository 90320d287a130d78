/*
 * Checks how units and their modules are ordered, started, stopped and unlinked by
 * XAutoInitManager, and what a failing or malformed entry does. The callbacks given to the modules
 * append their kind and number to g_calls, so a test compares one list of strings to see which ran
 * and in what order; the fixture empties it before each test. Units and modules mostly live in the
 * test's own scope, with the unit first so that its modules are destroyed before it. Start-up goes
 * through InitializeOnly, which keeps the program's other units out, and captured output is
 * compared as log lines.
 */
#include <gtest/gtest.h>
#include <new>
#include <string>
#include <vector>

#include "LogTestSupport.h"
#include "UnitTestSupport.h"
#include "XBase/XAutoInit.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymEvents.h"

namespace {

std::vector<std::string> g_calls;

// The number is a template argument because a module takes a plain function with no argument: each
// N yields its own function that can name itself in g_calls.
template <int N>
ZRESULT Succeeds() {
  g_calls.push_back("init " + std::to_string(N));
  return ZYM_OK;
}
template <int N>
ZRESULT CleansUp() {
  g_calls.push_back("cleanup " + std::to_string(N));
  return ZYM_OK;
}
template <int N>
ZRESULT Fails() {
  g_calls.push_back("fail " + std::to_string(N));
  return ZYM_E_FAIL;
}

// Log lines without their time stamps; unstamped lines are marked.
std::vector<std::string> Unstamped(const std::string& text) {
  std::vector<std::string> lines = SplitLines(text);
  for (std::string& line : lines)
    if (!TakeTimeStamp(&line)) line = "(no stamp) " + line;
  return lines;
}

class XAutoInitTest : public testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  LoggingScope m_logging;
};

TEST_F(XAutoInitTest, UnitsRankByTheUnitTableWhateverTheirRegistrationOrder) {
  // Registered as XZip, TestUnitA, XMath, XLandscape, TestLateUnit; XBase in
  // its own source file.
  std::vector<std::string> expected = {"XLandscape", "XMath", "XBase", "XZip", "TestUnitA", "TestLateUnit"};
  EXPECT_EQ(KeepOnly(UnitNames(), expected), expected);
  // A unit made now goes after every one of them.
  ScopedUnit late("TestRuntimeUnit");
  EXPECT_EQ(UnitNames().back(), "TestRuntimeUnit");
  // Units the table names get its system flag; others keep their own.
  EXPECT_EQ(g_TestLandscapeUnit.m_bSystem, 0);
  EXPECT_EQ(g_TestMathUnit.m_bSystem, 1);
  EXPECT_EQ(g_TestZipUnit.m_bSystem, 1);
  EXPECT_EQ(g_XBaseUnit.m_bSystem, 1);
  EXPECT_EQ(g_TestUnitA.m_bSystem, 0);
  EXPECT_EQ(late.m_unit.m_bSystem, 1);
  const char* kApplicationUnits[] = {"XLandscape", "XSPx", "XXml"};
  for (const char* name : kApplicationUnits) EXPECT_EQ(XAutoInitManager::GetUnitSystemFlag(name), 0) << name;
  const char* kSystemUnits[] = {"XApp",    "XCtr", "XInput", "XMath",  "XNet",  "XBase",  "ZymHelp",
                                "XRender", "Xrm",  "XS",     "XSAnim", "XSOgl", "XSound", "XZip"};
  for (const char* name : kSystemUnits) EXPECT_EQ(XAutoInitManager::GetUnitSystemFlag(name), 1) << name;
  // -1 tells a name missing from the table apart from a listed unit whose flag is 0.
  EXPECT_EQ(XAutoInitManager::GetUnitSystemFlag("Game"), -1);
}

TEST_F(XAutoInitTest, HigherPriorityUnitGoesFirst) {
  XUnit* pFirst = XAutoInitManager::GetFirstUnit();
  // Raw storage instead of ScopedUnit, whose constructor cannot pass the priority 1. No destructor
  // runs here, so the unit must be unregistered by hand before the storage goes, or the list would
  // keep a pointer into a dead stack frame.
  alignas(XUnit) unsigned char storage[sizeof(XUnit)];
  XUnit* pUnit = ::new (storage) XUnit("TestUrgentUnit", nullptr, nullptr, true, 1);
  EXPECT_EQ(XAutoInitManager::GetFirstUnit(), pUnit);
  EXPECT_EQ(pUnit->m_pNext, pFirst);
  EXPECT_EQ(pUnit->m_bFlag2, 0);
  XAutoInitManager::UnregisterUnit(pUnit);
  EXPECT_EQ(XAutoInitManager::GetFirstUnit(), pFirst);
}

TEST_F(XAutoInitTest, ModuleConstructedBeforeItsUnitJoinsIt) {
  // Static construction built the module first, then its unit.
  EXPECT_EQ(g_TestLateUnit.m_pModules, &g_TestEarlyModule);
  EXPECT_EQ(g_TestEarlyModule.m_pNext, nullptr);

  // The same at run time: modules for a unit whose record is not built yet.
  alignas(XUnit) unsigned char storage[sizeof(XUnit)];
  XUnit* pUnit = reinterpret_cast<XUnit*>(storage);
  {
    XAutoInit low(pUnit, "Low", &Succeeds<1>, nullptr, -5);
    XAutoInit high(pUnit, "High", &Succeeds<2>, nullptr, 5);
    ::new (storage) XUnit("TestRebuiltUnit", nullptr, nullptr, true);
    // -5 was registered first, yet 5 heads the list: the unit ends up with its waiting modules
    // sorted by priority.
    ASSERT_EQ(pUnit->m_pModules, &high);
    EXPECT_EQ(high.m_pNext, &low);
    EXPECT_EQ(low.m_pNext, nullptr);
  }
  EXPECT_EQ(pUnit->m_pModules, nullptr);
  XAutoInitManager::UnregisterUnit(pUnit);
}

TEST_F(XAutoInitTest, ModulesRunByPriorityAndCleanUpInReverse) {
  ScopedUnit unit("TestOrderUnit");
  XAutoInit m1(&unit.m_unit, "M1", &Succeeds<1>, &CleansUp<1>, 0);
  XAutoInit m2(&unit.m_unit, "M2", &Succeeds<2>, &CleansUp<2>, 0);
  XAutoInit m3(&unit.m_unit, "M3", &Succeeds<3>, &CleansUp<3>, 10);
  XAutoInit m4(&unit.m_unit, "M4", &Succeeds<4>, &CleansUp<4>, -1);
  XAutoInit m5(&unit.m_unit, "CleanupOnly", nullptr, &CleansUp<5>, 5);
  XAutoInit m6(&unit.m_unit, "InitOnly", &Succeeds<6>, nullptr, 0);

  std::vector<const XAutoInit*> order;
  for (const XAutoInit* m = unit.m_unit.m_pModules; m; m = m->m_pNext) order.push_back(m);
  // Priorities fall from 10 through 5 and 0 to -1; the three modules at 0 keep the order in which
  // they were made: M1, M2, InitOnly.
  EXPECT_EQ(order, (std::vector<const XAutoInit*>{&m3, &m5, &m1, &m2, &m6, &m4}));

  StdoutCapture capture;
  EXPECT_EQ(InitializeOnly({&unit.m_unit}), ZYM_OK);
  EXPECT_EQ(unit.m_unit.m_bInitialized, 1);
  // A second pass skips the initialised unit.
  EXPECT_EQ(InitializeOnly({&unit.m_unit}), ZYM_OK);
  XAutoInitManager::CleanupUnit(&unit.m_unit);
  EXPECT_EQ(unit.m_unit.m_bInitialized, 0);

  EXPECT_EQ(g_calls, (std::vector<std::string>{"init 3", "init 1", "init 2", "init 6", "init 4", "cleanup 4",
                                               "cleanup 2", "cleanup 1", "cleanup 5", "cleanup 3"}));
  // A module without a callback for a phase gets no line in it: CleanupOnly is missing from the
  // start-up half, InitOnly from the clean-up half.
  std::vector<std::string> expected = {
      "+ Initialising unit 'TestOrderUnit'",
      "+ Initialising module 'M3'",
      "+ Initialising module 'M1'",
      "+ Initialising module 'M2'",
      "+ Initialising module 'InitOnly'",
      "+ Initialising module 'M4'",
      "+ Cleanup unit 'TestOrderUnit'",
      "+ Cleanup module 'M4'",
      "+ Cleanup module 'M2'",
      "+ Cleanup module 'M1'",
      "+ Cleanup module 'CleanupOnly'",
      "+ Cleanup module 'M3'",
  };
  EXPECT_EQ(Unstamped(capture.Take()), expected);
}

TEST_F(XAutoInitTest, FailingInitStopsTheStartupAndIsReturned) {
  ScopedUnit failing("TestFailUnit");
  ScopedUnit after("TestAfterUnit");
  XAutoInit a(&failing.m_unit, "A", &Succeeds<1>, &CleansUp<1>, 5);
  XAutoInit b(&failing.m_unit, "B", &Fails<2>, &Fails<2>, 0);
  XAutoInit c(&failing.m_unit, "C", &Succeeds<3>, &CleansUp<3>, -5);
  XAutoInit d(&after.m_unit, "D", &Succeeds<4>, &CleansUp<4>, 0);

  StdoutCapture capture;
  EXPECT_EQ(InitializeOnly({&failing.m_unit, &after.m_unit}), ZYM_E_FAIL);
  EXPECT_EQ(failing.m_unit.m_bInitialized, 0);
  EXPECT_EQ(after.m_unit.m_bInitialized, 0);
  // A had succeeded, but Initialize does not undo it: no "cleanup 1" appears until Cleanup is
  // called.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"init 1", "fail 2"}));

  // Clean-up goes from the last unit back to the given one; a failing
  // clean-up is reported and the others still run.
  g_calls.clear();
  XAutoInitManager::Cleanup(&failing.m_unit);
  // C and D never started, yet their clean-ups run, so a clean-up callback has to cope with a
  // module that was not initialised.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"cleanup 4", "cleanup 3", "fail 2", "cleanup 1"}));

  // The number is ZYM_E_FAIL, 0x80004005, printed as a signed decimal. Both error lines keep the
  // carriage return before their line feed.
  std::vector<std::string> expected = {
      "+ Initialising unit 'TestFailUnit'",    "+ Initialising module 'A'",      "+ Initialising module 'B'",
      "* Init failed! Error -2147467259\r",    "+ Cleanup unit 'TestAfterUnit'", "+ Cleanup module 'D'",
      "+ Cleanup unit 'TestFailUnit'",         "+ Cleanup module 'C'",           "+ Cleanup module 'B'",
      "* Cleanup failed! Error -2147467259\r", "+ Cleanup module 'A'",
  };
  EXPECT_EQ(Unstamped(capture.Take()), expected);
}

TEST_F(XAutoInitTest, UnregisteredModuleLeavesItsUnit) {
  ScopedUnit unit("TestUnregisterUnit");
  XAutoInit keep(&unit.m_unit, "Keep", &Succeeds<1>, nullptr, 0);
  {
    XAutoInit gone(&unit.m_unit, "Gone", &Succeeds<2>, nullptr, 0);
    EXPECT_EQ(keep.m_pNext, &gone);
  }
  EXPECT_EQ(unit.m_unit.m_pModules, &keep);
  EXPECT_EQ(keep.m_pNext, nullptr);
  XAutoInitManager::UnregisterModule(&keep);
  EXPECT_EQ(unit.m_unit.m_pModules, nullptr);
  // Unregistering again finds nothing to do.
  XAutoInitManager::UnregisterModule(&keep);
  XAutoInitManager::RegisterModule(&keep);
  EXPECT_EQ(unit.m_unit.m_pModules, &keep);
}

std::vector<std::string> g_eventData;
// The payload is copied by pointer and size because it starts with raw pointer bytes, which may
// contain zeros.
void RecordNewUnit(uint16_t id, const void* pData, uint32_t size) {
  if (id == ZymRegisterEvent("Zym.NewUnit")) g_eventData.emplace_back(static_cast<const char*>(pData), size);
}

TEST_F(XAutoInitTest, InitialisingAUnitLogsTheNewUnitEvent) {
  ScopedUnit unit("TestEventUnit");
  g_eventData.clear();
  ZymEventSink old = ZymSetEventSink(&RecordNewUnit);
  StdoutCapture capture;
  InitializeOnly({&unit.m_unit});
  XAutoInitManager::CleanupUnit(&unit.m_unit);
  // Put back before the first assertion: a failing ASSERT leaves the test at once and would leave
  // the recorder installed.
  ZymSetEventSink(old);
  ASSERT_EQ(g_eventData.size(), 1u);
  const void* pUnit = &unit.m_unit;
  // Payload layout: the bytes of the unit's address, then the name without its NUL. With 8-byte
  // pointers that is 8 + 13 = 21 bytes.
  std::string expected(reinterpret_cast<const char*>(&pUnit), sizeof(pUnit));
  expected += "TestEventUnit";
  EXPECT_EQ(g_eventData[0], expected);
}

// Each EXPECT_DEATH statement runs in a child process, so the link damaged below stays intact in
// this one. The empty pattern accepts whatever the dying process prints.
TEST(XAutoInitDeathTest, BrokenLinksStop) {
  EXPECT_DEATH(XAutoInitManager::RegisterUnit(&g_XBaseUnit), "");
  EXPECT_DEATH(XAutoInitManager::RegisterModule(nullptr), "");
  EXPECT_DEATH(XAutoInit(nullptr, "NoUnit", nullptr, nullptr, 0), "");
  // A unit whose next link points at itself.
  EXPECT_DEATH(
      {
        g_TestLateUnit.m_pNext = &g_TestLateUnit;
        ScopedUnit another("TestLoopUnit");
      },
      "");
}

}  // namespace
