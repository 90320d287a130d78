// BunkerBusterRound: the bomb of the bunker buster (weapon 19) and the super
// bunker buster (weapon 24), dropped from above the landscape over the
// target cursor's point. It falls; at the land it burrows on at the
// tunable burrowing speed, cutting its way and turning (at most
// kMaxTurnWhenBurrowing a step) towards the summed pull of the
// electromagnets, falls again through any cave it digs into, and explodes
// when its burrowing steps run out, 16 s after the launch, or at once on a
// body or on indestructible land. The super bomb then sets off a row of
// blasts: at its centre, and every 16 steps 17 units further out on both
// sides, out to 68 units, ending after 66 steps. The weapon manager keeps
// one.
//
// Snapshot block (253 bytes, little-endian): state, burrow steps left,
// time-out, heading (3 floats), blast centre (3 floats), the super byte
// with three bytes of padding, blast step (44 bytes); then
// ProjectileRound's block. A block whose state is unknown, whose super
// byte is not 0 or 1, whose blast step is negative or whose heading is not
// a finite vector is refused (logged, reader failed).
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "golf/ProjectileRound.h"

ZYM_DECLARE_CLASS(BunkerBusterRound);

class BaseParticleEffect;
class BaseSound;

class BunkerBusterRound : public ProjectileRound {
  ZYM_CLASS_EX(BunkerBusterRound, XEntityClass);

 public:
  static constexpr int32_t kWeaponId = 19;
  static constexpr int32_t kSuperWeaponId = 24;
  static constexpr uint32_t kRecordSize = 44;
  enum State : int32_t {
    kNotLaunched = 0,
    kFalling = 1,
    kBurrowing = 2,
    kSuperBlast = 3,
    kLastState = kSuperBlast,
  };
  // The largest turn of the heading in one burrowing step, in radians.
  static constexpr float kMaxTurnWhenBurrowing = 0.010053097f;
  // A falling or burrowing bomb explodes this long after its launch.
  static constexpr uint32_t kTimeOut = 16000;
  // The hole cut (and the reach of the wake-up) at each burrowing step.
  static constexpr float kBurrowRadius = 5.0f;
  // The cave test's half height below the bomb.
  static constexpr float kCaveHalfHeight = 2.5f;
  // The super blast: a pair of side blasts every kSideBlastEvery steps,
  // kSideBlastSpacing further out each time; it ends after kLastBlastStep.
  static constexpr int32_t kSideBlastEvery = 16;
  static constexpr float kSideBlastSpacing = 17.0f;
  static constexpr int32_t kLastBlastStep = 65;
  // The delay the super blast sets on the round's fuse, in ms.
  static constexpr uint32_t kSuperBlastFuse = 2000;
  static constexpr uint32_t kNumBlastEffects = 10;
  // "bunkBustFall" and "bunkBustDrill" of the "Game" bank.
  static constexpr uint32_t kFallSound = 40;
  static constexpr uint32_t kDrillSound = 39;

  BunkerBusterRound();
  ~BunkerBusterRound() override;

  // ---- Task operations -------------------------------------------------
  // The projectile's step (not during the super blast), then by state;
  // the time-out; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) override;
  // The drill stops.
  void PreRestoreSnapshot() override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  // 253.
  uint32_t GetDataSize() override;
  // The projectile's handling; then a body or indestructible land sets the
  // bomb off, other land starts the burrowing.
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;

  // ---- Round slots ---------------------------------------------------------
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;
  // The round's, then both sounds stop.
  void DeactivateRound(eShotResult result) override;
  // The plain bomb's explosion and end; the super bomb starts its row.
  void Explode() override;

  // ---- The bomb's own operations --------------------------------------------
  // The super bunker buster (weapon record 24) or the plain one (19).
  void SetSuper(bool bSuper);
  bool IsSuper() const { return m_bSuper != 0; }
  void UpdateStateBurrowing();
  void UpdateStateSuperBlast();
  // Out of the land into a cave: falls again; true then.
  bool CheckForRoundFalling();
  // The next blast effect bursts at the bomb.
  void AddExplosionGraphic();

  BaseSound* GetFallSound() const { return m_pFallSound.Get(); }
  BaseSound* GetDrillSound() const { return m_pDrillSound.Get(); }
  BaseParticleEffect* GetBlastEffect(uint32_t i) const {
    return i < kNumBlastEffects ? m_pBlastEffects[i].Get() : nullptr;
  }
  int32_t GetNextBlastEffect() const { return m_iNextBlastEffect; }

  // ---- Fields (snapshot order) -------------------------------------------
  int32_t m_iState = kNotLaunched;
  int32_t m_iBurrowStepsLeft = 0;
  uint32_t m_uTimeOut = 0;
  XVector3 m_vHeading = {0.0f, -1.0f, 0.0f};
  XVector3 m_vBlastCentre = {0.0f, 0.0f, 0.0f};
  uint8_t m_bSuper = 0;
  int32_t m_iBlastStep = 0;

 private:
  // The round's full explosion, or the one without graphics, as a
  // sub-round (the weapon record's sub-round block).
  void ExplodeAsSubRound(bool bGraphics);
  void StartTrail();
  void StopTrail();

  ZymPtr<BaseSound> m_pFallSound;
  ZymPtr<BaseSound> m_pDrillSound;
  ZymPtr<BaseParticleEffect> m_pBlastEffects[kNumBlastEffects];
  int32_t m_iNextBlastEffect = 0;
};
