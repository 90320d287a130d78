// ProfileService: the profile store's answers to the areas below it
// (IProfileService): the storage's frame step and the current profile's
// teams, beginner scheme, selected landscape reference, selected scheme and
// pickup records, read from and written to UserProfileMan. The program's
// composition registers the one instance in g_Profile.
#pragma once

#include "profile/api/IProfileService.h"

class ProfileService final : public IProfileService {
 public:
  // The instance the composition registers.
  static ProfileService& Instance();

  // MemStickUtil::Update.
  void UpdateStorage() override;
  // The team at the position of the current profile's team list; null past
  // its end, at its first empty entry and without a current profile.
  TeamData* GetTeam(uint32_t position) override;
  // The current profile's built-in scheme "FEText.Beginner" and its selected
  // landscape reference; null without them or without a current profile.
  const SchemeData* GetBeginnerScheme() override;
  const LandRefData* GetSelectedLandRef() override;
  // UserProfileMan::SetSelectedScheme; nothing without a current profile.
  void SetSelectedScheme(SchemeData* pScheme) override;
  // The current profile's pickup records (made when it has none yet); null
  // without a current profile.
  PickupDataCon* GetPickupData() override;

 private:
  ProfileService() = default;
};
