/*
 * Checks how the XML unit is registered and how its tagging module follows the configuration. The
 * test environment has already started the unit, so its record and classes are only looked up. The
 * tagging tests swap in a settings source, run the module's init by hand and read the flag it
 * leaves. Source and flag are shared by the whole process, so the module's cleanup is run and the
 * old source put back at the end.
 */
#include <gtest/gtest.h>
#include <string>

#include "XBase/XAutoInit.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymConfig.h"
#include "XXml/XXmlObjectIn.h"
#include "XXml/XXmlObjectOut.h"
#include "XXml/XXmlUnit.h"
#include "XmlTestSupport.h"

using namespace xmltest;

namespace {

// The table is static because the returned pointer outlives the call; the null entry ends it.
const ZymConfigVar* TaggingOn(int) {
  static const ZymConfigVar table[] = {{"xxml.taggingenabled", "1"}, {nullptr, nullptr}};
  return table;
}
const ZymConfigVar* TaggingOff(int) {
  static const ZymConfigVar table[] = {{"XXml.TaggingEnabled", "0"}, {nullptr, nullptr}};
  return table;
}

// Walks the unit's linked list of modules and gives null if no name matches, so callers assert on
// the result first.
XAutoInit* FindModule(XUnit* pUnit, const char* pName) {
  for (XAutoInit* m = pUnit->m_pModules; m; m = m->m_pNext)
    if (std::string(m->m_pName) == pName) return m;
  return nullptr;
}

class XXmlUnitTest : public XmlSuite {};

TEST_F(XXmlUnitTest, UnitRecordAndClasses) {
  EXPECT_STREQ(g_XXmlUnit.m_pName, "XXml");
  EXPECT_EQ(g_XXmlUnit.m_pGuid, &GUID_XXml);
  EXPECT_EQ(g_XXmlUnit.m_pContext, static_cast<IXUnitContext*>(&g_XXml_LogContext));
  // Its lines go to the application streams.
  EXPECT_EQ(g_XXmlUnit.m_bSystem, 0);
  EXPECT_TRUE(g_XXmlUnit.m_bInitialized);
  // XXmlStartup handed both classes over; they are known by name.
  EXPECT_EQ(ZymClassManager::FindClass("XXmlObjectOut", false), &XXmlObjectOut::c_class);
  EXPECT_EQ(ZymClassManager::FindClass("XXmlObjectIn", false), &XXmlObjectIn::c_class);
  EXPECT_EQ(XXmlObjectIn::c_class.GetCategory(), kCategory_Object);
}

TEST_F(XXmlUnitTest, TaggingModuleReadsItsSetting) {
  XAutoInit* pModule = FindModule(&g_XXmlUnit, "XXml_tagging");
  ASSERT_NE(pModule, nullptr);
  // The test program supplies no settings table.
  EXPECT_FALSE(XXmlIsTaggingEnabled());
  ZymConfigVarsSource pOld = ZymSetConfigVarsOverride(&TaggingOn);
  EXPECT_EQ(pModule->m_pInit(), ZYM_OK);
  EXPECT_TRUE(XXmlIsTaggingEnabled());
  ZymSetConfigVarsOverride(&TaggingOff);
  EXPECT_EQ(pModule->m_pInit(), ZYM_OK);
  EXPECT_FALSE(XXmlIsTaggingEnabled());
  // Turned on again first, so that the false seen after cleanup cannot be a leftover of
  // TaggingOff.
  ZymSetConfigVarsOverride(&TaggingOn);
  EXPECT_EQ(pModule->m_pInit(), ZYM_OK);
  EXPECT_EQ(pModule->m_pCleanup(), ZYM_OK);
  EXPECT_FALSE(XXmlIsTaggingEnabled());
  ZymSetConfigVarsOverride(pOld);
}

TEST_F(XXmlUnitTest, TaggingDoesNotChangeTheDocument) {
  ZymPtr<XmlTestNode> node(ZymCreate<XmlTestNode>());
  std::string plain = WriteArchive(node);
  ZymConfigVarsSource pOld = ZymSetConfigVarsOverride(&TaggingOn);
  XAutoInit* pModule = FindModule(&g_XXmlUnit, "XXml_tagging");
  ASSERT_NE(pModule, nullptr);
  pModule->m_pInit();
  EXPECT_EQ(WriteArchive(node), plain);
  pModule->m_pCleanup();
  ZymSetConfigVarsOverride(pOld);
}

}  // namespace
