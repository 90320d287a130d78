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
  // A named pop-up window with the text, owned by the caller and without
  // callbacks (PopupWindow::Show); the window, or null when none opened.
  // Unregistered: null, no window.
  virtual TaskObject* ShowPopupWindow(const char* pName, const char* pText, TaskObject* pOwner) = 0;
  // The pop-up closed and released (PopupWindow::Close). Unregistered:
  // nothing.
  virtual void ClosePopupWindow(const char* pName, TaskObject* pOwner, TaskObject* pWindow) = 0;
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
  // The HUD's name tag of the creature at the index is renewed.
  // Unregistered: nothing.
  virtual void PlobNameChanged(uint32_t index) = 0;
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

  // ---- The turn in play ------------------------------------------------------
  // WeaponMan::CurrentPlobCanFire for the id. Unregistered: false, nothing
  // can be fired.
  virtual bool CurrentPlobCanFireWeapon(uint32_t id) = 0;
  // Weapon::CancelFiring on the held weapon. Unregistered: nothing, no
  // weapon is held.
  virtual void CancelHeldWeaponFiring() = 0;
  // Whether the held weapon is in its state 7 with a sub-state other than 0
  // and not in mode 2 (the golf bag then stays shut). Unregistered: false.
  virtual bool IsHeldWeaponLocked() = 0;
  // The bridge pieces the current creature has left. Unregistered: 5, as
  // many as a fresh kit.
  virtual uint32_t GetBridgePiecesLeft() = 0;
  // The practice range is in its state 4 (waiting for a shot).
  // Unregistered: true, there is no range to wait for.
  virtual bool IsPracticeRangeIdle() = 0;
  // The practice range's menu is up. Unregistered: false.
  virtual bool IsPracticeRangeMenuUp() = 0;
  // The target cursor: started, ended, whether it is active, and its input
  // (0 busy, 1 target chosen, 2 cancelled, 3 nothing happened).
  // Unregistered: nothing; not active; 3.
  virtual void StartTargeting() = 0;
  virtual void EndTargeting() = 0;
  virtual bool IsTargetCursorActive() = 0;
  virtual uint32_t ProcessTargetCursorInput(uint32_t time, uint32_t mask, uint32_t player) = 0;
  // BallControlHud::ShouldBeDisplayed. Unregistered: false.
  virtual bool IsBallControlKeptOn() = 0;
  // The club bag (HUD component 14) shown in a mode (0 clubs, 2 utilities)
  // or hidden. Unregistered: nothing.
  virtual void ShowClubBag(bool bShow, uint32_t mode) = 0;
  // The club bag's selection type: 0 a club, 1 a utility. Unregistered: 0.
  virtual uint32_t GetClubBagSelectionType() = 0;
  // The HUD's pointer: with bPointer the HUD checks a click at the HUD point
  // with the button state, otherwise it hears there is no click
  // (HudMan2::CheckMouseClickOnHud). Unregistered: nothing.
  virtual void CheckHudMouseClick(bool bPointer, float x, float y, bool bButton) = 0;
  // Whether the last pointer check clicked the HUD component with the button
  // (1 or 2). Unregistered: false.
  virtual bool IsHudComponentClicked(uint32_t component, uint32_t button) = 0;
  // The HUD's input while the golf bag is open. Unregistered: nothing.
  virtual void HudProcessInput(uint32_t time, uint32_t mask, uint32_t player) = 0;
  // The interactive course objects' input. Unregistered: nothing.
  virtual void ForwardInputToInteractiveObjects(uint32_t time, uint32_t mask, uint32_t player) = 0;

  // ---- The end of the turn ---------------------------------------------------
  // The computer player ends the creature's turn. Unregistered: nothing.
  virtual void EndComputerPlayerTurn(Plob* pPlob) = 0;
  // The spectators' reaction to where the ball finished: disappointment
  // (bApplaud false) or applause, when a hazards manager exists.
  // Unregistered: nothing, there are no spectators.
  virtual void SpectatorsReact(bool bApplaud) = 0;
  // HazardsMan::TurnEnded. Unregistered: nothing.
  virtual void HazardsTurnEnded() = 0;
  // Whether every target hazard is destroyed (with bSkillShot, counting the
  // skill-shot kind); and whether any skill-shot target is left.
  // Unregistered: false; true, the goal is never reached.
  virtual bool AreAllTargetHazardsDestroyed(bool bSkillShot) = 0;
  virtual bool AreSkillShotTargetsLeft() = 0;
  // The skill-shot targets take a turn's update at the post-turn.
  // Unregistered: nothing.
  virtual void SkillShotTurnEnded() = 0;
  // Whether a crate is left on the landscape. Unregistered: false.
  virtual bool AreCratesLeft() = 0;
  // The audio pitch. Unregistered: nothing.
  virtual void SetAudioPitch(float pitch) = 0;
  // The blend colour of a full-screen blur slot scaled (BlurMan::
  // MultiplyBlurEffect), and its stored colour put back (RestoreBlurEffect).
  // Unregistered: nothing, no blur is shown.
  virtual void MultiplyBlurEffect(uint32_t slot, float factor) = 0;
  virtual void RestoreBlurEffect(uint32_t slot) = 0;
  // Sudden death raises the water one step. Unregistered: nothing.
  virtual void RaiseWater() = 0;
  // Whether a background exists. Unregistered: false.
  virtual bool HasBackground() = 0;
  // The background: an event sent (1 deaths, 2 half time), its special
  // event updated. Unregistered: nothing.
  virtual void SendBackgroundEvent(uint32_t event) = 0;
  virtual void UpdateBackgroundSpecialEvent() = 0;
  // Chip-in's extra seconds for a holed ball (bGreen false) or one on the
  // green. Unregistered: 0.
  virtual float GetChipInExtraTime(bool bGreen) = 0;
  // TimerHudRuva::DoPulseEffect. Unregistered: nothing.
  virtual void PulseTimerHud() = 0;
  // The aiming dots cleared and the creature manager's two flight-arrow
  // animations stopped. Unregistered: nothing.
  virtual void ClearAimingDots() = 0;
  virtual void StopFlightArrows() = 0;
  // The power bar shows 0. Unregistered: nothing.
  virtual void ShowPowerBarZero() = 0;
  // Plob::TurnLogicGameHasEnded. Unregistered: nothing.
  virtual void PlobHeardGameEnded(Plob* pPlob) = 0;
  // Whether the computer player's node graph lets the creature walk to the
  // ball (NodeMan::CanPlobReachBall). Unregistered: false, it teleports.
  virtual bool CanPlobReachBall(Plob* pPlob) = 0;

 protected:
  ~ITurnNeighbours() = default;
};

extern GameInterfaceSlot<ITurnNeighbours> g_TurnNeighbours;
