// What callers of IAlerts get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "widgets/api/IAlerts.h"

class AlertsFallback : public IAlerts {
 public:
  void EnsureAlertScreen() override;
  bool IsAlertScreenBeingConstructed() override;
  bool AlertScreenExists() override;
  bool IsAlertOnScreen() override;
  int32_t GetAlertOption(const char* pIdentifier) override;
  void HideAlert(const char* pIdentifier) override;
  void KillAlertScreen() override;
  BaseWindow* GetAlertRoot() override;

  virtual ~AlertsFallback() = default;
};
