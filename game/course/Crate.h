// Crate: a pick-up of the artillery mode (weapon, utility and health
// crates) and, as the fourth kind, the oil barrel. The crate manager keeps
// a pool of each kind and sets a crate up (InitType), then places it on
// the landscape or drops it by parachute. A crate explodes at 0 hit points
// or below the water, and shrinks away once collected or exploded.
//
// Snapshot record (185 bytes, little-endian): slot, activity handle, kind,
// contents, amount, dying time, shrink factor, first update time, mesh
// scale, landing height, state flags, dropped flag, then the body's 136
// bytes and TaskObject's byte. Meshes, sounds and effects are not saved.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "physics/CollidableEntity.h"

ZYM_DECLARE_CLASS(Crate);

class BaseMesh;
class BaseParticleEffect;
class RandomSound;

class Crate : public CollidableEntity {
  ZYM_CLASS_EX(Crate, XEntityClass);

 public:
  enum eKind : uint32_t {
    kKindWeapon = 0,
    kKindUtility = 1,
    kKindHealth = 2,
    kKindBarrel = 3,
    kKindLast = kKindBarrel,
  };
  static constexpr uint32_t kNumKinds = 4;
  // m_uStateFlags.
  static constexpr uint32_t kFlagInUse = 0x1;
  static constexpr uint32_t kFlagGone = 0x4;
  static constexpr uint32_t kFlagDying = 0x8;
  static constexpr uint32_t kFlagParachute = 0x10;
  static constexpr uint32_t kFlagMeshShown = 0x20;
  static constexpr uint32_t kKnownFlags = kFlagInUse | kFlagGone | kFlagDying | kFlagParachute | kFlagMeshShown;

  static constexpr uint32_t kDataSize = 185;
  static constexpr uint32_t kCollisionClass = 8;
  static constexpr uint32_t kCollisionMask = 0x3ff9fff;
  static constexpr uint32_t kHitPoints = 5;
  static constexpr float kHalfWidth = 2.5f;
  static constexpr float kHalfHeight = 3.5f;
  static constexpr float kParachuteGravity = 0.1f;
  static constexpr float kShrinkStep = 0.8f;
  static constexpr float kShrinkGone = 0.15f;
  static constexpr float kExplosionRise = 2.75f;
  static constexpr float kParkedAt = -999.0f;
  static constexpr uint32_t kActivityLevel = 3;

  // One row of the kinds' table: mesh, idle clip, mesh scale.
  struct KindData {
    const char* m_pMesh;
    const char* m_pIdleAnim;
    float m_fMeshScale;
  };
  static const KindData& GetKindData(uint32_t kind);

  Crate();
  ~Crate() override;

  // ---- Task operations -------------------------------------------------
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  int32_t GetUpdateType() override { return 6; }
  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // A slot, kind, handle or flag word out of range, or a scale or height
  // that is not finite, fails the reader.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void PostRestoreSnapshot() override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override { return kDataSize; }
  // When a crate at rest is woken, the crates near it are prodded too, so
  // that stacks collapse.
  void SetAtRest(bool bRest) override;
  // A dropped crate that bounces (down faster than 10 before, up faster
  // than 10 after) knocks with its kind's impact sound.
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;

  // ---- The crate ---------------------------------------------------------
  void InitType(uint32_t contents, uint32_t amount);
  void PlaceCrate(float x, float y);
  void DropCrate(float x, float landingHeight, float startHeight);
  void ParachuteClosed();
  void PlayAnim(const char* pName, bool bLooped, float startTime);
  void Explode();
  void TellDie();

  bool IsInUse() const { return (m_uStateFlags & kFlagInUse) != 0; }
  bool IsGone() const { return (m_uStateFlags & kFlagGone) != 0; }
  bool IsDying() const { return (m_uStateFlags & kFlagDying) != 0; }
  BaseMesh* GetMesh() const { return m_pMesh.Get(); }
  RandomSound* GetImpactSound() const { return m_pImpactSound.Get(); }
  BaseParticleEffect* GetCollectEffect() const { return m_pCollectEffect.Get(); }
  // The kind's impact sound: its index and bank.
  static void GetImpactSoundOf(uint32_t kind, uint32_t& index, uint32_t& bank);
  // The extra sound of the game bank a weapon crate's explosion plays for
  // its contents; false for contents without one.
  static bool GetContentsSound(uint32_t contents, uint32_t& index);

  // ---- Fields (snapshot order) -------------------------------------------
  uint32_t m_uSlot = 0;
  int32_t m_iActivityHandle = -1;
  uint32_t m_uKind = kKindWeapon;
  uint32_t m_uContents = 0;
  uint32_t m_uAmount = 0;
  uint32_t m_uDyingTime = 0;
  float m_fShrinkFactor = 1.0f;
  uint32_t m_uFirstUpdateTime = 0;
  float m_fMeshScale = 4.0f;
  float m_fLandingHeight = 0.0f;
  uint32_t m_uStateFlags = 0;
  uint32_t m_uDropped = 0;

 protected:
  // The kinds' set-up after the crate's: kind, mesh, collision class and
  // box half-height.
  void SetUpKind(uint32_t kind, uint32_t collisionClass, float halfHeight);
  void ReleaseActivity();

  ZymPtr<BaseMesh> m_pMesh;
  ZymPtr<RandomSound> m_pImpactSound;
  ZymPtr<BaseParticleEffect> m_pCollectEffect;
};
