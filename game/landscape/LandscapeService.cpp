#include "landscape/LandscapeService.h"

#include "backdrop/api/IBackdrop.h"
#include "landscape/LandscapeMan.h"
#include "landscape/RandomLandscape.h"
#include "landscape/ThemeMan.h"

LandscapeService& LandscapeService::Instance() {
  static LandscapeService s_service;
  return s_service;
}

BaseLandscape* LandscapeService::Land() {
  LandscapeMan* pMan = LandscapeMan::c_pTheInstance;
  return pMan && pMan->GetLandscape().HasCollisionMap() ? &pMan->GetLandscape() : nullptr;
}

bool LandscapeService::HasLandscape() { return Land() != nullptr; }

uint32_t LandscapeService::GetMaskSize() {
  BaseLandscape* pLand = Land();
  return pLand ? pLand->GetMaskSize() : 0;
}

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
void LandscapeService::ResetBackgroundAnims() { g_Backdrop->ResetBackgroundAnims(); }
TaskObject* LandscapeService::GetWaterMan() { return g_Backdrop->GetWaterMan(); }
TaskObject* LandscapeService::GetBackgroundMan() { return g_Backdrop->GetBackgroundMan(); }
