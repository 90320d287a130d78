/*
 * Builds the g_Creatures slot around a default object that answers every query with no creature.
 */
#include "golf/CreaturesFallback.h"

namespace {
CreaturesFallback l_theCreaturesFallback;
}  // namespace

GameInterfaceSlot<ICreatures> g_Creatures("ICreatures", l_theCreaturesFallback);

CollidableEntity* CreaturesFallback::GetCurrentPlob() { return nullptr; }
// Position and team stay unwritten; only the false result tells the caller.
bool CreaturesFallback::GetCurrentPlobPlace(XVector3&, uint32_t&) { return false; }
bool CreaturesFallback::GetCurrentPlobAimAngle(float&) { return false; }
void CreaturesFallback::SwitchOffRuvaUtility() {}
