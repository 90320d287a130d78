// What callers of INinjaRope get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "battle/api/INinjaRope.h"

class NinjaRopeFallback : public INinjaRope {
 public:
  void MarkPhantomRope(TaskObject* pRope) override;
  uint32_t GetRopeState(TaskObject* pRope) override;
  float GetLastAngle(TaskObject* pRope) override;
  float GetReleaseAngle(TaskObject* pRope) override;
  void ResetRope(TaskObject* pRope, const XVector3& start, float angle) override;
  void CancelRope(TaskObject* pRope) override;
  void CalculateRopePosition(TaskObject* pRope) override;
  void GetRopeEndPosition(TaskObject* pRope, float& x, float& y) override;
  void SetRopeEndPosition(TaskObject* pRope, const XVector3& point, bool bFlag) override;
  void CheckForLandscapeIntersection(TaskObject* pRope) override;
  void CheckForRopeCut(TaskObject* pRope, const XVector3& centre, float radius) override;
  void HandleInput(TaskObject* pRope, uint32_t input) override;
  void StartPlobRopeTest(TaskObject* pRope) override;
  void UpdatePlobRopeTest(TaskObject* pRope) override;
};
