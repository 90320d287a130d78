// IEntityVisuals: what areas below the entity visuals ask of them: the
// cosmetics store (team flags, texture packs, hats and skins), custom
// drawing, the fade and the replay banner.
//
// Reached through g_Visuals; each method says what a caller gets while the
// entity-visuals area is not registered.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"

class BaseMesh;
class FlagData;
class XGraphicalResourceManager;
class TaskObject;
class TeamData;

class IEntityVisuals {
 public:
  // ---- Cosmetics store ---------------------------------------------------
  // The stock flag record of a flag index 0 to 9. Unregistered: null, and new
  // flag data has no picture bytes.
  virtual const FlagData* GetFlag(uint32_t flag) = 0;
  // Renders a team's golfer picture into its flag. Unregistered: the flag
  // stays.
  virtual void RenderTeamFlag(TeamData* pTeam) = 0;
  // Dizudive::LoadLandscapePacks, LoadFlags and LoadPlobAddons. Unregistered:
  // nothing is loaded.
  virtual void LoadLandscapePacks() = 0;
  virtual void LoadFlags() = 0;
  virtual void LoadPlobAddons() = 0;
  // Dizudive::SetRuvaPlobHatAndSkin: the creature's mesh gets the skin and
  // the hat in a new paper shader (bFrontend: the front end's large hat
  // and no skin; bCivilian: a civilian's hat); SetRuvaClubSkin: the club's
  // mesh gets the club's skin. Whether the mesh was dressed. Unregistered,
  // or without a store: false, the mesh unchanged.
  virtual bool DressPlob(unsigned char hat, unsigned char skin, unsigned int slot, BaseMesh* pMesh, bool bFrontend,
                         bool bCivilian) = 0;
  virtual bool DressClub(unsigned char club, BaseMesh* pMesh) = 0;
  // Dizudive::LoadScorch: the current theme's cut-out and scorch
  // pictures. Unregistered: nothing is loaded.
  virtual void LoadScorch() = 0;
  // The pictures an explosion cuts and burns its crater with: the
  // explosion mask (Dizudive::GetRandomExplosionMask) and the theme's scorch
  // picture, each null with sizes 0 when missing. False, all null and 0,
  // without a store; unregistered likewise.
  virtual bool GetCraterPictures(const uint8_t*& pMask, uint32_t& maskWidth, uint32_t& maskHeight,
                                 const uint32_t*& pScorch, uint32_t& scorchWidth, uint32_t& scorchHeight) = 0;

  // ---- Custom drawing ------------------------------------------------------
  // CustomDraw::AddRenderingHook, run before the cameras are set up again.
  // Unregistered: nothing.
  virtual void AddCustomDrawRenderingHook() = 0;
  // Registers the custom-draw resource callbacks ("CustomDrawCreate",
  // "CustomDrawInstance") with the graphical resource manager.
  // Unregistered: none are registered.
  virtual void RegisterCustomDrawCallbacks(XGraphicalResourceManager* pGrm) = 0;

  // ---- Fade --------------------------------------------------------------
  // FadeMan::StartFade. Unregistered: no fade.
  virtual void StartFade(uint32_t type, float seconds, bool bOut, bool bHold) = 0;

  // ---- Replay banner -----------------------------------------------------
  // Creates the banner task as a child of the manager: a mesh entity named
  // "Replay", animated on the task manager's step clock, at the given uniform
  // scale, without a mesh for now and kept out of compared snapshots.
  // Unregistered: no banner; the replay manager's banner states still run.
  virtual void CreateReplayBanner(TaskObject* pManager, float scale) = 0;
  // Creates the banner's mesh of the resource "Replay" in scene layer 33 at
  // the front-end centre with zero rotation and the scale. Unregistered:
  // nothing shows.
  virtual void CreateReplayBannerMesh(float scale) = 0;
  // Whether the banner has its mesh (the banner may let it go by itself once
  // its end animation has run). Unregistered: no.
  virtual bool HasReplayBannerMesh() = 0;
  // Destroys the banner's mesh. Unregistered: nothing.
  virtual void DestroyReplayBannerMesh() = 0;
  // Plays one of the banner's animations "Start", "Loop" and "End".
  // Unregistered: nothing.
  virtual void PlayReplayBannerAnimation(const char* pName, float speed, bool bLoop) = 0;
  // The banner's current animation has finished. Unregistered: at once.
  virtual bool IsReplayBannerAnimationFinished() = 0;

 protected:
  ~IEntityVisuals() = default;
};

extern GameInterfaceSlot<IEntityVisuals> g_Visuals;
