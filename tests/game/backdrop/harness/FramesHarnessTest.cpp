// The real game's frames as a person sees them, through the harness: each
// frame looked at is drawn the way the game draws it over a back buffer
// first filled with a marker colour, so that a pixel left at the marker is
// one where an earlier frame's picture would show through. The foyer, the
// single-player menu moved to from it, a hole started from the front end
// (as the development launcher starts one) and the front end that comes
// back once the hole is left from its pause menu: none leaves a pixel
// undrawn, and the front end draws its menus' backdrop before the hole and
// again after it.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "FrontEndHarness.h"
#include "HoleLaunchTask.h"
#include "TestDataPaths.h"
#include "XApp/TaskManager.h"
#include "backdrop/RuvaBackgroundMan.h"
#include "flow/GameFlow.h"
#include "frontend/FrontendMan.h"
#include "screens/foyer/RuvaSinglePlayerScreen.h"
#include "screens/profile/UserProfileHomeScreen.h"
#include "widgets/basescreens/GenericScreen.h"

namespace {

// A colour no screen and no theme draws.
constexpr uint8_t kMarker[3] = {255, 0, 255};
constexpr uint32_t kBudget = 3000;
// The game is drawn every few steps, as on a slow machine: the clips of what
// it shows (the loading wipe sliding in and off again above all) move on
// only in frames drawn, so a run drawn only where it is looked at would
// still show the wipe closed over the screen.
constexpr uint32_t kDrawEvery = 4;
constexpr uint32_t kSettle = 30;

// One frame looked at: its pixels, those left at the marker, the front
// end's backdrop then and its pixels (of the colour its description gives
// it).
struct FrameLook {
  bool m_bDrawn = false;
  uint32_t m_uPixels = 0;
  uint32_t m_uUndrawn = 0;
  std::string m_Backdrop;
  int64_t m_nBackdropColour = -1;
  uint32_t m_uBackdropPixels = 0;
};

struct FramesSeen {
  int m_nStatus = -1;
  bool m_bFoyer = false, m_bMenu = false, m_bInGame = false, m_bBack = false;
  FrameLook m_Foyer, m_Menu, m_Hole, m_Back;
};
FramesSeen g_Seen;

// The colour (RRGGBB) that the bundle descriptions give the mesh of the
// name: the "Colour" line of its "[Mesh Name]" section; -1 when none does.
int64_t MeshColour(const std::string& name) {
  if (name.empty()) return -1;
  const std::string header = "[Mesh " + name + "]";
  for (const auto& entry : std::filesystem::directory_iterator(ZYM_BUNDLE_DESCRIPTION_DIR)) {
    std::ifstream in(entry.path());
    std::string line;
    bool bInside = false;
    while (std::getline(in, line)) {
      if (!line.empty() && line[0] == '[') bInside = line.rfind(header, 0) == 0;
      if (bInside && line.rfind("Colour = ", 0) == 0 && line.size() >= 15)
        return int64_t(std::stoul(line.substr(9, 6), nullptr, 16));
    }
  }
  return -1;
}

FrameLook Look(FrontEndHarness& harness) {
  FrameLook look;
  FrontEndHarness::Frame frame;
  look.m_bDrawn = harness.DrawOverMarker(frame, kMarker[0], kMarker[1], kMarker[2]);
  if (const RuvaBackgroundMan* pBackdrop = RuvaBackgroundMan::c_pTheInstance)
    look.m_Backdrop = pBackdrop->GetBackgroundName().c_str();
  look.m_nBackdropColour = MeshColour(look.m_Backdrop);
  for (size_t i = 0; i + 3 < frame.m_Pixels.size(); i += 4) {
    const uint8_t* p = &frame.m_Pixels[i];
    ++look.m_uPixels;
    if (p[0] == kMarker[0] && p[1] == kMarker[1] && p[2] == kMarker[2]) ++look.m_uUndrawn;
    const int64_t colour = (int64_t(p[0]) << 16) | (int64_t(p[1]) << 8) | p[2];
    if (colour == look.m_nBackdropColour) ++look.m_uBackdropPixels;
  }
  return look;
}

uint32_t FlowState() { return GameFlow::c_pTheInstance ? GameFlow::c_pTheInstance->m_nState : 0; }

bool UntilState(FrontEndHarness& harness, uint32_t state) {
  for (uint32_t i = 0; i < kBudget && FlowState() != state; ++i) harness.Step();
  return FlowState() == state;
}

// Steps until the front end's active screen is a T and the camera's pan to
// it has ended.
template <class T>
T* UntilScreen(FrontEndHarness& harness) {
  for (uint32_t i = 0; i < kBudget; ++i) {
    FrontendMan* pMan = FrontendMan::c_pTheInstance;
    if (pMan && dynamic_cast<T*>(pMan->GetActiveScreen())) {
      for (uint32_t j = 0; j < kBudget && pMan->IsChanging(); ++j) harness.Step();
      harness.Step(kSettle);
      return dynamic_cast<T*>(pMan->GetActiveScreen());
    }
    harness.Step();
  }
  return nullptr;
}

// Steps until the front end shows a screen of its own and has stopped
// changing.
bool UntilAnyScreen(FrontEndHarness& harness) {
  for (uint32_t i = 0; i < kBudget; ++i) {
    FrontendMan* pMan = FrontendMan::c_pTheInstance;
    if (pMan && pMan->GetActiveScreen() && !pMan->IsChanging()) {
      harness.Step(kSettle);
      return true;
    }
    harness.Step();
  }
  return false;
}

bool Logged(FrontEndHarness& harness, const std::string& text) {
  for (const std::string& line : harness.GetLog().GetLines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

void DriveFrames(FrontEndHarness& harness) {
  // Past the attract screen to the foyer.
  for (uint32_t i = 0; i < kBudget && harness.GetScreenLog().empty(); ++i) harness.Step();
  harness.Step(80);
  harness.Type(FrontEndHarness::kReturn);
  for (uint32_t i = 0; i < kBudget && !Logged(harness, "Front end builds screen RuvaFoyerScreen"); ++i) harness.Step();
  g_Seen.m_bFoyer = UntilAnyScreen(harness);
  if (!g_Seen.m_bFoyer) return;
  g_Seen.m_Foyer = Look(harness);

  // The single-player menu, the foyer's first button.
  harness.Type(FrontEndHarness::kReturn);
  g_Seen.m_bMenu = UntilScreen<RuvaSinglePlayerScreen>(harness) != nullptr;
  if (!g_Seen.m_bMenu) return;
  g_Seen.m_Menu = Look(harness);

  // A hole started as the development launcher starts one, looked at once
  // its intro runs.
  HoleLaunchTask::Configure(1, 1, false);
  HoleLaunchTask::ConfigureSeed(11);
  ZymPtr<HoleLaunchTask> pLaunch = ZymCreate<HoleLaunchTask>();
  if (TaskManager* pTasks = harness.GetTaskManager()) pTasks->AddTask(pLaunch.Get(), TaskManager::kRootTaskId);
  g_Seen.m_bInGame = UntilState(harness, GameFlow::kState_InGame);
  if (!g_Seen.m_bInGame) return;
  harness.Step(200);
  g_Seen.m_Hole = Look(harness);

  // Left from the pause menu: Quit, answered Yes.
  UserProfileHomeScreen* pMenu = nullptr;
  for (uint32_t i = 0; i < kBudget / 10 && !pMenu; ++i) {
    harness.Type(FrontEndHarness::kSpace);
    harness.Step(10);
    harness.Type(FrontEndHarness::kEscape);
    harness.Step(kSettle);
    pMenu = FrontendMan::c_pTheInstance
                ? dynamic_cast<UserProfileHomeScreen*>(FrontendMan::c_pTheInstance->GetActiveScreen())
                : nullptr;
  }
  if (!pMenu) return;
  pMenu->OnQuit();
  harness.Step(kSettle);
  GenericScreen::SetOptionEx(1);
  harness.Step(kSettle);
  if (!UntilState(harness, GameFlow::kState_Frontend)) return;
  g_Seen.m_bBack = UntilAnyScreen(harness);
  if (g_Seen.m_bBack) g_Seen.m_Back = Look(harness);
}

class FramesHarnessRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (g_Seen.m_nStatus >= 0) return;
    g_Seen.m_nStatus = FrontEndHarness::PlayInFreshHome(
        ZYM_GAME_DIR, [](FrontEndHarness& harness) { DriveFrames(harness); }, kDrawEvery);
  }
};

// The backdrop shows: its placeholder is a large square behind the menus,
// shaded towards its edges and partly covered by the screen in front of it,
// so its own colour fills well over a fiftieth of the frame (the menus'
// panels and the black the frame is cleared to have other colours).
void ExpectBackdrop(const FrameLook& look) {
  EXPECT_FALSE(look.m_Backdrop.empty());
  ASSERT_GE(look.m_nBackdropColour, 0) << look.m_Backdrop;
  EXPECT_GT(look.m_uBackdropPixels, look.m_uPixels / 50) << look.m_Backdrop;
}

TEST_F(FramesHarnessRun, MovingBetweenMenusLeavesNothingOfTheEarlierScreen) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  ASSERT_TRUE(g_Seen.m_bFoyer);
  ASSERT_TRUE(g_Seen.m_Foyer.m_bDrawn);
  EXPECT_GT(g_Seen.m_Foyer.m_uPixels, 0u);
  EXPECT_EQ(0u, g_Seen.m_Foyer.m_uUndrawn);
  ExpectBackdrop(g_Seen.m_Foyer);
  ASSERT_TRUE(g_Seen.m_bMenu);
  ASSERT_TRUE(g_Seen.m_Menu.m_bDrawn);
  EXPECT_EQ(0u, g_Seen.m_Menu.m_uUndrawn);
}

TEST_F(FramesHarnessRun, AHoleAndTheFrontEndAfterItDrawEveryPixelAndTheBackdropComesBack) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  ASSERT_TRUE(g_Seen.m_bInGame);
  ASSERT_TRUE(g_Seen.m_Hole.m_bDrawn);
  EXPECT_EQ(0u, g_Seen.m_Hole.m_uUndrawn);
  ASSERT_TRUE(g_Seen.m_bBack);
  ASSERT_TRUE(g_Seen.m_Back.m_bDrawn);
  EXPECT_EQ(0u, g_Seen.m_Back.m_uUndrawn);
  ExpectBackdrop(g_Seen.m_Back);
}

}  // namespace
