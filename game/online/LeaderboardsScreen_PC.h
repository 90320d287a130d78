// LeaderboardsScreen_PC: the golf challenge leaderboards: a grid of 20
// board buttons (five challenge kinds by four courses), a toggle between
// the player's friends and the ranks around the player, a toggle between the
// weekly and the ongoing board, five paging buttons and a table of ten
// rows. A download disables the paging buttons until its table is filled.
// The golf foyer pushes it; it builds its windows in code.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "frontend/LimitedSizeText.h"
#include "widgets/basescreens/RuvaBaseScreen.h"

class MenuBox;
class ScrolledMenu;
class StaticMesh;

ZYM_DECLARE_CLASS(LeaderboardsScreen_PC);

class LeaderboardsScreen_PC : public RuvaBaseScreen {
  ZYM_CLASS_EX(LeaderboardsScreen_PC, XEntityClass);

 public:
  enum EAvailableLeaderboards : uint32_t { kNumButtons = 20, kNoButton = 20 };
  enum EPagingButton : uint32_t { kBeginning, kPrevious, kHome, kNext, kLast, kNumPagingButtons };
  // {ongoing board, weekly board} of each button.
  struct ButtonBoards {
    int32_t m_iOngoing;
    int32_t m_iWeekly;
  };
  static const ButtonBoards c_pButtons[kNumButtons];
  static const char* const c_pButtonTexts[kNumButtons];
  static const XVector3 kvLeaderboardPos;
  static constexpr float kfSafeZone = 0.1f;

  LeaderboardsScreen_PC();
  ~LeaderboardsScreen_PC() override;

  static void ScreenStackPush();
  static const char* GetLeaderboardNameMeta(uint32_t button);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  // ---- Actions -------------------------------------------------------------
  void RetrieveLeaderboard(uint32_t button);
  void RetrieveLeaderboard2(uint32_t button) { RetrieveLeaderboard(button); }
  void ToggleGlobalFriends();
  void ToggleWeeklyOngoing();
  void ViewFirstPage();
  void ViewLastPage();
  void ViewHomePage();
  void ViewNextPage();
  void ViewPreviousPage();
  void PopScreen();

  // ---- State read by tests ---------------------------------------------------
  int32_t GetScope() const { return m_iScope; }
  bool IsOngoing() const { return m_bOngoing; }
  uint32_t GetSelectedButton() const { return m_uSelected; }
  int32_t GetBoard() const { return m_iBoard; }
  bool IsRefreshPending() const { return m_bRefreshPending; }
  ScrolledMenu* GetResults() const { return m_pResults; }
  StaticMesh* GetPagingButton(uint32_t which) const;
  StaticMesh* GetScopeButton() const { return m_pScopeButton; }
  StaticMesh* GetPeriodButton() const { return m_pPeriodButton; }
  const XString& GetScopeCaption() const { return m_strScopeCaption; }
  const XString& GetPeriodCaption() const { return m_strPeriodCaption; }
  const XString& GetBoardTitle() const { return m_strBoardTitle; }

 private:
  void DisplayTransitionalMessage();
  void DisableAllButtons();
  void UpdateButtonAvailability();
  void UpdateGlobalFriendsIcon();
  void UpdateWeeklyOngoingIcon();
  ZymPtr<LimitedSizeText> MakeCaption(const XVector3& position);
  void SetCaption(LimitedSizeText* pText, XString* pShown, const char* pKey);

  ZymPtr<MenuBox> m_pFrame;
  ScrolledMenu* m_pResults = nullptr;
  StaticMesh* m_pScopeButton = nullptr;
  StaticMesh* m_pPeriodButton = nullptr;
  StaticMesh* m_pPaging[kNumPagingButtons] = {};
  ZymPtr<LimitedSizeText> m_pBoardTitle;
  ZymPtr<LimitedSizeText> m_pScopeText;
  ZymPtr<LimitedSizeText> m_pPeriodText;
  XString m_strBoardTitle;
  XString m_strScopeCaption;
  XString m_strPeriodCaption;
  int32_t m_iScope = 2;
  bool m_bOngoing = true;
  uint32_t m_uSelected = kNoButton;
  int32_t m_iBoard = 1;
  bool m_bRefreshPending = false;
  float m_fPreviousSafeZone = 0.0f;
};
