// The leaderboards screen in the real game, driven by keys through the
// harness: from the foyer, the fourth button opens it with its buttons'
// meshes loaded from the game's own data (no missing mesh reported) and
// its twenty board buttons' texts all at one size, and Escape comes back to
// the foyer.
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "TestDataPaths.h"
#include "frontend/FrontendMan.h"
#include "frontend/LimitedSizeText.h"
#include "online/LeaderboardsScreen_PC.h"
#include "widgets/GridList.h"
#include "widgets/StaticMesh.h"
#include "widgets/TextButtonGridItem.h"

namespace {

using Screens = std::vector<std::string>;
constexpr uint32_t kScreenBudget = 600;

struct Observed {
  int m_nStatus = -1;
  Screens m_ToFoyer;
  Screens m_ToBoards;
  bool m_bMissingMesh = true;
  uint32_t m_uMeshes = 0;
  std::string m_Title;
  // The board buttons' label scales.
  std::vector<float> m_ButtonScales;
  Screens m_Back;
};
Observed g_Seen;

bool WaitFor(FrontEndHarness& harness, const Screens& names, Screens& seen) {
  const size_t start = harness.GetScreenLog().size();
  for (uint32_t i = 0; i < kScreenBudget; ++i) {
    const Screens& log = harness.GetScreenLog();
    seen.assign(log.begin() + long(start), log.end());
    if (seen.size() >= names.size()) return Screens(seen.begin(), seen.begin() + long(names.size())) == names;
    harness.Step();
  }
  return false;
}

bool LogHas(FrontEndHarness& harness, const char* pText, uint64_t fromLine) {
  const auto& lines = harness.GetLog().GetLines();
  const uint64_t first = harness.GetLog().GetLineCount() - lines.size();
  for (size_t i = 0; i < lines.size(); ++i)
    if (first + i >= fromLine && lines[i].find(pText) != std::string::npos) return true;
  return false;
}

void Drive(FrontEndHarness& harness) {
  for (uint32_t i = 0; i < kScreenBudget && harness.GetScreenLog().empty(); ++i) harness.Step();
  if (harness.GetScreenLog() != Screens{"AttractScreen"}) return;
  harness.Step(80);
  harness.Type(FrontEndHarness::kReturn);
  WaitFor(harness, {"Select Profile", "RuvaFoyerScreen"}, g_Seen.m_ToFoyer);
  if (g_Seen.m_ToFoyer.size() < 2) return;
  harness.Step(20);

  // Leaderboards is the foyer's fourth button.
  const uint64_t mark = harness.GetLog().GetLineCount();
  for (int i = 0; i < 3; ++i) {
    harness.Type(FrontEndHarness::kDown);
    harness.Step(6);
  }
  harness.Type(FrontEndHarness::kReturn);
  WaitFor(harness, {"LeaderboardsScreen_PC"}, g_Seen.m_ToBoards);
  harness.Step(10);
  g_Seen.m_bMissingMesh = LogHas(harness, "no mesh", mark);
  FrontendMan* pMan = FrontendMan::c_pTheInstance;
  auto* pScreen = pMan ? dynamic_cast<LeaderboardsScreen_PC*>(pMan->GetActiveScreen()) : nullptr;
  if (pScreen) {
    for (StaticMesh* p : {pScreen->GetScopeButton(), pScreen->GetPeriodButton()})
      if (p && p->GetMesh()) ++g_Seen.m_uMeshes;
    for (uint32_t i = 0; i < LeaderboardsScreen_PC::kNumPagingButtons; ++i)
      if (pScreen->GetPagingButton(i) && pScreen->GetPagingButton(i)->GetMesh()) ++g_Seen.m_uMeshes;
    g_Seen.m_Title = pScreen->GetTitleString().c_str();
    BaseWindow* pRoot = pScreen->GetRootWindow();
    if (auto* pGrid = pRoot ? dynamic_cast<GridList*>(pRoot->FindChild("RuvaLeaderboard")) : nullptr)
      for (uint32_t i = 0; i < pGrid->GetItemCount(); ++i)
        if (auto* pItem = dynamic_cast<TextButtonGridItem*>(pGrid->GetItem(i)))
          g_Seen.m_ButtonScales.push_back(pItem->GetLabel() ? pItem->GetLabel()->GetScale() : 0.0f);
  }
  harness.Type(FrontEndHarness::kEscape);
  WaitFor(harness, {"RuvaFoyerScreen"}, g_Seen.m_Back);
}

class LeaderboardsHarnessRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (g_Seen.m_nStatus >= 0) return;
    g_Seen.m_nStatus = FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, [](FrontEndHarness& harness) { Drive(harness); });
  }
};

TEST_F(LeaderboardsHarnessRun, TheFoyerOpensTheLeaderboardsWithTheirMeshesAndEscapeReturns) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  EXPECT_EQ((Screens{"Select Profile", "RuvaFoyerScreen"}), g_Seen.m_ToFoyer);
  EXPECT_EQ((Screens{"LeaderboardsScreen_PC"}), g_Seen.m_ToBoards);
  EXPECT_FALSE(g_Seen.m_bMissingMesh);
  EXPECT_EQ(7u, g_Seen.m_uMeshes);
  EXPECT_EQ("Leaderboards", g_Seen.m_Title);
  // One size for every board's text (the longest's, fitted to its cell:
  // within a twentieth of a unit of it).
  ASSERT_EQ(20u, g_Seen.m_ButtonScales.size());
  for (const float scale : g_Seen.m_ButtonScales) {
    EXPECT_NEAR(g_Seen.m_ButtonScales[0], scale, 0.05f);
    EXPECT_GT(scale, 5.0f);
  }
  EXPECT_EQ((Screens{"RuvaFoyerScreen"}), g_Seen.m_Back);
}

}  // namespace
