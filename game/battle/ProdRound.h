// ProdRound: the prod (weapon 11). On its first active step every
// creature, phantom creature, mine, round or sentry gun within range on
// the side the creature faces, at most 5 units above or below it, gets a
// fixed, almost level nudge away from it; nobody is damaged, and the
// creature itself cannot be set sliding afterwards. From a second after
// the shot on, every step ends the round again. The weapon manager keeps
// one.
//
// Snapshot: the fired flag (a byte and three reserved ones) and the end
// time, then the round base's 193 bytes (201 in all).
#pragma once

#include <cstdint>

#include "battle/DirectFireRound.h"

ZYM_DECLARE_CLASS(ProdRound);

class ProdRound : public DirectFireRound {
  ZYM_CLASS_EX(ProdRound, XEntityClass);

 public:
  static constexpr int32_t kWeaponId = 11;
  static constexpr uint32_t kRecordSize = 8;
  // The prod's sound of the game bank.
  static constexpr uint32_t kProdSound = 21;
  static constexpr uint32_t kEndDelay = 1000;
  // Creature, round, phantom creature, mine, sentry gun.
  static constexpr uint32_t kHitClasses = 0x2 | 0x4 | 0x40 | 0x80 | 0x200;
  static constexpr float kHeightWindow = 5.0f;
  // The nudge's upward part, as a share of the push.
  static constexpr float kRise = 0.2f;

  ProdRound();
  ~ProdRound() override;

  // ---- Task operations -------------------------------------------------
  // The base's step, the prod on the first active step, and from the end
  // time on the end of the round. Returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  // The base's clean-up; the sound let go.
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
  void Strike();
};
