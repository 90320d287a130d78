/*
 * Supplies the IHazards answers for when nothing is registered, and defines the g_Hazards slot
 * that hands them out.
 */
#include "data/HazardsFallback.h"

namespace {
HazardsFallback l_theHazardsFallback;
}  // namespace

// The fallback is defined above the slot because objects in one source file are constructed in
// order of definition.
GameInterfaceSlot<IHazards> g_Hazards("IHazards", l_theHazardsFallback);

// The outputs are left unwritten, so a caller must test the result before reading the counts.
bool HazardsFallback::GetCurrentPickups(uint32_t&, uint32_t&) { return false; }
bool HazardsFallback::GetMagneticForce(const XVector3&, XVector3&) { return false; }
void HazardsFallback::ProdNearbyCrates(const XVector3&, float) {}
void HazardsFallback::ProdNearbyGravestones(const XVector3&, float) {}
