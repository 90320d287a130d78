// BattleObjectsService: the weapon manager's questions about the battle
// objects in its pools, served by the objects' own classes. The flames are
// answered by Flame, the sentry guns by the course's SentryGun, the mines by
// MineRound, the electromagnets by ElectromagnetRound, the practice targets
// by WeaponTarget and the sheep by SheepRound; a body or round of another
// class answers as the fallback does. The creatures' rounds are the weapon
// manager's kamikaze, fire punch, blow torch and totems, and the target
// cursor (TargetMan), which the turn logic also starts, asks and feeds its
// input to. The program's composition registers
// Instance() in g_BattleObjects.
#pragma once

#include "battle/api/BattleObjectsFallback.h"

class BlowTorchRound;
class FirePunchRound;
class KamikazeRound;

class BattleObjectsService : public BattleObjectsFallback {
 public:
  // The program's one service.
  static BattleObjectsService& Instance();

  // ---- Flames (Flame) ------------------------------------------------------
  // Its alive bit; its creation time; whether it is settled and burning.
  // A body that is not a flame answers as the fallback does.
  bool IsFlameInUse(CollidableEntity* pFlame) override;
  uint32_t GetFlameCreationTime(CollidableEntity* pFlame) override;
  bool IsFlameBurning(CollidableEntity* pFlame) override;
  // Flame::CreateFlame with the kind as its lifetime in turns.
  void CreateFlame(CollidableEntity* pFlame, const XVector3& point, const XVector3& velocity, int32_t kind) override;
  void DestroyFlame(CollidableEntity* pFlame) override;
  void StartBurningLand(CollidableEntity* pFlame) override;
  void StopBurningLand(CollidableEntity* pFlame) override;
  // The push scaled down to at most "FlameMaxSpeed" in length.
  void BlastFlame(CollidableEntity* pFlame, const XVector3& push) override;

  // ---- Sentry guns (SentryGun) ---------------------------------------------
  // Its active bit and placement time; a body that is not a gun answers as
  // the fallback does, and the calls do nothing to it.
  bool IsSentryGunActive(CollidableEntity* pGun) override;
  uint32_t GetSentryGunResetTime(CollidableEntity* pGun) override;
  void DeactivateSentryGun(CollidableEntity* pGun) override;
  void ResetSentryGun(CollidableEntity* pGun, uint32_t time, const XVector3& point, uint32_t facing) override;
  void SetSentryGunAlliedGroup(CollidableEntity* pGun, int32_t group) override;

  // ---- Practice targets (WeaponTarget) ----------------------------------------
  // Its active bit and placed time; a body that is not a target answers as
  // the fallback does, and the calls do nothing to it.
  bool IsWeaponTargetActive(CollidableEntity* pTarget) override;
  uint32_t GetWeaponTargetResetTime(CollidableEntity* pTarget) override;
  void DeactivateWeaponTarget(CollidableEntity* pTarget) override;
  void ResetWeaponTarget(CollidableEntity* pTarget, uint32_t time, const XVector3& point) override;
  // ---- Mines (MineRound) ----------------------------------------------------
  // Its reset time; its placed, dud and instant flags. A round that is not
  // a mine answers as the fallback does, and the calls do nothing to it.
  uint32_t GetMineResetTime(Round* pMine) override;
  void SetMinePlaced(Round* pMine) override;
  void SetMineDud(Round* pMine, bool bDud) override;
  void SetMineFlag(Round* pMine, bool bFlag) override;

  // ---- Electromagnets (ElectromagnetRound) -----------------------------------
  // Its placement time, polarity and strength; a round that is not an
  // electromagnet answers as the fallback does.
  uint32_t GetElectromagnetResetTime(Round* pMagnet) override;
  uint32_t GetElectromagnetMode(Round* pMagnet) override;
  float GetElectromagnetStrength(Round* pMagnet) override;

  // ---- Sheep (SheepRound) ------------------------------------------------------
  // A super sheep in its flight; false for any other round.
  bool IsSuperSheepFlying(Round* pSheep) override;

  // ---- The creatures' battle rounds ------------------------------------------
  // TargetMan::EndTargeting.
  void EndTargeting() override;
  // The turn logic's target cursor: targeting started (not persistent),
  // whether it runs.
  void StartTargeting() override;
  bool IsTargetCursorActive() override;
  // TargetMan::ProcessTargetInput with the turn logic's pad: 0 (nothing
  // chosen yet), 1 (chosen) or 2 (cancelled); while the targeting is
  // persistent 3, so that the turn logic goes on with the rest of its
  // input as usual.
  uint32_t ProcessTargetCursorInput(uint32_t time, uint32_t mask, uint32_t player) override;
  bool HasTargetCursor() override;
  bool GetTargetCursorPosition(XVector3& position) override;
  void SetTargetCursorPosition(const XVector3& position) override;
  int32_t ProcessTargetPad(const GamePad& pad) override;
  // The weapon manager's kamikaze round while it flies: its position and
  // the third angle of its orientation.
  bool GetKamikazeRound(XVector3& position, float& angle) override;
  // The flying kamikaze round moved to the point and stopped.
  void StopKamikazeRound(const XVector3& position) override;
  // The weapon manager's fire-punch round: FirePunchRound::EndFirePunch
  // and FirePunchRound::PlayHitSound; without one, nothing.
  void EndFirePunch() override;
  void PlayFirePunchHitSound() override;
  // The weapon manager's blow torch, while it burns: placed at the point,
  // and ended.
  void SetBlowTorchPosition(const XVector3& point) override;
  void EndBlowTorch() override;
  // Totem i of the weapon manager's pool for slot i: standing, and its
  // owner as the allied group.
  bool GetActiveTotem(uint32_t slot, uint32_t& alliedGroup) override;
  // A totem (class 4096) is detonated, a mine set off, an electromagnet's
  // strength renewed; any other body is left to the caller (false).
  bool ZapBattleRound(CollidableEntity* pObject, uint32_t collisionClass) override;

  // ---- The held weapon's rounds ----------------------------------------------
  // SheepRound::HandleFireButton; nothing for any other round.
  void PassFireButtonToRound(Round* pRound, bool bDown) override;
  // The sheep's or the bunker buster's super flag; nothing for any other
  // round.
  void SetRoundSuperFlag(Round* pRound, bool bSuper) override;
  // TermiteRound::CanFireHere for the termite round; any other round may
  // fire anywhere.
  bool CanRoundFireAt(Round* pRound, const XVector3& point) override;
  // A sentry gun of the pool woken, Reset at the logic time, the point and
  // the facing, and joined to the alliance; nothing for any other object.
  void DeploySentryGun(TaskObject* pGun, const XVector3& point, uint32_t facing, uint32_t alliance) override;
  // The totem's owner becomes the alliance plus 1 (what its reset stores
  // for the current team); nothing for any other round.
  void SetTotemAlliance(Round* pRound, uint32_t alliance) override;

 private:
  static KamikazeRound* FlyingKamikaze();
  static FirePunchRound* PunchRound();
  static BlowTorchRound* BurningTorch();
};
