// BaseballBatRound: the baseball bat's swing (weapon 31). On its first
// active step every body of the kinds a bat hits (creatures, phantom
// creatures, mines, totems, sentry guns, rounds, barrels) that stands
// within range on the side the batter faces, at most 7 units above or
// below it, is knocked away along the aim and damaged; the round ends a
// second after the shot. The weapon manager keeps one.
//
// Snapshot: the fired flag (a byte and three reserved ones) and the end
// time, then the round base's 193 bytes (201 in all).
#pragma once

#include <cstdint>

#include "battle/DirectFireRound.h"

ZYM_DECLARE_CLASS(BaseballBatRound);

class BaseballBatRound : public DirectFireRound {
  ZYM_CLASS_EX(BaseballBatRound, XEntityClass);

 public:
  static constexpr int32_t kWeaponId = 31;
  static constexpr uint32_t kRecordSize = 8;
  // The swing's sound of the game bank.
  static constexpr uint32_t kSwingSound = 69;
  static constexpr uint32_t kEndDelay = 1000;
  // Creature, round, barrel, phantom creature, mine, sentry gun, totem.
  static constexpr uint32_t kHitClasses = 0x2 | 0x4 | 0x10 | 0x40 | 0x80 | 0x200 | 0x1000;
  static constexpr float kHeightWindow = 7.0f;

  BaseballBatRound();
  ~BaseballBatRound() override;

  // ---- Task operations -------------------------------------------------
  // The base's step, the swing on the first active step and the end
  // 1000 ms after the shot. Returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  // The base's clean-up; the swing sound let go.
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // A fired flag other than 0 or 1 (reserved bytes included) refuses the
  // record.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  // 201.
  uint32_t GetDataSize() override;

  // ---- Round slots ---------------------------------------------------------
  // The end time is the shot time + 1000.
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;

  // ---- Fields (snapshot order) -------------------------------------------
  uint8_t m_bFired = 0;
  uint32_t m_EndTime = 0;

 private:
  void Swing();
};
