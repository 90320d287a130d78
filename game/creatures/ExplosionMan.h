// ExplosionMan: the singleton that turns an explosion request into its
// effects: hit points and pushes for the bodies within reach, a crater cut
// into the destructible landscape with a burnt rim and a sand area where
// balls play as from a bunker, the checkpoints near it made void, a camera
// shake, a short-lived explosion mesh, an activity that keeps the turn
// waiting while the explosion lasts, and an explosion sound at most once
// every 100 ms. Tools that only cut the land call ApplyExplosionMask.
//
// Snapshot block (1169 bytes, little-endian): the 36 explosion records (32
// bytes each: the slot's tracked id, damage radius, centre x, y, z, the
// no-graphics value, activity id, end time), the record count, the mesh
// ring index, the current time and the last sound time; then the task
// object's byte. A block whose count exceeds 36 or whose ring index is not
// below 36 is refused (logged, reader failed). The meshes are not in it.
#pragma once

#include <cstdint>

#include "XApp/XEntityClass.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "golf/ExplosionData.h"
#include "tasks/BaseManager.h"
#include "tasks/Trackable.h"

ZYM_DECLARE_CLASS(ExplosionMan);

class BaseLandscape;
class BaseMesh;
class CollidableEntity;
class RandomSound;

class ExplosionMan : public BaseManager {
  ZYM_CLASS_EX(ExplosionMan, XEntityClass);

 public:
  static constexpr uint32_t kMaxExplosions = 36;
  static constexpr uint32_t kRecordSize = 32;
  static constexpr uint32_t kBlockSize = kMaxExplosions * kRecordSize + 16;
  static constexpr uint32_t kMinExplosionTime = 2000;
  static constexpr uint32_t kMaxExplosionTime = 4000;
  // The shortest spacing of two explosion sounds, in ms.
  static constexpr uint32_t kSoundSpacing = 100;
  // The explosion sounds: three candidates of one bank.
  static constexpr uint32_t kSoundBank = 19;
  static constexpr uint32_t kNumSounds = 3;
  static const uint32_t kSounds[kNumSounds];
  // The explosion mesh: its scene, scale, clip count and speed.
  static constexpr unsigned char kMeshScene = 255;
  static constexpr float kMeshScale = 6.0f;
  static constexpr uint32_t kNumMeshAnims = 4;
  static constexpr float kMeshAnimSpeed = 0.5f;
  // The camera shake per unit of damage radius.
  static constexpr float kShakePerRadius = 0.4f;
  // A push source this far below the centre lifts what it pushes.
  static constexpr float kPushLift = 7.0f;
  // The golf game types without craters: hot-seat golf and the challenges.
  static constexpr uint32_t kFirstUncutGameType = 2;
  static constexpr uint32_t kLastUncutGameType = 7;
  // A mask byte above this removes the land under it.
  static constexpr uint8_t kMaskCut = 8;
  // Above this crater radius a second, smaller cut (radius sqrt(r^2 - 256))
  // clears the inside.
  static constexpr float kSecondCutRadius = 31.5f;
  static constexpr float kSecondCutShrink = 256.0f;

  // One live explosion; the slot's trackable stays with the slot.
  struct Record {
    Trackable m_Trackable;
    float m_fRadius = 0.0f;
    XVector3 m_vCentre = {0.0f, 0.0f, 0.0f};
    uint32_t m_uNoGraphics = 0;
    int32_t m_iActivity = -1;
    uint32_t m_uEndTime = 0;
  };

  // The images a crater is cut and burnt with: the explosion mask (w x h
  // bytes) and the burn image (u32 colours, width x height texels); a null
  // image is absent.
  struct CraterImages {
    const uint8_t* m_pMask = nullptr;
    uint32_t m_uMaskWidth = 0;
    uint32_t m_uMaskHeight = 0;
    const uint32_t* m_pBurn = nullptr;
    uint32_t m_uBurnWidth = 0;
    uint32_t m_uBurnHeight = 0;
  };

  static ExplosionMan* c_pTheInstance;

  ExplosionMan();
  ~ExplosionMan() override;

  // ---- Task operations -------------------------------------------------
  // Records cleared, the 36 meshes and the sound made.
  void Initialize() override;
  // Ends the explosions whose time is up and drops the finished meshes;
  // returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // Starts the bursts of the meshes shown since the last frame, each with a
  // clip drawn from the presentation stream (which logic updates may not
  // touch); returns 0.
  int32_t GraphicUpdate(uint32_t time) override;
  // Logic and graphic updates.
  int32_t GetUpdateType() override { return 6; }
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  // 1169.
  uint32_t GetDataSize() override;

  // ---- Explosions ----------------------------------------------------------
  // The whole explosion: record and activity, shake, crater (not in
  // hot-seat golf or a challenge), damage and pushes, checkpoints, sand and
  // mesh.
  void Explosion(const ExplosionData* pData, const CollidableEntity* pSource);
  // Damage and pushes only.
  void ApplyExplosion(const ExplosionData* pData, const CollidableEntity* pSource);
  // The crater only, with the cosmetics store's mask and burn image; no
  // mask, no crater.
  void ApplyExplosionMask(float x, float y, float radius, bool bBurn);
  // The crater cut into the land with the images given (the work of
  // ApplyExplosionMask); draws the burn orientation from the logic stream
  // when it burns.
  static void CutCrater(BaseLandscape& land, float x, float y, float radius, bool bBurn, const CraterImages& images);
  // The damage at the point: true when it lies within the damage radius.
  static bool CalcExplosionDamage(const XVector3& point, const ExplosionData* pData, float& damage, uint32_t unused);
  // The push at the point: true when it lies within the push radius.
  static bool CalcExplosionPush(const XVector3& point, const ExplosionData* pData, XVector3& push);
  // The explosion sound, when the last one is more than 100 ms old.
  void PlaySound();

  // ---- Queries -------------------------------------------------------------
  uint32_t GetNumExplosions() const { return m_uNumExplosions; }
  const Record& GetRecord(uint32_t i) const { return m_Records[i < kMaxExplosions ? i : 0]; }
  uint32_t GetMeshRingIndex() const { return m_uMeshRing; }
  uint32_t GetCurrentTime() const { return m_uCurrentTime; }
  uint32_t GetLastSoundTime() const { return m_uLastSoundTime; }
  BaseMesh* GetMesh(uint32_t i) const { return i < kMaxExplosions ? m_pMeshes[i].Get() : nullptr; }
  // How long an explosion of the damage radius lasts, in ms.
  static uint32_t Duration(float radius);

 private:
  // Cuts the mask's square of the radius around the point.
  static void CutMask(BaseLandscape& land, float x, float y, float radius, const CraterImages& images);
  // Blends the burn image, turned by the orientation, over the land around
  // the point.
  static void BurnRim(BaseLandscape& land, float x, float y, float radius, uint32_t orientation,
                      const CraterImages& images);
  // The cosmetics store's explosion mask and, when it holds one, burn
  // image; false without a mask.
  static bool GetCraterImages(CraterImages& images);
  // Shows the next free explosion mesh at the centre.
  void ShowMesh(const XVector3& centre);

  Record m_Records[kMaxExplosions];
  uint32_t m_uNumExplosions = 0;
  uint32_t m_uMeshRing = 0;
  uint32_t m_uCurrentTime = 0;
  uint32_t m_uLastSoundTime = 0;
  ZymPtr<BaseMesh> m_pMeshes[kMaxExplosions];
  // Bit i: mesh i is shown and its burst waits for the next frame.
  uint64_t m_uPendingBursts = 0;
  ZymPtr<RandomSound> m_pSound;
};
