// InteractiveObjWarp: the course's warp (course object type 3): an entrance
// mesh ("Enter" + the resource name) at the placement's start and a
// destination mesh ("Exit" + the resource name) at its end position. A ball
// the entrance catches reappears at the destination's "Exit" locator and is
// thrown out after the eject delay. One object, two meshes; its type is the
// plain one.
//
// Snapshot record (617 bytes, little-endian): warp state; then the
// interactive object's 613-byte record. The destination mesh is a child
// task and records itself.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "course/InteractiveObj.h"

ZYM_DECLARE_CLASS(InteractiveObjWarp);

class BaseMesh;

class InteractiveObjWarp : public InteractiveObj {
  ZYM_CLASS_EX(InteractiveObjWarp, XEntityClass);

 public:
  enum eWarpState : uint32_t { kState_Idle = 0, kState_Entering = 1, kState_AtDestination = 2, kState_Last = 2 };

  static constexpr uint32_t kOwnSize = 4;
  static constexpr uint32_t kDataSize = kOwnSize + InteractiveObj::kDataSize;
  // The prefixes of the two meshes' resource names.
  static const char* const ms_sEntrancePrefix;     // "Enter"
  static const char* const ms_sDestinationPrefix;  // "Exit"

  InteractiveObjWarp();
  ~InteractiveObjWarp() override;

  // ---- Task operations -------------------------------------------------
  // The object's step, the destination's idle clip, then the warp; returns
  // 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The object's start on the entrance mesh, then the destination mesh at
  // the end position; idle.
  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // Refuses a state above 2 and a state that disagrees with the recorded
  // active flag (held while entering and at the destination).
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override { return kDataSize; }

  // ---- Kind operations -------------------------------------------------
  using InteractiveObj::Activate;
  // The object's capture, then entering. The base test (not active) is
  // the only guard.
  void Activate(Round* pRound) override;
  // The object's release only.
  void Deactivate() override;

  // Creates the destination mesh "Exit" + resource name at the end
  // position, playing "Idle".
  void CreateDetinationMesh();
  // The destination's "Exit" locator; the origin without a destination
  // mesh.
  XVector3 GetDestinationExit();

  uint32_t GetWarpState() const { return m_uWarpState; }
  BaseMesh* GetDestinationMesh() const { return m_pDestinationMesh.Get(); }

 protected:
  uint32_t m_uWarpState = kState_Idle;
  ZymPtr<BaseMesh> m_pDestinationMesh;
  uint32_t m_uDestinationActivateClip = kNone;
  uint32_t m_uDestinationIdleClip = kNone;
};
