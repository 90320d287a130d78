// The controls screen in the real game, driven through the harness: the
// first action's row captures, the R key typed on the keyboard (bound to
// the replay) reaches it through the input translator and becomes its
// binding, and the two actions swap; Escape asks whether to keep the change, Return
// (Yes) applies it and the profile save writes it to "keyboard.dat".
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "TestDataPaths.h"
#include "frontend/BaseScreen.h"
#include "frontend/ClsInfo.h"
#include "frontend/FrontendMan.h"
#include "profile/ControlMappingItem.h"
#include "profile/UserProfileWiz.h"
#include "screens/ControllerScreenPC.h"
#include "widgets/GenericScreen.h"

namespace {

using CMI = ControlMappingItem;
constexpr uint32_t kSettleSteps = 8;
constexpr int32_t kSpace = 49;
constexpr int32_t kKeyR = 15;

struct Observed {
  int m_nStatus = -1;
  bool m_bOpened = false, m_bScreen = false;
  bool m_bCapturing = false;
  int32_t m_nPendingShoot = -1, m_nPendingReplay = -1;
  int32_t m_nLiveShootBefore = -1;
  bool m_bExitAsked = false;
  std::string m_ScreenAfterYes;
  int32_t m_nLiveShoot = -1, m_nLiveReplay = -1;
  std::string m_KeyFile;
};
Observed g_Seen;

void Drive(FrontEndHarness& harness) {
  if (!FrontendMan::c_pTheInstance) return;
  UserProfileWiz::Open();
  for (int i = 0; i < 200 && UserProfileWiz::IsBusy(); ++i) harness.Step();
  g_Seen.m_bOpened = !UserProfileWiz::IsBusy();
  harness.Step(kSettleSteps);
  // The profile storage's rebuild stacks the foyer (with the profile choice
  // over it): clear it, so that the pushes below start from an empty stack.
  FrontendMan::c_pTheInstance->ScreenStackClear();
  harness.Step(8);
  BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "ControlsHarnessBelow");
  harness.Step(kSettleSteps);
  ControllerScreenPC::ScreenStackPush();
  harness.Step(kSettleSteps);
  ControllerScreenPC* pScreen = ControllerScreenPC::s_pInstance;
  g_Seen.m_bScreen = pScreen != nullptr;
  if (!pScreen) return;
  g_Seen.m_nLiveShootBefore = CMI::s_ControlMappingInfo[0][0].m_nIndex;
  // The capture starts from the row's select: a Return typed here would
  // reach the waiting row with its release (the rows take any key message).
  pScreen->OnRow(0);
  harness.Step(kSettleSteps);
  ControlMappingItem* pShoot = pScreen->GetItem(0, 0);
  g_Seen.m_bCapturing = pShoot && pShoot->IsAwaitingMapping();
  harness.Type(FrontEndHarness::kR);
  harness.Step(kSettleSteps);
  g_Seen.m_nPendingShoot = CMI::c_DummyControlChanges[0][0].m_nIndex;
  g_Seen.m_nPendingReplay = CMI::c_DummyControlChanges[0][3].m_nIndex;
  // The post-change wait, then leave.
  harness.Step(60);
  harness.Type(FrontEndHarness::kEscape);
  harness.Step(kSettleSteps);
  g_Seen.m_bExitAsked = GenericScreen::IsInStack(ControllerScreenPC::kExitAlert);
  harness.Type(FrontEndHarness::kReturn);
  harness.Step(kSettleSteps);
  for (int i = 0; i < 200 && UserProfileWiz::IsBusy(); ++i) harness.Step();
  harness.Step(kSettleSteps);
  const std::vector<std::string>& log = harness.GetScreenLog();
  g_Seen.m_ScreenAfterYes = log.empty() ? "" : log.back();
  g_Seen.m_nLiveShoot = CMI::s_ControlMappingInfo[0][0].m_nIndex;
  g_Seen.m_nLiveReplay = CMI::s_ControlMappingInfo[0][3].m_nIndex;
  char path[1024];
  if (UserProfileWiz::KeyboardFilePath(path, sizeof path)) {
    std::ifstream in(path, std::ios::binary);
    g_Seen.m_KeyFile.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
}

class ControlsHarnessRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (g_Seen.m_nStatus >= 0) return;
    g_Seen.m_nStatus = FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, [](FrontEndHarness& harness) { Drive(harness); });
  }
};

TEST_F(ControlsHarnessRun, ACapturedKeySwapsWithTheActionThatHadIt) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  ASSERT_TRUE(g_Seen.m_bOpened);
  ASSERT_TRUE(g_Seen.m_bScreen);
  EXPECT_EQ(kSpace, g_Seen.m_nLiveShootBefore);
  EXPECT_TRUE(g_Seen.m_bCapturing);
  EXPECT_EQ(kKeyR, g_Seen.m_nPendingShoot);
  EXPECT_EQ(kSpace, g_Seen.m_nPendingReplay);
}

TEST_F(ControlsHarnessRun, YesOnLeavingAppliesTheChangeAndSavesItToTheKeyFile) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  EXPECT_TRUE(g_Seen.m_bExitAsked);
  EXPECT_EQ("ControlsHarnessBelow", g_Seen.m_ScreenAfterYes);
  EXPECT_EQ(kKeyR, g_Seen.m_nLiveShoot);
  EXPECT_EQ(kSpace, g_Seen.m_nLiveReplay);
  ASSERT_EQ(CMI::kKeyMapSize, g_Seen.m_KeyFile.size());
  CMI::KeyMap saved;
  CMI::KeyMapFromBytes(reinterpret_cast<const uint8_t*>(g_Seen.m_KeyFile.data()), saved);
  EXPECT_EQ(kKeyR, saved[0][0].m_nIndex);
  EXPECT_EQ(kSpace, saved[0][3].m_nIndex);
}

}  // namespace
