// IBattleObjects: what the weapon manager asks of the battle objects it
// keeps in its pools (mines, electromagnets, sentry guns, practice targets,
// flames and the sheep), whose own classes belong to the battle weapons and
// the course objects: their in-use and active bits, the times of their
// last resets, their placement and their endings; and the rounds the held
// weapon fires: the sheep's fire button, the super flags, where the termite
// may fire, the sentry gun's deployment and the totem's alliance. The manager itself takes
// entries from the pools, reuses the oldest and places, wakes and sums
// them. The creatures ask it of the battle rounds they aim, ride, carry and
// strike: the target cursor, the kamikaze, the fire punch, the blow torch,
// the totems, and the rounds a lightning bolt hits. The turn logic asks it
// of the target cursor.
//
// Reached through g_BattleObjects; each method says what a caller gets
// while nothing is registered (then no such class is built and the pools
// hold none of these objects).
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class CollidableEntity;
class GamePad;
class Round;
class TaskObject;

class IBattleObjects {
 public:
  // ---- Mines ---------------------------------------------------------------
  // The time given to the mine's last ResetRound. Unregistered: 0.
  virtual uint32_t GetMineResetTime(Round* pMine) = 0;
  // Sets the mine's placed flag. Unregistered: nothing.
  virtual void SetMinePlaced(Round* pMine) = 0;
  // Makes the mine a dud (true) or live (false). Unregistered: nothing.
  virtual void SetMineDud(Round* pMine, bool bDud) = 0;
  // The placer's flag, kept by the mine. Unregistered: nothing.
  virtual void SetMineFlag(Round* pMine, bool bFlag) = 0;

  // ---- Electromagnets -------------------------------------------------------
  // The time given to the electromagnet's last ResetRound. Unregistered: 0.
  virtual uint32_t GetElectromagnetResetTime(Round* pMagnet) = 0;
  // The mode the electromagnet copied from the manager's magnet mode at its
  // reset: 0 attract, 1 repel. Unregistered: 1.
  virtual uint32_t GetElectromagnetMode(Round* pMagnet) = 0;
  // Its strength. Unregistered: 0, no force.
  virtual float GetElectromagnetStrength(Round* pMagnet) = 0;

  // ---- Sentry guns -----------------------------------------------------------
  // The gun's active bit and the time of its last Reset. Unregistered:
  // false and 0.
  virtual bool IsSentryGunActive(CollidableEntity* pGun) = 0;
  virtual uint32_t GetSentryGunResetTime(CollidableEntity* pGun) = 0;
  // SentryGun::Deactivate. Unregistered: nothing.
  virtual void DeactivateSentryGun(CollidableEntity* pGun) = 0;
  // SentryGun::Reset at the time and point, facing the side (0 left, 1
  // right). Unregistered: nothing.
  virtual void ResetSentryGun(CollidableEntity* pGun, uint32_t time, const XVector3& point, uint32_t facing) = 0;
  // SentryGun::SetAlliedGroupIndex(group, false). Unregistered: nothing.
  virtual void SetSentryGunAlliedGroup(CollidableEntity* pGun, int32_t group) = 0;

  // ---- Practice targets -----------------------------------------------------
  // The target's active bit and the time of its last Reset. Unregistered:
  // false and 0.
  virtual bool IsWeaponTargetActive(CollidableEntity* pTarget) = 0;
  virtual uint32_t GetWeaponTargetResetTime(CollidableEntity* pTarget) = 0;
  // WeaponTarget::Deactivate and WeaponTarget::Reset. Unregistered:
  // nothing.
  virtual void DeactivateWeaponTarget(CollidableEntity* pTarget) = 0;
  virtual void ResetWeaponTarget(CollidableEntity* pTarget, uint32_t time, const XVector3& point) = 0;

  // ---- Flames ----------------------------------------------------------------
  // The flame's in-use bit, its creation time and whether it is in its
  // burning state. Unregistered: false, 0 and false.
  virtual bool IsFlameInUse(CollidableEntity* pFlame) = 0;
  virtual uint32_t GetFlameCreationTime(CollidableEntity* pFlame) = 0;
  virtual bool IsFlameBurning(CollidableEntity* pFlame) = 0;
  // Flame::CreateFlame, Flame::DestroyFlame, Flame::StartBurningLand and
  // Flame::StopBurningLand. Unregistered: nothing.
  virtual void CreateFlame(CollidableEntity* pFlame, const XVector3& point, const XVector3& velocity, int32_t kind) = 0;
  virtual void DestroyFlame(CollidableEntity* pFlame) = 0;
  virtual void StartBurningLand(CollidableEntity* pFlame) = 0;
  virtual void StopBurningLand(CollidableEntity* pFlame) = 0;
  // An explosion's push on the flame, scaled down to at most
  // GameOptions::GetFlameMaxSpeed() in length (Flame::BlastFlame).
  // Unregistered: nothing, no flame exists.
  virtual void BlastFlame(CollidableEntity* pFlame, const XVector3& push) = 0;

  // ---- Sheep ----------------------------------------------------------------
  // Whether the sheep round has its super bit set and flies (its flight
  // state 4). Unregistered: false.
  virtual bool IsSuperSheepFlying(Round* pSheep) = 0;

  // ---- The creatures' battle rounds: targeting, close combat, totems -------
  // TargetMan::EndTargeting. Unregistered: nothing, no target cursor runs.
  virtual void EndTargeting() = 0;
  // The turn logic's target cursor: started, whether it is active, and its
  // input (0 busy, 1 target chosen, 2 cancelled, 3 nothing happened).
  // Unregistered: nothing; not active; 3.
  virtual void StartTargeting() = 0;
  virtual bool IsTargetCursorActive() = 0;
  virtual uint32_t ProcessTargetCursorInput(uint32_t time, uint32_t mask, uint32_t player) = 0;
  // For the lessons, which drive the cursor with their own pad: whether a
  // target cursor exists, its position read and set, and
  // TargetMan::ProcessTargetInput with the pad (0 busy, 1 target chosen,
  // 2 cancelled). Unregistered, or without a cursor: none, false (the
  // position unchanged), nothing, 0.
  virtual bool HasTargetCursor() = 0;
  virtual bool GetTargetCursorPosition(XVector3& position) = 0;
  virtual void SetTargetCursorPosition(const XVector3& position) = 0;
  virtual int32_t ProcessTargetPad(const GamePad& pad) = 0;
  // Whether the kamikaze round is active, with its position and the third
  // angle of its orientation. Unregistered: false, no kamikaze round flies
  // (a ride ends at once).
  virtual bool GetKamikazeRound(XVector3& position, float& angle) = 0;
  // The kamikaze round put back at the point and stopped. Unregistered:
  // nothing.
  virtual void StopKamikazeRound(const XVector3& position) = 0;
  // FirePunchRound::EndFirePunch and FirePunchRound::PlayHitSound.
  // Unregistered: nothing.
  virtual void EndFirePunch() = 0;
  virtual void PlayFirePunchHitSound() = 0;
  // BlowTorchRound::SetBlowTorchPosition and BlowTorchRound::EndBlowTorch.
  // Unregistered: nothing, no torch burns.
  virtual void SetBlowTorchPosition(const XVector3& point) = 0;
  virtual void EndBlowTorch() = 0;
  // Whether game slot s has an active totem round (WeaponMan::GetTotemRound)
  // and the allied group the totem belongs to. Unregistered: false, no
  // totem stands.
  virtual bool GetActiveTotem(uint32_t slot, uint32_t& alliedGroup) = 0;
  // What a creature's lightning bolt does to a battle round by its
  // collision class: an electromagnet's strength reset (4), a mine
  // detonated (128), a totem detonated (4096); true when the body was such
  // a round. Unregistered: false, no such round exists.
  virtual bool ZapBattleRound(CollidableEntity* pObject, uint32_t collisionClass) = 0;

  // ---- The held weapon's rounds -------------------------------------------
  // The round's own fire-button handler (the sheep). Unregistered: nothing.
  virtual void PassFireButtonToRound(Round* pRound, bool bDown) = 0;
  // The round's super flag (super sheep, super bunker buster).
  // Unregistered: nothing.
  virtual void SetRoundSuperFlag(Round* pRound, bool bSuper) = 0;
  // Whether the round allows firing at the point (the termite's tunnels
  // start only in land). Unregistered: true.
  virtual bool CanRoundFireAt(Round* pRound, const XVector3& point) = 0;
  // The suspended sentry gun of the pool is woken, reset at the logic time
  // at the point facing the side, and joins the alliance. Unregistered:
  // nothing, no sentry gun.
  virtual void DeploySentryGun(TaskObject* pGun, const XVector3& point, uint32_t facing, uint32_t alliance) = 0;
  // The totem round joins the alliance (its owner, the alliance plus 1).
  // Unregistered: nothing, which the fallback says once in the log.
  virtual void SetTotemAlliance(Round* pRound, uint32_t alliance) = 0;

 protected:
  ~IBattleObjects() = default;
};

extern GameInterfaceSlot<IBattleObjects> g_BattleObjects;
