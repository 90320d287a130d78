/*
 * Gives g_Backdrop a default that ignores changes, returns null managers and reports no water
 * level, leaving the caller's float unwritten.
 */
#include "landscape/BackdropFallback.h"

namespace {
BackdropFallback l_theBackdropFallback;
}  // namespace

GameInterfaceSlot<IBackdrop> g_Backdrop("IBackdrop", l_theBackdropFallback);

void BackdropFallback::SetBackgroundTheme() {}
void BackdropFallback::ResetBackgroundAnims() {}
void BackdropFallback::SetWaterLevel(float) {}
bool BackdropFallback::GetWaterLevel(float&) { return false; }
TaskObject* BackdropFallback::GetWaterMan() { return nullptr; }
TaskObject* BackdropFallback::GetBackgroundMan() { return nullptr; }
