/*
 * Gives callers of the course object interface a set of do-nothing answers: queries report false
 * or null, and commands have no effect. One file-local object holds these answers and is handed to
 * the g_PlobCourseObjects slot as the slot is constructed, so it is defined above it.
 */
#include "course/api/PlobCourseObjectsFallback.h"

namespace {
PlobCourseObjectsFallback l_thePlobCourseObjectsFallback;
}  // namespace

GameInterfaceSlot<IPlobCourseObjects> g_PlobCourseObjects("IPlobCourseObjects", l_thePlobCourseObjectsFallback);

bool PlobCourseObjectsFallback::HasCrateManager() { return false; }
CollidableEntity* PlobCourseObjectsFallback::GetCrate(uint32_t, uint32_t) { return nullptr; }
// The CrateInfo argument is left unwritten, so a caller may read it only after a true result.
bool PlobCourseObjectsFallback::GetCrateInfo(CollidableEntity*, CrateInfo&) { return false; }
void PlobCourseObjectsFallback::RemoveCrate(uint32_t, uint32_t) {}
void PlobCourseObjectsFallback::RaiseGravestone(uint32_t, uint32_t, const XVector3&) {}
void PlobCourseObjectsFallback::BlastCivilian(CollidableEntity*) {}
bool PlobCourseObjectsFallback::IsCourseObjectActive() { return false; }
bool PlobCourseObjectsFallback::GetGravestonePlob(CollidableEntity*, uint32_t&) { return false; }
void PlobCourseObjectsFallback::RemoveGravestone(CollidableEntity*) {}
void PlobCourseObjectsFallback::ZapSentryGun(CollidableEntity*, uint32_t, uint32_t) {}
