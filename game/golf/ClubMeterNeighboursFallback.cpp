/*
 * Builds the g_ClubMeterNeighbours slot around a default object that reports no creature and no
 * flag.
 */
#include "golf/ClubMeterNeighboursFallback.h"

namespace {
ClubMeterNeighboursFallback l_theClubMeterNeighboursFallback;
}  // namespace

GameInterfaceSlot<IClubMeterNeighbours> g_ClubMeterNeighbours("IClubMeterNeighbours", l_theClubMeterNeighboursFallback);

CollidableEntity* ClubMeterNeighboursFallback::GetCurrentPlob() { return nullptr; }
// Leaves the angle unwritten, so callers must test the result first.
bool ClubMeterNeighboursFallback::GetCurrentPlobAimAngle(float&) { return false; }
bool ClubMeterNeighboursFallback::GetFlagPosition(XVector3&) { return false; }
