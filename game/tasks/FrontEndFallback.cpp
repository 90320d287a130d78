/*
 * Gives the game a front end with no screens, alerts, windows or text items, so callers can use
 * g_FrontEnd without testing for one. Commands do nothing, queries give a fixed answer, and out
 * parameters are still filled in. The answers agree: no screen is active, there is no window to
 * walk, and no callback passed in is kept or called. GetFrontendManTask is the one method that
 * also notes that it was called.
 */
#include "tasks/FrontEndFallback.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

namespace {
// Defined ahead of g_FrontEnd, whose constructor takes it: objects in one source file are
// constructed in order of definition.
FrontEndFallback l_theFrontEndFallback;
}  // namespace

GameInterfaceSlot<IFrontEnd> g_FrontEnd("IFrontEnd", l_theFrontEndFallback);

bool FrontEndFallback::HasFrontendMan() { return false; }
// Left and centre are the same point here, so a move from one to the other covers no distance.
XVector3 FrontEndFallback::GetStageLeft() { return XVector3{0.0f, 0.0f, 214.0f}; }
XVector3 FrontEndFallback::GetStageCentre() { return XVector3{0.0f, 0.0f, 214.0f}; }

void FrontEndFallback::ApplyCameraShake(float) {}
void FrontEndFallback::InitCamera(IXCamera*) {}
void FrontEndFallback::FrontendInGame() {}
void FrontEndFallback::PushAttractScreen() {}
void FrontEndFallback::PushHomeMenu() {}
void FrontEndFallback::PushProfileSelectScreen() {}
void FrontEndFallback::ClearScreenStack() {}
void FrontEndFallback::ScreenStackPop(int32_t) {}
void FrontEndFallback::ReturnFromGame() {}
bool FrontEndFallback::HasActiveScreen() { return false; }
void FrontEndFallback::HideActiveScreenWindow() {}
bool FrontEndFallback::IsScreenChanging() { return false; }
bool FrontEndFallback::IsHomeMenuOnScreen() { return false; }
bool FrontEndFallback::PlayCampaign(uint32_t) { return false; }
bool FrontEndFallback::PlayWarZoneMission(uint32_t) { return false; }
bool FrontEndFallback::PlayPuzzle(uint32_t) { return false; }
// Neither callback will be called, so a caller cannot wait for one; HasScorecardScreen answers
// false to show that no screen came up.
void FrontEndFallback::PushScorecardScreen(ScreenChoiceCallback, ScreenChoiceCallback) {}
bool FrontEndFallback::HasScorecardScreen() { return false; }
uint32_t FrontEndFallback::GetScorecardChoice() { return 0; }
// The result lines are not read, so their count and pointer have no effect here.
void FrontEndFallback::PushResultsScreen(uint32_t, const ResultLine*, ScreenChoiceCallback) {}
bool FrontEndFallback::HasResultsScreen() { return false; }
void FrontEndFallback::PushPostSinglePlayerScreen(ScreenChoiceCallback) {}
void FrontEndFallback::EnsureAlertManager() {}
bool FrontEndFallback::AlertManagerExists() { return false; }
bool FrontEndFallback::IsAlertOnScreen() { return false; }
// A negative answer, so it cannot match an option numbered from 0.
int32_t FrontEndFallback::GetAlertOption(const char*) { return -1; }
void FrontEndFallback::HideAlert(const char*) {}
void FrontEndFallback::KillAlerts() {}
void FrontEndFallback::SetWheelUp() {}
void FrontEndFallback::SetWheelDown() {}
bool FrontEndFallback::IsMouseDirty() { return false; }
void FrontEndFallback::SetPointerFrame(uint32_t) {}
// The active root, the alert root and the focused window are all null, so a walk from any of them
// has nothing to visit. GetFirstChild, GetNextSibling and GetParent end a walk in the same way.
BaseWindow* FrontEndFallback::GetActiveScreenRoot() { return nullptr; }
BaseWindow* FrontEndFallback::GetAlertRoot() { return nullptr; }
BaseWindow* FrontEndFallback::GetFocusedWindow() { return nullptr; }
BaseWindow* FrontEndFallback::GetFirstChild(BaseWindow*) { return nullptr; }
BaseWindow* FrontEndFallback::GetNextSibling(BaseWindow*) { return nullptr; }
BaseWindow* FrontEndFallback::GetParent(BaseWindow*) { return nullptr; }
bool FrontEndFallback::IsSelectable(BaseWindow*) { return false; }
bool FrontEndFallback::IsUnder(BaseWindow*, const XVector3&) { return false; }
bool FrontEndFallback::IsModal(BaseWindow*) { return false; }
bool FrontEndFallback::HasCursorOver(BaseWindow*) { return false; }
void FrontEndFallback::OnCursorOut(BaseWindow*) {}
void FrontEndFallback::OnCursorOver(BaseWindow*) {}
// No reference is counted, so add and release calls need not balance here.
void FrontEndFallback::AddRefTextItem(StaticText*) {}
void FrontEndFallback::ReleaseTextItem(StaticText*) {}
void FrontEndFallback::SetTextItemLabel(StaticText*, const char*) {}
uint32_t FrontEndFallback::GetTextItemCharsInWidth(StaticText*, float) { return 0; }
float FrontEndFallback::GetTextItemTextWidth(StaticText*, const char*) { return 0.0f; }
void FrontEndFallback::GetTextItemPlacement(StaticText*, XVector3& position, float& scaleY) {
  // Both outputs refer to the caller's variables and are set here, so nothing uninitialised is
  // read back. A scale of 1 leaves a size multiplied by it unchanged.
  position = XVector3{0.0f, 0.0f, 0.0f};
  scaleY = 1.0f;
}
bool FrontEndFallback::IsControlsScreenOpen() { return false; }
// The only yes-or-no query here that answers true. The message is not looked at, so whatever
// arrives counts as relevant.
bool FrontEndFallback::IsRelevantControlInput(const Message*) { return true; }
void FrontEndFallback::LockControlsScreen(bool) {}
void FrontEndFallback::UpdateMappingDisplays() {}
void FrontEndFallback::SetKeyChanged(bool) {}
void FrontEndFallback::ClearFrontendPad() {}
void FrontEndFallback::LoadLanguageFile() {}
void FrontEndFallback::FreeLanguageFile() {}
uint32_t FrontEndFallback::GetLanguage() { return 14; }
// The key itself comes back as the text, so a label shows which string was asked for.
XString FrontEndFallback::GetText(const char* pKey) { return XString(pKey); }
// The result is null, and the four methods below ignore their pointer, so a caller may pass it on
// to them untested.
MultiLineText* FrontEndFallback::CreateMultiLineText(float, float, const XVector2f&, uint8_t, bool, float, uint32_t,
                                                     bool, IXResourceInstance*) {
  return nullptr;
}
void FrontEndFallback::SetMultiLineText(MultiLineText*, const char*, float, uint32_t) {}
void FrontEndFallback::UpdateMultiLineText(MultiLineText*) {}
void FrontEndFallback::SetMultiLineTextVisible(MultiLineText*, bool) {}
void FrontEndFallback::DestroyMultiLineText(MultiLineText*) {}
TaskObject* FrontEndFallback::GetFrontendManTask() {
  // Static, so the flag outlives the call: NoteUnansweredMethod is handed the same one each time
  // and can tell the first call from later ones.
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IFrontEnd::GetFrontendManTask",
                                              "the ambience sounds have no parent task");
  return nullptr;
}
