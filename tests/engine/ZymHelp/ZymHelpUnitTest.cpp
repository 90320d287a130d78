// The helper unit's record.
#include <gtest/gtest.h>

#include "XBase/ZymClassManager.h"
#include "ZymHelp/ZymHelpUnit.h"

namespace {

TEST(ZymHelpUnit, Record) {
  EXPECT_STREQ(g_ZymHelpUnit.m_pName, "ZymHelp");
  // Compares addresses, so a copy of the GUID with equal bytes would fail.
  EXPECT_EQ(g_ZymHelpUnit.m_pGuid, &GUID_ZymHelp);
  EXPECT_EQ(g_ZymHelpUnit.m_pContext, static_cast<IXUnitContext*>(&g_ZymHelp_LogContext));
  EXPECT_EQ(g_ZymHelpUnit.m_bSystem, 1u);
  // Expects the record as it stands before anything marks the unit initialised.
  EXPECT_EQ(g_ZymHelpUnit.m_bInitialized, 0u);
}

}  // namespace
