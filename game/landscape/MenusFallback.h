// What callers of IMenus get while nothing is registered; tests derive
// their fakes from it.
#pragma once

#include "landscape/IMenus.h"

class MenusFallback : public IMenus {
 public:
  void LoadMenuTweaks() override;
  TaskObject* ShowPopupWindow(const char* pName, const char* pText, TaskObject* pOwner) override;
  void ClosePopupWindow(const char* pName, TaskObject* pOwner, TaskObject* pWindow) override;

  virtual ~MenusFallback() = default;
};
