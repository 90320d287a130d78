// OfflineStatsScreen: the standings of the current profile's
// player-controlled teams in offline matches, best first, with games
// played, won, creatures lost and killed; a row opens that team's own
// statistics, and one entry clears every team's statistics after a
// question.
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"

class ScrolledMenu;
class TabularTextItem;
class TeamData;
class XTextInstance;

ZYM_DECLARE_CLASS(OfflineStatsScreen);

class OfflineStatsScreen : public BaseScreen {
  ZYM_CLASS_EX(OfflineStatsScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 117;
  static constexpr const char* kClearAlert = "ds";
  static constexpr float kTableWidth = 400.0f;
  static constexpr float kGap = 13.0f;
  static constexpr float kTextSize = 13.0f;

  // The six column widths (rank, name, played, won, lost, killed) and the
  // gap, fitted so that the table is at most 400 wide.
  struct Columns {
    float m_fWidth[6] = {};
    float m_fGap = kGap;
    float m_fTable = 0.0f;
  };
  // Fits measured widths (each already one more than its widest text).
  static Columns FitColumns(const float widths[6]);
  // The standings order: true when a ranks before b.
  static bool TeamDataPred(const TeamData* pA, const TeamData* pB);

  OfflineStatsScreen();
  ~OfflineStatsScreen() override;

  static void ScreenStackPush();

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void PopulateMenu();
  void ViewTeamStats(uint32_t ident);
  void ClearAllOfflineStats();
  void DeleteConfirmed();

  // ---- Queries ------------------------------------------------------------
  ScrolledMenu* GetMenu() const { return m_pMenu.Get(); }
  TabularTextItem* GetTitleRow() const { return m_pTitleRow.Get(); }
  const XString& GetHoverText() const { return m_HoverText; }
  const Columns& GetColumns() const { return m_Columns; }
  // The hover text for a pointer position over the heading.
  void UpdateHover(const XVector3& pointer);

 private:
  void Pop();

  ZymPtr<ScrolledMenu> m_pMenu;
  ZymPtr<TabularTextItem> m_pTitleRow;
  ZymPtr<XTextInstance> m_pHover;
  XString m_HoverText;
  Columns m_Columns;
  std::vector<ZymPtr<TeamData>> m_Teams;
};
