// FrontEndService: what the areas below the front end ask of it, served by
// the front-end area as its parts land: the front-end manager with its
// screen stack, camera and focus, the window tree the mouse pointer walks,
// the alert steps (through the front-end hooks until the alert screen
// exists), the scorecard (through the scorecard hooks) and the localised
// texts of the text service, and the static texts keyboard editors show
// their text in. Everything else is
// still what the front end's fallback gives (the front-end manager as the
// ambience sounds' parent task among them). The program's composition
// registers Instance() in g_FrontEnd.
#pragma once

#include "tasks/FrontEndFallback.h"

class FrontEndService final : public FrontEndFallback {
 public:
  static FrontEndService& Instance();

  // ---- Manager and screens (nothing, or the fallback's answer, without a
  // front-end manager) ---------------------------------------------------
  bool HasFrontendMan() override;
  bool PlayCampaign(uint32_t index) override;
  bool PlayWarZoneMission(uint32_t index) override;
  bool PlayPuzzle(uint32_t index) override;
  void InitCamera(IXCamera* pGameCamera) override;
  XVector3 GetStageLeft() override;
  XVector3 GetStageCentre() override;
  void ApplyCameraShake(float amount) override;
  void FrontendInGame() override;
  void ClearScreenStack() override;
  // Pops count screens (none for a count below 1).
  void ScreenStackPop(int32_t count) override;
  void ReturnFromGame() override;
  bool HasActiveScreen() override;
  void HideActiveScreenWindow() override;
  bool IsScreenChanging() override;
  // The attract screen and the profile choice, through the front-end
  // hooks (the screens stand above this area).
  void PushAttractScreen() override;
  void PushProfileSelectScreen() override;
  // The pause menu, through the front-end hooks.
  void PushHomeMenu() override;
  bool IsHomeMenuOnScreen() override;

  // ---- The scorecard, through the scorecard hooks --------------------------
  void PushScorecardScreen(ScreenChoiceCallback pNextHole, ScreenChoiceCallback pLeaveCourse) override;
  bool HasScorecardScreen() override;
  uint32_t GetScorecardChoice() override;

  // ---- The results and summary screens, through the front-end hooks -------
  void PushResultsScreen(uint32_t count, const ResultLine* pLines, ScreenChoiceCallback pContinue) override;
  bool HasResultsScreen() override;
  void PushPostSinglePlayerScreen(ScreenChoiceCallback pContinue) override;

  // ---- Alerts, through the front-end hooks --------------------------------
  void EnsureAlertManager() override;
  bool IsAlertOnScreen() override;
  int32_t GetAlertOption(const char* pKey) override;
  void HideAlert(const char* pKey) override;
  bool AlertManagerExists() override;
  void KillAlerts() override;
  BaseWindow* GetAlertRoot() override;

  // ---- Mouse and windows ---------------------------------------------------
  void SetWheelUp() override;
  void SetWheelDown() override;
  bool IsMouseDirty() override;
  // FrontendMan::SetPointerFrame; nothing without a manager.
  void SetPointerFrame(uint32_t frame) override;
  BaseWindow* GetActiveScreenRoot() override;
  BaseWindow* GetFocusedWindow() override;
  BaseWindow* GetFirstChild(BaseWindow* pWindow) override;
  BaseWindow* GetNextSibling(BaseWindow* pWindow) override;
  BaseWindow* GetParent(BaseWindow* pWindow) override;
  bool IsSelectable(BaseWindow* pWindow) override;
  bool IsUnder(BaseWindow* pWindow, const XVector3& point) override;
  bool IsModal(BaseWindow* pWindow) override;
  bool HasCursorOver(BaseWindow* pWindow) override;
  void OnCursorOut(BaseWindow* pWindow) override;
  void OnCursorOver(BaseWindow* pWindow) override;

  // ---- Controls screen -----------------------------------------------------
  // The front-end hooks' (the screen is built above the front end).
  bool IsControlsScreenOpen() override;
  bool IsRelevantControlInput(const Message* pMessage) override;
  void LockControlsScreen(bool bLock) override;
  void UpdateMappingDisplays() override;
  void SetKeyChanged(bool bChanged) override;
  // Clears the front-end manager's pad, so that the input that ended a
  // capture does not also act on the screen.
  void ClearFrontendPad() override;

  // ---- Localised text ------------------------------------------------------
  // TextMan::LoadLanguageFile and FreeLanguageFile when the text service
  // exists.
  void LoadLanguageFile() override;
  void FreeLanguageFile() override;
  // The text service's current language; 14 without the service.
  uint32_t GetLanguage() override;
  // TextMan::GetText.
  XString GetText(const char* pKey) override;

  // ---- Wrapped texts: a MultiLineText made with new and freed with its
  // lines, which leave the parent ------------------------------------------
  MultiLineText* CreateMultiLineText(float lineHeight, float lineGap, const XVector2f& position, uint8_t layer,
                                     bool bRolling, float areaHeight, uint32_t justification, bool bLoop,
                                     IXResourceInstance* pParent) override;
  void SetMultiLineText(MultiLineText* pText, const char* pKey, float width, uint32_t time) override;
  void UpdateMultiLineText(MultiLineText* pText) override;
  void SetMultiLineTextVisible(MultiLineText* pText, bool bVisible) override;
  void DestroyMultiLineText(MultiLineText* pText) override;

  // ---- The static text a keyboard editor shows its text in -----------------
  // A counted reference of the editor's own.
  void AddRefTextItem(StaticText* pItem) override;
  void ReleaseTextItem(StaticText* pItem) override;
  // Shows the typed text as it is (never looked up as a key), at once, so
  // that what fits can be measured.
  void SetTextItemLabel(StaticText* pItem, const char* pText) override;
  // The leading characters of the label that fit the width, measured in
  // "Font" at the item's text size (0 without an item).
  uint32_t GetTextItemCharsInWidth(StaticText* pItem, float width) override;
  // The text's width in "Font" at scale 1 (0 without an item).
  float GetTextItemTextWidth(StaticText* pItem, const char* pText) override;
  // Where the item stands on screen and its text size.
  void GetTextItemPlacement(StaticText* pItem, XVector3& position, float& scaleY) override;
};
