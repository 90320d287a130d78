// NinjaRopeService: the creature's calls on the rope, served by NinjaRope.
// Every call names the rope object it acts on; one that is not a NinjaRope
// (or is null) gets what the fallback gives. The program's composition
// registers Instance() in g_NinjaRope.
#pragma once

#include "battle/api/NinjaRopeFallback.h"

class NinjaRope;

class NinjaRopeService : public NinjaRopeFallback {
 public:
  // The program's one service.
  static NinjaRopeService& Instance();
  // The rope object as a NinjaRope, or null.
  static NinjaRope* AsRope(TaskObject* pRope);

  void MarkPhantomRope(TaskObject* pRope) override;
  uint32_t GetRopeState(TaskObject* pRope) override;
  float GetLastAngle(TaskObject* pRope) override;
  float GetReleaseAngle(TaskObject* pRope) override;
  void ResetRope(TaskObject* pRope, const XVector3& start, float angle) override;
  void CancelRope(TaskObject* pRope) override;
  void CalculateRopePosition(TaskObject* pRope) override;
  void GetRopeEndPosition(TaskObject* pRope, float& x, float& y) override;
  void SetRopeEndPosition(TaskObject* pRope, const XVector3& point, bool bBounce) override;
  void CheckForLandscapeIntersection(TaskObject* pRope) override;
  // Only a hooked rope can be cut.
  void CheckForRopeCut(TaskObject* pRope, const XVector3& centre, float radius) override;
  void HandleInput(TaskObject* pRope, uint32_t input) override;
  void StartPlobRopeTest(TaskObject* pRope) override;
  void UpdatePlobRopeTest(TaskObject* pRope) override;
};
