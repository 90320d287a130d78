// MineRound: the land mine of the battle modes (weapon 15). A creature drops
// one, or the weapon manager places one from the landscape's records or for
// a tutorial (WeaponMan::PlaceMine). The mine falls and settles, arms 3 s
// after its reset and then waits for a creature within 10 units; its fuse
// then burns (flashing "MineFlash" and ticking with each loop of the clip)
// and it explodes, unless it is a dud, which fizzles once and stays where
// it lies. A mine that sinks under the water line, or keeps moving for more
// than 900 steps in a row, explodes at once; the lightning strike sets it
// off through DetonateMine. The weapon manager keeps a pool of 32 and
// reuses the one reset first when all are in play.
//
// A simulation copy (the computer player's shot planner) plays, shows and
// registers nothing; a phantom creature sets it off only then.
//
// Snapshot block (217 bytes, little-endian): state, the placed and dud
// bytes with two reserved bytes, reset time, moving activity, the instant
// byte with three reserved bytes, moving steps (24 bytes); then Round's
// block. A block whose state is unknown, whose flag bytes are not 0 or 1
// or whose moving activity is below -1 is refused (logged, reader failed).
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "golf/Round.h"

ZYM_DECLARE_CLASS(MineRound);

class BaseParticleEffect;
class BaseSound;

class MineRound : public Round {
  ZYM_CLASS_EX(MineRound, XEntityClass);

 public:
  static constexpr int32_t kWeaponId = 15;
  static constexpr uint32_t kRecordSize = 24;
  enum State : int32_t {
    kIdle = 0,
    kSettling = 1,
    kArmed = 2,
    kFuseBurning = 3,
    kDudFizzled = 4,
    kLastState = kDudFizzled,
  };
  // The arming delay after a reset and a dropped mine's fuse, in ms.
  static constexpr uint32_t kArmingDelay = 3000;
  static constexpr uint32_t kDroppedFuse = 3000;
  // Creatures within this reach of an armed mine set it off.
  static constexpr float kTriggerRadius = 10.0f;
  // More moving steps in a row than this set the mine off.
  static constexpr uint32_t kMaxMovingSteps = 900;
  // The lying mine's mesh turns back upright by this much a step.
  static constexpr float kUprightRate = 0.07539823f;
  // A contact after a step longer than this is heard.
  static constexpr float kImpactMove = 0.25f;
  // Sounds of the "Misc" bank: the fuse's tick, the detonation, the dud's
  // fizzle and the impact.
  static constexpr uint32_t kTickSound = 3;
  static constexpr uint32_t kDetonationSound = 45;
  static constexpr uint32_t kDudSound = 2;
  static constexpr uint32_t kImpactSound = 57;
  // The classes a mine keeps out of its reset's collision switch, and the
  // classes it never collides with (concrete donkeys, phantom creatures).
  static constexpr uint32_t kKeptClasses = 0x80 | 0x2000 | 0x4000;
  static constexpr uint32_t kIgnoredClasses = 0x100 | 0x40;

  MineRound();
  ~MineRound() override;

  // ---- Task operations -------------------------------------------------
  // The round's step, the mine's state, its moving activity and upright
  // mesh, and the moving-step limit; returns 16.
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
  // The round's handling, then the impact sound after a long enough step.
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;

  // ---- Round slots ---------------------------------------------------------
  // The round's reset (never a sub-round), no lifetime limit, the arming
  // delay, a dropped live mine, settling.
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;
  // One step; an armed mine at rest ends the simulated flight.
  bool RunSimulation(uint32_t time) override;
  // The arming delay or the fuse is over.
  void TimerExpired(uint32_t time) override;

  // ---- The mine's own operations ------------------------------------------
  // The explosion with the current side's picture and the end of the
  // mine; with bPlaySound (and outside a simulation) its detonation sound.
  void DetonateMine(bool bPlaySound);
  // The armed mine's scan for creatures, the water check, the fuse's tick
  // and the idle mine's suspension.
  void UpdateMineState(uint32_t time);

  // For the weapon manager's placements (through its battle objects).
  void SetPlaced() { m_bPlaced = 1; }
  void SetDud(bool bDud) { m_bDud = bDud ? 1 : 0; }
  void SetInstant(bool bInstant) { m_bInstant = bInstant ? 1 : 0; }

  BaseSound* GetTickSound() const { return m_pTickSound.Get(); }
  BaseSound* GetDetonationSound() const { return m_pDetonationSound.Get(); }
  BaseSound* GetDudSound() const { return m_pDudSound.Get(); }
  BaseSound* GetImpactSound() const { return m_pImpactSound.Get(); }
  BaseParticleEffect* GetDudEffect() const { return m_pDudEffect.Get(); }

  // ---- Fields (snapshot order) -------------------------------------------
  int32_t m_iState = kIdle;
  uint8_t m_bPlaced = 0;
  uint8_t m_bDud = 0;
  uint8_t m_Reserved[2] = {0, 0};
  uint32_t m_uResetTime = 0;
  int32_t m_iMovingActivity = -1;
  uint8_t m_bInstant = 0;
  uint8_t m_Reserved2[3] = {0, 0, 0};
  uint32_t m_uMovingSteps = 0;

 private:
  void PlayFlash(bool bLoop);
  void DropMovingActivity();

  ZymPtr<BaseSound> m_pTickSound;
  ZymPtr<BaseSound> m_pDetonationSound;
  ZymPtr<BaseSound> m_pDudSound;
  ZymPtr<BaseSound> m_pImpactSound;
  ZymPtr<BaseParticleEffect> m_pDudEffect;
};
