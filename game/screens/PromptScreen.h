// PromptScreen: a screen on the screen stack that asks one blocking yes/no
// question through the alert screen and pops itself once it is answered,
// queuing the positive or the negative callback. It reads what to ask from
// the front-end manager's prompt data, which ScreenStackPush stores.
#pragma once

#include "frontend/FrontEndCallback.h"
#include "widgets/basescreens/RuvaBaseScreen.h"

ZYM_DECLARE_CLASS(PromptScreen);

class PromptScreen : public RuvaBaseScreen {
  ZYM_CLASS_EX(PromptScreen, XEntityClass);

 public:
  static constexpr const char* kAlertIdentifier = "Confirm";

  PromptScreen();
  ~PromptScreen() override;

  // Stores the six values as the manager's prompt data and pushes a
  // descriptor named "PromptScreen".
  static void ScreenStackPush(const char* pName, const char* pTextKey, const char* pOption1, const char* pOption2,
                              const ZymPtr<FrontEndCallback>& pPositive, const ZymPtr<FrontEndCallback>& pNegative);

  // Shows the translated text as a blocking alert with the two options.
  void Initialize() override;
  // On an answer: hides the alert, pops the screen and queues the
  // callback of the answer ("PositiveCallback" or "NegativeCallback", -1).
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;
};
