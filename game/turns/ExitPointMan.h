// ExitPointMan: the manager of the exit points of a race level (up to four).
// Each point shows an animated arrow ("ExitPoint" playing "expointarrow")
// with the particle effect "mag_attract"; every step each active creature
// is tested against the points, and the first creature to reach one ends
// its part in the game and reports to its team. The landscape also asks
// whether a point lies at an exit, to keep random placements away.
//
// Snapshot block (53 bytes, little-endian): the four points (x, y, z as
// f32 each), the count (u32), then TaskObject's byte.
#pragma once

#include <cstdint>

#include "XApp/XEntityClass.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "tasks/BaseManager.h"

class BaseMesh;
class BaseParticleEffect;

ZYM_DECLARE_CLASS(ExitPointMan);

class ExitPointMan : public BaseManager {
  ZYM_CLASS_EX(ExitPointMan, XEntityClass);

 public:
  static constexpr uint32_t kMaxExitPoints = 4;
  static constexpr uint32_t kOwnDataSize = 52;
  static constexpr uint32_t kDataSize = 53;
  // A point counts as at an exit when its squared distance from the exit
  // (raised by the lift) is below this.
  static constexpr float kReachSq = 16.0f;
  // The lift of a creature's test.
  static constexpr float kPlobLift = 2.0f;
  // The exit's sound: ExitFX of the misc bank.
  static constexpr uint32_t kExitSound = 36;

  static ExitPointMan* c_pTheInstance;

  ExitPointMan();
  ~ExitPointMan() override;

  // No points; each slot gets its arrow mesh (not instanced) and its
  // effect, both child tasks of the manager.
  void Initialize() override;
  // Tests every active creature against the points; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // Releases the arrow meshes (the effects stay until destruction).
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // Snapshots come from peers: a count above four or a point that is not a
  // finite number fails the reader (logged).
  uint32_t RestoreFrom(SnapshotReader& in) override;
  // The arrows and effects stand again at the restored points.
  void PostRestoreSnapshot() override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override { return kDataSize; }

  // The next slot shows its arrow and effect at the point. With the four
  // slots taken the point is ignored with a warning.
  void AddExitPoint(const XVector3& point);
  // Whether the point lies at any exit point raised by the lift (z
  // ignored); with bPlaySound a hit plays the exit sound. False without
  // exit points.
  bool IsWithinExitPoint(const XVector3& point, float lift, bool bPlaySound) const;

  uint32_t GetNumExitPoints() const { return m_uCount; }
  // Null for an index not below the count.
  const XVector3* GetExitPoint(uint32_t i) const { return i < m_uCount ? &m_Points[i] : nullptr; }
  BaseMesh* GetArrowMesh(uint32_t i) const { return i < kMaxExitPoints ? m_pMeshes[i].Get() : nullptr; }
  BaseParticleEffect* GetEffect(uint32_t i) const { return i < kMaxExitPoints ? m_pEffects[i].Get() : nullptr; }

 private:
  // Whether p is at exit e raised by the lift.
  static bool Reaches(const XVector3& p, const XVector3& e, float lift);
  // The slot's arrow instanced at the point playing its loop, and its
  // effect's emitters made there.
  void ShowSlot(uint32_t i, const XVector3& point);

  XVector3 m_Points[kMaxExitPoints] = {};
  uint32_t m_uCount = 0;
  ZymPtr<BaseMesh> m_pMeshes[kMaxExitPoints];
  ZymPtr<BaseParticleEffect> m_pEffects[kMaxExitPoints];
};
