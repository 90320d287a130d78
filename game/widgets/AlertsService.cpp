/*
 * Forwards each alert question to GenericScreen's static operations, so the service holds no state
 * and its answers follow the screen as it is at the time of the call.
 */
#include "widgets/AlertsService.h"

#include "widgets/basescreens/GenericScreen.h"

AlertsService& AlertsService::Instance() {
  static AlertsService s_instance;
  return s_instance;
}

void AlertsService::EnsureAlertScreen() { GenericScreen::GetInstanceEx(); }

bool AlertsService::IsAlertScreenBeingConstructed() { return GenericScreen::IsUnderContruction(); }

bool AlertsService::AlertScreenExists() { return GenericScreen::GetInstance() != nullptr; }

bool AlertsService::IsAlertOnScreen() { return GenericScreen::IsOnScreen(); }

int32_t AlertsService::GetAlertOption(const char* pIdentifier) { return GenericScreen::GetOptionEx(pIdentifier); }

void AlertsService::HideAlert(const char* pIdentifier) { GenericScreen::HideAlertEx(pIdentifier); }

void AlertsService::KillAlertScreen() { GenericScreen::KillEx(); }

// Null unless the screen both exists and is showing; the pointer is tested first, so a missing
// screen is never asked for its root.
BaseWindow* AlertsService::GetAlertRoot() {
  GenericScreen* pScreen = GenericScreen::GetInstance();
  return pScreen && GenericScreen::IsOnScreen() ? pScreen->GetRootWindow() : nullptr;
}
