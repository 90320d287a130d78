// ProjectileRound: the ballistic round, base of the golf ball, the golf mine
// and most battle rounds. On top of the round it counts the firm bounces of
// a flight, plays a bounce sound chosen by the surface it hits (louder the
// harder the hit), gives the ball the current creature's spin on each firm
// bounce (fading as one over the bounce count), lets the creature nearest
// to it comment once when it comes to rest, and launches sub-rounds. A
// simulation copy instead measures its flight and counts its bounces into
// the shot planner's record.
//
// Snapshot block (209 bytes, little-endian): bounce count, speech said,
// last surface, forced bounce sound (32 bits each); then Round's block.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "golf/Round.h"

ZYM_DECLARE_CLASS(ProjectileRound);

class RandomSound;

class ProjectileRound : public Round {
  ZYM_CLASS_EX(ProjectileRound, XEntityClass);

 public:
  static constexpr uint32_t kRecordSize = 16;
  // The bank of the bounce sounds and the number of candidates it holds.
  static constexpr uint32_t kBounceBank = 19;
  static constexpr uint32_t kNumBounceSounds = 5;
  // The last surface before any has been loaded; no forced sound.
  static constexpr int32_t kNoSurface = 999;
  static constexpr int32_t kNoForcedSound = -1;
  // Ball types of the surfaces' bounce sound sets.
  enum eBallTypes : uint32_t { kBallGolf = 0 };
  // The spin impulse of a whole spin power.
  static const XVector3 ms_vSpinVector;
  // The rest comments: said by the current creature, by another one.
  static const uint32_t uAggressorSounds[2];
  static const uint32_t uVictimSounds[2];

  ProjectileRound();
  ~ProjectileRound() override;

  // ---- Task operations -------------------------------------------------
  // The rest comment, the round's step, then the orientation (or the
  // simulation record's distances); returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  // 209.
  uint32_t GetDataSize() override;
  // The round's handling, then a firm bounce's sound, scoring count and
  // spin (see the .cpp).
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;

  // ---- Round slots ---------------------------------------------------------
  // The round's reset; the rest comment may be said again. The bounce count
  // is kept.
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;
  // One LogicUpdate; whether the simulated flight has ended.
  bool RunSimulation(uint32_t time) override;
  uint32_t GetNumBounces() override { return m_uBounceCount; }
  // The round's, then the explosion and the end of the flight (result 11).
  void TimerExpired(uint32_t time) override;

  // ---- Bounce sounds and sub-rounds ------------------------------------------
  // Loads the surface's bounce sounds for the ball type (or the forced
  // sound); nothing without a surface or while the bounce sound plays.
  void SetBounceSound(const XVector3& position, const RuvaCourseCatalogue::CollisionTypes* pSurface,
                      eBallTypes ballType);
  // Launches the sub-round from this round's position upwards at a random
  // speed and angle (60 to 120 degrees); nothing when the weapon has no
  // sub-rounds.
  void SetUpSubround(uint32_t time, Round* pSubRound);

  RandomSound* GetBounceSound() const { return m_pBounceSound.Get(); }

  // ---- Fields ------------------------------------------------------------
  ZymPtr<RandomSound> m_pBounceSound;
  uint32_t m_uBounceCount = 0;
  uint32_t m_uSpeechSaid = 0;
  int32_t m_iLastSurface = kNoSurface;
  int32_t m_iForcedBounceSound = kNoForcedSound;
};
