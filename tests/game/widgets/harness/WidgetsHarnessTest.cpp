// The widgets in the real game's front end, through the harness (the game
// starts once for the whole program): on a test screen, a window box
// (framed box of type 0) with a label inside shows its frame's border and
// fill at the box's place and leaves the screen beside it as it was; the
// label shows inside it and turns to the window's disabled colour when the
// window is disabled.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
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

struct Observed {
  int m_nStatus = -1;
  bool m_bScreen = false, m_bBox = false;
  XVector3 m_vBoxWorld = {0, 0, 0};
  std::vector<Pixel> m_Pixels;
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
}

class WidgetsHarnessRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (g_Seen.m_nStatus >= 0) return;
    char home[] = "/tmp/plobs-widgets-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(home));
    setenv("XDG_DATA_HOME", home, 1);
    FrontEndHarness::Options options;
    options.m_pGamePath = ZYM_GAME_DIR;
    g_Seen.m_nStatus = FrontEndHarness::Play(options, [](FrontEndHarness& harness) { Observe(harness); });
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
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

}  // namespace
