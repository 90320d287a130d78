// OldWomanHazard: an old lady walking to and fro inside her range on a golf
// hole. When the golf ball comes within her zone she winds up, walks up to
// it and swats it away along the hazard's direction with the hazard's
// strength, at most once a turn; a ball that hits her at speed 12 or more
// stuns her first (she winds up once the stun is over). From the start of a
// wind-up or a stun until she is idle again she holds the turn (the
// "Hazard" activity) and the game camera zooms in.
//
// Snapshot record (225 bytes, little-endian): next action time, current
// time, hit re-arm time, the recently-hit byte and three zero bytes, state,
// strikes left; then the hazard block and the body's record.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "course/Hazard.h"

ZYM_DECLARE_CLASS(OldWomanHazard);

class BaseMesh;
class BaseParticleEffect;
class BaseSound;
class Round;

class OldWomanHazard : public Hazard {
  ZYM_CLASS_EX(OldWomanHazard, XEntityClass);

 public:
  enum eState : int32_t { kIdle = 1, kWalking = 2, kStunned = 4, kWindingUp = 8, kStriking = 16 };
  static constexpr uint32_t kOwnDataSize = 24;
  static constexpr uint32_t kDataSize = kOwnDataSize + Hazard::kDataSize;
  // The box: offset up from her feet, half-sizes, class, the classes it
  // never meets and those it meets (rounds and mine rounds).
  static constexpr float kBoxOffsetY = 9.75f;
  static constexpr float kHalfWidth = 5.8f;
  static constexpr float kHalfHeight = 8.75f;
  static constexpr uint32_t kCollisionClass = 0x200000;
  static constexpr uint32_t kMaskOff = 0x3FF9FFF;
  static constexpr uint32_t kMaskOn = 132;
  static constexpr uint32_t kRoundClass = 4;
  static constexpr uint32_t kMineRoundClass = 128;
  static constexpr float kScale = 5.0f;
  static constexpr float kRestitution = 0.1f;
  // Walking speed (units a step) and the ground probes.
  static constexpr float kWalkStep = 0.128f;
  static constexpr float kGroundHalfWidth = 5.8f;
  static constexpr float kGroundHeight = 18.5f;
  // Reach: she strikes a ball within this horizontally, and within this
  // vertically unless it has (nearly) stopped.
  static constexpr float kStrikeReachX = 15.0f;
  static constexpr float kStrikeReachY = 10.0f;
  static constexpr float kStuckSpeed = 0.5f;
  // A ball at least this fast stuns her.
  static constexpr float kStunSpeed = 12.0f;
  // Delays (ms): between accepted ball hits, a stun, the rest after a strike.
  static constexpr uint32_t kHitReArm = 500;
  static constexpr uint32_t kStunTime = 1000;
  static constexpr uint32_t kRestTime = 1000;
  // The thwack picture: 50 above her, 15 times its size, turned -60 degrees
  // about z when she faces left.
  static constexpr float kThwackHeight = 50.0f;
  static constexpr float kThwackScale = 15.0f;
  static constexpr float kThwackTurn = -1.0471976f;
  // Sounds: "Sheep_Impact_1", "OldLady_Swing" and "OldLady_Vox_01" to
  // "_03" of the golf-game bank; "Scream_1" of the game bank.
  static constexpr uint32_t kSoundImpact = 59;
  static constexpr uint32_t kSoundSwing = 93;
  static constexpr uint32_t kSoundVox = 94;
  static constexpr uint32_t kSoundScream = 74;
  // "OCTOGENARIAN" in the Steam layer's numbering.
  static constexpr uint32_t kAchOctogenarian = 22;

  OldWomanHazard();
  ~OldWomanHazard() override;

  // ---- Task operations -------------------------------------------------
  // The hazard's step, the re-arm, her state, then she is stopped and
  // stood on the ground; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The hazard's start, mesh "OldLady" and its clips, the hit effect, the
  // thwack mesh, the sounds and the box; idle, facing left, no strike.
  void Initialize() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // A state that is none of hers, a recently-hit byte other than 0 or 1,
  // non-zero padding or strikes left other than 0 or 1 fail the reader.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  // The thwack mesh comes back hidden.
  void PostRestoreSnapshot() override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override { return kDataSize; }
  // A round (not simulated) hitting her: accepted once every 500 ms; a
  // fast one stuns her.
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;

  // ---- Hazard hooks --------------------------------------------------------
  // The walk test is always safe; otherwise safe farther than the total
  // range from her home.
  bool IsRoundSafeHere(XVector3 point, bool bWalkTest) override;
  // One strike for the new turn.
  void TurnStarted() override;

  // ---- The old woman ---------------------------------------------------------
  // The recoil, her sounds and hit effect; stunned for a second.
  void SetStunnedByRuvaRound();
  // The swat: the round stopped and pushed along the strike direction with
  // the strength; the box off until the strike ends; "OCTOGENARIAN".
  void SetStrikeRuvaRound(Round* pRound);
  // The unit direction of a strike: the hazard's direction ((1, 0, 0) when
  // it has none) with x negated while she faces left.
  XVector3 StrikeDirection() const;

  int32_t GetState() const { return m_iState; }
  int32_t GetStrikesLeft() const { return m_iStrikesLeft; }
  BaseMesh* GetThwackMesh() const { return m_pThwackMesh.Get(); }
  BaseParticleEffect* GetHitEffect() const { return m_pHitEffect.Get(); }

  // ---- Fields (snapshot order) -------------------------------------------
  uint32_t m_uNextActionTime = 0;
  uint32_t m_uCurrentTime = 0;
  uint32_t m_uHitReArmTime = 0;
  uint8_t m_bRecentlyHit = 0;
  int32_t m_iState = kIdle;
  int32_t m_iStrikesLeft = 0;

 private:
  void PlayClip(int32_t clip, float speed, bool bLoop);
  void StopClip();
  bool MeshIdle() const;
  // The wind-up begins: its clip looped, the turn held, the camera in.
  void StartWindUp();
  // Back to idle from a wind-up or a strike.
  void EndAction(uint32_t restTime);
  static void ZoomCamera(uint32_t level);

  int32_t m_iWalkAnim = -1;
  int32_t m_iWindUpAnim = -1;
  int32_t m_iHitAnim = -1;
  int32_t m_iRecoilAnim = -1;
  int32_t m_iIdleAnim = -1;
  ZymPtr<BaseParticleEffect> m_pHitEffect;
  ZymPtr<BaseMesh> m_pThwackMesh;
  ZymPtr<BaseSound> m_pImpactSound;
  ZymPtr<BaseSound> m_pScreamSound;
  ZymPtr<BaseSound> m_pSwingSound;
};
