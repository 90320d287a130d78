/*
 * Looks up two separate lesson singletons on each call, because either may be null. Hiding tests
 * them independently, so both pop-ups go if both lessons exist.
 */
#include "ai/AIGameLogicService.h"

#include "ai/BaseTutorial.h"
#include "ai/Tutorial3.h"

AIGameLogicService& AIGameLogicService::Instance() {
  static AIGameLogicService s_instance;
  return s_instance;
}

bool AIGameLogicService::IsTutorialRunning() { return BaseTutorial::GetInstance() || Tutorial3::GetInstance(); }

void AIGameLogicService::HideTutorialPopUps() {
  if (BaseTutorial* p = BaseTutorial::GetInstance()) p->HidePopUp();
  if (Tutorial3* p = Tutorial3::GetInstance()) p->HidePopup();
}
