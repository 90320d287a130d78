// AlertsService: the alert screen's answers (IAlerts) to the areas below
// it, through GenericScreen's class-wide operations. The program's
// composition registers Instance() in g_Alerts.
#pragma once

#include "widgets/api/IAlerts.h"

class AlertsService final : public IAlerts {
 public:
  // The program's one service.
  static AlertsService& Instance();

  void EnsureAlertScreen() override;
  bool IsAlertScreenBeingConstructed() override;
  bool AlertScreenExists() override;
  bool IsAlertOnScreen() override;
  int32_t GetAlertOption(const char* pIdentifier) override;
  void HideAlert(const char* pIdentifier) override;
  void KillAlertScreen() override;
  // The alert screen's root while an alert is on screen.
  BaseWindow* GetAlertRoot() override;
};
