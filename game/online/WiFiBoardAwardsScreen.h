// WiFiBoardAwardsScreen: the award boards, one row per award with its title
// and the gamer who holds it; Cross on a held award opens that gamer's
// profile. The online hub pushes it once it has fetched the award boards.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "frontend/BaseScreen.h"
#include "net/hStatsViewer.h"

class ListBox;

ZYM_DECLARE_CLASS(WiFiBoardAwardsScreen);

class WiFiBoardAwardsScreen : public BaseScreen {
  ZYM_CLASS_EX(WiFiBoardAwardsScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 74;
  static constexpr const char* kListName = "WiFiBoardAwards";
  static constexpr int32_t kMaxAwards = 20;

  WiFiBoardAwardsScreen();
  ~WiFiBoardAwardsScreen() override;

  // Pushes the descriptor "Board Awards" with copies of the first count
  // viewer handles and titles; a count outside 0 to 20 is cut to that range
  // with a log line.
  static void ScreenStackPush(int32_t count, const net::hStatsViewer* pViewers, const XString* pTitles);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void OnCancel();
  void OnViewProfile(const char* pIdentifier);

  int32_t GetCount() const { return m_count; }
  static bool IsBackPending() { return s_bBackPending; }

 private:
  void Populate();

  ListBox* m_pList = nullptr;
  int32_t m_count = 0;
  net::hStatsViewer m_viewers[kMaxAwards];
  XString m_titles[kMaxAwards];
  static bool s_bBackPending;
};
