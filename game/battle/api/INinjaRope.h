// INinjaRope: the rope the creatures swing on, a task of the battle weapons
// (NinjaRope) that the creature manager makes by class name and owns: one
// real rope and the phantom test rope. The creature fires it, swings on it,
// lengthens and shortens it and lets it go; every operation names the rope
// object it acts on (PlobMan::GetNinjaRope), which is null while the class
// is not built.
//
// Reached through g_NinjaRope; each method says what a caller gets while
// nothing is registered.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class TaskObject;

class INinjaRope {
 public:
  // The rope's states.
  static constexpr uint32_t kIdle = 0;
  static constexpr uint32_t kFlying = 1;
  static constexpr uint32_t kAttached = 2;

  // Marks a rope the manager has just made as the phantom test rope,
  // before it is initialised. Unregistered: nothing.
  virtual void MarkPhantomRope(TaskObject* pRope) = 0;
  // The rope's state (kIdle, kFlying, kAttached). Unregistered: kIdle, the
  // rope never flies.
  virtual uint32_t GetRopeState(TaskObject* pRope) = 0;
  // The angle of the rope's last segment, in radians. Unregistered: 0.
  virtual float GetLastAngle(TaskObject* pRope) = 0;
  // The direction a rope shot made in mid-air after letting go takes, in
  // radians (the release direction kept when the rope was let go).
  // Unregistered: 0.
  virtual float GetReleaseAngle(TaskObject* pRope) = 0;
  // Fires the rope from the start point in the direction (radians).
  // Unregistered: nothing, the rope stays idle.
  virtual void ResetRope(TaskObject* pRope, const XVector3& start, float angle) = 0;
  // Retracts the rope at once. Unregistered: nothing.
  virtual void CancelRope(TaskObject* pRope) = 0;
  // One swing step of the attached rope. Unregistered: nothing.
  virtual void CalculateRopePosition(TaskObject* pRope) = 0;
  // The end the creature hangs from. Unregistered: x and y are left as the
  // caller set them.
  virtual void GetRopeEndPosition(TaskObject* pRope, float& x, float& y) = 0;
  // Moves the rope's end (the flying rope follows the creature; bFlag as
  // the rope defines it). Unregistered: nothing.
  virtual void SetRopeEndPosition(TaskObject* pRope, const XVector3& point, bool bFlag) = 0;
  // Wraps the rope round land between its anchor and its end.
  // Unregistered: nothing.
  virtual void CheckForLandscapeIntersection(TaskObject* pRope) = 0;
  // An explosion at the centre with the radius may cut the rope while it
  // is hooked (NinjaRope::CheckForRopeCut). Unregistered: nothing, no rope
  // exists.
  virtual void CheckForRopeCut(TaskObject* pRope, const XVector3& centre, float radius) = 0;
  // Rope input: 0 swing left, 1 swing right, 2 lengthen, 3 shorten.
  // Unregistered: nothing.
  virtual void HandleInput(TaskObject* pRope, uint32_t input) = 0;
  // The phantom rope's part of a rope trial: the start leaves it idle with
  // its own clock at 0; each update advances that clock by 16 ms and runs
  // the rope's step with it. Unregistered: nothing.
  virtual void StartPlobRopeTest(TaskObject* pRope) = 0;
  virtual void UpdatePlobRopeTest(TaskObject* pRope) = 0;

 protected:
  ~INinjaRope() = default;
};

extern GameInterfaceSlot<INinjaRope> g_NinjaRope;
