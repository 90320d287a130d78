/*
 * Joins the callers of g_Scorecard to ScorecardScreen and keeps no state of its own: a push wraps
 * the turn logic's choices for the screen, and the other calls read the screen's instance pointer
 * afresh, answering false or 0 when it is null.
 */
#include "scorecard/ScorecardService.h"

#include "frontend/FEBind.h"
#include "scorecard/ScorecardScreen.h"

ScorecardService& ScorecardService::Instance() {
  static ScorecardService s_instance;
  return s_instance;
}

void ScorecardService::PushScorecardScreen(ScreenChoiceCallback pNextHole, ScreenChoiceCallback pLeaveCourse) {
  ZymPtr<FrontEndCallback> pNext;
  // A null choice stays an empty pointer instead of becoming a bound call that does nothing, so
  // the screen can tell that it is missing.
  if (pNextHole) pNext = FE::Bind(&ScorecardService::RunChoice, this, pNextHole);
  ZymPtr<FrontEndCallback> pLeave;
  if (pLeaveCourse) pLeave = FE::Bind(&ScorecardService::RunChoice, this, pLeaveCourse);
  ScorecardScreen::ScreenStackPush(pNext, pLeave);
}

bool ScorecardService::HasScorecardScreen() { return ScorecardScreen::c_pTheInstance != nullptr; }

uint32_t ScorecardService::GetScorecardChoice() {
  const ScorecardScreen* pScreen = ScorecardScreen::c_pTheInstance;
  return pScreen ? uint32_t(pScreen->GetExitChoice()) : 0u;
}

bool ScorecardService::LeaveCourse() {
  ScorecardScreen* pScreen = ScorecardScreen::c_pTheInstance;
  if (!pScreen) return false;
  pScreen->OnLeaveCourse();
  return true;
}

void ScorecardService::RunChoice(ScreenChoiceCallback pChoice) {
  if (pChoice) pChoice();
}
