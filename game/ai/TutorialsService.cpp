/*
 * Looks the lesson up on each call, so one may start or end between calls.
 */
#include "ai/TutorialsService.h"

#include "ai/BaseTutorial.h"

TutorialsService& TutorialsService::Instance() {
  static TutorialsService s_instance;
  return s_instance;
}

void TutorialsService::MaskTutorialInput(GamePad& pad) {
  if (BaseTutorial* p = BaseTutorial::GetInstance()) p->MaskInput(pad);
}
