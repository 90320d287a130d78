/*
 * Answers the backdrop interface while no implementation is registered. One static object is
 * handed to the g_Backdrop slot, whose Get returns it as long as the slot is empty. Queries return
 * false, null or 0, and commands change nothing. Some methods are silent, so the slot's own
 * warning is the only trace of a call; the others pass NoteUnansweredMethod a flag of their own,
 * which logs the method by name even when a registered class inherits it from here.
 */
#include "backdrop/api/BackdropFallback.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

namespace {
BackdropFallback l_theBackdropFallback;
}  // namespace

// The slot keeps only the address of the fallback, so the object above must live as long as the
// slot does.
GameInterfaceSlot<IBackdrop> g_Backdrop("IBackdrop", l_theBackdropFallback);

void BackdropFallback::SetBackgroundTheme() {}
void BackdropFallback::ResetBackgroundAnims() {}
void BackdropFallback::SetWaterLevel(float) {}
// The reference is not written: a caller must test the result before using its variable, or give
// it a value beforehand.
bool BackdropFallback::GetWaterLevel(float&) { return false; }
TaskObject* BackdropFallback::GetWaterMan() { return nullptr; }
TaskObject* BackdropFallback::GetBackgroundMan() { return nullptr; }
void BackdropFallback::AddWaterSplash(const XVector3&) {}
void BackdropFallback::TriggerBackgroundEvent(uint32_t) {}
void BackdropFallback::SetBackdropLightning(bool, float) {
  // Function-local, so the flag belongs to the method and not to an object: every fake that
  // inherits this method shares it. Registering an implementation does not reset it, unlike the
  // slot's own note, so the line appears at most once in a run.
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IBackdrop::SetBackdropLightning", "the sky does not flash");
}

// No background keeps a magnet: no theme sets the magnet flag.
bool BackdropFallback::IsBackdropMagnetOn() { return false; }

void BackdropFallback::RaiseWater() {}
void BackdropFallback::MultiplyBlurEffect(uint32_t, float) {}
void BackdropFallback::RestoreBlurEffect(uint32_t) {}
// Agrees with the null from GetBackgroundMan; a fake that overrides one should keep the other in
// step.
bool BackdropFallback::HasBackground() { return false; }
void BackdropFallback::UpdateBackgroundSpecialEvent() {}
uint32_t BackdropFallback::GetBackgroundEvent() { return 0; }
void BackdropFallback::FinishBackgroundEvent() {}
void BackdropFallback::StartBackgroundSuddenDeath(uint32_t) {}

void BackdropFallback::SetMenuBackdrop(const XString&) {
  // Each method has its own flag, so calling this one and then PlayMenuBackdropTransition gives
  // two lines, while calling this one twice gives one.
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IBackdrop::SetMenuBackdrop", "the menus keep their backdrop");
}
void BackdropFallback::PlayMenuBackdropTransition(const XString&) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IBackdrop::PlayMenuBackdropTransition",
                                              "the menus' backdrop plays no transition");
}
void BackdropFallback::PlayMenuBackdropFocus(const XString&) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IBackdrop::PlayMenuBackdropFocus",
                                              "the menus' backdrop loops no focus clip");
}
void BackdropFallback::ShowMenuBackdropLogo() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IBackdrop::ShowMenuBackdropLogo", "the menus show no logo");
}
void BackdropFallback::HideMenuBackdropLogo() {
  static bool s_bNoted = false;
  // Same consequence text as for showing the logo; the method's name at the front of the line
  // tells the two apart.
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IBackdrop::HideMenuBackdropLogo", "the menus show no logo");
}
void BackdropFallback::PositionMenuBackdrop() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IBackdrop::PositionMenuBackdrop",
                                              "the menus' backdrop is not placed again");
}
void BackdropFallback::ShowFrontendSplash() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IBackdrop::ShowFrontendSplash", "the front end shows no logo");
}
void BackdropFallback::ShowFrontendLogo() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IBackdrop::ShowFrontendLogo", "the front end shows no logo");
}
void BackdropFallback::HideFrontendLogo() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IBackdrop::HideFrontendLogo", "the front end shows no logo");
}
void BackdropFallback::ShowFrontendBackground() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IBackdrop::ShowFrontendBackground",
                                              "the front end has no background");
}
void BackdropFallback::CreateBlurEffect(uint32_t, uint32_t) {
  // Creating, updating and destroying a blur note themselves separately, up to three lines in all,
  // whereas MultiplyBlurEffect and RestoreBlurEffect above log nothing.
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IBackdrop::CreateBlurEffect", "no blur is shown");
}
void BackdropFallback::UpdateBlurEffect(uint32_t, const XColor4ub&, const XColor4ub&, uint32_t) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IBackdrop::UpdateBlurEffect", "no blur is shown");
}
void BackdropFallback::DestroyBlurEffect(uint32_t) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IBackdrop::DestroyBlurEffect", "no blur is shown");
}
void BackdropFallback::CreateDarkOverlay() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IBackdrop::CreateDarkOverlay", "the menus are not darkened");
}
void BackdropFallback::DestroyDarkOverlay() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IBackdrop::DestroyDarkOverlay", "the menus are not darkened");
}
bool BackdropFallback::IsInsideBackgroundFlakCloud(float, float, float) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IBackdrop::IsInsideBackgroundFlakCloud",
                                              "no shot ends in a flak cloud");
  // Returned on every call; only the log line is limited to the first.
  return false;
}
void BackdropFallback::ShakeBackgroundEarthquake(float) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IBackdrop::ShakeBackgroundEarthquake",
                                              "an earthquake shakes no creature");
}
