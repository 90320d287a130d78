// TeamStatsScreen: one player-controlled team's offline statistics at a
// time (games won, drawn, lost, creatures killed and lost, damage dealt),
// cycled with Left and Right, with an entry that clears that team's
// statistics. Opened from a row of the standings.
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"

class OptionMenuItem;
class ScrolledMenu;
class TabularTextItem;
class TeamData;

ZYM_DECLARE_CLASS(TeamStatsScreen);

class TeamStatsScreen : public BaseScreen {
  ZYM_CLASS_EX(TeamStatsScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 116;
  static constexpr uint32_t kMaxTeams = 80;
  static constexpr uint32_t kNumStats = 6;

  // The Ident of the team shown first.
  static uint32_t m_uStartingIdent;

  TeamStatsScreen();
  ~TeamStatsScreen() override;

  static void ScreenStackPush(uint32_t ident);
  // Every offline counter of the record to 0.
  static void ZeroStats(TeamData* pTeam);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void PopulateStats();
  void OnCycleTeamLeft();
  void OnCycleTeamRight();
  void ClearTeamStats();

  // ---- Queries ------------------------------------------------------------
  uint32_t GetCurrentTeam() const { return m_uCurrentTeam; }
  uint32_t GetTeamCount() const { return m_uTeamCount; }
  TeamData* GetTeam(uint32_t i) const { return i < m_uTeamCount ? m_pTeams[i].Get() : nullptr; }
  TabularTextItem* GetStatRow(uint32_t i) const { return i < kNumStats ? m_pRows[i].Get() : nullptr; }

 private:
  void CollectTeams();
  void Pop();

  ZymPtr<ScrolledMenu> m_pMenu;
  ZymPtr<TabularTextItem> m_pRows[kNumStats];
  ZymPtr<TeamData> m_pTeams[kMaxTeams];
  uint32_t m_uTeamCount = 0;
  uint32_t m_uCurrentTeam = 0;
  const char* m_Names[kMaxTeams] = {};
  // Records replaced by a clear stay alive while the team entry may show
  // their names.
  std::vector<ZymPtr<TeamData>> m_Replaced;
  uint8_t m_nValueColumn = 2;
};
