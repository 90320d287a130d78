// SheepHazard: the walking animal hazard. A sheep wanders about its home
// spot; when the golf ball (or the golf mine) comes into its range on the
// side it faces, it runs to it and eats it, which ends the shot. Every hard
// hit by the ball or the mine takes one of its lives and strips wool; the
// last one blows it up. A sheep that swallowed a golf mine loses a life when
// it has finished chewing. In skill-shot games sheep are targets, grouped by
// their skill-shot round; the total range around the home is the danger
// zone the computer player keeps its ball out of.
//
// Snapshot record (233 bytes, little-endian): eat end, now, hit cooldown
// end, state; the hit-cooldown byte, the idle-first byte and two zero bytes;
// lives; the hit-this-shot byte and three zero bytes; flags; then the hazard
// block and the body's record.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "course/Hazard.h"

ZYM_DECLARE_CLASS(SheepHazard);

class BaseMesh;
class BaseParticleEffect;
class BaseSound;
class RandomSound;
class Round;

class SheepHazard : public Hazard {
  ZYM_CLASS_EX(SheepHazard, XEntityClass);

 public:
  enum eState : uint32_t { kIdle = 1, kWandering = 2, kChasing = 4, kEating = 8, kExploded = 16 };
  // Flag bits: the eaten round was a golf mine.
  static constexpr uint32_t kFlagAteMine = 0x1;
  static constexpr uint32_t kOwnDataSize = 32;
  static constexpr uint32_t kDataSize = kOwnDataSize + Hazard::kDataSize;
  // The lives of a record whose value is 0.
  static constexpr uint32_t kDefaultLives = 3;
  // The collision volume: 7.5 each side and 6.5 above and below a point 7.3
  // above the position; class 0x10000, meeting the land, the ball and the
  // golf mine.
  static constexpr float kHalfWidth = 7.5f;
  static constexpr float kHalfHeight = 6.5f;
  static constexpr float kVolumeLift = 7.3f;
  static constexpr uint32_t kCollisionClass = 0x10000;
  static constexpr uint32_t kMaskOff = 0x3FF9FFF;
  static constexpr uint32_t kMaskOn = 0x85;
  static constexpr float kScale = 3.5f;
  // The walk step (units per 16 ms step) and the ground probes.
  static constexpr float kWalkStep = 0.16f;
  static constexpr float kGroundHalfWidth = 7.5f;
  static constexpr float kGroundHeight = 13.8f;
  // Wander room above which the sheep paces between the ends of its range.
  static constexpr float kPaceRoom = 10.0f;
  // A ball reached is eaten within this height of the sheep, or when it is
  // slower than this.
  static constexpr float kEatReach = 2.0f;
  static constexpr float kStuckSpeed = 0.5f;
  static constexpr uint32_t kEatTime = 2500;
  // Hits: at most one counted per cooldown; a slower hit takes no life.
  static constexpr uint32_t kHitCooldown = 500;
  static constexpr float kHardHitSpeed = 20.0f;
  // Collision classes of the golf ball and the golf mine.
  static constexpr uint32_t kClassBall = 4;
  static constexpr uint32_t kClassMine = 128;
  // The camera's shake and zoom level indices.
  static constexpr float kShake = 0.4f;
  static constexpr uint32_t kZoomClose = 0;
  static constexpr uint32_t kZoomNormal = 1;
  // Where the chomp, dead and chops meshes show.
  static constexpr float kChompBelow = 12.0f;
  static constexpr float kChompScale = 15.0f;
  static constexpr float kChompSpeed = 1.2f;
  static constexpr float kChopsAbove = 30.0f;
  static constexpr float kChopsScale = 18.0f;
  // The golf-game bank's sounds.
  static constexpr uint32_t kSoundBounce[3] = {59, 60, 61};
  static constexpr uint32_t kSoundBaa[3] = {62, 63, 64};
  static constexpr uint32_t kSoundPanic = 65;
  static constexpr uint32_t kSoundExplode = 66;
  static constexpr uint32_t kSoundArmed = 67;
  static constexpr uint32_t kSoundMuffled = 68;
  static constexpr uint32_t kSoundEat = 69;
  static constexpr uint32_t kSoundChomp = 70;
  static constexpr uint32_t kSoundAppear = 164;
  // The match statistics' counters: sheep blown up, sheep hits, notable
  // and lesser moments. More than this many blown up makes a notable one.
  static constexpr uint32_t kStatKilledSheep = 19;
  static constexpr uint32_t kStatSheepHits = 20;
  static constexpr uint32_t kStatMajorEvents = 28;
  static constexpr uint32_t kStatMinorEvents = 29;
  static constexpr uint32_t kMinorKills = 2;

  SheepHazard();
  ~SheepHazard() override;

  // ---- Task operations -------------------------------------------------
  // The hazard's step, then the chase test and the state (see the file
  // comment); the sheep stands on the ground unless blown up. Returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The hazard's start with path-dot tracking, the mesh by lives, the
  // effects ("SheepExplode", "SheepStruck"), the chomp, dead and chops
  // meshes, the sounds, the volume; idle, facing left. Lives are kept.
  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // A state not in the list, flag bytes other than 0 or 1, padding other
  // than 0, flag bits beyond the known one, or lives that do not agree
  // with the state (a blown-up sheep has none, any other has some) fail
  // the reader.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  // The mesh by lives again; the chomp, dead and chops meshes hidden.
  void PostRestoreSnapshot() override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override { return kDataSize; }
  // Hits by the golf ball or the golf mine (see the file comment).
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;

  // ---- Hazard hooks ------------------------------------------------------
  // Walking is always safe; a ball is safe only beyond the total range
  // from the home.
  bool IsRoundSafeHere(XVector3 point, bool bWalkTest) override;

  // ---- The sheep -----------------------------------------------------------
  // Lives = the value, or 3 for 0. Called before Initialize.
  void SetNumLives(uint32_t lives) { m_uLives = lives == 0 ? kDefaultLives : lives; }
  uint32_t GetNumLives() const { return m_uLives; }
  bool IsSheepAlive() const { return m_uLives > 0; }
  // Idle with the given first-idle choice, the eaten-mine flag cleared.
  void SetIdle(bool bIdleFirst);
  // The struck effect at the sheep, the appear sound and a camera shake.
  void DoSpawnInEffect();
  void ResetHits() { m_bHitThisShot = 0; }
  bool IsHitThisShot() const { return m_bHitThisShot != 0; }
  // One life less (never below 1 in multiplayer golf); the last one blows
  // the sheep up.
  void LoseALife();
  // Eats the round: the shot ends and the sheep chews for 2500 ms.
  void SetEatRuvaRound(Round* pRound);

  uint32_t GetState() const { return m_uState; }
  uint32_t GetFlags() const { return m_uFlags; }
  uint32_t GetEatEnd() const { return m_uEatEnd; }
  bool IsHitCooldown() const { return m_bHitCooldown != 0; }
  bool IsIdleFirst() const { return m_bIdleFirst != 0; }
  BaseMesh* GetChompMesh() const { return m_pChompMesh.Get(); }
  BaseMesh* GetDeadMesh() const { return m_pDeadMesh.Get(); }
  BaseMesh* GetChopsMesh() const { return m_pChopsMesh.Get(); }
  BaseSound* GetArmedSound() const { return m_pArmedSound.Get(); }

 private:
  // Reloads the mesh by lives, keeping pose and clip (bRestoring: the mesh
  // restores itself first).
  void SwitchMesh(bool bRestoring);
  void SetWandering();
  void SetExplode();
  void GoIdle();
  void PlayClip(int32_t clip, bool bLoop);
  void RestartStruckEffect();
  static void SetCameraZoom(uint32_t level);
  static void ShakeCamera();

  // ---- Fields (snapshot order) ---------------------------------------------
  uint32_t m_uEatEnd = 0;
  uint32_t m_uNow = 0;
  uint32_t m_uHitCooldownEnd = 0;
  uint32_t m_uState = kIdle;
  uint8_t m_bHitCooldown = 0;
  uint8_t m_bIdleFirst = 0;
  uint32_t m_uLives = kDefaultLives;
  uint8_t m_bHitThisShot = 0;
  uint32_t m_uFlags = 0;

  int32_t m_iIdleClip = -1;
  int32_t m_iEatClip = -1;
  int32_t m_iWalkClip = -1;
  ZymPtr<BaseParticleEffect> m_pStruckEffect;
  ZymPtr<BaseMesh> m_pChompMesh;
  ZymPtr<BaseMesh> m_pDeadMesh;
  ZymPtr<BaseMesh> m_pChopsMesh;
  ZymPtr<RandomSound> m_pBounceSound;
  ZymPtr<RandomSound> m_pBaaSound;
  ZymPtr<BaseSound> m_pPanicSound;
  ZymPtr<BaseSound> m_pExplodeSound;
  ZymPtr<BaseSound> m_pArmedSound;
  ZymPtr<BaseSound> m_pMuffledSound;
  ZymPtr<BaseSound> m_pEatSound;
  ZymPtr<BaseSound> m_pChompSound;
};
