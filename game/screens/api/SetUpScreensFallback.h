// What callers of ISetUpScreens get while nothing is registered; tests
// derive their fakes from it and override what they need.
#pragma once

#include "screens/api/ISetUpScreens.h"

class SetUpScreensFallback : public ISetUpScreens {
 public:
  bool IsUsingCustomLandscape() override;
  bool IsLandscapeSetUpDone(TaskObject* pSetUp) override;
  // These two log once that no area answers them.
  void MarkQuickGameEntered() override;
  void SetReturnedAfterGame() override;

  virtual ~SetUpScreensFallback() = default;
};
