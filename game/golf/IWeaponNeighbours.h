// IWeaponNeighbours: what the rounds and the weapon manager ask of the
// creatures, the shot events, scoring, the match statistics, the camera
// and the flag: the current creature (its place, size, team, state,
// weapon, aim, sounds, spin and golf utility), the creatures near a point,
// the landings, notifications and turn statistics a shot makes, the
// camera's zoom level and the flag's place and step.
//
// Reached through g_WeaponNeighbours; each method says what a caller gets
// while nothing is registered.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class BaseMesh;
class CollidableEntity;

class IWeaponNeighbours {
 public:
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
  // Plob::GetSpinPower of the current creature. Unregistered: 0, no spin.
  virtual float GetCurrentPlobSpinPower() = 0;
  // Plob::GetShotOffset, the height above the creature's position that
  // shots start from. Unregistered: 0.
  virtual float GetCurrentPlobShotOffset() = 0;
  // Plob's kPlobScale times the current creature's m_fScale. Unregistered:
  // 1.
  virtual float GetCurrentPlobScale() = 0;
  // The current creature's m_uFlags. Unregistered: 0, no bit set.
  virtual uint32_t GetCurrentPlobFlags() = 0;
  // Whether the current creature is invisible (m_uFlags2 bit 0x2) with its
  // m_bVisible clear. Unregistered: false.
  virtual bool IsCurrentPlobHidden() = 0;
  // Whether a human controls the current creature. Unregistered: false.
  virtual bool IsCurrentPlobHuman() = 0;
  // The current creature's main mesh, which plays the swing and the idles
  // with the club. Unregistered: null, no creature mesh.
  virtual BaseMesh* GetCurrentPlobMesh() = 0;
  // The current creature colours the hands of the held mesh with its skin
  // colour. Unregistered: the hands keep the mesh's colour.
  virtual void ColourHeldMeshHands(BaseMesh* pMesh) = 0;
  // Among the active, visible creatures within the radius of the point, the
  // nearest one not yet marked is marked for death with sound 66 of bank
  // 18; false when none is. Unregistered: false.
  virtual bool MarkPlobForDeathNear(const XVector3& point, float radius) = 0;
  // The nearest active, visible creature of another team than the current
  // creature's within the radius: its team index; false when none is.
  // Unregistered: false.
  virtual bool FindEnemyPlobTeamNear(const XVector3& point, float radius, uint32_t& team) = 0;
  // The creature nearest to the point plays the sound. Unregistered:
  // nothing.
  virtual void PlayNearestPlobSound(const XVector3& point, uint32_t sound) = 0;
  // Whether the body is a creature of a computer team (Plob::IsAI), with
  // its phantom flag. Unregistered: false, no creature is.
  virtual bool IsComputerPlob(CollidableEntity* pBody, bool& bPhantom) = 0;

  // ---- Shot events, scoring and statistics -------------------------------
  // EventsManager::RoundLandedOn for the team. Unregistered: nothing.
  virtual void RoundLandedOn(uint32_t team, uint32_t surface, uint32_t lie) = 0;
  // RuvaScoringMan::PushNotification without a position. Unregistered:
  // nothing.
  virtual void PushScoringNotification(uint32_t notification) = 0;
  // Adds 1 to the match statistics' counter of the current turn.
  // Unregistered: nothing.
  virtual void AddTurnStat(uint32_t counter) = 0;

  // ---- Course hazards, spectators, flag and water -------------------------
  // The flag's position when the flag manager has its flag. Unregistered:
  // false, no flag.
  virtual bool GetFlagPosition(XVector3& position) = 0;

  // ---- HUD and camera -------------------------------------------------------
  // The current camera's SetZoomLevelIndex. Unregistered: nothing.
  virtual void SetCameraZoomLevel(uint32_t level) = 0;

  // ---- The projectile rounds and the golf ball -----------------------------
  // PlobMan::IsPlobSpeechPlaying. Unregistered: false, no creature speaks.
  virtual bool IsPlobSpeechPlaying() = 0;
  // PlobMan::GetNearestPlob: the active creature nearest to the point.
  // Unregistered: null, no creature.
  virtual CollidableEntity* GetNearestPlob(const XVector3& point) = 0;
  // Plob::PlayRandomSound on the creature: one of the sounds of its own
  // speech bank, not forced. Unregistered: nothing is said.
  virtual void PlayPlobRandomSound(CollidableEntity* pPlob, const uint32_t* pSounds, uint32_t count) = 0;
  // The current creature's running golf utility
  // (Plob::GetCurrentActiveRuvaUtility), 7 for none. Unregistered: 7.
  virtual uint32_t GetCurrentActiveRuvaUtility() = 0;
  // Plob::SetRuvaUtilityActivity(on, quick) on the current creature.
  // Unregistered: nothing, no utility runs.
  virtual void SetCurrentRuvaUtilityActivity(bool bOn, bool bQuick) = 0;
  // The flag manager's flag takes a LogicUpdate at the time (the hole
  // test), when a flag manager exists. Unregistered: nothing, no flag.
  virtual void UpdateFlag(uint32_t time) = 0;

 protected:
  ~IWeaponNeighbours() = default;
};

extern GameInterfaceSlot<IWeaponNeighbours> g_WeaponNeighbours;
