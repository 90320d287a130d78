/*
 * Checks how debug lines are filtered, formatted and captured. A scope joins an object, a realm
 * and a function name, and the realm's level, or the global one, decides whether its writers
 * produce text; Cont and Trap then follow the fate of the scope's last line. The tests read the
 * output from nettest::Spooled() and clear it before a write they want to see alone. Realm levels,
 * the global level and the clock source outlive a single test, so a test that changes a realm sets
 * it back to 4 itself, while the fixture restores the other two.
 */
#include <gtest/gtest.h>
#include <string>

#include "NetTestSupport.h"
#include "XBase/ZymClock.h"
#include "net/tDebug.h"
#include "net/tRealm.h"
#include "net/tScope.h"
#include "net/tString.h"

namespace {

net::tRealm l_levelRealm("net::testlevels");
net::tRealm l_formatRealm("net::testformat");

// A reading of 2500 must appear as 2.50 in the header, so the clock counts thousandths of a
// second.
uint32_t FixedTime() { return 2500; }

class DebugTest : public ::testing::Test {
 protected:
  void SetUp() override { nettest::InstallHooks(); }
  void TearDown() override {
    ZymSetClockSource(nullptr);
    // The handle test below expects to start from global level 3, so a test that lowered the level
    // must not leave it that way.
    net::tDebug::SetGlobalLevel(net::hDebug::kLevel_Spew);
  }
};

// A named object for the header lines.
class Named final : public net::tObject {
 public:
  explicit Named(const char* pName) {
    // The name is passed as an argument to %s, so a percent sign in it is not read as a format. A
    // null name leaves the object unnamed.
    if (pName) SetDebugName("%s", pName);
  }
  // Lives on the test's stack.
  void OnFinalDecRef() override {}
};

TEST_F(DebugTest, RealmAndGlobalLevelsDecideWhatIsWritten) {
  struct Case {
    int32_t m_realm;
    int32_t m_global;
    bool m_fail, m_warn, m_info, m_spew;
  };
  // Fail needs a level of at least 0, Warn 1, Info 2 and Spew 3. In {2, -1} the realm's own 2 lets
  // Info through but not Spew, and the global -1 plays no part. A level of -1 silences even Fail.
  const Case cases[] = {
      // A realm at 4 follows the global level.
      {4, 3, true, true, true, true},
      {4, 1, true, true, false, false},
      {4, 0, true, false, false, false},
      {4, -1, false, false, false, false},
      // Its own level otherwise, whatever the global one.
      {2, -1, true, true, true, false},
      {0, 3, true, false, false, false},
      {-1, 3, false, false, false, false},
      {3, 0, true, true, true, true},
  };
  l_levelRealm.SetLevel(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "realm " << c.m_realm << " global " << c.m_global);
    l_levelRealm.SetLevel(c.m_realm);
    net::tDebug::SetGlobalLevel(c.m_global);
    const std::pair<bool, void (net::tScope::*)(const char*, ...)> writers[] = {
        {c.m_fail, &net::tScope::Fail},
        {c.m_warn, &net::tScope::Warn},
        {c.m_info, &net::tScope::Info},
        {c.m_spew, &net::tScope::Spew},
    };
    for (const auto& [bWritten, writer] : writers) {
      nettest::Spooled().clear();
      // A new scope for each writer keeps the outcome of the previous line from deciding what Cont
      // does.
      net::tScope scope(nullptr, l_levelRealm, "Levels");
      (scope.*writer)("line\n");
      scope.Cont("more\n");
      EXPECT_EQ(!nettest::Spooled().empty(), bWritten);
      EXPECT_EQ(nettest::Spooled().find("more\n") != std::string::npos, bWritten);
    }
  }
  l_levelRealm.SetLevel(4);
}

TEST_F(DebugTest, LinesCarryTheObjectFunctionRealmAndTime) {
  ZymSetClockSource(&FixedTime);
  Named named("net::thing");
  struct Case {
    void (net::tScope::*m_writer)(const char*, ...);
    const char* m_pHeader;
  };
  const Case cases[] = {
      {&net::tScope::Fail, "net::thing::Work : *** FAILURE ***\n"},
      {&net::tScope::Warn, "net::thing::Work : +++ WARNING +++\n"},
      {&net::tScope::Info, "net::thing::Work : info\n"},
      {&net::tScope::Spew, "net::thing::Work : spew\n"},
  };
  for (const Case& c : cases) {
    nettest::Spooled().clear();
    net::tScope scope(&named, l_formatRealm, "Work");
    (scope.*c.m_writer)("value %d\n", 42);
    // The message comes after the realm and time lines and gets the same tab and dots as they do.
    EXPECT_EQ(nettest::Spooled(),
              std::string(c.m_pHeader) + "\t...in realm net::testformat\n\t...at time 2.50\n\t...value 42\n");
  }
  nettest::Spooled().clear();
  net::tScope anonymous(nullptr, l_formatRealm, "Free");
  anonymous.Warn("x\n");
  // Searching backwards from position 0 can match only at the start, so this checks the header and
  // ignores the lines after it.
  EXPECT_EQ(nettest::Spooled().rfind("<unnamed>::Free : +++ WARNING +++\n", 0), 0u);
}

TEST_F(DebugTest, TrapReportsOnlyFailuresAfterAWrittenLine) {
  Named named("obj");
  net::tScope scope(&named, l_formatRealm, "Step");
  scope.Fail("broken\n");
  nettest::Spooled().clear();
  // Trap hands back the code it was given, so a caller can wrap a return value in it. Only a code
  // other than 0 is reported.
  EXPECT_EQ(scope.Trap(net::kResult_OutOfMemory), net::kResult_OutOfMemory);
  EXPECT_EQ(nettest::Spooled(), "\t...kResult_OutOfMemory trapped by obj::Step in realm net::testformat\n");
  nettest::Spooled().clear();
  EXPECT_EQ(scope.Trap(0), 0);
  EXPECT_EQ(nettest::Spooled(), "");
  // After a line the level kept back, the trap is kept back too.
  l_formatRealm.SetLevel(0);
  // Level 0 lets only Fail through, so this line is held back and the failure trapped next stays
  // silent.
  scope.Info("quiet\n");
  EXPECT_EQ(scope.Trap(net::kResult_Failed), net::kResult_Failed);
  EXPECT_EQ(nettest::Spooled(), "");
  l_formatRealm.SetLevel(4);
}

TEST_F(DebugTest, RealmsAreFoundWithoutRegardToCase) {
  // The second object joins the existing entry. The name keeps its first spelling, and a level set
  // through one object is seen through the other.
  net::tRealm upper("NET::TESTFORMAT");
  EXPECT_STREQ(upper.GetName(), "net::testformat");
  upper.SetLevel(1);
  EXPECT_EQ(l_formatRealm.GetLevel(), 1);
  upper.SetLevel(4);
  // The table's first entry exists from its first use.
  const net::tDebug::Realm* pNet = net::tDebug::FindRealm("net");
  ASSERT_NE(pNet, nullptr);
  EXPECT_EQ(pNet->m_level, 4);
}

TEST_F(DebugTest, DebugHandleSetsLevelsOnlyWhenHeld) {
  net::hDebug debug;
  debug.SetLevel(1);
  EXPECT_EQ(net::tDebug::GetGlobalLevel(), 3);
  debug.SetLevel("net::testunseen", 2);
  // The empty handle neither changed the global level nor added an entry, and looking a realm up
  // does not add one either.
  EXPECT_EQ(net::tDebug::FindRealm("net::testunseen"), nullptr);
  debug.Init();
  debug.SetLevel(1);
  EXPECT_EQ(net::tDebug::GetGlobalLevel(), 1);
  debug.SetLevel("net::testunseen", 2);
  const net::tDebug::Realm* pEntry = net::tDebug::FindRealm("net::testunseen");
  ASSERT_NE(pEntry, nullptr);
  EXPECT_EQ(pEntry->m_level, 2);
  // Setting a level by name adds the realm before any tRealm object refers to it, hence no
  // references.
  EXPECT_EQ(pEntry->m_refs, 0);
  debug.Done();
}

TEST_F(DebugTest, FullRealmTableHalts) {
  // The table is filled in the child process of the death test, so the realms of this process are
  // untouched. Some entries exist already, so adding kRealmLimit new names must run past the end.
  EXPECT_DEATH(
      {
        net::tDebug::SetSpooler(nullptr);
        static char names[net::tDebug::kRealmLimit][24];
        for (uint32_t i = 0; i < net::tDebug::kRealmLimit; ++i) {
          // The longest possible name is 11 characters and 10 digits, which fits in 24 bytes with
          // its terminator.
          snprintf(names[i], sizeof names[i], "net::filler%u", i);
          net::tDebug::FindOrAddRealm(names[i]);
        }
      },
      "0 <= i");
}

TEST_F(DebugTest, DebugNames) {
  Named unnamed(nullptr);
  EXPECT_STREQ(unnamed.GetDebugName(), "<unnamed>");
  Named named("first");
  named.SetDebugName("%s[%d]", "second", 2);
  EXPECT_STREQ(named.GetDebugName(), "second[2]");
  named.SetDebugName("%s", "");
  // A name that formats to empty text counts as no name.
  EXPECT_STREQ(named.GetDebugName(), "<unnamed>");
  const std::string longName(3000, 'n');
  named.SetDebugName("%s", longName.c_str());
  // An overlong name is cut to its first 1024 characters, not refused.
  EXPECT_EQ(std::string(named.GetDebugName()), longName.substr(0, 1024));
}

}  // namespace
