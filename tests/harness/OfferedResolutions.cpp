/*
 * Gathers the resolutions the video settings screen lists by driving that screen with key presses.
 * Collect swaps in ListModes as the source of display modes, pushes the screen, walks its aspect
 * ratios and collects after each move, then restores the old lister and pops the screen. The
 * harness is stepped after every push, key and pop so that the change has taken hold before the
 * next action.
 */
#include "OfferedResolutions.h"

#include <algorithm>

#include "frontend/FrontendMan.h"
#include "platform/PlatformDisplay.h"
#include "screens/settings/VideoScreen.h"

namespace {

constexpr uint32_t kSettleSteps = 8;

// The modes of a display that offers each aspect ratio in a few sizes.
constexpr PlatformDisplayMode kModes[] = {
    {1280, 1024, 60}, {1024, 768, 60}, {1600, 1200, 60}, {1280, 720, 60},  {1920, 1080, 60},
    {1366, 768, 60},  {1280, 800, 60}, {1680, 1050, 60}, {1920, 1200, 60}, {800, 600, 60},
};

ZRESULT ListModes(PlatformDisplayMode* pModes, uint32_t capacity, uint32_t* pCount) {
  const uint32_t n = uint32_t(sizeof(kModes) / sizeof(kModes[0]));
  // Copies no more than the caller has room for, yet the count reported is the full one: a
  // capacity of 4 gets 4 modes and a count of 10.
  for (uint32_t i = 0; i < n && i < capacity; ++i) pModes[i] = kModes[i];
  *pCount = n;
  return ZYM_OK;
}

}  // namespace

std::vector<std::pair<uint32_t, uint32_t>> OfferedResolutions::Collect(FrontEndHarness& harness) {
  std::vector<std::pair<uint32_t, uint32_t>> sizes;
  FrontendMan* pManager = FrontendMan::c_pTheInstance;
  if (!pManager) return sizes;
  const VideoScreen::ModeLister pOldLister = VideoScreen::c_pListModes;
  // Set before the push so the new screen finds it; the pointer is static and must be put back on
  // every path.
  VideoScreen::c_pListModes = &ListModes;
  VideoScreen::ScreenStackPush();
  harness.Step(kSettleSteps);
  if (auto* pVideo = dynamic_cast<VideoScreen*>(pManager->GetActiveScreen())) {
    auto collect = [&] {
      for (const VideoScreen::ScreenResInfo& r : pVideo->GetResolutions()) {
        const std::pair<uint32_t, uint32_t> size{r.m_uWidth, r.m_uHeight};
        // A size listed under two ratios is kept once, at its first place.
        if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
      }
    };
    // Left on the first cell down to the first ratio, then Right through
    // the others.
    for (uint32_t i = 0; i < VideoScreen::kNumAspects; ++i) {
      harness.Type(FrontEndHarness::kLeft);
      harness.Step(kSettleSteps);
    }
    collect();
    for (uint32_t i = 1; i < VideoScreen::kNumAspects; ++i) {
      harness.Type(FrontEndHarness::kRight);
      harness.Step(kSettleSteps);
      collect();
    }
  }
  VideoScreen::c_pListModes = pOldLister;
  pManager->ScreenStackPop();
  harness.Step(kSettleSteps);
  return sizes;
}
