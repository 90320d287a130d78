#include "course/CoursePlobNeighboursService.h"

#include "course/InteractiveObjMan.h"

CoursePlobNeighboursService& CoursePlobNeighboursService::Instance() {
  static CoursePlobNeighboursService s_instance;
  return s_instance;
}

bool CoursePlobNeighboursService::IsCourseObjectActive() {
  const InteractiveObjMan* p = InteractiveObjMan::c_pTheInstance;
  return p && p->IsAnObjectActive();
}
