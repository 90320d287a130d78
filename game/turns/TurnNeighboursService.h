// TurnNeighboursService: the turn logic's and the in-game root's reach into
// the managers below them, behind ITurnNeighbours: the weapon manager's club
// in hand, turn start and turn reset, whether the current creature can fire
// its selection and whether the weapon has fired, the team's golf
// modifiers, the held weapon's reset to the creature's selection and its
// reticle; the creature manager's pending selection applied; the flag's wind and position; the challenges' time
// settings and chip-in's extra time; the course's surface under the creature; the landscape's no-cut mark and restart
// copy; the game camera's mode, zoom floor, aim preview and tracking of the current creature; the checkpoint manager's
// turn start; the shot events' resets and start-of-shot banners; golf scoring's pre-turn and the statistics' new turn;
// the aiming dots cleared; the creatures' death marks moved on; the sudden-death sound and music. Each forwards to the
// running manager (its c_pTheInstance) and, without one, answers as an unregistered interface does; what no built
// manager serves keeps the interface's fallback. The program's composition registers Instance() in
// g_TurnNeighbours.
#pragma once

#include "turns/TurnNeighboursFallback.h"

class TurnNeighboursService final : public TurnNeighboursFallback {
 public:
  // The program's one service.
  static TurnNeighboursService& Instance();

  // ---- Weapon manager ----------------------------------------------------
  void SetCurrentClub(uint32_t club, bool bAnnounce) override;
  void WeaponTurnStarted() override;
  // The landscape's placements and the scheme's random mines of a new game.
  void PlaceLandscapeWeapons(uint32_t count) override;
  void ResetWeaponTurn() override;
  // Whether the current creature can fire its selected weapon.
  bool CurrentPlobCanFire() override;
  bool CurrentPlobCanFireWeapon(uint32_t id) override;
  bool HasWeaponFired() override;
  // The held weapon armed with the creature's utility in use, else its
  // weapon; nothing when it has neither.
  void ResetHeldWeapon(Plob* pPlob) override;
  void ShowReticle() override;
  // The creature manager's pending selection becomes the id, and its
  // current creature takes it with the weapon out; false without a manager.
  bool ApplyPendingWeaponUtility(uint32_t id) override;
  // The clubs and tunables again, with the modifiers of the creature's team.
  void ApplyTeamModifiers(Plob* pPlob) override;
  // The running flag manager's flag: its wind animation, its position.
  void UpdateFlagWind(float wind) override;
  bool GetFlagPosition(XVector3& position) override;

  // ---- The course under the creature ---------------------------------------
  // The default club and the surface kind of the collision type the
  // collision manager finds at the creature's position; the fallback's
  // answers without a creature, a manager or a course.
  uint32_t GetSurfaceDefaultClub(Plob* pPlob) override;
  uint32_t GetSurfaceKind(Plob* pPlob) override;

  // ---- Challenges --------------------------------------------------------
  // The common game data's challenge settings: chip-in's initial time in
  // seconds, the score time limits of skill shot, time attack and targets
  // in ms; 0 for other game types or without game data.
  uint32_t GetChallengeTime(uint32_t golfType) override;
  // Chip-in's extra seconds from the common game data: for a holed ball,
  // or for one on the green; 0 without game data.
  float GetChipInExtraTime(bool bGreen) override;

  // ---- Course managers and scoring ---------------------------------------
  void CheckpointTurnStarted() override;
  void ResetHoleShotData() override;
  void ResetShotData(uint32_t team) override;
  void RuvaScoringPreTurn() override;
  void CheckStartEvents() override;
  // No event runs on the banners (or there is no banner manager).
  bool AreEventBannersIdle() override;

  // ---- Camera ------------------------------------------------------------
  void SetGameCameraMode(uint32_t mode) override;
  // The camera's target and anchor points become the current creature's
  // position; tracking switched on re-centres the view.
  void TrackCurrentPlob() override;
  // A tracking camera stops tracking and is re-centred.
  void StopCameraFollowing() override;
  // The statistics' new turn. The power bar and the camera's free look
  // belong to the HUD and the free-look camera, which are not built.
  void StartTurnCommon() override;
  void StartAimPreview() override;
  void ClearCameraZoomHack() override;
  // The path dots of the turn's shot cleared.
  void ClearAimingDots() override;

  // ---- Creatures and sudden death ------------------------------------------
  // The creature manager moves the death marks on once per turn: newly
  // marked creatures become marked, those about to be cleared are cleared.
  void KillMarkedPlobs() override;
  // The sudden-death sting plays and the sudden-death music replaces the
  // music.
  void StartSuddenDeathSound() override;

  // ---- Landscape ---------------------------------------------------------
  void StoreRestartLandscape() override;
  void MarkLandscapeNotCuttable() override;
};
