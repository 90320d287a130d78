// Gravestone: the small physical marker put up where a creature died. Every
// spectator owns one in the hazards manager's gravestone pool, and every
// creature one among its own child tasks, numbered by the creature's index
// once it is put up. It stays
// hidden and without collision until it is put up; then it shows its
// bobbing mesh ("G5"), falls and bounces as a physics body, splashes when it
// drops into water and knocks ("Crossimpact") when it lands hard. It can be
// taken down again.
//
// Snapshot record: the body's record alone (137 bytes); the number, the
// mesh's state and the sound's are not recorded.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "physics/CollidableEntity.h"

ZYM_DECLARE_CLASS(Gravestone);

class BaseMesh;
class BaseSound;

class Gravestone : public CollidableEntity {
  ZYM_CLASS_EX(Gravestone, XEntityClass);

 public:
  // The collision volume: a box 2 each side of a point 2 above the
  // position, class 32, meeting the land.
  static constexpr float kHalfSize = 2.0f;
  static constexpr uint32_t kCollisionClass = 32;
  static constexpr uint32_t kMaskOn = 1;
  // Mass and restitution while the creature manager gives none.
  static constexpr float kDefaultMass = 5.0f;
  static constexpr float kDefaultRestitution = 0.5f;
  // The knock: misc-bank sound 30, played when the speed along the contact
  // normal is below this.
  static constexpr uint32_t kImpactSound = 30;
  static constexpr float kHardLanding = -100.0f;
  // The water splash: "Splish" or "Splash" of the misc bank.
  static constexpr uint32_t kSoundSplish = 59;
  static constexpr uint32_t kSoundSplash = 58;
  // How the mesh is drawn: scene 7, uniform scale, z step per number.
  static constexpr unsigned char kScene = 7;
  static constexpr float kScale = 4.5f;
  static constexpr float kDepthPerNumber = -0.1f;
  // Where a taken-down gravestone waits.
  static constexpr float kParkedXY = -999.0f;

  Gravestone();
  ~Gravestone() override;

  // ---- Task operations -------------------------------------------------
  // The body's start, the mesh (a child task), the volume (off), mass and
  // restitution from the creature tweaks, the impact sound; number -1.
  void Initialize() override;
  void CleanUp() override;
  // The body's step, then the splash of a gravestone that sank below the
  // water level in this step. Returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // While put up the mesh takes the position (z by the number), no turn,
  // scale 4.5, and shows.
  int32_t GraphicUpdate(uint32_t time) override;
  // The body's contact, then the knock of a hard landing unless it is
  // already playing.
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;

  // ---- The gravestone ----------------------------------------------------
  // Names the mesh "G5" the first time; the type does not change it.
  void SetGraveType(uint32_t type);
  // Shows the mesh bobbing ("GraveBob", looping) and turns the collision
  // volume on. The caller places it.
  void CreateGravestone();
  // Destroys the mesh instance, parks the gravestone at (-999, -999)
  // without moving the volume, and turns the volume off.
  void RemoveGravestone();
  // Whether the mesh instance exists.
  bool IsCreated() const;
  // The gravestone among the task's children (a creature's own), or null.
  static Gravestone* FindChildOf(const TaskObject* pOwner);
  // Wakes each creature's gravestone that is up and at rest and whose
  // volume reaches within the radius of the point; nothing without a
  // creature manager or a collision manager.
  static void ProdNearby(const XVector3& point, float radius);
  void SetNumber(int32_t number) { m_iNumber = number; }
  int32_t GetNumber() const { return m_iNumber; }

  BaseMesh* GetMesh() const { return m_pMesh.Get(); }
  BaseSound* GetImpactSound() const { return m_pImpactSound.Get(); }

 private:
  // The volume in the collision manager's table, or null (no manager, or
  // an index the table does not hold after a damaged restore).
  CollisionVolume* FindOwnVolume();
  void SetOwnVolumeActive(bool bActive);

  ZymPtr<BaseMesh> m_pMesh;
  ZymPtr<BaseSound> m_pImpactSound;
  int32_t m_iNumber = -1;
};
