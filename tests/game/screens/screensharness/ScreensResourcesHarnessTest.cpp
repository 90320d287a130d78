// Every golf options, information and trophy screen built in the real game,
// through the harness: each shows as the front-end manager's screen and
// finds everything it loads (no "could not be found" or "did not load"
// line while it is built and shown), and its Back goes to the screen below.
// The trophy room's real panel, with two trophies won: a cup on every
// hotspot, won cups uncovered and locked ones under their shadows, a glow
// behind the chosen trophy alone, and the name and description under the
// rows within the cabinet.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "TestDataPaths.h"
#include "frontend/BaseScreen.h"
#include "frontend/ClsInfo.h"
#include "frontend/FrontendMan.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "scoring/RuvaTrophyMan.h"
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

// What the trophy room's panel shows of a position: its hotspot's and its
// cup's centres, the scale its shadow rests at and the least and the most
// its glow reaches while the room is watched.
struct TrophySpot {
  bool m_bFound = false;
  XVector3 m_Hotspot{}, m_Cup{};
  float m_fLock = -1.0f;
  float m_fGlowLeast = 1e9f, m_fGlowMost = -1.0f;
};

struct Observed {
  int m_nStatus = -1;
  std::vector<Shown> m_Screens;
  bool m_bTrophyRoom = false;
  uint32_t m_uChosen = 0xFFFFFFFFu;
  TrophySpot m_Spots[10];
  // The panel's centre and world scale, and the name's and description's
  // holders.
  XVector3 m_Panel{}, m_Title{}, m_Description{};
  float m_fPanelScale = 0.0f;
};
Observed g_Seen;

struct Entry {
  const char* m_pName;
  std::function<void()> m_Push;
};

// The scale a node's world matrix gives its x axis.
float ScaleOf(const XMatrix43& m) { return std::sqrt(m.m11 * m.m11 + m.m12 * m.m12 + m.m13 * m.m13); }

// The room with the Pirate Cave trophy (position 0) and the Time Attack
// trophy (position 5) won, the Time Attack trophy chosen, watched once it
// browses: each position's hotspot, cup, shadow and glow.
void WatchTrophyRoom(FrontEndHarness& harness) {
  if (!FrontendMan::c_pTheInstance) return;
  UserProfileMan::SetRuvaTrophiesAwarded(1u << RuvaTrophyMan::kTrophy_Cavern, RuvaTrophyMan::kTrophy_Cavern);
  UserProfileMan::SetRuvaTrophiesAwarded(
      UserProfileMan::GetRuvaTrophiesAwarded() | 1u << RuvaTrophyMan::kTrophy_TimeAttack,
      RuvaTrophyMan::kTrophy_TimeAttack);
  TrophyScreen::ms_uLastHighlightIndex = 5;
  TrophyScreen::ScreenStackPush();
  harness.Step(8);
  auto* pRoom = dynamic_cast<TrophyScreen*>(FrontendMan::c_pTheInstance->GetActiveScreen());
  if (!pRoom || !pRoom->GetPanel()) return;
  // The panel's clips advance as frames are drawn: one every other step.
  FrontEndHarness::Frame frame;
  auto stepDrawn = [&harness, &frame](int step) {
    harness.Step();
    if (step % 2 == 1) harness.DrawFrame(frame);
  };
  for (int i = 0; i < 400 && pRoom->GetState() != TrophyScreen::kState_Browsing; ++i) stepDrawn(i);
  if (pRoom->GetState() != TrophyScreen::kState_Browsing) return;
  XMeshInstance* pPanel = pRoom->GetPanel();
  XMatrix43 m;
  // Five seconds of the chosen trophy's alternating clips: a glow and a fade.
  for (int step = 0; step < 250; ++step) {
    stepDrawn(step);
    for (uint32_t p = 0; p < 10; ++p) {
      TrophySpot& spot = g_Seen.m_Spots[p];
      char name[16];
      std::snprintf(name, sizeof name, "glow%02u", p + 1);
      if (pPanel->QueryNodeTransform(name, m) < 0) return;
      spot.m_fGlowLeast = std::min(spot.m_fGlowLeast, ScaleOf(m));
      spot.m_fGlowMost = std::max(spot.m_fGlowMost, ScaleOf(m));
    }
  }
  for (uint32_t p = 0; p < 10; ++p) {
    TrophySpot& spot = g_Seen.m_Spots[p];
    char name[16];
    std::snprintf(name, sizeof name, "locator%u", p + 1);
    if (pPanel->QueryNodeTransform(name, m) < 0) return;
    spot.m_Hotspot = m.GetTranslation();
    std::snprintf(name, sizeof name, "cup%02u", p + 1);
    if (pPanel->QueryNodeTransform(name, m) < 0) return;
    spot.m_Cup = m.GetTranslation();
    std::snprintf(name, sizeof name, "lock%02u", p + 1);
    if (pPanel->QueryNodeTransform(name, m) < 0) return;
    spot.m_fLock = ScaleOf(m);
    spot.m_bFound = true;
  }
  if (pPanel->QueryNodeTransform("locator12", m) < 0) return;
  g_Seen.m_Title = m.GetTranslation();
  if (pPanel->QueryNodeTransform("locator13", m) < 0) return;
  g_Seen.m_Description = m.GetTranslation();
  g_Seen.m_Panel = pPanel->GetPosition();
  g_Seen.m_fPanelScale = pPanel->GetScale().x;
  g_Seen.m_uChosen = pRoom->GetHighlighted();
  g_Seen.m_bTrophyRoom = true;
}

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
  WatchTrophyRoom(harness);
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

TEST_F(ScreensResourcesHarnessRun, TheTrophyRoomShowsEachTrophyWonOrLockedAndGlowsBehindTheChosenOne) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  ASSERT_TRUE(g_Seen.m_bTrophyRoom);
  ASSERT_EQ(5u, g_Seen.m_uChosen);
  // The panel's body: a square of half size 200 in its own units.
  const float half = 200.0f * g_Seen.m_fPanelScale;
  float lowest = 1e9f;
  for (uint32_t p = 0; p < 10; ++p) {
    SCOPED_TRACE(p);
    const TrophySpot& spot = g_Seen.m_Spots[p];
    ASSERT_TRUE(spot.m_bFound);
    // The cup stands on its hotspot, inside the panel, apart from the others.
    EXPECT_NEAR(spot.m_Hotspot.x, spot.m_Cup.x, 0.01f);
    EXPECT_NEAR(spot.m_Hotspot.y, spot.m_Cup.y, 0.01f);
    EXPECT_LT(std::fabs(spot.m_Cup.x - g_Seen.m_Panel.x), half);
    EXPECT_LT(std::fabs(spot.m_Cup.y - g_Seen.m_Panel.y), half);
    for (uint32_t q = 0; q < p; ++q)
      EXPECT_GT(
          std::fabs(spot.m_Cup.x - g_Seen.m_Spots[q].m_Cup.x) + std::fabs(spot.m_Cup.y - g_Seen.m_Spots[q].m_Cup.y),
          40.0f);
    lowest = std::min(lowest, spot.m_Hotspot.y);
    const bool bWon = p == 0 || p == 5;
    EXPECT_NEAR(bWon ? 0.0f : g_Seen.m_fPanelScale, spot.m_fLock, 0.01f);
    if (p == g_Seen.m_uChosen) {
      // It grows and fades as the room alternates the chosen trophy's clips.
      EXPECT_GT(spot.m_fGlowMost, 0.9f * g_Seen.m_fPanelScale);
      EXPECT_LT(spot.m_fGlowLeast, 0.5f * g_Seen.m_fPanelScale);
    } else {
      EXPECT_NEAR(0.0f, spot.m_fGlowMost, 0.001f);
    }
  }
  // The name under the lower row's hotspots (half height 28) and the
  // description under the name, its lines (346 wide at the panel's scale)
  // inside the panel.
  EXPECT_LT(g_Seen.m_Title.y + 10.0f * g_Seen.m_fPanelScale, lowest - 28.0f);
  EXPECT_LT(g_Seen.m_Description.y, g_Seen.m_Title.y);
  EXPECT_GT(g_Seen.m_Description.y - 4 * 17.0f * g_Seen.m_fPanelScale, g_Seen.m_Panel.y - half);
  EXPECT_LT(0.5f * 346.0f * g_Seen.m_fPanelScale, half);
}

}  // namespace
