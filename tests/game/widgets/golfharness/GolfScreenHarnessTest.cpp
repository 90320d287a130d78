// A test golf screen of the real game (a title, a grid of three buttons and
// the back button bound to popping the screen), driven through the harness:
// an alert with two options shows a pop-up over the screen's middle, Right
// and Return answer it with option 2 exactly once, and once the alert is
// hidden Return on the back button goes back to the screen below.
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "TestDataPaths.h"
#include "frontend/BaseScreen.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/FrontendMan.h"
#include "widgets/BackButton.h"
#include "widgets/GridList.h"
#include "widgets/basescreens/GenericScreen.h"
#include "widgets/basescreens/RuvaBaseScreen.h"

namespace {

constexpr uint32_t kSettleSteps = 6;
constexpr const char* kBelowName = "GolfHarnessBelow";
constexpr const char* kScreenName = "GolfHarnessScreen";
constexpr const char* kAlert = "GolfHarnessAsk";
// A block round the middle of the front end's view, in front-end units.
const XVector3 kMiddle = {250.0f, 160.0f, 0.0f};
constexpr float kBlockHalf = 20.0f;

struct Recorder {
  void OnCell(const char* pId) { m_Runs.push_back(pId ? pId : ""); }
  std::vector<std::string> m_Runs;
};
Recorder g_Recorder;

// Of the block's pixels: how many were read, how many show the clear colour
// (magenta) and their sum of R, G and B.
struct Block {
  uint32_t m_uRead = 0, m_uClear = 0;
  uint64_t m_uSum = 0;
};

struct Observed {
  int m_nStatus = -1;
  bool m_bGolfScreen = false, m_bGrid = false, m_bBack = false;
  Block m_Before, m_During;
  bool m_bAlertShown = false, m_bPopUp = false;
  int32_t m_nFirstAnswer = -1, m_nSecondAnswer = -1;
  bool m_bBackFocused = false;
  std::vector<std::string> m_ScreensBefore, m_ScreensAfter;
};
Observed g_Seen;

Block ReadMiddle(FrontEndHarness& harness) {
  Block block;
  FrontEndHarness::Frame frame;
  if (!harness.DrawFrame(frame, 1.0f, 0.0f, 1.0f)) return block;
  for (float dy = -kBlockHalf; dy <= kBlockHalf; dy += 4.0f) {
    for (float dx = -kBlockHalf; dx <= kBlockHalf; dx += 4.0f) {
      float column = 0.0f, row = 0.0f;
      if (!harness.FrontEndToPixel(XVector3{kMiddle.x + dx, kMiddle.y + dy, 0.0f}, column, row)) continue;
      const uint8_t* p = frame.At(int32_t(column), int32_t(row));
      if (!p) continue;
      ++block.m_uRead;
      if (p[0] == 255 && p[1] == 0 && p[2] == 255) ++block.m_uClear;
      block.m_uSum += uint64_t(p[0]) + p[1] + p[2];
    }
  }
  return block;
}

void Drive(FrontEndHarness& harness) {
  FrontendMan* pManager = FrontendMan::c_pTheInstance;
  if (!pManager) return;
  BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), kBelowName);
  harness.Step(kSettleSteps);
  BaseScreen::ScreenStackPushT(ClsInfo<RuvaBaseScreen>(), kScreenName);
  harness.Step(kSettleSteps);
  auto* pScreen = dynamic_cast<RuvaBaseScreen*>(pManager->GetActiveScreen());
  g_Seen.m_bGolfScreen = pScreen != nullptr;
  if (!pScreen || !pScreen->GetRootWindow()) return;

  pScreen->SetTitleString("FEText.Select");
  const XVector3 rootAt = pScreen->GetRootWindow()->AbsolutePosition();
  GridList* pGrid = pScreen->CreateGridListBox("GolfHarnessGrid", XVector3{250.0f - rootAt.x, 60.0f - rootAt.y, 0.0f},
                                               XVector2f{390.0f, 50.0f}, 1.0f, 3.0f, nullptr);
  if (!pGrid) return;
  for (const char* pName : {"GolfCell0", "GolfCell1", "GolfCell2"})
    pGrid->AddTextButtonGridItem_NoTranslate(pName, XString(pName), 18.0f, FE::Bind(&Recorder::OnCell, &g_Recorder),
                                             GridList::kNextIdentifier);
  g_Seen.m_bGrid = pGrid->GetItemCount() == 3;
  pScreen->AddBackButton(FE::Bind(&BaseScreen::PopScreen, static_cast<BaseScreen*>(pScreen)), nullptr);
  g_Seen.m_bBack = pScreen->GetBackButton() != nullptr;
  pScreen->FocusOnGrid();
  harness.Step(kSettleSteps);
  g_Seen.m_Before = ReadMiddle(harness);

  GenericScreen::ShowAlertEx(kAlert, "FEText.Select", "FEText.Yes", "FEText.No", "", "", false);
  harness.Step(kSettleSteps);
  g_Seen.m_bAlertShown = GenericScreen::IsOnScreen();
  g_Seen.m_bPopUp = GenericScreen::GetInstance() && GenericScreen::GetInstance()->GetPopUp();
  g_Seen.m_During = ReadMiddle(harness);

  harness.Type(FrontEndHarness::kRight);
  harness.Step(kSettleSteps);
  harness.Type(FrontEndHarness::kReturn);
  harness.Step(kSettleSteps);
  g_Seen.m_nFirstAnswer = GenericScreen::GetOptionEx(kAlert);
  g_Seen.m_nSecondAnswer = GenericScreen::GetOptionEx(kAlert);
  GenericScreen::HideAlertEx(kAlert);
  harness.Step(kSettleSteps);

  pScreen->FocusOnBack();
  harness.Step(kSettleSteps);
  g_Seen.m_bBackFocused = pScreen->DoesBackButtonHaveFocus();
  g_Seen.m_ScreensBefore = harness.GetScreenLog();
  harness.Type(FrontEndHarness::kReturn);
  harness.Step(kSettleSteps);
  g_Seen.m_ScreensAfter = harness.GetScreenLog();
}

class GolfScreenHarnessRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (g_Seen.m_nStatus >= 0) return;
    g_Seen.m_nStatus = FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, [](FrontEndHarness& harness) { Drive(harness); });
  }
};

TEST_F(GolfScreenHarnessRun, AnAlertsPopUpCoversTheScreensMiddle) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  ASSERT_TRUE(g_Seen.m_bGolfScreen);
  EXPECT_TRUE(g_Seen.m_bGrid);
  EXPECT_TRUE(g_Seen.m_bBack);
  EXPECT_TRUE(g_Seen.m_bAlertShown);
  EXPECT_TRUE(g_Seen.m_bPopUp);
  ASSERT_GT(g_Seen.m_During.m_uRead, 0u);
  ASSERT_EQ(g_Seen.m_Before.m_uRead, g_Seen.m_During.m_uRead);
  // The pop-up's dark box lies over the middle: nothing of the clear
  // colour shows through and the block is clearly darker than the screen
  // without it (the backdrop fills the view).
  EXPECT_EQ(0u, g_Seen.m_During.m_uClear);
  EXPECT_LT(g_Seen.m_During.m_uSum * 4, g_Seen.m_Before.m_uSum * 3);
}

TEST_F(GolfScreenHarnessRun, RightAndReturnAnswerTheSecondOptionOnce) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  EXPECT_EQ(2, g_Seen.m_nFirstAnswer);
  EXPECT_EQ(0, g_Seen.m_nSecondAnswer);
}

TEST_F(GolfScreenHarnessRun, ReturnOnTheBackButtonGoesBackToTheScreenBelow) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  EXPECT_TRUE(g_Seen.m_bBackFocused);
  ASSERT_FALSE(g_Seen.m_ScreensBefore.empty());
  EXPECT_EQ(kScreenName, g_Seen.m_ScreensBefore.back());
  ASSERT_EQ(g_Seen.m_ScreensBefore.size() + 1, g_Seen.m_ScreensAfter.size());
  EXPECT_EQ(kBelowName, g_Seen.m_ScreensAfter.back());
}

}  // namespace
