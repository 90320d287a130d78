// ElectromagnetRound: the electromagnet of the battle modes (weapon 37),
// dropped by a creature or placed from the landscape's records
// (WeaponMan::PlaceElectromagnet). On the ground it attracts (polarity 0,
// red) or repels (polarity 1, blue) every body its weapon record marks as
// affected by magnets: the weapon manager sums the force of the magnets in
// use from their positions, polarities and strengths. A magnet is energised
// for the turn it was placed in and the four after it, then spent until the
// lightning strike renews it (ResetStrength). Damage wears it down; at 25
// hit points or less it shows its damaged mesh, at none it explodes. While
// it slides it wakes the mines around it and does not collide with them.
// Once dropped it never holds up the turn while it rests. The weapon
// manager keeps a pool of 12 and reuses the one placed first.
//
// Snapshot block (209 bytes, little-endian): placement time, placement
// turn, polarity, strength (32 bits each); then Round's block. A block
// whose polarity is not 0 or 1 or whose strength is not a number within
// [0, 1] is refused (logged, reader failed).
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "golf/Round.h"

ZYM_DECLARE_CLASS(ElectromagnetRound);

class BaseParticleEffect;
class RandomSound;

class ElectromagnetRound : public Round {
  ZYM_CLASS_EX(ElectromagnetRound, XEntityClass);

 public:
  static constexpr int32_t kWeaponId = 37;
  static constexpr uint32_t kRecordSize = 16;
  static constexpr int32_t kAttract = 0;
  static constexpr int32_t kRepel = 1;
  // At this many hit points or fewer the magnet looks damaged.
  static constexpr int32_t kDamagedHealth = 25;
  // More turns after the placement turn than this spend the magnet.
  static constexpr uint32_t kEnergisedTurns = 4;
  // A strength at or below this exerts no force.
  static constexpr float kSpentStrength = 0.00001f;
  // "magnetDrop" of the "Game" bank: the drop and the clunk on land.
  static constexpr uint32_t kDropSound = 17;
  // The campaign feature under which magnets never run down.
  static constexpr uint32_t kCampaignEverlastingMagnets = 4;

  ElectromagnetRound();
  ~ElectromagnetRound() override;

  // ---- Task operations -------------------------------------------------
  // The round's step, the damage, the activity and mine collisions by
  // motion, and the spending after four turns; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) override;
  // The mesh of the restored polarity and health, then the round's.
  void PostRestoreSnapshot() override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  // 209.
  uint32_t GetDataSize() override;
  // The round's handling; a landscape contact clunks.
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;
  // The pending damage; crossing from 26 or more to 25 or fewer hit points
  // switches to the damaged mesh.
  void ApplyPendingDamage() override;

  // ---- Round slots ---------------------------------------------------------
  // The manager's magnet mode as polarity, energised, the initial health;
  // out of the activity manager and no longer the active round.
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;
  // The round's, then both effects stop.
  void DeactivateRound(eShotResult result) override;

  // ---- The magnet's own operation -------------------------------------------
  // Full strength again for four more turns (the lightning strike), waking
  // the mines within the magnet range.
  void ResetStrength();

  // The mesh name for a polarity and health.
  static const char* MeshName(int32_t polarity, int32_t hitPoints);

  BaseParticleEffect* GetAttractEffect() const { return m_pAttractEffect.Get(); }
  BaseParticleEffect* GetRepelEffect() const { return m_pRepelEffect.Get(); }
  RandomSound* GetClunkSound() const { return m_pClunkSound.Get(); }

  // ---- Fields (snapshot order) -------------------------------------------
  uint32_t m_uPlacementTime = 0;
  uint32_t m_uPlacementTurn = 0;
  int32_t m_iPolarity = kAttract;
  float m_fStrength = 1.0f;

 private:
  BaseParticleEffect* PolarityEffect() const;
  void StartPolarityEffect();
  void StopEffects();
  // Rebuilds the flight mesh under the name (created again only when it
  // existed or bCreate).
  void ShowMesh(const char* pName, bool bCreate);
  static uint32_t TurnCounter();

  ZymPtr<BaseParticleEffect> m_pAttractEffect;
  ZymPtr<BaseParticleEffect> m_pRepelEffect;
  ZymPtr<RandomSound> m_pClunkSound;
};
