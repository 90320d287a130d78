/*
 * Answers the game's questions about tutorials by looking up the running BaseTutorial or Tutorial3
 * at each call. Nothing is cached, so a lesson may start or end between two calls. The two kinds
 * are looked up separately, and each answer depends on which of them it asks.
 */
#include "tutorials/TutorialsService.h"

#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "tutorials/BaseTutorial.h"
#include "tutorials/Tutorial3.h"

TutorialsService& TutorialsService::Instance() {
  static TutorialsService s_instance;
  return s_instance;
}

void TutorialsService::MaskTutorialInput(GamePad& pad) {
  if (BaseTutorial* p = BaseTutorial::GetInstance()) p->MaskInput(pad);
}

bool TutorialsService::IsTutorialRunning() { return BaseTutorial::GetInstance() || Tutorial3::GetInstance(); }

void TutorialsService::HideTutorialPopUps() {
  if (BaseTutorial* p = BaseTutorial::GetInstance()) p->HidePopUp();
  if (Tutorial3* p = Tutorial3::GetInstance()) p->HidePopup();
}

bool TutorialsService::IsBaseLessonRunning() { return BaseTutorial::GetInstance() != nullptr; }

void TutorialsService::TutorialAlternateWeaponSelected() {
  BaseTutorial* pTutorial = BaseTutorial::GetInstance();
  const Plob* p = PlobMan::GetRunningCurrentPlob();
  if (!pTutorial || !p) return;
  // The weapon in use goes first; the selected one is reported while m_uWeapon is kNone.
  pTutorial->AlternateWeaponSelected((int32_t)(p->m_uWeapon != Plob::kNone ? p->m_uWeapon : p->m_uSelected));
}

bool TutorialsService::GetTutorialWind(float& wind) {
  const BaseTutorial* p = BaseTutorial::GetInstance();
  // This is also the path while just Tutorial3 runs: the fallback returns false and leaves wind
  // unwritten, so callers must test the result first.
  if (!p) return TutorialsFallback::GetTutorialWind(wind);
  wind = p->GetWindSpeed();
  return true;
}

void TutorialsService::ForwardInputToTutorial(uint32_t time, uint32_t mask, uint32_t player) {
  if (BaseTutorial* p = BaseTutorial::GetInstance()) p->ProcessInput(time, mask, player);
}

bool TutorialsService::IsTutorialWaiting() {
  const Tutorial3* p = Tutorial3::GetInstance();
  // No third lesson and a finished one both give false.
  return p && !p->IsDone();
}

bool TutorialsService::GetTutorialCredits(uint32_t& credits) {
  BaseTutorial* p = BaseTutorial::GetInstance();
  if (!p) return false;
  credits = p->GetCreditsAwarded();
  return true;
}

bool TutorialsService::IsTutorial3Running() { return Tutorial3::GetInstance() != nullptr; }

void TutorialsService::UnlockNextTutorial() { BaseTutorial::UnlockNext(); }
