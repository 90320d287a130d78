// WiFiBoardViewerScreen: the rows a statistics viewer fetched for one board,
// period and view, listed by rank and name ten rows to a page, with items
// for the previous and the next page and Back. The rows are copied when the
// screen is built, since the set-up screen below stops the viewer task when
// the front end discards it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "frontend/BaseScreen.h"
#include "match/WiFiStats.h"
#include "net/hGamer.h"
#include "net/hStatsViewer.h"

class ListBox;

ZYM_DECLARE_CLASS(WiFiBoardViewerScreen);

class WiFiBoardViewerScreen : public BaseScreen {
  ZYM_CLASS_EX(WiFiBoardViewerScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 49;
  static constexpr const char* kListName = "WiFiBoardViewer";
  static constexpr uint32_t kRowsPerPage = 10;
  static constexpr const char* kPreviousId = "p";
  static constexpr const char* kNextId = "n";

  // The gamer task of the viewer's file, ended when the viewer's descriptor
  // goes.
  static net::hGamer g_gamer;

  WiFiBoardViewerScreen();
  ~WiFiBoardViewerScreen() override;

  // Pushes the descriptor "Board Viewer" holding the values and its own copy
  // of the viewer handle.
  static void ScreenStackPush(WiFiStats::eBoard board, WiFiStats::eMode mode, int32_t view,
                              const net::hStatsViewer& viewer);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void OnCancel();
  void OnPreviousPage();
  void OnNextPage();

  uint32_t GetPage() const { return m_page; }
  uint32_t GetRowCount() const { return uint32_t(m_rows.size()); }
  WiFiStats::eBoard GetBoard() const { return m_board; }
  WiFiStats::eMode GetMode() const { return m_mode; }
  int32_t GetView() const { return m_view; }
  ListBox* GetList() const { return m_pList; }

 private:
  void Populate();

  ListBox* m_pList = nullptr;
  WiFiStats::eBoard m_board = WiFiStats::kBoard_AllGamers;
  WiFiStats::eMode m_mode = WiFiStats::kMode_Weekly;
  int32_t m_view = 0;
  // The descriptor's viewer handle (owned by the descriptor).
  const net::hStatsViewer* m_pViewer = nullptr;
  std::vector<std::pair<uint64_t, std::string>> m_rows;
  uint32_t m_page = 0;
};
