/*
 * Hands the registration classes of the team, game, turn and exit point logic to ZymClassManager,
 * in that order, through a single call.
 */
#include "turns/TurnsClasses.h"

#include "XBase/ZymClassManager.h"
#include "turns/ExitPointMan.h"
#include "turns/GameLogic.h"
#include "turns/TeamLogic.h"
#include "turns/TurnLogic.h"

void RegisterTurnsClasses() {
  ZymClassManager::RegisterClass(TeamLogic_GetRegistrationClass());
  ZymClassManager::RegisterClass(GameLogic_GetRegistrationClass());
  ZymClassManager::RegisterClass(TurnLogic_GetRegistrationClass());
  ZymClassManager::RegisterClass(ExitPointMan_GetRegistrationClass());
}
