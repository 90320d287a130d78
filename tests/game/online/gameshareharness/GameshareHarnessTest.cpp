// The game-share pages in the real game, driven through the harness: once
// the front end is up, the game flow's request opens the pages; each page
// shows its picture, the sprite sheet and its texts from the game's own data
// (no resource reported missing), the pages follow each other every 455
// logic steps, and after the third the front end reloads and starts anew.
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "TestDataPaths.h"
#include "Xrm/IXResourceInstance.h"
#include "Xrm/XSpriteSetInstance.h"
#include "flow/GameFlow.h"
#include "online/GameshareScreen.h"

namespace {

constexpr uint32_t kScreenBudget = 600;

struct PageSeen {
  uint32_t m_uPage = 0;
  bool m_bPicture = false;
  uint32_t m_uSprites = 0;
  uint32_t m_uTexts = 0;
  std::string m_FirstLine;
};

struct Observed {
  int m_nStatus = -1;
  uint32_t m_uStateOpened = 0;
  std::vector<PageSeen> m_Pages;
  std::vector<std::string> m_Missing;
  bool m_bPagesGone = false;
  std::vector<std::string> m_ScreensAfter;
  uint32_t m_uStateAfter = 0;
};
Observed g_Seen;

PageSeen Look() {
  PageSeen seen;
  const GameshareScreen* pPages = GameshareScreen::c_pTheInstance;
  if (!pPages) return seen;
  seen.m_uPage = pPages->GetPage();
  seen.m_bPicture = pPages->GetBackground() != nullptr;
  if (XSpriteSetInstance* pSprites = pPages->GetSpriteSet()) seen.m_uSprites = pSprites->GetNumSprites();
  seen.m_uTexts = pPages->GetTextCount();
  if (!pPages->GetLines().empty()) seen.m_FirstLine = pPages->GetLines().front().first;
  return seen;
}

void Drive(FrontEndHarness& harness) {
  for (uint32_t i = 0; i < kScreenBudget && harness.GetScreenLog().empty(); ++i) harness.Step();
  GameFlow* pFlow = GameFlow::c_pTheInstance;
  if (harness.GetScreenLog().empty() || !pFlow) return;
  harness.Step(20);

  const uint64_t mark = harness.GetLog().GetLineCount();
  const size_t screens = harness.GetScreenLog().size();
  pFlow->ChangeStateRequest(GameFlow::kRequest_Gameshare);
  harness.Step();
  g_Seen.m_uStateOpened = pFlow->m_nState;
  for (uint32_t page = 0; page < 3 && GameshareScreen::c_pTheInstance; ++page) {
    harness.Step(2);
    g_Seen.m_Pages.push_back(Look());
    harness.Step(GameshareScreen::kPageUpdates - 2);
  }
  // The request the last page makes is carried out, and the front end
  // reloads after its wait.
  for (uint32_t i = 0; i < kScreenBudget && pFlow->m_nState != GameFlow::kState_Frontend; ++i) harness.Step();
  harness.Step(10);
  g_Seen.m_bPagesGone = GameshareScreen::c_pTheInstance == nullptr;
  g_Seen.m_uStateAfter = pFlow->m_nState;
  g_Seen.m_ScreensAfter.assign(harness.GetScreenLog().begin() + long(screens), harness.GetScreenLog().end());

  const auto& lines = harness.GetLog().GetLines();
  const uint64_t first = harness.GetLog().GetLineCount() - lines.size();
  for (size_t i = 0; i < lines.size(); ++i)
    if (first + i >= mark && (lines[i].find("could not be found") != std::string::npos ||
                              lines[i].find("did not load") != std::string::npos))
      g_Seen.m_Missing.push_back(lines[i]);
}

class GameshareHarnessRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (g_Seen.m_nStatus >= 0) return;
    g_Seen.m_nStatus = FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, [](FrontEndHarness& harness) { Drive(harness); });
  }
};

TEST_F(GameshareHarnessRun, TheThreePagesShowTheirPicturesSpritesAndTextsThenTheFrontEndReturns) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  EXPECT_EQ(uint32_t(GameFlow::kState_Gameshare), g_Seen.m_uStateOpened);
  EXPECT_EQ(std::vector<std::string>{}, g_Seen.m_Missing);
  ASSERT_EQ(3u, g_Seen.m_Pages.size());
  for (uint32_t i = 0; i < 3; ++i) {
    const PageSeen& page = g_Seen.m_Pages[i];
    SCOPED_TRACE("page " + std::to_string(i + 1));
    EXPECT_EQ(i + 1, page.m_uPage);
    EXPECT_TRUE(page.m_bPicture);
    EXPECT_EQ(7u, page.m_uSprites);
    // Three paragraphs at least, each a text of the game's language table.
    EXPECT_GE(page.m_uTexts, 3u);
    EXPECT_FALSE(page.m_FirstLine.empty());
    EXPECT_EQ(std::string::npos, page.m_FirstLine.find("FEText."));
  }
  EXPECT_TRUE(g_Seen.m_bPagesGone);
  EXPECT_EQ(uint32_t(GameFlow::kState_Frontend), g_Seen.m_uStateAfter);
  // The pages build no front-end screen; the reloaded front end starts anew.
  EXPECT_EQ((std::vector<std::string>{"AttractScreen"}), g_Seen.m_ScreensAfter);
}

}  // namespace
