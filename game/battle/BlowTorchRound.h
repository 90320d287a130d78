// BlowTorchRound: the flame of the blow torch (weapon 14). While the
// creature walks forward in its blow-torch sequence it places the torch in
// front of itself every step; each step the round then burns a small hole
// into the land there and pushes and singes the bodies it touches on the
// side the creature faces (crates are only woken so that they fall into the
// hole), at most up to 30 pending damage each. The creature ends the round
// when its sequence ends. The weapon manager keeps one.
//
// Snapshot record (194 bytes): the placed flag, then the round base's 193.
#pragma once

#include <cstdint>

#include "battle/DirectFireRound.h"

ZYM_DECLARE_CLASS(BlowTorchRound);

class BlowTorchRound : public DirectFireRound {
  ZYM_CLASS_EX(BlowTorchRound, XEntityClass);

 public:
  static constexpr int32_t kWeaponId = 14;
  // How far in front of the creature its sequence places the torch.
  static constexpr float kBlowTorchRadius = 4.0f;
  // The reach of the flame, for the hole and for the bodies.
  static constexpr float kWorkingRadius = 4.304f;
  // Pending damage the flame never takes a body beyond.
  static constexpr int32_t kDamageLimit = 30;
  static constexpr uint32_t kOwnRecordSize = 1;
  // The looping "BlowTorch" of the misc bank.
  static constexpr uint32_t kTorchSound = 27;
  // The statistics counters a shot raises, and by how much.
  static constexpr uint32_t kStatA = 5, kStatAAmount = 5;
  static constexpr uint32_t kStatB = 6, kStatBAmount = 3;

  BlowTorchRound();
  ~BlowTorchRound() override;

  // The round base's step (the creature places the torch, so the weapon is
  // not followed), then the burn; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  // The sound stops, then the base's.
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  // 194.
  uint32_t GetDataSize() override;
  // The base's reset; the current creature starts its blow-torch
  // sequence; the sound plays; the shot's statistics; not placed yet.
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;

  // Called by the creature each step of its sequence: the torch is placed
  // at the point.
  void SetBlowTorchPosition(const XVector3& position);
  // Called by the creature when its sequence ends: the sound stops and the
  // round ends with shot result 18.
  void EndBlowTorch();

  bool IsPositioned() const { return m_bPositioned != 0; }

  uint8_t m_bPositioned = 0;

 private:
  // The hole and the bodies of one step at the torch's position.
  void Burn();
  void StopSound();
};
