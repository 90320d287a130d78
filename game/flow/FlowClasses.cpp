/*
 * Passes the registration classes of StartUp, GameFlow, LoadMan and Credits to the class manager,
 * one after another, when RegisterFlowClasses is called.
 */
#include "flow/FlowClasses.h"

#include "XBase/ZymClassManager.h"
#include "flow/Credits.h"
#include "flow/GameFlow.h"
#include "flow/LoadMan.h"
#include "flow/StartUp.h"

void RegisterFlowClasses() {
  ZymClassManager::RegisterClass(StartUp_GetRegistrationClass());
  ZymClassManager::RegisterClass(GameFlow_GetRegistrationClass());
  ZymClassManager::RegisterClass(LoadMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(Credits_GetRegistrationClass());
}
