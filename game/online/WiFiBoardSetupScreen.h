// WiFiBoardSetupScreen: the player chooses how to look at one statistics
// board: the period the board has (weekly, monthly, annually, permanent)
// and the view (around the player's own rank, the top of the board, the
// player's friends, the gamers met recently). Go opens a statistics viewer
// for the board id of that period behind a pending alert, then pushes the
// board viewer with the rows, or says that there is nothing to show.
#pragma once

#include <cstdint>

#include "frontend/BaseScreen.h"
#include "match/WiFiStats.h"
#include "net/hClan.h"
#include "net/hGamer.h"
#include "net/hStatsViewer.h"
#include "net/hString.h"

class ListBox;

ZYM_DECLARE_CLASS(WiFiBoardSetupScreen);

class WiFiBoardSetupScreen : public BaseScreen {
  ZYM_CLASS_EX(WiFiBoardSetupScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 66;
  static constexpr const char* kListName = "WiFiBoardSetup";
  static constexpr const char* kAlert = "wfbsus";
  // The name list of a request: the signed-in gamer and 63 others.
  static constexpr int32_t kMaxNames = 64;
  static constexpr int32_t kRows = 10;
  // The views (what the period and view lists hold).
  enum eView : int32_t { kView_OwnRank = 0, kView_Topmost = 1, kView_Friends = 2, kView_Recent = 3 };
  static constexpr uint32_t kMaxModes = 5;
  static constexpr uint32_t kMaxViews = 6;

  // The texts by period, by view and the no-data texts by view.
  static const char* const g_mode_basis[WiFiStats::kNumModes];
  static const char* const g_view_basis[4];
  static const char* const g_fail_basis[6];

  WiFiBoardSetupScreen();
  ~WiFiBoardSetupScreen() override;

  // Pushes the descriptor "Board Setup" carrying the board.
  static void ScreenStackPush(WiFiStats::eBoard board);

  // The board's title key ("" for a board without one).
  static const char* GetTitleKey(WiFiStats::eBoard board);
  // The names a request of the view asks for, at most kMaxNames: for the
  // friends the gamer and the gamer's buddies in list order, for the recent
  // view the gamer and the gamers kept in the profile, for the own-clan
  // board the clan's members in member order. The count written.
  static int32_t GatherNames(WiFiStats::eBoard board, int32_t view, const net::hGamer& gamer, const net::hClan& clan,
                             net::hString* pNames);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void OnCancel();
  void OnGo();

  // What the lists offer and the chosen entries.
  uint32_t GetModeCount() const { return m_nModes; }
  WiFiStats::eMode GetMode(uint32_t index) const { return m_modes[index < kMaxModes ? index : 0]; }
  uint32_t GetViewCount() const { return m_nViews; }
  int32_t GetView(uint32_t index) const { return m_views[index < kMaxViews ? index : 0]; }
  void Choose(uint32_t modeIndex, uint32_t viewIndex) {
    m_modeIndex = modeIndex;
    m_viewIndex = viewIndex;
  }
  WiFiStats::eBoard GetBoard() const { return m_board; }
  bool IsIdle() const { return m_pStep == nullptr; }
  const net::hStatsViewer& GetViewer() const { return m_viewer; }

 private:
  void Populate();
  void Update_Init_Download_1();
  void Update_Init_Download_2();
  static void ShowAlert(const char* pKey);

  ListBox* m_pList = nullptr;
  void (WiFiBoardSetupScreen::*m_pStep)() = nullptr;
  WiFiStats::eBoard m_board = WiFiStats::kBoard_AllGamers;
  uint32_t m_modeIndex = 0;
  uint32_t m_viewIndex = 0;
  net::hStatsViewer m_viewer;
  // The lists offered, refilled by each Populate.
  const char* m_modeTexts[kMaxModes] = {};
  WiFiStats::eMode m_modes[kMaxModes] = {};
  uint32_t m_nModes = 0;
  const char* m_viewTexts[kMaxViews] = {};
  int32_t m_views[kMaxViews] = {};
  uint32_t m_nViews = 0;
  WiFiStats::eMode m_chosenMode = WiFiStats::kMode_Weekly;
  int32_t m_chosenView = kView_OwnRank;
};
