/*
 * Throws a spectator upwards when an explosion pushes it; the class check comes first because the
 * cast to CivilianPlob relies on it, and null is ignored.
 */
#include "course/CourseExplosionNeighboursService.h"

#include "course/CivilianPlob.h"

CourseExplosionNeighboursService& CourseExplosionNeighboursService::Instance() {
  static CourseExplosionNeighboursService s_instance;
  return s_instance;
}

void CourseExplosionNeighboursService::BlastCivilian(CollidableEntity* pCivilian) {
  if (!pCivilian || !pCivilian->GetClass()->IsA(&CivilianPlob::c_class)) return;
  static_cast<CivilianPlob*>(pCivilian)->BlastCivilian(XVector3{0.0f, CivilianPlob::kBallBlastUp, 0.0f}, true);
}
