// Hazard: the base of every per-hole hazard of a golf course (spectators,
// sheep, magnets, mines, pickups, old women, skill-shot targets,
// destructibles, the mole transporter). A physics body with one animated
// mesh (a child task of the hazard), one burst effect (a child task of the
// hazards manager), the zone parameters the manager copies from the hole's
// hazard record, and the mechanics the hazard classes share: facing,
// walking to a target x, snapping onto the ground, the "Hazard" activity
// that holds the turn while the hazard is busy, the in-range test against
// the flying golf ball, a standard small explosion and the change flag that
// makes the aiming preview recompute. The hazards manager creates, places
// and drives every hazard; nothing creates a plain Hazard.
//
// Snapshot record (201 bytes, little-endian): activity handle, facing,
// scale, home (3 floats), total range, scan range, strength, direction (3
// floats), timer, the changed byte and three zero bytes, target x,
// skill-shot round (the 64-byte hazard block); then CollidableEntity's 137
// bytes. A subclass writes its own fields first, then this record. The
// changed flag, the move count, the last position, the dot point, the
// near-dots and path-dot flags and the simulating flag are display-side or
// transient and not recorded: the changed byte is always 0, so what the
// aiming preview and the path dots (neither in the snapshot) saw never
// changes the logic bytes.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "physics/CollidableEntity.h"

ZYM_DECLARE_CLASS(Hazard);

class BaseMesh;
class BaseParticleEffect;
class Round;

class Hazard : public CollidableEntity {
  ZYM_CLASS_EX(Hazard, XEntityClass);

 public:
  enum eFacingDirection : uint32_t { kFacingLeft = 0, kFacingRight = 1 };
  enum eExplosionStrength : uint32_t { kExplosionNormal = 0, kExplosionStrong = 1 };

  // The hazard block and the whole record.
  static constexpr uint32_t kBlockSize = 64;
  static constexpr uint32_t kDataSize = kBlockSize + CollidableEntity::kRecordSize + 1;
  // The activity a busy hazard registers.
  static constexpr uint32_t kActivityKind = 3;
  // Moving steps after which the path dots are looked at again.
  static constexpr uint32_t kPathDotMoveSteps = 50;
  // The ground probes reach this far below their height, and ignore these
  // collision classes.
  static constexpr float kGroundProbeExtra = 50.0f;
  static constexpr uint32_t kGroundProbeIgnore = 0x8EE;
  // A random walk prefers its side while the room there is at least this.
  static constexpr float kMinWanderRoom = 8.0f;
  // Degrees to radians, as the record's angle is converted.
  static constexpr float kDegToRad = 0.017453292f;
  // Where a hazard waits until the manager places it.
  static constexpr float kParkedXY = -999.0f;

  Hazard();
  ~Hazard() override;

  // ---- Task operations -------------------------------------------------
  // The body's step, then the path-dot watch of a hazard that tracks them;
  // returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The task's update; the mesh instance takes the position, orientation
  // and uniform scale.
  int32_t GraphicUpdate(uint32_t time) override;
  // Creates the mesh instance in scene 255 (when there is a mesh), turns
  // the collision volume on, wakes the body, then the body's Activate.
  void Activate() override;
  // The body's start, the mesh (child of the hazard) and the effect (child
  // of the hazards manager), every hazard field zeroed, parked at
  // (-999, -999) at rest.
  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // Checks the facing (0 or 1), the changed byte (0 or 1, zero padding) and
  // the activity handle (-1 or a handle the registry could have given); the
  // changed flag is left as it is.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override { return kDataSize; }
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;

  // ---- Hazard hooks ----------------------------------------------------
  // Whether the point is outside the hazard's danger zone (bWalkTest: the
  // computer player asks whether a creature may walk there). The base
  // hazard has no zone: true.
  virtual bool IsRoundSafeHere(XVector3 point, bool bWalkTest);
  // The turn starts or ends. Nothing here.
  virtual void TurnStarted();
  virtual void TurnEnded();
  // Debug drawing. Nothing here.
  virtual void ProcessDebugSprites();

  // ---- Shared mechanics ------------------------------------------------
  // Registers the hazard as a "Hazard" activity (kind 3) following its
  // trackable unless it is registered already.
  void ObtainActivityHandle();
  // Unregisters it when registered; the handle becomes -1.
  void RemoveActivityHandle();
  bool HasActivityHandle() const { return m_iActivityHandle != -1; }
  // Keeps the x and z angles, y angle pi facing right and 0 facing left.
  void SetFacingDirection(eFacingDirection facing);
  eFacingDirection GetFacingDirection() const { return m_eFacing; }
  void SetTargetX(float x) { m_fTargetX = x; }
  float GetTargetX() const { return m_fTargetX; }
  // One walk step of the given length towards the target x: true (and no
  // move) when the target is within the step, else faces it, moves exactly
  // the step and returns false.
  bool MoveToTargetX(float step);
  // A new target inside the wander limits, from two logic random draws.
  void SetRandomTargetX();
  // Stands the hazard on the highest ground the three probes below
  // (x - h, y + t), (x, y + t), (x + h, y + t) find within t + 50; false
  // (no move) when none finds any.
  bool PlaceOnGround(float halfWidth, float height);
  // 0: the zero vector; otherwise the unit vector at the angle in degrees.
  void SetDirection(uint32_t angleDegrees);
  // The changed flag; reading clears it.
  bool HasChanged();
  void SetChanged() { m_bChanged = true; }
  // Whether the real (not simulated) golf ball is in the hazard's zone
  // while the turn is in play or the shot is running; the ball or null
  // through the out-pointer when given.
  bool IsRuvaRoundInRange(Round** ppRound, bool bIgnoreFacing);
  // The standard small explosion on the hazard's behalf (nothing without
  // its effect).
  void Explode(bool bWithSound, eExplosionStrength strength);
  // Reports an object hit for the current creature's team (with the
  // inverse of the flag).
  void HazardTriggered(bool bFlag);
  // Out of play: suspended, no mesh instance, no collisions, at rest.
  void Deactivate();

  // ---- Zone parameters (written by the manager after Initialize) -------
  void SetHome(const XVector3& home) { m_vHome = home; }
  const XVector3& GetHome() const { return m_vHome; }
  void SetTotalRange(float range) { m_fTotalRange = range; }
  float GetTotalRange() const { return m_fTotalRange; }
  void SetScanRange(float range) { m_fScanRange = range; }
  float GetScanRange() const { return m_fScanRange; }
  void SetStrength(float strength) { m_fStrength = strength; }
  float GetStrength() const { return m_fStrength; }
  const XVector3& GetDirection() const { return m_vDirection; }
  void SetTimer(uint32_t timer) { m_uTimer = timer; }
  uint32_t GetTimer() const { return m_uTimer; }
  void SetSkillShotRound(uint32_t round) { m_uSkillShotRound = round; }
  uint32_t GetSkillShotRound() const { return m_uSkillShotRound; }
  void SetSimulating(bool bSimulating) { m_bSimulating = bSimulating; }
  bool IsSimulating() const { return m_bSimulating; }
  void SetScale(float scale) { m_fScale = scale; }
  float GetScale() const { return m_fScale; }
  void SetTracksPathDots(bool bTracks) { m_bTracksPathDots = bTracks; }
  int32_t GetActivityHandle() const { return m_iActivityHandle; }
  uint32_t GetMoveCount() const { return m_uMoveCount; }
  bool IsNearDots() const { return m_bNearDots; }

  BaseMesh* GetMesh() const { return m_pMesh.Get(); }
  BaseParticleEffect* GetEffect() const { return m_pEffect.Get(); }

 protected:
  // The hazard's volume in the collision manager's table, or null without
  // a manager or with an index the table does not hold (a damaged
  // restore); and switching it on or off when there is one.
  CollisionVolume* FindOwnVolume();
  void SetOwnVolumeActive(bool bActive);

  ZymPtr<BaseMesh> m_pMesh;
  ZymPtr<BaseParticleEffect> m_pEffect;
  int32_t m_iActivityHandle = -1;
  eFacingDirection m_eFacing = kFacingLeft;
  float m_fScale = 1.0f;
  XVector3 m_vHome = {0.0f, 0.0f, 0.0f};
  float m_fTotalRange = 0.0f;
  float m_fScanRange = 0.0f;
  float m_fStrength = 0.0f;
  XVector3 m_vDirection = {0.0f, 0.0f, 0.0f};
  uint32_t m_uTimer = 0;
  bool m_bChanged = false;
  float m_fTargetX = 0.0f;
  uint32_t m_uSkillShotRound = 0;
  bool m_bSimulating = false;
  uint32_t m_uMoveCount = 0;
  XVector3 m_vLastPosition = {0.0f, 0.0f, 0.0f};
  XVector3 m_vDotPoint = {0.0f, 0.0f, 0.0f};
  bool m_bNearDots = false;
  bool m_bTracksPathDots = false;
};
