#include "ai/AIClasses.h"

#include "XBase/ZymClassManager.h"
#include "ai/AIMan.h"

void RegisterAIClasses() {
  // The computer player's manager.
  ZymClassManager::RegisterClass(AIMan_GetRegistrationClass());
}
