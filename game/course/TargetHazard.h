// TargetHazard: a skill-shot target the golf ball is meant to hit: a
// floating balloon that pops when the ball comes within its hit radius, a
// flying bat that takes several hits (its lives, one loop clip per life)
// before it drops into the water, or a bobbing TNT barrel that explodes.
// Bats and barrels are hit by a collision with a round; a hit is counted at
// most once every 500 ms. Every counted hit scores a notification with the
// golf scoring manager (the first of a turn the bronze one, the second the
// silver one, later ones the gold one). The hazards manager builds targets
// into skill-shot groups and shows each group as it comes into play.
//
// Snapshot record (245 bytes, little-endian): phase, hit radius, lives,
// state, sub-type, the hit byte, value, current time, the recently-hit
// byte, re-arm time, the hit-text-showing byte (each byte followed by three
// zero bytes); then the hazard block and the body's record.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "course/Hazard.h"

ZYM_DECLARE_CLASS(TargetHazard);

class BaseMesh;
class BaseParticleEffect;

class TargetHazard : public Hazard {
  ZYM_CLASS_EX(TargetHazard, XEntityClass);

 public:
  enum eSubType : uint32_t { kBalloon = 0, kBat = 1, kTNT = 2, kSubType_Last = kTNT };
  enum eState : uint32_t { kIdle = 0, kHit = 1, kDead = 2, kDisabled = 3, kState_Last = kDisabled };
  static constexpr uint32_t kOwnDataSize = 44;
  static constexpr uint32_t kDataSize = kOwnDataSize + Hazard::kDataSize;
  // The box: class and the classes it never meets; bats and barrels meet
  // rounds.
  static constexpr uint32_t kCollisionClass = 0x800000;
  static constexpr uint32_t kMaskOff = 0x3FF9FFF;
  static constexpr uint32_t kRoundClass = 4;
  // A bat of value 0 has this many lives.
  static constexpr int32_t kDefaultBatLives = 3;
  // Counted hits are at least this far apart (ms).
  static constexpr uint32_t kReArmDelay = 500;
  // Mesh scales by sub-type.
  static constexpr float kBalloonScale = 2.0f;
  static constexpr float kBatScale = 4.0f;
  static constexpr float kTNTScale = 1.0f;
  // The bobbing: the phase grows by 0.016 * kAnimSpeed a step and wraps.
  static constexpr float kAnimSpeed = 0.5f;
  static constexpr float kTwoPi = 6.28318f;
  static constexpr float kTNTPhaseEnd = 16.0f;
  // The impulse a multiplayer bat on its last life takes.
  static constexpr float kMultiplayerNudge = -10.0f;
  // The hit text: 50 higher for a barrel, 15 times its size, turned by -60
  // degrees about z on an odd draw.
  static constexpr float kTNTTextHeight = 50.0f;
  static constexpr float kTextScale = 15.0f;
  static constexpr float kTextTurn = -1.0471976f;
  // A falling bat is gone once the water is above its height less this.
  static constexpr float kDrownDepth = 8.0f;
  // Statistics: targets hit this turn; the notable and the lesser moments.
  static constexpr uint32_t kStatTargetHits = 21;
  static constexpr uint32_t kStatMajorEvents = 28;
  static constexpr uint32_t kStatMinorEvents = 29;
  // Sounds of the golf-game bank: "Bat_Squeak_01" to "_03",
  // "Balloon_Pop", "Barrel_Explode_01" and "_02", "Object_Appear"; of the
  // misc bank: "Explosion_5".
  static constexpr uint32_t kSoundBatSqueak = 108;
  static constexpr uint32_t kSoundBalloonPop = 113;
  static constexpr uint32_t kSoundBarrelExplode = 158;
  static constexpr uint32_t kSoundAppear = 164;
  static constexpr uint32_t kSoundBatHit = 49;
  static constexpr uint32_t kNumBalloonColours = 7;

  TargetHazard();
  ~TargetHazard() override;

  // Stores the sub-type, hit radius and value; called before Initialize.
  void SetupTargetHazard(uint32_t subType, float hitRadius, uint32_t value);

  // ---- Task operations -------------------------------------------------
  // The hazard's step, the re-arm, then the target's state; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The hazard's Activate; a balloon takes a new colour; the idle clip.
  void Activate() override;
  // The hazard's start, the box, the sub-type's mesh and clips, the hit
  // text mesh and the spawn-in effect; idle.
  void Initialize() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // A state, sub-type or flag byte out of range, non-zero padding, a
  // non-finite phase or radius, or lives that the sub-type and state do not
  // allow fail the reader.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  // Shows the mesh of a standing target; the meshes' poses come back from
  // their own records; the hit text is hidden.
  void PostRestoreSnapshot() override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override { return kDataSize; }
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;

  // ---- Hazard hooks --------------------------------------------------------
  // Safe farther than the total range from the home, for both tests.
  bool IsRoundSafeHere(XVector3 point, bool bWalkTest) override;

  // ---- The target ------------------------------------------------------------
  bool IsDisabled() const { return m_uState == kDisabled; }
  bool IsHit() const { return m_bHit != 0; }
  void ResetHits() { m_bHit = 0; }
  // Restarts the spawn-in effect at the target and plays the appear sound.
  void DoSpawnInEffect();
  // Stores the lives and plays their loop clip from a random time.
  void SetLivesUpdate(int32_t lives);
  // The idle loop clip from a random time at a random speed.
  void PostInitializeAnims();
  // The balloon's pop, the bat's hit or the barrel's blast, then the
  // turn's count and the notification.
  void DoExplosion();
  // The loop clip's name for the lives: "Loop" for balloons, barrels and a
  // bat with 3 lives, "Loop<lives>" otherwise.
  static void LoopClipName(uint32_t subType, int32_t lives, char (&name)[16]);

  uint32_t GetSubType() const { return m_uSubType; }
  uint32_t GetState() const { return m_uState; }
  int32_t GetLives() const { return m_iLives; }
  BaseMesh* GetHitTextMesh() const { return m_pHitTextMesh.Get(); }
  BaseParticleEffect* GetHitEffect() const { return m_pHitEffect.Get(); }
  BaseParticleEffect* GetSpawnInEffect() const { return m_pSpawnInEffect.Get(); }

  // ---- Fields (snapshot order) -------------------------------------------
  float m_fPhase = 0.0f;
  float m_fHitRadius = 0.0f;
  int32_t m_iLives = 1;
  uint32_t m_uState = kIdle;
  uint32_t m_uSubType = kBalloon;
  uint8_t m_bHit = 0;
  uint32_t m_uValue = 0;
  uint32_t m_uCurrentTime = 0;
  uint8_t m_bRecentlyHit = 0;
  uint32_t m_uReArmTime = 0;
  uint8_t m_bHitTextShowing = 0;

 private:
  void Bob();
  void CheckForCollision();
  void UpdateState_ExplodedBat();
  void UpdateState_DeadBat();
  void ShowHitTextMesh();
  void CreateHitTextMesh();
  void TakeRandomColour();
  void PlayClip(const char* pName, float speed, bool bLoop, float start);
  void HideMesh();

  ZymPtr<BaseParticleEffect> m_pHitEffect;
  ZymPtr<BaseParticleEffect> m_pSpawnInEffect;
  ZymPtr<BaseMesh> m_pHitTextMesh;
};
