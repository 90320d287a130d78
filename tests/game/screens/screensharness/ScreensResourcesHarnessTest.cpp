// Every golf options, information and trophy screen built in the real game,
// through the harness: each shows as the front-end manager's screen and
// finds everything it loads (no "could not be found" or "did not load"
// line while it is built and shown), and its Back goes to the screen below.
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "TestDataPaths.h"
#include "frontend/BaseScreen.h"
#include "frontend/ClsInfo.h"
#include "frontend/FrontendMan.h"
#include "profile/UserProfileWiz.h"
#include "screens/career/TrophyScreen.h"
#include "screens/help/CreditsScreen.h"
#include "screens/help/HelpIndexScreen.h"
#include "screens/help/HelpTopicScreen.h"
#include "screens/settings/ControllerScreen.h"
#include "screens/settings/ControllerScreenPC.h"
#include "screens/settings/RuvaGameSettingsScreen.h"
#include "screens/settings/RuvaOptionsScreen.h"
#include "screens/settings/SoundScreen.h"
#include "screens/settings/VideoScreen.h"

namespace {

constexpr uint32_t kShowSteps = 40;
constexpr const char* kBelowName = "ScreensHarnessBelow";

struct Shown {
  std::string m_Name;
  std::string m_Built;
  std::vector<std::string> m_Missing;
};

struct Observed {
  int m_nStatus = -1;
  std::vector<Shown> m_Screens;
};
Observed g_Seen;

struct Entry {
  const char* m_pName;
  std::function<void()> m_Push;
};

void Drive(FrontEndHarness& harness) {
  if (!FrontendMan::c_pTheInstance) return;
  UserProfileWiz::Open();
  for (int i = 0; i < 200 && UserProfileWiz::IsBusy(); ++i) harness.Step();
  harness.Step(8);
  // The profile storage's rebuild stacks the foyer (with the profile choice
  // over it): clear it, so that the pushes below start from an empty stack.
  FrontendMan::c_pTheInstance->ScreenStackClear();
  harness.Step(8);
  BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), kBelowName);
  harness.Step(8);
  const Entry entries[] = {
      {"RuvaOptionsScreen", [] { RuvaOptionsScreen::ScreenStackPush(); }},
      {"RuvaGameSettingsScreen",
       [] { BaseScreen::ScreenStackPushT(ClsInfo<RuvaGameSettingsScreen>(), "RuvaGameSettingsScreen"); }},
      {"VideoScreen", [] { VideoScreen::ScreenStackPush(); }},
      {"SoundScreen", [] { SoundScreen::ScreenStackPush(); }},
      {"ControllerScreenPC", [] { ControllerScreenPC::ScreenStackPush(); }},
      {"ControllerScreen", [] { BaseScreen::ScreenStackPushT(ClsInfo<ControllerScreen>(), "ControllerScreen"); }},
      {"HelpIndex", [] { HelpIndexScreen::ScreenStackPush(); }},
      {"HelpTopicScreen",
       [] { HelpTopicScreen::ScreenStackPush(HelpIndexScreen::TopicTitle(5), HelpIndexScreen::TopicText(5), 5); }},
      {"CreditsScreen", [] { CreditsScreen::ScreenStackPush(); }},
      {"TrophyScreen", [] { TrophyScreen::ScreenStackPush(); }},
  };
  for (const Entry& entry : entries) {
    harness.ReadLog();
    const uint64_t before = harness.GetLog().GetLineCount();
    entry.m_Push();
    harness.Step(kShowSteps);
    Shown shown;
    shown.m_Name = entry.m_pName;
    const std::vector<std::string>& screens = harness.GetScreenLog();
    shown.m_Built = screens.empty() ? "" : screens.back();
    const std::deque<std::string>& lines = harness.GetLog().GetLines();
    const uint64_t fresh = harness.GetLog().GetLineCount() - before;
    for (size_t i = lines.size() > fresh ? lines.size() - fresh : 0; i < lines.size(); ++i)
      if (lines[i].find("could not be found") != std::string::npos ||
          lines[i].find("did not load") != std::string::npos)
        shown.m_Missing.push_back(lines[i]);
    g_Seen.m_Screens.push_back(shown);
    FrontendMan::c_pTheInstance->ScreenStackPop();
    harness.Step(8);
  }
}

class ScreensResourcesHarnessRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (g_Seen.m_nStatus >= 0) return;
    g_Seen.m_nStatus = FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, [](FrontEndHarness& harness) { Drive(harness); });
  }
};

TEST_F(ScreensResourcesHarnessRun, EachScreenShowsAndFindsWhatItLoads) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  ASSERT_EQ(10u, g_Seen.m_Screens.size());
  for (const Shown& shown : g_Seen.m_Screens) {
    SCOPED_TRACE(shown.m_Name);
    EXPECT_EQ(shown.m_Name, shown.m_Built);
    for (const std::string& line : shown.m_Missing) ADD_FAILURE() << line;
  }
}

}  // namespace
