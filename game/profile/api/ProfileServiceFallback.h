// What callers of IProfileService get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "profile/api/IProfileService.h"

class ProfileServiceFallback : public IProfileService {
 public:
  void UpdateStorage() override;
  TeamData* GetTeam(uint32_t position) override;
  const SchemeData* GetBeginnerScheme() override;
  const LandRefData* GetSelectedLandRef() override;
  void SetSelectedScheme(SchemeData* pScheme) override;
  PickupDataCon* GetPickupData() override;

  virtual ~ProfileServiceFallback() = default;
};
