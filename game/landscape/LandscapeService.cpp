/*
 * Forwards the landscape interface to the managers that do the work and keeps no state of its own.
 * The manager pointers are looked up anew inside the calls, so a manager may come and go between
 * them. Mask calls pass through Land(), which also wants a collision map, while the other manager
 * calls need only the manager itself. Without its manager a command does nothing and a query gives
 * a stand-by answer such as 0, false, null or a default colour, which callers have to tell from a
 * real one.
 */
#include "landscape/LandscapeService.h"

#include "backdrop/api/IBackdrop.h"
#include "landscape/LandscapeMan.h"
#include "landscape/RandomLandscape.h"
#include "landscape/ThemeMan.h"

// The function-local static is built on the first call, so the instance can be used whatever the
// order in which other globals are initialised.
LandscapeService& LandscapeService::Instance() {
  static LandscapeService s_service;
  return s_service;
}

// The answer holds only for the moment of the call: a kept pointer stays valid after the manager
// goes, but its methods then give their stand-by answers.
LandscapeService* LandscapeService::Running() { return LandscapeMan::c_pTheInstance ? &Instance() : nullptr; }

// Stricter than GetLandscape(), which hands out the manager's landscape even while it holds no
// collision map.
BaseLandscape* LandscapeService::Land() {
  LandscapeMan* pMan = LandscapeMan::c_pTheInstance;
  return pMan && pMan->GetLandscape().HasCollisionMap() ? &pMan->GetLandscape() : nullptr;
}

bool LandscapeService::HasLandscape() { return Land() != nullptr; }

uint32_t LandscapeService::GetMaskSize() {
  BaseLandscape* pLand = Land();
  return pLand ? pLand->GetMaskSize() : 0;
}

// A result of 0 with the buffer untouched is what a caller gets when Land() is null.
uint32_t LandscapeService::Snapshot(uint8_t* pBuffer, uint32_t size, uint32_t slot) {
  BaseLandscape* pLand = Land();
  return pLand ? pLand->Snapshot(pBuffer, size, slot) : 0;
}

uint32_t LandscapeService::PackMask(uint8_t* pBuffer, uint32_t size) {
  const BaseLandscape* pLand = Land();
  return pLand ? pLand->PackMask(pBuffer, size) : 0;
}

void LandscapeService::Restore(const uint8_t* pBuffer, uint32_t size, uint32_t slot, bool bRepaint) {
  if (BaseLandscape* pLand = Land()) pLand->Restore(pBuffer, size, slot, bRepaint);
}

void LandscapeService::UpdateRestartSnapshot() {
  if (BaseLandscape* pLand = Land()) pLand->UpdateRestartSnaphot();
}

// Calls ThemeMan without an instance, so unlike LoadThemeResources this is not dropped while
// c_pTheInstance is null.
void LandscapeService::ChooseRandomTheme(bool bAll) { ThemeMan::ChooseRandomTheme(bAll); }

void LandscapeService::SetTheme(uint32_t theme) { ThemeMan::SetTheme(theme); }

void LandscapeService::LoadThemeResources(uint32_t what) {
  if (ThemeMan* pTheme = ThemeMan::c_pTheInstance) pTheme->LoadResources(what);
}

void LandscapeService::InitializeRandomLandscape() {
  if (RandomLandscape::c_pTheInstance) RandomLandscape::c_pTheInstance->Initialize();
}
void LandscapeService::ResetRandomLandscape() {
  if (RandomLandscape::c_pTheInstance) RandomLandscape::c_pTheInstance->Reset();
}
void LandscapeService::UnloadThemeResources(uint32_t what) {
  if (ThemeMan* pTheme = ThemeMan::c_pTheInstance) pTheme->UnloadResources(what);
}

void LandscapeService::PlayThemeAmbience() {
  if (ThemeMan* pTheme = ThemeMan::c_pTheInstance) pTheme->PlayAmbience();
}

void LandscapeService::LoadThemeTweaks() {
  if (ThemeMan* pTheme = ThemeMan::c_pTheInstance) pTheme->LoadTweaks();
}

// Shares kDefaultColour with GetThemeTextColour, so without a theme manager both colours come out
// the same.
XColor4ub LandscapeService::GetThemeColour() {
  const ThemeMan* pTheme = ThemeMan::c_pTheInstance;
  return pTheme ? pTheme->GetThemeColour() : ThemeMan::kDefaultColour;
}

XColor4ub LandscapeService::GetThemeTextColour() {
  const ThemeMan* pTheme = ThemeMan::c_pTheInstance;
  return pTheme ? pTheme->GetTextColour() : ThemeMan::kDefaultColour;
}

// Null without a theme manager, so test the result before using it as text.
const char* LandscapeService::GetLoadedThemeName() {
  const ThemeMan* pTheme = ThemeMan::c_pTheInstance;
  return pTheme ? pTheme->GetThemeName() : nullptr;
}

bool LandscapeService::HasRandomLandscape() { return RandomLandscape::c_pTheInstance != nullptr; }

// False has two meanings, no generator or a finished one; HasRandomLandscape tells them apart.
bool LandscapeService::IsRandomLandscapePending() {
  const RandomLandscape* pGen = RandomLandscape::c_pTheInstance;
  return pGen && !pGen->HasFinished();
}

void LandscapeService::GenerateRandomLandscape(uint32_t seed, bool bForce, bool bMaskOnly) {
  if (RandomLandscape* pGen = RandomLandscape::c_pTheInstance) pGen->GenerateLandscape(seed, bForce, bMaskOnly);
}

void LandscapeService::PreviewRandomLandscape() {
  if (RandomLandscape* pGen = RandomLandscape::c_pTheInstance) pGen->PreviewLandscape();
}

void LandscapeService::RestoreRandomLandscape() {
  if (RandomLandscape* pGen = RandomLandscape::c_pTheInstance) pGen->Restore();
}

void LandscapeService::CleanUpRandomLandscape() {
  if (RandomLandscape* pGen = RandomLandscape::c_pTheInstance) pGen->CleanUp();
}

// The old textures are freed before the new ones are loaded; the other order would free what was
// just loaded.
void LandscapeService::ReloadRandomLandscapeTextures() {
  if (RandomLandscape* pGen = RandomLandscape::c_pTheInstance) {
    pGen->FreeThemedResources();
    pGen->LoadThemedResources();
  }
}

void LandscapeService::ResetBackgroundAnims() { g_Backdrop->ResetBackgroundAnims(); }
TaskObject* LandscapeService::GetWaterMan() { return g_Backdrop->GetWaterMan(); }
TaskObject* LandscapeService::GetBackgroundMan() { return g_Backdrop->GetBackgroundMan(); }

bool LandscapeService::IsRunning() { return LandscapeMan::c_pTheInstance != nullptr; }

PCLandscape* LandscapeService::GetLandscape() {
  LandscapeMan* pMan = LandscapeMan::c_pTheInstance;
  return pMan ? &pMan->GetLandscape() : nullptr;
}

bool LandscapeService::IsIndestructible() {
  const LandscapeMan* pMan = LandscapeMan::c_pTheInstance;
  return pMan && pMan->IsIndestructible();
}

// Without a manager the result is false and position keeps what the caller put there.
bool LandscapeService::GetRandomPlacement(float radius, bool bCheckObjects, XVector3& position, uint32_t minX,
                                          uint32_t maxX, uint32_t tries) {
  LandscapeMan* pMan = LandscapeMan::c_pTheInstance;
  return pMan && pMan->GetRandomPlacement(radius, bCheckObjects, position, minX, maxX, tries);
}

XVector3 LandscapeService::GetRandomDrop(float radius, float startHeight, bool bCheckLanding, bool bAvoidCreatures,
                                         bool bAvoidFlames, bool bAllCrates) {
  if (LandscapeMan* pMan = LandscapeMan::c_pTheInstance)
    return pMan->GetRandomDrop(radius, startHeight, bCheckLanding, bAvoidCreatures, bAvoidFlames, bAllCrates);
  // The qualified name calls the base class directly; an unqualified call would come back to this
  // override and recurse.
  return LandscapeServiceFallback::GetRandomDrop(radius, startHeight, bCheckLanding, bAvoidCreatures, bAvoidFlames,
                                                 bAllCrates);
}

void LandscapeService::GenerateSaveFileInfo(XString* pTitle, XString* pText) {
  if (const LandscapeMan* pMan = LandscapeMan::c_pTheInstance) pMan->GenerateSaveFileInfo(pTitle, pText);
}

// False covers both a missing manager and a load the manager turned down.
bool LandscapeService::LoadLandscape(const uint8_t* pBlob, uint32_t length, bool bForce) {
  LandscapeMan* pMan = LandscapeMan::c_pTheInstance;
  return pMan && pMan->LoadLandscape(pBlob, length, bForce);
}

void LandscapeService::LoadLevel() {
  if (LandscapeMan* pMan = LandscapeMan::c_pTheInstance) pMan->LoadLevel();
}

void LandscapeService::LoadMaskOnDisc() {
  if (LandscapeMan* pMan = LandscapeMan::c_pTheInstance) pMan->LoadMaskOnDisc();
}

void LandscapeService::SetCavern(bool bOn) {
  if (LandscapeMan* pMan = LandscapeMan::c_pTheInstance) pMan->SetCavern(bOn);
}

// Reports kLoaded without a manager, in step with IsLoadPending giving false, so code that waits
// for a load does not wait for one that cannot come.
int32_t LandscapeService::GetLoadStatus() {
  const LandscapeMan* pMan = LandscapeMan::c_pTheInstance;
  return pMan ? pMan->GetLoadStatus() : LandscapeMan::kLoaded;
}

bool LandscapeService::IsLoadPending() {
  const LandscapeMan* pMan = LandscapeMan::c_pTheInstance;
  return pMan && pMan->IsLoadPending();
}

// Without a manager neither *ppCopy nor *pSize is written, so callers should set both beforehand.
void LandscapeService::LoadLandscapeCurrentFile(bool bPreview, uint32_t flags, const XString& name, void** ppCopy,
                                                uint32_t* pSize) {
  if (LandscapeMan* pMan = LandscapeMan::c_pTheInstance)
    pMan->LoadLandscapeCurrentFile(bPreview, flags, name, ppCopy, pSize);
}

// Without a manager the vector is left as it was, so only a true result says that it holds a blob.
bool LandscapeService::ComposeBlob(int16_t waterLevel, std::vector<uint8_t>& out) {
  LandscapeMan* pMan = LandscapeMan::c_pTheInstance;
  return pMan && pMan->ComposeBlob(waterLevel, out);
}
