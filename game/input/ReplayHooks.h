// ReplayHooks: the links from the replay manager to the services that live
// outside this area: the "Replay" banner (a mesh entity of the entity
// visuals), the application's display shape and time scale, and the audio
// manager's global pitch. Each service fills its entries when it starts and
// clears them when it stops; an empty entry means the service is not
// running, and the caller then does what the comment beside the entry says.
#pragma once

#include <cstdint>

class TaskObject;

struct ReplayHooks {
  // ---- Banner ----------------------------------------------------------
  // Creates the banner task as a child of the manager: a mesh entity named
  // "Replay", animated on the task manager's step clock, at the given
  // uniform scale, without a mesh for now and with bit 1 of its snapshot
  // mask cleared (empty: there is no banner; its state still runs).
  void (*CreateBanner)(TaskObject* pManager, float scale) = nullptr;
  // Creates the banner's mesh of the resource "Replay" in scene layer 33 at
  // the front-end centre with zero rotation and the given scale (empty:
  // nothing shows).
  void (*CreateBannerMesh)(float scale) = nullptr;
  // Whether the banner has its mesh; the banner may let it go by itself
  // once its end animation has run (empty: it has one from its creation
  // here to its destruction here).
  bool (*HasBannerMesh)() = nullptr;
  // Destroys the banner's mesh (empty: nothing).
  void (*DestroyBannerMesh)() = nullptr;
  // Plays one of the banner's animations "Start", "Loop" and "End" (empty:
  // nothing).
  void (*PlayBannerAnimation)(const char* pName, float speed, bool bLoop) = nullptr;
  // The banner's current animation has finished (empty: finished at once).
  bool (*IsBannerAnimationFinished)() = nullptr;

  // ---- Application and audio -------------------------------------------
  // PlobsVAZApp::IsWideScreen (empty: not wide).
  bool (*IsWideScreen)() = nullptr;
  // The application's time scale, SetTimeScale (empty: not handed on).
  void (*SetTimeScale)(float scale) = nullptr;
  // XAudioMan::SetGlobalPitchAdjust (empty: not handed on).
  void (*SetGlobalPitchAdjust)(float pitch) = nullptr;
};

extern ReplayHooks g_ReplayHooks;
