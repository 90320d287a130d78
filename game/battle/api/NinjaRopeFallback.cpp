/*
 * Defines the g_NinjaRope slot together with a stateless stand-by rope that is permanently idle,
 * ignores every command and answers zero angles.
 */
#include "battle/api/NinjaRopeFallback.h"

namespace {
// Defined above the slot that receives it, since objects in one source file are initialised in
// order of definition.
NinjaRopeFallback l_theNinjaRopeFallback;
}  // namespace

GameInterfaceSlot<INinjaRope> g_NinjaRope("INinjaRope", l_theNinjaRopeFallback);

void NinjaRopeFallback::MarkPhantomRope(TaskObject*) {}
uint32_t NinjaRopeFallback::GetRopeState(TaskObject*) { return kIdle; }
float NinjaRopeFallback::GetLastAngle(TaskObject*) { return 0.0f; }
float NinjaRopeFallback::GetReleaseAngle(TaskObject*) { return 0.0f; }
void NinjaRopeFallback::ResetRope(TaskObject*, const XVector3&, float) {}
void NinjaRopeFallback::CancelRope(TaskObject*) {}
void NinjaRopeFallback::CalculateRopePosition(TaskObject*) {}
// Leaves x and y untouched, so a caller must fill them in first.
void NinjaRopeFallback::GetRopeEndPosition(TaskObject*, float&, float&) {}
void NinjaRopeFallback::SetRopeEndPosition(TaskObject*, const XVector3&, bool) {}
void NinjaRopeFallback::CheckForLandscapeIntersection(TaskObject*) {}
void NinjaRopeFallback::CheckForRopeCut(TaskObject*, const XVector3&, float) {}
void NinjaRopeFallback::HandleInput(TaskObject*, uint32_t) {}
void NinjaRopeFallback::StartPlobRopeTest(TaskObject*) {}
void NinjaRopeFallback::UpdatePlobRopeTest(TaskObject*) {}
