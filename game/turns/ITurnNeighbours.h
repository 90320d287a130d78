// ITurnNeighbours: what the in-game root and the turn logic ask of the
// managers below them that they still reach through an interface: the
// weapon manager's clubs, turn calls and held weapon, the checkpoints, the
// shot events and their banners, golf scoring, the flag, the game camera,
// the creature manager, the sounds and the landscape.
//
// Reached through g_TurnNeighbours; each method says what a caller gets
// while nothing is registered.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class Plob;

class ITurnNeighbours {
 public:
  // ---- Weapons and clubs -------------------------------------------------
  // WeaponMan::SetCurrentClub for the current creature (0 driver, 1 iron,
  // 2 sand wedge, 3 putter, 4 none). Unregistered: nothing.
  virtual void SetCurrentClub(uint32_t club, bool bAnnounce) = 0;
  // The default club of the collision type under the creature.
  // Unregistered: 4, none.
  virtual uint32_t GetSurfaceDefaultClub(Plob* pPlob) = 0;
  // WeaponMan::TurnStarted. Unregistered: nothing.
  virtual void WeaponTurnStarted() = 0;
  // The weapon manager's fired flag cleared and its magnet and air-strike
  // settings reset. Unregistered: nothing.
  virtual void ResetWeaponTurn() = 0;
  // WeaponMan::CurrentPlobCanFire. Unregistered: true, nothing to change.
  virtual bool CurrentPlobCanFire() = 0;
  // The held weapon reset to the creature's selection. Unregistered:
  // nothing.
  virtual void ResetHeldWeapon(Plob* pPlob) = 0;
  // Places the scheme's landscape weapons (mines). Unregistered: none.
  virtual void PlaceLandscapeWeapons(uint32_t count) = 0;

  // ---- Course managers and golf scoring ----------------------------------
  // The checkpoint manager's turn start, when present. Unregistered:
  // nothing.
  virtual void CheckpointTurnStarted() = 0;
  // EventsManager: the hole's data reset, and the shot data of a team.
  // Unregistered: nothing.
  virtual void ResetHoleShotData() = 0;
  virtual void ResetShotData(uint32_t team) = 0;
  // RuvaScoringMan::TurnLogicPreTurn. Unregistered: nothing.
  virtual void RuvaScoringPreTurn() = 0;
  // EventsSFX: look for start-of-shot events, and whether no banner runs.
  // Unregistered: nothing; idle.
  virtual void CheckStartEvents() = 0;
  virtual bool AreEventBannersIdle() = 0;
  // The flag's wind animation follows the wind. Unregistered: nothing.
  virtual void UpdateFlagWind(float wind) = 0;
  // The flag's position; false without a flag. Unregistered: false.
  virtual bool GetFlagPosition(XVector3& position) = 0;

  // ---- The game camera ---------------------------------------------------
  // The camera tracks the current creature. Unregistered: nothing.
  virtual void TrackCurrentPlob() = 0;
  // The game camera's mode. Unregistered: nothing.
  virtual void SetGameCameraMode(uint32_t mode) = 0;

  // ---- Turn start services -----------------------------------------------
  // The golf tunable time of a challenge: chip-in's ChipIn_InitialTime in
  // seconds, the ScoreMaxTime of skill shot, time attack and targets in ms.
  // Unregistered: 0.
  virtual uint32_t GetChallengeTime(uint32_t golfType) = 0;
  // The sudden-death sound and music. Unregistered: nothing.
  virtual void StartSuddenDeathSound() = 0;
  // The landscape stored for a restart. Unregistered: nothing.
  virtual void StoreRestartLandscape() = 0;
  // The per-turn resets of the pre-turn: the power bar shows 0, the game
  // camera's free look off, the statistics start a new turn. Unregistered:
  // nothing.
  virtual void StartTurnCommon() = 0;
  // A following camera stops and its offset is reset. Unregistered:
  // nothing.
  virtual void StopCameraFollowing() = 0;
  // The golf team modifiers of the creature. Unregistered: nothing.
  virtual void ApplyTeamModifiers(Plob* pPlob) = 0;
  // The creatures marked for death are killed. Unregistered: nothing.
  virtual void KillMarkedPlobs() = 0;
  // A golf camera not in stage 2 starts a new aim preview. Unregistered:
  // nothing.
  virtual void StartAimPreview() = 0;
  // The surface kind under the creature (1 the green). Unregistered: 0,
  // fairway.
  virtual uint32_t GetSurfaceKind(Plob* pPlob) = 0;
  // PlobMan::ApplyPendingWeaponUtility with the id the turn logic has
  // made pending; true when the creature takes it. Unregistered: false.
  virtual bool ApplyPendingWeaponUtility(uint32_t id) = 0;
  // g_camera_zoom_hack cleared. Unregistered: nothing.
  virtual void ClearCameraZoomHack() = 0;
  // Whether the weapon manager's weapon has fired this turn. Unregistered:
  // false.
  virtual bool HasWeaponFired() = 0;
  // The held weapon's reticle shown. Unregistered: nothing.
  virtual void ShowReticle() = 0;

  // ---- Game start hand-offs ----------------------------------------------
  // The landscape copied to video memory. Unregistered: nothing, the
  // landscape draws from its own copy.
  virtual void CopyLandscapeToVideoMemory() = 0;
  // The landscape marked as not cuttable: explosions leave it whole.
  // Unregistered: nothing, the landscape stays cuttable.
  virtual void MarkLandscapeNotCuttable() = 0;

  // ---- The turn in play ------------------------------------------------------
  // WeaponMan::CurrentPlobCanFire for the id. Unregistered: false, nothing
  // can be fired.
  virtual bool CurrentPlobCanFireWeapon(uint32_t id) = 0;

  // ---- The end of the turn ---------------------------------------------------
  // Chip-in's extra seconds for a holed ball (bGreen false) or one on the
  // green. Unregistered: 0.
  virtual float GetChipInExtraTime(bool bGreen) = 0;
  // The aiming dots cleared. Unregistered: nothing.
  virtual void ClearAimingDots() = 0;

 protected:
  ~ITurnNeighbours() = default;
};

extern GameInterfaceSlot<ITurnNeighbours> g_TurnNeighbours;
