/*
 * Answers questions and commands about the practice range by looking up
 * FiringRange::c_pTheInstance on each call. Nothing is cached, so the range may be created or
 * destroyed between calls. With no range, the queries give the fallback's answer and the commands
 * return without effect.
 */
#include "battle/PracticeRangeService.h"

#include "battle/FiringRange.h"

PracticeRangeService& PracticeRangeService::Instance() {
  static PracticeRangeService s_instance;
  return s_instance;
}

bool PracticeRangeService::HasPracticeRange() { return FiringRange::c_pTheInstance != nullptr; }

bool PracticeRangeService::GetPracticeRangeWind(float& wind) {
  const FiringRange* p = FiringRange::c_pTheInstance;
  // The fallback decides both the result and what becomes of wind, so callers should test the
  // result before they rely on wind.
  if (!p) return PracticeRangeFallback::GetPracticeRangeWind(wind);
  wind = p->GetWind();
  return true;
}

void PracticeRangeService::ForwardInputToPracticeRange(uint32_t time, uint32_t mask, uint32_t player) {
  if (FiringRange* p = FiringRange::c_pTheInstance) p->ProcessInput(time, mask, player);
}

bool PracticeRangeService::IsPracticeRangeIdle() {
  const FiringRange* p = FiringRange::c_pTheInstance;
  return p ? p->GetMode() == FiringRange::kModeIdle : PracticeRangeFallback::IsPracticeRangeIdle();
}

bool PracticeRangeService::IsPracticeRangeMenuUp() {
  const FiringRange* p = FiringRange::c_pTheInstance;
  return p ? p->IsTipActive() : PracticeRangeFallback::IsPracticeRangeMenuUp();
}

void PracticeRangeService::RunPracticeRangeStep(ePracticeRangeStep step) {
  FiringRange* p = FiringRange::c_pTheInstance;
  if (!p) return;
  // There is no default case: a step value outside these four does nothing.
  switch (step) {
    case kRangeStep_AddTargets:
      p->AddTargets();
      break;
    case kRangeStep_AddDummies:
      p->AddDummies();
      break;
    case kRangeStep_AdjustWind:
      p->AdjustWind();
      break;
    case kRangeStep_AdjustWater:
      p->AdjustWater();
      break;
  }
}

void PracticeRangeService::HidePracticeRangeTip() {
  if (FiringRange* p = FiringRange::c_pTheInstance) p->HideTipText();
}
