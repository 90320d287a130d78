// TotemRound: the idol of the totem (weapon 26). The creature throws it a
// little ahead and it stands where it lands, in its team's colour, shaped
// by its team's side (the dark or the light idol). While it stands the
// creature manager sways the health of the creatures at each turn by the
// owner it stores (its team's alliance plus 1): its own alliance gains,
// every other loses. It has one hit point: any damage destroys it with an
// explosion, and the lightning strike detonates it. The weapon manager
// keeps four; one second after its reset it stops holding up the turn.
//
// Snapshot record (205 bytes): placement time, the style byte and three
// reserved bytes, owner, then the round base's 193.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "golf/Round.h"

ZYM_DECLARE_CLASS(TotemRound);

class BaseParticleEffect;

class TotemRound : public Round {
  ZYM_CLASS_EX(TotemRound, XEntityClass);

 public:
  static constexpr int32_t kWeaponId = 26;
  static constexpr uint32_t kNumTotems = 4;
  static constexpr uint32_t kClassTotem = 0x1000;
  static constexpr uint32_t kCollideMask = 0x3FF8FFF;
  // Creatures, phantom creatures and the donkey pass through it.
  static constexpr uint32_t kPassMask = 0x2 | 0x40 | 0x100;
  static constexpr uint32_t kSettleTime = 1000;
  static constexpr float kIdolScale = 0.7f;
  static constexpr float kIdolDrop = 5.0f;
  static constexpr uint8_t kIdolScene = 10;
  static constexpr uint8_t kEffectScene = 7;
  static constexpr uint32_t kOwnRecordSize = 12;

  TotemRound();
  ~TotemRound() override;

  // The base's; an active totem applies its pending damage and is
  // destroyed at 0 hit points; the idol effect follows it. Returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The base's; the idol upright at scale 0.7, 5 below the totem.
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) override;
  void PostRestoreSnapshot() override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  // 205.
  uint32_t GetDataSize() override;
  // The idol effect starts, then the base's.
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;
  // Standing with one hit point, no lifetime limit; the idol of the
  // current team's side in its colour.
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;
  // One LogicUpdate; a totem at rest ends (result 18); the base's flag.
  bool RunSimulation(uint32_t time) override;
  // One second after the reset the totem stops holding up the turn.
  void TimerExpired(uint32_t time) override;

  // The explosion, the idol still and its effect gone; ends with result 18.
  void DetonateTotem();

  BaseParticleEffect* GetIdolEffect() const { return m_pIdolEffect.Get(); }

  uint32_t m_uPlacementTime = 0;
  uint8_t m_uStyle = 0;
  int32_t m_iOwner = 0;

 private:
  ZymPtr<BaseParticleEffect> m_pIdolEffect;
};
