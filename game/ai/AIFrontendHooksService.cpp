#include "ai/AIFrontendHooksService.h"

#include "ai/BaseTutorial.h"
#include "frontend/BaseWindow.h"
#include "widgets/ListBox.h"

AIFrontendHooksService& AIFrontendHooksService::Instance() {
  static AIFrontendHooksService s_instance;
  return s_instance;
}

bool AIFrontendHooksService::IsTutorialRunning() { return BaseTutorial::GetInstance() != nullptr; }
