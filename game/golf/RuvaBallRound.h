// RuvaBallRound: the golf ball, the projectile round the held club
// launches. On top of the projectile it resets itself for each stroke
// (ending the previous flight), reports where it lands to the shot events,
// carries the parachute utility's canopy and its sounds, stops dead and
// sinks slowly after a water hit, re-registers its movement when something
// knocks it after it rested, never explodes, and, as a simulation copy,
// steps the flag, the course objects and the hazards with it so that the
// aiming preview and the shot planner see the same flight; a simulated
// flight ends at its first firm bounce or at rest.
//
// Snapshot block (221 bytes, little-endian): canopy phase, parachute state,
// canopy time (32 bits each); then ProjectileRound's block.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "golf/ProjectileRound.h"

ZYM_DECLARE_CLASS(RuvaBallRound);

class BaseMesh;
class BaseSound;

class RuvaBallRound : public ProjectileRound {
  ZYM_CLASS_EX(RuvaBallRound, XEntityClass);

 public:
  static constexpr uint32_t kRecordSize = 12;
  // The canopy's phases.
  enum eCanopyPhase : int32_t { kCanopyOpening = 0, kCanopyOpen = 1, kCanopyClosing = 2, kCanopyHidden = 3 };
  // The parachute's states; any other value means no parachute handling.
  static constexpr int32_t kParachuteOpen = 1;
  static constexpr int32_t kParachuteClosed = 3;
  // The golf utility of the parachute.
  static constexpr uint32_t kUtilityParachute = 2;
  // The bank and sounds of the parachute: open, loop, close.
  static constexpr uint32_t kParachuteBank = 19;
  static constexpr uint32_t kOpenSound = 85;
  static constexpr uint32_t kLoopSound = 86;
  static constexpr uint32_t kCloseSound = 87;
  // The scene of the canopy and its scale.
  static constexpr uint8_t kCanopyScene = 10;
  static constexpr float kCanopyScale = 5.0f;
  // The gravity factor of a ball sinking after a water hit.
  static constexpr float kSinkingGravity = 0.5f;
  // How far beyond either side of the landscape a flying ball may go before
  // it is out of bounds: the band in which a round still skims water.
  static constexpr float kSideMargin = 200.0f;
  // The landing id of a landing outside every collision area.
  static constexpr uint32_t kNoAreaLanding = 5;

  RuvaBallRound();
  ~RuvaBallRound() override;

  // ---- Task operations -------------------------------------------------
  // The rest handling, the canopy, then the projectile's step; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The projectile's drawing, then the canopy at the ball; returns 0.
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  // The round's, then the canopy as the parachute state says; the
  // parachute sounds stop.
  void PostRestoreSnapshot() override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  // 221.
  uint32_t GetDataSize() override;
  // The landing report (a live ball on the landscape), then the
  // projectile's bounce handling.
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;
  // The body's impulse; a live ball then registers its movement again.
  void ApplyImpulse(const XVector3& impulse) override;

  // ---- Round slots ---------------------------------------------------------
  // Ends a live previous flight (result 8), then the round's reset: bounce
  // count 0, parachute closed, no lifetime limit; a live ball stops its
  // trails and takes the explosion mesh of the current team's side.
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;
  // The utility and parachute off, the splash; a live ball stops and sinks
  // at half gravity.
  void HitWater() override;
  // The ball's step, the flag, the course objects and hazards, and the end
  // of a simulated flight at rest (1) or at its first firm bounce (17);
  // whether it has ended.
  bool RunSimulation(uint32_t time) override;
  void CreateMovementActivity() override;
  // Leaves the activity registry; a ball below the water ends (result 4).
  void TimerExpired(uint32_t time) override;
  // A golf ball never explodes.
  void Explode() override;

  // ---- The parachute utility ---------------------------------------------------
  void UtilityParachuteOpen();
  // bHideNow: the canopy goes at once instead of playing "End".
  void UtilityParachuteClose(bool bHideNow);
  // The canopy's state machine at the time.
  void UtilityParachuteUpdate(uint32_t now);

  BaseMesh* GetCanopyMesh() const { return m_pCanopy.Get(); }

  // ---- Fields ------------------------------------------------------------
  int32_t m_iCanopyPhase = kCanopyHidden;
  int32_t m_iParachuteState = kParachuteClosed;
  uint32_t m_uCanopyTime = 0;
  ZymPtr<BaseMesh> m_pCanopy;
  int32_t m_iStartAnim = -1;
  int32_t m_iLoopAnim = -1;
  int32_t m_iEndAnim = -1;
  float m_fStartLength = 0.0f;
  float m_fEndLength = 0.0f;
  ZymPtr<BaseSound> m_pOpenSound;
  ZymPtr<BaseSound> m_pLoopSound;
  ZymPtr<BaseSound> m_pCloseSound;

 private:
  // Shows or hides the canopy's instance, when it has one.
  void ShowCanopy(bool bShow);
  // Plays a canopy clip once or looping.
  void PlayCanopy(int32_t anim, bool bLoop);
  // A clip's length in whole ms, not below 0.
  static uint32_t LengthMs(float seconds);
};
