// Every menu of the golf front end and of the Steam and online menus lies
// inside the window at every resolution the video settings offer, in the
// real game through the harness: the video settings list the resolutions
// of each aspect ratio from a display's modes; for each one the display is
// switched to it, and each menu is built alone over a blank screen; every
// visible window of the menu with a size is projected through the front-end
// camera, and its rectangle must lie inside the window's pixels. At each
// resolution every backdrop of the golf menus is then put up over the blank
// screen and drawn on a marker colour: no pixel of the window may keep it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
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
#include "ZymHelp/ZymTaskAppBase.h"
#include "backdrop/RuvaBackgroundMan.h"
#include "frontend/BaseScreen.h"
#include "frontend/BaseWindow.h"
#include "frontend/ClsInfo.h"
#include "frontend/FrontendMan.h"
#include "online/LeaderboardsScreen_PC.h"
#include "online/SteamFriendSelectScreen.h"
#include "online/SteamMatchSetup.h"
#include "online/WiFiHostSetupScreen.h"
#include "online/WiFiMultiplayerScreen.h"
#include "online/WiFiSelectScreen.h"
#include "online/XboxLiveScreen.h"
#include "online/api/IOnlineScreens.h"
#include "profile/UserProfileWiz.h"
#include "screens/career/CareerScreen.h"
#include "screens/career/RuvaChallengeHoleScreen.h"
#include "screens/career/RuvaChallengeTypeScreen.h"
#include "screens/career/SelectHoleScreen.h"
#include "screens/career/TrophyScreen.h"
#include "screens/foyer/RuvaFoyerScreen.h"
#include "screens/foyer/RuvaSinglePlayerScreen.h"
#include "screens/golfers/PlobSelectScreen.h"
#include "screens/help/CreditsScreen.h"
#include "screens/help/HelpIndexScreen.h"
#include "screens/help/HelpTopicScreen.h"
#include "screens/hotseat/MultiGameTypeScreen.h"
#include "screens/hotseat/MultiHotSeatScreen.h"
#include "screens/settings/ControllerScreenPC.h"
#include "screens/settings/Options_ZUB2Screen.h"
#include "screens/settings/RuvaGameSettingsScreen.h"
#include "screens/settings/RuvaOptionsScreen.h"
#include "screens/settings/SoundScreen.h"
#include "screens/settings/VideoScreen.h"
#include "screens/setup/CustomiseSchemeScreen.h"
#include "screens/setup/CustomiseTeamScreen.h"
#include "screens/setup/GameSetUp.h"

namespace {

constexpr uint32_t kSettleSteps = 8;
constexpr uint32_t kShowSteps = 40;
constexpr uint32_t kModeSteps = 30;
constexpr const char* kBelowName = "LayoutHarnessBelow";

struct Entry {
  const char* m_pName;
  std::function<void()> m_Push;
};

struct Outside {
  std::string m_Resolution, m_Screen, m_Window;
  float m_fLeft, m_fTop, m_fRight, m_fBottom;
};

// The backdrops the golf menus, the options, the credits and the trophy
// room put up.
constexpr const char* kBackdrops[] = {"Lobby",        "OptionsCustom", "Shop",         "19thHole",
                                      "TrophyRoom01", "TrophyRoom02",  "TrophyRoom03", "TrophyRoom04"};

// A backdrop that left part of the window undrawn at a resolution.
struct Uncovered {
  std::string m_Resolution, m_Backdrop;
  uint32_t m_uPixels = 0;
};

struct Observed {
  int m_nStatus = -1;
  uint32_t m_uBackdropsDrawn = 0;
  std::vector<Uncovered> m_Uncovered;
  std::vector<std::pair<uint32_t, uint32_t>> m_Resolutions;
  std::set<std::string> m_Built;
  std::vector<std::string> m_NotBuilt;
  std::vector<Outside> m_Outside;
  uint32_t m_uWindowsChecked = 0;
};
Observed g_Seen;

ZymHelp::ZymTaskAppBase* App() { return dynamic_cast<ZymHelp::ZymTaskAppBase*>(ZymHelp::ZymAppBase::c_pTheInstance); }

BaseScreen* Active() { return FrontendMan::c_pTheInstance ? FrontendMan::c_pTheInstance->GetActiveScreen() : nullptr; }

// The window's rectangle in window pixels (x from the left, y from the
// bottom), from its centre and full size.
bool PixelRect(FrontEndHarness& harness, BaseWindow* pWindow, float& left, float& bottom, float& right, float& top) {
  const XVector3 at = pWindow->AbsolutePosition();
  const XVector2f size = pWindow->GetSize();
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!harness.FrontEndToPixel(XVector3{at.x - size.x / 2.0f, at.y - size.y / 2.0f, 0.0f}, x0, y0) ||
      !harness.FrontEndToPixel(XVector3{at.x + size.x / 2.0f, at.y + size.y / 2.0f, 0.0f}, x1, y1))
    return false;
  left = std::min(x0, x1);
  right = std::max(x0, x1);
  bottom = std::min(y0, y1);
  top = std::max(y0, y1);
  return true;
}

void CheckTree(FrontEndHarness& harness, BaseWindow* pWindow, const std::string& resolution, const char* pScreen,
               uint32_t width, uint32_t height) {
  for (uint32_t i = 0; i < pWindow->GetChildCount(); ++i) {
    BaseWindow* pChild = pWindow->GetChild(i);
    if (!pChild || !pChild->IsVisible()) continue;
    const XVector2f size = pChild->GetSize();
    if (size.x > 0.0f && size.y > 0.0f && pChild->IsUsedInScreenCalculations()) {
      float l = 0, b = 0, r = 0, t = 0;
      ++g_Seen.m_uWindowsChecked;
      // Half a pixel of rounding either way.
      if (!PixelRect(harness, pChild, l, b, r, t) || l < -0.5f || b < -0.5f || r > float(width) + 0.5f ||
          t > float(height) + 0.5f)
        g_Seen.m_Outside.push_back(Outside{resolution, pScreen, pChild->GetIdentifier().c_str(), l, t, r, b});
    }
    CheckTree(harness, pChild, resolution, pScreen, width, height);
  }
}

void Drive(FrontEndHarness& harness) {
  FrontendMan* pManager = FrontendMan::c_pTheInstance;
  if (!pManager || !App()) return;
  UserProfileWiz::Open();
  for (int i = 0; i < 400 && UserProfileWiz::IsBusy(); ++i) harness.Step();
  harness.Step(kSettleSteps);
  pManager->ScreenStackClear();
  harness.Step(kSettleSteps);
  BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), kBelowName);
  harness.Step(kSettleSteps);

  // The resolutions the video settings offer, every aspect ratio.
  g_Seen.m_Resolutions = OfferedResolutions::Collect(harness);

  const Entry entries[] = {
      {"RuvaFoyerScreen", [] { RuvaFoyerScreen::ScreenStackPush(); }},
      {"RuvaSinglePlayerScreen", [] { RuvaSinglePlayerScreen::ScreenStackPush(); }},
      {"CareerScreen", [] { CareerScreen::ScreenStackPush(); }},
      {"SelectHoleScreen", [] { SelectHoleScreen::ScreenStackPush(0); }},
      {"RuvaChallengeTypeScreen", [] { RuvaChallengeTypeScreen::ScreenStackPush(); }},
      {"RuvaChallengeHoleScreen", [] { RuvaChallengeHoleScreen::ScreenStackPush(3); }},
      {"PlobSelectScreen", [] { PlobSelectScreen::ScreenStackPushSinglePlayer(1, 0, 0, 20); }},
      {"TrophyScreen", [] { TrophyScreen::ScreenStackPush(); }},
      {"RuvaOptionsScreen", [] { RuvaOptionsScreen::ScreenStackPush(); }},
      {"RuvaGameSettingsScreen",
       [] { BaseScreen::ScreenStackPushT(ClsInfo<RuvaGameSettingsScreen>(), "RuvaGameSettingsScreen"); }},
      {"Options_ZUB2Screen", [] { Options_ZUB2Screen::ScreenStackPush(); }},
      {"VideoScreen", [] { VideoScreen::ScreenStackPush(); }},
      {"SoundScreen", [] { SoundScreen::ScreenStackPush(); }},
      {"ControllerScreenPC", [] { ControllerScreenPC::ScreenStackPush(); }},
      {"HelpIndexScreen", [] { HelpIndexScreen::ScreenStackPush(); }},
      {"HelpTopicScreen",
       [] { HelpTopicScreen::ScreenStackPush(HelpIndexScreen::TopicTitle(5), HelpIndexScreen::TopicText(5), 5); }},
      {"CreditsScreen", [] { CreditsScreen::ScreenStackPush(); }},
      {"MultiPlayer", [] { g_OnlineScreens->PushPCMultiPlayerScreen(); }},
      {"MultiHotSeatScreen", [] { MultiHotSeatScreen::ScreenStackPushFromMenu(); }},
      {"GameSetUp", [] { GameSetUp::ScreenStackPush(); }},
      // The team and scheme editors the local match set-up opens.
      {"CustomiseTeamScreen", [] { CustomiseTeamScreen::PushEditTeamAt(0); }},
      {"CustomiseSchemeScreen", [] { CustomiseSchemeScreen::PushNewScheme(); }},
      {"MultiGameTypeScreen", [] { MultiGameTypeScreen::ScreenStackPush(); }},
      {"SteamMatchSetup", [] { SteamMatchSetup::ScreenStackPush(); }},
      {"SteamFriendSelectScreen", [] { SteamFriendSelectScreen::ScreenStackPush(); }},
      {"LeaderboardsScreen_PC", [] { LeaderboardsScreen_PC::ScreenStackPush(); }},
      {"WiFiSelectScreen", [] { WiFiSelectScreen::ScreenStackPush(); }},
      {"XboxLiveScreen", [] { XboxLiveScreen::ScreenStackPush(); }},
      {"WiFiMultiplayerScreen", [] { WiFiMultiplayerScreen::ScreenStackPush(); }},
      {"WiFiHostSetupScreen", [] { WiFiHostSetupScreen::ScreenStackPush(0); }},
  };

  for (const std::pair<uint32_t, uint32_t>& size : g_Seen.m_Resolutions) {
    App()->ChangeDisplayTo(size.first, size.second, false, false, 0);
    harness.Step(kModeSteps);
    IXRenderManager* pRender = App()->GetRenderManager();
    const XRender::DisplaySettings* pDisplay = pRender ? pRender->GetDisplaySettings() : nullptr;
    if (!pDisplay) continue;
    const uint32_t width = uint32_t(pDisplay->m_nWidth), height = uint32_t(pDisplay->m_nHeight);
    const std::string resolution = std::to_string(width) + "x" + std::to_string(height);
    for (const Entry& entry : entries) {
      entry.m_Push();
      harness.Step(kShowSteps);
      BaseScreen* pScreen = Active();
      BaseWindow* pRoot = pScreen ? pScreen->GetRootWindow() : nullptr;
      const bool bBuilt = pRoot && pManager->GetStackSize() == 2 && pScreen != nullptr;
      if (bBuilt) {
        g_Seen.m_Built.insert(entry.m_pName);
        CheckTree(harness, pRoot, resolution, entry.m_pName, width, height);
      } else {
        g_Seen.m_NotBuilt.push_back(std::string(entry.m_pName) + " at " + resolution);
      }
      // Back to the blank screen alone.
      while (pManager->GetStackSize() > 1) {
        pManager->ScreenStackPop();
        harness.Step(2);
      }
      harness.Step(kSettleSteps);
    }
    // Each backdrop over the blank screen, drawn on magenta: a pixel left
    // magenta is one the backdrop does not cover.
    RuvaBackgroundMan* pBackdrops = RuvaBackgroundMan::c_pTheInstance;
    for (const char* pBackdrop : kBackdrops) {
      if (!pBackdrops) break;
      pBackdrops->SetBackgroundMesh(pBackdrop);
      harness.Step(2);
      FrontEndHarness::Frame frame;
      if (!harness.DrawFrame(frame, 1.0f, 0.0f, 1.0f)) continue;
      ++g_Seen.m_uBackdropsDrawn;
      uint32_t marker = 0;
      for (size_t i = 0; i + 3 < frame.m_Pixels.size(); i += 4)
        if (frame.m_Pixels[i] == 255 && frame.m_Pixels[i + 1] == 0 && frame.m_Pixels[i + 2] == 255) ++marker;
      if (marker != 0) g_Seen.m_Uncovered.push_back(Uncovered{resolution, pBackdrop, marker});
    }
  }
}

class MenusInsideTheWindowRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (g_Seen.m_nStatus >= 0) return;
    g_Seen.m_nStatus = FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, [](FrontEndHarness& harness) { Drive(harness); });
  }
};

TEST_F(MenusInsideTheWindowRun, EveryMenuLiesInsideTheWindowAtEveryOfferedResolution) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  // Each aspect ratio offers a resolution of the display's modes.
  EXPECT_GE(g_Seen.m_Resolutions.size(), 4u);
  EXPECT_NE(g_Seen.m_Resolutions.end(),
            std::find(g_Seen.m_Resolutions.begin(), g_Seen.m_Resolutions.end(), std::make_pair(1280u, 1024u)));
  EXPECT_TRUE(g_Seen.m_NotBuilt.empty()) << g_Seen.m_NotBuilt.front();
  EXPECT_GT(g_Seen.m_uWindowsChecked, 100u);
  std::ostringstream outside;
  for (const Outside& o : g_Seen.m_Outside)
    outside << o.m_Screen << " " << o.m_Window << " at " << o.m_Resolution << ": x " << o.m_fLeft << " to "
            << o.m_fRight << ", y " << o.m_fBottom << " to " << o.m_fTop << "\n";
  EXPECT_TRUE(g_Seen.m_Outside.empty()) << g_Seen.m_Outside.size() << " windows outside:\n" << outside.str();
}

// The backdrops were 400-unit squares about the front end's origin: they
// filled only the window's lower left (430 by 520 pixels at 1024x768) and
// left the rest black.
TEST_F(MenusInsideTheWindowRun, EveryBackdropFillsTheWindowAtEveryOfferedResolution) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  EXPECT_EQ(g_Seen.m_Resolutions.size() * (sizeof(kBackdrops) / sizeof(kBackdrops[0])), g_Seen.m_uBackdropsDrawn);
  std::ostringstream uncovered;
  for (const Uncovered& u : g_Seen.m_Uncovered)
    uncovered << u.m_Backdrop << " at " << u.m_Resolution << ": " << u.m_uPixels << " pixels undrawn\n";
  EXPECT_TRUE(g_Seen.m_Uncovered.empty()) << uncovered.str();
}

}  // namespace
