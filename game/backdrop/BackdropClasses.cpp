/*
 * Hands the registration record of each backdrop class listed here to ZymClassManager in a single
 * call.
 */
#include "backdrop/BackdropClasses.h"

#include "XBase/ZymClassManager.h"
#include "backdrop/BackgroundMan.h"
#include "backdrop/BaseBackground.h"
#include "backdrop/BaseLava.h"
#include "backdrop/BaseWater.h"
#include "backdrop/BlurMan.h"
#include "backdrop/BubbleMan.h"
#include "backdrop/FrontendBackground.h"
#include "backdrop/IncidentalsMan.h"
#include "backdrop/MiniEmitterMan.h"
#include "backdrop/PCLava.h"
#include "backdrop/PCWater.h"
#include "backdrop/RevaruBackground.h"
#include "backdrop/RuvaBackgroundMan.h"
#include "backdrop/WaterMan.h"

// A new backdrop class needs its own line here, since this function registers just what it names.
// Calling each registration function by name also makes the linker keep the object file that
// defines it when the code is linked from a static library.
void RegisterBackdropClasses() {
  // The backdrop.
  ZymClassManager::RegisterClass(WaterMan_GetRegistrationClass());
  // The Base classes for water, lava and background come ahead of PCWater, PCLava and
  // RevaruBackground.
  ZymClassManager::RegisterClass(BaseWater_GetRegistrationClass());
  ZymClassManager::RegisterClass(PCWater_GetRegistrationClass());
  ZymClassManager::RegisterClass(BaseLava_GetRegistrationClass());
  ZymClassManager::RegisterClass(PCLava_GetRegistrationClass());
  ZymClassManager::RegisterClass(BlurMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(BubbleMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(BaseBackground_GetRegistrationClass());
  ZymClassManager::RegisterClass(RevaruBackground_GetRegistrationClass());
  ZymClassManager::RegisterClass(BackgroundMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(MiniEmitterMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(IncidentalsMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(RuvaBackgroundMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(FrontendBackground_GetRegistrationClass());
}
