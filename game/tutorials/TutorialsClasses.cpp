/*
 * Passes the registration classes of the base tutorial, the three numbered tutorials and the
 * weapons panel to ZymClassManager, one call each and the base tutorial first. It keeps no state
 * of its own.
 */
#include "tutorials/TutorialsClasses.h"

#include "XBase/ZymClassManager.h"
#include "tutorials/BaseTutorial.h"
#include "tutorials/Tutorial1.h"
#include "tutorials/Tutorial2.h"
#include "tutorials/Tutorial3.h"
#include "tutorials/TutorialWeaponsPanel.h"

void RegisterTutorialsClasses() {
  // The lessons of the artillery mode and their weapons panel.
  ZymClassManager::RegisterClass(BaseTutorial_GetRegistrationClass());
  ZymClassManager::RegisterClass(Tutorial1_GetRegistrationClass());
  ZymClassManager::RegisterClass(Tutorial2_GetRegistrationClass());
  ZymClassManager::RegisterClass(Tutorial3_GetRegistrationClass());
  ZymClassManager::RegisterClass(TutorialWeaponsPanel_GetRegistrationClass());
}
