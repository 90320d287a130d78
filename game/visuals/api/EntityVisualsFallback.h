// What callers of IEntityVisuals get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "visuals/api/IEntityVisuals.h"

// A fake derived from this class inherits harmless answers and overrides only what its test looks
// at.
class EntityVisualsFallback : public IEntityVisuals {
 public:
  const FlagData* GetFlag(uint32_t flag) override;
  void RenderTeamFlag(TeamData* pTeam) override;
  void LoadLandscapePacks() override;
  void LoadFlags() override;
  void LoadPlobAddons() override;
  bool DressPlob(unsigned char hat, unsigned char skin, unsigned int slot, BaseMesh* pMesh, bool bFrontend,
                 bool bCivilian) override;
  bool DressClub(unsigned char club, BaseMesh* pMesh) override;
  void LoadScorch() override;
  // An override has to set all six outputs, also when it returns false, as the fallback does.
  bool GetCraterPictures(const uint8_t*& pMask, uint32_t& maskWidth, uint32_t& maskHeight, const uint32_t*& pScorch,
                         uint32_t& scorchWidth, uint32_t& scorchHeight) override;
  void AddCustomDrawRenderingHook() override;
  void RegisterCustomDrawCallbacks(XGraphicalResourceManager* pGrm) override;
  void StartFade(uint32_t type, float seconds, bool bOut, bool bHold) override;
  void CreateReplayBanner(TaskObject* pManager, float scale) override;
  void CreateReplayBannerMesh(float scale) override;
  // Goes together with IsReplayBannerAnimationFinished: a fake that shows a banner needs both, or
  // it reports animations as finished at once.
  bool HasReplayBannerMesh() override;
  void DestroyReplayBannerMesh() override;
  void PlayReplayBannerAnimation(const char* pName, float speed, bool bLoop) override;
  bool IsReplayBannerAnimationFinished() override;

  // Virtual and public here, while the interface's destructor is protected: a fake can be deleted
  // through this class, not through IEntityVisuals.
  virtual ~EntityVisualsFallback() = default;
};
