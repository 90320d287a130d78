/*
 * Supplies the answers callers of g_Landscape get while no landscape area is registered, so they
 * can call through the slot without checking first. One stateless object is handed to the slot as
 * its default. Commands do nothing, and queries return false, zero or null, except the colours,
 * which are white, and the random drop, which is a position of -1 on each axis.
 */
#include "landscape/api/LandscapeServiceFallback.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

namespace {
// Defined above g_Landscape so that it is constructed before the slot that is given it and
// destroyed after it.
LandscapeServiceFallback l_theLandscapeServiceFallback;
}  // namespace

GameInterfaceSlot<ILandscapeService> g_Landscape("ILandscapeService", l_theLandscapeServiceFallback);

bool LandscapeServiceFallback::HasLandscape() { return false; }
uint32_t LandscapeServiceFallback::GetMaskSize() { return 0; }
// Reports 0 bytes used and leaves the buffer unwritten, in line with the mask size of 0 above.
uint32_t LandscapeServiceFallback::Snapshot(uint8_t*, uint32_t, uint32_t) { return 0; }
uint32_t LandscapeServiceFallback::PackMask(uint8_t*, uint32_t) { return 0; }
void LandscapeServiceFallback::Restore(const uint8_t*, uint32_t, uint32_t, bool) {}
void LandscapeServiceFallback::UpdateRestartSnapshot() {}
void LandscapeServiceFallback::ChooseRandomTheme(bool) {}
void LandscapeServiceFallback::SetTheme(uint32_t) {}
void LandscapeServiceFallback::LoadThemeResources(uint32_t) {}
void LandscapeServiceFallback::InitializeRandomLandscape() {}
void LandscapeServiceFallback::ResetRandomLandscape() {}
void LandscapeServiceFallback::UnloadThemeResources(uint32_t) {}
void LandscapeServiceFallback::PlayThemeAmbience() {}
void LandscapeServiceFallback::LoadThemeTweaks() {}
// Written out because ThemeMan.h is not included here; it has to stay equal to
// ThemeMan::kDefaultColour.
XColor4ub LandscapeServiceFallback::GetThemeColour() { return XColor4ub{255, 255, 255, 255}; }
XColor4ub LandscapeServiceFallback::GetThemeTextColour() { return XColor4ub{255, 255, 255, 255}; }
// Differs from a running theme service with no bundle loaded, which gives an empty string, so
// callers must test for null before reading the name.
const char* LandscapeServiceFallback::GetLoadedThemeName() { return nullptr; }
bool LandscapeServiceFallback::HasRandomLandscape() { return false; }
// False lets callers that wait for a generator carry on at once.
bool LandscapeServiceFallback::IsRandomLandscapePending() { return false; }
void LandscapeServiceFallback::GenerateRandomLandscape(uint32_t, bool, bool) {}
void LandscapeServiceFallback::PreviewRandomLandscape() {}
void LandscapeServiceFallback::RestoreRandomLandscape() {}
void LandscapeServiceFallback::CleanUpRandomLandscape() {}
void LandscapeServiceFallback::ReloadRandomLandscapeTextures() {}
void LandscapeServiceFallback::ResetBackgroundAnims() {}
TaskObject* LandscapeServiceFallback::GetWaterMan() { return nullptr; }
TaskObject* LandscapeServiceFallback::GetBackgroundMan() { return nullptr; }
bool LandscapeServiceFallback::IsRunning() { return false; }
PCLandscape* LandscapeServiceFallback::GetLandscape() { return nullptr; }
bool LandscapeServiceFallback::IsIndestructible() { return false; }
// The position is not written, so callers must look at the result before using it.
bool LandscapeServiceFallback::GetRandomPlacement(float, bool, XVector3&, uint32_t, uint32_t, uint32_t) {
  return false;
}
XVector3 LandscapeServiceFallback::GetRandomDrop(float, float, bool, bool, bool, bool) {
  return XVector3{-1.0f, -1.0f, -1.0f};
}
void LandscapeServiceFallback::GenerateSaveFileInfo(XString*, XString*) {}
bool LandscapeServiceFallback::LoadLandscape(const uint8_t*, uint32_t, bool) { return false; }
void LandscapeServiceFallback::LoadLevel() {}
void LandscapeServiceFallback::LoadMaskOnDisc() {}
void LandscapeServiceFallback::SetCavern(bool) {}
int32_t LandscapeServiceFallback::GetLoadStatus() { return 0; }
bool LandscapeServiceFallback::IsLoadPending() { return false; }
// Neither ppCopy nor pSize is written, so a caller that reads them afterwards has to set them
// beforehand.
void LandscapeServiceFallback::LoadLandscapeCurrentFile(bool, uint32_t, const XString&, void**, uint32_t*) {}
bool LandscapeServiceFallback::ComposeBlob(int16_t, std::vector<uint8_t>&) { return false; }
