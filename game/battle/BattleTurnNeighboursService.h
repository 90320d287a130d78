// BattleTurnNeighboursService: the turn logic's neighbours with the target
// cursor served by the battle weapons' TargetMan: targeting started (not
// persistent) and ended, whether it runs, and the turn's pad handed to it;
// and the practice range's entries served by FiringRange: its wind, its
// input, whether it exists, is idle or shows its tip. Without a target
// cursor or a range each answers as the unregistered interface does.
// Everything else is the course hazards', the intro camera's and the HUD's
// answer, from whose service it derives; the front-end widgets' service
// derives from this one and is the one the composition registers.
#pragma once

#include "course/CourseTurnNeighboursService.h"

class BattleTurnNeighboursService : public CourseTurnNeighboursService {
 public:
  void StartTargeting() override;
  void EndTargeting() override;
  bool IsTargetCursorActive() override;
  // TargetMan::ProcessTargetInput with the turn logic's pad: 0 (nothing
  // chosen yet), 1 (chosen) or 2 (cancelled); while the targeting is
  // persistent 3, so that the turn logic goes on with the rest of its
  // input as usual.
  uint32_t ProcessTargetCursorInput(uint32_t time, uint32_t mask, uint32_t player) override;

  // ---- The practice range (FiringRange) ----------------------------------
  // The range's wind while it exists.
  bool GetPracticeRangeWind(float& wind) override;
  // The tutorials' share first, then the range's ProcessInput.
  void ForwardInputToTutorials(uint32_t time, uint32_t mask, uint32_t player) override;
  bool HasPracticeRange() override;
  // Its idle mode; true without a range.
  bool IsPracticeRangeIdle() override;
  // Its tip is active: the creatures get the input marked as used.
  bool IsPracticeRangeMenuUp() override;
};
