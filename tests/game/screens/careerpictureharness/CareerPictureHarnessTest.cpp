// The career screen's course picture shows whole and square in its panel
// at every resolution the video settings offer, in the real game through
// the harness. For each resolution the screen is built and the cursor goes
// down over the four courses; for each course two frames are drawn and
// read back: one as the game shows it, and one with the picture's pixels
// painted a marker colour. The marker's pixels must fill one rectangle
// (nothing of the screen covers a part of the picture), that rectangle must
// be as wide as it is high, as the picture is (not stretched), it must be
// where the front-end camera shows the picture's place and size, inside
// the panel; and the same rectangle in the frame as shown must hold the
// course's own picture (its mean colour, and many colours).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "FrontEndHarness.h"
#include "OfferedResolutions.h"
#include "TestDataPaths.h"
#include "XRender/IXRenderManager.h"
#include "XS/XImage.h"
#include "Xrm/XBitmapInstance.h"
#include "ZymHelp/ZymTaskAppBase.h"
#include "flow/LoadMan.h"
#include "frontend/BaseScreen.h"
#include "frontend/ClsInfo.h"
#include "frontend/FrontendMan.h"
#include "profile/UserProfileWiz.h"
#include "screens/career/CareerScreen.h"
#include "widgets/MenuBox.h"

namespace {

constexpr uint32_t kSettleSteps = 8;
constexpr uint32_t kShowSteps = 40;
constexpr uint32_t kModeSteps = 30;
constexpr uint32_t kCourses = 4;
constexpr uint32_t kStartUpSteps = 600;
constexpr float kPointerX = 590.0f, kPointerY = 310.0f;
// The marker the picture's pixels are painted: magenta, which neither the
// golf backdrops nor the front end's panels draw.
constexpr uint8_t kMarker[3] = {255, 0, 255};

struct Rect {
  int32_t left = 0, bottom = 0, right = 0, top = 0;  // inclusive pixel columns and rows
  int32_t Width() const { return right - left + 1; }
  int32_t Height() const { return top - bottom + 1; }
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "x " << r.left << " to " << r.right << ", y " << r.bottom << " to " << r.top;
}

// What one course's picture came to at one resolution.
struct Shown {
  std::string m_Resolution;
  uint32_t m_uCourse = 0;
  std::string m_Picture;
  uint32_t m_uMarkerPixels = 0;
  Rect m_Marker;                  // the marker's bounding rectangle
  Rect m_Expected;                // the picture's place through the front-end camera
  Rect m_Panel;                   // the info panel's rectangle
  double m_Drawn[3] = {0, 0, 0};  // mean R, G, B inside the marker's rectangle, as shown
  double m_Image[3] = {0, 0, 0};  // mean R, G, B of the picture's image
  uint32_t m_uColours = 0;        // distinct colours inside the rectangle, as shown
};

struct Observed {
  int m_nStatus = -1;
  std::vector<std::pair<uint32_t, uint32_t>> m_Resolutions;
  std::vector<Shown> m_Shown;
  std::vector<std::string> m_Faults;
};
Observed g_Seen;

ZymHelp::ZymTaskAppBase* App() { return dynamic_cast<ZymHelp::ZymTaskAppBase*>(ZymHelp::ZymAppBase::c_pTheInstance); }

// The pixels a rectangle of front-end units (centre, half extents) covers:
// those whose centres it holds.
bool PixelRect(FrontEndHarness& harness, float x, float y, float halfWidth, float halfHeight, Rect& out) {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!harness.FrontEndToPixel(XVector3{x - halfWidth, y - halfHeight, 0.0f}, x0, y0) ||
      !harness.FrontEndToPixel(XVector3{x + halfWidth, y + halfHeight, 0.0f}, x1, y1))
    return false;
  out.left = int32_t(std::ceil(std::min(x0, x1) - 0.5f));
  out.right = int32_t(std::floor(std::max(x0, x1) - 0.5f));
  out.bottom = int32_t(std::ceil(std::min(y0, y1) - 0.5f));
  out.top = int32_t(std::floor(std::max(y0, y1) - 0.5f));
  return true;
}

// Bytes per pixel of the formats a picture loads as (red, green and blue
// first, as the renderer hands them to OpenGL), or 0.
uint32_t PixelBytes(const XImage& image) {
  switch (image.GetFormat()) {
    case kImageFormat_R8G8B8:
      return 3;
    case kImageFormat_A8R8G8B8:
    case kImageFormat_X8R8G8B8:
      return 4;
    default:
      return 0;
  }
}

void MeanOfImage(const XImage& image, double mean[3]) {
  const uint32_t step = PixelBytes(image);
  const ZymMF<uint8_t>& data = image.GetData();
  const uint32_t pixels = uint32_t(image.GetWidth()) * image.GetHeight();
  double sum[3] = {0, 0, 0};
  for (uint32_t i = 0; i < pixels && (i + 1) * step <= data.GetCount(); ++i)
    for (uint32_t c = 0; c < 3; ++c) sum[c] += data[i * step + c];
  for (uint32_t c = 0; c < 3; ++c) mean[c] = pixels ? sum[c] / pixels : 0.0;
}

void ShowCourse(FrontEndHarness& harness, CareerScreen* pScreen, const std::string& resolution, uint32_t course) {
  Shown seen;
  seen.m_Resolution = resolution;
  seen.m_uCourse = course;
  seen.m_Picture = pScreen->GetLoadedPicture().c_str();
  XBitmapInstance* pPicture = pScreen->GetCoursePicture();
  MenuBox* pPanel = pScreen->GetInfoPanel();
  XImage* pImage = pPicture ? pPicture->GetImage() : nullptr;
  if (!pPanel || !pPanel->pResource() || !pImage || PixelBytes(*pImage) == 0) {
    g_Seen.m_Faults.push_back("no picture, panel or readable image for course " + std::to_string(course) + " at " +
                              resolution);
    return;
  }
  // Where the picture's sprite and the panel stand in front-end units.
  XMatrix43 at, panel;
  pPicture->GetAccumulatedMatrix(at);
  pPanel->pResource()->GetAccumulatedMatrix(panel);
  const float halfWidth = std::hypot(at.m11, at.m12), halfHeight = std::hypot(at.m21, at.m22);
  if (!PixelRect(harness, at.m41, at.m42, halfWidth, halfHeight, seen.m_Expected) ||
      !PixelRect(harness, panel.m41, panel.m42, pPanel->GetWidth() / 2.0f, pPanel->GetHeight() / 2.0f, seen.m_Panel)) {
    g_Seen.m_Faults.push_back("the front-end camera does not see course " + std::to_string(course) + " at " +
                              resolution);
    return;
  }

  FrontEndHarness::Frame shown, marked;
  const bool bShown = harness.DrawFrame(shown);
  MeanOfImage(*pImage, seen.m_Image);
  // The picture's pixels painted the marker, drawn, and put back.
  ZymMF<uint8_t>& data = pImage->GetData();
  const std::vector<uint8_t> kept(data.GetData(), data.GetData() + data.GetCount());
  const uint32_t step = PixelBytes(*pImage);
  uint8_t* p = data.Edit(data.GetCount());
  for (size_t i = 0; i + step <= kept.size(); i += step) {
    p[i] = kMarker[0];
    p[i + 1] = kMarker[1];
    p[i + 2] = kMarker[2];
    if (step == 4) p[i + 3] = 255;
  }
  pImage->MarkChanged();
  const bool bMarked = harness.DrawFrame(marked);
  std::copy(kept.begin(), kept.end(), data.Edit(data.GetCount()));
  pImage->MarkChanged();
  if (!bShown || !bMarked || shown.m_uWidth != marked.m_uWidth || shown.m_uHeight != marked.m_uHeight) {
    g_Seen.m_Faults.push_back("no frame for course " + std::to_string(course) + " at " + resolution);
    return;
  }

  seen.m_Marker = Rect{int32_t(marked.m_uWidth), int32_t(marked.m_uHeight), -1, -1};
  for (int32_t y = 0; y < int32_t(marked.m_uHeight); ++y)
    for (int32_t x = 0; x < int32_t(marked.m_uWidth); ++x) {
      const uint8_t* q = marked.At(x, y);
      if (q[0] != kMarker[0] || q[1] != kMarker[1] || q[2] != kMarker[2]) continue;
      ++seen.m_uMarkerPixels;
      seen.m_Marker.left = std::min(seen.m_Marker.left, x);
      seen.m_Marker.right = std::max(seen.m_Marker.right, x);
      seen.m_Marker.bottom = std::min(seen.m_Marker.bottom, y);
      seen.m_Marker.top = std::max(seen.m_Marker.top, y);
    }
  if (seen.m_uMarkerPixels != 0) {
    double sum[3] = {0, 0, 0};
    std::set<uint32_t> colours;
    for (int32_t y = seen.m_Marker.bottom; y <= seen.m_Marker.top; ++y)
      for (int32_t x = seen.m_Marker.left; x <= seen.m_Marker.right; ++x) {
        const uint8_t* q = shown.At(x, y);
        for (uint32_t c = 0; c < 3; ++c) sum[c] += q[c];
        colours.insert(uint32_t(q[0]) << 16 | uint32_t(q[1]) << 8 | q[2]);
      }
    const double area = double(seen.m_Marker.Width()) * seen.m_Marker.Height();
    for (uint32_t c = 0; c < 3; ++c) seen.m_Drawn[c] = sum[c] / area;
    seen.m_uColours = uint32_t(colours.size());
  }
  g_Seen.m_Shown.push_back(seen);
}

void Drive(FrontEndHarness& harness) {
  FrontendMan* pManager = FrontendMan::c_pTheInstance;
  if (!pManager || !App()) return;
  UserProfileWiz::Open();
  for (int i = 0; i < 400 && UserProfileWiz::IsBusy(); ++i) harness.Step();
  harness.Step(kSettleSteps);
  pManager->ScreenStackClear();
  harness.Step(kSettleSteps);
  BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "CareerPictureBelow");
  harness.Step(kSettleSteps);
  // The start-up's logo and legal lines, drawn over everything, are passed
  // as a player passes them.
  for (uint32_t i = 0; i < kStartUpSteps && LoadMan::c_pTheInstance &&
                       (LoadMan::c_pTheInstance->m_nMode == LoadMan::kMode_Logo ||
                        LoadMan::c_pTheInstance->m_nMode == LoadMan::kMode_Legal);
       i += kSettleSteps) {
    harness.Type(FrontEndHarness::kReturn);
    harness.Step(kSettleSteps);
  }
  g_Seen.m_Resolutions = OfferedResolutions::Collect(harness);

  for (const std::pair<uint32_t, uint32_t>& size : g_Seen.m_Resolutions) {
    App()->ChangeDisplayTo(size.first, size.second, false, false, 0);
    harness.Step(kModeSteps);
    // The pointer to the top right corner, where the screen shows nothing.
    harness.MoveMouse(kPointerX, kPointerY);
    harness.Step(2);
    const std::string resolution = std::to_string(size.first) + "x" + std::to_string(size.second);
    CareerScreen::ScreenStackPush();
    harness.Step(kShowSteps);
    auto* pScreen = dynamic_cast<CareerScreen*>(pManager->GetActiveScreen());
    if (!pScreen) {
      g_Seen.m_Faults.push_back("no career screen at " + resolution);
      continue;
    }
    // The cursor starts on the first course; Down moves it over the others.
    for (uint32_t course = 0; course < kCourses; ++course) {
      if (course != 0) {
        harness.Type(FrontEndHarness::kDown);
        harness.Step(kSettleSteps);
      }
      if (pScreen->GetShownCourse() != course) {
        g_Seen.m_Faults.push_back("the cursor did not reach course " + std::to_string(course) + " at " + resolution);
        break;
      }
      ShowCourse(harness, pScreen, resolution, course);
    }
    // Back up to the first course, so that the next build starts there.
    for (uint32_t course = 1; course < kCourses; ++course) {
      harness.Type(FrontEndHarness::kUp);
      harness.Step(2);
    }
    while (pManager->GetStackSize() > 1) {
      pManager->ScreenStackPop();
      harness.Step(2);
    }
    harness.Step(kSettleSteps);
  }
}

class CareerPictureRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (g_Seen.m_nStatus >= 0) return;
    g_Seen.m_nStatus = FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, [](FrontEndHarness& harness) { Drive(harness); });
  }
};

// Every offered resolution, every course: the picture drawn at all.
TEST_F(CareerPictureRun, EachCoursePictureIsDrawnAtEveryOfferedResolution) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  EXPECT_GE(g_Seen.m_Resolutions.size(), 4u);
  std::ostringstream faults;
  for (const std::string& f : g_Seen.m_Faults) faults << f << "\n";
  EXPECT_TRUE(g_Seen.m_Faults.empty()) << faults.str();
  EXPECT_EQ(g_Seen.m_Resolutions.size() * kCourses, g_Seen.m_Shown.size());
  std::set<std::string> pictures;
  for (const Shown& s : g_Seen.m_Shown) {
    EXPECT_GT(s.m_uMarkerPixels, 0u) << "course " << s.m_uCourse << " at " << s.m_Resolution
                                     << ": nothing of the picture shows";
    pictures.insert(s.m_Picture);
  }
  // Each course shows a picture of its own.
  EXPECT_EQ(kCourses, pictures.size());
}

// Nothing covers a part of the picture, it is as wide as high, and it lies
// where the camera shows its place, inside the panel.
TEST_F(CareerPictureRun, ThePictureShowsWholeSquareAndInItsPlaceInThePanel) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  for (const Shown& s : g_Seen.m_Shown) {
    if (s.m_uMarkerPixels == 0) continue;
    const Rect& m = s.m_Marker;
    const std::string where = "course " + std::to_string(s.m_uCourse) + " at " + s.m_Resolution;
    EXPECT_EQ(uint32_t(m.Width() * m.Height()), s.m_uMarkerPixels)
        << where << ": " << (m.Width() * m.Height() - int32_t(s.m_uMarkerPixels))
        << " pixels of the picture's rectangle are covered (" << m << ")";
    EXPECT_LE(std::abs(m.Width() - m.Height()), 1)
        << where << ": the square picture shows " << m.Width() << " x " << m.Height() << " pixels";
    EXPECT_LE(std::abs(m.left - s.m_Expected.left), 1) << where << ": shown " << m << ", placed " << s.m_Expected;
    EXPECT_LE(std::abs(m.right - s.m_Expected.right), 1) << where << ": shown " << m << ", placed " << s.m_Expected;
    EXPECT_LE(std::abs(m.bottom - s.m_Expected.bottom), 1) << where << ": shown " << m << ", placed " << s.m_Expected;
    EXPECT_LE(std::abs(m.top - s.m_Expected.top), 1) << where << ": shown " << m << ", placed " << s.m_Expected;
    EXPECT_TRUE(m.left >= s.m_Panel.left && m.right <= s.m_Panel.right && m.bottom >= s.m_Panel.bottom &&
                m.top <= s.m_Panel.top)
        << where << ": the picture (" << m << ") leaves the panel (" << s.m_Panel << ")";
  }
}

// The rectangle, as the game shows it, holds the course's picture: its mean
// colour is the image's and it has the image's many colours.
TEST_F(CareerPictureRun, TheRectangleShowsTheCoursesOwnPicture) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  for (const Shown& s : g_Seen.m_Shown) {
    if (s.m_uMarkerPixels == 0) continue;
    const std::string where = "course " + std::to_string(s.m_uCourse) + " at " + s.m_Resolution;
    for (uint32_t c = 0; c < 3; ++c) EXPECT_NEAR(s.m_Image[c], s.m_Drawn[c], 6.0) << where << ", channel " << c;
    EXPECT_GE(s.m_uColours, 40u) << where;
  }
}

}  // namespace
