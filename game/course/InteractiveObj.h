// InteractiveObj: the base of the course machinery that catches the golf
// ball in flight and sends it on (general objects, cable cars, teleports,
// warps and cannons). A physics body with an animated mesh, an optional
// particle effect, a "PaperArrow" marker over its mouth, an enter point with
// a capture radius and an exit point (the mesh's "Enter" and "Exit"
// locators), up to 16 waypoints with a timed, wobbling movement between two
// points, and five sounds from the object manager's table. It owns what the
// kinds share: the capture test of each step, the hand-over of the ball
// between the object and golf play (camera, HUD, shot events, the three
// scoring notifications of a turn), the release, the ejection velocity, the
// collision sound and the snapshot. Each kind's own sequence lives in its
// LogicUpdate, Activate(Round*) and Deactivate overrides; the object
// manager creates every object from the hole's placements.
//
// Snapshot record (613 bytes, little-endian): the 476-byte object block
// (resource, particle and game event names each as one 32-bit word written
// 0 and never read back, the five sounds as bank and number, start and end
// positions, current time, timer deadline, activity handle, scale, enter
// point, capture radius, exit point, entry velocity, move speed and
// amplitude, the flipped byte and three zero bytes, the collision box, exit
// speed, eject type and delay, exit angle, the movement (start, target,
// delta, wobble axis, duration, wobble cycles, start time), the last mesh
// position, orientation and scale, waypoint count, initial waypoint, the
// 16 waypoints, the flags and the next collision-sound time); then
// CollidableEntity's 137 bytes. A kind writes its own words first, then
// this record. The held round is not recorded: a restore finds it again by
// the golf ball's own held flag.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "Xrm/IXResourceInstance.h"
#include "physics/CollidableEntity.h"

ZYM_DECLARE_CLASS(InteractiveObj);

class BaseMesh;
class BaseParticleEffect;
class BaseSound;
class Round;

class InteractiveObj : public CollidableEntity {
  ZYM_CLASS_EX(InteractiveObj, XEntityClass);

 public:
  // What GetType answers (not the course data's object types).
  enum eInteractiveObjType : uint32_t {
    kType_Plain = 0,
    kType_Cannon = 1,
    kType_Teleport = 2,
    kType_Transport = 3,
    kType_Last = kType_Transport
  };
  // The five sounds, in record order.
  enum eSound : uint32_t {
    kSound_Activate = 0,
    kSound_Action,
    kSound_Input,
    kSound_Deactivate,
    kSound_Collision,
    kNumSounds
  };
  // A sound by bank and number; both all bits set for none.
  struct SoundRef {
    uint32_t m_uBank = 0xFFFFFFFFu;
    uint32_t m_uSound = 0xFFFFFFFFu;
    bool IsSet() const { return m_uBank != 0xFFFFFFFFu && m_uSound != 0xFFFFFFFFu; }
  };

  // m_uFlags.
  static constexpr uint32_t kFlag_Active = 0x1;
  static constexpr uint32_t kFlag_MeshMoved = 0x2;
  static constexpr uint32_t kKnownFlags = kFlag_Active | kFlag_MeshMoved;
  // "None" in a clip id, sound number or activity handle.
  static constexpr uint32_t kNone = 0xFFFFFFFFu;
  static constexpr uint32_t kMaxWaypoints = 16;
  // The object block and the whole record.
  static constexpr uint32_t kBlockSize = 476;
  static constexpr uint32_t kDataSize = kBlockSize + CollidableEntity::kRecordSize + 1;
  // The activity a busy object registers, and its name.
  static constexpr uint32_t kActivityKind = 3;
  static constexpr const char* kActivityName = "InteractiveObject";
  // The collision volume: its class, the classes it ignores and those it
  // meets.
  static constexpr uint32_t kCollisionClass = 0x100000;
  static constexpr uint32_t kMaskOff = 0x3FF9FFF;
  static constexpr uint32_t kMaskOn = 1;
  // Forced locator refreshes after a restore.
  static constexpr uint32_t kRestoreRefreshSteps = 10;
  // The slowest ball an object lets out.
  static constexpr float kMinExitSpeed = 5.0f;
  // Degrees to radians as the exit angle is converted.
  static constexpr float kDegToRad = 0.017453292f;
  // Where an object waits until the manager places it.
  static constexpr float kParkedXY = -999.0f;
  // The arrow floats this many capture radii above the enter point.
  static constexpr float kArrowHeight = 1.4f;
  static constexpr float kArrowScale = 3.0f;
  // The path dot a simulated ball leaves at a capture.
  static constexpr float kSimulatedDotSize = 1.5f;
  // The collision sound waits at least this long, plus a logic draw below
  // the spread.
  static constexpr uint32_t kCollisionSoundGap = 100;
  static constexpr uint32_t kCollisionSoundSpread = 400;
  // Scoring notifications a turn's captures push (the first three).
  static constexpr uint32_t kScoredCapturesPerTurn = 3;

  // Class-wide names.
  static const char* const ms_sEnterLocatorName;     // "Enter"
  static const char* const ms_sExitLocatorName;      // "Exit"
  static const char* const ms_sActivateAnimName;     // "Activate"
  static const char* const ms_sIdleAnimName;         // "Idle"
  static const char* const ms_sIdleLoopAnimName;     // "IdleLoop"
  static const char* const ms_sArrowResourceName;    // "PaperArrow"
  static const char* const ms_sArrowAnimName;        // "PlayArrow"
  static const char* const ms_sLocatorResourceName;  // "Null"

  InteractiveObj();
  ~InteractiveObj() override;

  // ---- Task operations -------------------------------------------------
  // The body's step, the idle clip, the locator refresh and the capture
  // test; returns 16. Kinds call it first.
  int32_t LogicUpdate(uint32_t time) override;
  // The mesh instance follows the object; the arrow hangs over the enter
  // point while the object is idle.
  int32_t GraphicUpdate(uint32_t time) override;
  // The body's start, the mesh, the effect, the arrow, the action and input
  // sounds, the collision box, every field reset, parked at (-999, -999) at
  // rest, and the two locators. The manager has set the names, sounds,
  // collision box and end position before.
  void Initialize() override;
  // The body's clean-up.
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // Refuses (fails the reader) unknown flag bits, a flipped byte other than
  // 0 or 1 or non-zero padding, a waypoint count above 16, an initial
  // waypoint not below a non-zero count, an activity handle of 0 and values
  // that are not finite. The three names are left as they are.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  // The next 10 steps refresh the locators. An active object takes the
  // golf ball again when the ball is marked as held; an active object
  // whose ball is not held holds nothing (a log line says so).
  void PostRestoreSnapshot() override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override { return kDataSize; }
  // Something real bumps the object: its collision sound, at most once per
  // 100 to 499 ms.
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;

  // ---- Kind operations ---------------------------------------------------
  // The task's Activate stays reachable beside the capture.
  using CollidableEntity::Activate;
  virtual uint32_t GetType() { return kType_Plain; }
  // Only a cannon powering up answers true.
  virtual bool IsPoweringUp() { return false; }
  // Capture of the round (see the source for the order of the steps).
  virtual void Activate(Round* pRound);
  // Release: the held round is shown, resumed and let go where its kind
  // put it; the kind places and launches it before.
  virtual void Deactivate();

  // ---- Set-up (the manager, before and after Initialize) -----------------
  void SetNames(const XString& resource, const XString& particle, const XString& gameEvent);
  void SetSound(eSound which, uint32_t bank, uint32_t sound);
  const SoundRef& GetSound(eSound which) const;
  // The collision box: half extents and the centre's offset.
  void SetCollisionAttributes(float halfWidth, float halfHeight, XVector3 offset);
  void SetEndPosition(const XVector3& position) { m_vEndPosition = position; }
  void SetStartPosition(const XVector3& position) { m_vStartPosition = position; }
  void SetCaptureRadius(float radius) { m_fCaptureRadius = radius; }
  void SetEjectType(uint32_t type) { m_uEjectType = type; }
  void SetEjectDelay(uint32_t ms) { m_uEjectDelay = ms; }
  void SetMoveSpeed(float speed) { m_fMoveSpeed = speed; }
  void SetMoveAmplitude(float amplitude) { m_fMoveAmplitude = amplitude; }
  void SetFlipped(bool bFlipped) { m_bFlipped = bFlipped; }
  void SetExitSpeed(float speed) { m_fExitSpeed = speed; }
  // Degrees, counter-clockwise from +x.
  void SetExitAngle(float degrees) { m_fExitAngle = degrees; }
  void SetScale(float scale) { m_fScale = scale; }
  // Appends a waypoint; ignored when 16 are stored.
  void AddWaypoint(XVector3 point);
  void SetInitialWaypointIndex(uint32_t index) { m_uInitialWaypoint = index; }
  // The waypoint, or (0, 0, 0) outside the count.
  XVector3 GetWaypoint(uint32_t index) const;
  // Set by the manager around a simulated step.
  void SetSimulating(bool bSimulating) { m_bSimulating = bSimulating; }

  // ---- Timed movement ----------------------------------------------------
  // A movement from one point to another at the move speed (target z is
  // the start's), wobbling across by the move amplitude through
  // 1 + distance / 100 full waves. Without a positive, finite move speed or
  // with two points that coincide the movement stays at its start point
  // (duration 0, no wobble).
  void SetMoveTarget(uint32_t now, XVector3 from, XVector3 to);
  XVector3 GetMovePosition(uint32_t now) const;
  bool ReachedMoveTarget(uint32_t now) const;
  // Whether the placement gives a movement: a positive, finite move speed
  // and at least two distinct waypoints.
  bool HasValidMovement() const;

  // ---- Timer -------------------------------------------------------------
  uint32_t GetCurrentTime() const { return m_uCurrentTime; }
  // Deadline = current time + ms.
  void SetTimer(uint32_t ms) { m_uTimerDeadline = m_uCurrentTime + ms; }
  bool HasTimerElapsed() const { return m_uCurrentTime >= m_uTimerDeadline; }

  // ---- Clips, sounds, activity, effect -----------------------------------
  // Plays the clip (not none) on the mesh at rate 1.0; the handle is not
  // written.
  void PlayAnimation(uint32_t clip, uint32_t& handle, bool bLooping);
  bool IsActivateAnimationPlaying() const;
  bool IsIdleAnimationPlaying() const;
  // Plays one of the five sounds when it is set.
  void PlayTableSound(eSound which);
  // Registers "InteractiveObject" (kind 3) on the object's trackable unless
  // it is a cable car or already registered.
  void ObtainActivityHandle();
  // Unregisters a held handle; the handle becomes none.
  void RemoveActivityHandle();
  bool HasActivityHandle() const { return m_uActivityHandle != kNone; }
  // Restarts the effect's emitters at the position, turned by the angle.
  void SpawnParticleEffect(XVector3 position, float angle);
  // The ejection velocity from the entry speed, exit speed, eject type and
  // exit angle, never slower than 5.
  XVector3 GetExitVelocity() const;

  // ---- Queries -----------------------------------------------------------
  bool IsActive() const { return (m_uFlags & kFlag_Active) != 0; }
  bool IsSimulating() const { return m_bSimulating; }
  bool IsFlipped() const { return m_bFlipped; }
  uint32_t GetFlags() const { return m_uFlags; }
  Round* GetHeldRound() const { return m_pHeldRound; }
  BaseMesh* GetMesh() const { return m_pMesh.Get(); }
  BaseParticleEffect* GetEffect() const { return m_pEffect.Get(); }
  BaseMesh* GetArrow() const { return m_pArrow.Get(); }
  BaseSound* GetActionSoundObject() const { return m_pActionSound.Get(); }
  BaseSound* GetInputSoundObject() const { return m_pInputSound.Get(); }
  const XString& GetResourceName() const { return m_sResourceName; }
  const XString& GetParticleName() const { return m_sParticleName; }
  const XString& GetGameEventName() const { return m_sGameEventName; }
  const XVector3& GetStartPosition() const { return m_vStartPosition; }
  const XVector3& GetEndPosition() const { return m_vEndPosition; }
  const XVector3& GetEnterPoint() const { return m_vEnterPoint; }
  const XVector3& GetExitPoint() const { return m_vExitPoint; }
  const XVector3& GetEntryVelocity() const { return m_vEntryVelocity; }
  float GetCaptureRadius() const { return m_fCaptureRadius; }
  float GetExitSpeed() const { return m_fExitSpeed; }
  float GetExitAngle() const { return m_fExitAngle; }
  uint32_t GetEjectType() const { return m_uEjectType; }
  uint32_t GetEjectDelay() const { return m_uEjectDelay; }
  float GetMoveSpeed() const { return m_fMoveSpeed; }
  float GetMoveAmplitude() const { return m_fMoveAmplitude; }
  float GetMoveDuration() const { return m_fMoveDuration; }
  uint32_t GetWobbleCycles() const { return m_uWobbleCycles; }
  const XVector3& GetWobbleAxis() const { return m_vWobbleAxis; }
  float GetScale() const { return m_fScale; }
  float GetHalfWidth() const { return m_fHalfWidth; }
  float GetHalfHeight() const { return m_fHalfHeight; }
  const XVector3& GetCollisionOffset() const { return m_vCollisionOffset; }
  uint32_t GetWaypointCount() const { return m_uWaypointCount; }
  uint32_t GetInitialWaypointIndex() const { return m_uInitialWaypoint; }
  uint32_t GetActivityHandle() const { return m_uActivityHandle; }
  uint32_t GetTimerDeadline() const { return m_uTimerDeadline; }
  uint32_t GetNextCollisionSoundTime() const { return m_uNextCollisionSoundTime; }
  uint32_t GetRefreshSteps() const { return m_uRefreshSteps; }
  uint32_t GetActivateClip() const { return m_uActivateClip; }
  uint32_t GetIdleClip() const { return m_uIdleClip; }
  IXResourceInstance* GetEnterLocator() const { return m_pEnterLocator.Get(); }
  IXResourceInstance* GetExitLocator() const { return m_pExitLocator.Get(); }

 protected:
  // Takes the round: the held round, its velocity as the entry velocity,
  // hidden, suspended, trails stopped, marked as held by an object.
  void HoldRound(Round* pRound);
  // Gives the held round back to play: shown, resumed, the held mark
  // cleared; no round is held afterwards and the entry velocity is zero.
  void ReleaseRound();
  // Lets go of the held round without changing it (a teleport handing it
  // to its partner).
  void DropHeldRound() { m_pHeldRound = nullptr; }
  void SetActiveFlag(bool bActive);
  // After a restore: an active object holds the golf ball again when the
  // ball is marked as held, else nothing (with a log line). PostRestoreSnapshot
  // calls it; a kind that replaces PostRestoreSnapshot calls it itself.
  void RecoverHeldRound();

  // ---- Fields (declaration order; the block's fields are recorded) -------
  ZymPtr<BaseMesh> m_pMesh;
  ZymPtr<BaseParticleEffect> m_pEffect;
  Round* m_pHeldRound = nullptr;
  ZymPtr<BaseSound> m_pActionSound;
  ZymPtr<BaseSound> m_pInputSound;
  XString m_sResourceName;
  XString m_sParticleName;
  XString m_sGameEventName;
  SoundRef m_Sounds[kNumSounds];
  XVector3 m_vStartPosition = {0.0f, 0.0f, 0.0f};
  XVector3 m_vEndPosition = {0.0f, 0.0f, 0.0f};
  uint32_t m_uCurrentTime = 0;
  uint32_t m_uTimerDeadline = 0;
  uint32_t m_uActivityHandle = kNone;
  float m_fScale = 1.0f;
  XVector3 m_vEnterPoint = {0.0f, 0.0f, 0.0f};
  float m_fCaptureRadius = 16.0f;
  XVector3 m_vExitPoint = {0.0f, 0.0f, 0.0f};
  XVector3 m_vEntryVelocity = {0.0f, 0.0f, 0.0f};
  float m_fMoveSpeed = 0.0f;
  float m_fMoveAmplitude = 0.0f;
  bool m_bFlipped = false;
  float m_fHalfWidth = 2.0f;
  float m_fHalfHeight = 2.0f;
  XVector3 m_vCollisionOffset = {0.0f, 1.0f, 0.0f};
  float m_fExitSpeed = 1.0f;
  uint32_t m_uEjectType = 1;
  uint32_t m_uEjectDelay = 0;
  float m_fExitAngle = 0.0f;
  XVector3 m_vMoveStart = {0.0f, 0.0f, 0.0f};
  XVector3 m_vMoveTarget = {0.0f, 0.0f, 0.0f};
  XVector3 m_vMoveDelta = {0.0f, 0.0f, 0.0f};
  XVector3 m_vWobbleAxis = {0.0f, 0.0f, 0.0f};
  float m_fMoveDuration = 0.0f;
  uint32_t m_uWobbleCycles = 0;
  uint32_t m_uMoveStartTime = 0;
  XVector3 m_vLastMeshPosition = {0.0f, 0.0f, 0.0f};
  XVector3 m_vLastMeshOrientation = {0.0f, 0.0f, 0.0f};
  float m_fLastScale = 0.0f;
  uint32_t m_uWaypointCount = 0;
  uint32_t m_uInitialWaypoint = 0;
  XVector3 m_Waypoints[kMaxWaypoints] = {};
  uint32_t m_uFlags = 0;
  uint32_t m_uNextCollisionSoundTime = 0;
  uint32_t m_uActivateClip = kNone;
  uint32_t m_uIdleClip = kNone;
  ZymPtr<BaseMesh> m_pArrow;
  ZymPtr<IXResourceInstance> m_pEnterLocator;
  ZymPtr<IXResourceInstance> m_pExitLocator;
  bool m_bSimulating = false;
  uint32_t m_uRefreshSteps = 0;

 private:
  // Puts the capture test of a step into effect for the golf ball.
  void TestCapture(uint32_t now);
  // The enter and exit points from the locators.
  void RefreshLocators();
  // Creates one "Null" node hung on a locator of the mesh instance.
  ZymPtr<IXResourceInstance> CreateLocator(const char* pLocator);
};
