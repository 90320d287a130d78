// CollisionMan: the collision manager, the singleton that knows every
// body's collision volume. One fixed table of 392 records keeps the live
// ones (enabled and not suspended) first, in records 0 to m_iLastActive;
// every move of a record is told to its owner. The owner table gives each
// volume added in a game the next owner index and only grows. The manager
// answers sphere, height and ray queries, holds the world gravity and the
// body the current sweep ignores, sweeps a moving body through the land and
// the other bodies and bounces it (CollisionManSweep.cpp), and keeps the
// current hole's surface areas of the course (CollisionManAreas.cpp).
//
// Snapshot block (20405 bytes, little-endian): the record count, the last
// live index, the gravity, all 392 records of 52 bytes (owner, class, mask,
// centre, offset, radius, half width, half height, flags), then
// TaskObject's byte. Owner table, ignored owner, sphere results and course
// pointer are not saved.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "data/RuvaCourseCatalogue.h"
#include "physics/CollisionVolume.h"
#include "tasks/BaseManager.h"

class BaseLandscape;
class CollidableEntity;

ZYM_DECLARE_CLASS(CollisionMan);

class CollisionMan : public BaseManager {
  ZYM_CLASS_EX(CollisionMan, XEntityClass);

 public:
  static constexpr uint32_t kMaxVolumes = 392;
  static constexpr uint32_t kMaxSphereHits = 196;
  static constexpr uint32_t kVolumeRecordSize = 52;
  static constexpr uint32_t kRecordSize = 20 + kMaxVolumes * kVolumeRecordSize;
  static constexpr float kDefaultGravity = -200.0f;
  static constexpr float kLowGravityFactor = 0.33f;
  // Collision classes and masks.
  static constexpr uint32_t kClassLandscape = 0x1;
  static constexpr uint32_t kClassPlob = 0x2;
  static constexpr uint32_t kClassRound = 0x4;
  static constexpr uint32_t kClassCrate = 0x8;
  static constexpr uint32_t kClassPhantomPlob = 0x40;
  static constexpr uint32_t kClassMine = 0x80;
  static constexpr uint32_t kClassConcreteDonkey = 0x100;
  static constexpr uint32_t kClassFlag = 0x8000;
  static constexpr uint32_t kMaskEverything = 0x3FF9FFF;
  static constexpr uint32_t kMaskAllBodies = 0x3FF9FFE;
  // Surface kinds (the collision types' landscape type).
  enum eLandscapeType : uint32_t {
    kFairway = 0,
    kGreen = 1,
    kRough = 2,
    kSand = 3,
    kStone = 4,
    kNoSurface = 5,
  };
  using CourseInfo = RuvaCourseCatalogue::CourseInfo;
  using CollisionTypes = RuvaCourseCatalogue::CollisionTypes;
  using CollisionArea = RuvaCourseCatalogue::CollisionArea;
  static constexpr uint32_t kMaxAreas = RuvaCourseCatalogue::kMaxCollisionAreas;

  static CollisionMan* c_pTheInstance;

  CollisionMan();
  ~CollisionMan() override;

  // ---- Task operations -------------------------------------------------
  // Empties the table and the owner table, gravity (0, -200, 0); the
  // course pointer is kept.
  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // Snapshots come from peers: counts, indices, owners and the live
  // partition are checked before anything is stored.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  // 20405.
  uint32_t GetDataSize() override;

  // ---- Table maintenance -------------------------------------------------
  // Hands the body the next owner index; -1 (logged) once all 392 are used.
  int32_t TakeOwnerIndex(CollidableEntity* pBody);
  // A body that is going away: its records leave the table and its owner
  // indices name no body from now on, so that no later move of a record is
  // reported to it.
  void ForgetBody(CollidableEntity* pBody);
  // The index of the record, or -1 (nothing stored) when the table is full.
  int32_t AddCollisionVolume(const CollisionVolume& volume);
  // 0, or 0x80004005 for an empty table or an index out of range.
  uint32_t RemoveCollisionVolume(uint32_t index);
  void SuspendCollisionVolume(uint32_t index);
  void ActivateCollisionVolume(uint32_t index);
  void SetCollisionVolumeActive(uint32_t index, bool bActive);
  void SwapCollisionVolumes(uint32_t a, uint32_t b);
  CollisionVolume* GetCollisionVolume(uint32_t index);
  // The body whose volume the sweeps skip until the end of its step; null
  // clears it.
  void IgnoreEntity(CollidableEntity* pBody);

  uint32_t GetNumVolumes() const { return m_uNumVolumes; }
  int32_t GetLastActive() const { return m_iLastActive; }
  uint32_t GetNumOwners() const { return m_uNumOwners; }
  int32_t GetIgnoredOwner() const { return m_iIgnoredOwner; }
  // The body of an owner index; null for an index never handed out.
  CollidableEntity* GetOwner(int32_t owner) const;

  // ---- Gravity ---------------------------------------------------------
  static float GetDefaultGravity() { return kDefaultGravity; }
  static float GetLowGravityFactor() { return kLowGravityFactor; }
  // Gravity weaker than the default.
  bool IsLowGravity() const { return m_vGravity.y > -199.99998f; }
  const XVector3& GetGravity() const { return m_vGravity; }
  void SetGravity(const XVector3& gravity) { m_vGravity = gravity; }

  // ---- Queries -----------------------------------------------------------
  static bool CheckVolumeBoundsForCollision(const CollisionVolume& a, const CollisionVolume& b);
  // The owners of the enabled, not suspended records of classes outside
  // the excluded ones whose circles touch the sphere, each once, at most
  // 196; null (count 0) when none. The list is valid until the next call.
  CollidableEntity** SphereCheck(const XVector3& centre, float radius, CollidableEntity* pSkip, uint32_t& count,
                                 uint32_t excludedClasses);
  // The height of the highest surface (land or body) below the point
  // within the range, -1 when none; the body found (null for land).
  float HeightCheck(const XVector3& point, float range, CollidableEntity* pSkip, uint32_t excludedClasses,
                    bool bRoundCreatures, CollidableEntity** ppFound);
  // Whether land or a body lies on the segment; the end moves to the
  // nearest hit. Start equal to end tests the land at that point only.
  bool RayCheck(const XVector3& start, XVector3& end, CollidableEntity* pSkip, uint32_t excludedClasses,
                CollidableEntity** ppFound);
  // Asks the managers of the classes named to wake their bodies near the
  // point.
  void ProdNearbyObjects(uint32_t classes, const XVector3& point, float radius, CollidableEntity* pPlob, bool bFlag);

  // ---- Sweep and bounce (CollisionManSweep.cpp) -------------------------
  // Sweeps the body's move of this step; true when it collided, with the
  // other body (null for land) and the normal.
  bool CheckForCollisions(CollidableEntity* pBody, CollidableEntity*& pOther, XVector3& normal);
  // Whether the volume meets land along the move (creatures) or at its
  // centre (others); the land point found and the contact centre.
  bool CheckForLandscapeCollision(const CollisionVolume& volume, const XVector3& move, XVector3& landPoint,
                                  XVector3& contact);
  // Whether A's centre lies strictly inside B's box grown by A's half
  // sizes; the normal of the side the move entered through.
  static bool CheckVolumesForCollision(const CollisionVolume& a, const CollisionVolume& b, const XVector3& move,
                                       XVector3& normal);
  // Clips the point from outside onto the box along the line to the
  // target; false (normal 0) when the point was inside.
  static bool FindBoxEdgeCrossedByRay(const XVector3& boxMin, const XVector3& boxMax, XVector3& point,
                                      const XVector3& target, XVector3& normal);
  // The bounce of A off B (or land when null) about the normal; the
  // surface type for land (null without a course), else null.
  const CollisionTypes* BounceCollidableEntities(CollidableEntity* pA, CollidableEntity* pB, const XVector3& normal);

  // ---- Course surfaces (CollisionManAreas.cpp) ---------------------------
  // Converts the current hole's areas to world units.
  void SetUpCollisionAreas();
  // The first area holding the point (radius less the margin beyond its
  // distance), or null.
  CollisionArea* GetCollisionArea(const XVector3& point, float margin);
  // The type of that area, or the course's type 0; null without a course.
  const CollisionTypes* GetCollisionType(const XVector3& point, float margin);
  // A run-time area of the first type of the landscape type, scanned
  // before the older ones.
  void AddNewBunkerCollisionArea(XVector3 centre, float radius, eLandscapeType type);
  CourseInfo* GetCourseInfo() const { return m_pCourseInfo; }
  void SetCourseInfo(CourseInfo* pCourse) { m_pCourseInfo = pCourse; }

  // The landscape of the landscape manager, or null.
  static BaseLandscape* GetLand();

 private:
  // Moves record `from` to `to` and tells its owner.
  void MoveRecord(uint32_t from, uint32_t to);
  void TellOwner(uint32_t index);
  // The live number of areas and the hole's slots, false when none apply.
  bool GetAreaScan(uint32_t& first, uint32_t& hole);

  uint32_t m_uNumVolumes = 0;
  int32_t m_iLastActive = -1;
  XVector3 m_vGravity = {0.0f, kDefaultGravity, 0.0f};
  CollisionVolume m_Volumes[kMaxVolumes];
  CollidableEntity* m_SphereHits[kMaxSphereHits] = {};
  CollidableEntity* m_Owners[kMaxVolumes] = {};
  uint32_t m_uNumOwners = 0;
  int32_t m_iIgnoredOwner = -1;
  CourseInfo* m_pCourseInfo = nullptr;
};
