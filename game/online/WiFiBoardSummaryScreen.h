// WiFiBoardSummaryScreen: a one-line-per-board summary of the player's
// ranks over up to ten statistics viewers; the first line is the rank of
// the first viewer's first row, grouped in threes.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "frontend/BaseScreen.h"
#include "net/hStatsViewer.h"

class BaseWindow;

ZYM_DECLARE_CLASS(WiFiBoardSummaryScreen);

class WiFiBoardSummaryScreen : public BaseScreen {
  ZYM_CLASS_EX(WiFiBoardSummaryScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 73;
  static constexpr const char* kWindowName = "WiFiBoardSummary";
  static constexpr int32_t kMaxBoards = 10;

  WiFiBoardSummaryScreen();
  ~WiFiBoardSummaryScreen() override;

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void OnCancel();

  int32_t GetCount() const { return m_count; }
  const XString& GetText(int32_t index) const { return m_texts[index >= 0 && index < kMaxBoards ? index : 0]; }
  static bool IsBackPending() { return s_bBackPending; }

 private:
  void Populate();

  BaseWindow* m_pWindow = nullptr;
  int32_t m_count = 0;
  net::hStatsViewer m_viewers[kMaxBoards];
  XString m_texts[kMaxBoards];
  static bool s_bBackPending;
};
