/*
 * Asks a two-option question in an alert and reports the answer through a callback. The static
 * push stores the question in the front-end service, Initialize reads it back to show the alert,
 * and LogicUpdate polls for the answer. Alert calls share one identifier, which ties the polling
 * and hiding to the alert that was shown.
 */
#include "screens/PromptScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/ClsInfo.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(PromptScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x18F6C3A4,
                      0x72B1, 0x4C3E, 0x8D05, 0xE9A4176B2C58);
ZYM_INTERFACE_MAP(PromptScreen, ZYM_INTERFACE(IXSerializable));

PromptScreen::PromptScreen() = default;

PromptScreen::~PromptScreen() = default;

void PromptScreen::ScreenStackPush(const char* pName, const char* pTextKey, const char* pOption1, const char* pOption2,
                                   const ZymPtr<FrontEndCallback>& pPositive,
                                   const ZymPtr<FrontEndCallback>& pNegative) {
  FrontEndService* pMan = FrontEndService::Running();
  if (!pMan) {
    g_PlobsVAZ_LogContext.Error().PrintF("PromptScreen: no front end to ask %s in\n", pName ? pName : "(no name)");
    return;
  }
  // Stored before the push, because Initialize reads this data when the screen starts.
  pMan->SetPromptData(pName, pTextKey, pOption1, pOption2, pPositive, pNegative);
  ScreenStackPushT(ClsInfo<PromptScreen>(), "PromptScreen");
}

void PromptScreen::Initialize() {
  // The screen base's set-up only: the prompt shows no golf decoration.
  BaseScreen::Initialize();
  FrontEndService* pMan = FrontEndService::Running();
  if (!pMan) return;
  const XString text = TextMan::GetText(pMan->GetPromptText().c_str());
  GenericScreen::ShowAlertEx(kAlertIdentifier, text.c_str(), pMan->GetPromptOption1().c_str(),
                             pMan->GetPromptOption2().c_str(), "", "", true);
}

int32_t PromptScreen::LogicUpdate(uint32_t time) {
  RuvaBaseScreen::LogicUpdate(time);
  const int32_t option = GenericScreen::GetOptionEx(kAlertIdentifier);
  // Only 1 and 2 count as answers; any other value leaves the alert up for the next update.
  if (option != 1 && option != 2) return 16;
  GenericScreen::HideAlertEx(kAlertIdentifier);
  FrontEndService* pMan = FrontEndService::Running();
  // The callback is held here: popping may end this screen and the
  // manager's prompt data may be replaced before it is queued.
  ZymPtr<FrontEndCallback> pCallback;
  if (pMan) {
    ZymPtr<FrontEndCallback> pPositive, pNegative;
    pMan->GetPromptCallbacks(pPositive, pNegative);
    pCallback = option == 1 ? pPositive : pNegative;
  }
  PopScreen();
  // Only locals are used after the pop. A prompt without a callback for the chosen option simply
  // closes.
  if (pCallback) pCallback->queueUp(option == 1 ? "PositiveCallback" : "NegativeCallback", (uint32_t)-1);
  return 16;
}

void PromptScreen::CleanUp() { RuvaBaseScreen::CleanUp(); }
