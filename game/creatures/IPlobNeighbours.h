// IPlobNeighbours: what the creatures and their manager ask of the game
// parts that sit above them or are not built yet: the turn logic's teams
// and states, the exit points, the random landscape generator, the set-up
// screens, the weapon manager's totems and active round, the HUD, the
// tutorials, the computer player's rope planner, the hats and skins, and
// what the lightning strike reaches: the target cursor, the backdrop's
// lightning, battle objects and gravestones; and the rounds of the
// close-combat sequences.
//
// Reached through g_PlobNeighbours; each method says what a caller gets
// while nothing is registered.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class CollidableEntity;
class GamePad;
class Plob;

class IPlobNeighbours {
 public:
  // TeamLogic::IsAITeam for the game slot, false without a turn logic.
  // Unregistered: false, every team is played by a person.
  virtual bool IsAITeam(uint32_t team) = 0;
  // TeamLogic::IsTeamLocal. Unregistered: true, every team plays on this
  // machine.
  virtual bool IsTeamLocal(uint32_t team) = 0;
  // The turn logic's main state; false when there is no turn logic.
  // Unregistered: false.
  virtual bool GetTurnLogicState(uint32_t& state) = 0;
  // ExitPointMan::AddExitPoint with a world point. Unregistered: the point
  // is dropped and the level has no exit points.
  virtual void AddExitPoint(const XVector3& point) = 0;
  // The random landscape generator's flags (bit 3 swaps the team sides).
  // Unregistered: 0, the sides are not swapped.
  virtual uint32_t GetRandomLandscapeFlags() = 0;
  // NewLandscapeScreen::c_bIsUsingCustomLandscape. Unregistered: false.
  virtual bool IsUsingCustomLandscape() = 0;
  // The survival map number of the game data. Unregistered: 0.
  virtual uint32_t GetSurvivalMapNumber() = 0;
  // Whether game slot s has an active totem round (WeaponMan::GetTotemRound)
  // and the allied group the totem belongs to. Unregistered: false, no
  // totem stands.
  virtual bool GetActiveTotem(uint32_t slot, uint32_t& alliedGroup) = 0;
  // WeaponMan::GetCurrentActiveRound. Unregistered: null, no round flies.
  virtual CollidableEntity* GetCurrentActiveRound() = 0;
  // HudMan2::SpawnDamageNumber at a point. Unregistered: nothing is shown.
  virtual void SpawnDamageNumber(const XVector3& position, int32_t amount, bool bOption1, bool bOption2) = 0;
  // A tutorial runs (BaseTutorial::GetInstance), and its drowning creature
  // hack g_bDrowningPlobHack. Unregistered: false, no tutorial.
  virtual bool IsTutorialRunning() = 0;
  virtual bool IsDrowningPlobHack() = 0;
  // BaseTutorial::MaskInput: drops the buttons the tutorial step does not
  // allow. Unregistered: the pad is left as it is.
  virtual void MaskTutorialInput(GamePad& pad) = 0;
  // The computer player's rope planner has plans queued (AIRopeMan's stack
  // not empty). Unregistered: false.
  virtual bool IsAIRopePlannerBusy() = 0;

  // ---- Lightning strike ----------------------------------------------------
  // TargetMan::EndTargeting. Unregistered: nothing, no target cursor runs.
  virtual void EndTargeting() = 0;
  // The backdrop's lightning record set to (0, 0, flash, 1500, 0.5, 2500)
  // and switched on, or switched off. Unregistered: nothing, the sky does
  // not flash.
  virtual void SetBackdropLightning(bool bOn, float flash) = 0;
  // What the bolt does to a battle object by its collision class: an
  // electromagnet round's strength reset (4), a mine round detonated
  // (128), a sentry gun of another allied group than the striker's taken
  // over by it (512), a totem detonated (4096). Unregistered: nothing, no
  // such object exists.
  virtual void ZapBattleObject(CollidableEntity* pObject, uint32_t collisionClass, uint32_t strikerAlliedGroup) = 0;
  // The creature manager index of a gravestone's creature; false when the
  // body is no gravestone or names none. Unregistered: false.
  virtual bool GetGravestonePlob(CollidableEntity* pGravestone, uint32_t& plob) = 0;
  // Gravestone::RemoveGravestone. Unregistered: nothing.
  virtual void RemoveGravestone(CollidableEntity* pGravestone) = 0;
  // TeamLogic::GetTeamStrength. Unregistered: 0, a team without strength.
  virtual uint32_t GetTeamStrength(uint32_t team) = 0;
  // ---- The end of a game ----------------------------------------------------
  // Whether the team shares the allied group of the team the team logic
  // records as the winner; then its victory dance index, its dead creatures
  // and the number of teams. Unregistered: false, no team has won.
  virtual bool GetVictoryDance(uint32_t team, uint32_t& dance, uint32_t& deadPlobs, uint32_t& numTeams) = 0;
  // ---- The golf HUD, the shot planner and the tutorials of the stroke ------
  // HudMan2: switches a HUD component on or off (3 the aiming reticle).
  // Unregistered: nothing.
  virtual void EnableHudComponent(uint32_t component, bool bOn) = 0;
  // HudMan2: whether a HUD component is on. Unregistered: false.
  virtual bool IsHudComponentEnabled(uint32_t component) = 0;
  // The ball-control element (HUD component 12) is held down. Unregistered:
  // false, only the fire button presses.
  virtual bool IsBallControlHeld() = 0;
  // Activates the ball-control element, or deactivates it and resets its
  // element data. Unregistered: nothing.
  virtual void SetBallControlActive(bool bActive) = 0;
  // PowerHudRuva3::SetPowerLevel. Unregistered: the bar is not shown.
  virtual void SetPowerHudLevel(float level) = 0;
  // HudMan2::DisplayWatch, the golf utility's watch. Unregistered: nothing.
  virtual void DisplayUtilityWatch() = 0;
  // The HUD has taken the mouse. Unregistered: false.
  virtual bool IsHudMouseTaken() = 0;
  // The shot planner exists (ShotMan). Unregistered: false, no preview.
  virtual bool HasShotManager() = 0;
  // ShotMan::PreviewWeapon: the trajectory preview of a weapon from a
  // point, facing, aim angle and power. Unregistered: nothing.
  virtual void PreviewWeapon(uint32_t weapon, float x, float y, uint32_t facing, float aim, float power) = 0;
  // ShotMan::RedrawPreview: the same aim's preview flown again for its
  // dots, with no new aim for the camera. Unregistered: nothing.
  virtual void RedrawPreview(uint32_t weapon, float x, float y, uint32_t facing, float aim, float power) = 0;
  // BaseTutorial::AlternateWeaponSelected on the running tutorial.
  // Unregistered: nothing, no tutorial.
  virtual void TutorialAlternateWeaponSelected() = 0;
  // ---- Crates, death, drowning and surrender ---------------------------------
  // TeamLogic::IncreaseAmmo. Unregistered: nothing, the team gets nothing.
  virtual void IncreaseAmmo(uint32_t team, uint32_t weapon, int32_t amount) = 0;
  // TurnLogic::AddPlobDamage. Unregistered: nothing, no turn logic counts
  // the damage.
  virtual void AddPlobDamage(int32_t amount, bool bOwn) = 0;
  // TeamLogic::SurrenderTeam (every creature of the team surrenders).
  // Unregistered: nothing, no team logic.
  virtual void SurrenderTeam(uint32_t team) = 0;
  // TeamLogic::GetAnEnemy. Unregistered: null, no enemy is known.
  virtual Plob* GetAnEnemy(const Plob* pPlob) = 0;
  // WaterMan::AddSplash. Unregistered: nothing, no water shows.
  virtual void AddWaterSplash(const XVector3& position) = 0;
  // BackgroundMan::TriggerBackgroundEvent. Unregistered: nothing, no
  // backdrop.
  virtual void TriggerBackgroundEvent(uint32_t event) = 0;

  // ---- Ball in flight and golf utilities -----------------------------------
  // The ball-control element (HUD component 12) was clicked in this update
  // (HudMan2::IsComponentClicked(12, 1)). Unregistered: false, only the
  // fire button switches the utility.
  virtual bool IsBallControlClicked() = 0;
  // An interactive course object holds the ball
  // (InteractiveObjMan::IsAnObjectActive). Unregistered: false, no course
  // objects.
  virtual bool IsCourseObjectActive() = 0;
  // GameLogic::SetSlowMo: the game at the slow-motion speed, or back to
  // normal (the replay's speed while a replay plays back). Unregistered:
  // nothing, the game keeps its speed.
  virtual void SetSlowMo(bool bOn) = 0;
  // ---- Rope, jet pack and parachute -----------------------------------------
  // PanelHud::GetIndexOfWeapon: the weapons panel's index of the weapon id,
  // -1 when it has none. Unregistered: -1, no panel.
  virtual int32_t GetPanelIndexOfWeapon(uint32_t id) = 0;
  // The weapon id of the panel's entry at the index and whether it can be
  // used on the jet pack (PanelHud::GetWeaponIdForIndex,
  // CanIndexBeUsedOnJetpack); false beyond the panel. Unregistered: false.
  virtual bool GetPanelEntry(uint32_t index, uint32_t& id, bool& bJetpack) = 0;
  // The computer player's path for its jet-pack flight (AStarMan's stack
  // of landscape chunks): how many chunks it holds, the centre of the top
  // one, and dropping the top one. Unregistered: 0, an empty path (the
  // centre is the origin and nothing is dropped).
  virtual uint32_t GetAIPathChunkCount() = 0;
  virtual XVector3 GetAIPathTopChunkCentre() = 0;
  virtual void PopAIPathChunk() = 0;

  // ---- Close-combat rounds: the blow torch, the fire punch, the kamikaze ---
  // BlowTorchRound::SetBlowTorchPosition and BlowTorchRound::EndBlowTorch.
  // Unregistered: nothing, no torch burns.
  virtual void SetBlowTorchPosition(const XVector3& point) = 0;
  virtual void EndBlowTorch() = 0;
  // FirePunchRound::EndFirePunch and FirePunchRound::PlayHitSound.
  // Unregistered: nothing.
  virtual void EndFirePunch() = 0;
  virtual void PlayFirePunchHitSound() = 0;
  // Whether the kamikaze round is active, with its position and the third
  // angle of its orientation. Unregistered: false, no kamikaze round flies
  // (a ride ends at once).
  virtual bool GetKamikazeRound(XVector3& position, float& angle) = 0;
  // The kamikaze round put back at the point and stopped. Unregistered:
  // nothing.
  virtual void StopKamikazeRound(const XVector3& position) = 0;

 protected:
  ~IPlobNeighbours() = default;
};

extern GameInterfaceSlot<IPlobNeighbours> g_PlobNeighbours;
