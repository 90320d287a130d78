// SurvivalScreen: the survival choice of the artillery front end: a human
// team, one of five themes or a random one, and Start. The chosen entry is
// kept across visits.
#pragma once

#include <cstdint>

#include "core/OptionNames.h"
#include "frontend/BaseScreen.h"
#include "screens/modes/TeamChoice.h"

class ListBox;
class TeamData;

ZYM_DECLARE_CLASS(SurvivalScreen);

class SurvivalScreen : public BaseScreen {
  ZYM_CLASS_EX(SurvivalScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 103;
  static constexpr uint32_t kNumEntries = 6;
  static constexpr float kTextSize = 15.0f;
  static const char* const kEntryKeys[kNumEntries];

  static uint32_t m_uSelectedSurvival;

  SurvivalScreen();
  ~SurvivalScreen() override;

  // Starts a survival game on the theme (5: a random one of the five) with
  // the chosen team; false, with nothing started, without a team.
  bool Play(uint32_t theme);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void OnPlay();
  void OnEditTeam() { m_Teams.EditChosen(); }
  void OnNewTeam() { m_Teams.NewTeam(); }

  const OptionNames& GetTeamNames() const { return m_Teams.GetNames(); }
  ListBox* GetList() const { return m_pList; }
  uint32_t m_uSelectedTeam = 0;

 private:
  TeamChoice m_Teams;
  ListBox* m_pList = nullptr;
};
