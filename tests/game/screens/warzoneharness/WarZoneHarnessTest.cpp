// The war-zone menu in the real game, driven by keys through the harness:
// the menu made by class on an empty stack, Missions opens the team choice
// ("TeamSelectScreen" in the screen log), its Continue the mission map
// ("WarZoneMissionGameScreen"), Return on button 0 asks the game flow for a
// game load with "Warzone1.mss", and once the game is left the front end
// shows the golf foyer alone. The rewards page is read back from the drawn
// frame: a reward half earned shows half a bar and a padlock, one earned
// past its goal a full bar and a tick.
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "TestDataPaths.h"
#include "XMath/XMatrix43.h"
#include "Xrm/IXResourceInstance.h"
#include "Xrm/XMeshInstance.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "data/WarZoneRewardsProgress.h"
#include "flow/GameFlow.h"
#include "frontend/FrontendMan.h"
#include "profile/UserProfileMan.h"
#include "screens/ScreenText.h"
#include "screens/foyer/RuvaFoyerScreen.h"
#include "screens/modes/CampaignGameScreen.h"
#include "screens/modes/DLCCampaignScreen.h"
#include "screens/modes/PuzzleGameScreen.h"
#include "screens/modes/SurvivalScreen.h"
#include "screens/modes/TeamSelectScreen.h"
#include "screens/modes/TimeAttackGameScreen.h"
#include "screens/modes/TrainingGameScreen.h"
#include "screens/modes/WarZoneMainMenuScreen.h"
#include "screens/modes/WarZoneMissionScreen.h"
#include "screens/modes/WarzoneRewardsScreen.h"

// The reward tables' progress values, set by the test.
struct WarZoneRewardsProgressTestAccess {
  static void SetPvp(uint32_t i, float progress) { WarZoneRewardsProgress::m_PvpReward[i].m_fProgress = progress; }
};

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
  // The rewards page read back: per slot (progress 0.5, then 1.7) the
  // colours at the left and right quarters of the bar and at the mark.
  struct Slot {
    bool m_bRead = false;
    uint8_t m_Left[3] = {0, 0, 0};
    uint8_t m_Right[3] = {0, 0, 0};
    uint8_t m_Mark[3] = {0, 0, 0};
  };
  Slot m_Half, m_Over;
  // How far the first bar stands from its node's place on the mesh as the
  // mesh stands when the page is drawn (the bar's own offset taken off).
  float m_fBarOffNode = -1.0f;
  // How far the first mission's and the first campaign's number stand from
  // their locator node on the map as drawn.
  float m_fMissionOffNode = -1.0f;
  float m_fCampaignOffNode = -1.0f;
  // The screens whose main box (the root window's first child) stands
  // outside the drawn frame.
  std::vector<std::string> m_OutOfView;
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

// The colour drawn at a point of an instance's own space (the placeholder
// meshes are squares from -1 to 1).
bool ReadAt(FrontEndHarness& harness, const FrontEndHarness::Frame& frame, IXResourceInstance* pInstance, float x,
            float y, uint8_t (&rgb)[3]) {
  XMatrix43 world;
  if (!pInstance || pInstance->GetAccumulatedMatrix(world) < 0) return false;
  const XVector3 at{world.m41 + world.m11 * x + world.m21 * y, world.m42 + world.m12 * x + world.m22 * y, 0.0f};
  float column = 0.0f, row = 0.0f;
  if (!harness.FrontEndToPixel(at, column, row)) return false;
  const uint8_t* p = frame.At(int32_t(column), int32_t(row));
  if (!p) return false;
  for (int i = 0; i < 3; ++i) rgb[i] = p[i];
  return true;
}

// The distance from the place to the map's first locator node as the map
// stands; -1 without the map or its node.
float OffFirstLocator(XMeshInstance* pMap, IXResourceInstance* pOn) {
  XMatrix43 node;
  if (!pMap || !pOn || pMap->QueryNodeTransform("AS_Locator01", node) != ZYM_OK) return -1.0f;
  const XVector3 t = node.GetTranslation(), at = pOn->GetPosition();
  return std::hypot(at.x - t.x, at.y - t.y);
}

// Notes the active screen when the middle of its main box (the root
// window's first child) does not stand within the middle three quarters of
// the drawn frame, as a box pushed off the view's edge would not.
void CheckInView(FrontEndHarness& harness, const char* pName) {
  FrontendMan* pMan = FrontendMan::c_pTheInstance;
  BaseScreen* pScreen = pMan ? pMan->GetActiveScreen() : nullptr;
  BaseWindow* pRoot = pScreen ? pScreen->GetRootWindow() : nullptr;
  FrontEndHarness::Frame frame;
  float column = -1.0f, row = -1.0f;
  if (!pRoot || pRoot->GetChildCount() == 0 || !harness.DrawFrame(frame) ||
      !harness.FrontEndToPixel(pRoot->GetChild(0)->AbsolutePosition(), column, row)) {
    g_Seen.m_OutOfView.push_back(pName);
    return;
  }
  const float w = float(frame.m_uWidth), h = float(frame.m_uHeight);
  if (column < w / 8.0f || column > w * 7.0f / 8.0f || row < h / 8.0f || row > h * 7.0f / 8.0f)
    g_Seen.m_OutOfView.push_back(pName);
}

// Steps with a frame drawn after each, as the game runs: clips advance
// with the frames (the loading wipe opens, posed clips take their pose).
void StepDrawn(FrontEndHarness& harness, uint32_t count) {
  FrontEndHarness::Frame frame;
  for (uint32_t i = 0; i < count; ++i) {
    harness.Step();
    harness.DrawFrame(frame);
  }
}

void ReadRewards(FrontEndHarness& harness) {
  FrontendMan* pMan = FrontendMan::c_pTheInstance;
  WarzoneRewardsScreen* pScreen = pMan ? dynamic_cast<WarzoneRewardsScreen*>(pMan->GetActiveScreen()) : nullptr;
  FrontEndHarness::Frame frame;
  if (!pScreen || !harness.DrawFrame(frame)) return;
  Observed::Slot* slots[2] = {&g_Seen.m_Half, &g_Seen.m_Over};
  XMatrix43 node;
  if (pScreen->GetMesh() && pScreen->GetBar(0) &&
      pScreen->GetMesh()->QueryNodeTransform("percentage01", node) == ZYM_OK) {
    const XVector3 t = node.GetTranslation(), at = pScreen->GetMesh()->GetPosition();
    const XVector3 bar = pScreen->GetBar(0)->GetPosition();
    g_Seen.m_fBarOffNode =
        std::hypot(bar.x - (t.x - 2.0f * at.x - 4.0f), bar.y - (t.y - 2.0f * at.y - 120.0f + 29.5f + 1.0f));
  }
  for (int32_t slot = 0; slot < 2; ++slot) {
    Observed::Slot& seen = *slots[slot];
    IXResourceInstance* pMark = slot == 0 ? pScreen->GetPadlock(slot) : pScreen->GetTick(slot);
    seen.m_bRead = ReadAt(harness, frame, pScreen->GetBar(slot), -0.5f, 0.0f, seen.m_Left) &&
                   ReadAt(harness, frame, pScreen->GetBar(slot), 0.5f, 0.0f, seen.m_Right) &&
                   ReadAt(harness, frame, pMark, 0.0f, 0.0f, seen.m_Mark);
  }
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
  CheckInView(harness, "WarZoneMainMenu");
  // Missions is the first item.
  harness.Type(FrontEndHarness::kReturn);
  g_Seen.m_bTeamChoice = WaitForScreen(harness, "TeamSelectScreen");
  harness.Step(20);
  CheckInView(harness, "TeamSelectScreen");
  // Down from the team option to Continue.
  Press(harness, FrontEndHarness::kDown);
  harness.Type(FrontEndHarness::kReturn);
  g_Seen.m_bMissions = WaitForScreen(harness, "WarZoneMissionGameScreen");
  harness.Step(20);
  CheckInView(harness, "WarZoneMissionGameScreen");
  if (auto* pMissions = dynamic_cast<WarZoneMissionScreen*>(pMan->GetActiveScreen()))
    g_Seen.m_fMissionOffNode = OffFirstLocator(pMissions->GetMap(), pMissions->GetNumber(0));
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
  // The first two rewards of the first page: one half earned, one earned
  // past its goal.
  WarZoneRewardsProgressTestAccess::SetPvp(0, 0.5f);
  WarZoneRewardsProgressTestAccess::SetPvp(1, 1.7f);
  for (const auto& [pName, pPush] : screens) {
    pPush();
    if (WaitForScreen(harness, pName)) g_Seen.m_Built.push_back(pName);
    harness.Step(40);
    CheckInView(harness, pName);
    if (auto* pCampaigns = dynamic_cast<CampaignGameScreen*>(pMan->GetActiveScreen()))
      g_Seen.m_fCampaignOffNode = OffFirstLocator(pCampaigns->GetMap(), pCampaigns->GetButton(0));
    if (pPush == &WarzoneRewardsScreen::ScreenStackPush) {
      StepDrawn(harness, 40);
      ReadRewards(harness);
    }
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

// The maps' buttons and numbers stand on their locators (within the few
// units the maps' drops put them off) as the laid-out grid holds the map.
// Every screen of the mode shows its main box within the front-end view.
TEST_F(WarZoneHarnessRun, EveryScreenOfTheModeShowsItsMainBoxInView) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  EXPECT_EQ(std::vector<std::string>{}, g_Seen.m_OutOfView);
}

TEST_F(WarZoneHarnessRun, TheMapsButtonsStandOnTheirLocators) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  EXPECT_GE(g_Seen.m_fMissionOffNode, 0.0f);
  EXPECT_LT(g_Seen.m_fMissionOffNode, 5.0f);
  EXPECT_GE(g_Seen.m_fCampaignOffNode, 0.0f);
  EXPECT_LT(g_Seen.m_fCampaignOffNode, 5.0f);
}

TEST_F(WarZoneHarnessRun, TheRewardsPageDrawsEachBarToItsProgressWithAPadlockOrATick) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  const auto rgb = [](const uint8_t(&c)[3]) { return std::vector<int>{c[0], c[1], c[2]}; };
  // The bar's fill, the padlock's and the tick's (the scorecard's "Tick")
  // colours in the game's data.
  const std::vector<int> bar{0x40, 0xC0, 0x40}, padlock{0xC0, 0xA0, 0x40}, tick{0x40, 0xD0, 0x40};
  // The page stands on the mesh's nodes.
  EXPECT_GE(g_Seen.m_fBarOffNode, 0.0f);
  EXPECT_LT(g_Seen.m_fBarOffNode, 0.01f);
  ASSERT_TRUE(g_Seen.m_Half.m_bRead);
  ASSERT_TRUE(g_Seen.m_Over.m_bRead);
  EXPECT_EQ(bar, rgb(g_Seen.m_Half.m_Left)) << "half earned: the left half filled";
  EXPECT_NE(bar, rgb(g_Seen.m_Half.m_Right)) << "half earned: the right half empty";
  EXPECT_EQ(padlock, rgb(g_Seen.m_Half.m_Mark));
  EXPECT_EQ(bar, rgb(g_Seen.m_Over.m_Left));
  EXPECT_EQ(bar, rgb(g_Seen.m_Over.m_Right)) << "past its goal: the bar full, not beyond";
  EXPECT_EQ(tick, rgb(g_Seen.m_Over.m_Mark));
}

}  // namespace
