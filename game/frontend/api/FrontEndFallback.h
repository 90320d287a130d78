// What callers of IFrontEnd get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "frontend/api/IFrontEnd.h"

// Gives each operation of the interface a body of its own, with no fields behind them, so calls
// leave no trace and one object can serve all callers. No body calls another, which means
// overriding one operation changes only that one: a derived class that records ShowPrompt must
// also override GetPromptText to read the text back. A new pure virtual operation in IFrontEnd
// needs a body here too, or the shared object can no longer be created.
class FrontEndFallback : public IFrontEnd {
 public:
  // Answers false in agreement with the null from GetFrontendManTask; a derived class that changes
  // one should change the other to match.
  bool HasFrontendMan() override;
  XVector3 GetStageLeft() override;
  XVector3 GetStageCentre() override;
  void InitCamera(IXCamera* pGameCamera) override;
  void ApplyCameraShake(float amount) override;
  void FrontendInGame() override;
  void ClearScreenStack() override;
  void ScreenStackPop(int32_t count) override;
  void ReturnFromGame() override;
  // Goes together with GetActiveScreen, which gives null; override both to present a screen.
  bool HasActiveScreen() override;
  void HideActiveScreenWindow() override;
  bool IsScreenChanging() override;
  TaskObject* GetFrontendManTask() override;
  BaseScreen* GetActiveScreen() override;
  void SetActiveScreen(BaseScreen* pScreen) override;
  // Returns false and leaves GetScreenStackSize at 0, so a pushed descriptor is not counted.
  bool ScreenStackPush(ScreenStack* pDescriptor) override;
  void ScreenStackForceTransition() override;
  int32_t GetScreenStackSize() override;
  const char* GetTopScreenName() override;
  // The reference is an output that this class does not touch, so callers should start with an
  // empty pointer if they want to detect that nothing was supplied.
  void GetPopScreenCallback(ZymPtr<FrontEndCallback>& pCallback) override;
  void GetClosePromptCallback(ZymPtr<FrontEndCallback>& pCallback) override;
  void SetPointerMode(int32_t mode) override;
  void ForceHideHintText() override;
  void StartLandscapeEditor() override;
  void StartLandscapePreview(bool bFlag, const void* pData, uint32_t size) override;
  void ExitLandscapeEditor() override;
  bool CopyFrontendPad(GamePad& pad) override;
  void ShowPrompt(const char* pIdentifier, const XString& text, const XString& positive1, const XString& positive2,
                  const XString& negative, const ZymPtr<FrontEndCallback>& pPositive1,
                  const ZymPtr<FrontEndCallback>& pPositive2, const ZymPtr<FrontEndCallback>& pNegative) override;
  void SetPromptData(const char* pName, const char* pTextKey, const char* pOption1, const char* pOption2,
                     const ZymPtr<FrontEndCallback>& pPositive, const ZymPtr<FrontEndCallback>& pNegative) override;
  XString GetPromptText() override;
  XString GetPromptOption1() override;
  XString GetPromptOption2() override;
  void GetPromptCallbacks(ZymPtr<FrontEndCallback>& pPositive, ZymPtr<FrontEndCallback>& pNegative) override;
  void PlaySound(uint32_t index) override;
  // Returns 0 both for blocking and for releasing, so calls need not be paired here.
  int32_t BlockInput(bool bOn, uint32_t mask) override;
  void SetSkin(uint32_t skin) override;
  uint32_t GetSkin() override;
  XString GetSkinName() override;
  void AddRefTextItem(StaticText* pItem) override;
  void ReleaseTextItem(StaticText* pItem) override;
  void SetTextItemLabel(StaticText* pItem, const char* pText) override;
  // Independent of GetTextItemTextWidth; a derived class that measures text should keep the two
  // consistent.
  uint32_t GetTextItemCharsInWidth(StaticText* pItem, float width) override;
  float GetTextItemTextWidth(StaticText* pItem, const char* pText) override;
  void GetTextItemPlacement(StaticText* pItem, XVector3& position, float& scaleY) override;
  void ClearFrontendPad() override;
  void LoadLanguageFile() override;
  void FreeLanguageFile() override;
  uint32_t GetLanguage() override;
  XString GetText(const char* pKey) override;
  // False even though GetText still answers, so a caller can tell an echoed key from a real
  // translation.
  bool HasTextManager() override;
  bool SetLanguage(uint32_t language) override;
  // Returns null; a derived class that returns a real object must override DestroyMultiLineText as
  // well, since the one here frees nothing.
  MultiLineText* CreateMultiLineText(float lineHeight, float lineGap, const XVector2f& position, uint8_t layer,
                                     bool bRolling, float areaHeight, uint32_t justification, bool bLoop,
                                     IXResourceInstance* pParent) override;
  void SetMultiLineText(MultiLineText* pText, const char* pKey, float width, uint32_t time) override;
  void UpdateMultiLineText(MultiLineText* pText) override;
  void SetMultiLineTextVisible(MultiLineText* pText, bool bVisible) override;
  void DestroyMultiLineText(MultiLineText* pText) override;

  // Virtual so that deleting a derived object through a FrontEndFallback pointer runs its own
  // destructor.
  virtual ~FrontEndFallback() = default;
};
