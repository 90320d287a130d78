// A grid list of text buttons on a test screen of the real game, through
// the harness (a program of its own: the game starts once per process): the
// keys move the cursor over a 3 x 2 grid, Return runs the callback of the
// cell under it, and the lit cell's frame, read back from its sprites, is
// highlighted and brighter than the frames of the other cells.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "TestDataPaths.h"
#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/FrontendMan.h"
#include "widgets/GridList.h"
#include "widgets/MenuBox.h"
#include "widgets/TextButtonGridItem.h"

namespace {

constexpr const char* kScreenName = "GridHarnessScreen";
constexpr uint32_t kSettleSteps = 6;
constexpr uint32_t kCells = 6;
// The grid's centre and size in front-end units: in the lower part of the
// view, below the texts the front end shows in the middle once keys arrive.
const XVector3 kGridCentre = {250.0f, 64.0f, 0.0f};
constexpr float kGridWidth = 390.0f;
constexpr float kGridHeight = 110.0f;

struct Recorder {
  void OnCell(const char* pId) { m_Runs.push_back(pId ? pId : ""); }
  std::vector<std::string> m_Runs;
};
Recorder g_Recorder;

struct Observed {
  int m_nStatus = -1;
  bool m_bGrid = false;
  bool m_bFocusOnFirst = false;
  uint32_t m_uAfterRight = 0, m_uAfterDown = 0;
  std::vector<std::string> m_Runs;
  bool m_bRead = false;
  // Each cell's frame: its colour's r + g + b as the frame's sprites hold
  // it, and whether it is highlighted.
  std::vector<int> m_Brightness;
  std::vector<bool> m_Highlighted;
};
Observed g_Seen;

void Drive(FrontEndHarness& harness) {
  FrontendMan* pManager = FrontendMan::c_pTheInstance;
  if (!pManager) return;
  BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), kScreenName);
  harness.Step(kSettleSteps);
  BaseScreen* pScreen = pManager->GetActiveScreen();
  BaseWindow* pRoot = pScreen ? pScreen->GetRootWindow() : nullptr;
  if (!pRoot) return;
  const XVector3 rootAt = pRoot->AbsolutePosition();
  ZymPtr<GridList> pGrid =
      GridList::Create("HarnessGrid", XVector3{kGridCentre.x - rootAt.x, kGridCentre.y - rootAt.y, 0.0f},
                       XVector2f{kGridWidth, kGridHeight}, 2.0f, 3.0f, pRoot, pScreen, 7.0f, 6.0f);
  if (!pGrid) return;
  pGrid->ShowBackground(false);
  for (uint32_t i = 0; i < kCells; ++i) {
    const std::string name = "Cell" + std::to_string(i);
    pGrid->AddTextButtonGridItem_NoTranslate(name.c_str(), XString(name.c_str()), 20.0f,
                                             FE::Bind(&Recorder::OnCell, &g_Recorder), GridList::kNextIdentifier);
  }
  g_Seen.m_bGrid = pGrid->GetItemCount() == kCells;
  pGrid->OnCursorOver();
  harness.Step(kSettleSteps);
  g_Seen.m_bFocusOnFirst = pManager->GetFocusHelper().GetFocusedWindow() == pGrid->GetItem(0);

  harness.Type(FrontEndHarness::kRight);
  harness.Step(kSettleSteps);
  g_Seen.m_uAfterRight = pGrid->GetCurrentIndex();
  harness.Type(FrontEndHarness::kDown);
  harness.Step(kSettleSteps);
  g_Seen.m_uAfterDown = pGrid->GetCurrentIndex();
  g_Recorder.m_Runs.clear();
  harness.Type(FrontEndHarness::kReturn);
  harness.Step(kSettleSteps);
  g_Seen.m_Runs = g_Recorder.m_Runs;

  FrontEndHarness::Frame frame;
  if (!harness.DrawFrame(frame)) return;
  for (uint32_t i = 0; i < kCells; ++i) {
    MenuBox* pFrame = pGrid->GetItem(i)->GetFrame();
    XSpriteSetInstance* pSprites = pFrame ? pFrame->GetSprites() : nullptr;
    if (!pSprites || pSprites->GetNumSprites() <= MenuBox::kSpriteNormalFirst) return;
    // A corner of the frame the box shows: the highlight frame while lit.
    const uint32_t sprite = pFrame->IsHighlighted() ? MenuBox::kSpriteHighlightFirst : MenuBox::kSpriteNormalFirst;
    const XColor4ub c = pSprites->EditSpriteColors()[sprite];
    g_Seen.m_Brightness.push_back(int(c.r) + int(c.g) + int(c.b));
    g_Seen.m_Highlighted.push_back(pFrame->IsHighlighted());
  }
  g_Seen.m_bRead = true;
}

class GridHarnessRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (g_Seen.m_nStatus >= 0) return;
    g_Seen.m_nStatus = FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, [](FrontEndHarness& harness) { Drive(harness); });
  }
};

TEST_F(GridHarnessRun, RightDownAndReturnRunTheCallbackOfTheCellReached) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  ASSERT_TRUE(g_Seen.m_bGrid);
  EXPECT_TRUE(g_Seen.m_bFocusOnFirst);
  EXPECT_EQ(1u, g_Seen.m_uAfterRight);
  EXPECT_EQ(4u, g_Seen.m_uAfterDown);
  EXPECT_EQ(std::vector<std::string>{"Cell4"}, g_Seen.m_Runs);
}

TEST_F(GridHarnessRun, TheLitCellsFrameIsBrighterThanTheOthers) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  ASSERT_TRUE(g_Seen.m_bRead);
  ASSERT_EQ(kCells, g_Seen.m_Brightness.size());
  const int lit = g_Seen.m_Brightness[4];
  for (uint32_t i = 0; i < kCells; ++i) {
    EXPECT_EQ(i == 4, g_Seen.m_Highlighted[i]) << "cell " << i;
    if (i == 4) continue;
    EXPECT_GT(lit, g_Seen.m_Brightness[i]) << "cell " << i;
  }
}

}  // namespace
