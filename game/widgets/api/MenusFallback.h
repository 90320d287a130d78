// What callers of IMenus get while nothing is registered; tests derive
// their fakes from it.
#pragma once

#include "widgets/api/IMenus.h"

// Gives the pop-up, prompt, keyboard, input and layout calls of IMenus an implementation to
// inherit, so that a derived fake overrides just the calls its test looks at.
class MenusFallback : public IMenus {
 public:
  void LoadMenuTweaks() override;
  TaskObject* ShowPopupWindow(const char* pName, const char* pText, TaskObject* pOwner) override;
  void ClosePopupWindow(const char* pName, TaskObject* pOwner, TaskObject* pWindow) override;
  uint32_t GetNumActivePopUps() override;
  BaseWindow* GetOnScreenKeyboard() override;
  bool IsNavigableMenuItem(BaseWindow* pWindow) override;
  bool GiveInputToModalLocationBox(uint32_t time, uint32_t mask, uint32_t flags) override;
  void ShowPrompt(const char* pIdentifier, const XString& text, const XString& positive1, const XString& positive2,
                  const XString& negative, const ZymPtr<FrontEndCallback>& pPositive1,
                  const ZymPtr<FrontEndCallback>& pPositive2, const ZymPtr<FrontEndCallback>& pNegative) override;
  void OnClosePrompt() override;
  bool ParseLayoutFile(int32_t file, BaseScreen* pScreen) override;

  // Virtual, so that deleting a derived fake through a pointer to this class runs the fake's own
  // destructor too.
  virtual ~MenusFallback() = default;
};
