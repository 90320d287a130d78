// A scrolled menu on a test screen of the real game, driven through the
// front-end harness by typed keys: an option row and twelve text rows. Right
// steps the option's bound value; Down three times and Return run the third
// text row's callback with that row's identifier; the highlighted row's
// frame shows in the frame read back where that row is, and moves with the
// cursor; and the list scrolls once the cursor passes the last row shown.
#include <cstdint>
#include <cstdio>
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
#include "widgets/MenuBox.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

namespace {

constexpr uint32_t kSettleSteps = 3;
constexpr uint32_t kTextRows = 12;
constexpr const char* kScreenName = "ScrolledMenuHarnessScreen";
const char* const kOptions[] = {"FEText.HarnessOptionA", "FEText.HarnessOptionB", "FEText.HarnessOptionC"};

// The callbacks' runs, with the identifier each was queued under.
struct Recorder {
  void OnRow(const char* pId) { m_Runs.push_back(std::string("row ") + pId); }
  void OnOption(const char* pId) { m_Runs.push_back(std::string("option ") + pId); }
  std::vector<std::string> m_Runs;
};

// The pixels of a strip across the left edge of a row's frame, clear of
// the row's text: a highlighted frame is drawn around the plain one.
struct Strip {
  bool m_bRead = false;
  std::vector<uint8_t> m_Pixels;
  bool Lit() const {
    for (uint8_t p : m_Pixels)
      if (p > 24) return true;
    return false;
  }
};

struct Observed {
  int m_nStatus = -1;
  bool m_bMenu = false;
  uint32_t m_uOptionBefore = 99, m_uOptionAfter = 99;
  bool m_bOptionFocused = false;
  std::vector<std::string> m_CursorRows;
  std::vector<std::string> m_Runs;
  // Frames A (cursor on the third text row) and B (on the second): strips
  // of text rows 2, 3 and 5.
  Strip m_A[3], m_B[3];
  // The scrolling: the rows shown before it started, the cursor and first
  // row shown when it did, and whether the first row was then hidden and
  // the cursor's row shown.
  uint32_t m_uShownBefore = 0, m_uCursorAtScroll = 0, m_uFirstAtScroll = 0, m_uDownsToScroll = 0;
  bool m_bFirstRowHidden = false, m_bCursorRowShown = false;
};

Observed g_Seen;
Recorder g_Recorder;
uint32_t g_uOption = 0;

std::string RowName(uint32_t index) {
  char name[32];
  std::snprintf(name, sizeof(name), "HarnessText%02u", index);
  return name;
}

std::string CursorRow(ScrolledMenu* pMenu) {
  BaseMenuItem* pItem = pMenu->GetItem(pMenu->GetCursor());
  return pItem ? pItem->GetIdentifier().c_str() : "";
}

// Reads the strip of the row's frame: from 6 units outside the frame's
// left edge to 6 inside, over the middle half of its height. The frame is
// looked for where the row is: the row's place plus the frame's offset on
// it.
Strip ReadStrip(FrontEndHarness& harness, const FrontEndHarness::Frame& frame, BaseMenuItem* pItem) {
  Strip strip;
  MenuBox* pBox = pItem ? pItem->GetBackgroundBox() : nullptr;
  if (!pBox) return strip;
  const XVector3 at = pItem->GraphicAbsolutePosition();
  const XVector3 centre{at.x + pBox->GetPosition().x, at.y + pBox->GetPosition().y, 0.0f};
  const float left = centre.x - pBox->GetWidth() / 2.0f - 6.0f;
  for (float dy = -pBox->GetHeight() / 4.0f; dy <= pBox->GetHeight() / 4.0f; dy += 1.0f) {
    for (float dx = 0.0f; dx < 12.0f; dx += 1.0f) {
      float column = 0.0f, row = 0.0f;
      if (!harness.FrontEndToPixel(XVector3{left + dx, centre.y + dy, 0.0f}, column, row)) return strip;
      const uint8_t* p = frame.At(int32_t(column), int32_t(row));
      if (!p) return strip;
      strip.m_Pixels.insert(strip.m_Pixels.end(), p, p + 3);
    }
  }
  strip.m_bRead = true;
  return strip;
}

void ReadStrips(FrontEndHarness& harness, ScrolledMenu* pMenu, Strip (&strips)[3]) {
  FrontEndHarness::Frame frame;
  if (!harness.DrawFrame(frame)) return;
  const uint32_t rows[3] = {2, 3, 5};
  for (int i = 0; i < 3; ++i) {
    strips[i] = ReadStrip(harness, frame, pMenu->GetItem(rows[i]));
  }
}

void Drive(FrontEndHarness& harness) {
  FrontendMan* pManager = FrontendMan::c_pTheInstance;
  if (!pManager) return;
  BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), kScreenName);
  harness.Step(kSettleSteps);
  BaseScreen* pScreen = pManager->GetActiveScreen();
  if (!pScreen || !pScreen->GetRootWindow()) return;
  ZymPtr<ScrolledMenu> pMenu =
      ScrolledMenu::Create("HarnessList", XVector3{250.0f, 180.0f, 0.0f}, true, 150.0f, kTextJustification_Left,
                           pScreen->GetFirstLayer(), pScreen->GetRootWindow());
  if (!pMenu) return;
  g_Seen.m_bMenu = true;
  OptionMenuItem* pOption = pMenu->AddOptionItem(
      "HarnessOption", "FEText.HarnessOption", const_cast<const char**>(kOptions), 3, 240.0f, &g_uOption, 15.0f,
      FE::Bind(&Recorder::OnOption, &g_Recorder), FE::Bind(&Recorder::OnOption, &g_Recorder), 0.5f);
  for (uint32_t i = 1; i <= kTextRows; ++i) {
    const std::string name = RowName(i);
    pMenu->AddTextItem(name.c_str(), ("FEText." + name).c_str(), 15.0f, FE::Bind(&Recorder::OnRow, &g_Recorder),
                       ScrolledMenu::kAppend, 240.0f);
  }
  pMenu->OnCursorOver();
  harness.Step(kSettleSteps);
  g_Seen.m_bOptionFocused = pOption && pManager->GetFocusHelper().GetFocusedWindow() == pOption;

  g_Seen.m_uOptionBefore = g_uOption;
  harness.Type(FrontEndHarness::kRight);
  harness.Step(kSettleSteps);
  g_Seen.m_uOptionAfter = g_uOption;
  g_Recorder.m_Runs.clear();

  for (int i = 0; i < 3; ++i) {
    harness.Type(FrontEndHarness::kDown);
    harness.Step(kSettleSteps);
    g_Seen.m_CursorRows.push_back(CursorRow(pMenu.Get()));
  }
  harness.Type(FrontEndHarness::kReturn);
  harness.Step(kSettleSteps);
  g_Seen.m_Runs = g_Recorder.m_Runs;

  ReadStrips(harness, pMenu.Get(), g_Seen.m_A);
  harness.Type(FrontEndHarness::kUp);
  harness.Step(kSettleSteps);
  ReadStrips(harness, pMenu.Get(), g_Seen.m_B);

  g_Seen.m_uShownBefore = pMenu->NumVisibleItems();
  for (uint32_t downs = 1; downs <= kTextRows; ++downs) {
    harness.Type(FrontEndHarness::kDown);
    harness.Step(kSettleSteps);
    if (pMenu->GetFirstVisible() == 0) continue;
    // The rows take their visibility as the frame is drawn.
    FrontEndHarness::Frame frame;
    harness.DrawFrame(frame);
    g_Seen.m_uDownsToScroll = downs;
    g_Seen.m_uCursorAtScroll = pMenu->GetCursor();
    g_Seen.m_uFirstAtScroll = pMenu->GetFirstVisible();
    g_Seen.m_bFirstRowHidden = !pMenu->GetItem(0)->IsVisible();
    g_Seen.m_bCursorRowShown = pMenu->GetItem(pMenu->GetCursor())->IsVisible();
    break;
  }
  pManager->ScreenStackPop();
  harness.Step(kSettleSteps);
}

class ScrolledMenuHarnessRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (g_Seen.m_nStatus >= 0) return;
    g_Seen.m_nStatus = FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, [](FrontEndHarness& harness) { Drive(harness); });
  }
};

TEST_F(ScrolledMenuHarnessRun, TheMenuIsBuiltOnATestScreenAndTakesTheCursorOnItsOptionRow) {
  EXPECT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  EXPECT_TRUE(g_Seen.m_bMenu);
  EXPECT_TRUE(g_Seen.m_bOptionFocused);
}

TEST_F(ScrolledMenuHarnessRun, RightStepsTheBoundValue) {
  EXPECT_EQ(0u, g_Seen.m_uOptionBefore);
  EXPECT_EQ(1u, g_Seen.m_uOptionAfter);
}

TEST_F(ScrolledMenuHarnessRun, DownThreeTimesAndReturnRunTheThirdTextRowsCallbackWithItsIdentifier) {
  EXPECT_EQ((std::vector<std::string>{"HarnessText01", "HarnessText02", "HarnessText03"}), g_Seen.m_CursorRows);
  EXPECT_EQ((std::vector<std::string>{"row HarnessText03"}), g_Seen.m_Runs);
}

TEST_F(ScrolledMenuHarnessRun, TheHighlightedRowsFrameShowsWhereThatRowIsAndFollowsTheCursor) {
  // Index 0: text row 2, 1: text row 3, 2: text row 5 (never under the
  // cursor here).
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(g_Seen.m_A[i].m_bRead) << i;
    ASSERT_TRUE(g_Seen.m_B[i].m_bRead) << i;
    EXPECT_TRUE(g_Seen.m_A[i].Lit()) << "a navigable row's frame is drawn: " << i;
  }
  EXPECT_NE(g_Seen.m_A[1].m_Pixels, g_Seen.m_B[1].m_Pixels) << "row 3 loses its highlight";
  EXPECT_NE(g_Seen.m_A[0].m_Pixels, g_Seen.m_B[0].m_Pixels) << "row 2 gains it";
  EXPECT_EQ(g_Seen.m_A[2].m_Pixels, g_Seen.m_B[2].m_Pixels) << "row 5 keeps its plain frame";
  EXPECT_NE(g_Seen.m_A[1].m_Pixels, g_Seen.m_A[2].m_Pixels) << "highlighted and plain frames differ";
}

TEST_F(ScrolledMenuHarnessRun, TheListScrollsOnceTheCursorPassesTheLastRowShown) {
  ASSERT_GT(g_Seen.m_uShownBefore, 2u);
  ASSERT_LT(g_Seen.m_uShownBefore, kTextRows + 1);
  ASSERT_NE(0u, g_Seen.m_uDownsToScroll) << "the list never scrolled";
  // The cursor started on text row 2 (index 2); the last row shown has
  // index shown - 1, so the first step past it is the one that scrolls.
  EXPECT_EQ(g_Seen.m_uShownBefore, g_Seen.m_uCursorAtScroll);
  EXPECT_EQ(g_Seen.m_uShownBefore - 2, g_Seen.m_uDownsToScroll);
  EXPECT_EQ(1u, g_Seen.m_uFirstAtScroll);
  EXPECT_TRUE(g_Seen.m_bFirstRowHidden);
  EXPECT_TRUE(g_Seen.m_bCursorRowShown);
}

}  // namespace
