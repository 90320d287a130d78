// What callers of IBattleObjects get while nothing is registered; tests
// derive their fakes from it and override what they need.
#pragma once

#include "battle/api/IBattleObjects.h"

// Gives each IBattleObjects method a concrete body, so the class can be instantiated and a fake
// derived from it compiles with just the overrides it needs. By the interface's contract the
// queries answer as if the pools held no such objects, and the commands change nothing, so callers
// of g_BattleObjects need no test for a missing implementation. Two answers differ from plain
// false or zero to keep a caller moving: the magnet mode and the permission to fire.
class BattleObjectsFallback : public IBattleObjects {
 public:
  uint32_t GetMineResetTime(Round* pMine) override;
  void SetMinePlaced(Round* pMine) override;
  void SetMineDud(Round* pMine, bool bDud) override;
  void SetMineFlag(Round* pMine, bool bFlag) override;
  uint32_t GetElectromagnetResetTime(Round* pMagnet) override;
  // The contract's answer is 1, repel, not 0. It goes with a strength of 0, so the mode produces
  // no force.
  uint32_t GetElectromagnetMode(Round* pMagnet) override;
  float GetElectromagnetStrength(Round* pMagnet) override;
  bool IsSentryGunActive(CollidableEntity* pGun) override;
  uint32_t GetSentryGunResetTime(CollidableEntity* pGun) override;
  void DeactivateSentryGun(CollidableEntity* pGun) override;
  void ResetSentryGun(CollidableEntity* pGun, uint32_t time, const XVector3& point, uint32_t facing) override;
  void SetSentryGunAlliedGroup(CollidableEntity* pGun, int32_t group) override;
  bool IsWeaponTargetActive(CollidableEntity* pTarget) override;
  uint32_t GetWeaponTargetResetTime(CollidableEntity* pTarget) override;
  void DeactivateWeaponTarget(CollidableEntity* pTarget) override;
  void ResetWeaponTarget(CollidableEntity* pTarget, uint32_t time, const XVector3& point) override;
  bool IsFlameInUse(CollidableEntity* pFlame) override;
  uint32_t GetFlameCreationTime(CollidableEntity* pFlame) override;
  bool IsFlameBurning(CollidableEntity* pFlame) override;
  void CreateFlame(CollidableEntity* pFlame, const XVector3& point, const XVector3& velocity, int32_t kind) override;
  void DestroyFlame(CollidableEntity* pFlame) override;
  void StartBurningLand(CollidableEntity* pFlame) override;
  void StopBurningLand(CollidableEntity* pFlame) override;
  void BlastFlame(CollidableEntity* pFlame, const XVector3& push) override;
  bool IsSuperSheepFlying(Round* pSheep) override;
  void EndTargeting() override;
  void StartTargeting() override;
  bool IsTargetCursorActive() override;
  // The idle answer here is 3, nothing happened, while ProcessTargetPad answers 0 without a
  // cursor; a caller must not treat the two codes alike.
  uint32_t ProcessTargetCursorInput(uint32_t time, uint32_t mask, uint32_t player) override;
  bool HasTargetCursor() override;
  // On false the position keeps the caller's value, so set it before the call if it is read
  // afterwards.
  bool GetTargetCursorPosition(XVector3& position) override;
  void SetTargetCursorPosition(const XVector3& position) override;
  int32_t ProcessTargetPad(const GamePad& pad) override;
  bool GetKamikazeRound(XVector3& position, float& angle) override;
  void StopKamikazeRound(const XVector3& position) override;
  void EndFirePunch() override;
  void PlayFirePunchHitSound() override;
  void SetBlowTorchPosition(const XVector3& point) override;
  void EndBlowTorch() override;
  bool GetActiveTotem(uint32_t slot, uint32_t& alliedGroup) override;
  bool ZapBattleRound(CollidableEntity* pObject, uint32_t collisionClass) override;
  void PassFireButtonToRound(Round* pRound, bool bDown) override;
  void SetRoundSuperFlag(Round* pRound, bool bSuper) override;
  // True by contract: a false would bar a caller from firing at any point.
  bool CanRoundFireAt(Round* pRound, const XVector3& point) override;
  void DeploySentryGun(TaskObject* pGun, const XVector3& point, uint32_t facing, uint32_t alliance) override;
  // Nothing; logs once that no area answers it.
  void SetTotemAlliance(Round* pRound, uint32_t alliance) override;

  // The interface's destructor is protected and not virtual, so nothing can be deleted through
  // IBattleObjects. Being virtual here, it lets a derived fake be deleted through a
  // BattleObjectsFallback pointer.
  virtual ~BattleObjectsFallback() = default;
};
