// Engine settings: lookup in the game's table without regard to case, atoi
// of the value text, and the failures that leave the caller's value alone.
#include <gtest/gtest.h>

#include "XBase/ZymConfig.h"

namespace {

// The null pair ends the table and must stay last, as no length is passed along with it.
const ZymConfigVar kTable[] = {
    {"Core.MaxTasks", "768"}, {"ZYM.FileBuffering", "0"}, {"GRM.MaxText", "842"},  {"Test.NotANumber", "abc"},
    {"Test.Negative", "-1"},  {"Test.Trailing", "12xyz"}, {"Test.Spaces", "  42"}, {"Test.Empty", ""},
    {"Core.MaxTasks", "1"},  // a later duplicate is never reached
    {nullptr, nullptr},
};

const ZymConfigVar* TestTable(int) { return kTable; }
const ZymConfigVar* NoTable(int) { return nullptr; }

// Puts the test table in place of the current source. The setter returns the previous source,
// which TearDown restores even when a test has set another one.
class ZymConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { m_pOld = ZymSetConfigVarsOverride(&TestTable); }
  void TearDown() override { ZymSetConfigVarsOverride(m_pOld); }
  ZymConfigVarsSource m_pOld = nullptr;
};

}  // namespace

TEST_F(ZymConfigTest, FindsKeysWithoutRegardToCase) {
  const struct {
    const char* key;
    uint32_t value;
  } cases[] = {
      {"Core.MaxTasks", 768}, {"core.maxtasks", 768}, {"CORE.MAXTASKS", 768},         {"zym.filebuffering", 0},
      {"grm.MAXTEXT", 842},   {"Test.NotANumber", 0}, {"Test.Negative", 0xFFFFFFFFu}, {"Test.Trailing", 12},
      {"Test.Spaces", 42},    {"Test.Empty", 0},
  };
  for (const auto& c : cases) {
    // A start value that no case expects, so a stored 0, as for "abc" or "", differs from a value
    // left untouched.
    uint32_t v = 0xDEADBEEF;
    EXPECT_EQ(ZymGetInternalConfigVar(c.key, &v), ZYM_OK) << c.key;
    EXPECT_EQ(v, c.value) << c.key;
  }
}

TEST_F(ZymConfigTest, AbsentKeyKeepsTheCallersValue) {
  // The first two keys are one character shorter and one longer than a real key: whole names must
  // match, not just a prefix.
  for (const char* key : {"Core.MaxTask", "Core.MaxTasksX", "", "GRM.MaxParticleSets"}) {
    uint32_t v = 0x8000;
    EXPECT_EQ(ZymGetInternalConfigVar(key, &v), (ZRESULT)0x80004005) << key;
    EXPECT_EQ(v, 0x8000u) << key;
  }
}

TEST_F(ZymConfigTest, NoTableFails) {
  ZymSetConfigVarsOverride(&NoTable);
  uint32_t v = 256;
  EXPECT_EQ(ZymGetInternalConfigVar("Core.MaxTasks", &v), ZYM_E_FAIL);
  EXPECT_EQ(v, 256u);
}

TEST_F(ZymConfigTest, EngineDefaultSuppliesNoTable) {
  // Without the game linked in, the engine's own default answers no table.
  ZymSetConfigVarsOverride(nullptr);
  // The default is asked directly first, then through the lookup, which must report the missing
  // table as a failure.
  EXPECT_EQ(ZymClientExportConfigVars(0), nullptr);
  uint32_t v = 7;
  EXPECT_EQ(ZymGetInternalConfigVar("Core.MaxTasks", &v), ZYM_E_FAIL);
  EXPECT_EQ(v, 7u);
}

TEST_F(ZymConfigTest, NullArgumentsFail) {
  uint32_t v = 5;
  // The key is checked before anything is stored, so v keeps its 5.
  EXPECT_EQ(ZymGetInternalConfigVar(nullptr, &v), ZYM_E_FAIL);
  EXPECT_EQ(v, 5u);
  EXPECT_EQ(ZymGetInternalConfigVar("Core.MaxTasks", nullptr), ZYM_E_FAIL);
}
