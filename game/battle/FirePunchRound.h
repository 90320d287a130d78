// FirePunchRound: the fire punch (weapon 9). The round hits nothing
// itself: on its first active step the current creature starts its
// fire-punch sequence, which moves the creature and hurts what it meets,
// while the round shows the punch's flames and its mesh at the fist and
// plays the hit sound when the creature's punch strikes. The creature ends
// the round when its sequence ends; a simulated punch ends at once. The
// weapon manager keeps one.
//
// Snapshot: the started flag (one byte), then the round base's 193 bytes
// (194 in all).
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "battle/DirectFireRound.h"

ZYM_DECLARE_CLASS(FirePunchRound);

class BaseParticleEffect;
class BaseSound;

class FirePunchRound : public DirectFireRound {
  ZYM_CLASS_EX(FirePunchRound, XEntityClass);

 public:
  static constexpr int32_t kWeaponId = 9;
  static constexpr uint32_t kRecordSize = 1;
  // The punch's hit sound of the misc bank.
  static constexpr uint32_t kHitSound = 37;
  static const char* const kEffectName;

  FirePunchRound();
  ~FirePunchRound() override;

  // ---- Task operations -------------------------------------------------
  // The base's step; the first active step starts the creature's
  // sequence and the flames, which then follow the round. Returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The base's; the round mesh placed at the round, 1 lower in z.
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // A started flag other than 0 or 1 refuses the record.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  // 194.
  uint32_t GetDataSize() override;

  // ---- Round slots ---------------------------------------------------------
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;

  // ---- The creature's calls ------------------------------------------------
  // The sequence is over: the round ends and the flames burn out.
  void EndFirePunch();
  // The punch struck: the hit sound (none in simulation).
  void PlayHitSound();

  BaseParticleEffect* GetPunchEffect() const { return m_pPunchEffect.Get(); }
  BaseSound* GetHitSound() const { return m_pHitSound.Get(); }

  // ---- Fields (snapshot order) -------------------------------------------
  uint8_t m_bStarted = 0;
  ZymPtr<BaseParticleEffect> m_pPunchEffect;
  ZymPtr<BaseSound> m_pHitSound;
};
