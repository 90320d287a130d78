// PowerSwitch: one power switch on a golf hole. A body at rest carrying the
// "Switch" mesh and the "Idol" effect shown while the power is on. A golf
// ball or golf mine in play that hits it flips the hole's power through
// PowerSwitchMan, at most once per turn (the match statistics' per-turn
// flag) and never twice within 800 ms of the same switch (the latch).
//
// Snapshot record (149 bytes, little-endian): last step time, latch end,
// one word holding the latched byte, the powered byte and two zero bytes,
// then the body's 136 bytes and TaskObject's byte. The mesh, the effect and
// the sound are never saved.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "physics/CollidableEntity.h"

ZYM_DECLARE_CLASS(PowerSwitch);

class BaseMesh;
class BaseParticleEffect;
class BaseSound;

class PowerSwitch : public CollidableEntity {
  ZYM_CLASS_EX(PowerSwitch, XEntityClass);

 public:
  static constexpr uint32_t kDataSize = 149;
  static constexpr uint32_t kNoClip = 0xFFFFFFFFu;
  // A hit latches the switch for this long.
  static constexpr uint32_t kLatchTime = 800;
  // The collision volume: a box 5.5 wide and 3 high each side of a centre
  // 3 above the switch's foot; it meets the land, the golf ball and the
  // golf mine.
  static constexpr uint32_t kCollisionClass = 0x2000000;
  static constexpr uint32_t kMaskOff = 0x3FF9FFF;
  static constexpr uint32_t kMaskOn = 133;
  static constexpr float kHalfWidth = 5.5f;
  static constexpr float kHalfHeight = 3.0f;
  static constexpr float kMeshScale = 2.0f;
  // The rounds that throw a switch: the golf ball and the golf mine.
  static constexpr uint32_t kClassGolfBall = 4;
  static constexpr uint32_t kClassGolfMine = 128;
  // The hit sound: sound 37 of the game bank.
  static constexpr uint32_t kHitSound = 37;
  static constexpr uint32_t kHitSoundBank = 18;
  // The match statistics' per-turn flag: the power was switched this turn.
  static constexpr uint32_t kStatPowerSwitchUsed = 22;

  PowerSwitch();
  ~PowerSwitch() override;

  // ---- Task operations -------------------------------------------------
  // The body's step; the time is kept and an expired latch opens. Returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The mesh follows the switch at twice its size; returns 0.
  int32_t GraphicUpdate(uint32_t time) override;
  // The body's start, the mesh with its clips, the effect, the hit sound,
  // the collision volume; the switch parked at (-999, -999) at rest,
  // unlatched and showing no power until its manager places and powers it.
  void Initialize() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // Bytes other than 0 or 1 in the flag word fail the reader.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  // The mesh's own restore; its clip comes back from its record.
  void PostRestoreSnapshot() override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override { return kDataSize; }
  // A golf ball or golf mine in play (not a simulation) flips the power,
  // unless the switch is latched or the power was switched this turn.
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;

  // ---- The shown state ---------------------------------------------------
  // "On" (the effect restarted at the switch) or "Off" (the effect let go).
  void PowerOn();
  void PowerOff();

  bool IsPowered() const { return m_bPowered != 0; }
  bool IsLatched() const { return m_bLatched != 0; }
  uint32_t GetLatchEnd() const { return m_uLatchEnd; }
  uint32_t GetLastStepTime() const { return m_uLastStepTime; }
  BaseMesh* GetMesh() const { return m_pMesh.Get(); }
  BaseParticleEffect* GetEffect() const { return m_pEffect.Get(); }

  // ---- Fields (snapshot order) -------------------------------------------
  uint32_t m_uLastStepTime = 0;
  uint32_t m_uLatchEnd = 0;
  uint8_t m_bLatched = 0;
  uint8_t m_bPowered = 0;

 private:
  void PlayClip(uint32_t clip);

  ZymPtr<BaseMesh> m_pMesh;
  ZymPtr<BaseParticleEffect> m_pEffect;
  uint32_t m_uOnClip = kNoClip;
  uint32_t m_uOffClip = kNoClip;
  ZymPtr<BaseSound> m_pSound;
};
