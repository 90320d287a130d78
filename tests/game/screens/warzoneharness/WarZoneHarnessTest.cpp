// The war-zone menu in the real game, driven by keys through the harness:
// the menu made by class on an empty stack, Missions opens the team choice
// ("TeamSelectScreen" in the screen log), its Continue the mission map
// ("WarZoneMissionGameScreen"), Return on button 0 asks the game flow for a
// game load with "Warzone1.mss", and once the game is left the front end
// shows the golf foyer alone.
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "TestDataPaths.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "flow/GameFlow.h"
#include "frontend/FrontendMan.h"
#include "profile/UserProfileMan.h"
#include "screens/CampaignGameScreen.h"
#include "screens/DLCCampaignScreen.h"
#include "screens/PuzzleGameScreen.h"
#include "screens/RuvaFoyerScreen.h"
#include "screens/ScreenText.h"
#include "screens/SurvivalScreen.h"
#include "screens/TeamSelectScreen.h"
#include "screens/TimeAttackGameScreen.h"
#include "screens/TrainingGameScreen.h"
#include "screens/WarZoneMainMenuScreen.h"
#include "screens/WarZoneMissionScreen.h"
#include "screens/WarzoneRewardsScreen.h"

namespace {

constexpr uint32_t kBudget = 1500;

struct Observed {
  int m_nStatus = -1;
  bool m_bMenu = false;
  bool m_bTeamChoice = false;
  bool m_bMissions = false;
  bool m_bLoadAsked = false;
  bool m_bScriptStarted = false;
  bool m_bBackInFrontEnd = false;
  int32_t m_nStackSize = -1;
  bool m_bFoyerOnTop = false;
  // The other screens of the mode, each built in the real game: the names
  // logged, and any resource line that says something was missing.
  std::vector<std::string> m_Built;
  std::vector<std::string> m_Missing;
};
Observed g_Seen;

bool Logged(FrontEndHarness& harness, const std::string& name, size_t from) {
  const std::vector<std::string>& screens = harness.GetScreenLog();
  for (size_t i = from; i < screens.size(); ++i)
    if (screens[i] == name) return true;
  return false;
}

bool WaitForScreen(FrontEndHarness& harness, const char* pName) {
  const size_t from = harness.GetScreenLog().size();
  for (uint32_t i = 0; i < kBudget; ++i) {
    if (Logged(harness, pName, from)) return true;
    harness.Step();
  }
  return false;
}

bool LogHas(FrontEndHarness& harness, const char* pText, uint64_t fromLine) {
  const auto& lines = harness.GetLog().GetLines();
  const uint64_t first = harness.GetLog().GetLineCount() - lines.size();
  for (size_t i = 0; i < lines.size(); ++i)
    if (first + i >= fromLine && lines[i].find(pText) != std::string::npos) return true;
  return false;
}

void Press(FrontEndHarness& harness, FrontEndHarness::Key key) {
  harness.Type(key);
  harness.Step(8);
}

void Walk(FrontEndHarness& harness) {
  GameFlow* pFlow = GameFlow::c_pTheInstance;
  for (uint32_t i = 0; i < kBudget && !(pFlow && pFlow->m_nState == GameFlow::kState_Frontend); ++i) harness.Step();
  // Past the attract screen as a player goes, to the foyer.
  const size_t start = harness.GetScreenLog().size();
  for (uint32_t i = 0; i < kBudget && !Logged(harness, "RuvaFoyerScreen", start); ++i) {
    if (i % 60 == 59) harness.Type(FrontEndHarness::kReturn);
    harness.Step();
  }
  harness.Step(60);
  FrontendMan* pMan = FrontendMan::c_pTheInstance;
  if (!pFlow || !pMan || !UserProfileMan::GetCurrent()) return;
  // A team of the player's own to play with.
  ZymPtr<TeamData> pTeam = ZymCreate<TeamData>();
  ZymPtr<StringName> pTitle = ZymCreate<StringName>();
  pTitle->SetName(XString("Harness Squad"));
  pTeam->SetTitle(pTitle.Get());
  pTeam->SetDataSource(kDataSource_Profile);
  UserProfileMan::InsertTeam(pTeam.Get());
  pMan->ScreenStackClear();
  harness.Step(4);
  ScreenText::PushByClass<WarZoneMainMenuScreen>("WarZoneMainMenu", CLSID_WarZoneMainMenuScreen);
  g_Seen.m_bMenu = WaitForScreen(harness, "WarZoneMainMenu");
  harness.Step(20);
  // Missions is the first item.
  harness.Type(FrontEndHarness::kReturn);
  g_Seen.m_bTeamChoice = WaitForScreen(harness, "TeamSelectScreen");
  harness.Step(20);
  // Down from the team option to Continue.
  Press(harness, FrontEndHarness::kDown);
  harness.Type(FrontEndHarness::kReturn);
  g_Seen.m_bMissions = WaitForScreen(harness, "WarZoneMissionGameScreen");
  harness.Step(20);
  const uint64_t mark = harness.GetLog().GetLineCount();
  harness.Type(FrontEndHarness::kReturn);
  for (uint32_t i = 0; i < kBudget && pFlow->m_nState == GameFlow::kState_Frontend; ++i) harness.Step();
  g_Seen.m_bLoadAsked = pFlow->m_nState != GameFlow::kState_Frontend;
  g_Seen.m_bScriptStarted = LogHas(harness, "\"Warzone1.mss\"", mark);
  for (uint32_t i = 0; i < kBudget && pFlow->m_nState != GameFlow::kState_InGame; ++i) harness.Step();
  harness.Step(30);
  // Leaving the game: the attract screen, passed once, opens the profile
  // storage again by itself, and its rebuild stacks the front end.
  const size_t beforeReturn = harness.GetScreenLog().size();
  pFlow->ChangeStateRequest(GameFlow::kRequest_Frontend);
  for (uint32_t i = 0; i < kBudget && pFlow->m_nState != GameFlow::kState_Frontend; ++i) harness.Step();
  for (uint32_t i = 0; i < kBudget && !Logged(harness, "RuvaFoyerScreen", beforeReturn); ++i) harness.Step();
  harness.Step(60);
  pMan = FrontendMan::c_pTheInstance;
  g_Seen.m_bBackInFrontEnd = pFlow->m_nState == GameFlow::kState_Frontend && pMan;
  if (pMan) {
    g_Seen.m_nStackSize = pMan->GetStackSize();
    g_Seen.m_bFoyerOnTop = dynamic_cast<RuvaFoyerScreen*>(pMan->GetActiveScreen()) != nullptr;
  }
  if (!pMan) return;
  // Every other screen of the mode, over the foyer, with its layout and
  // placeholder resources from the game's data.
  using Push = void (*)();
  const std::vector<std::pair<const char*, Push>> screens = {
      {"Puzzles", [] { ScreenText::PushByClass<PuzzleGameScreen>("Puzzles", CLSID_PuzzleGameScreen); }},
      {"TimeAttacks", [] { ScreenText::PushByClass<TimeAttackGameScreen>("TimeAttacks", CLSID_TimeAttackGameScreen); }},
      {"Training", [] { ScreenText::PushByClass<TrainingGameScreen>("Training", CLSID_TrainingGameScreen); }},
      {"Survival", [] { ScreenText::PushByClass<SurvivalScreen>("Survival", CLSID_SurvivalScreen); }},
      {"ExtraMissions", [] { ScreenText::PushByClass<DLCCampaignScreen>("ExtraMissions", CLSID_DLCCampaignScreen); }},
      {"CampaignGameScreen", [] { CampaignGameScreen::ScreenStackPush(CampaignGameScreen::kNoIdent); }},
      {"WarzoneRewardsScreen", &WarzoneRewardsScreen::ScreenStackPush},
  };
  for (const auto& [pName, pPush] : screens) {
    pPush();
    if (WaitForScreen(harness, pName)) g_Seen.m_Built.push_back(pName);
    harness.Step(40);
    pMan->ScreenStackPop();
    harness.Step(20);
  }
  const auto& lines = harness.GetLog().GetLines();
  const uint64_t first = harness.GetLog().GetLineCount() - lines.size();
  for (size_t i = 0; i < lines.size(); ++i)
    if (first + i >= mark &&
        (lines[i].find("could not be found") != std::string::npos ||
         lines[i].find("did not load") != std::string::npos || lines[i].find("not found") != std::string::npos))
      g_Seen.m_Missing.push_back(lines[i]);
}

class WarZoneHarnessRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (g_Seen.m_nStatus >= 0) return;
    g_Seen.m_nStatus = FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, &Walk);
  }
};

TEST_F(WarZoneHarnessRun, MissionsThroughTheTeamChoiceStartWarzone1AndTheGameEndsOnTheFoyerAlone) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  EXPECT_TRUE(g_Seen.m_bMenu);
  EXPECT_TRUE(g_Seen.m_bTeamChoice);
  EXPECT_TRUE(g_Seen.m_bMissions);
  EXPECT_TRUE(g_Seen.m_bLoadAsked);
  EXPECT_TRUE(g_Seen.m_bScriptStarted);
  EXPECT_TRUE(g_Seen.m_bBackInFrontEnd);
  EXPECT_EQ(1, g_Seen.m_nStackSize);
  EXPECT_TRUE(g_Seen.m_bFoyerOnTop);
}

TEST_F(WarZoneHarnessRun, TheOtherScreensOfTheModeFindTheirLayoutsAndResources) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  EXPECT_EQ((std::vector<std::string>{"Puzzles", "TimeAttacks", "Training", "Survival", "ExtraMissions",
                                      "CampaignGameScreen", "WarzoneRewardsScreen"}),
            g_Seen.m_Built);
  EXPECT_EQ(std::vector<std::string>{}, g_Seen.m_Missing);
}

}  // namespace
