// BuffaloRound: the charging buffalo (weapon 34). It drops at the aim
// origin and runs on in the creature's facing direction without turning,
// following the ground as the sheep does but never jumping. Every time it
// runs into land too steep to climb or into a body it explodes where it
// stands and is thrown back and up; the sixth such hit, or the end of its
// fuse, is its last explosion. Hits less than a second apart count once, a
// hit while airborne does nothing, and pushes from outside never move it.
// It drowns in water without exploding.
//
// Snapshot record (237 bytes, little-endian): state, direction, start
// point, last step, recoils left, next recoil time, buffalo flags (eleven
// words), then the round base's 193 bytes.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "golf/Round.h"

ZYM_DECLARE_CLASS(BuffaloRound);

class BaseSound;

class BuffaloRound : public Round {
  ZYM_CLASS_EX(BuffaloRound, XEntityClass);

 public:
  static constexpr int32_t kWeaponId = 34;

  enum eBuffaloState : int32_t {
    kStateIdle = 0,
    kStateRunning = 1,
    kStateFalling = 2,
    kStateDrowning = 3,
    kStateLast = kStateDrowning,
  };

  // m_uBuffaloFlags.
  static constexpr uint32_t kOnGround = 0x1;
  static constexpr uint32_t kNearStart = 0x4;
  static constexpr uint32_t kKnownFlags = kOnGround | kNearStart;

  static constexpr uint32_t kRecordSize = 44;
  static constexpr int32_t kRecoils = 6;
  static constexpr uint32_t kRecoilGap = 1000;
  // Creatures and phantom creatures, passed until the buffalo is away.
  static constexpr uint32_t kPassedClasses = 0x42;
  static constexpr uint32_t kDrowningMask = 0x3FF9FFF;
  static constexpr uint32_t kIgnoreNearStart = 2286;
  static constexpr uint32_t kIgnoreAway = 2220;
  static constexpr float kRaise = 3.5f;
  static constexpr float kHalfWidth = 1.5f;
  static constexpr float kHalfHeight = 2.0f;
  static constexpr float kStepLength = 0.32f;
  static constexpr float kMaxClimb = 4.0f;
  static constexpr float kNearStartReach = 5.5f;
  static constexpr float kThrowBack = 80.0f;
  static constexpr float kThrowUp = 40.0f;
  static constexpr uint32_t kDrownTime = 3000;

  BuffaloRound();
  ~BuffaloRound() override;

  // ---- Task operations -------------------------------------------------
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  // 237.
  uint32_t GetDataSize() override;
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;
  // Ignored: explosions and other pushes do not move the buffalo.
  void ApplyImpulse(const XVector3& impulse) override;

  // ---- Round slots ---------------------------------------------------------
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;
  void DeactivateRound(eShotResult result) override;
  bool RunSimulation(uint32_t time) override;
  void TimerExpired(uint32_t time) override;

  // ---- The buffalo's own operations ----------------------------------------
  // A hit: an explosion and a throw back, or the end at the last one.
  void RecoilBuffalo();
  bool PlaceBuffaloOnGround();
  // Whether the buffalo may stand at the point: head room, and inside the
  // image on a landscape whose outside is land.
  bool ValidateGroundRays(const XVector3& point);
  void UpdateStateRunning();
  void UpdateStateFalling();
  void UpdateStateDrowning(uint32_t time);

  // ---- Fields (record order first) -------------------------------------------
  int32_t m_iState = kStateIdle;
  int32_t m_iDirection = 0;
  XVector3 m_vStartPoint = {0.0f, 0.0f, 0.0f};
  XVector3 m_vLastStep = {0.0f, 0.0f, 0.0f};
  int32_t m_iRecoilsLeft = kRecoils;
  uint32_t m_uNextRecoilTime = 0;
  uint32_t m_uBuffaloFlags = 0;
  uint32_t m_uRunAnim = 0xFFFFFFFFu;
  uint32_t m_uSinkAnim = 0xFFFFFFFFu;
  uint32_t m_uSinkEndAnim = 0xFFFFFFFFu;
  ZymPtr<BaseSound> m_pSnort1;
  ZymPtr<BaseSound> m_pSnort2;
  uint32_t m_uNextSnortTime = 0;

 private:
  uint32_t IgnoreMask() const { return (m_uBuffaloFlags & kNearStart) ? kIgnoreNearStart : kIgnoreAway; }
  // Lands: stops and runs.
  void StandDown();
  // The time of the step in progress (the hit times count from it).
  uint32_t m_uNow = 0;
};
