// AimPreviewTestSupport: what the aim preview's tests share: a weapon
// manager that takes the golf ball placed by hand, a world of one team
// without forfeits, path dots that reach the aiming line as in play, a flat
// hole's ground and the golf ball's tunables the tests fly with.
#pragma once

#include <cstdint>

#include "XMath/XColor4ub.h"
#include "camera/PathDots.h"
#include "camera/api/CamerasFallback.h"
#include "game/golf/GolfTestSupport.h"
#include "golf/WeaponMan.h"
#include "landscape/BaseLandscape.h"

namespace aimtest {

class PreviewWeaponMan : public WeaponMan {
 public:
  static constexpr uint32_t kRuvaBallPlace = 22;
  void Place(uint32_t i, TaskObject* p) { PlaceSingle(i, p); }
};

// A hazard's danger zone, when set, covers the x from m_fDangerFrom to
// m_fDangerTo: a point there is not safe.
class PreviewWorld : public golftest::FakeGolfWorld {
 public:
  uint32_t GetNumTurns(uint32_t) override { return 1; }
  uint32_t GetTeamNumShotsEndedAsForfeit(uint32_t) override { return 0; }
  bool IsSafeHere(const XVector3& point) override {
    if (m_bDangerZone && point.x >= m_fDangerFrom && point.x <= m_fDangerTo) return false;
    return FakeGolfWorld::IsSafeHere(point);
  }
  bool m_bDangerZone = false;
  float m_fDangerFrom = 0.0f;
  float m_fDangerTo = 0.0f;
};

// The physics' path dots go to the aiming line, as in play.
class DotsToLine : public CamerasFallback {
 public:
  void AddPathDot(const XVector3& position, const XVector3& velocity, float size, bool bCollided,
                  uint32_t time) override {
    if (PathDots* pDots = PathDots::c_pTheInstance) pDots->AddDot(position, velocity, size, bCollided, time);
  }
};

// A blank 1024 x 512 landscape with solid ground from row 480 down, its
// chunks settled; false when the landscape could not be made.
inline bool MakeFlatGround(BaseLandscape& land) {
  land.SetBaseWorldUnitsPerPixel(0.24f);
  bool bMade = false;
  golftest::Quiet([&] { bMade = land.CreateBlankLandscape(1024, 512, false, XColor4ub{0, 0, 0, 0}); });
  if (!bMade) return false;
  for (int32_t row = 480; row < 512; ++row)
    for (int32_t x = 0; x < 1024; ++x) land.SetPixel(x, row, XColor4ub{90, 60, 30, 255});
  land.UpdateCollisionMap();
  for (bool bEdited = true; bEdited;) {
    bEdited = false;
    for (uint32_t i = 0; i < land.GetChunkCount(); ++i)
      if (land.GetChunkState(i) == BaseLandscape::kChunkEdited) bEdited = true;
    if (bEdited) land.UpdateCollisionMap();
  }
  return true;
}

// The golf ball's tunables the tests fly with: plain gravity, one shot a
// burst, no power-up time.
inline void SetPreviewBall(WeaponMan& weapons) {
  WeaponData& ball = *weapons.GetWeaponData(kWeaponId_RuvaBall);
  ball.SetDefaultWeaponData(kWeaponId_RuvaBall);
  ball.m_fGravityFactor = 1.0f;
  ball.m_fMinShotPower = 20.0f;
  ball.m_fMaxShotPower = 200.0f;
  ball.m_fPowerUpTime = 0.0f;
  ball.m_burstCount = 1;
  ball.m_shotsPerBurst = 1;
}

}  // namespace aimtest
