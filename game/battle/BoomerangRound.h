// BoomerangRound: a thrown boomerang. The class is registered like every
// round, but no weapon uses it and the weapon manager makes none: it takes
// no part in play. Once reset it flies as a ballistic round with the
// buffalo's weapon record (a round that neither explodes on impact nor has
// a fuse, and a strong push), knocks the resting bodies within the knock
// radius away from its path, and ends when it comes to rest or hits land
// (clearing the land where it overlaps a creature's box), or when the
// creature whose turn it is catches it. Creatures, rounds and crates let it
// pass (a crate is collected for the current creature); other bodies turn
// a returning boomerang outbound again. The returning flight steers to the
// thrower's hand, though nothing in the class starts it.
//
// Snapshot block (217 bytes, little-endian): state and a reserved word;
// then ProjectileRound's block. A block whose state is unknown is refused
// (logged, reader failed).
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "golf/ProjectileRound.h"

ZYM_DECLARE_CLASS(BoomerangRound);

class BaseParticleEffect;
class BaseSound;

class BoomerangRound : public ProjectileRound {
  ZYM_CLASS_EX(BoomerangRound, XEntityClass);

 public:
  // The weapon record it flies with.
  static constexpr int32_t kWeaponId = 34;
  static constexpr uint32_t kRecordSize = 8;
  enum State : int32_t {
    kIdle = 0,
    kOutbound = 1,
    kReturning = 2,
    kLastState = kReturning,
  };
  // The classes the knock leaves alone: crates, barrels, sentry guns and
  // the class 0x800.
  static constexpr uint32_t kKnockIgnores = 0x8 | 0x10 | 0x200 | 0x800;
  // The classes it passes through: creatures, rounds, crates, phantoms.
  static constexpr uint32_t kPassesThrough = 0x2 | 0x4 | 0x8 | 0x40;
  // The reach of the creatures whose boxes it clears from the land, and of
  // the catch.
  static constexpr float kCatchReach = 8.0f;
  // The returning boomerang's pull towards the hand, its top speed.
  static constexpr float kReturnPull = 8.0f;
  static constexpr float kMaxReturnSpeed = 200.0f;

  BoomerangRound();
  ~BoomerangRound() override;

  // ---- Task operations -------------------------------------------------
  // The projectile's step, the knock or the return, the end at rest or in
  // the hand; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  // 217.
  uint32_t GetDataSize() override;
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;

  // ---- Round slots ---------------------------------------------------------
  // The projectile's reset (never a sub-round), outbound, its trail on.
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;
  // Idle, the trail and its own sound off, then the round's.
  void DeactivateRound(eShotResult result) override;

  // ---- The boomerang's own operations ----------------------------------------
  void KnockStuff();
  void UpdateStateReturning();
  void CatchBoomerang();
  void PasteIntoLandscape();

  BaseParticleEffect* GetTrailEffect() const { return m_pTrail.Get(); }

  // ---- Fields (snapshot order) -------------------------------------------
  int32_t m_iState = kIdle;
  uint32_t m_uReserved = 0;

 private:
  // The current creature's hand: its position raised by the shot offset.
  bool HandPosition(XVector3& hand) const;

  ZymPtr<BaseParticleEffect> m_pTrail;
  // Never created: a boomerang plays none of them.
  ZymPtr<BaseSound> m_pLandSound;
  ZymPtr<BaseSound> m_pHitSound;
  ZymPtr<BaseSound> m_pKnockSound1;
  ZymPtr<BaseSound> m_pKnockSound2;
};
