/*
 * Forwards front-end requests from other areas to the running front-end manager, the text manager
 * and individual text objects. The service stores nothing itself: it looks the manager up again on
 * each call, so it can be used before a manager exists and after it has gone. Without a manager,
 * actions do nothing and queries give null, false, zero or an empty string. Stage positions,
 * sounds, input blocking and skin go to static members of the manager's class and skip that check.
 * Text objects are passed in by the caller, and a null one is tolerated.
 */
#include "frontend/FrontEndService.h"

#include <cstring>
#include <string>

#include "Xrm/GRM.h"
#include "Xrm/XTextDescriptor.h"
#include "frontend/BaseScreen.h"
#include "frontend/BaseWindow.h"
#include "frontend/FEBind.h"
#include "frontend/FrontendMan.h"
#include "frontend/MultiLineText.h"
#include "frontend/ScreenStack.h"
#include "frontend/StaticText.h"
#include "frontend/TextMan.h"

namespace {

// Read afresh at each use rather than cached, so a manager that is created or destroyed between
// calls is noticed.
FrontendMan* Manager() { return FrontendMan::c_pTheInstance; }

}  // namespace

// The function-local static is built on the first call, and later calls return that same object.
FrontEndService& FrontEndService::Instance() {
  static FrontEndService s_instance;
  return s_instance;
}

// The answer holds for the moment of the call only. A kept pointer stays valid after the manager
// goes, but its methods then take their no-manager paths.
FrontEndService* FrontEndService::Running() { return Manager() ? &Instance() : nullptr; }

// ---- Manager and screens ---------------------------------------------------

bool FrontEndService::HasFrontendMan() { return Manager() != nullptr; }

TaskObject* FrontEndService::GetFrontendManTask() { return Manager(); }

void FrontEndService::InitCamera(IXCamera* pGameCamera) {
  if (Manager()) Manager()->InitCamera(pGameCamera);
}

// A static member, so it can be read without a manager.
XVector3 FrontEndService::GetStageLeft() { return FrontendMan::c_vStageLeft; }

XVector3 FrontEndService::GetStageCentre() { return FrontendMan::c_vStageCentre; }

void FrontEndService::ApplyCameraShake(float amount) {
  if (Manager()) Manager()->ApplyCameraShake(amount);
}

void FrontEndService::FrontendInGame() {
  if (Manager()) Manager()->InGame();
}

void FrontEndService::ClearScreenStack() {
  if (Manager()) Manager()->ScreenStackClear();
}

void FrontEndService::ScreenStackPop(int32_t count) {
  // The manager is looked up before each pop, so the loop ends early if it disappears. With count
  // 2 it pops twice; with 0 or -1 the body does not run.
  for (int32_t i = 0; i < count && Manager(); ++i) Manager()->ScreenStackPop();
}

void FrontEndService::ReturnFromGame() {
  if (Manager()) Manager()->ReturnFromGame();
}

bool FrontEndService::HasActiveScreen() { return Manager() && Manager()->GetActiveScreen(); }

void FrontEndService::HideActiveScreenWindow() {
  // Manager, active screen and root window may each be missing; a null at one step carries through
  // to the next and nothing is hidden.
  BaseScreen* pScreen = Manager() ? Manager()->GetActiveScreen() : nullptr;
  BaseWindow* pRoot = pScreen ? pScreen->GetRootWindow() : nullptr;
  if (pRoot) pRoot->HideTree();
}

bool FrontEndService::IsScreenChanging() { return Manager() && Manager()->IsChanging(); }

// ---- The screens as the areas above drive them ------------------------------

BaseScreen* FrontEndService::GetActiveScreen() { return Manager() ? Manager()->GetActiveScreen() : nullptr; }

void FrontEndService::SetActiveScreen(BaseScreen* pScreen) {
  if (Manager()) Manager()->SetActiveScreen(pScreen);
}

// True means only that the descriptor was handed to the manager; on false the manager has not seen
// it.
bool FrontEndService::ScreenStackPush(ScreenStack* pDescriptor) {
  if (!Manager()) return false;
  Manager()->ScreenStackPush(pDescriptor);
  return true;
}

void FrontEndService::ScreenStackForceTransition() {
  if (Manager()) Manager()->ScreenStackForceTransition();
}

int32_t FrontEndService::GetScreenStackSize() { return Manager() ? Manager()->GetStackSize() : 0; }

const char* FrontEndService::GetTopScreenName() {
  const int32_t size = GetScreenStackSize();
  // The top is the last entry: with 3 screens it is entry 2. Without a manager the size is 0, so
  // the manager is not dereferenced here and the name comes back null.
  const ScreenStack* pTop = size > 0 ? Manager()->GetStackEntry(size - 1) : nullptr;
  return pTop ? pTop->GetName() : nullptr;
}

// Without a manager the caller's pointer keeps whatever it held before.
void FrontEndService::GetPopScreenCallback(ZymPtr<FrontEndCallback>& pCallback) {
  if (Manager()) pCallback = FE::Bind(&FrontendMan::ScreenStackPop, Manager());
}

void FrontEndService::GetClosePromptCallback(ZymPtr<FrontEndCallback>& pCallback) {
  if (Manager()) pCallback = FE::Bind(&FrontendMan::OnClosePrompt, Manager());
}

ZymPtr<FrontEndCallback> FrontEndService::PopScreenCallback() {
  // Starts empty, which is what makes the result empty when GetPopScreenCallback leaves it alone.
  ZymPtr<FrontEndCallback> pCallback;
  GetPopScreenCallback(pCallback);
  return pCallback;
}

void FrontEndService::SetPointerMode(int32_t mode) {
  if (Manager()) Manager()->SetPointerMode(mode);
}

void FrontEndService::ForceHideHintText() {
  if (Manager()) Manager()->ForceHideHintText();
}

void FrontEndService::StartLandscapeEditor() {
  if (Manager()) Manager()->StartLandscapeEditor();
}

void FrontEndService::StartLandscapePreview(bool bFlag, const void* pData, uint32_t size) {
  if (Manager()) Manager()->StartLandscapePreview(bFlag, pData, size);
}

void FrontEndService::ExitLandscapeEditor() {
  if (Manager()) Manager()->ExitLandscapeEditor();
}

// The caller gets a copy, so changing it does not alter the manager's pad. On false the argument
// is left as it was.
bool FrontEndService::CopyFrontendPad(GamePad& pad) {
  if (!Manager()) return false;
  pad = Manager()->GetFrontEndPad();
  return true;
}

// ---- The prompt --------------------------------------------------------------

void FrontEndService::ShowPrompt(const char* pIdentifier, const XString& text, const XString& positive1,
                                 const XString& positive2, const XString& negative,
                                 const ZymPtr<FrontEndCallback>& pPositive1, const ZymPtr<FrontEndCallback>& pPositive2,
                                 const ZymPtr<FrontEndCallback>& pNegative) {
  if (Manager())
    Manager()->ShowPrompt(pIdentifier, text, positive1, positive2, negative, pPositive1, pPositive2, pNegative);
}

void FrontEndService::SetPromptData(const char* pName, const char* pTextKey, const char* pOption1, const char* pOption2,
                                    const ZymPtr<FrontEndCallback>& pPositive,
                                    const ZymPtr<FrontEndCallback>& pNegative) {
  if (Manager()) Manager()->SetPromptData(pName, pTextKey, pOption1, pOption2, pPositive, pNegative);
}

XString FrontEndService::GetPromptText() { return Manager() ? Manager()->GetPromptText() : XString(); }

XString FrontEndService::GetPromptOption1() { return Manager() ? Manager()->GetPromptOption1() : XString(); }

XString FrontEndService::GetPromptOption2() { return Manager() ? Manager()->GetPromptOption2() : XString(); }

// Both pointers are replaced together, or neither is when there is no manager.
void FrontEndService::GetPromptCallbacks(ZymPtr<FrontEndCallback>& pPositive, ZymPtr<FrontEndCallback>& pNegative) {
  if (!Manager()) return;
  pPositive = Manager()->GetPromptPositive();
  pNegative = Manager()->GetPromptNegative();
}

// ---- Sounds, input block and skin ------------------------------------------------

void FrontEndService::PlaySound(uint32_t index) { FrontendMan::PlaySound(index); }

int32_t FrontEndService::BlockInput(bool bOn, uint32_t mask) { return FrontendMan::BlockInput(bOn, mask); }

void FrontEndService::SetSkin(uint32_t skin) { FrontendMan::SetSkin(skin); }

uint32_t FrontEndService::GetSkin() { return FrontendMan::m_eSkin; }

XString FrontEndService::GetSkinName() { return FrontendMan::m_sSkin; }

// ---- Localised text --------------------------------------------------------

void FrontEndService::LoadLanguageFile() {
  if (TextMan::c_pTheInstance) TextMan::c_pTheInstance->LoadLanguageFile();
}

void FrontEndService::FreeLanguageFile() {
  if (TextMan::c_pTheInstance) TextMan::c_pTheInstance->FreeLanguageFile();
}

uint32_t FrontEndService::GetLanguage() {
  // Without the text manager the answer is the language count itself, which callers can compare
  // with to detect the missing service.
  return TextMan::c_pTheInstance ? TextMan::c_pTheInstance->GetCurrentLanguage() : uint32_t(TextMan::kNumLanguages);
}

XString FrontEndService::GetText(const char* pKey) { return TextMan::GetText(pKey); }

bool FrontEndService::HasTextManager() { return TextMan::c_pTheInstance != nullptr; }

bool FrontEndService::SetLanguage(uint32_t language) {
  TextMan* pText = TextMan::c_pTheInstance;
  // The text manager's numeric result becomes a bool: nonzero is true, and a missing text manager
  // is false.
  return pText && pText->SetLanguage(language) != 0;
}

// ---- Wrapped texts ----------------------------------------------------------

MultiLineText* FrontEndService::CreateMultiLineText(float lineHeight, float lineGap, const XVector2f& position,
                                                    uint8_t layer, bool bRolling, float areaHeight,
                                                    uint32_t justification, bool bLoop, IXResourceInstance* pParent) {
  // The text is initialised before its lines are attached to the parent. The caller receives a raw
  // pointer and gives it back through DestroyMultiLineText; justification must be a
  // TextJustificationEnum value, as it is cast unchecked.
  auto* pText = new MultiLineText();
  pText->Initialise(lineHeight, lineGap, position, layer, bRolling, areaHeight, (TextJustificationEnum)justification,
                    bLoop);
  pText->AppendToResource(pParent);
  return pText;
}

void FrontEndService::SetMultiLineText(MultiLineText* pText, const char* pKey, float width, uint32_t time) {
  if (pText) pText->SetText(pKey, width, (float)time, false);
}

void FrontEndService::UpdateMultiLineText(MultiLineText* pText) {
  if (pText) pText->Update();
}

void FrontEndService::SetMultiLineTextVisible(MultiLineText* pText, bool bVisible) {
  if (pText) pText->SetVisibility(bVisible);
}

void FrontEndService::DestroyMultiLineText(MultiLineText* pText) {
  if (!pText) return;
  // The lines are released while the object that holds them still exists; deleting comes last.
  pText->ReleaseLines();
  delete pText;
}

// ---- Text items -----------------------------------------------------------------

namespace {
// The width of the text at scale 1 in "Font"; 0 without the font.
float FontWidthOf(const char* pText) {
  IXBaseResourceDescriptor* pDescriptor = GRM::GetResourceDescriptor("Font");
  // The type is checked before the cast below, since the descriptor found under this name is only
  // usable as a text descriptor if it says it is one.
  if (!pDescriptor || pDescriptor->GetType() != kResourceDescriptorType_Text) return 0.0f;
  return static_cast<XTextDescriptor*>(pDescriptor)->GetUTF8Width(pText ? pText : "");
}
}  // namespace

void FrontEndService::AddRefTextItem(StaticText* pItem) {
  if (pItem) pItem->AddRef();
}

void FrontEndService::ReleaseTextItem(StaticText* pItem) {
  if (pItem) pItem->Release();
}

void FrontEndService::SetTextItemLabel(StaticText* pItem, const char* pText) {
  if (pItem) pItem->SetUntranslatedLabel(pText);
}

// Counts characters, not bytes, by measuring ever longer prefixes until one is too wide. If the
// prefixes measure 10, 20 and 30 at scale 1, the text size is 2 and the width is 45, then 20 and
// 40 fit, 60 does not, and the result is 2. A prefix exactly as wide as the limit still fits.
// Without the font every prefix measures 0, so the whole label fits any width that is not
// negative.
uint32_t FrontEndService::GetTextItemCharsInWidth(StaticText* pItem, float width) {
  if (!pItem) return 0;
  const std::string label = pItem->GetLabel().c_str();
  const float size = pItem->GetTextSize();
  uint32_t fitting = 0, count = 0;
  for (size_t i = 0; i < label.size();) {
    // Steps over UTF-8 continuation bytes, whose top two bits are 10, so a prefix does not end
    // inside a character. For the bytes C3 A9, next moves from 1 to 2 and both count as one
    // character.
    size_t next = i + 1;
    while (next < label.size() && (static_cast<unsigned char>(label[next]) & 0xC0) == 0x80) ++next;
    ++count;
    // The prefix is measured from the start of the label each time, rather than adding up single
    // character widths.
    if (FontWidthOf(label.substr(0, next).c_str()) * size > width) break;
    fitting = count;
    i = next;
  }
  return fitting;
}

// The item only decides whether there is an answer; its own label and size play no part.
float FrontEndService::GetTextItemTextWidth(StaticText* pItem, const char* pText) {
  // In the font's own units: the caret scales it by the item's text size.
  return pItem ? FontWidthOf(pText) : 0.0f;
}

void FrontEndService::GetTextItemPlacement(StaticText* pItem, XVector3& position, float& scaleY) {
  if (!pItem) {
    // The qualified call runs the base class's version, so the outputs for a null item are decided
    // there.
    FrontEndFallback::GetTextItemPlacement(pItem, position, scaleY);
    return;
  }
  position = pItem->AbsolutePosition();
  scaleY = pItem->GetTextSize();
}

void FrontEndService::ClearFrontendPad() {
  if (FrontendMan* pMan = FrontendMan::c_pTheInstance) pMan->GetFrontEndPad().Clear();
}
