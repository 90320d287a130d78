// CheckpointMan: the checkpoints of a golf hole, up to 16 vertical lines
// along the course. While a round is in flight it records, in order, the
// checkpoints the golf ball (or, without one in flight, the golf mine)
// crosses during the turn; at the end of the turn it picks the last
// crossed checkpoint lying between the golfer and the ball's last
// position, and gives the ground below it, where the turn logic can place
// the golfer after a lost ball. Explosions invalidate the checkpoints near
// them.
//
// Snapshot block (little-endian, 20 bytes, then the task object's byte):
// the active checkpoint (i32, -1 for none), the checkpoint count (u32, at
// most 16) and the round position (3 x f32). The checkpoint list and the
// crossed stack are not in the block. A block whose count exceeds 16 or
// whose active checkpoint is neither -1 nor below the count is refused
// (logged, reader failed).
#pragma once

#include <cstdint>

#include "XApp/XEntityClass.h"
#include "XMath/XVector3.h"
#include "golf/AIStack.h"
#include "tasks/BaseManager.h"

class Round;

ZYM_DECLARE_CLASS(CheckpointMan);

class CheckpointMan : public BaseManager {
  ZYM_CLASS_EX(CheckpointMan, XEntityClass);

 public:
  static constexpr uint32_t kMaxCheckpoints = 16;
  static constexpr uint32_t kRecordSize = 20;
  // Rows the ground search below a checkpoint covers.
  static constexpr uint32_t kGroundSearchRange = 100;

  struct Checkpoint {
    // World position of the line (z 0).
    XVector3 m_vPosition = {0.0f, 0.0f, 0.0f};
    // Cleared by an explosion near it until the next Initialize.
    bool m_bValid = false;
  };

  static CheckpointMan* c_pTheInstance;

  CheckpointMan();
  ~CheckpointMan() override;

  // The checkpoints of the current course's current hole, each converted
  // from landscape pixels to the world and valid; no active checkpoint and
  // the round position at the origin.
  void Initialize() override;
  // Records at most one crossing per step; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // Logic and graphic updates.
  int32_t GetUpdateType() override { return 6; }
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  uint32_t GetDataSize() override;

  // Empties the crossed stack; no checkpoint is active.
  void TurnStarted();
  // Picks the active checkpoint: popping the crossed stack from the top,
  // the first valid checkpoint strictly between the current creature's x
  // and the round's last x; -1 when the stack runs empty.
  void TurnEnded();
  // Every checkpoint within the radius of the point (bounds included)
  // stops counting.
  void InvalidateRegion(float x, float y, float radius);
  // The ground point below the active checkpoint; false with the zero
  // vector when none is active or no ground lies within the search.
  bool GetCheckpointGroundPosition(XVector3* pOut) const;

  int32_t GetActiveCheckpoint() const { return m_iActiveCheckpoint; }
  uint32_t GetNumCheckpoints() const { return m_uNumCheckpoints; }
  const XVector3& GetRoundPosition() const { return m_vRoundPosition; }
  // Null for an index beyond the hole's checkpoints.
  const Checkpoint* GetCheckpoint(uint32_t i) const { return i < m_uNumCheckpoints ? &m_Checkpoints[i] : nullptr; }
  const AIStack& GetCrossed() const { return m_Crossed; }

 private:
  // The weapon manager's golf ball when it is in flight and not a
  // simulation copy, otherwise its golf mine under the same condition; null
  // without a weapon manager or when neither qualifies.
  static const Round* WatchedRound();

  int32_t m_iActiveCheckpoint = -1;
  uint32_t m_uNumCheckpoints = 0;
  XVector3 m_vRoundPosition = {0.0f, 0.0f, 0.0f};
  Checkpoint m_Checkpoints[kMaxCheckpoints];
  AIStack m_Crossed;
};
