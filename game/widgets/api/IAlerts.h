// IAlerts: what the areas below the front end's alert screen ask of it: the
// alert screen made when first needed, whether it is being built or exists,
// whether an alert shows, the option an alert reports, hiding one alert,
// removing every alert at shut-down, and the root window of the alert on
// screen (which the mouse pointer walks first).
//
// Reached through g_Alerts; each method says what a caller gets while
// nothing is registered: there is no alert screen.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"

class BaseWindow;

class IAlerts {
 public:
  // Makes sure the alert screen exists (GenericScreen::GetInstanceEx).
  // Unregistered: nothing.
  virtual void EnsureAlertScreen() = 0;
  // The alert screen is being constructed right now. Unregistered: no.
  virtual bool IsAlertScreenBeingConstructed() = 0;
  // The alert screen exists. Unregistered: no.
  virtual bool AlertScreenExists() = 0;
  // An alert is on screen. Unregistered: none.
  virtual bool IsAlertOnScreen() = 0;
  // The option the alert with the identifier reports (-1 for none), and
  // hiding that alert. Unregistered: -1; nothing.
  virtual int32_t GetAlertOption(const char* pIdentifier) = 0;
  virtual void HideAlert(const char* pIdentifier) = 0;
  // Every alert goes (GenericScreen::KillEx). Unregistered: nothing.
  virtual void KillAlertScreen() = 0;
  // The alert screen's root window while an alert shows. Unregistered: null.
  virtual BaseWindow* GetAlertRoot() = 0;

 protected:
  ~IAlerts() = default;
};

extern GameInterfaceSlot<IAlerts> g_Alerts;
