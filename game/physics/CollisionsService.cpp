/*
 * Passes collision queries and commands on to the collision manager that
 * CollisionMan::c_pTheInstance points to. The service holds no state: the methods that need the
 * manager read the pointer afresh, so it may come and go between calls. While it is null, commands
 * do nothing and queries give a neutral answer such as false, null, 0 or the default gravity. The
 * point queries look up one record in the manager and copy fields out of it, writing the caller's
 * output only when they return true.
 */
#include "physics/CollisionsService.h"

#include "landscape/BaseLandscape.h"
#include "physics/CollidableEntity.h"
#include "physics/CollisionMan.h"

CollisionsService& CollisionsService::Instance() {
  // Built on the first call and kept until the program exits, so its address can stay registered
  // in g_Collisions.
  static CollisionsService s_instance;
  return s_instance;
}

// Callers must test the result for null. The object behind it outlives the manager, so a kept
// pointer stays usable and its methods then give their answers for no manager.
CollisionsService* CollisionsService::Running() { return CollisionMan::c_pTheInstance ? &Instance() : nullptr; }

uint32_t CollisionsService::FindBodies(const XVector3& centre, float radius, float* pX, uint32_t* pClass,
                                       uint32_t max) {
  CollisionMan* pMan = CollisionMan::c_pTheInstance;
  if (!pMan) return 0;
  uint32_t count = 0;
  CollidableEntity** ppFound = pMan->SphereCheck(centre, radius, nullptr, count, 0);
  if (!ppFound) return 0;
  // Bodies past the limit are dropped without a sign: with 9 found and max 4, the first 4 are
  // copied and 4 is returned. A result equal to max can therefore mean that more bodies were
  // there.
  if (count > max) count = max;
  for (uint32_t i = 0; i < count; ++i) {
    if (pX) pX[i] = ppFound[i]->GetPosition().x;
    if (pClass) pClass[i] = ppFound[i]->GetCollisionClass();
  }
  return count;
}

void CollisionsService::SetUpCollisionAreas() {
  if (CollisionMan* pMan = CollisionMan::c_pTheInstance) pMan->SetUpCollisionAreas();
}

bool CollisionsService::GetSurfaceKindAt(const XVector3& point, uint32_t& kind) {
  if (!CollisionMan::c_pTheInstance) return false;
  const CollisionMan::CollisionTypes* pType = CollisionMan::c_pTheInstance->GetCollisionType(point, 0.0f);
  if (!pType) return false;
  kind = pType->m_LandscapeType;
  return true;
}

float CollisionsService::GetLandscapePixelScaleX() {
  const BaseLandscape* pLand = CollisionMan::GetLand();
  // A scale of 1 makes one world unit one pixel, so callers can multiply or divide by it without a
  // landscape.
  return pLand ? pLand->GetPixelsPerWorldUnitAcross() : 1.0f;
}

bool CollisionsService::GetSurfaceAt(const XVector3& point, Surface& surface) {
  if (!CollisionMan::c_pTheInstance) return false;
  const CollisionMan::CollisionTypes* pType = CollisionMan::c_pTheInstance->GetCollisionType(point, 0.0f);
  if (!pType) return false;
  // Reached only once a type is found; on false the caller's surface keeps what it held before.
  surface.kind = pType->m_LandscapeType;
  surface.typeValue = pType->m_CollisionTypeValue;
  surface.defaultClub = pType->m_CollisionDefaultClub;
  return true;
}

bool CollisionsService::GetAreaValueAt(const XVector3& point, uint32_t& value) {
  if (!CollisionMan::c_pTheInstance) return false;
  const CollisionMan::CollisionArea* pArea = CollisionMan::c_pTheInstance->GetCollisionArea(point, 0.0f);
  if (!pArea) return false;
  // Only the return value tells whether an area was found, since 0 can also be the value of an
  // area.
  value = pArea->m_CollisionAreaValue;
  return true;
}

// The kind must already be a valid eLandscapeType value, because the cast does not check its
// range.
void CollisionsService::AddBunkerArea(const XVector3& centre, float radius, uint32_t kind) {
  if (CollisionMan* pMan = CollisionMan::c_pTheInstance)
    pMan->AddNewBunkerCollisionArea(centre, radius, (CollisionMan::eLandscapeType)kind);
}

bool CollisionsService::IsRunning() { return CollisionMan::c_pTheInstance != nullptr; }

CollidableEntity** CollisionsService::SphereCheck(const XVector3& centre, float radius, CollidableEntity* pSkip,
                                                  uint32_t& count, uint32_t excludedClasses) {
  if (CollisionMan* pMan = CollisionMan::c_pTheInstance)
    return pMan->SphereCheck(centre, radius, pSkip, count, excludedClasses);
  // Cleared so that a caller looping up to count never indexes the null list with a number left
  // from an earlier check.
  count = 0;
  return nullptr;
}

float CollisionsService::HeightCheck(const XVector3& point, float range, CollidableEntity* pSkip,
                                     uint32_t excludedClasses, bool bRoundCreatures, CollidableEntity** ppFound) {
  if (CollisionMan* pMan = CollisionMan::c_pTheInstance)
    return pMan->HeightCheck(point, range, pSkip, excludedClasses, bRoundCreatures, ppFound);
  // Cleared so that the caller does not take a body from an earlier check for a hit.
  if (ppFound) *ppFound = nullptr;
  return -1.0f;
}

bool CollisionsService::RayCheck(const XVector3& start, XVector3& end, CollidableEntity* pSkip,
                                 uint32_t excludedClasses, CollidableEntity** ppFound) {
  CollisionMan* pMan = CollisionMan::c_pTheInstance;
  // Without a manager the && stops before the call, so end and *ppFound keep the caller's values;
  // HeightCheck, by contrast, clears its body.
  return pMan && pMan->RayCheck(start, end, pSkip, excludedClasses, ppFound);
}

void CollisionsService::ProdNearbyObjects(uint32_t classes, const XVector3& point, float radius,
                                          CollidableEntity* pPlob, bool bFlag) {
  if (CollisionMan* pMan = CollisionMan::c_pTheInstance) pMan->ProdNearbyObjects(classes, point, radius, pPlob, bFlag);
}

void CollisionsService::IgnoreEntity(CollidableEntity* pBody) {
  if (CollisionMan* pMan = CollisionMan::c_pTheInstance) pMan->IgnoreEntity(pBody);
}

uint32_t CollisionsService::GetNumVolumes() {
  const CollisionMan* pMan = CollisionMan::c_pTheInstance;
  // A count of 0 ends a loop over the table before it asks for a record, which would be null here.
  return pMan ? pMan->GetNumVolumes() : 0;
}

CollisionVolume* CollisionsService::GetCollisionVolume(uint32_t index) {
  CollisionMan* pMan = CollisionMan::c_pTheInstance;
  return pMan ? pMan->GetCollisionVolume(index) : nullptr;
}

CollidableEntity* CollisionsService::GetOwner(int32_t owner) {
  const CollisionMan* pMan = CollisionMan::c_pTheInstance;
  return pMan ? pMan->GetOwner(owner) : nullptr;
}

// The records change places in the table, so an index held across the call then names the other
// body's record.
void CollisionsService::SwapCollisionVolumes(uint32_t a, uint32_t b) {
  if (CollisionMan* pMan = CollisionMan::c_pTheInstance) pMan->SwapCollisionVolumes(a, b);
}

XVector3 CollisionsService::GetGravity() {
  const CollisionMan* pMan = CollisionMan::c_pTheInstance;
  // Uses the manager's own default constant, so a caller asking before a manager runs gets a
  // usable downward pull and not zero.
  return pMan ? pMan->GetGravity() : XVector3{0.0f, CollisionMan::kDefaultGravity, 0.0f};
}

bool CollisionsService::IsLowGravity() {
  const CollisionMan* pMan = CollisionMan::c_pTheInstance;
  return pMan && pMan->IsLowGravity();
}

void CollisionsService::SetGravity(const XVector3& gravity) {
  if (CollisionMan* pMan = CollisionMan::c_pTheInstance) pMan->SetGravity(gravity);
}

bool CollisionsService::GetSurfaceParticleAt(const XVector3& point, XString& particle) {
  if (!CollisionMan::c_pTheInstance) return false;
  const CollisionMan::CollisionTypes* pType = CollisionMan::c_pTheInstance->GetCollisionType(point, 0.0f);
  if (!pType) return false;
  particle = pType->m_Particle;
  return true;
}

bool CollisionsService::CheckForLandscapeCollision(const CollisionVolume& volume, const XVector3& move,
                                                   XVector3& landPoint, XVector3& contact) {
  CollisionMan* pMan = CollisionMan::c_pTheInstance;
  // As in RayCheck, landPoint and contact stay as given without a manager, so they mean something
  // only after true.
  return pMan && pMan->CheckForLandscapeCollision(volume, move, landPoint, contact);
}
