/*
 * Keeps the engine's current game time in one static value. Both Update and LogicUpdate store the
 * time they are given, so the later call wins, and creating a service puts the value back to 0.
 */
#include "XApp/TimerService.h"

#include "XApp/XAppUnit.h"

ZYM_DEFINE_CLASS_FULL(TimerService, XServiceClass, Service, XApp, kCategory_Service, 0, nullptr, 0x9B27E4D0, 0x61A5,
                      0x4C3E, 0x8F19, 0xD4A02C7B5E81);
ZYM_INTERFACE_MAP(TimerService, ZYM_INTERFACE(IXSerializable), ZYM_INTERFACE(IXTypedObject));

uint32_t TimerService::c_tCurrentGameTime = 0;

TimerService::TimerService() { c_tCurrentGameTime = 0; }

uint32_t TimerService::GetUpdateType() { return kUpdateTimed | kUpdatePerFrame; }

int32_t TimerService::Update(uint32_t time) {
  c_tCurrentGameTime = time;
  return 10;
}

int32_t TimerService::LogicUpdate(uint32_t time) {
  c_tCurrentGameTime = time;
  return 10;
}

// Ignores its argument, so this call leaves the published time as it is.
int32_t TimerService::GraphicUpdate(uint32_t) { return -1; }
