// AIFrontendHooksService: the front-end manager's hooks (the widgets'
// answers) with whether a lesson runs, so that the manager keeps the alert
// screen the lessons' pop-ups show on. The front end's screens serve the
// rest on top of these (ScreensFrontendHooksService).
#pragma once

#include "widgets/WidgetsFrontendHooksService.h"

class AIFrontendHooksService : public WidgetsFrontendHooksService {
 public:
  static AIFrontendHooksService& Instance();

  // BaseTutorial::GetInstance.
  bool IsTutorialRunning() override;
};
