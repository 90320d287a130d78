/*
 * Defines the g_Alerts slot and the do-nothing object that answers through it by default.
 */
#include "widgets/api/AlertsFallback.h"

namespace {
// Defined above the slot, since objects in one source file are constructed in order.
AlertsFallback l_theAlertsFallback;
}  // namespace

GameInterfaceSlot<IAlerts> g_Alerts("IAlerts", l_theAlertsFallback);

void AlertsFallback::EnsureAlertScreen() {}
bool AlertsFallback::IsAlertScreenBeingConstructed() { return false; }
bool AlertsFallback::AlertScreenExists() { return false; }
bool AlertsFallback::IsAlertOnScreen() { return false; }
int32_t AlertsFallback::GetAlertOption(const char*) { return -1; }
void AlertsFallback::HideAlert(const char*) {}
void AlertsFallback::KillAlertScreen() {}
BaseWindow* AlertsFallback::GetAlertRoot() { return nullptr; }
