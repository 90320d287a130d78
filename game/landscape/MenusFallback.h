// What callers of IMenus get while nothing is registered; tests derive
// their fakes from it.
#pragma once

#include "landscape/IMenus.h"

class MenusFallback : public IMenus {
 public:
  void LoadMenuTweaks() override;

  virtual ~MenusFallback() = default;
};
