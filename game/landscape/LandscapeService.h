// LandscapeService: the landscape area's door (ILandscapeService). The
// areas below reach it through g_Landscape, where the program's composition
// registers Instance(); the areas above call it directly, and Running()
// gives it only while a landscape manager runs, for callers that do nothing
// without one. The mask snapshots go to the landscape manager's landscape
// (none without a manager or while it holds no level), the themes to the
// theme service and the random generator, the background and water
// managers through IBackdrop, and the rest to the landscape manager.
#pragma once

#include "landscape/api/LandscapeServiceFallback.h"

class BaseLandscape;

class LandscapeService final : public LandscapeServiceFallback {
 public:
  // The one instance the composition registers.
  static LandscapeService& Instance();
  // Instance() while a landscape manager runs, else null.
  static LandscapeService* Running();

  bool HasLandscape() override;
  uint32_t GetMaskSize() override;
  uint32_t Snapshot(uint8_t* pBuffer, uint32_t size, uint32_t slot) override;
  uint32_t PackMask(uint8_t* pBuffer, uint32_t size) override;
  void Restore(const uint8_t* pBuffer, uint32_t size, uint32_t slot, bool bRepaint) override;
  void UpdateRestartSnapshot() override;
  void ChooseRandomTheme(bool bAll) override;
  void SetTheme(uint32_t theme) override;
  void LoadThemeResources(uint32_t what) override;
  void InitializeRandomLandscape() override;
  void ResetRandomLandscape() override;
  void UnloadThemeResources(uint32_t what) override;
  void PlayThemeAmbience() override;
  void LoadThemeTweaks() override;
  XColor4ub GetThemeColour() override;
  XColor4ub GetThemeTextColour() override;
  const char* GetLoadedThemeName() override;
  bool HasRandomLandscape() override;
  bool IsRandomLandscapePending() override;
  void GenerateRandomLandscape(uint32_t seed, bool bForce, bool bMaskOnly) override;
  void PreviewRandomLandscape() override;
  void RestoreRandomLandscape() override;
  void CleanUpRandomLandscape() override;
  void ReloadRandomLandscapeTextures() override;
  void ResetBackgroundAnims() override;
  TaskObject* GetWaterMan() override;
  TaskObject* GetBackgroundMan() override;
  bool IsRunning() override;
  PCLandscape* GetLandscape() override;
  bool IsIndestructible() override;
  bool GetRandomPlacement(float radius, bool bCheckObjects, XVector3& position, uint32_t minX, uint32_t maxX,
                          uint32_t tries) override;
  XVector3 GetRandomDrop(float radius, float startHeight, bool bCheckLanding, bool bAvoidCreatures, bool bAvoidFlames,
                         bool bAllCrates) override;
  void GenerateSaveFileInfo(XString* pTitle, XString* pText) override;
  bool LoadLandscape(const uint8_t* pBlob, uint32_t length, bool bForce) override;
  void LoadLevel() override;
  void LoadMaskOnDisc() override;
  void SetCavern(bool bOn) override;
  int32_t GetLoadStatus() override;
  bool IsLoadPending() override;
  void LoadLandscapeCurrentFile(bool bPreview, uint32_t flags, const XString& name, void** ppCopy,
                                uint32_t* pSize) override;
  bool ComposeBlob(int16_t waterLevel, std::vector<uint8_t>& out) override;

 private:
  // The manager's landscape while it holds a level with a mask, else null.
  static BaseLandscape* Land();
};
