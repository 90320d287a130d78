// FrontEndService: what the areas below the front end ask of it, served by
// the front-end area as its parts land: the front-end manager with its
// screen stack, camera and focus, the window tree the mouse pointer walks,
// the alert steps (through the front-end hooks until the alert screen
// exists), the scorecard (through the scorecard hooks) and the localised
// texts of the text service. Everything else is
// still what the front end's fallback gives. The program's composition
// registers Instance() in g_FrontEnd.
#pragma once

#include "tasks/FrontEndFallback.h"

class FrontEndService final : public FrontEndFallback {
 public:
  static FrontEndService& Instance();

  // ---- Manager and screens (nothing, or the fallback's answer, without a
  // front-end manager) ---------------------------------------------------
  bool HasFrontendMan() override;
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

  // ---- The scorecard, through the scorecard hooks --------------------------
  void PushScorecardScreen(ScreenChoiceCallback pNextHole, ScreenChoiceCallback pLeaveCourse) override;
  bool HasScorecardScreen() override;
  uint32_t GetScorecardChoice() override;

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
};
