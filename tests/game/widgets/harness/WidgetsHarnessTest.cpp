// The widgets in the real game's front end, through the harness (the game
// starts once for the whole program): on a test screen, a window box
// (framed box of type 0) with a label inside shows its frame's border and
// fill at the box's place and leaves the screen beside it as it was; the
// label's text shows in the middle of the box in the window's colour and
// turns to the window's disabled colour when the window is disabled.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "TestDataPaths.h"
#include "XBase/Vezed.h"
#include "frontend/BaseScreen.h"
#include "frontend/BaseWindow.h"
#include "frontend/ClsInfo.h"
#include "frontend/FrontendMan.h"
#include "frontend/StaticText.h"
#include "tasks/TaskMan.h"
#include "widgets/MenuBox.h"

namespace {

constexpr const char* kScreenName = "WidgetsHarnessScreen";
// Steps after a change for the front end to have carried it out.
constexpr uint32_t kSettleSteps = 4;

// The box: its size and where its centre goes, in front-end units, in the
// camera's view and far enough left of the fixed overlay square around
// (340, 150) for the overlay to stay off.
constexpr float kBoxWidth = 200.0f;
constexpr float kBoxHeight = 120.0f;
const XVector3 kBoxCentre = {120.0f, 250.0f, 0.0f};
// The normal frame of a window box is cut at 0.4 front-end units a texel;
// its border is 12 texels wide, so its middle lies 2.4 units in from the
// box's edge.
constexpr float kBorderInset = 2.4f;
// The sheet's frame border and its fill, with the fill's alpha.
constexpr uint8_t kBorder[3] = {0xC8, 0xD2, 0xE6};
constexpr uint8_t kFill[3] = {0x1E, 0x28, 0x50};
constexpr uint8_t kFillAlpha = 0xC0;

// A pixel read at a front-end point, with and without the box.
struct Pixel {
  const char* m_pWhat = "";
  XVector3 m_vAt = {0, 0, 0};
  bool m_bRead = false;
  uint8_t m_Before[4] = {}, m_With[4] = {};
};

// The label's text looked at in one frame: the pixels of its rectangle
// (with a margin) as bright as the window's own colour, the first of them,
// and that pixel's colour.
struct LabelSeen {
  bool m_bRead = false;
  uint32_t m_uBright = 0, m_uBrightOutside = 0;
  int32_t m_nColumn = -1, m_nRow = -1;
  uint8_t m_Pixel[4] = {};
};

struct Observed {
  int m_nStatus = -1;
  bool m_bScreen = false, m_bBox = false, m_bLabel = false;
  XVector3 m_vBoxWorld = {0, 0, 0};
  std::vector<Pixel> m_Pixels;
  float m_fLabelWidth = 0.0f, m_fLabelSize = 0.0f;
  XVector3 m_vLabelAt = {0, 0, 0};
  XColor4ub m_Colour = {}, m_Disabled = {};
  LabelSeen m_Enabled, m_DisabledSeen;
};
Observed g_Seen;

// The points looked at: the middle of the left and top borders, the fill
// away from the label, and the screen outside the box.
std::vector<Pixel> Points() {
  const float l = kBoxCentre.x - kBoxWidth / 2.0f, t = kBoxCentre.y + kBoxHeight / 2.0f;
  std::vector<Pixel> points(4);
  points[0].m_pWhat = "left border";
  points[0].m_vAt = {l + kBorderInset, kBoxCentre.y - 20.0f, 0.0f};
  points[1].m_pWhat = "top border";
  points[1].m_vAt = {kBoxCentre.x + 40.0f, t - kBorderInset, 0.0f};
  points[2].m_pWhat = "fill";
  points[2].m_vAt = {kBoxCentre.x - 60.0f, kBoxCentre.y - 30.0f, 0.0f};
  points[3].m_pWhat = "outside";
  points[3].m_vAt = {l - 12.0f, kBoxCentre.y, 0.0f};
  return points;
}

// Reads the pixel at each point into the chosen slot of each.
bool ReadPoints(FrontEndHarness& harness, std::vector<Pixel>& points, bool bWith) {
  FrontEndHarness::Frame frame;
  if (!harness.DrawFrame(frame)) return false;
  for (Pixel& p : points) {
    float column = 0.0f, row = 0.0f;
    if (!harness.FrontEndToPixel(p.m_vAt, column, row)) return false;
    const uint8_t* q = frame.At(int32_t(column), int32_t(row));
    if (!q) return false;
    std::copy(q, q + 4, bWith ? p.m_With : p.m_Before);
  }
  return true;
}

// The label's key: no text table holds it, so the key itself shows.
constexpr const char* kLabelKey = "Box.Label";
constexpr float kLabelSize = 20.0f;
// Front-end units around the label's rectangle still looked at.
constexpr float kLabelMargin = 6.0f;

bool Bright(const uint8_t* p) { return p[0] >= 240 && p[1] >= 240 && p[2] >= 240; }

// Reads the label's rectangle, and the box's fill beside it, in a frame;
// with a pixel already chosen, reads that one.
void ReadLabel(FrontEndHarness& harness, LabelSeen& seen, int32_t column, int32_t row) {
  FrontEndHarness::Frame frame;
  float c0 = 0, r0 = 0, c1 = 0, r1 = 0, c2 = 0;
  const XVector3& at = g_Seen.m_vLabelAt;
  const float hw = g_Seen.m_fLabelWidth / 2.0f + kLabelMargin, hh = g_Seen.m_fLabelSize / 2.0f + kLabelMargin;
  if (!harness.DrawFrame(frame) || !harness.FrontEndToPixel(XVector3{at.x - hw, at.y - hh, 0}, c0, r0) ||
      !harness.FrontEndToPixel(XVector3{at.x + hw, at.y + hh, 0}, c1, r1) ||
      !harness.FrontEndToPixel(XVector3{kBoxCentre.x - kBoxWidth / 2.0f + 20.0f, at.y, 0}, c2, r0))
    return;
  // The rectangle, then a band of the box as high, left of it.
  for (int32_t y = int32_t(r0); y <= int32_t(r1); ++y)
    for (int32_t x = int32_t(c2); x <= int32_t(c1); ++x) {
      const uint8_t* p = frame.At(x, y);
      if (!p) return;
      if (!Bright(p)) continue;
      if (x < int32_t(c0)) {
        ++seen.m_uBrightOutside;
        continue;
      }
      if (seen.m_uBright++ == 0 && column < 0) {
        seen.m_nColumn = x;
        seen.m_nRow = y;
      }
    }
  if (column < 0) {
    column = seen.m_nColumn;
    row = seen.m_nRow;
  } else {
    seen.m_nColumn = column;
    seen.m_nRow = row;
  }
  if (const uint8_t* p = frame.At(column, row)) std::copy(p, p + 4, seen.m_Pixel);
  seen.m_bRead = true;
}

void Observe(FrontEndHarness& harness) {
  FrontendMan* pManager = FrontendMan::c_pTheInstance;
  if (!pManager) return;
  BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), kScreenName);
  harness.Step(kSettleSteps);
  BaseScreen* pScreen = pManager->GetActiveScreen();
  BaseWindow* pRoot = pScreen ? pScreen->GetRootWindow() : nullptr;
  const std::vector<std::string>& screens = harness.GetScreenLog();
  g_Seen.m_bScreen = pRoot && !screens.empty() && screens.back() == kScreenName;
  if (!g_Seen.m_bScreen) return;

  std::vector<Pixel> points = Points();
  const bool bBefore = ReadPoints(harness, points, false);

  // The panel: a window under the root whose node sits at the box's centre.
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseWindow);
  ZymPtr<BaseWindow> pPanel(pObject ? ZymFromPrimaryInterface<BaseWindow>(pObject.Get()) : nullptr);
  if (!pPanel) return;
  pPanel->SetIdentifier("Harness.Panel");
  pPanel->SetSize(XVector2f{kBoxWidth, kBoxHeight});
  pRoot->AddChildWindow(pPanel.Get());
  const XVector3 rootAt = pRoot->AbsolutePosition();
  pPanel->SetRelativePosition(XVector3{kBoxCentre.x - rootAt.x, kBoxCentre.y - rootAt.y, 0.0f});

  // The box, as a window box makes it: below the label's layer.
  ZymPtr<MenuBox> pBox = MenuBox::Create(MenuBox::kBoxType_Window);
  if (!pBox) return;
  pBox->SetScene(pScreen->GetFirstLayer());
  pBox->Initialize();
  TaskMan::c_pTheInstance->AddChild(pPanel.Get(), pBox.Get());
  pBox->AttachToGraphic(pPanel->GetWindowPart().GetResource());
  pBox->SetSize(kBoxWidth, kBoxHeight);
  pBox->SetVisibility(true);
  harness.Step(kSettleSteps);
  XMatrix43 boxWorld;
  g_Seen.m_bBox = pBox->GetSprites() && pBox->GetSprites()->GetAccumulatedMatrix(boxWorld) >= 0;
  if (g_Seen.m_bBox) g_Seen.m_vBoxWorld = boxWorld.GetTranslation();
  if (bBefore && ReadPoints(harness, points, true))
    for (Pixel& p : points) p.m_bRead = true;
  g_Seen.m_Pixels = points;

  // The label, in the middle of the panel, one layer above the box.
  StaticText* pLabel =
      StaticText::Create("Harness.Label", kLabelKey, XVector3{0, 0, 0}, false, kTextJustification_Centre, kLabelSize,
                         pPanel.Get(), uint8_t(pScreen->GetFirstLayer() + 1));
  if (!pLabel) return;
  harness.Step(kSettleSteps);
  g_Seen.m_bLabel = true;
  g_Seen.m_fLabelWidth = pLabel->GetTextWidth();
  g_Seen.m_fLabelSize = pLabel->GetTextSize();
  g_Seen.m_vLabelAt = pLabel->AbsolutePosition();
  g_Seen.m_Colour = pLabel->GetColour();
  g_Seen.m_Disabled = pLabel->GetDisabledColour();
  ReadLabel(harness, g_Seen.m_Enabled, -1, -1);
  pLabel->Disable();
  harness.Step(kSettleSteps);
  ReadLabel(harness, g_Seen.m_DisabledSeen, g_Seen.m_Enabled.m_nColumn, g_Seen.m_Enabled.m_nRow);
}

class WidgetsHarnessRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (g_Seen.m_nStatus >= 0) return;
    g_Seen.m_nStatus =
        FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, [](FrontEndHarness& harness) { Observe(harness); });
  }
};

// Within a few levels of the expected channel value.
bool Near(uint8_t seen, int expected) { return std::abs(int(seen) - expected) <= 4; }

TEST_F(WidgetsHarnessRun, AWindowBoxShowsItsFrameAtItsPlace) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  ASSERT_TRUE(g_Seen.m_bScreen);
  ASSERT_TRUE(g_Seen.m_bBox);
  EXPECT_NEAR(kBoxCentre.x, g_Seen.m_vBoxWorld.x, 1e-3f);
  EXPECT_NEAR(kBoxCentre.y, g_Seen.m_vBoxWorld.y, 1e-3f);
  ASSERT_EQ(4u, g_Seen.m_Pixels.size());
  for (const Pixel& p : g_Seen.m_Pixels) {
    SCOPED_TRACE(p.m_pWhat);
    ASSERT_TRUE(p.m_bRead);
    const uint8_t* b = p.m_Before;
    const uint8_t* w = p.m_With;
    const std::string seen = std::to_string(w[0]) + " " + std::to_string(w[1]) + " " + std::to_string(w[2]) + " over " +
                             std::to_string(b[0]) + " " + std::to_string(b[1]) + " " + std::to_string(b[2]);
    if (std::string(p.m_pWhat) == "outside") {
      EXPECT_TRUE(w[0] == b[0] && w[1] == b[1] && w[2] == b[2]) << seen;
    } else if (std::string(p.m_pWhat) == "fill") {
      // The fill blends over what was there.
      for (int c = 0; c < 3; ++c) {
        const int expected = (kFill[c] * kFillAlpha + b[c] * (255 - kFillAlpha) + 127) / 255;
        EXPECT_TRUE(Near(w[c], expected)) << seen << " channel " << c << " expected " << expected;
      }
    } else {
      for (int c = 0; c < 3; ++c) EXPECT_TRUE(Near(w[c], kBorder[c])) << seen << " channel " << c;
    }
  }
}

TEST_F(WidgetsHarnessRun, ALabelInTheBoxShowsInTheWindowsColourAndTurnsToTheDisabledColour) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  ASSERT_TRUE(g_Seen.m_bLabel);
  // In the middle of the box, and narrower than its fill.
  EXPECT_NEAR(kBoxCentre.x, g_Seen.m_vLabelAt.x, 1e-3f);
  EXPECT_NEAR(kBoxCentre.y, g_Seen.m_vLabelAt.y, 1e-3f);
  EXPECT_EQ(kLabelSize, g_Seen.m_fLabelSize);
  EXPECT_GT(g_Seen.m_fLabelWidth, 0.0f);
  EXPECT_LT(g_Seen.m_fLabelWidth, kBoxWidth - 60.0f);
  // The window's colour is white, so the text's pixels show white on the
  // box's dark fill, and only within the label's rectangle.
  ASSERT_EQ((XColor4ub{255, 255, 255, 255}), g_Seen.m_Colour);
  const LabelSeen& on = g_Seen.m_Enabled;
  ASSERT_TRUE(on.m_bRead);
  EXPECT_GT(on.m_uBright, 0u);
  EXPECT_EQ(0u, on.m_uBrightOutside);
  ASSERT_LE(0, on.m_nColumn);
  // Disabled, the same pixel takes the disabled colour and nothing of the
  // label stays white.
  const LabelSeen& off = g_Seen.m_DisabledSeen;
  ASSERT_TRUE(off.m_bRead);
  EXPECT_EQ(0u, off.m_uBright);
  for (int c = 0; c < 3; ++c) {
    const uint8_t disabled[3] = {g_Seen.m_Disabled.r, g_Seen.m_Disabled.g, g_Seen.m_Disabled.b};
    EXPECT_TRUE(Near(off.m_Pixel[c], disabled[c])) << "channel " << c << " " << int(off.m_Pixel[c]);
  }
}

}  // namespace
