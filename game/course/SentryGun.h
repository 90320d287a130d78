// SentryGun: the automatic turret of the artillery mode. The weapon manager
// keeps eight in a pool and places them. A placed gun sweeps its barrel
// while idle, locks on to a moving creature of another allied group that it
// can see within range, turns towards it and fires hitscan shots on every
// second step until its ammunition for the turn runs out. It explodes at 0
// hit points or below the water, and a lightning strike changes its side.
//
// Angles are radians from straight down (0 down, pi/2 left, pi up, 3pi/2
// right); the barrel stays between 30 and 330 degrees.
//
// Snapshot record (193 bytes, little-endian): state, placement time, alert
// end time, barrel angle, goal angle, target, allied group, muzzle (x, y,
// z), ammunition, ammunition turn, activity handle, gun flags, then the
// body's 136 bytes and TaskObject's byte. Meshes and sounds are not saved.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "physics/CollidableEntity.h"

ZYM_DECLARE_CLASS(SentryGun);

class BaseMesh;
class BaseSound;
class Plob;

class SentryGun : public CollidableEntity {
  ZYM_CLASS_EX(SentryGun, XEntityClass);

 public:
  enum eState : uint32_t {
    kStateInactive = 0,
    kStateReturning = 1,
    kStateIdle = 2,
    kStateAlerted = 3,
    kStateTracking = 4,
    kStateOutOfAmmo = 5,
    kStateLast = kStateOutOfAmmo,
  };
  // m_uGunFlags.
  static constexpr uint32_t kFlagActive = 0x1;
  static constexpr uint32_t kFlagSweepUp = 0x2;
  static constexpr uint32_t kFlagFireToggle = 0x8;
  static constexpr uint32_t kKnownFlags = kFlagActive | kFlagSweepUp | kFlagFireToggle;

  static constexpr uint32_t kDataSize = 193;
  static constexpr float kMinAngle = 0.5235988f;
  static constexpr float kMaxAngle = 5.759587f;
  static constexpr float kPi = 3.1415927f;
  static constexpr float kMuzzleHeight = 6.0f;
  static constexpr float kSideStep = 4.0f;
  static constexpr uint32_t kAlertTime = 1000;
  static constexpr float kMissHoleRadius = 2.0f;
  // Ray masks: the shot, the line of fire, the target search.
  static constexpr uint32_t kMaskFire = 2336;
  static constexpr uint32_t kMaskLineOfFire = 2848;
  static constexpr uint32_t kMaskSearch = 0;
  static constexpr uint32_t kCollisionClass = 512;
  static constexpr uint32_t kCollisionMask = 0x3ff9fff;
  static constexpr uint32_t kCreatureClasses = 66;
  static constexpr uint32_t kClassCreature = 2;
  static constexpr uint32_t kGrey = 0xffafafafu;
  static constexpr float kParkedAt = -999.0f;
  // Sounds of the game bank.
  static constexpr uint32_t kSoundBeep = 22;
  static constexpr uint32_t kSoundFire = 53;
  static constexpr uint32_t kSoundServo = 54;
  static constexpr uint32_t kSoundPlace = 55;
  static constexpr uint32_t kActivityLevel = 3;

  // The tunables (the weapon manager's copies of the game options, or the
  // game options themselves while no weapon manager runs).
  struct Tunables {
    float m_fMaxRange;
    float m_fFiringError;
    int32_t m_iDamage;
    float m_fPush;
    float m_fTrackingSpeed;
    float m_fExplosionRadius;
    int32_t m_iExplosionDamage;
    float m_fExplosionPush;
    int32_t m_iInitialHealth;
    int32_t m_iInitialAmmo;
  };
  static Tunables GetTunables();

  SentryGun();
  ~SentryGun() override;

  // ---- Task operations -------------------------------------------------
  int32_t LogicUpdate(uint32_t time) override;
  // The place sound, then the body's activation.
  void Activate() override;
  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // A state, target, group, handle or flag word out of range, or an angle
  // that is not finite, fails the reader.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  // Stops the sounds; an active gun takes its colour again.
  void PostRestoreSnapshot() override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override { return kDataSize; }

  // ---- The gun -----------------------------------------------------------
  // Stands the gun beside the creature's aim origin, facing right (1) or
  // left (0), full of health and ammunition, returning to its sweep.
  void Reset(uint32_t placementTime, const XVector3& aimOrigin, uint32_t facing);
  void Deactivate();
  // The side and its colour (grey for none); bRestoring runs the top mesh's
  // own restore before colouring it.
  void SetAlliedGroupIndex(int32_t group, bool bRestoring);
  // The nearest moving enemy in range and sight becomes the target.
  bool CheckForTargets();
  void UpdateState(uint32_t time);
  void UpdateStateIdle(uint32_t time);
  void UpdateStateTracking(uint32_t time);
  void FireSentryGun();
  void UpdateGraphics();
  void StopFiringEffects();
  void Explode();
  // Could a gun standing at the position hit the creature?
  static bool TestFireFromPosition(const XVector3& position, const Plob* pPlob);
  // Could this gun hit a creature standing at the position?
  bool TestFireAtPosition(const XVector3& position, const Plob* pPlob);

  bool IsActive() const { return (m_uGunFlags & kFlagActive) != 0; }
  // The colour SetAlliedGroupIndex gives the group.
  static uint32_t ColourOf(int32_t group);
  uint32_t GetColour() const { return m_uColour; }
  BaseMesh* GetBaseMesh() const { return m_pBaseMesh.Get(); }
  BaseMesh* GetTopMesh() const { return m_pTopMesh.Get(); }
  BaseSound* GetFireSound() const { return m_pFireSound.Get(); }

  // ---- Fields (snapshot order) -------------------------------------------
  uint32_t m_uState = kStateInactive;
  uint32_t m_uPlacementTime = 0;
  uint32_t m_uAlertEndTime = 0;
  float m_fBarrelAngle = 0.0f;
  float m_fGoalAngle = 0.0f;
  int32_t m_iTarget = -1;
  int32_t m_iAlliedGroup = -1;
  XVector3 m_vMuzzle = {0.0f, 0.0f, 0.0f};
  int32_t m_iAmmo = 0;
  uint32_t m_uAmmoTurn = 0;
  int32_t m_iActivityHandle = -1;
  uint32_t m_uGunFlags = 0;

 private:
  void ChangeState(uint32_t state);
  void ObtainActivityHandle();
  void RemoveActivityHandle();
  // Turns the barrel by at most the step towards the goal within the
  // limits; true when it reached the goal (snapped), and bHitLimit when it
  // stopped at a limit instead.
  bool TurnTowardsGoal(float step, bool& bHitLimit, int32_t& direction);
  bool HasLineOfFire();
  Plob* TargetPlob() const;
  void StopActiveAnim();
  void ReturnGoal();
  static uint32_t CurrentTurn();
  static bool RayClear(const XVector3& from, const XVector3& to, const Plob* pSkip, uint32_t mask);

  ZymPtr<BaseMesh> m_pBaseMesh;
  ZymPtr<BaseMesh> m_pTopMesh;
  ZymPtr<BaseSound> m_pBeepSound;
  ZymPtr<BaseSound> m_pFireSound;
  ZymPtr<BaseSound> m_pPlaceSound;
  ZymPtr<BaseSound> m_pServoSound;
  int32_t m_iActiveAnim = -1;
  XVector3 m_vAimOffset = {0.0f, 2.5f, 0.0f};
  uint32_t m_uColour = kGrey;
};
