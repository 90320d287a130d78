// FrontEndService: the front-end manager's answers (IFrontEnd) to the
// areas below it: the manager with its screen stack, camera and pad, the
// localised texts of the text service, the wrapped texts and the static
// texts keyboard editors show their text in. The program's composition
// registers Instance() in g_FrontEnd.
#pragma once

#include "frontend/api/FrontEndFallback.h"

class FrontEndService final : public FrontEndFallback {
 public:
  static FrontEndService& Instance();
  // The service while a front-end manager runs, else null: for callers
  // that do nothing without a manager.
  static FrontEndService* Running();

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
  // The running manager as a task (null without one): the landscape
  // theme's ambience sounds hang under it.
  TaskObject* GetFrontendManTask() override;

  // ---- The screens as the areas above drive them (the fallback's answers
  // without a manager) -----------------------------------------------------
  BaseScreen* GetActiveScreen() override;
  void SetActiveScreen(BaseScreen* pScreen) override;
  // Without a manager the descriptor is not taken (false).
  bool ScreenStackPush(ScreenStack* pDescriptor) override;
  void ScreenStackForceTransition() override;
  int32_t GetScreenStackSize() override;
  const char* GetTopScreenName() override;
  // FE::Bind of the manager's ScreenStackPop and OnClosePrompt.
  void GetPopScreenCallback(ZymPtr<FrontEndCallback>& pCallback) override;
  void GetClosePromptCallback(ZymPtr<FrontEndCallback>& pCallback) override;
  // GetPopScreenCallback as a value: empty without a manager.
  ZymPtr<FrontEndCallback> PopScreenCallback();
  void SetPointerMode(int32_t mode) override;
  void ForceHideHintText() override;
  void StartLandscapeEditor() override;
  void StartLandscapePreview(bool bFlag, const void* pData, uint32_t size) override;
  void ExitLandscapeEditor() override;
  bool CopyFrontendPad(GamePad& pad) override;

  // ---- The prompt --------------------------------------------------------
  void ShowPrompt(const char* pIdentifier, const XString& text, const XString& positive1, const XString& positive2,
                  const XString& negative, const ZymPtr<FrontEndCallback>& pPositive1,
                  const ZymPtr<FrontEndCallback>& pPositive2, const ZymPtr<FrontEndCallback>& pNegative) override;
  void SetPromptData(const char* pName, const char* pTextKey, const char* pOption1, const char* pOption2,
                     const ZymPtr<FrontEndCallback>& pPositive, const ZymPtr<FrontEndCallback>& pNegative) override;
  XString GetPromptText() override;
  XString GetPromptOption1() override;
  XString GetPromptOption2() override;
  void GetPromptCallbacks(ZymPtr<FrontEndCallback>& pPositive, ZymPtr<FrontEndCallback>& pNegative) override;

  // ---- Sounds, input block and skin: the manager's class keeps them, so
  // they work with or without a manager ------------------------------------
  void PlaySound(uint32_t index) override;
  int32_t BlockInput(bool bOn, uint32_t mask) override;
  // A skin number past the table is refused with a log line.
  void SetSkin(uint32_t skin) override;
  uint32_t GetSkin() override;
  XString GetSkinName() override;

  // ---- The manager's pad ------------------------------------------------------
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
  bool HasTextManager() override;
  bool SetLanguage(uint32_t language) override;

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
