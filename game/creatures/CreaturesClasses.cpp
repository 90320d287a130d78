/*
 * Hands the class manager the registration classes of the creatures area one by one: Plob first,
 * then PlobMan, ExplosionMan and BallSkinAction.
 */
#include "creatures/CreaturesClasses.h"

#include "XBase/ZymClassManager.h"
#include "creatures/BallSkinAction.h"
#include "creatures/ExplosionMan.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"

void RegisterCreaturesClasses() {
  ZymClassManager::RegisterClass(Plob_GetRegistrationClass());
  ZymClassManager::RegisterClass(PlobMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(ExplosionMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(BallSkinAction_GetRegistrationClass());
}
