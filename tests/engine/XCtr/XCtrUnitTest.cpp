// The container unit's record, modules and start-up function.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XBase/XAutoInit.h"
#include "XBase/ZymClassManager.h"
#include "XCtr/XContainer.h"
#include "XCtr/XCtrUnit.h"
#include "XCtrTestSupport.h"

namespace {

TEST(XCtrUnit, Record) {
  EXPECT_STREQ(g_XCtrUnit.m_pName, "XCtr");
  EXPECT_EQ(g_XCtrUnit.m_pGuid, &GUID_XCtr);
  EXPECT_EQ(g_XCtrUnit.m_pContext, static_cast<IXUnitContext*>(&g_XCtr_LogContext));
  EXPECT_EQ(g_XCtrUnit.m_bSystem, 1u);
  std::vector<std::pair<std::string, int32_t>> modules;
  for (XAutoInit* p = g_XCtrUnit.m_pModules; p; p = p->m_pNext) modules.emplace_back(p->m_pName, p->m_nPriority);
  std::sort(modules.begin(), modules.end());
  // The action module belongs to the action layer of the unit.
  modules.erase(std::remove_if(modules.begin(), modules.end(), [](auto& m) { return m.first == "XAction"; }),
                modules.end());
  EXPECT_EQ(modules, (std::vector<std::pair<std::string, int32_t>>{{"MFImpl", 90}, {"XContainer", 0}}));
}

TEST(XCtrUnit, StartupRegistersTheContainerClasses) {
  ctrtest::StartEngine();
  // Both classes are known to the class manager by name; the class-object
  // class has no factory and category 4, the container class category 2.
  ZymClass* pContainer = ZymClassManager::FindClass("XContainer", false);
  ZymClass* pClassClass = ZymClassManager::FindClass("XContainerClass", false);
  ASSERT_EQ(pContainer, static_cast<ZymClass*>(&XContainer::c_class));
  ASSERT_EQ(pClassClass, &XContainerClass::c_class);
  EXPECT_EQ(pContainer->GetCategory(), kCategory_Container);
  EXPECT_EQ(pClassClass->GetCategory(), kCategory_ClassObject);
  EXPECT_EQ(pClassClass->GetFactory(), nullptr);
  EXPECT_EQ(XContainer::c_class.GetBase(), static_cast<ZymClass*>(&XContainer::c_class));
  EXPECT_EQ(XContainer::c_class.GetClass(), &XContainerClass::c_class);
  const _GUID container = ZYM_GUID(0x5E1CD446, 0x48A3, 0x44FE, 0xA55A, 0xE247B8F5E713);
  const _GUID classClass = ZYM_GUID(0x28E07C48, 0x0C85, 0x41EA, 0xA663, 0x089D59436874);
  EXPECT_TRUE(*XContainer::c_class.GetGuid() == container);
  EXPECT_TRUE(*XContainerClass::c_class.GetGuid() == classClass);
}

}  // namespace
