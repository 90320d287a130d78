// IWeaponNeighbours: what the rounds and the weapon manager ask of the
// areas above them or not built yet: the current creature (its place,
// size, team, state, weapon and aim), the team and turn logic (ammunition,
// turn counts and delays, tutorials), the held weapon, the shot events,
// scoring and match statistics, the explosion manager, the course hazards
// and spectators, the flag, the water splashes, the shot planner, and the
// HUD and camera that follow the club in hand, and, for the projectile
// rounds and the golf ball, the creatures' speech, spin and golf utility.
//
// Reached through g_WeaponNeighbours; each method says what a caller gets
// while nothing is registered.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class CollidableEntity;
class Round;
struct ExplosionData;

class IWeaponNeighbours {
 public:
  // What the weapon manager reads of the held weapon or club (Weapon).
  struct HeldWeapon {
    // The weapon id it holds.
    uint32_t m_uWeapon = 0;
    // Its state; kHeldIdle, kHeldPoweringUp, kHeldFiring, kHeldReady and
    // kHeldFinished are the ones read here.
    uint32_t m_uState = 0;
    uint32_t m_uBurstsLeft = 0;
    uint32_t m_uBurstCount = 0;
    uint32_t m_uRoundsInFlight = 0;
    float m_fPower = 0.0f;
    float m_fAimAngle = 0.0f;
  };
  static constexpr uint32_t kHeldIdle = 0;
  static constexpr uint32_t kHeldReady = 1;
  static constexpr uint32_t kHeldPoweringUp = 2;
  static constexpr uint32_t kHeldFiring = 3;
  static constexpr uint32_t kHeldFinished = 4;

  // ---- The current creature ---------------------------------------------
  // PlobMan::GetCurrentPlob. Unregistered: null, no current creature.
  virtual CollidableEntity* GetCurrentPlob() = 0;
  // Plob::GetCollisionRadius of the body. Unregistered: 0.
  virtual float GetPlobCollisionRadius(CollidableEntity* pPlob) = 0;
  // The current creature's team index m_uTeam. Unregistered: 0.
  virtual uint32_t GetCurrentPlobTeam() = 0;
  // The current creature's state word m_eState. Unregistered: 0, no state
  // bit set.
  virtual uint32_t GetCurrentPlobState() = 0;
  // The current creature's weapon m_uWeapon, and
  // PlobMan::GetCurrentWeaponUtilityID. Unregistered: -1, none.
  virtual int32_t GetCurrentPlobWeapon() = 0;
  virtual int32_t GetCurrentWeaponUtilityID() = 0;
  // The current creature's utility in use m_uUtility and its
  // m_fAimAngleTarget. Unregistered: -1 (none) and 0.
  virtual int32_t GetCurrentPlobUtility() = 0;
  virtual float GetCurrentPlobAimAngleTarget() = 0;
  // Sets the current creature's m_fAimAngle. Unregistered: nothing.
  virtual void SetCurrentPlobAimAngle(float degrees) = 0;
  // Sets the current creature's fuse setting. Unregistered: nothing.
  virtual void SetCurrentPlobFuseSetting(uint32_t seconds) = 0;
  // Plob::PlaySound(sound, -1, false) on the current creature.
  // Unregistered: nothing.
  virtual void PlayCurrentPlobSound(uint32_t sound) = 0;
  // The creatures of the creature manager in table order: the pending
  // damage of the first one the computer controls; false when none is.
  // Unregistered: false.
  virtual bool GetFirstAIPlobPendingDamage(int32_t& damage) = 0;

  // ---- Teams, turns and tutorials ----------------------------------------
  // Whether TeamLogic and TurnLogic exist. Unregistered: false.
  virtual bool HasTeamLogic() = 0;
  virtual bool HasTurnLogic() = 0;
  // TeamLogic::GetAmmo of the current creature's team, TeamLogic::GetNumTurns
  // of that team and TeamLogic::GetTurnDelay of the weapon. Unregistered:
  // 0, 0 and 0.
  virtual uint32_t GetTeamAmmo(uint32_t weapon) = 0;
  virtual uint32_t GetTeamNumTurns() = 0;
  virtual uint32_t GetTurnDelay(uint32_t weapon) = 0;
  // TeamLogic::ReduceAmmo for the current creature's team. Unregistered:
  // nothing.
  virtual void ReduceAmmo(uint32_t weapon) = 0;
  // Whether BaseTutorial::GetInstance exists. Unregistered: false.
  virtual bool IsTutorialRunning() = 0;

  // ---- The held weapon ----------------------------------------------------
  // The held weapon's values; false when the manager holds none.
  // Unregistered: false.
  virtual bool GetHeldWeapon(HeldWeapon& held) = 0;
  // Weapon::ResetWeapon(weapon); Weapon::ChangeState(Idle). Unregistered:
  // nothing.
  virtual void ResetHeldWeapon(uint32_t weapon) = 0;
  virtual void DeselectHeldWeapon() = 0;
  // One of the held weapon's rounds in flight ended: its count drops by 1
  // when above 0. Unregistered: nothing.
  virtual void HeldWeaponRoundEnded() = 0;
  // Weapon::UpdateWeaponSkin after a club change; Weapon::SetupWeaponMesh
  // after a magnet-mode change; Weapon::TurnEnded. Unregistered: nothing.
  virtual void UpdateHeldWeaponSkin() = 0;
  virtual void SetupHeldWeaponMesh() = 0;
  virtual void HeldWeaponTurnEnded() = 0;

  // ---- Shot events, scoring and statistics -------------------------------
  // EventsManager::RoundLandedOn for the team. Unregistered: nothing.
  virtual void RoundLandedOn(uint32_t team, uint32_t surface, uint32_t lie) = 0;
  // RuvaScoringMan::PushNotification without a position. Unregistered:
  // nothing.
  virtual void PushScoringNotification(uint32_t notification) = 0;
  // Adds 1 to the match statistics' counter of the current turn.
  // Unregistered: nothing.
  virtual void AddTurnStat(uint32_t counter) = 0;

  // ---- Explosions ---------------------------------------------------------
  // ExplosionMan::Explosion with the record and the round. Unregistered:
  // nothing, no explosion manager exists.
  virtual void Explosion(const ExplosionData& data, Round* pRound) = 0;
  // ExplosionMan::PlaySound. Unregistered: nothing.
  virtual void PlayExplosionSound() = 0;
  // ExplosionMan::CalcExplosionDamage and CalcExplosionPush at the point.
  // Unregistered: 0 and (0, 0, 0).
  virtual float CalcExplosionDamage(const ExplosionData& data, const XVector3& point) = 0;
  virtual XVector3 CalcExplosionPush(const ExplosionData& data, const XVector3& point) = 0;

  // ---- Course hazards, spectators, flag and water -------------------------
  // Whether HazardsMan exists. Unregistered: false.
  virtual bool HasHazardMan() = 0;
  // HazardsMan::TriggerCivilianApplause and TriggerCivilianDisappointment.
  // Unregistered: nothing.
  virtual void TriggerCivilianApplause() = 0;
  virtual void TriggerCivilianDisappointment() = 0;
  // HazardsMan::IsSafeHere. Unregistered: true, nothing is unsafe.
  virtual bool IsSafeHere(const XVector3& point) = 0;
  // The flag's position when the flag manager has its flag. Unregistered:
  // false, no flag.
  virtual bool GetFlagPosition(XVector3& position) = 0;
  // WaterMan::AddSplash. Unregistered: nothing.
  virtual void AddSplash(const XVector3& point) = 0;

  // ---- Shot planner ---------------------------------------------------------
  // The shot planner's simulating flag. Unregistered: false.
  virtual bool IsShotPlannerSimulating() = 0;

  // ---- HUD and camera -------------------------------------------------------
  // Whether the HUD manager exists. Unregistered: false.
  virtual bool HasHudMan() = 0;
  // The current camera's SetZoomLevelIndex. Unregistered: nothing.
  virtual void SetCameraZoomLevel(uint32_t level) = 0;
  // RuvaBagHud2::OnClubChanged and the power bar's rebuild request.
  // Unregistered: nothing.
  virtual void OnClubChanged(uint32_t club) = 0;

  // ---- The projectile rounds and the golf ball -----------------------------
  // PlobMan::IsPlobSpeechPlaying. Unregistered: false, no creature speaks.
  virtual bool IsPlobSpeechPlaying() = 0;
  // PlobMan::GetNearestPlob: the active creature nearest to the point.
  // Unregistered: null, no creature.
  virtual CollidableEntity* GetNearestPlob(const XVector3& point) = 0;
  // Plob::PlayRandomSound on the creature: one of the sounds of its own
  // speech bank, not forced. Unregistered: nothing is said.
  virtual void PlayPlobRandomSound(CollidableEntity* pPlob, const uint32_t* pSounds, uint32_t count) = 0;
  // Plob::GetSpinPower of the current creature. Unregistered: 0, no spin.
  virtual float GetCurrentPlobSpinPower() = 0;
  // The current creature's running golf utility
  // (Plob::GetCurrentActiveRuvaUtility), 7 for none. Unregistered: 7.
  virtual uint32_t GetCurrentActiveRuvaUtility() = 0;
  // Plob::SetRuvaUtilityActivity(on, quick) on the current creature.
  // Unregistered: nothing, no utility runs.
  virtual void SetCurrentRuvaUtilityActivity(bool bOn, bool bQuick) = 0;
  // The flag manager's flag takes a LogicUpdate at the time (the hole
  // test), when a flag manager exists. Unregistered: nothing, no flag.
  virtual void UpdateFlag(uint32_t time) = 0;
  // InteractiveObjMan::SimulateObjects and HazardsMan::SimulateHazards at
  // the time, when those managers exist. Unregistered: nothing, no course
  // objects or hazards.
  virtual void SimulateInteractiveObjects(uint32_t time) = 0;
  virtual void SimulateHazards(uint32_t time) = 0;

 protected:
  ~IWeaponNeighbours() = default;
};

extern GameInterfaceSlot<IWeaponNeighbours> g_WeaponNeighbours;
