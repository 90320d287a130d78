/*
 * Hands the registration class of the text manager, the callback pool, the front-end manager, the
 * window and screen bases, the blank screen and the text windows to ZymClassManager in one call.
 * The function keeps no state of its own.
 */
#include "frontend/FrontEndClasses.h"

#include "XBase/ZymClassManager.h"
#include "frontend/BaseScreen.h"
#include "frontend/BaseWindow.h"
#include "frontend/BlankUtilityScreen.h"
#include "frontend/CallbackPool.h"
#include "frontend/FrontendMan.h"
#include "frontend/LimitedSizeText.h"
#include "frontend/ScrollingText.h"
#include "frontend/StaticText.h"
#include "frontend/TextMan.h"
#include "frontend/WrappedText.h"

// The three managing classes go first, then the windows and screens, then the texts. A class added
// to the list needs its header above for its GetRegistrationClass function.
void RegisterFrontEndClasses() {
  ZymClassManager::RegisterClass(TextMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(CallbackPool_GetRegistrationClass());
  ZymClassManager::RegisterClass(FrontendMan_GetRegistrationClass());
  // The front end's window and screen bases and the blank screen.
  ZymClassManager::RegisterClass(BaseWindow_GetRegistrationClass());
  ZymClassManager::RegisterClass(BaseScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(BlankUtilityScreen_GetRegistrationClass());
  // The front end's texts.
  ZymClassManager::RegisterClass(StaticText_GetRegistrationClass());
  ZymClassManager::RegisterClass(LimitedSizeText_GetRegistrationClass());
  ZymClassManager::RegisterClass(ScrollingText_GetRegistrationClass());
  ZymClassManager::RegisterClass(WrappedText_GetRegistrationClass());
}
