// The controls screen in the real game, driven through the harness: its rows
// read as a person expects, each label drawn at full brightness over its
// row's box and standing inside the box's left edge, and its tab shows a
// keyboard; the row with the cursor stands out (gold, its box lit) and
// carries the only focus frame (the list's scroll bar stays plain), the
// first action's row captures and shows it (yellow, its box lit), the R key
// typed on the keyboard (bound to the replay) reaches it through the input
// translator and becomes its binding, the two actions swap and both rows
// show their new keys at once; Escape asks whether to keep the change,
// Return (Yes) applies it and the profile save writes it to "keyboard.dat".
#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "TestDataPaths.h"
#include "Xrm/XTextInstance.h"
#include "frontend/BaseScreen.h"
#include "frontend/ClsInfo.h"
#include "frontend/FrontendMan.h"
#include "frontend/LimitedSizeText.h"
#include "profile/ControlMappingItem.h"
#include "profile/UserProfileWiz.h"
#include "screens/settings/ControllerScreenPC.h"
#include "widgets/MenuBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/StaticGraphic.h"
#include "widgets/TabularTextItem.h"
#include "widgets/basescreens/GenericScreen.h"

namespace {

using CMI = ControlMappingItem;
constexpr uint32_t kSettleSteps = 8;
constexpr int32_t kSpace = 49;
constexpr int32_t kKeyR = 15;

// One binding row as drawn: its label, the brightest of its label's pixels
// (each pixel's dimmest channel, so white counts and a tinted pixel does
// not), and how far the label starts inside the row's left edge, in
// front-end units.
struct RowSeen {
  std::string m_Label;
  uint32_t m_uBrightest = 0;
  float m_fInside = 0.0f;
};

// How a row shows: whether its label is drawn (the list shows only the rows
// in its view), the colour it is drawn in, whether its box is lit, and its
// binding text.
struct RowLook {
  bool m_bShown = false;
  XColor4ub m_Label = {0, 0, 0, 0};
  bool m_bLit = false;
  std::string m_Binding;
};

RowLook LookOf(ControllerScreenPC* pScreen, uint32_t action) {
  RowLook look;
  TabularTextItem* pRow = pScreen ? pScreen->GetRow(0, action) : nullptr;
  if (!pRow) return look;
  if (LimitedSizeText* pLabel = pRow->GetColumnText(0))
    if (XTextInstance* pText = pLabel->GetTextInstance()) {
      uint32_t count = 0;
      const XColor4ub* pColours = pText->EditColors(count);
      if (count && pColours) look.m_Label = pColours[0];
      look.m_bShown = pText->GetVisibility();
    }
  look.m_bLit = pRow->GetBackgroundBox() && pRow->GetBackgroundBox()->IsHighlighted();
  look.m_Binding = pRow->GetString(1).c_str();
  return look;
}

struct Observed {
  int m_nStatus = -1;
  bool m_bDrawn = false;
  std::vector<RowSeen> m_Rows;
  // The keyboard tab's pixels in the colour of its keys.
  uint32_t m_uTabKeyPixels = 0;
  bool m_bOpened = false, m_bScreen = false;
  bool m_bCapturing = false;
  // Every row with the cursor in the list; the first while it captures;
  // the first and the replay's after the capture.
  std::vector<RowLook> m_RowsWithCursor;
  // The list's scroll bar meanwhile: shown, and whether it was lit.
  bool m_bBarShown = false, m_bBarLit = false;
  RowLook m_CaptureRow, m_ShootAfter, m_ReplayAfter;
  int32_t m_nPendingShoot = -1, m_nPendingReplay = -1;
  int32_t m_nLiveShootBefore = -1;
  bool m_bExitAsked = false;
  std::string m_ScreenAfterYes;
  int32_t m_nLiveShoot = -1, m_nLiveReplay = -1;
  std::string m_KeyFile;
};
Observed g_Seen;

void Drive(FrontEndHarness& harness) {
  if (!FrontendMan::c_pTheInstance) return;
  UserProfileWiz::Open();
  for (int i = 0; i < 200 && UserProfileWiz::IsBusy(); ++i) harness.Step();
  g_Seen.m_bOpened = !UserProfileWiz::IsBusy();
  harness.Step(kSettleSteps);
  // The profile storage's rebuild stacks the foyer (with the profile choice
  // over it): clear it, so that the pushes below start from an empty stack.
  FrontendMan::c_pTheInstance->ScreenStackClear();
  harness.Step(8);
  BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "ControlsHarnessBelow");
  harness.Step(kSettleSteps);
  ControllerScreenPC::ScreenStackPush();
  harness.Step(kSettleSteps);
  ControllerScreenPC* pScreen = ControllerScreenPC::s_pInstance;
  g_Seen.m_bScreen = pScreen != nullptr;
  if (!pScreen) return;
  // The rows as the screen first shows them: each shown label's rectangle
  // in the frame's pixels.
  FrontEndHarness::Frame frame;
  g_Seen.m_bDrawn = harness.DrawFrame(frame);
  for (uint32_t a = 0; a < ControllerScreenPC::kNumActions && g_Seen.m_bDrawn; ++a) {
    TabularTextItem* pRow = pScreen->GetRow(0, a);
    LimitedSizeText* pLabel = pRow && pRow->IsVisible() ? pRow->GetColumnText(0) : nullptr;
    if (!pLabel) continue;
    XVector3 topLeft, bottomRight;
    pLabel->GetRect(topLeft, bottomRight);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!harness.FrontEndToPixel(topLeft, x0, y0) || !harness.FrontEndToPixel(bottomRight, x1, y1)) continue;
    RowSeen row;
    row.m_Label = pLabel->GetText().c_str();
    for (int32_t y = int32_t(std::min(y0, y1)); y <= int32_t(std::max(y0, y1)); ++y)
      for (int32_t x = int32_t(std::min(x0, x1)); x <= int32_t(std::max(x0, x1)); ++x)
        if (const uint8_t* p = frame.At(x, y))
          row.m_uBrightest = std::max<uint32_t>(row.m_uBrightest, std::min({p[0], p[1], p[2]}));
    row.m_fInside = topLeft.x - (pRow->GraphicAbsolutePosition().x - pRow->GetWidth() / 2.0f);
    g_Seen.m_Rows.push_back(row);
  }
  if (BaseWindow* pTab = g_Seen.m_bDrawn ? pScreen->GetKeyboardTab() : nullptr) {
    const std::array<XVector3, 4> corners = pTab->GetCorners();
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (harness.FrontEndToPixel(corners[0], x0, y0) && harness.FrontEndToPixel(corners[2], x1, y1))
      for (int32_t y = int32_t(std::min(y0, y1)); y <= int32_t(std::max(y0, y1)); ++y)
        for (int32_t x = int32_t(std::min(x0, x1)); x <= int32_t(std::max(x0, x1)); ++x)
          if (const uint8_t* p = frame.At(x, y); p && p[0] < 70 && p[1] < 80 && p[2] < 100 && p[2] < p[0] + 40)
            ++g_Seen.m_uTabKeyPixels;
  }
  g_Seen.m_nLiveShootBefore = CMI::s_ControlMappingInfo[0][0].m_nIndex;
  // Down into the rows.
  harness.Type(FrontEndHarness::kDown);
  harness.Step(kSettleSteps);
  for (uint32_t a = 0; a < ControllerScreenPC::kNumActions; ++a)
    if (pScreen->GetRow(0, a)) g_Seen.m_RowsWithCursor.push_back(LookOf(pScreen, a));
  if (MenuBox* pBar = pScreen->GetMenu() ? pScreen->GetMenu()->GetScrollbar() : nullptr) {
    g_Seen.m_bBarShown = pBar->IsVisible();
    g_Seen.m_bBarLit = pBar->IsHighlighted();
  }
  // The capture starts from the row's select: a Return typed here would
  // reach the waiting row with its release (the rows take any key message).
  pScreen->OnRow(0);
  harness.Step(kSettleSteps);
  ControlMappingItem* pShoot = pScreen->GetItem(0, 0);
  g_Seen.m_bCapturing = pShoot && pShoot->IsAwaitingMapping();
  g_Seen.m_CaptureRow = LookOf(pScreen, 0);
  harness.Type(FrontEndHarness::kR);
  harness.Step(kSettleSteps);
  g_Seen.m_ShootAfter = LookOf(pScreen, 0);
  g_Seen.m_ReplayAfter = LookOf(pScreen, 3);
  g_Seen.m_nPendingShoot = CMI::c_DummyControlChanges[0][0].m_nIndex;
  g_Seen.m_nPendingReplay = CMI::c_DummyControlChanges[0][3].m_nIndex;
  // The post-change wait, then leave.
  harness.Step(60);
  harness.Type(FrontEndHarness::kEscape);
  harness.Step(kSettleSteps);
  g_Seen.m_bExitAsked = GenericScreen::IsInStack(ControllerScreenPC::kExitAlert);
  harness.Type(FrontEndHarness::kReturn);
  harness.Step(kSettleSteps);
  for (int i = 0; i < 200 && UserProfileWiz::IsBusy(); ++i) harness.Step();
  harness.Step(kSettleSteps);
  const std::vector<std::string>& log = harness.GetScreenLog();
  g_Seen.m_ScreenAfterYes = log.empty() ? "" : log.back();
  g_Seen.m_nLiveShoot = CMI::s_ControlMappingInfo[0][0].m_nIndex;
  g_Seen.m_nLiveReplay = CMI::s_ControlMappingInfo[0][3].m_nIndex;
  char path[1024];
  if (UserProfileWiz::KeyboardFilePath(path, sizeof path)) {
    std::ifstream in(path, std::ios::binary);
    g_Seen.m_KeyFile.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
}

class ControlsHarnessRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (g_Seen.m_nStatus >= 0) return;
    g_Seen.m_nStatus = FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, [](FrontEndHarness& harness) { Drive(harness); });
  }
};

// The rows the list first showed were drawn under their own boxes, whose
// translucent fill dimmed the white labels to a grey-blue, and the labels
// began on the boxes' left borders.
TEST_F(ControlsHarnessRun, TheRowsReadWhiteInsideTheirBoxesAndTheTabShowsAKeyboard) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  ASSERT_TRUE(g_Seen.m_bDrawn);
  // The list shows its first rows; the others wait below for the scroll.
  ASSERT_GE(g_Seen.m_Rows.size(), 5u);
  EXPECT_EQ("Shoot / activate", g_Seen.m_Rows.front().m_Label);
  for (const RowSeen& row : g_Seen.m_Rows) {
    SCOPED_TRACE(row.m_Label);
    EXPECT_GE(row.m_uBrightest, 220u);
    EXPECT_GE(row.m_fInside, 4.0f);
  }
  // The tab was a blank white square; it shows a keyboard's dark keys.
  EXPECT_GE(g_Seen.m_uTabKeyPixels, 50u);
}

TEST_F(ControlsHarnessRun, ACapturedKeySwapsWithTheActionThatHadIt) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  ASSERT_TRUE(g_Seen.m_bOpened);
  ASSERT_TRUE(g_Seen.m_bScreen);
  EXPECT_EQ(kSpace, g_Seen.m_nLiveShootBefore);
  EXPECT_TRUE(g_Seen.m_bCapturing);
  EXPECT_EQ(kKeyR, g_Seen.m_nPendingShoot);
  EXPECT_EQ(kSpace, g_Seen.m_nPendingReplay);
}

// The row being changed looked like every other row, and a captured key
// showed as a blank binding until the screen was opened again.
TEST_F(ControlsHarnessRun, TheRowWithTheCursorAndTheRowCapturingStandOutAndShowTheirNewKeys) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  ASSERT_TRUE(g_Seen.m_bScreen);
  const XColor4ub gold = {255, 180, 0, 255}, yellow = {251, 253, 74, 255}, plain = {220, 220, 250, 255};
  // Of the rows in the list's view, one, the cursor's, stands out in gold
  // with its box lit.
  uint32_t lit = 0, shown = 0;
  for (const RowLook& row : g_Seen.m_RowsWithCursor) {
    lit += row.m_bLit;
    if (!row.m_bShown) continue;
    ++shown;
    EXPECT_TRUE(row.m_Label == (row.m_bLit ? gold : plain)) << row.m_Binding;
  }
  EXPECT_GE(shown, 2u);
  EXPECT_EQ(1u, lit);
  // The row carries the focus frame alone: the list's scroll bar beside it
  // was lit gold too.
  EXPECT_TRUE(g_Seen.m_bBarShown);
  EXPECT_FALSE(g_Seen.m_bBarLit);
  EXPECT_TRUE(g_Seen.m_CaptureRow.m_Label == yellow);
  EXPECT_TRUE(g_Seen.m_CaptureRow.m_bLit);
  EXPECT_EQ("R", g_Seen.m_ShootAfter.m_Binding);
  EXPECT_FALSE(g_Seen.m_ShootAfter.m_Label == yellow);
  EXPECT_EQ("SPACE", g_Seen.m_ReplayAfter.m_Binding);
}

TEST_F(ControlsHarnessRun, YesOnLeavingAppliesTheChangeAndSavesItToTheKeyFile) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  EXPECT_TRUE(g_Seen.m_bExitAsked);
  EXPECT_EQ("ControlsHarnessBelow", g_Seen.m_ScreenAfterYes);
  EXPECT_EQ(kKeyR, g_Seen.m_nLiveShoot);
  EXPECT_EQ(kSpace, g_Seen.m_nLiveReplay);
  ASSERT_EQ(CMI::kKeyMapSize, g_Seen.m_KeyFile.size());
  CMI::KeyMap saved;
  CMI::KeyMapFromBytes(reinterpret_cast<const uint8_t*>(g_Seen.m_KeyFile.data()), saved);
  EXPECT_EQ(kKeyR, saved[0][0].m_nIndex);
  EXPECT_EQ(kSpace, saved[0][3].m_nIndex);
}

}  // namespace
