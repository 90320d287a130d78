// MoleTransporterHazard: a mole that pops up at one of up to four surface
// points of the hole (in turn or at random), stays up for 7.5 seconds and
// burrows down again, spending the hazard's timer underground between
// visits. A golf ball that touches it while it is up is stolen: the mole
// carries it underground to its home (the placement position), pops up
// there and throws it out along the hazard's direction ((1, 0, 0) without
// one) with the hazard's strength. It never surfaces within 19 units of
// the current creature, and holds the turn from a steal until the end of
// the following submerge. Its danger zone is 19 units around each surface
// point and its home.
//
// Snapshot record (277 bytes, little-endian): state, step, current time,
// step time, random order, surface point count, next surface point, the
// four points (x, y, z each); then the hazard block and the body's record.
// The stolen ball is not recorded: a restore in the middle of a steal
// takes the golf ball it finds held back.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "course/Hazard.h"

ZYM_DECLARE_CLASS(MoleTransporterHazard);

class BaseParticleEffect;
class BaseSound;
class Round;

class MoleTransporterHazard : public Hazard {
  ZYM_CLASS_EX(MoleTransporterHazard, XEntityClass);

 public:
  enum eState : int32_t { kUnderground = 1, kSurfacing = 2, kUp = 4, kSubmerging = 8, kStealing = 16 };
  static constexpr uint32_t kMaxSurfacePoints = 4;
  static constexpr uint32_t kOwnDataSize = 28 + kMaxSurfacePoints * 12;
  static constexpr uint32_t kDataSize = kOwnDataSize + Hazard::kDataSize;
  // The box: offset up from its feet, half-sizes, class, the classes it
  // never meets and those it meets (land, rounds and mine rounds).
  static constexpr float kBoxOffsetY = 13.5f;
  static constexpr float kHalfWidth = 14.0f;
  static constexpr float kHalfHeight = 13.5f;
  static constexpr uint32_t kCollisionClass = 0x1000000;
  static constexpr uint32_t kMaskOff = 0x3FF9FFF;
  static constexpr uint32_t kMaskOn = 133;
  static constexpr uint32_t kRoundClass = 4;
  static constexpr uint32_t kMineRoundClass = 128;
  static constexpr float kScale = 5.0f;
  static constexpr float kRestitution = 0.5f;
  static constexpr unsigned char kMeshScene = 4;
  // It keeps this far (and its danger zone reaches this far) from a point.
  static constexpr float kKeepAway = 19.0f;
  // Times (ms): the surfacing wait, the time up, the steps of a steal.
  static constexpr uint32_t kSurfaceDelay = 1000;
  static constexpr uint32_t kUpTime = 7500;
  static constexpr uint32_t kStealPause = 500;
  static constexpr uint32_t kStealCarry = 2000;
  static constexpr uint32_t kStealAppear = 200;
  static constexpr uint32_t kStealRest = 1500;
  // Sounds of the golf-game bank: "Mole_Steal", "Mole_Dig",
  // "Mole_Disappear".
  static constexpr uint32_t kSoundSteal = 90;
  static constexpr uint32_t kSoundDig = 91;
  static constexpr uint32_t kSoundDisappear = 92;
  // "GOING_UNDERGROUND" in the Steam layer's numbering.
  static constexpr uint32_t kAchGoingUnderground = 23;

  MoleTransporterHazard();
  ~MoleTransporterHazard() override;

  // ---- Task operations -------------------------------------------------
  // The hazard's step, then the mole's state and step; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The hazard's start, mesh "Mole" and its clips, the burrow and hide
  // effects, the sounds and the box (off); underground with no points.
  void Initialize() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // A state that is none of the mole's, a step beyond the state's, an
  // order other than 0 or 1, more than four points, a next point beyond
  // the count or a point not finite fail the reader.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  // In the middle of a steal, takes back the golf ball it holds.
  void PostRestoreSnapshot() override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override { return kDataSize; }
  // A round (not simulated) touching the mole while it is up is stolen.
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;

  // ---- Hazard hooks --------------------------------------------------------
  // The walk test is always safe; otherwise unsafe within 19 units of a
  // surface point or the home.
  bool IsRoundSafeHere(XVector3 point, bool bWalkTest) override;

  // ---- The mole --------------------------------------------------------------
  // Appends the point (x, y, 0); false (ignored) once four are held.
  bool AddSurfaceLocation(float x, float y);
  // The next point to surface at (in turn or at random); false without
  // points, with an unknown order, or when the point lies within 19 units
  // of the current creature.
  bool GetNextSurfaceLocation(XVector3& position);
  // Takes the round underground: hidden, trails stopped, suspended; the
  // turn held; "GOING_UNDERGROUND".
  void SetStealRound(Round* pRound);
  // The unit direction the ball is thrown out along.
  XVector3 ThrowDirection() const;
  void SetRandomOrder(bool bRandom) { m_iRandomOrder = bRandom ? 1 : 0; }

  int32_t GetState() const { return m_iState; }
  int32_t GetStep() const { return m_iStep; }
  Round* GetStolenRound() const { return m_pStolenRound.Get(); }
  uint32_t GetSurfacePointCount() const { return (uint32_t)m_iSurfacePointCount; }
  const XVector3& GetSurfacePoint(uint32_t i) const { return m_SurfacePoints[i < kMaxSurfacePoints ? i : 0]; }

  // ---- Fields (snapshot order) -------------------------------------------
  int32_t m_iState = kUnderground;
  int32_t m_iStep = 1;
  uint32_t m_uCurrentTime = 0;
  uint32_t m_uStepTime = 0;
  int32_t m_iRandomOrder = 0;
  int32_t m_iSurfacePointCount = 0;
  int32_t m_iNextSurfacePoint = 0;
  XVector3 m_SurfacePoints[kMaxSurfacePoints] = {};

 private:
  void UpdateUnderground(uint32_t now);
  void UpdateSurfacing(uint32_t now);
  void UpdateUp(uint32_t now);
  void UpdateSubmerging(uint32_t now);
  void UpdateStealRound(uint32_t now);
  void PlayClip(int32_t clip, float speed, bool bLoop);
  bool ClipEnded() const;
  // The box and the physics bit together.
  void SetSolid(bool bSolid);
  void HoldAppearPose();
  void Burrow(BaseParticleEffect* pEffect, BaseSound* pSound);

  int32_t m_iIdleAnim = -1;
  int32_t m_iAppearAnim = -1;
  int32_t m_iDisappearAnim = -1;
  int32_t m_iStealAnim = -1;
  ZymPtr<BaseParticleEffect> m_pBurrowEffect;
  ZymPtr<BaseParticleEffect> m_pHideEffect;
  ZymPtr<BaseSound> m_pStealSound;
  ZymPtr<BaseSound> m_pDigSound;
  ZymPtr<BaseSound> m_pDisappearSound;
  ZymPtr<Round> m_pStolenRound;
};
