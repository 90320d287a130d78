/*
 * Answers each ICourseObjects call as if the hole had no crates, cannons, gravestones or
 * spectators: queries return false or null and actions do nothing. The single instance keeps no
 * state and is given to the g_CourseObjects slot, so callers can go through the slot without first
 * testing for a registered implementation.
 */
#include "course/api/CourseObjectsFallback.h"

namespace {
CourseObjectsFallback l_theCourseObjectsFallback;
}  // namespace

GameInterfaceSlot<ICourseObjects> g_CourseObjects("ICourseObjects", l_theCourseObjectsFallback);

bool CourseObjectsFallback::HasCrateManager() { return false; }
CollidableEntity* CourseObjectsFallback::GetCrate(uint32_t, uint32_t) { return nullptr; }
// Leaves info as the caller passed it, so its fields count only after a true return; the position,
// cannon and plob outputs below follow the same rule.
bool CourseObjectsFallback::GetCrateInfo(CollidableEntity*, CrateInfo&) { return false; }
void CourseObjectsFallback::RemoveCrate(uint32_t, uint32_t) {}
bool CourseObjectsFallback::GetLiveCratePosition(uint32_t, uint32_t, XVector3&) { return false; }
bool CourseObjectsFallback::GetWaitingCannon(bool&, float&, bool&) { return false; }

bool CourseObjectsFallback::IsBallCarried() { return false; }
void CourseObjectsFallback::RaiseGravestone(uint32_t, uint32_t, const XVector3&) {}
void CourseObjectsFallback::BlastCivilian(CollidableEntity*) {}
bool CourseObjectsFallback::IsCourseObjectActive() { return false; }
bool CourseObjectsFallback::GetGravestonePlob(CollidableEntity*, uint32_t&) { return false; }
void CourseObjectsFallback::RemoveGravestone(CollidableEntity*) {}
void CourseObjectsFallback::ZapSentryGun(CollidableEntity*, uint32_t, uint32_t) {}
