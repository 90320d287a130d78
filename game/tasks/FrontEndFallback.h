// What callers of IFrontEnd get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "tasks/IFrontEnd.h"

// Overrides the whole pure virtual interface without adding any data, so a fake built on it can be
// created after overriding just the calls its test looks at. A method added to IFrontEnd needs an
// override here too, or this class and every fake that does not define it become abstract. The
// answers have to fit together: a push shows no screen here, so the matching queries must go on
// saying that there is none.
class FrontEndFallback : public IFrontEnd {
 public:
  bool HasFrontendMan() override;
  // Both stage positions must stay equal to the stage's starting values, (0, 0, 214), so that a
  // logo placed without a front end lands where the stage begins.
  XVector3 GetStageLeft() override;
  XVector3 GetStageCentre() override;
  void InitCamera(IXCamera* pGameCamera) override;
  void ApplyCameraShake(float amount) override;
  void FrontendInGame() override;
  void PushAttractScreen() override;
  void PushHomeMenu() override;
  void PushProfileSelectScreen() override;
  void ClearScreenStack() override;
  void ScreenStackPop(int32_t count) override;
  void ReturnFromGame() override;
  bool HasActiveScreen() override;
  void HideActiveScreenWindow() override;
  bool IsScreenChanging() override;
  bool IsHomeMenuOnScreen() override;
  bool PlayCampaign(uint32_t index) override;
  bool PlayWarZoneMission(uint32_t index) override;
  bool PlayPuzzle(uint32_t index) override;
  TaskObject* GetFrontendManTask() override;
  // The callbacks are dropped, so a caller must not wait for one of them to move the game on;
  // HasScorecardScreen tells it that no screen came up.
  void PushScorecardScreen(ScreenChoiceCallback pNextHole, ScreenChoiceCallback pLeaveCourse) override;
  bool HasScorecardScreen() override;
  uint32_t GetScorecardChoice() override;
  void PushResultsScreen(uint32_t count, const ResultLine* pLines, ScreenChoiceCallback pContinue) override;
  bool HasResultsScreen() override;
  void PushPostSinglePlayerScreen(ScreenChoiceCallback pContinue) override;
  void EnsureAlertManager() override;
  bool AlertManagerExists() override;
  bool IsAlertOnScreen() override;
  // The answer for no alert is -1 and not 0, so that it cannot be taken for an option index.
  int32_t GetAlertOption(const char* pKey) override;
  void HideAlert(const char* pKey) override;
  void KillAlerts() override;
  void SetWheelUp() override;
  void SetWheelDown() override;
  bool IsMouseDirty() override;
  void SetPointerFrame(uint32_t frame) override;
  BaseWindow* GetActiveScreenRoot() override;
  BaseWindow* GetAlertRoot() override;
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
  void AddRefTextItem(StaticText* pItem) override;
  void ReleaseTextItem(StaticText* pItem) override;
  void SetTextItemLabel(StaticText* pItem, const char* pText) override;
  uint32_t GetTextItemCharsInWidth(StaticText* pItem, float width) override;
  float GetTextItemTextWidth(StaticText* pItem, const char* pText) override;
  // Returns nothing, so both output arguments must be written: callers read the origin and a scale
  // of 1 from them.
  void GetTextItemPlacement(StaticText* pItem, XVector3& position, float& scaleY) override;
  bool IsControlsScreenOpen() override;
  // The one yes-or-no question here that is answered with true: without a controls screen there is
  // no tab to filter messages by.
  bool IsRelevantControlInput(const Message* pMessage) override;
  void LockControlsScreen(bool bLock) override;
  void UpdateMappingDisplays() override;
  void SetKeyChanged(bool bChanged) override;
  void ClearFrontendPad() override;
  void LoadLanguageFile() override;
  void FreeLanguageFile() override;
  uint32_t GetLanguage() override;
  XString GetText(const char* pKey) override;
  MultiLineText* CreateMultiLineText(float lineHeight, float lineGap, const XVector2f& position, uint8_t layer,
                                     bool bRolling, float areaHeight, uint32_t justification, bool bLoop,
                                     IXResourceInstance* pParent) override;
  void SetMultiLineText(MultiLineText* pText, const char* pKey, float width, uint32_t time) override;
  void UpdateMultiLineText(MultiLineText* pText) override;
  void SetMultiLineTextVisible(MultiLineText* pText, bool bVisible) override;
  void DestroyMultiLineText(MultiLineText* pText) override;

  // The destructor of IFrontEnd is protected and not virtual, so a fake can be deleted through a
  // pointer to this class but not through one to the interface.
  virtual ~FrontEndFallback() = default;
};
