#include "InputTestSupport.h"

#include "XApp/XAppUnit.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XCtr/XCtrUnit.h"
#include "XNet/XNetUnit.h"
#include "base/PlobsVAZUnit.h"
#include "input/InputHooks.h"
#include "input/RawInputTranslator.h"
#include "profile/ControlMappingItem.h"
#include "shell/PlobsVAZStartup.h"
#include "tasks/TaskHooks.h"

namespace inputtest {

void StartEngine() {
  static bool s_started = false;
  if (s_started) return;
  s_started = true;
  XBaseStartup();
  XCtrStartup();
  XNetStartup();
  XAppStartup();
  PlobsVAZStartup();
  ASSERT_EQ(ZymInitialize(0), ZYM_OK);
  ZymClassManager::InitAllClasses();
}

void InputFixture::SetUp() {
  StartEngine();
  g_InputHooks = InputHooks();
  g_ControlMappingHooks = ControlMappingHooks();
  g_TaskHooks = TaskHooks();
  RawInputTranslator::c_bControlDown = false;
  ControlMappingItem::InitializeControlMap();
  ControlMappingItem::c_bAwaitingNewMapping = false;
  ControlMappingItem::c_uPostChangeWaitTick = 0;
}

void InputFixture::TearDown() {
  g_InputHooks = InputHooks();
  g_ControlMappingHooks = ControlMappingHooks();
  ControlMappingItem::InitializeControlMap();
  ControlMappingItem::c_bAwaitingNewMapping = false;
  ControlMappingItem::c_uPostChangeWaitTick = 0;
}

}  // namespace inputtest
