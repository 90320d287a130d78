// What callers of IWeapons get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "data/IWeapons.h"

class WeaponsFallback : public IWeapons {
 public:
  uint32_t GetCurrentClub() override;
  int32_t GetGolfBallTrackableId() override;
  bool GetShotRound(eShotRound which, RoundState& state) override;
  bool GetFlagPosition(XVector3& position) override;
  bool IsFlagBallInHole() override;
  void SetFlagBallInHole(bool inHole) override;
};
