// CurrentGamesScreen_PC: the list of public online games open to join. It
// owns the lobby browser while it exists, searches again every five
// seconds, pages through the results, lets the player widen or narrow the
// search distance, and shows a "searching" text with growing dots while
// nothing is listed. Choosing a game takes its lobby as the one to join and
// goes back to the online set-up.
#pragma once

#include <array>
#include <cstdint>

#include "XBase/ZymPtr.h"
#include "Xrm/XMeshInstance.h"
#include "frontend/BaseScreen.h"

class BackButton;
class GridBox;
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
  // The page controls: first, previous, home, next and last page.
  static constexpr uint32_t kNumNavMeshes = 5;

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
  // Plays the clip "anim" of page control i (0 to 4), as the pointer comes
  // over it.
  void PlayNavIconAnim(uint32_t i);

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
  GridBox* GetNavigation() const { return m_pNavigation; }
  XMeshInstance* GetNavMesh(uint32_t i) const { return i < kNumNavMeshes ? m_aNavMeshes[i].Get() : nullptr; }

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
  GridBox* m_pNavigation = nullptr;
  std::array<ZymPtr<XMeshInstance>, kNumNavMeshes> m_aNavMeshes;
  bool m_bRefill = false;
  uint32_t m_uRefreshTimer = 0;
  uint32_t m_uDotsTimer = 0;
  uint32_t m_uDots = 0;
  uint32_t m_uDistance = 0;
};
