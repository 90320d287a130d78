// ITurnNeighbours: what the in-game root and the turn logic ask of the
// game's managers that sit above them or are not built yet: the landscape
// set-up screen, the tutorials and the practice range, the weapon manager's
// clubs and turn calls, crates, checkpoints, hazards, shot events and their
// banners, golf scoring, the flag, the intro fly-over and the HUD.
//
// Reached through g_TurnNeighbours; each method says what a caller gets
// while nothing is registered.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class Plob;
class TaskObject;

class ITurnNeighbours {
 public:
  // ---- Set-up, tutorials and the practice range --------------------------
  // Whether the landscape set-up task reports both ready and done.
  // Unregistered: true, there is no set-up screen to wait for.
  virtual bool IsLandscapeSetUpDone(TaskObject* pSetUp) = 0;
  // The practice range's and the running tutorial's wind; false when none
  // exists. Unregistered: false.
  virtual bool GetPracticeRangeWind(float& wind) = 0;
  virtual bool GetTutorialWind(float& wind) = 0;
  // Hands the input on to the running tutorial and then to the practice
  // range, each when present. Unregistered: nothing, neither exists.
  virtual void ForwardInputToTutorials(uint32_t time, uint32_t mask, uint32_t player) = 0;
  // Whether a practice range exists. Unregistered: false.
  virtual bool HasPracticeRange() = 0;
  // Whether a Tutorial3 exists whose ready flag is still clear.
  // Unregistered: false.
  virtual bool IsTutorialWaiting() = 0;
  // The credits the running tutorial gives when it is won
  // (BaseTutorial::GetCreditsAwarded); false when no tutorial object runs.
  // Unregistered: false.
  virtual bool GetTutorialCredits(uint32_t& credits) = 0;
  // Whether a Tutorial3 runs. Unregistered: false.
  virtual bool IsTutorial3Running() = 0;
  // BaseTutorial::UnlockNext: the next tutorial becomes playable.
  // Unregistered: nothing is unlocked.
  virtual void UnlockNextTutorial() = 0;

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
  // Hides the golf ball round. Unregistered: nothing.
  virtual void HideRuvaBall() = 0;

  // ---- Crates ------------------------------------------------------------
  // Whether a crate manager exists. Unregistered: false.
  virtual bool HasCrateMan() = 0;
  // CrateMan::AddNewCrate(kind, 1, true, -1, -1); true when placed.
  // Unregistered: false.
  virtual bool AddNewCrate(uint32_t kind) = 0;
  // CrateMan::PlaceItemFromGameData for a scripted drop. Unregistered:
  // nothing.
  virtual void PlaceCrateDrop(uint32_t drop) = 0;

  // ---- Course managers and golf scoring ----------------------------------
  // The turn-start calls of the checkpoint and hazards managers, when
  // present. Unregistered: nothing.
  virtual void CheckpointTurnStarted() = 0;
  virtual void HazardsTurnStarted() = 0;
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

  // ---- Intro fly-over and HUD --------------------------------------------
  // The intro camera manager: 0 none or finished, 1 waiting to begin, 2
  // flying. Unregistered: 0.
  virtual uint32_t GetIntroCameraState() = 0;
  // Enables the HUD and begins the fly-over. Unregistered: nothing.
  virtual void BeginIntroFlyOver() = 0;
  // HudMan2: one component on or off; the state pushed and popped.
  // Unregistered: nothing.
  virtual void EnableHudComponent(uint32_t component, bool bOn) = 0;
  virtual void PushHudState() = 0;
  // HudMan2::Enable. Unregistered: nothing.
  virtual void EnableHud(bool bOn) = 0;
  virtual void PopHudState() = 0;
  // The camera tracks the current creature. Unregistered: nothing.
  virtual void TrackCurrentPlob() = 0;
  // The game camera's mode. Unregistered: nothing.
  virtual void SetGameCameraMode(uint32_t mode) = 0;

  // ---- Turn start services -----------------------------------------------
  // The golf tunable time of a challenge: chip-in's ChipIn_InitialTime in
  // seconds, the ScoreMaxTime of skill shot, time attack and targets in ms.
  // Unregistered: 0.
  virtual uint32_t GetChallengeTime(uint32_t golfType) = 0;
  // The briefing box shown, and whether its pop-up is open. Unregistered:
  // nothing; not open.
  virtual void ShowBriefingBox() = 0;
  virtual bool IsBriefingOpen() = 0;
  // The background's special event (0 none) and its end. Unregistered: 0;
  // nothing.
  virtual uint32_t GetBackgroundEvent() = 0;
  virtual void FinishBackgroundEvent() = 0;
  // The background's sudden death with the update time, its event 3, the
  // sudden-death sound and music. Unregistered: nothing.
  virtual void StartBackgroundSuddenDeath(uint32_t time) = 0;
  virtual void StartSuddenDeathSound() = 0;
  // A speech list entry said by the creature. Unregistered: nothing.
  virtual void PlobSpeech(Plob* pPlob, uint32_t speech) = 0;
  // A commentary line by number. Unregistered: not shown.
  virtual void ShowCommentary(uint32_t commentary) = 0;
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
  // The lay of the land on the HUD. Unregistered: nothing.
  virtual void ShowLayOfTheLand() = 0;
  // The computer player starts the creature's turn. Unregistered: nothing.
  virtual void StartComputerPlayer(Plob* pPlob) = 0;
  // The skill-shot targets are in their opening steps 1 to 4.
  // Unregistered: false.
  virtual bool AreSkillShotTargetsOpening() = 0;
  // The creatures marked for death are killed. Unregistered: nothing.
  virtual void KillMarkedPlobs() = 0;
  // The creature's dummy golf ball shown with its skin, the club bag's
  // utility icon refreshed. Unregistered: nothing.
  virtual void ShowDummyBall(Plob* pPlob) = 0;
  // The hazards' achievement hits reset. Unregistered: nothing.
  virtual void ResetHazardHits() = 0;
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
  // Keepie-uppies: an interactive object other than kind 2 is active.
  // Unregistered: false.
  virtual bool IsInteractiveObjectRunning() = 0;
  // HUD components 5 and 6 (the name tags) enabled for a creature.
  // Unregistered: nothing.
  virtual void EnablePlobNameTags(uint32_t plob) = 0;

  // ---- Game start hand-offs ----------------------------------------------
  // The landscape copied to video memory. Unregistered: nothing, the
  // landscape draws from its own copy.
  virtual void CopyLandscapeToVideoMemory() = 0;
  // The landscape marked as not cuttable: explosions leave it whole.
  // Unregistered: nothing, the landscape stays cuttable.
  virtual void MarkLandscapeNotCuttable() = 0;
  // The loading icon hidden. Unregistered: nothing, none is shown.
  virtual void HideLoadingIcon() = 0;
  // SinglePlayerScreen::c_bQuickGameEntered set. Unregistered: nothing.
  virtual void MarkQuickGameEntered() = 0;
  // GameSetUp::c_bReturnedAfterGame set. Unregistered: nothing.
  virtual void SetReturnedAfterGame() = 0;
  // The skill-shot targets all hidden, and their update at the end of the
  // game's opening. Unregistered: nothing, there are no targets.
  virtual void HideSkillShotTargets() = 0;
  virtual void UpdateSkillShotTargets() = 0;

 protected:
  ~ITurnNeighbours() = default;
};

extern GameInterfaceSlot<ITurnNeighbours> g_TurnNeighbours;
