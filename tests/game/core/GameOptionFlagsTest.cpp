// The game's own start-up options as HandleGameOption and the application's
// HandleCommand store them.
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "core/GameOptionFlags.h"
#include "game/shell/ShellTestSupport.h"
#include "profile/UserProfileMan.h"
#include "shell/PlobsVAZApp.h"

namespace {

// Puts every option global back to its start value.
void ResetOptions() {
  g_bShowMenuStack = g_bShowMenuOutline = g_bShowFEGrid = false;
  g_bCheckForSteam = true;
  g_bShowSteamInfo = g_bForceWarZone = false;
  for (char* p : {g_pszForceProfile, g_pszForceMainMenuOption, g_pszForceMultiplayerOption, g_pszForceOptionsMenuOption,
                  g_pszForceCustomiseMenuOption, g_pszForceTeamName, g_pszForceMatchType, g_pszForceGameStyle})
    std::memset(p, 0, kGameOptionTextSize);
  g_bAutoStartMatch = g_bAutoCreateLobby = false;
  g_uForceNumPlayers = 0;
  g_eGraphicalPerformance = 1;
  g_bShowMouseLocation = g_bAlwaysReady = g_bSkipLogo = g_bNoLandscapeTimeout = false;
  g_bClearAchievements = g_bResetStats = g_bPendingPerfInfoChange = g_bShowPerfInfo = false;
  const uint8_t tweaks[kNumRopeTweaks] = {28, 100, 75, 115, 115, 165, 110, 100, 83, 80};
  std::memcpy(g_RopeTweaks, tweaks, sizeof(tweaks));
}

class GameOptionFlagsTest : public testing::Test {
 protected:
  void SetUp() override { ResetOptions(); }
  void TearDown() override { ResetOptions(); }
};

TEST_F(GameOptionFlagsTest, StartValues) {
  // Checked before any option of this program ran (the fixture resets to
  // the same values, so compare against the table of the options).
  EXPECT_TRUE(g_bCheckForSteam);
  EXPECT_EQ(g_eGraphicalPerformance, 1);
  const uint8_t tweaks[kNumRopeTweaks] = {28, 100, 75, 115, 115, 165, 110, 100, 83, 80};
  EXPECT_EQ(std::memcmp(g_RopeTweaks, tweaks, sizeof(tweaks)), 0);
}

TEST_F(GameOptionFlagsTest, ToggledOptionsFlipAtEveryOccurrenceAndSetOptionsOnlySet) {
  struct Case {
    const char* m_pName;
    bool* m_pFlag;
    bool m_bToggled;
  };
  const Case cases[] = {
      {"/SHOWMENUSTACK", &g_bShowMenuStack, true},
      {"/SHOWMENUOUTLINE", &g_bShowMenuOutline, true},
      {"/SHOWFEGRID", &g_bShowFEGrid, true},
      {"/NOSTEAM", &g_bCheckForSteam, true},
      {"/SHOWSTEAMINFO", &g_bShowSteamInfo, true},
      {"/AUTOSTARTMATCH", &g_bAutoStartMatch, true},
      {"/AUTOCREATELOBBY", &g_bAutoCreateLobby, true},
      {"/SHOWMOUSELOCATION", &g_bShowMouseLocation, true},
      {"/ALWAYSREADY", &g_bAlwaysReady, true},
      {"/SKIPLOGO", &g_bSkipLogo, true},
      {"/NOLANDSCAPETIMEOUT", &g_bNoLandscapeTimeout, true},
      {"/FORCEWARZONE", &g_bForceWarZone, false},
      {"/CLEARACHIEVEMENTS", &g_bClearAchievements, false},
      {"/RESETSTATS", &g_bResetStats, false},
      {"/SHOWPERFINFO", &g_bPendingPerfInfoChange, false},
  };
  for (const Case& c : cases) {
    const bool start = *c.m_pFlag;
    EXPECT_TRUE(HandleGameOption(c.m_pName, nullptr)) << c.m_pName;
    EXPECT_NE(*c.m_pFlag, start) << c.m_pName;
    EXPECT_TRUE(HandleGameOption(c.m_pName, nullptr)) << c.m_pName;
    // Twice: a toggle is back at its start value, a set flag stays set.
    EXPECT_EQ(*c.m_pFlag, c.m_bToggled ? start : true) << c.m_pName;
  }
}

TEST_F(GameOptionFlagsTest, NamesMatchWholeAndWithoutRegardToCase) {
  EXPECT_TRUE(HandleGameOption("/showfegrid", nullptr));
  EXPECT_TRUE(g_bShowFEGrid);
  EXPECT_FALSE(HandleGameOption("/SHOWFEGRIDS", nullptr));
  EXPECT_FALSE(HandleGameOption("/SHOWFEGRI", nullptr));
  EXPECT_FALSE(HandleGameOption("SHOWFEGRID", nullptr));
  EXPECT_TRUE(g_bShowFEGrid);
  // A value on an option that takes none changes nothing about it.
  EXPECT_TRUE(HandleGameOption("/SkipLogo", "1"));
  EXPECT_TRUE(g_bSkipLogo);
}

TEST_F(GameOptionFlagsTest, TextOptionsStoreTheUpperCasedValueCutTo63Characters) {
  struct Case {
    const char* m_pName;
    char* m_pText;
  };
  const Case cases[] = {
      {"/PROFILE", g_pszForceProfile},
      {"/MAINMENU", g_pszForceMainMenuOption},
      {"/MULTIPLAYER", g_pszForceMultiplayerOption},
      {"/OPTIONSMENU", g_pszForceOptionsMenuOption},
      {"/CUSTOMISEMENU", g_pszForceCustomiseMenuOption},
      {"/TEAMNAME", g_pszForceTeamName},
      {"/MATCHTYPE", g_pszForceMatchType},
      {"/GAMESTYLE", g_pszForceGameStyle},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(HandleGameOption(c.m_pName, "Dave the 2nd"));
    EXPECT_STREQ(c.m_pText, "DAVE THE 2ND") << c.m_pName;
    // No value gives an empty text.
    HandleGameOption(c.m_pName, nullptr);
    EXPECT_STREQ(c.m_pText, "") << c.m_pName;
  }
  const std::string longValue(100, 'q');
  HandleGameOption("/profile", longValue.c_str());
  EXPECT_EQ(std::string(g_pszForceProfile), std::string(63, 'Q'));
}

TEST_F(GameOptionFlagsTest, NumberOptionsStoreLeadingDigitsAndPerformanceStopsAtTwo) {
  struct Case {
    const char* m_pValue;
    uint32_t m_players;
    int32_t m_performance;
  };
  const Case cases[] = {
      {"7", 7, 2},      {"0", 0, 0},   {"2", 2, 2},     {"1", 1, 1},
      {"12abc", 12, 2}, {"abc", 0, 0}, {nullptr, 0, 0}, {"-3", (uint32_t)-3, -3},
  };
  for (const Case& c : cases) {
    g_uForceNumPlayers = 99;
    g_eGraphicalPerformance = 1;
    EXPECT_TRUE(HandleGameOption("/NUMPLAYERS", c.m_pValue));
    EXPECT_TRUE(HandleGameOption("/Performance", c.m_pValue));
    EXPECT_EQ(g_uForceNumPlayers, c.m_players) << (c.m_pValue ? c.m_pValue : "(none)");
    EXPECT_EQ(g_eGraphicalPerformance, c.m_performance) << (c.m_pValue ? c.m_pValue : "(none)");
  }
}

TEST_F(GameOptionFlagsTest, RopeTweaksTakeTheDigitAfterTrAndATruncatedByte) {
  EXPECT_TRUE(HandleGameOption("/TR3", "200"));
  EXPECT_EQ(g_RopeTweaks[3], 200);
  // "/TR13" uses the character 1.
  EXPECT_TRUE(HandleGameOption("/tr13", "5"));
  EXPECT_EQ(g_RopeTweaks[1], 5);
  // Truncated to a byte.
  EXPECT_TRUE(HandleGameOption("/TR0", "300"));
  EXPECT_EQ(g_RopeTweaks[0], 300 & 0xFF);
  EXPECT_TRUE(HandleGameOption("/TR9", "1"));
  EXPECT_EQ(g_RopeTweaks[9], 1);
  // No digit, or no value: refused, nothing changes.
  const uint8_t before[kNumRopeTweaks] = {300 & 0xFF, 5, 75, 200, 115, 165, 110, 100, 83, 1};
  EXPECT_FALSE(HandleGameOption("/TRX", "7"));
  EXPECT_FALSE(HandleGameOption("/TR", "7"));
  EXPECT_FALSE(HandleGameOption("/TR4", nullptr));
  EXPECT_EQ(std::memcmp(g_RopeTweaks, before, sizeof(before)), 0);
}

// The application hands every option to the game's handler and then to the
// engine's with the same arguments.
TEST_F(GameOptionFlagsTest, ApplicationHandlesGameOptionsThenTheEngines) {
  shelltest::StartShell();
  PlobsVAZApp app;
  // A game option is no engine option: the engine reports it unknown.
  EXPECT_EQ(app.HandleCommand("/skiplogo", nullptr), 1);
  EXPECT_TRUE(g_bSkipLogo);
  // An engine option reaches the engine ("/W" sets the display width).
  EXPECT_EQ(app.HandleCommand("/W", "800"), ZYM_OK);
  EXPECT_EQ(app.GetWidth(), 800u);
  EXPECT_EQ(app.HandleCommand("/NOTANOPTION", "1"), 1);
}

}  // namespace
