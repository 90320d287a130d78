// InteractiveObjTransport: the course's cable car (course object type 1).
// It travels round its waypoints without stopping, each leg at the move
// speed with the object's sideways wobble. A ball that flies into it rides
// along at the car's enter locator until the player presses the action
// button; the car then drops it from its exit locator and cannot be entered
// for a second. It registers no activity: the turn logic asks the object
// manager whether an object is active. A car without a movement (fewer
// than two distinct waypoints or no positive speed) stays where it was
// placed.
//
// Snapshot record (625 bytes, little-endian): car state, current waypoint,
// the travel-started byte and three zero bytes; then the interactive
// object's 613-byte record.
#pragma once

#include <cstdint>

#include "course/InteractiveObj.h"

ZYM_DECLARE_CLASS(InteractiveObjTransport);

class InteractiveObjTransport : public InteractiveObj {
  ZYM_CLASS_EX(InteractiveObjTransport, XEntityClass);

 public:
  enum eCarState : uint32_t {
    kState_Travelling = 0,
    kState_Captured = 1,
    kState_Carrying = 2,
    kState_Dropping = 3,
    kState_CoolingDown = 4,
    kState_Last = kState_CoolingDown
  };

  static constexpr uint32_t kOwnSize = 12;
  static constexpr uint32_t kDataSize = kOwnSize + InteractiveObj::kDataSize;
  // The car rests this long after a drop.
  static constexpr uint32_t kCoolDownMs = 1000;
  // The classes the car's box ignores besides the base's.
  static constexpr uint32_t kCarMaskOff = 1;
  // The achievement a capture awards ("THE_UTILIZER").
  static constexpr uint32_t kAchievementUtilizer = 20;

  InteractiveObjTransport();
  ~InteractiveObjTransport() override;

  // ---- Task operations -------------------------------------------------
  // The object's step, the travel (not in a simulated step), the car's
  // sequence and the carried ball at the enter point; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The object's start, the "Deactivate" clip; travelling empty, not yet
  // started.
  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // Refuses a state above 4, a current waypoint not below a non-zero
  // waypoint count (or not 0 without waypoints), a travel byte other than
  // 0 or 1 or non-zero padding, and a state that disagrees with the
  // recorded active flag (held from the capture to the drop).
  uint32_t RestoreFrom(SnapshotReader& in) override;
  // The held ball found again, without the object's forced locator
  // refreshes; the mesh made to agree, and its "Activate" clip held on its
  // first frame, except while the car still plays it after a capture.
  void PostRestoreSnapshot() override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override { return kDataSize; }

  // ---- Kind operations -------------------------------------------------
  using InteractiveObj::Activate;
  uint32_t GetType() override { return kType_Transport; }
  // Ignored unless travelling empty; otherwise the object's capture, the
  // box switched off, the ball control shown and the achievement.
  void Activate(Round* pRound) override;
  // The object's release, then the ball control hidden unless it should
  // stay.
  void Deactivate() override;

  uint32_t GetCarState() const { return m_uCarState; }
  uint32_t GetCurrentWaypoint() const { return m_uCurrentWaypoint; }
  bool HasTravelStarted() const { return m_bTravelStarted; }

 protected:
  // One step of the travel round the waypoints.
  void Travel(uint32_t time);
  // The ball control element clicked in its button area (the click is
  // taken) or the manager's pad holding the action button.
  static bool IsActionPressed();

  uint32_t m_uCarState = kState_Travelling;
  uint32_t m_uCurrentWaypoint = 0;
  bool m_bTravelStarted = false;
  uint32_t m_uDeactivateClip = kNone;
};
