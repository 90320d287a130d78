// WeaponTarget: a practice target of the practice range. The weapon manager
// keeps eight in a pool and places them where the player chose. A placed
// target drops onto the land, bouncing straight up on its first contacts
// rather than sliding away, and settles. Any damage destroys it with a
// "DudMine" puff and wakes what rested on it; once the puff is over the
// target sleeps until the weapon manager places it again.
//
// Snapshot record (145 bytes, little-endian): placed time, flags, then the
// body's 136 bytes and TaskObject's byte. The mesh and the puff are not
// recorded.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "physics/CollidableEntity.h"

ZYM_DECLARE_CLASS(WeaponTarget);

class BaseMesh;
class BaseParticleEffect;

class WeaponTarget : public CollidableEntity {
  ZYM_CLASS_EX(WeaponTarget, XEntityClass);

 public:
  // m_uFlags.
  static constexpr uint32_t kFlagActive = 0x1;
  static constexpr uint32_t kFlagDropping = 0x2;
  static constexpr uint32_t kKnownFlags = kFlagActive | kFlagDropping;

  static constexpr uint32_t kDataSize = 145;
  // The collision volume: a box 3 each side of a point 4.5 above the
  // position.
  static constexpr float kVolumeRaise = 4.5f;
  static constexpr float kHalfSize = 3.0f;
  static constexpr uint32_t kCollisionClass = 1024;
  static constexpr uint32_t kCollisionMask = 0x3ff9fff;
  // What a target wakes: the bodies resting on one that moves off or is
  // destroyed, and the creatures near one that is moving.
  static constexpr uint32_t kProdClasses = 0x9ffe;
  static constexpr float kBurstProdRadius = 10.0f;
  static constexpr float kCreatureProdRadius = 10.0f;
  static constexpr float kMeshScale = 1.5f;
  static constexpr float kParkedAt = -999.0f;

  WeaponTarget();
  ~WeaponTarget() override;

  // ---- Task operations -------------------------------------------------
  // The body's step; an active target takes its damage (destroyed by any)
  // and, while moving, wakes the creatures about it. An inactive one
  // sleeps once its puff is over. Returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The mesh follows the body, scaled by 1.5.
  int32_t GraphicUpdate(uint32_t time) override;
  // The mesh "WeaponTarget", the puff "DudMine" and the volume (off).
  void Initialize() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // Flags other than the active and dropping bits fail the reader.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  // The mesh shows again on a restored active target and goes on an
  // inactive one.
  void PostRestoreSnapshot() override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override { return kDataSize; }

  // ---- Hooks -------------------------------------------------------------
  // While dropping, the speed after the bounce is turned straight up.
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;
  // Waking a resting target wakes what rests on it.
  void SetAtRest(bool bRest) override;

  // ---- The target ----------------------------------------------------------
  // Stands the target at the position, still, active and dropping, with
  // its mesh shown and one hit point.
  void Reset(uint32_t time, const XVector3& position);
  // Takes it off the range: mesh gone, volume off, parked at rest.
  void Deactivate();

  bool IsActive() const { return (m_uFlags & kFlagActive) != 0; }
  bool IsDropping() const { return (m_uFlags & kFlagDropping) != 0; }
  BaseMesh* GetMesh() const { return m_pMesh.Get(); }
  BaseParticleEffect* GetBurst() const { return m_pBurst.Get(); }

  // ---- Fields (snapshot order) -------------------------------------------
  uint32_t m_uPlacedTime = 0;
  uint32_t m_uFlags = 0;

 private:
  // The volume in the collision manager's table, or null.
  CollisionVolume* FindOwnVolume();
  void SetOwnVolumeActive(bool bActive);
  // The volume's centre (the position raised by 4.5 without a volume).
  XVector3 VolumeCentre();
  void ProdObjects(float radius);
  // Clears the active bit, destroys the mesh, turns the volume off and
  // parks the body at rest.
  void TakeOff();
  void ShowMesh(bool bShow);

  ZymPtr<BaseMesh> m_pMesh;
  ZymPtr<BaseParticleEffect> m_pBurst;
};
