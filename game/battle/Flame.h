// Flame: one burning fragment of fire thrown out by a weapon. It flies as a
// light body blown by the wind, settles on what it lands on, burns a small
// pit into the land below it at the end of each turn, hurts and pushes the
// creatures and objects that come near, and dies when it has hurt three
// times, when its lifetime in turns is over, or in water. The weapon
// manager keeps 30 of them in a pool, throws them (CreateFlame) and starts
// and stops their land burning at the turns' ends and starts; an explosion
// flings a settled one back into flight (BlastFlame).
//
// Snapshot block (177 bytes, little-endian): state, expiry turn, creation
// time, activity, next object check, next damage time, burn end, next burn,
// hits left, flags (32 bits each); then CollidableEntity's block. A block
// whose state is not 0 to 2, whose flags hold more than the alive bit or
// disagree with the state, or whose hits left lie outside 0 to 3 is refused
// (logged, reader failed).
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "physics/CollidableEntity.h"

ZYM_DECLARE_CLASS(Flame);

class BaseParticleEffect;

class Flame : public CollidableEntity {
  ZYM_CLASS_EX(Flame, XEntityClass);

 public:
  enum EFLAMESTATE : int32_t { FLAME_NONE = 0, FLAME_FLYING = 1, FLAME_SETTLED = 2 };
  static constexpr int32_t kLastState = FLAME_SETTLED;

  static constexpr uint32_t kRecordSize = 40;
  // m_Flags: the flame is in use.
  static constexpr uint32_t kAlive = 0x1;
  // The flame's collision class and the classes it meets: the land,
  // crates, barrels and practice targets.
  static constexpr uint32_t kFlameClass = 0x800;
  static constexpr uint32_t kClearedClasses = 0x3ff9fff;
  static constexpr uint32_t kMetClasses = 0x419;
  // The bodies a flame hurts: creatures, crates, barrels, gravestones,
  // phantom creatures and sentry guns.
  static constexpr uint32_t kHurtClasses = 0x27A;
  static constexpr uint32_t kClassPlob = 0x2;
  static constexpr uint32_t kClassGravestone = 0x20;
  // What the land burning wakes.
  static constexpr uint32_t kProdClasses = 0x3ff9ffe;
  static constexpr int32_t kHits = 3;
  static constexpr uint32_t kObjectCheckPeriod = 200;
  static constexpr uint32_t kDamagePeriod = 1000;
  static constexpr uint32_t kBurnPeriod = 200;
  static constexpr float kFlyingGravity = 0.25f;
  static constexpr float kFlyingWind = 0.2f;
  static constexpr float kAirResistance = 0.008f;
  static constexpr float kParkedAt = -999.0f;
  // Sounds of the game bank (18).
  static constexpr uint32_t kSoundBank = 18;
  static constexpr uint32_t kIgniteSound = 73;
  static constexpr uint32_t kHissSound = 6;

  Flame();
  ~Flame() override;

  // ---- Task operations -------------------------------------------------
  // The body's step, then the flame's (see the .cpp); returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  // 177.
  uint32_t GetDataSize() override;
  // A settled flame hurts a body it touches that has no damage pending; a
  // flying flame that hits land with ground close below stops.
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;

  // ---- The flame's life --------------------------------------------------
  // Thrown at the position with the velocity, dying after lifetime turns.
  void CreateFlame(const XVector3& position, const XVector3& velocity, int32_t lifetime);
  void ChangeState(EFLAMESTATE state);
  // A settled flame flies again; then the impulse.
  void BlastFlame(const XVector3& impulse);
  // Burns the land for "FlameLandBurnTime" from now, holding the turn.
  void StartBurningLand();
  // A settled flame stops burning and sinking.
  void StopBurningLand();
  void DestroyFlame();

  // ---- Queries -------------------------------------------------------------
  bool IsAlive() const { return (m_Flags & kAlive) != 0; }
  EFLAMESTATE GetState() const { return (EFLAMESTATE)m_State; }
  BaseParticleEffect* GetFireEffect() const { return m_pFireEffect.Get(); }
  BaseParticleEffect* GetEmberEffect() const { return m_pEmberEffect.Get(); }

  // ---- Fields (snapshot order up to m_Flags) -----------------------------
  int32_t m_State = FLAME_NONE;
  uint32_t m_ExpiryTurn = 0;
  uint32_t m_CreationTime = 0;
  int32_t m_Activity = -1;
  uint32_t m_NextObjectCheck = 0;
  uint32_t m_NextDamageTime = 0;
  uint32_t m_BurnEndTime = 0;
  uint32_t m_NextBurnTime = 0;
  int32_t m_HitsLeft = kHits;
  uint32_t m_Flags = 0;
  ZymPtr<BaseParticleEffect> m_pFireEffect;
  ZymPtr<BaseParticleEffect> m_pEmberEffect;
  float m_LastWind = 0.0f;

 private:
  // The settled flame's step.
  void BurnStep(uint32_t time);
  // Sinks into the land below and, with bCut, cuts it every 200 ms.
  void BurnLand(uint32_t time, bool bCut);
  // Throws, wakes and hurts the bodies near; true when that used up the
  // last hurting contact.
  bool CheckForObjects(uint32_t time);
  void RegisterActivity();
  void RemoveActivity();
  ZymPtr<BaseParticleEffect> MakeFlameEffect(const char* pName);
};
