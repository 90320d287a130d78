// The campaign map, the extra missions, the war-zone missions, rewards and
// menu: which campaigns and missions a profile may play, how Left and Right
// move over them, the finale prompt, the scripts the class-wide Play
// operations start, and the reward pages' navigation.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "frontend/FEBind.h"
#include "game/screens/ModeScreensTestSupport.h"
#include "profile/Shop.h"
#include "profile/UserProfileMan.h"
#include "screens/ScreensService.h"
#include "screens/modes/CampaignGameScreen.h"
#include "screens/modes/DLCCampaignScreen.h"
#include "screens/modes/TeamSelectScreen.h"
#include "screens/modes/WarZoneMainMenuScreen.h"
#include "screens/modes/WarZoneMissionScreen.h"
#include "screens/modes/WarzoneRewardsScreen.h"

namespace missionmaptest {

using modetest::Str;

// Drives the map and mission screens by running their button handlers and reading back the cursor,
// the logged script name and the flow's request. Progress in the profile decides what is open:
// completing a campaign or mission opens the next, and the cursor wraps within the open ones. The
// team comes from static state, either the position chosen on TeamSelectScreen or a remembered
// identifier, so tests that skip the team screen set it themselves. The two helpers prepare
// campaign progress: CompleteCampaigns includes its argument, so 5 completes six campaigns, and
// UnlockBonus takes campaign numbers from 30 upwards.
class MissionMapScreensTest : public modetest::ModeScreenFixture {
 protected:
  static void CompleteCampaigns(uint32_t last) {
    for (uint32_t c = 0; c <= last; ++c) UserProfileMan::SetCampaignCompleted(uint8_t(c));
  }
  // Bonus campaigns are numbered from 30, so 32 is item 2 of the shop's table. A number below 30
  // would wrap around in the unsigned subtraction and index outside the table.
  static void UnlockBonus(uint32_t c) { UserProfileMan::SetIsUnlocked(Shop::kCampaignItems[c - 30].globalId, true); }
};

// Left and Right move around a ring of the open campaigns followed by the unlocked bonus ones.
// With 0 to 5 completed and 30 and 32 unlocked, the ring is 0 to 6, 30, 32: right from 30 skips
// the locked 31, right from 32 returns to 0, and left from 0 goes to 32. In the last case only
// campaign 0 is open, and an unlocked 30 is not reached from it.
TEST_F(MissionMapScreensTest, CampaignAvailabilityAndTheStepsOfLeftAndRight) {
  struct Case {
    int completedUpTo;  // -1 none
    std::vector<uint32_t> bonus;
    uint32_t last;
    uint32_t from;
    uint32_t right, left;
  };
  const std::vector<Case> cases = {
      {-1, {}, 0, 0, 0, 0},       {4, {}, 5, 5, 0, 4},         {5, {}, 6, 6, 0, 5},         {5, {30}, 6, 6, 30, 5},
      {5, {30, 32}, 6, 0, 1, 32}, {5, {30, 32}, 6, 32, 0, 30}, {5, {30, 32}, 6, 30, 32, 6}, {-1, {30}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    UserProfileMan::Kill();
    UserProfileMan::Init();
    // The test for -1 is needed: cast to uint32_t it becomes the largest value, and the helper's
    // loop up to and including it would never end.
    if (c.completedUpTo >= 0) CompleteCampaigns(uint32_t(c.completedUpTo));
    for (uint32_t b : c.bonus) UnlockBonus(b);
    const uint32_t last = CampaignGameScreen::LastAvailable();
    EXPECT_EQ(c.last, last) << c.completedUpTo;
    EXPECT_EQ(c.right, CampaignGameScreen::StepRight(c.from, last)) << c.completedUpTo << " from " << c.from;
    EXPECT_EQ(c.left, CampaignGameScreen::StepLeft(c.from, last)) << c.completedUpTo << " from " << c.from;
  }
}

// Takes the way a player does, from the team choice through Continue to the map, so it also checks
// that Continue hands the team over as c_uLastTeamIdent.
TEST_F(MissionMapScreensTest, TheCampaignMapOpensOnTheCurrentCampaignAndMovesOverTheOpenOnes) {
  const uint32_t reds = AddTeam("Reds");
  CompleteCampaigns(5);
  UserProfileMan::SetCurrentCampaign(6);
  TeamSelectScreen::SetContinueToScreen(TeamSelectScreen::kContinueTo_Campaign);
  TeamSelectScreen* pTeams = Push<TeamSelectScreen>(&TeamSelectScreen::ScreenStackPush);
  ASSERT_TRUE(pTeams);
  Run(FE::Bind(&TeamSelectScreen::OnContinue, pTeams));
  auto* pMap = Active<CampaignGameScreen>();
  ASSERT_TRUE(pMap);
  EXPECT_EQ(reds, CampaignGameScreen::c_uLastTeamIdent);
  EXPECT_EQ(6u, pMap->GetSelection());
  EXPECT_EQ(6u, pMap->GetLastAvailable());
  // Campaigns 0 to 5 are completed, so 6 is the last open one; Right from there wraps to 0 and
  // Left wraps back to 6.
  Run(FE::Bind(&CampaignGameScreen::OnChangeCampaignRight, pMap));
  EXPECT_EQ(0u, pMap->GetSelection());
  Run(FE::Bind(&CampaignGameScreen::OnChangeCampaignLeft, pMap));
  EXPECT_EQ(6u, pMap->GetSelection());
  // The mapping turns the map position into a script number, so position 6 must run Scenario40.mss
  // and not the default Scenario7.mss.
  m_pData->m_CampaignMissionMapping[6] = 40;
  const std::string log = Run(FE::Bind(static_cast<void (CampaignGameScreen::*)()>(&CampaignGameScreen::Play), pMap));
  EXPECT_NE(std::string::npos, log.find("\"Scenario40.mss\"")) << log;
  EXPECT_EQ(4u, m_pData->GetReturnScreen());
  EXPECT_EQ(3u, m_pData->GetSinglePlayerMode());
  EXPECT_EQ(GameFlow::kRequest_LoadGame, m_pFlow->m_nRequest);
  // The chain goes on with the current campaign; the remembered team is gone.
  EXPECT_TRUE(ScreensService::Instance().PlayCampaign(7));
  // No team has this identifier, so the next call is refused and the current campaign stays at the
  // 7 started just before.
  CampaignGameScreen::c_uLastTeamIdent = 9999;
  EXPECT_FALSE(ScreensService::Instance().PlayCampaign(8));
  EXPECT_EQ(7u, UserProfileMan::GetCurrentCampaign());
}

// The screen opens on the mission after the current one, limited to the last offered. With 0 to 3
// completed and 3 current, five are offered and 4 is chosen. With 0 to 29 completed and 30
// current, the next would be 31, but 31 missions end at index 30. A new profile has only mission
// 0, so its choice of 1 is limited to 0.
TEST_F(MissionMapScreensTest, TheExtraMissionEntryStartsAfterTheLastPlayedAndClampsToTheLast) {
  AddTeam("Reds");
  struct Case {
    int completedUpTo;
    uint8_t current;
    size_t offered;
    uint32_t chosen;
  };
  for (const Case& c : std::vector<Case>{{-1, 0, 1, 0}, {3, 3, 5, 4}, {29, 30, 31, 30}}) {
    // Completed missions add up over the passes because the profile is not remade; the cases must
    // therefore stay in rising order.
    for (int i = 0; i <= c.completedUpTo; ++i) UserProfileMan::SetWarZoneMissionCompleted(uint8_t(i));
    UserProfileMan::SetCurrentWarZoneMission(c.current);
    DLCCampaignScreen* pScreen = Create<DLCCampaignScreen>(CLSID_DLCCampaignScreen);
    ASSERT_TRUE(pScreen && pScreen->GetList());
    EXPECT_EQ(c.offered, Labels(pScreen->GetMissionNames()).size()) << c.completedUpTo;
    EXPECT_EQ(c.chosen, DLCCampaignScreen::m_uSelectedMission) << c.completedUpTo;
    m_pManager->ScreenStackClear();
    m_pManager->ScreenStackForceTransition(false);
  }
  DLCCampaignScreen* pScreen = Create<DLCCampaignScreen>(CLSID_DLCCampaignScreen);
  ASSERT_TRUE(pScreen);
  // Set after the screen is created, since creating it chooses an entry of its own, as the cases
  // above show. Mission 2 runs Warzone3.mss.
  DLCCampaignScreen::m_uSelectedMission = 2;
  const std::string log = Run(FE::Bind(&DLCCampaignScreen::OnPlay, pScreen));
  EXPECT_NE(std::string::npos, log.find("\"Warzone3.mss\"")) << log;
  EXPECT_EQ(5u, m_pData->GetReturnScreen());
  EXPECT_EQ(4u, m_pData->GetSinglePlayerMode());
}

// Completing 0 to 4 opens missions up to 5. The cursor starts on the current mission itself, 3,
// and not on the one after it as on the extra-mission screen.
TEST_F(MissionMapScreensTest, WarZoneMissionsOpenAfterEachCompletedOneAndWrap) {
  AddTeam("Reds");
  for (uint8_t m = 0; m <= 4; ++m) UserProfileMan::SetWarZoneMissionCompleted(m);
  UserProfileMan::SetCurrentWarZoneMission(3);
  // This screen is pushed without passing through the team choice, so the shared static selection
  // is set here to the only team.
  TeamSelectScreen::m_uSelectedTeam = 0;
  WarZoneMissionScreen* pScreen = Push<WarZoneMissionScreen>(&WarZoneMissionScreen::ScreenStackPush);
  ASSERT_TRUE(pScreen);
  EXPECT_EQ(5u, pScreen->GetLastOpen());
  EXPECT_EQ(3u, pScreen->GetCursor());
  Run(FE::Bind(&WarZoneMissionScreen::OnChangeWarZoneMissionRight, pScreen));
  Run(FE::Bind(&WarZoneMissionScreen::OnChangeWarZoneMissionRight, pScreen));
  EXPECT_EQ(5u, pScreen->GetCursor());
  Run(FE::Bind(&WarZoneMissionScreen::OnChangeWarZoneMissionRight, pScreen));
  EXPECT_EQ(0u, pScreen->GetCursor());
  Run(FE::Bind(&WarZoneMissionScreen::OnChangeWarZoneMissionLeft, pScreen));
  EXPECT_EQ(5u, pScreen->GetCursor());
  // With the default mapping button 3 runs script 4.
  for (int i = 0; i < 2; ++i) Run(FE::Bind(&WarZoneMissionScreen::OnChangeWarZoneMissionLeft, pScreen));
  ASSERT_EQ(3u, pScreen->GetCursor());
  const std::string log =
      Run(FE::Bind(static_cast<void (WarZoneMissionScreen::*)()>(&WarZoneMissionScreen::Play), pScreen));
  EXPECT_NE(std::string::npos, log.find("\"Warzone4.mss\"")) << log;
  EXPECT_EQ(6u, m_pData->GetReturnScreen());
  EXPECT_EQ(GameFlow::kRequest_LoadGame, m_pFlow->m_nRequest);
}

// Two limits at once: with one open mission, Right wraps from 0 onto 0, and with no team in the
// profile Play must not request a game.
TEST_F(MissionMapScreensTest, ANewProfileOpensOnlyTheFirstMissionAndNoTeamStartsNothing) {
  WarZoneMissionScreen* pScreen = Push<WarZoneMissionScreen>(&WarZoneMissionScreen::ScreenStackPush);
  ASSERT_TRUE(pScreen);
  EXPECT_EQ(0u, pScreen->GetLastOpen());
  Run(FE::Bind(&WarZoneMissionScreen::OnChangeWarZoneMissionRight, pScreen));
  EXPECT_EQ(0u, pScreen->GetCursor());
  Run(FE::Bind(static_cast<void (WarZoneMissionScreen::*)()>(&WarZoneMissionScreen::Play), pScreen));
  EXPECT_EQ(GameFlow::kRequest_None, m_pFlow->m_nRequest);
}

TEST_F(MissionMapScreensTest, TheLastButtonAsksLightDarkOrReturn) {
  AddTeam("Reds");
  // Completing 0 to 28 is just enough to open button 29, whose Play asks a question first instead
  // of starting a script.
  for (uint8_t m = 0; m <= 28; ++m) UserProfileMan::SetWarZoneMissionCompleted(m);
  UserProfileMan::SetCurrentWarZoneMission(29);
  TeamSelectScreen::m_uSelectedTeam = 0;
  WarZoneMissionScreen* pScreen = Push<WarZoneMissionScreen>(&WarZoneMissionScreen::ScreenStackPush);
  ASSERT_TRUE(pScreen);
  ASSERT_EQ(29u, pScreen->GetCursor());
  Run(FE::Bind(static_cast<void (WarZoneMissionScreen::*)()>(&WarZoneMissionScreen::Play), pScreen));
  EXPECT_EQ("LightDark", m_ModeHooks.m_Prompt);
  EXPECT_EQ("Prompt.LightDark", m_ModeHooks.m_PromptText);
  // The prompt alone must not start anything; a game begins only when one of its options is run.
  EXPECT_EQ(GameFlow::kRequest_None, m_pFlow->m_nRequest);
  // The third option has no handler bound, so choosing it has nothing to run.
  EXPECT_FALSE(m_ModeHooks.m_pPromptOptions[2]);
  // The second option starts mission 30, one past the button's own index 29, and so script 31.
  const std::string log = Run(m_ModeHooks.m_pPromptOptions[1]);
  EXPECT_NE(std::string::npos, log.find("\"Warzone31.mss\"")) << log;
  EXPECT_EQ(30u, UserProfileMan::GetCurrentWarZoneMission());
}

// A page has ten rewards, 0 to 9. Up and Down move by one and wrap, while Left and Right move by
// five and wrap: left from 2 gives 7, and right from 7 passes the end and gives 2.
TEST_F(MissionMapScreensTest, RewardSelectionWrapsAndThePagesCycle) {
  WarzoneRewardsScreen* pScreen = Push<WarzoneRewardsScreen>(&WarzoneRewardsScreen::ScreenStackPush);
  ASSERT_TRUE(pScreen);
  Run(FE::Bind(&WarzoneRewardsScreen::OnUp, pScreen));
  EXPECT_EQ(9, pScreen->GetSelection());
  Run(FE::Bind(&WarzoneRewardsScreen::OnDown, pScreen));
  EXPECT_EQ(0, pScreen->GetSelection());
  for (int i = 0; i < 2; ++i) Run(FE::Bind(&WarzoneRewardsScreen::OnDown, pScreen));
  Run(FE::Bind(&WarzoneRewardsScreen::OnLeft, pScreen));
  EXPECT_EQ(7, pScreen->GetSelection());
  Run(FE::Bind(&WarzoneRewardsScreen::OnRight, pScreen));
  EXPECT_EQ(2, pScreen->GetSelection());
  // Pages run from 0 to 3, so L from page 0 wraps to 3 and R brings it back. The selection is kept
  // at 2 through both changes.
  Run(FE::Bind(&WarzoneRewardsScreen::OnL, pScreen));
  EXPECT_EQ(3, pScreen->GetPage());
  Run(FE::Bind(&WarzoneRewardsScreen::OnR, pScreen));
  EXPECT_EQ(0, pScreen->GetPage());
  EXPECT_EQ(2, pScreen->GetSelection());
}

// The test never sets the continue target itself: the menu has to set it, or Continue on the team
// screen would not lead to the missions.
TEST_F(MissionMapScreensTest, TheWarZoneMenuLeadsToTheTeamChoiceAndTheMissions) {
  AddTeam("Reds");
  WarZoneMainMenuScreen* pMenu = Create<WarZoneMainMenuScreen>(CLSID_WarZoneMainMenuScreen);
  ASSERT_TRUE(pMenu && pMenu->GetList());
  std::string log = Run(FE::Bind(&WarZoneMainMenuScreen::OnSinglePlayerGame, pMenu));
  EXPECT_NE(std::string::npos, log.find("TeamSelectScreen")) << log;
  auto* pTeams = Active<TeamSelectScreen>();
  ASSERT_TRUE(pTeams);
  Run(FE::Bind(&TeamSelectScreen::OnContinue, pTeams));
  EXPECT_TRUE(Active<WarZoneMissionScreen>());
  // Without the online service the live match does nothing.
  m_pManager->ScreenStackClear();
  m_pManager->ScreenStackForceTransition(false);
  pMenu = Create<WarZoneMainMenuScreen>(CLSID_WarZoneMainMenuScreen);
  ASSERT_TRUE(pMenu);
  Run(FE::Bind(&WarZoneMainMenuScreen::OnOnlineGame, pMenu));
  // With no sign-in pending and the menu still on top, the handler has returned without leaving a
  // wait behind.
  EXPECT_FALSE(pMenu->IsWaitingForSignIn());
  EXPECT_EQ(pMenu, m_pManager->GetActiveScreen());
}

TEST_F(MissionMapScreensTest, TheGuestCannotChooseTheLiveMatchAndTheMenuSetsTheWarZoneTheme) {
  for (bool bGuest : {false, true}) {
    UserProfileMan::GetCurrent()->SetIsGuest(bGuest);
    // Reset on each pass so that the 5 read below must have been set by creating the menu, and is
    // not left over from the pass before.
    CommonGameData::SetTheme(0);
    WarZoneMainMenuScreen* pMenu = Create<WarZoneMainMenuScreen>(CLSID_WarZoneMainMenuScreen);
    ASSERT_TRUE(pMenu && pMenu->GetList());
    BaseMenuItem* pLive = Item(pMenu->GetList(), "WarZone Live Match");
    ASSERT_TRUE(pLive);
    EXPECT_EQ(!bGuest, pLive->IsEnabled());
    EXPECT_EQ(5u, CommonGameData::GetTheme());
    m_pManager->ScreenStackClear();
    m_pManager->ScreenStackForceTransition(false);
  }
}

}  // namespace missionmaptest
