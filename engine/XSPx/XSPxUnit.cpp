/*
 * Defines the particle unit's record and log context and ties the unit into start-up by two
 * routes. Two auto-init entries carry small functions that take no input and return ZYM_OK, and
 * XSPxStartup separately hands the unit's classes to the class manager.
 */
#include "XSPx/XSPxUnit.h"

#include <cstdint>

#include "XBase/XAutoInit.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClassManager.h"
#include "XSPx/EmitterMethods.h"
#include "XSPx/EmitterRandom.h"
#include "XSPx/ParticleService.h"
#include "XSPx/XBasicEmitter.h"
#include "XSPx/XMissileTrailEmitter.h"
#include "XSPx/XMultipleAnimSetEmitter.h"
#include "XSPx/XParticleEmitter.h"
#include "XSPx/XRainEmitter.h"
#include "XSPx/XRespawningParticleEmitter.h"
#include "XSPx/XSnowEmitter.h"

ZYM_DEFINE_GUID(GUID_XSPx, 0x9B360077, 0x0A6D, 0x41ED, 0xABED, 0xDD499CDFADA3);

// Constant initialisation makes this context ready before any constructor runs at start-up, so the
// unit record below can take its address whatever the order of initialisation.
constinit XUnitContext g_XSPx_LogContext;
XUnit g_XSPxUnit("XSPx", &GUID_XSPx, &g_XSPx_LogContext, true);

namespace {

// Seeds the particle random generator from the engine clock.
ZRESULT EmitterRndInit() {
  init_mm();
  return ZYM_OK;
}

// Names the basic emitter's cull-sort method and the emitters' standard
// action method in the log, so that the linker keeps the unit's method
// tables.
ZRESULT XSPxVoodooInit() {
  // The value printed does not matter, only that the function's address is taken. The casts cut a
  // 64-bit address to its low 32 bits to suit %08x.
  g_Global_LogContext.Message().PrintF("LinkerVoodoo: %08x\n", (unsigned int)(uintptr_t)&ZymCullSortBasicEmitter);
  g_Global_LogContext.Message().PrintF("LinkerVoodoo: %08x\n", (unsigned int)(uintptr_t)&ZymActionParticleEmitter);
  return ZYM_OK;
}

}  // namespace

ZYM_AUTO_INIT(l_EmitterRnd, XSPx, "EmitterRnd", &EmitterRndInit, nullptr, 0);
ZYM_AUTO_INIT(l_XSPxVoodoo, XSPx, "XSPxVoodoo", &XSPxVoodooInit, nullptr, 0);

// Registers only the classes listed here, so a new emitter class needs its own line.
void XSPxStartup() {
  ZymClassManager::RegisterClass(XMultipleAnimSetEmitter_GetRegistrationClass());
  ZymClassManager::RegisterClass(XRespawningParticleEmitter_GetRegistrationClass());
  ZymClassManager::RegisterClass(XSnowEmitter_GetRegistrationClass());
  ZymClassManager::RegisterClass(XRainEmitter_GetRegistrationClass());
  ZymClassManager::RegisterClass(XMissileTrailEmitter_GetRegistrationClass());
  ZymClassManager::RegisterClass(XBasicEmitter_GetRegistrationClass());
  ZymClassManager::RegisterClass(XParticleEmitter_GetRegistrationClass());
  ZymClassManager::RegisterClass(ParticleService_GetRegistrationClass());
}
