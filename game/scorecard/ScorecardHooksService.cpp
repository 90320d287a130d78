/*
 * Wraps the turn logic's choices as front-end callbacks for ScorecardScreen and answers queries
 * from its live instance, with false or 0 while there is none.
 */
#include "scorecard/ScorecardHooksService.h"

#include "frontend/FEBind.h"
#include "scorecard/ScorecardScreen.h"

ScorecardHooksService& ScorecardHooksService::Instance() {
  static ScorecardHooksService s_instance;
  return s_instance;
}

void ScorecardHooksService::PushScorecardScreen(ScreenChoiceCallback pNextHole, ScreenChoiceCallback pLeaveCourse) {
  ZymPtr<FrontEndCallback> pNext;
  // A null choice stays an empty callback instead of a wrapper, because ScorecardScreen offers its
  // next-hole button only when that callback is set.
  if (pNextHole) pNext = FE::Bind(&ScorecardHooksService::RunChoice, this, pNextHole);
  ZymPtr<FrontEndCallback> pLeave;
  if (pLeaveCourse) pLeave = FE::Bind(&ScorecardHooksService::RunChoice, this, pLeaveCourse);
  ScorecardScreen::ScreenStackPush(pNext, pLeave);
}

bool ScorecardHooksService::HasScorecardScreen() { return ScorecardScreen::c_pTheInstance != nullptr; }

uint32_t ScorecardHooksService::GetScorecardChoice() {
  const ScorecardScreen* pScreen = ScorecardScreen::c_pTheInstance;
  return pScreen ? uint32_t(pScreen->GetExitChoice()) : 0u;
}

void ScorecardHooksService::RunChoice(ScreenChoiceCallback pChoice) {
  if (pChoice) pChoice();
}
