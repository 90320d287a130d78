// The online menus in the real game, through the harness: from the foyer,
// the game's own screens hooks open the connection choice and the online
// entry, and the hub and the host set-up follow; each screen is built from
// the game's packed layouts and texts with its menu filled, and nothing is
// reported missing on the way.
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "TestDataPaths.h"
#include "frontend/FrontendMan.h"
#include "online/WiFiHostSetupScreen.h"
#include "online/WiFiMultiplayerScreen.h"
#include "online/WiFiSelectScreen.h"
#include "online/XboxLiveScreen.h"
#include "online/api/IOnlineScreens.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"

namespace {

using Screens = std::vector<std::string>;
constexpr uint32_t kScreenBudget = 600;

struct Observed {
  int m_nStatus = -1;
  Screens m_ToFoyer;
  Screens m_Opened;
  std::vector<uint32_t> m_Rows;
  std::vector<std::string> m_Missing;
};
Observed g_Seen;

bool WaitFor(FrontEndHarness& harness, const std::string& name) {
  const size_t start = harness.GetScreenLog().size();
  for (uint32_t i = 0; i < kScreenBudget; ++i) {
    const Screens& log = harness.GetScreenLog();
    for (size_t k = start; k < log.size(); ++k)
      if (log[k] == name) return true;
    harness.Step();
  }
  return false;
}

// The rows of the active screen's list box of that name.
uint32_t RowsOf(const char* pList) {
  FrontendMan* pMan = FrontendMan::c_pTheInstance;
  BaseScreen* pScreen = pMan ? pMan->GetActiveScreen() : nullptr;
  auto* pBox = pScreen && pScreen->GetRootWindow() ? dynamic_cast<ListBox*>(pScreen->GetRootWindow()->FindChild(pList))
                                                   : nullptr;
  return pBox && pBox->pMenu() ? pBox->pMenu()->CountItems() : 0;
}

void Drive(FrontEndHarness& harness) {
  for (uint32_t i = 0; i < kScreenBudget && harness.GetScreenLog().empty(); ++i) harness.Step();
  if (harness.GetScreenLog() != Screens{"AttractScreen"}) return;
  harness.Step(80);
  harness.Type(FrontEndHarness::kReturn);
  for (const char* pName : {"Select Profile", "RuvaFoyerScreen"}) {
    if (!WaitFor(harness, pName)) return;
    g_Seen.m_ToFoyer.push_back(pName);
  }
  harness.Step(20);
  const uint64_t mark = harness.GetLog().GetLineCount();

  struct Visit {
    const char* name;
    const char* list;
    void (*push)();
  };
  const Visit visits[] = {
      {"WiFiSelectScreen", WiFiSelectScreen::kListName, [] { g_OnlineScreens->PushConnectionChoiceScreen(); }},
      {"WiFiMultiplayerScreen", WiFiMultiplayerScreen::kListName, [] { WiFiMultiplayerScreen::ScreenStackPush(); }},
      {"WiFiHostSetupScreen", WiFiHostSetupScreen::kListName,
       [] { WiFiHostSetupScreen::ScreenStackPush(WiFiHostSetupScreen::kGameType_RopeRace); }},
      {"XboxLive", XboxLiveScreen::kListName, [] { g_OnlineScreens->PushOnlineEntryScreen(); }},
  };
  for (const Visit& v : visits) {
    v.push();
    if (!WaitFor(harness, v.name)) return;
    harness.Step(10);
    g_Seen.m_Opened.push_back(v.name);
    g_Seen.m_Rows.push_back(RowsOf(v.list));
  }
  const auto& lines = harness.GetLog().GetLines();
  const uint64_t first = harness.GetLog().GetLineCount() - lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (first + i < mark) continue;
    const std::string& line = lines[i];
    if (line.find("could not be found") != std::string::npos || line.find("did not load") != std::string::npos ||
        line.find("has no list box") != std::string::npos || line.find("not available") != std::string::npos)
      g_Seen.m_Missing.push_back(line);
  }
}

class OnlineMenusHarnessRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (g_Seen.m_nStatus >= 0) return;
    g_Seen.m_nStatus = FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, [](FrontEndHarness& harness) { Drive(harness); });
  }
};

TEST_F(OnlineMenusHarnessRun, TheGameBuildsEachOnlineMenuFromItsOwnDataWithNothingMissing) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  EXPECT_EQ((Screens{"Select Profile", "RuvaFoyerScreen"}), g_Seen.m_ToFoyer);
  EXPECT_EQ((Screens{"WiFiSelectScreen", "WiFiMultiplayerScreen", "WiFiHostSetupScreen", "XboxLive"}), g_Seen.m_Opened);
  // Offline: three connection items, host and find on the hub, the ad hoc
  // form (players, scheme, landscape, start), quick and custom match.
  EXPECT_EQ((std::vector<uint32_t>{3, 2, 4, 2}), g_Seen.m_Rows);
  EXPECT_TRUE(g_Seen.m_Missing.empty()) << g_Seen.m_Missing.front();
}

}  // namespace
