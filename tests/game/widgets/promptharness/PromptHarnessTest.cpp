// The older in-screen prompt in the real game's front end, through the
// harness (the game starts once for the whole program): on a test screen
// whose button has the cursor, the prompt opens with the cursor on
// "Negative"; Escape closes it and gives the cursor back to the button.
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "FrontEndHarness.h"
#include "TestDataPaths.h"
#include "XBase/Vezed.h"
#include "frontend/BaseScreen.h"
#include "frontend/BaseWindow.h"
#include "frontend/ClsInfo.h"
#include "frontend/FrontendMan.h"
#include "widgets/ListBox.h"
#include "widgets/MenusService.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/api/IMenus.h"

namespace promptharness {

// The prompt of the menus' service the program registered.
ListBox* Prompt() {
  // The cast gives null when the registered implementation is not a MenusService, so a null result
  // means either no such service or no prompt open. Callers can't tell the two apart.
  auto* pHooks = dynamic_cast<MenusService*>(g_Menus.GetImplementation());
  return pHooks ? pHooks->GetPrompt() : nullptr;
}

constexpr const char* kScreenName = "PromptHarnessScreen";
constexpr uint32_t kSettleSteps = 4;

// Observe fills this during the game run and the test reads it afterwards. The defaults are values
// the test rejects, so a run that returns early fails: m_bInTreeAfter starts true because the test
// expects false.
struct Observed {
  int m_nStatus = -1;
  bool m_bScreen = false;
  bool m_bButtonFocused = false;
  bool m_bOpened = false;
  std::string m_FocusedOnOpen;
  uint32_t m_uRows = 0;
  bool m_bClosed = false;
  bool m_bInTreeAfter = true;
  std::string m_FocusedAfter;
};
Observed g_Seen;

std::string FocusedName(FrontendMan* pManager) {
  BaseWindow* p = pManager->GetFocusHelper().GetFocusedWindow();
  return p ? p->GetIdentifier().c_str() : "<none>";
}

void Observe(FrontEndHarness& harness) {
  FrontendMan* pManager = FrontendMan::c_pTheInstance;
  if (!pManager) return;
  BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), kScreenName);
  harness.Step(kSettleSteps);
  BaseScreen* pScreen = pManager->GetActiveScreen();
  BaseWindow* pRoot = pScreen ? pScreen->GetRootWindow() : nullptr;
  const std::vector<std::string>& screens = harness.GetScreenLog();
  // The log's last entry must be this screen too, since a root window alone could belong to
  // another active screen.
  g_Seen.m_bScreen = pRoot && !screens.empty() && screens.back() == kScreenName;
  if (!g_Seen.m_bScreen) return;

  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseWindow);
  ZymPtr<BaseWindow> pButton(pObject ? ZymFromPrimaryInterface<BaseWindow>(pObject.Get()) : nullptr);
  if (!pButton) return;
  pButton->SetIdentifier("Harness.Button");
  pButton->SetSize(XVector2f{100.0f, 20.0f});
  pRoot->AddChildWindow(pButton.Get());
  // The button must hold the cursor before the prompt opens, or there would be no earlier focus
  // for Escape to give back.
  pScreen->SetCursor(pButton.Get());
  harness.Step(kSettleSteps);
  g_Seen.m_bButtonFocused = FocusedName(pManager) == "Harness.Button";

  pManager->ShowPrompt("Harness.Prompt", XString("Harness.Question"), XString("Harness.Yes"), XString("Harness.Also"),
                       XString("Harness.No"), nullptr, nullptr, nullptr);
  harness.Step(kSettleSteps);
  ListBox* pPrompt = Prompt();
  // Comparing pointers shows that the window found under the root by that identifier is the very
  // prompt the service holds.
  g_Seen.m_bOpened = pPrompt && pRoot->FindChild("Harness.Prompt") == pPrompt;
  g_Seen.m_FocusedOnOpen = FocusedName(pManager);
  if (pPrompt && pPrompt->pMenu()) g_Seen.m_uRows = pPrompt->pMenu()->CountItems();

  harness.Type(FrontEndHarness::kEscape);
  harness.Step(kSettleSteps);
  // The service is asked again, and pPrompt is not used after Escape, as closing may have ended
  // that object's life.
  g_Seen.m_bClosed = Prompt() == nullptr;
  g_Seen.m_bInTreeAfter = pRoot->FindChild("Harness.Prompt") != nullptr;
  g_Seen.m_FocusedAfter = FocusedName(pManager);
  // Whatever happened, no prompt outlives the run.
  pManager->OnClosePrompt();
}

class PromptHarnessRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A status of 0 or more means the game has already run in this process, so a repeated suite
    // setup keeps the first results.
    if (g_Seen.m_nStatus >= 0) return;
    g_Seen.m_nStatus =
        FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, [](FrontEndHarness& harness) { Observe(harness); });
  }
};

TEST_F(PromptHarnessRun, ThePromptOpensOnNegativeAndEscapeGivesTheCursorBack) {
  // The assertions follow the order of Observe's steps, so the first one to fail names the step
  // that was not reached.
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  ASSERT_TRUE(g_Seen.m_bScreen);
  ASSERT_TRUE(g_Seen.m_bButtonFocused);
  ASSERT_TRUE(g_Seen.m_bOpened);
  EXPECT_EQ(6u, g_Seen.m_uRows);
  EXPECT_EQ("Negative", g_Seen.m_FocusedOnOpen);
  EXPECT_TRUE(g_Seen.m_bClosed);
  EXPECT_FALSE(g_Seen.m_bInTreeAfter);
  EXPECT_EQ("Harness.Button", g_Seen.m_FocusedAfter);
}

}  // namespace promptharness
