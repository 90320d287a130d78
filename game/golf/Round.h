// Round: the base of everything that is fired (the golf ball, the golf
// mine, every battle round). A physics body that the weapon manager creates
// once per game and reuses: ResetRound arms it for a flight, each logic step
// runs the fuse, the lifetime, the fall out of the world, the water entry,
// the fuse countdown digits and the trails, and DeactivateRound ends the
// flight with a shot result and parks the body at (-999, -999). A round can
// explode from its weapon record, shows up to thirteen trail effects and the
// spinning aftertouch indicator, and turns its mesh along its flight.
//
// A simulation copy (flag kSimulation) flies the same physics but shows,
// plays and registers nothing; its explosions only weigh damage and push
// into the shot planner's record, and its end is reported there.
//
// Snapshot block (193 bytes, little-endian): launch position, flight
// distance squared, fuse time, last update time, lifetime end, explosion
// mesh end, activity id, leave count (a whole word), shot result, both
// indicator spins, the round flags; then CollidableEntity's block.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "golf/WeaponData.h"
#include "physics/CollidableEntity.h"

ZYM_DECLARE_CLASS(Round);

class BaseMesh;
class BaseParticleEffect;
class BaseSound;
class IXResourceInstance;
struct ExplosionData;
struct SimulationData;

class Round : public CollidableEntity {
  ZYM_CLASS_EX(Round, XEntityClass);

 public:
  // m_uRoundFlags.
  static constexpr uint32_t kInFlight = 0x1;
  static constexpr uint32_t kSubRound = 0x2;
  static constexpr uint32_t kMeshShown = 0x4;
  static constexpr uint32_t kEffectRunning = 0x8;
  static constexpr uint32_t kIgnoreFirer = 0x10;
  static constexpr uint32_t kSimulation = 0x20;
  static constexpr uint32_t kSimulationEnded = 0x40;
  static constexpr uint32_t kShowFuse = 0x80;
  static constexpr uint32_t kInWater = 0x100;
  static constexpr uint32_t kInCourseObject = 0x400;

  // Why a flight ended.
  enum eShotResult : int32_t {
    kResultNone = 0,
    kResultAtRest = 1,
    kResultHoled = 2,
    kResultDetonated = 3,
    kResultWater = 4,
    kResultEatenBySheep = 5,
    kResultCourseObject = 6,
    kResultOutOfBounds = 7,
    kResultReplaced = 8,
    kResultCreatureInReach = 9,
    kResultFuse = 11,
    kResultLifetime = 12,
    kResultImpact = 13,
    kResultSimAborted = 14,
    kResultSimClean = 15,
    kResultSimDataLost = 16,
    kResultSimFirstBounce = 17,
    kResultBattleEnded = 18,
  };

  enum TrailEffectEnum : uint32_t {
    kTrailFast1 = 0,
    kTrailFast2,
    kTrailGood,
    kTrailFluff,
    kTrailOverDriven,
    kTrailBazooka,
    kTrailSuper,
    kTrailBlastShot,
    kTrailHeavyBall,
    kTrailReverseGravityPull,
    kTrailReverseGravityPush,
    kTrailRubberBall,
    kTrailWatch,
    kNumTrails
  };

  // One trail slot.
  struct Trail {
    ZymPtr<BaseParticleEffect> m_pEffect;
    uint8_t m_bActive = 0;
    uint8_t m_bWaiting = 0;
    uint32_t m_uStopTime = 0;
    // 0 at the round, 1 and 2 two units to either side of the flight.
    uint32_t m_uPlacement = 0;
    float m_fMinSpeedSq = 1.0f;
  };

  static constexpr uint32_t kRecordSize = 56;
  static constexpr uint32_t kCollisionMask = 0x3FF9FFB;
  static constexpr uint32_t kLifetime = 30000;
  static constexpr float kParkedAt = -999.0f;
  static constexpr float kFallLimit = -100.0f;
  // The weapon ids whose rounds never suspend themselves after a flight.
  static constexpr int32_t kMineWeapon = 15;
  static constexpr int32_t kTotemWeapon = 26;
  static constexpr int32_t kElectromagnetWeapon = 37;
  // The effect names, placements and minimum speeds squared of the slots.
  static const char* const kTrailNames[kNumTrails];
  static const uint32_t kTrailPlacements[kNumTrails];
  static const float kTrailMinSpeedsSq[kNumTrails];

  Round();
  ~Round() override;

  // ---- Task operations -------------------------------------------------
  // One flight step (the body's step first); returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  // 6.
  int32_t GetUpdateType() override;
  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) override;
  void PostRestoreSnapshot() override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  // 193.
  uint32_t GetDataSize() override;
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;

  // ---- Flight ------------------------------------------------------------
  // Arms the round at the start point for a flight beginning at time;
  // bIgnore: pass through the firing creature until the round has left it;
  // bSub: fly as a sub-round. The weapon record must be bound.
  virtual void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub);
  // Ends the flight with the result.
  virtual void DeactivateRound(eShotResult result);
  // The splash of entering the water.
  virtual void HitWater();
  virtual void CheckSimluationWontCrash();
  // True for a simulation copy with its record attached.
  virtual bool CheckSimluationDataExists();
  // One simulated step; true when finished (always, here).
  virtual bool RunSimulation(uint32_t time);
  virtual void SetRandSeed(uint32_t seed);
  virtual void CreateMovementActivity();
  virtual uint32_t GetNumBounces();
  // The fuse ran out: the fuse time becomes 0.
  virtual void TimerExpired(uint32_t time);
  // The explosion with its mesh and the spectators' reaction.
  virtual void Explode();
  // The explosion arithmetic alone.
  virtual void Explode_NoGfx();
  // The explosion mesh, with the explosion sound when bPlaySound.
  virtual void ShowExplosion(bool bPlaySound);

  void SetSimulationData(SimulationData* pData, const char* pLabel);
  void SimulationDataResetCheck();
  void AbortSimulation();
  void AddToActivityMan();
  void RemoveFromActivityMan();
  int32_t GetActivityId() const { return m_iActivityId; }
  // Skips over the water when the round comes in flat enough.
  void SkimWater();
  // Weighs the explosion against the bodies in reach into the simulation
  // record.
  void SimulateExplosion(ExplosionData* pData);
  void SetVisibility(bool bVisible);
  // Fills the explosion record from the damage block in use.
  void FillExplosionData(ExplosionData& data) const;

  // ---- Trails, indicator and orientation --------------------------------
  void StartTrailEffect(TrailEffectEnum index, bool bExclusive, uint32_t delay);
  void StopTrailEffect(TrailEffectEnum index, uint32_t delay, bool bKeepWaiting);
  void StopAllTrailEffects(uint32_t delay);
  void UpdateTrails(uint32_t now);
  // The aftertouch's elapsed time and quadrant count give the indicator's
  // target spin.
  void SetTrailsRotationSpeed(uint32_t elapsed, int32_t quadrants);
  void UpdateRoundOrientation();

  // ---- Queries -------------------------------------------------------------
  bool IsInFlight() const { return (m_uRoundFlags & kInFlight) != 0; }
  bool IsSimulation() const { return (m_uRoundFlags & kSimulation) != 0; }
  WeaponData* GetWeaponData() const { return m_pWeaponData; }
  // The record's id, -1 without a record.
  int32_t GetWeaponId() const;
  const Trail& GetTrail(uint32_t index) const { return m_Trails[index < kNumTrails ? index : 0]; }
  SimulationData* GetSimulationData() const { return m_pSimData; }
  IXResourceInstance* GetAfterTouchIcon() const { return m_pAfterTouchIcon.Get(); }

  // ---- Fields ------------------------------------------------------------
  WeaponData* m_pWeaponData = nullptr;
  SimulationData* m_pSimData = nullptr;
  const char* m_pSimLabel = nullptr;
  const char* m_pSimAttachLabel = nullptr;
  ZymPtr<BaseMesh> m_RoundMesh;
  ZymPtr<BaseMesh> m_SubRoundMesh;
  ZymPtr<BaseMesh> m_ExplosionMesh;
  ZymPtr<BaseParticleEffect> m_pEffect;
  ZymPtr<IXResourceInstance> m_pAfterTouchIcon;
  Trail m_Trails[kNumTrails];
  ZymPtr<BaseSound> m_pFlightSound;
  uint8_t m_bNoExplosionSound = 0;
  XVector3 m_vLaunchPosition = {0.0f, 0.0f, 0.0f};
  float m_fFlightDistanceSq = 0.0f;
  uint32_t m_uFuseTime = 0;
  uint32_t m_uLastUpdateTime = 0;
  uint32_t m_uLifetimeEnd = 0;
  uint32_t m_uExplosionMeshEnd = 0;
  int32_t m_iActivityId = -1;
  uint8_t m_uLeaveCount = 0;
  eShotResult m_eShotResult = kResultNone;
  float m_fTrailRotation = 0.0f;
  float m_fTrailRotationTarget = 0.0f;
  uint32_t m_uRoundFlags = 0;

  // The shown mesh: the sub-round mesh for a sub-round.
  BaseMesh* ShownMesh() const;

 protected:
  // The damage block in use: the sub-round one for a sub-round.
  const WeaponData::DamageData_t& DamageBlock() const;
  // Whether the collision manager holds the round's volume; the volume is
  // made active or inactive only then.
  bool HasVolume() const;
  void SetVolumeActive(bool bActive);
  // Slot i stops at once.
  void StopTrailNow(uint32_t i);
  // Where slot i's effect goes; false when the round does not move.
  bool TrailPoint(uint32_t i, XVector3& point) const;
  // The aftertouch indicator's step.
  void UpdateAfterTouchIcon(uint32_t now);
  void HideAfterTouchIcon();
  // The landing report of a simulation copy.
  void ReportLanding(eShotResult result);
  // A new child task of the class, initialised and hung under the round.
  ZymPtr<BaseMesh> MakeMesh();
  ZymPtr<BaseParticleEffect> MakeEffect();
};
