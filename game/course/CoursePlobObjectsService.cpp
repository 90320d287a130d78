/*
 * Gives creatures access to the pooled crates through the running crate manager. A crate is found
 * by list and slot, or recognised from a touched body, and its record is copied out for the
 * caller. The manager is looked up on each crate call, so its absence yields null, false or no
 * action.
 */
#include "course/CoursePlobObjectsService.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "course/CrateMan.h"

CoursePlobObjectsService& CoursePlobObjectsService::Instance() {
  static CoursePlobObjectsService s_instance;
  return s_instance;
}

bool CoursePlobObjectsService::HasCrateManager() { return CrateMan::c_pTheInstance != nullptr; }

CollidableEntity* CoursePlobObjectsService::GetCrate(uint32_t list, uint32_t slot) {
  const CrateMan* pMan = CrateMan::c_pTheInstance;
  // The list is checked here, before the manager is asked for the slot.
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
  // The fields are copied, so the caller's record does not follow later changes to the crate.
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

void CoursePlobObjectsService::RaiseGravestone(uint32_t plob, uint32_t graveType, const XVector3& position) {
  static bool s_bSaid = false;
  if (!s_bSaid) {
    s_bSaid = true;
    g_PlobsVAZ_LogContext.Warning().PrintF(
        "CoursePlobObjectsService: creatures' own gravestones are not built; "
        "creature %u gets none\n",
        (unsigned)plob);
  }
  PlobCourseObjectsFallback::RaiseGravestone(plob, graveType, position);
}
