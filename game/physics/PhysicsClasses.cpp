/*
 * Hands ZymClassManager the registration classes of CollidableEntity and CollisionMan, the
 * entity's first.
 */
#include "physics/PhysicsClasses.h"

#include "XBase/ZymClassManager.h"
#include "physics/CollidableEntity.h"
#include "physics/CollisionMan.h"

void RegisterPhysicsClasses() {
  ZymClassManager::RegisterClass(CollidableEntity_GetRegistrationClass());
  ZymClassManager::RegisterClass(CollisionMan_GetRegistrationClass());
}
