// ConcreteDonkeyRound: the concrete donkey (weapon 18), a statue dropped from
// above the landscape onto the target cursor's point. Each time it lands
// it blasts a crater of radius 22, damages and wakes every body within 22
// units and throws the creatures there up (up to 45 degrees either side of
// straight up), then flies straight back up at its landing speed and falls
// plumb into its own crater again, digging down, until it has landed more
// than 25 times, comes to rest or its fuse ends; then it explodes. Hitting
// a body is no landing: it hurts what is in range and falls on. Nothing
// pushes it. The weapon manager keeps one.
//
// A simulation copy cuts no land and touches no body: what a landing would
// do to the bodies in reach goes into the shot planner's record.
//
// Snapshot block (197 bytes, little-endian): landings (32 bits); then
// Round's block. A block with more landings than the limit allows is
// refused (logged, reader failed).
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "golf/Round.h"

ZYM_DECLARE_CLASS(ConcreteDonkeyRound);

class BaseParticleEffect;
class RandomSound;

class ConcreteDonkeyRound : public Round {
  ZYM_CLASS_EX(ConcreteDonkeyRound, XEntityClass);

 public:
  static constexpr int32_t kWeaponId = 18;
  static constexpr uint32_t kRecordSize = 4;
  static constexpr uint32_t kCollisionClass = 0x100;
  // The crater and the reach of each landing.
  static constexpr float kDestroyLandRadius = 22.0f;
  // More landings than this end the donkey.
  static constexpr uint32_t kMaxLandings = 25;
  // The donkey's body: a wide, low box above its position.
  static constexpr float kVolumeRaise = 4.0f;
  static constexpr float kVolumeRadius = 16.0f;
  static constexpr float kVolumeHalfWidth = 15.0f;
  static constexpr float kVolumeHalfHeight = 4.0f;
  static constexpr uint32_t kNumDust = 4;
  // Sounds of the "Game" bank: the launch and the three impacts.
  static constexpr uint32_t kLaunchSound = 45;
  static constexpr uint32_t kImpactSounds[3] = {42, 43, 44};

  ConcreteDonkeyRound();
  ~ConcreteDonkeyRound() override;

  // ---- Task operations -------------------------------------------------
  // The round's step; an active donkey at rest explodes; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  // 197.
  uint32_t GetDataSize() override;
  // The round's handling, then a landing or a body hit (see the class
  // comment).
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;
  // Nothing pushes the donkey.
  void ApplyImpulse(const XVector3& impulse) override;

  // ---- Round slots ---------------------------------------------------------
  // The round's reset, the donkey's body, no landings, no lifetime limit.
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;
  // The round's, then the dust stops.
  void DeactivateRound(eShotResult result) override;

  // ---- The donkey's own operations ------------------------------------------
  // The crater radius the shot planner plans with: 22.
  float GetDestroyLandRadius() const { return kDestroyLandRadius; }
  // Blasts the creatures within reach that are not already flying and
  // damages and wakes every body there.
  void DamageObjectsInRange();

  BaseParticleEffect* GetDust(uint32_t i) const { return i < kNumDust ? m_pDust[i].Get() : nullptr; }

  // ---- Fields (snapshot order) -------------------------------------------
  uint32_t m_uLandings = 0;

 private:
  void StartDust();

  ZymPtr<BaseParticleEffect> m_pDust[kNumDust];
  ZymPtr<RandomSound> m_pImpactSounds[kNumDust];
};
