// ManageTeamsScreen: the list screen that leads into the team editor. One
// entry cycles through the current profile's teams the player may edit
// (built-in teams are skipped) and opens the shown one; another makes a
// new team and opens it, while the profile has room for one.
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/XString.h"
#include "frontend/BaseScreen.h"

class ListBox;
class OptionMenuItem;

ZYM_DECLARE_CLASS(ManageTeamsScreen);

class ManageTeamsScreen : public BaseScreen {
  ZYM_CLASS_EX(ManageTeamsScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 14;
  // The shown team starts here, modulo the number of teams.
  static constexpr uint32_t kFirstTeam = 2;

  ManageTeamsScreen();
  ~ManageTeamsScreen() override;

  // Pushes the descriptor "ManageTeams".
  static void ScreenStackPush();

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;

  void OnEdit();
  void OnCreate();
  void OnCycleTeamLeft();
  void OnCycleTeamRight();
  void BackToOptions();
  // The shown names of the current profile's teams, in profile order.
  void PopulateTeamNames();

  uint32_t GetCurrentTeam() const { return m_uCurrentTeam; }
  OptionMenuItem* GetEditEntry() const { return m_pEditEntry; }
  const std::vector<XString>& GetNames() const { return m_Names; }

 private:
  // Whether the profile's team at the index is built in.
  static bool IsBuiltIn(uint32_t index);

  uint32_t m_uCurrentTeam = 0;
  ListBox* m_pListBox = nullptr;
  std::vector<XString> m_Names;
  OptionMenuItem* m_pEditEntry = nullptr;
};
