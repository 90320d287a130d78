// CurrentGamesScreen_PC: the list of public online games open to join. It
// owns the lobby browser while it exists, searches again every five
// seconds, pages through the results, lets the player widen or narrow the
// search distance, and shows a "searching" text with growing dots while
// nothing is listed. Choosing a game takes its lobby as the one to join and
// goes back to the online set-up.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"

class BackButton;
class ListBox;
class ScrolledMenu;
class StaticText;

ZYM_DECLARE_CLASS(CurrentGamesScreen_PC);

class CurrentGamesScreen_PC : public BaseScreen {
  ZYM_CLASS_EX(CurrentGamesScreen_PC, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 115;
  static constexpr uint32_t kRefreshMs = 5000;
  static constexpr uint32_t kDotsMs = 2000;
  static constexpr uint32_t kMaxDots = 5;
  static constexpr uint32_t kDistanceHeadStartMs = 2500;

  CurrentGamesScreen_PC();
  ~CurrentGamesScreen_PC() override;

  static void ScreenStackPush();

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void ViewFirstPage();
  void ViewPreviousPage();
  void ViewNextPage();
  void ViewLastPage();
  void OnFilterDistChange();

  // The cursor between the distance choice and the games: Down from the
  // distance goes to the first game listed, Up from the first game back.
  void OnDistanceDown();
  void OnResultsUp();

  // ---- State read by tests ------------------------------------------------------
  ScrolledMenu* GetResults() const { return m_pResults; }
  ListBox* GetResultsBox() const { return m_pResultsBox; }
  ListBox* GetDistanceBox() const { return m_pDistanceBox; }
  uint32_t GetDots() const { return m_uDots; }
  uint32_t GetRefreshTimer() const { return m_uRefreshTimer; }
  bool IsSearchingShown() const;
  uint32_t& DistanceChoice() { return m_uDistance; }

 private:
  void ShowSearching();
  void ShowProgress();
  // Fills the results with the browser's page, the cursor kept on the row
  // it was on (on the last game when the page has fewer now); true when a
  // page was filled.
  bool Fill();
  // The index of the first game row of the results, or their count.
  uint32_t FirstGameRow() const;

  ScrolledMenu* m_pResults = nullptr;
  ListBox* m_pResultsBox = nullptr;
  ListBox* m_pDistanceBox = nullptr;
  ZymPtr<BackButton> m_pBack;
  StaticText* m_pSearching = nullptr;
  bool m_bRefill = false;
  uint32_t m_uRefreshTimer = 0;
  uint32_t m_uDotsTimer = 0;
  uint32_t m_uDots = 0;
  uint32_t m_uDistance = 0;
};
