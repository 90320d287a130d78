// DLCCampaignScreen: the choice of an extra war-zone mission: a player team
// (Square edits it, Triangle makes a new one), one of the missions open to
// the profile, and Start. Its class-wide Play starts a mission with or
// without the screen; the single-player chain calls it to go on with the
// next one.
#pragma once

#include <cstdint>

#include "core/OptionNames.h"
#include "frontend/BaseScreen.h"
#include "screens/modes/TeamChoice.h"

class ListBox;
class TeamData;

ZYM_DECLARE_CLASS(DLCCampaignScreen);

class DLCCampaignScreen : public BaseScreen {
  ZYM_CLASS_EX(DLCCampaignScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 102;
  static constexpr uint32_t kReturnScreen = 5;
  static constexpr uint32_t kMode = 4;
  // Missions 0 to 30.
  static constexpr uint32_t kNumMissions = 31;
  static constexpr float kTextSize = 15.0f;

  static uint32_t c_uLastTeamIdent;
  static uint32_t m_uSelectedMission;
  static uint32_t m_uSelectedTeam;

  DLCCampaignScreen();
  ~DLCCampaignScreen() override;

  // Starts the mission with the team (null: the team last used); false,
  // with nothing started, when no team is found.
  static bool Play(uint8_t mission, const TeamData* pTeam);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void OnPlay();
  void OnEditTeam() { m_Teams.EditChosen(); }
  void OnNewTeam() { m_Teams.NewTeam(); }

  const OptionNames& GetMissionNames() const { return m_MissionNames; }
  const OptionNames& GetTeamNames() const { return m_Teams.GetNames(); }
  ListBox* GetList() const { return m_pList; }

 private:
  OptionNames m_MissionNames;
  TeamChoice m_Teams;
  uint8_t m_uMissionCount = 0;
  ListBox* m_pList = nullptr;
};
