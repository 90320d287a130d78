#include "course/CoursePlobObjectsService.h"

#include "course/CrateMan.h"

CoursePlobObjectsService& CoursePlobObjectsService::Instance() {
  static CoursePlobObjectsService s_instance;
  return s_instance;
}

bool CoursePlobObjectsService::HasCrateManager() { return CrateMan::c_pTheInstance != nullptr; }

CollidableEntity* CoursePlobObjectsService::GetCrate(uint32_t list, uint32_t slot) {
  const CrateMan* pMan = CrateMan::c_pTheInstance;
  if (!pMan || list >= IPlobCourseObjects::kNumCrateLists) return nullptr;
  Crate* p = pMan->GetCrate(list, slot);
  return p && p->IsInUse() ? p : nullptr;
}

bool CoursePlobObjectsService::GetCrateInfo(CollidableEntity* pBody, CrateInfo& info) {
  const CrateMan* pMan = CrateMan::c_pTheInstance;
  if (!pMan || !pBody || !pBody->GetClass()->IsA(&Crate::c_class)) return false;
  const Crate* p = static_cast<const Crate*>(pBody);
  // Only the manager's own crates: a body of the class elsewhere is not one.
  if (pMan->GetCrate(p->m_uKind, p->m_uSlot) != p) return false;
  info.m_uStateFlags = p->m_uStateFlags;
  info.m_uKind = p->m_uKind;
  info.m_uContents = p->m_uContents;
  info.m_uAmount = p->m_uAmount;
  info.m_uSlot = p->m_uSlot;
  return true;
}

void CoursePlobObjectsService::RemoveCrate(uint32_t kind, uint32_t slot) {
  if (CrateMan* pMan = CrateMan::c_pTheInstance) pMan->RemoveCrate(kind, slot);
}
