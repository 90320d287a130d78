// CustomiseTeamScreen: the screen that holds the team editor box for one
// team of a profile. It keeps the profile copy and the team copy it was
// pushed with and hands both to its box, which edits, saves and leaves.
// Every screen that creates or edits a team pushes it.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"

class TeamBox;
class TeamData;
class UserProfileData;

ZYM_DECLARE_CLASS(CustomiseTeamScreen);

class CustomiseTeamScreen : public BaseScreen {
  ZYM_CLASS_EX(CustomiseTeamScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 64;

  CustomiseTeamScreen();
  ~CustomiseTeamScreen() override;

  // Pushes the descriptor "CustomiseTeamScreen" holding the two.
  static void ScreenStackPush(UserProfileData* pProfile, TeamData* pTeam);
  // Makes the screen by class with the two, initialised, under the front
  // end.
  static void Create(UserProfileData* pProfile, TeamData* pTeam);
  // The editor on a copy of the team and a copy of the current profile.
  static void PushEditTeam(TeamData* pTeam);
  // The editor on the current profile's team at the index (profile order);
  // false, nothing pushed, for an index with no team.
  static bool PushEditTeamAt(uint32_t index);
  // The editor on a new team and a copy of the current profile.
  static void PushNewTeam();

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
  // The root window's hints: Select alone while the first-run wizard runs.
  virtual void ShowInitialButtons();

  UserProfileData* GetProfile() const { return m_pProfile.Get(); }
  TeamData* GetTeam() const { return m_pTeam.Get(); }
  TeamBox* GetBox() const { return m_pBox; }

 private:
  ZymPtr<UserProfileData> m_pProfile;
  ZymPtr<TeamData> m_pTeam;
  TeamBox* m_pBox = nullptr;
};
