// The entity visuals' side of IEntityVisuals: custom drawing (the draw
// binding and the resource hooks), the fade service's StartFade and the
// replay banner, a mesh entity "Replay" kept here for the replay manager,
// and the cosmetics store's part (Dizudive's loading). The subsystems not
// built yet keep the fallback's answers. The program's composition
// registers Instance() in g_Visuals.
#pragma once

#include "XBase/ZymPtr.h"
#include "visuals/BaseMesh.h"
#include "visuals/api/EntityVisualsFallback.h"

class EntityVisualsService : public EntityVisualsFallback {
 public:
  // The banner's resource and scene layer.
  static constexpr const char* kBannerResource = "Replay";
  static constexpr unsigned char kBannerScene = 33;

  static EntityVisualsService& Instance();

  // The running cosmetics store's (Dizudive::c_pTheInstance) flags and
  // loading; without one, no flag, and nothing is loaded or rendered.
  const FlagData* GetFlag(uint32_t flag) override;
  void RenderTeamFlag(TeamData* pTeam) override;
  void LoadLandscapePacks() override;
  void LoadFlags() override;
  void LoadPlobAddons() override;
  bool DressPlob(unsigned char hat, unsigned char skin, unsigned int slot, BaseMesh* pMesh, bool bFrontend,
                 bool bCivilian) override;
  bool DressClub(unsigned char club, BaseMesh* pMesh) override;
  void LoadScorch() override;
  bool GetCraterPictures(const uint8_t*& pMask, uint32_t& maskWidth, uint32_t& maskHeight, const uint32_t*& pScorch,
                         uint32_t& scorchWidth, uint32_t& scorchHeight) override;

  void AddCustomDrawRenderingHook() override;
  void RegisterCustomDrawCallbacks(XGraphicalResourceManager* pGrm) override;

  // FadeMan::StartFade of the running fade service; nothing without one.
  void StartFade(uint32_t type, float seconds, bool bOut, bool bHold) override;

  // A new banner under the manager (replacing any earlier one): named,
  // its mesh made once in the banner's scene and let go again, on the step
  // clock, at the scale, and out of kind-2 snapshots.
  void CreateReplayBanner(TaskObject* pManager, float scale) override;
  // The mesh in the banner's scene at the front-end centre, unturned, at
  // the scale; on the step clock.
  void CreateReplayBannerMesh(float scale) override;
  bool HasReplayBannerMesh() override;
  void DestroyReplayBannerMesh() override;
  // The clip of the name from its start (an unknown name plays nothing).
  void PlayReplayBannerAnimation(const char* pName, float speed, bool bLoop) override;
  // No clip is playing any more (or there is no banner).
  bool IsReplayBannerAnimationFinished() override;

  BaseMesh* GetReplayBanner() const { return m_pReplayBanner.Get(); }
  // Lets the banner go (the service outlives the game's tasks).
  void ReleaseReplayBanner() { m_pReplayBanner = nullptr; }

 private:
  ZymPtr<BaseMesh> m_pReplayBanner;
};
