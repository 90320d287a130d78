// ShotgunRound: the shotgun's blast (weapon 7). On its first active step
// the nearest body in the cone in front of the weapon takes fall-off
// damage and push, and a small explosion record (no picture of its own) is
// set off where the blast ends: at that body, or where the line of fire
// meets land. A second later the round ends. The weapon manager keeps one;
// the held weapon decides how many blasts a turn allows.
//
// Snapshot: the fired flag (a byte and three reserved ones) and the end
// time, then the round base's 193 bytes (201 in all).
#pragma once

#include <cstdint>

#include "battle/DirectFireRound.h"

ZYM_DECLARE_CLASS(ShotgunRound);

struct ExplosionData;

class ShotgunRound : public DirectFireRound {
  ZYM_CLASS_EX(ShotgunRound, XEntityClass);

 public:
  static constexpr int32_t kWeaponId = 7;
  static constexpr uint32_t kRecordSize = 8;
  // The blast's sound of the misc bank.
  static constexpr uint32_t kFireSound = 11;
  // The round ends this long after the blast.
  static constexpr uint32_t kEndDelay = 1000;
  // Push lift of the blast and its explosion's fixed damage.
  static constexpr float kLift = 0.75f;
  static constexpr float kBlastDamage = 5.0f;
  // The classes the blast's line passes: mines, phantom creatures,
  // gravestones and rounds; and the bodies the blast wakes.
  static constexpr uint32_t kLineIgnores = 0xE4;
  static constexpr uint32_t kProdClasses = 0x3FF9FFE;

  ShotgunRound();
  ~ShotgunRound() override;

  // ---- Task operations -------------------------------------------------
  // The base's step; an active round fires its blast on the first step
  // and ends 1000 ms later. Returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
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
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;

  // The explosion record of a blast at the point.
  void FillBlast(ExplosionData& data, const XVector3& point) const;

  // ---- Fields (snapshot order) -------------------------------------------
  uint8_t m_bFired = 0;
  uint32_t m_EndTime = 0;

 private:
  void FireBlast(uint32_t time);
};
