// The scene-graph unit's record and its start-up function.
#include <gtest/gtest.h>

#include "XBase/XAutoInitManager.h"
#include "XBase/ZymClassManager.h"
#include "XS/XGraphSet.h"
#include "XS/XSUnit.h"

namespace {

// Checks two sides of the unit: its static record, which must also be on the auto-init manager's
// list, and the registration of the graph-set class under that unit.
TEST(XSUnit, RecordNamesTheUnit) {
  EXPECT_STREQ("XS", g_XSUnit.m_pName);
  ASSERT_NE(nullptr, g_XSUnit.m_pGuid);
  const _GUID expected = ZYM_GUID(0xEDE0E1A0, 0xBA5A, 0x4DE2, 0xAC80, 0x0A2D641F7EBA);
  EXPECT_EQ(expected, *g_XSUnit.m_pGuid);
  EXPECT_EQ(&GUID_XS, g_XSUnit.m_pGuid);
  EXPECT_EQ(static_cast<IXUnitContext*>(&g_XS_LogContext), g_XSUnit.m_pContext);
  EXPECT_EQ(1, g_XSUnit.m_bSystem);
  EXPECT_FALSE(g_bXSInit);
  bool bListed = false;
  for (XUnit* u = XAutoInitManager::GetFirstUnit(); u; u = u->m_pNext) bListed |= u == &g_XSUnit;
  EXPECT_TRUE(bListed);
}

TEST(XSUnit, StartupRegistersTheGraphSetClass) {
  auto listed = [](const ZymClass* c) {
    // Walks all three of the class manager's lists, because a registered class counts wherever it
    // currently stands.
    for (ZymClass* p : {ZymClassManager::GetFirstClass(), ZymClassManager::GetFirstUninitClass(),
                        ZymClassManager::GetFirstInitClass()})
      for (; p; p = p->GetNext())
        if (p == c) return true;
    return false;
  };
  // Startup runs only when the class is on none of the lists, so an earlier registration in the
  // same process is not repeated.
  if (!listed(&XGraphSet::c_class)) XSStartup();
  EXPECT_TRUE(listed(&XGraphSet::c_class));
  EXPECT_EQ(&g_XSUnit, XGraphSet::c_typeinfodata.m_pUnit);
  EXPECT_EQ(kCategory_Object, XGraphSet::c_class.GetCategory());
  EXPECT_EQ(&XGraphSet::c_class, XGraphSet::c_class.GetBase());
}

}  // namespace
