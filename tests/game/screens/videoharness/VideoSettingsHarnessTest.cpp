// The display settings in the real game, driven through the harness: every
// cell's label and value drawn whole at the text size (the resolution, as
// "1024x768", was squeezed to half size); only vertical sync changed, Apply shows the new mode and asks "vsa"; the
// renderer takes the mode and the screen restarts the input service; Yes
// writes the mode to the user's "local.cfg", which a restart's reading
// takes back.
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "TestDataPaths.h"
#include "ZymHelp/ZymConfigOptions.h"
#include "ZymHelp/ZymTaskAppBase.h"
#include "ZymHelp/ZymUserDocPath.h"
#include "frontend/BaseScreen.h"
#include "frontend/ClsInfo.h"
#include "frontend/FrontendMan.h"
#include "screens/settings/VideoScreen.h"
#include "widgets/GridList.h"
#include "widgets/OptionsGridItem.h"
#include "widgets/basescreens/GenericScreen.h"

namespace {

constexpr uint32_t kSettleSteps = 8;

// Every option of a configuration file, as a restart reads them.
struct Reader : ZymHelp::ZymCommandHandler {
  void OnCommand(const char* pName, const char* pValue) override { m_Options[pName] = pValue ? pValue : ""; }
  std::map<std::string, std::string> m_Options;
};

struct Observed {
  int m_nStatus = -1;
  bool m_bScreen = false;
  bool m_bApplyBefore = true, m_bApplyAfterChange = false;
  bool m_bAsked = false;
  bool m_bPendingSettled = false;
  uint32_t m_uVSyncBefore = 9, m_uVSyncAfter = 9;
  uint32_t m_uWidth = 0, m_uHeight = 0;
  // Each options cell's label and value: text, scale, and whether it
  // scrolls.
  struct Text {
    std::string m_Text;
    float m_fScale = 0.0f;
    bool m_bScrolling = true;
  };
  std::vector<Text> m_Texts;
  std::map<std::string, std::string> m_Written;
};
Observed g_Seen;

ZymHelp::ZymTaskAppBase* App() { return dynamic_cast<ZymHelp::ZymTaskAppBase*>(ZymHelp::ZymAppBase::c_pTheInstance); }

void Drive(FrontEndHarness& harness) {
  FrontendMan* pManager = FrontendMan::c_pTheInstance;
  if (!pManager || !App()) return;
  // The front end opens on the attract screen: clear it, so that the pushes
  // below start from an empty stack.
  pManager->ScreenStackClear();
  harness.Step(kSettleSteps);
  BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "VideoHarnessBelow");
  harness.Step(kSettleSteps);
  VideoScreen::ScreenStackPush();
  harness.Step(kSettleSteps);
  VideoScreen* pScreen = dynamic_cast<VideoScreen*>(pManager->GetActiveScreen());
  g_Seen.m_bScreen = pScreen && pScreen->GetGridList();
  if (!g_Seen.m_bScreen) return;
  GridList* pGrid = pScreen->GetGridList();
  for (uint32_t i = 0; i < pGrid->GetItemCount(); ++i)
    if (auto* pCell = dynamic_cast<OptionsGridItem*>(pGrid->GetItem(i)))
      for (LimitedSizeText* pText : {pCell->GetLabelText(), pCell->GetValueText()})
        if (pText) g_Seen.m_Texts.push_back({pText->GetText().c_str(), pText->GetScale(), pText->IsScrolling()});
  g_Seen.m_bApplyBefore = pGrid->GetItemByID(3)->IsEnabled();
  g_Seen.m_uVSyncBefore = pScreen->GetVSync();
  // Down twice to vertical sync, then flip it.
  harness.Type(FrontEndHarness::kDown);
  harness.Step(kSettleSteps);
  harness.Type(FrontEndHarness::kDown);
  harness.Step(kSettleSteps);
  harness.Type(g_Seen.m_uVSyncBefore == 1 ? FrontEndHarness::kLeft : FrontEndHarness::kRight);
  harness.Step(kSettleSteps);
  g_Seen.m_bApplyAfterChange = pGrid->GetItemByID(3)->IsEnabled();
  // Down to Apply and press it.
  harness.Type(FrontEndHarness::kDown);
  harness.Step(kSettleSteps);
  harness.Type(FrontEndHarness::kReturn);
  harness.Step(kSettleSteps);
  g_Seen.m_bAsked = GenericScreen::IsInStack(VideoScreen::kConfirmAlert);
  harness.Step(kSettleSteps);
  g_Seen.m_bPendingSettled = !pScreen->IsModePending();
  harness.Type(FrontEndHarness::kReturn);
  harness.Step(kSettleSteps);
  g_Seen.m_uVSyncAfter = (App()->GetDisplayFlags() & ZymHelp::Zym3dAppBase::kDisplay_WaitForRetrace) != 0 ? 1u : 0u;
  g_Seen.m_uWidth = App()->GetWidth();
  g_Seen.m_uHeight = App()->GetHeight();
  Reader restart;
  ZymHelp::ZymConfigOptions options;
  options.ParseConfigFile(restart, (std::string(ZymGetUserDocPath()) + "local.cfg").c_str());
  g_Seen.m_Written = restart.m_Options;
}

class VideoSettingsHarnessRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (g_Seen.m_nStatus >= 0) return;
    g_Seen.m_nStatus = FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, [](FrontEndHarness& harness) { Drive(harness); });
  }
};

TEST_F(VideoSettingsHarnessRun, EveryCellShowsItsLabelAndValueWholeAtTheTextSize) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  ASSERT_TRUE(g_Seen.m_bScreen);
  // Aspect ratio, resolution and vertical sync, a label and a value each.
  ASSERT_EQ(6u, g_Seen.m_Texts.size());
  EXPECT_NE(std::string::npos, g_Seen.m_Texts[3].m_Text.find('x')) << g_Seen.m_Texts[3].m_Text;
  for (const Observed::Text& text : g_Seen.m_Texts) {
    SCOPED_TRACE(text.m_Text);
    EXPECT_FALSE(text.m_bScrolling);
    EXPECT_FLOAT_EQ(18.0f, text.m_fScale);
  }
}

TEST_F(VideoSettingsHarnessRun, VerticalSyncAloneEnablesApplyWhichAsksAndTheModeSettles) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  ASSERT_TRUE(g_Seen.m_bScreen);
  EXPECT_FALSE(g_Seen.m_bApplyBefore);
  EXPECT_TRUE(g_Seen.m_bApplyAfterChange);
  EXPECT_TRUE(g_Seen.m_bAsked);
  EXPECT_TRUE(g_Seen.m_bPendingSettled) << "the renderer took the mode and the input service restarts";
  EXPECT_EQ(1u - g_Seen.m_uVSyncBefore, g_Seen.m_uVSyncAfter);
}

TEST_F(VideoSettingsHarnessRun, YesWritesTheModeToTheUsersConfigurationFile) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  EXPECT_EQ(std::to_string(g_Seen.m_uWidth), g_Seen.m_Written["/W"]);
  EXPECT_EQ(std::to_string(g_Seen.m_uHeight), g_Seen.m_Written["/H"]);
  EXPECT_EQ(std::to_string(g_Seen.m_uVSyncAfter), g_Seen.m_Written["/VSynchEnabled"]);
  EXPECT_EQ(1u, g_Seen.m_Written.count("/PERFORMANCE"));
  EXPECT_EQ(1u, g_Seen.m_Written.count("/REFRESH"));
  EXPECT_EQ(1u, g_Seen.m_Written.count("/FS") + g_Seen.m_Written.count("/WIN"));
}

}  // namespace
