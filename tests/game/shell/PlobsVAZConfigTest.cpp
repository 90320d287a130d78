// The game's engine settings table and the engine's lookup of it.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "XBase/ZymConfig.h"

namespace {

// Pins the exported settings table to a full list of keys and values, then checks the engine's
// lookup by key. The first test walks the exported array to its null key, so order, count and
// terminator all matter. The second asks for single settings and looks at both the result code and
// the number returned, so a changed value for a key used in both tests has to be updated in both.
TEST(PlobsVAZConfig, TableHoldsTheSettingsInOrderAndEndsWithANullPair) {
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"DRM.MaxInstances", "2150"},
      {"DRM.MaxHooks", "128"},
      {"MRS.MaxMessages", "128"},
      {"MRS.MaxInterests", "128"},
      {"GRM.MaxBitmaps", "128"},
      {"GRM.MaxMeshes", "200"},
      {"GRM.MaxCustom", "1700"},
      {"GRM.MaxSpriteSets", "200"},
      {"GRM.MaxText", "842"},
      {"GRM.MaxNulls", "600"},
      {"Core.MaxTasks", "768"},
      {"Core.MessageBufferSize", "16384"},
      {"Core.MaxLogicTasks", "128"},
      {"Core.MaxServiceTasks", "64"},
      {"ZYM.ZymClass.InstanceIdTag", "0"},
      {"ZYM.ZymClass.StacktraceTag", "0"},
      {"ZYM.LogFile", "1"},
      {"ZYM.FileBuffering", "0"},
  };
  const ZymConfigVar* pTable = ZymClientExportConfigVars(0);
  ASSERT_NE(pTable, nullptr);
  size_t i = 0;
  for (; pTable[i].m_pKey; ++i) {
    // Stops before expected[i] would be read past its end when the table has more entries than the
    // list.
    ASSERT_LT(i, expected.size()) << "extra entry " << pTable[i].m_pKey;
    EXPECT_EQ(pTable[i].m_pKey, expected[i].first) << i;
    ASSERT_NE(pTable[i].m_pValue, nullptr) << i;
    EXPECT_EQ(pTable[i].m_pValue, expected[i].second) << i;
  }
  // Catches a table that ends early, which the loop alone would accept.
  EXPECT_EQ(i, expected.size());
  EXPECT_EQ(pTable[i].m_pValue, nullptr);
  // The argument is ignored.
  EXPECT_EQ(ZymClientExportConfigVars(7), pTable);
}

// GRM.MaxMesh is the beginning of GRM.MaxMeshes and must still fail, so a key has to match in
// full.
TEST(PlobsVAZConfig, EngineLookupFindsKeysWithoutRegardToCaseAndKeepsDefaultsForMissingOnes) {
  struct Case {
    const char* m_pKey;
    ZRESULT m_result;
    uint32_t m_value;
  };
  const Case cases[] = {
      {"grm.maxmeshes", ZYM_OK, 200},
      {"GRM.MaxMeshes", ZYM_OK, 200},
      {"core.maxtasks", ZYM_OK, 768},
      {"Core.MessageBufferSize", ZYM_OK, 16384},
      {"ZYM.ZymClass.InstanceIdTag", ZYM_OK, 0},
      {"ZYM.FileBuffering", ZYM_OK, 0},
      // Keys the table does not define keep the caller's value.
      {"GRM.MaxParticleSets", ZYM_E_FAIL, 12345},
      {"ZYM.EventLog.Enable", ZYM_E_FAIL, 12345},
      {"XXml.TaggingEnabled", ZYM_E_FAIL, 12345},
      {"GRM.MaxMesh", ZYM_E_FAIL, 12345},
  };
  for (const Case& c : cases) {
    // 12345 is no value in the table, so it shows whether the lookup wrote anything, even for
    // settings whose value is 0.
    uint32_t value = 12345;
    EXPECT_EQ(ZymGetInternalConfigVar(c.m_pKey, &value), c.m_result) << c.m_pKey;
    EXPECT_EQ(value, c.m_value) << c.m_pKey;
  }
}

}  // namespace
