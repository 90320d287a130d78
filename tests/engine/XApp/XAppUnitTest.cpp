// The application unit's record and start-up function.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XApp/TaskManager.h"
#include "XApp/TimerService.h"
#include "XApp/XAppUnit.h"
#include "XBase/XAutoInit.h"
#include "XBase/ZymClassManager.h"

namespace {

TEST(XAppUnit, Record) {
  EXPECT_STREQ(g_XAppUnit.m_pName, "XApp");
  EXPECT_EQ(g_XAppUnit.m_pGuid, &GUID_XApp);
  EXPECT_EQ(g_XAppUnit.m_pContext, static_cast<IXUnitContext*>(&g_XApp_LogContext));
  EXPECT_EQ(g_XAppUnit.m_bSystem, 1u);
  // The class-object classes are modules of the unit.
  std::vector<std::string> modules;
  for (XAutoInit* p = g_XAppUnit.m_pModules; p; p = p->m_pNext) {
    modules.push_back(p->m_pName);
    EXPECT_EQ(p->m_pInit(), ZYM_OK);
    EXPECT_EQ(p->m_pCleanup(), ZYM_OK);
  }
  std::sort(modules.begin(), modules.end());
  EXPECT_EQ(modules, std::vector<std::string>({"XEntityClass", "XLogicEntityClass", "XServiceClass"}));
}

TEST(XAppUnit, StartupRegistersTheClassesInOrder) {
  ASSERT_EQ(ZymClassManager::GetFirstClass(), nullptr);
  // Tests of this program that ran before may have registered some of the
  // classes already; a class is registered once, so those are not listed
  // again.
  const std::vector<std::string> order = {
      "TaskManager",         "BaseTask",     "XServiceClass", "XLogicEntityClass",
      "XEntityClass",        "TimerService", "Service",       "MessageRegistrationService",
      "InputService",        "LogicEntity",  "InputMapper",   "Entity",
      "XMessageRelayService"};
  std::vector<std::string> expected;
  for (const std::string& name : order)
    if (!ZymClassManager::FindClass(name.c_str(), false)) expected.push_back(name);
  XAppStartup();
  // The new-class list is pushed at its front: last registered first.
  std::vector<std::string> names;
  for (ZymClass* c = ZymClassManager::GetFirstClass(); c; c = c->GetNext()) names.insert(names.begin(), c->GetName());
  EXPECT_EQ(names, expected);
  ASSERT_EQ(ZymClassManager::InitClasses(), ZYM_OK);
  EXPECT_EQ(ZymClassManager::FindClass("TimerService", false), static_cast<ZymClass*>(&TimerService::c_class));
  // The task manager is created by its class.
  IUnknown* p = TaskManager::c_class._CreateInstance();
  ASSERT_NE(p, nullptr);
  p->AddRef();
  EXPECT_EQ(TaskManager::c_pInstance, ZymFromPrimaryInterface<TaskManager>(p));
  p->Release();
  EXPECT_EQ(TaskManager::c_pInstance, nullptr);
}

}  // namespace
