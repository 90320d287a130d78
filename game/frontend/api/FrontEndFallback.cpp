/*
 * Supplies harmless answers for front-end requests through one shared object, which g_FrontEnd is
 * given as its fallback. Actions have empty bodies and queries return constants, so nothing a
 * caller sets can be read back later. Most answers mean "nothing there", but a few are usable
 * values, such as the stage positions, the unit scale and the skin name, so that callers can go on
 * computing with them.
 */
#include "frontend/api/FrontEndFallback.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

namespace {
// Defined above g_FrontEnd because objects in one source file are constructed in order, so the
// fallback exists before the slot receives it.
FrontEndFallback l_theFrontEndFallback;
}  // namespace

GameInterfaceSlot<IFrontEnd> g_FrontEnd("IFrontEnd", l_theFrontEndFallback);

bool FrontEndFallback::HasFrontendMan() { return false; }
// Left and centre are the same point here, so a layout based on their difference gets zero width.
XVector3 FrontEndFallback::GetStageLeft() { return XVector3{0.0f, 0.0f, 214.0f}; }
XVector3 FrontEndFallback::GetStageCentre() { return XVector3{0.0f, 0.0f, 214.0f}; }

void FrontEndFallback::ApplyCameraShake(float) {}
void FrontEndFallback::InitCamera(IXCamera*) {}
void FrontEndFallback::FrontendInGame() {}
void FrontEndFallback::ClearScreenStack() {}
void FrontEndFallback::ScreenStackPop(int32_t) {}
void FrontEndFallback::ReturnFromGame() {}
bool FrontEndFallback::HasActiveScreen() { return false; }
void FrontEndFallback::HideActiveScreenWindow() {}
bool FrontEndFallback::IsScreenChanging() { return false; }
void FrontEndFallback::AddRefTextItem(StaticText*) {}
void FrontEndFallback::ReleaseTextItem(StaticText*) {}
void FrontEndFallback::SetTextItemLabel(StaticText*, const char*) {}
// Zero characters fit whatever the width, so a loop that advances by this result needs its own way
// to stop.
uint32_t FrontEndFallback::GetTextItemCharsInWidth(StaticText*, float) { return 0; }
float FrontEndFallback::GetTextItemTextWidth(StaticText*, const char*) { return 0.0f; }
// Both outputs are written, so the caller may pass variables it has not set.
void FrontEndFallback::GetTextItemPlacement(StaticText*, XVector3& position, float& scaleY) {
  position = XVector3{0.0f, 0.0f, 0.0f};
  scaleY = 1.0f;
}
void FrontEndFallback::ClearFrontendPad() {}
void FrontEndFallback::LoadLanguageFile() {}
void FrontEndFallback::FreeLanguageFile() {}
// Stays 14 whatever is passed to SetLanguage, which reports false.
uint32_t FrontEndFallback::GetLanguage() { return 14; }
// Returns the key itself, so untranslated text shows as its key rather than as a blank.
XString FrontEndFallback::GetText(const char* pKey) { return XString(pKey); }
bool FrontEndFallback::HasTextManager() { return false; }
bool FrontEndFallback::SetLanguage(uint32_t) { return false; }
MultiLineText* FrontEndFallback::CreateMultiLineText(float, float, const XVector2f&, uint8_t, bool, float, uint32_t,
                                                     bool, IXResourceInstance*) {
  // No object is made; the other multi-line text operations ignore their pointer, so this null can
  // be passed on to them.
  return nullptr;
}
void FrontEndFallback::SetMultiLineText(MultiLineText*, const char*, float, uint32_t) {}
void FrontEndFallback::UpdateMultiLineText(MultiLineText*) {}
void FrontEndFallback::SetMultiLineTextVisible(MultiLineText*, bool) {}
void FrontEndFallback::DestroyMultiLineText(MultiLineText*) {}
TaskObject* FrontEndFallback::GetFrontendManTask() { return nullptr; }
BaseScreen* FrontEndFallback::GetActiveScreen() { return nullptr; }
void FrontEndFallback::SetActiveScreen(BaseScreen*) {}
bool FrontEndFallback::ScreenStackPush(ScreenStack*) { return false; }
void FrontEndFallback::ScreenStackForceTransition() {}
int32_t FrontEndFallback::GetScreenStackSize() { return 0; }
// Null rather than an empty string, so test it before comparing or printing it.
const char* FrontEndFallback::GetTopScreenName() { return nullptr; }
// Leaves the caller's pointer as it was; a callback already held there stays. The same goes for
// the next operation and for GetPromptCallbacks.
void FrontEndFallback::GetPopScreenCallback(ZymPtr<FrontEndCallback>&) {}
void FrontEndFallback::GetClosePromptCallback(ZymPtr<FrontEndCallback>&) {}
void FrontEndFallback::SetPointerMode(int32_t) {}
void FrontEndFallback::ForceHideHintText() {}
void FrontEndFallback::StartLandscapeEditor() {}
void FrontEndFallback::StartLandscapePreview(bool, const void*, uint32_t) {}
void FrontEndFallback::ExitLandscapeEditor() {}
// The pad is not written when this returns false, so its contents are whatever the caller had.
bool FrontEndFallback::CopyFrontendPad(GamePad&) { return false; }
// Drops the callbacks without running them, so code that waits for a prompt's answer gets none.
void FrontEndFallback::ShowPrompt(const char*, const XString&, const XString&, const XString&, const XString&,
                                  const ZymPtr<FrontEndCallback>&, const ZymPtr<FrontEndCallback>&,
                                  const ZymPtr<FrontEndCallback>&) {}
void FrontEndFallback::SetPromptData(const char*, const char*, const char*, const char*,
                                     const ZymPtr<FrontEndCallback>&, const ZymPtr<FrontEndCallback>&) {}
XString FrontEndFallback::GetPromptText() { return XString(); }
XString FrontEndFallback::GetPromptOption1() { return XString(); }
XString FrontEndFallback::GetPromptOption2() { return XString(); }
void FrontEndFallback::GetPromptCallbacks(ZymPtr<FrontEndCallback>&, ZymPtr<FrontEndCallback>&) {}
void FrontEndFallback::PlaySound(uint32_t) {}
int32_t FrontEndFallback::BlockInput(bool, uint32_t) { return 0; }
void FrontEndFallback::SetSkin(uint32_t) {}
uint32_t FrontEndFallback::GetSkin() { return 0; }
// A fixed name that does not depend on SetSkin.
XString FrontEndFallback::GetSkinName() { return XString("FEgfx"); }
