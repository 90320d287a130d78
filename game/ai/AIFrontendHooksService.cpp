/*
 * Looks the lesson up afresh on each query, so the answer follows the instance pointer and no flag
 * is kept.
 */
#include "ai/AIFrontendHooksService.h"

#include "frontend/BaseWindow.h"
#include "tutorials/BaseTutorial.h"
#include "widgets/ListBox.h"

AIFrontendHooksService& AIFrontendHooksService::Instance() {
  static AIFrontendHooksService s_instance;
  return s_instance;
}

bool AIFrontendHooksService::IsTutorialRunning() { return BaseTutorial::GetInstance() != nullptr; }
