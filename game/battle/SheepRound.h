// SheepRound: the walking sheep bomb (weapon 16) and, with the same object,
// the super sheep (weapon 32). Dropped at the aim origin, it jumps once and
// then walks along the ground on its own: it follows slopes, jumps steps
// and gaps, and turns round at random when a climb is too steep. The fire
// button detonates it; a super sheep instead takes off on the first press
// and flies, steered by the pad or by the computer player, the second press
// ends the flight and the third detonates. It explodes when its fuse runs
// out and drowns in water without exploding.
//
// The sheep draws its random turns from its own generator, which is part of
// its snapshot and is re-seeded for the computer player's simulations, so
// that every peer and every replay sees the same walk.
//
// Snapshot record (305 bytes, little-endian): state, direction, start
// point, heading, cape node, cape index, the generator's 20 bytes, the
// pad's 56 bytes, the sheep flags, then the round base's 193 bytes.
#pragma once

#include <cstdint>

#include "XBase/XRandom.h"
#include "XBase/ZymPtr.h"
#include "golf/Round.h"
#include "input/GamePad.h"

ZYM_DECLARE_CLASS(SheepRound);

class BaseSound;
class RandomSound;

class SheepRound : public Round {
  ZYM_CLASS_EX(SheepRound, XEntityClass);

 public:
  static constexpr int32_t kWeaponId = 16;
  static constexpr int32_t kSuperWeaponId = 32;

  enum eSheepState : int32_t {
    kStateIdle = 0,
    kStateWalking = 1,
    kStateJumping = 2,
    kStateDrowning = 3,
    kStateFlying = 4,
    kStateFalling = 5,
    kStateLast = kStateFalling,
  };

  // m_uSheepFlags.
  static constexpr uint32_t kOnGround = 0x1;
  static constexpr uint32_t kJumpNext = 0x2;
  static constexpr uint32_t kNearStart = 0x4;
  static constexpr uint32_t kSuper = 0x8;
  static constexpr uint32_t kCapeUp = 0x20;
  static constexpr uint32_t kKnownFlags = kOnGround | kJumpNext | kNearStart | kSuper | kCapeUp;

  static constexpr uint32_t kRecordSize = 112;
  // The collision classes the sheep passes while it leaves: creatures,
  // phantom creatures and the class 0x200 bodies.
  static constexpr uint32_t kPassedClasses = 0x242;
  // Every class but the two the round base leaves out.
  static constexpr uint32_t kDrowningMask = 0x3FF9FFF;
  // The ground checks' ignored classes near the start point and after.
  static constexpr uint32_t kIgnoreNearStart = 2798;
  static constexpr uint32_t kIgnoreAway = 2220;
  static constexpr float kRaise = 3.5f;
  static constexpr float kHalfWidth = 1.5f;
  static constexpr float kHalfHeight = 2.0f;
  static constexpr float kStepLength = 0.32f;
  static constexpr float kMaxClimb = 4.0f;
  static constexpr float kNearStartReach = 2.5f;
  static constexpr float kFlightSpeed = 100.0f;
  static constexpr float kTurnStep = 0.07539823f;
  static constexpr float kPi = 3.14159265f;
  static constexpr float kTwoPi = 6.2831855f;
  static constexpr uint32_t kDrownTime = 3000;
  static constexpr uint32_t kSimulationTime = 5000;
  static const XVector3 kSheepJumpImpulse;
  static const float kCapeFlapAngles[3];

  SheepRound();
  ~SheepRound() override;

  // ---- Task operations -------------------------------------------------
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  // Reads the virtual pad unless the task is suspended.
  void ProcessInput(uint32_t time, uint32_t a, uint32_t b) override;
  void Initialize() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  // 305.
  uint32_t GetDataSize() override;
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;
  // The sheep is not removed for falling low.
  void FallenTooLow() override;

  // ---- Round slots ---------------------------------------------------------
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;
  void DeactivateRound(eShotResult result) override;
  bool RunSimulation(uint32_t time) override;
  void SetRandSeed(uint32_t seed) override;
  void TimerExpired(uint32_t time) override;

  // ---- The sheep's own operations ----------------------------------------------
  // A press detonates a plain sheep, and starts, ends or detonates a super
  // sheep's flight.
  void HandleFireButton(bool bPressed);
  void StartSuperSheepMode();
  void EndSuperSheepMode();
  // Explodes unless drowning, then ends the round (result 18).
  void DetonateSheep();
  void MoveSheep();
  // Stands the sheep on the highest ground under it; false (on-ground
  // cleared) when there is none within reach.
  bool PlaceSheepOnGround();
  // Whether a wall too high to walk stands ahead.
  bool CheckGroundAhead();
  void AIControlSuperSheep();
  void UpdateSheepState(uint32_t time);
  void UpdateStateRunning();
  void UpdateStateJumping();
  void UpdateStateFlying();

  // The super flag the firing weapon sets.
  void SetSuper(bool bSuper);
  bool IsSuper() const { return (m_uSheepFlags & kSuper) != 0; }
  bool IsFlying() const { return m_iState == kStateFlying; }
  // The sheep's own random float in [0, 1).
  float RandomFloat();

  // ---- Ground following shared with the buffalo ----------------------------
  // Three height checks from 5.5 above x - 1.5, x and x + 1.5; on ground
  // the body stands 1.001 pixel heights over the highest. Returns whether
  // ground was found (the body stays where it is otherwise).
  static bool PlaceOnGround(CollidableEntity& body, float range, uint32_t ignore);
  // Whether one of the three head-room checks over 5.5 units at the point
  // finds land or a body of a class not ignored.
  static bool IsHeadRoomBlocked(CollidableEntity& body, const XVector3& at, uint32_t ignore);
  // Moving down onto land no steeper than 70 degrees: the body stops and is
  // stood one unit step short of where its volume meets the land along the
  // velocity. False (nothing done) for any other contact.
  static bool SnapOntoLand(CollidableEntity& body, const XVector3& velocityBefore, const XVector3& normal);
  // The crate's kind, or -1 for a body that is not a crate.
  static int32_t CrateKind(CollidableEntity* pBody);

  // ---- Fields (in record order) -----------------------------------------
  int32_t m_iState = kStateIdle;
  int32_t m_iDirection = 0;
  XVector3 m_vStartPoint = {0.0f, 0.0f, 0.0f};
  float m_fHeading = 0.0f;
  uint32_t m_uCapeNode = 0xFFFFFFFFu;
  int32_t m_iCapeIndex = 1;
  XRandom m_Random;
  GamePad m_Pad;
  uint32_t m_uSheepFlags = 0;
  ZymPtr<RandomSound> m_pBleat;
  ZymPtr<BaseSound> m_pTakeOffSound;
  ZymPtr<BaseSound> m_pFlightLoop;
  uint32_t m_uWalkAnim = 0xFFFFFFFFu;
  uint32_t m_uSinkAnim = 0xFFFFFFFFu;
  uint32_t m_uSinkEndAnim = 0xFFFFFFFFu;
  uint32_t m_uFlyAnim = 0xFFFFFFFFu;

  // The computer player's steering rate, shared by every sheep.
  static float s_fAIRate;

 private:
  uint32_t IgnoreMask() const { return (m_uSheepFlags & kNearStart) ? kIgnoreNearStart : kIgnoreAway; }
  void Jump();
  void PlayAnimation(uint32_t anim, bool bLoop, float start);
  void StopTrail();
};
