#include "landscape/api/LandscapeServiceFallback.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

namespace {
LandscapeServiceFallback l_theLandscapeServiceFallback;
}  // namespace

GameInterfaceSlot<ILandscapeService> g_Landscape("ILandscapeService", l_theLandscapeServiceFallback);

bool LandscapeServiceFallback::HasLandscape() { return false; }
uint32_t LandscapeServiceFallback::GetMaskSize() { return 0; }
uint32_t LandscapeServiceFallback::Snapshot(uint8_t*, uint32_t, uint32_t) { return 0; }
uint32_t LandscapeServiceFallback::PackMask(uint8_t*, uint32_t) { return 0; }
void LandscapeServiceFallback::Restore(const uint8_t*, uint32_t, uint32_t, bool) {}
void LandscapeServiceFallback::UpdateRestartSnapshot() {}
void LandscapeServiceFallback::ChooseRandomTheme(bool) {}
void LandscapeServiceFallback::SetTheme(uint32_t) {}
void LandscapeServiceFallback::LoadThemeResources(uint32_t) {}
void LandscapeServiceFallback::InitializeRandomLandscape() {}
void LandscapeServiceFallback::ResetRandomLandscape() {}
void LandscapeServiceFallback::ResetBackgroundAnims() {}
TaskObject* LandscapeServiceFallback::GetWaterMan() { return nullptr; }
TaskObject* LandscapeServiceFallback::GetBackgroundMan() { return nullptr; }
