/*
 * Holds the call trace and class records behind the scripted tasks, plus the settings override and
 * the manager factory that tests build on. A ScopedConfig fills one file-wide table and points the
 * engine at it until it is destroyed, so only one should be alive at a time. MakeTaskManager
 * initialises the manager with the settings in force at that moment, so a ScopedConfig has to be
 * constructed first.
 */
#include "TestTasks.h"

#include "XApp/XAppUnit.h"
#include "XBase/ZymConfig.h"

std::vector<std::string> g_trace;

ZYM_DEFINE_CLASS_FULL(TestService, XServiceClass, Service, XApp, kCategory_Service, 0, nullptr, 0xB0000001, 0x0001,
                      0x0001, 0x0001, 0x000000000001);
ZYM_INTERFACE_MAP(TestService, ZYM_INTERFACE(IXSerializable));
ZYM_DEFINE_CLASS_FULL(TestServiceAlpha, XServiceClass, Service, XApp, kCategory_Service, 0, nullptr, 0xB0000002, 0x0001,
                      0x0001, 0x0001, 0x000000000002);
ZYM_INTERFACE_MAP(TestServiceAlpha, ZYM_INTERFACE(IXSerializable));
ZYM_DEFINE_CLASS_FULL(TestLogicEntity, XLogicEntityClass, LogicEntity, XApp, kCategory_LogicEntity, 0, nullptr,
                      0xB0000003, 0x0001, 0x0001, 0x0001, 0x000000000003);
ZYM_INTERFACE_MAP(TestLogicEntity, ZYM_INTERFACE(IXSerializable));
ZYM_DEFINE_CLASS_FULL(TestEntity, XEntityClass, Entity, XApp, kCategory_Entity, 0, nullptr, 0xB0000004, 0x0001, 0x0001,
                      0x0001, 0x000000000004);
ZYM_INTERFACE_MAP(TestEntity, ZYM_INTERFACE(IXSerializable));
ZYM_DEFINE_CLASS_FULL(TestEntityDerived, XEntityClass, TestEntity, XApp, kCategory_Entity, 0, nullptr, 0xB0000005,
                      0x0001, 0x0001, 0x0001, 0x000000000005);
ZYM_INTERFACE_MAP(TestEntityDerived, ZYM_INTERFACE(IXSerializable));

namespace {

std::vector<ZymConfigVar> g_vars;
const ZymConfigVar* TestVars(int) { return g_vars.data(); }

}  // namespace

ScopedConfig::ScopedConfig(ConfigVars vars) {
  g_vars.clear();
  for (auto& v : vars) g_vars.push_back(ZymConfigVar{v.first, v.second});
  // TestVars hands out a bare pointer with no length, so the null pair marks the end.
  g_vars.push_back(ZymConfigVar{nullptr, nullptr});
  ZymSetConfigVarsOverride(&TestVars);
}

ScopedConfig::~ScopedConfig() {
  // The override goes first, so that the engine no longer points at the table when it is emptied.
  ZymSetConfigVarsOverride(nullptr);
  g_vars.clear();
}

ZymPtr<TaskManager> MakeTaskManager(bool bUnquantised) {
  ZymPtr<TaskManager> p = ZymCreate<TaskManager>();
  p->Initialize();
  p->SetUnquantised(bUnquantised);
  return p;
}
