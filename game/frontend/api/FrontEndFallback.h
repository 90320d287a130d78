// What callers of IFrontEnd get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "frontend/api/IFrontEnd.h"

class FrontEndFallback : public IFrontEnd {
 public:
  bool HasFrontendMan() override;
  XVector3 GetStageLeft() override;
  XVector3 GetStageCentre() override;
  void InitCamera(IXCamera* pGameCamera) override;
  void ApplyCameraShake(float amount) override;
  void FrontendInGame() override;
  void ClearScreenStack() override;
  void ScreenStackPop(int32_t count) override;
  void ReturnFromGame() override;
  bool HasActiveScreen() override;
  void HideActiveScreenWindow() override;
  bool IsScreenChanging() override;
  TaskObject* GetFrontendManTask() override;
  void AddRefTextItem(StaticText* pItem) override;
  void ReleaseTextItem(StaticText* pItem) override;
  void SetTextItemLabel(StaticText* pItem, const char* pText) override;
  uint32_t GetTextItemCharsInWidth(StaticText* pItem, float width) override;
  float GetTextItemTextWidth(StaticText* pItem, const char* pText) override;
  void GetTextItemPlacement(StaticText* pItem, XVector3& position, float& scaleY) override;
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

  virtual ~FrontEndFallback() = default;
};
