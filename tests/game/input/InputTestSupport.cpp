/*
 * Brings up the engine for the input tests, puts the pointer where a test wants it and resets the
 * binding state around each test. The start runs once per process and is shared, whereas the key
 * map, the Control flag and the remapping state are put back by the fixture. Pointer moves go
 * through the input service as relative axis steps, so that service must exist first.
 */
#include "InputTestSupport.h"

#include <cmath>

#include "XApp/InputService.h"
#include "XApp/XAppUnit.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XCtr/XCtrUnit.h"
#include "XNet/XNetUnit.h"
#include "base/PlobsVAZUnit.h"
#include "core/CoreClasses.h"
#include "data/DataClasses.h"
#include "input/InputClasses.h"
#include "input/RawInputTranslator.h"
#include "profile/ControlMappingItem.h"
#include "profile/ProfileClasses.h"
#include "tasks/TasksClasses.h"

namespace inputtest {

// The flag is set before the work, so a start that fails is not tried again by the next test.
void StartEngine() {
  static bool s_started = false;
  if (s_started) return;
  s_started = true;
  XBaseStartup();
  XCtrStartup();
  XNetStartup();
  XAppStartup();
  RegisterCoreClasses();
  RegisterTasksClasses();
  RegisterDataClasses();
  RegisterProfileClasses();
  RegisterInputClasses();
  ASSERT_EQ(ZymInitialize(0), ZYM_OK);
  ZymClassManager::InitAllClasses();
}

void PointAt(float x, float y) {
  InputService* pService = InputService::c_pTheInstance;
  ASSERT_NE(pService, nullptr);
  // The service's position runs -1..1 (up positive) in steps of 1/320 across
  // and 1/240 up.
  const float targetX = (x + 100.0f) / 700.0f * 2.0f - 1.0f;
  // Example: (250, 250) gives targets 0 and 0.5625; from a service position of 0, 0 that is no
  // step across and -135 up.
  const float targetY = 1.0f - (320.0f - y) / 320.0f * 2.0f;
  const int32_t dx = (int32_t)std::lround((targetX - pService->GetMouseX()) * 320.0f);
  const int32_t dy = (int32_t)std::lround((pService->GetMouseY() - targetY) * 240.0f);
  if (dx != 0) pService->HandleMouseAxisMove(0, dx);
  if (dy != 0) pService->HandleMouseAxisMove(1, dy);
}

void InputFixture::SetUp() {
  StartEngine();
  RawInputTranslator::c_bControlDown = false;
  ControlMappingItem::InitializeControlMap();
  ControlMappingItem::c_bAwaitingNewMapping = false;
  ControlMappingItem::c_uPostChangeWaitTick = 0;
}

void InputFixture::TearDown() {
  ControlMappingItem::InitializeControlMap();
  ControlMappingItem::c_bAwaitingNewMapping = false;
  ControlMappingItem::c_uPostChangeWaitTick = 0;
}

}  // namespace inputtest
