// LocationScreen: shows or sets a profile's place on the world map through
// the layout's location box "Location". The map's pictures come with the
// location bundle, loaded while the screen lives.
#pragma once

#include <cstdint>

#include "frontend/BaseScreen.h"

class UserProfileData;

ZYM_DECLARE_CLASS(LocationScreen);

class LocationScreen : public BaseScreen {
  ZYM_CLASS_EX(LocationScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 75;
  static constexpr const char* kLocationBundle = "bundles:/Location.bdl";

  LocationScreen();

  // Pushes the descriptor "Location" carrying the gamer and the profile
  // (not owned).
  static void ScreenStackPush(uint64_t gamer, UserProfileData* pProfile);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void SetGamer(uint64_t gamer, UserProfileData* pProfile) {
    m_uGamer = gamer;
    m_pProfile = pProfile;
  }
  // Hands the location box the gamer and the profile.
  void Populate();

 private:
  uint64_t m_uGamer = 0;
  UserProfileData* m_pProfile = nullptr;
};
