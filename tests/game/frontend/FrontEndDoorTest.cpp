// The front end's door (FrontEndService, WindowsService) as the areas above
// the front end use it: without a manager every answer is the fallback's,
// written out, and a descriptor offered to the stack stays the caller's;
// with one, the stack, the screens, the queued pop, the prompt's data, the
// pad, the pointer mode, the focus and the mouse rule are the manager's own.
// The sounds, the input block and the skin belong to the manager's class and
// work with or without a manager.
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#include "FrontendManWorld.h"
#include "engine/XBase/LogTestSupport.h"
#include "frontend/FrontEndService.h"
#include "frontend/WindowsService.h"
#include "frontend/api/FrontEndFallback.h"
#include "frontend/api/WindowsFallback.h"

namespace fetest {
namespace {

using Log = std::vector<std::string>;

// Every answer of the door's screen, prompt and window calls, written out
// so two implementations can be compared whole.
std::string Answers(IFrontEnd& door, IWindows& windows) {
  ZymPtr<FrontEndCallback> pPop, pClose, pPositive, pNegative;
  door.GetPopScreenCallback(pPop);
  door.GetClosePromptCallback(pClose);
  door.GetPromptCallbacks(pPositive, pNegative);
  GamePad pad;
  pad.m_uPressed = 7;
  const bool bPad = door.CopyFrontendPad(pad);
  const char* pTop = door.GetTopScreenName();
  char line[256];
  std::snprintf(line, sizeof line,
                "running %d active %d stack %d top '%s' changing %d pop %d close %d prompt '%s' '%s' '%s' %d %d "
                "pad %d %u focused %d accepts %d",
                door.HasFrontendMan(), door.GetActiveScreen() != nullptr, door.GetScreenStackSize(),
                pTop ? pTop : "(none)", door.IsScreenChanging(), pPop.Get() != nullptr, pClose.Get() != nullptr,
                door.GetPromptText().c_str(), door.GetPromptOption1().c_str(), door.GetPromptOption2().c_str(),
                pPositive.Get() != nullptr, pNegative.Get() != nullptr, bPad, pad.m_uPressed,
                windows.GetFocusedWindow() != nullptr, windows.CanAcceptInput(nullptr));
  // The calls that change something leave nothing to see without a manager.
  door.SetActiveScreen(nullptr);
  door.ScreenStackForceTransition();
  door.SetPointerMode(3);
  door.ForceHideHintText();
  door.StartLandscapeEditor();
  door.StartLandscapePreview(true, line, 4);
  door.ExitLandscapeEditor();
  door.ShowPrompt("P", XString("a"), XString("b"), XString("c"), XString("d"), nullptr, nullptr, nullptr);
  door.SetPromptData("P", "text", "one", "two", nullptr, nullptr);
  windows.FocusOn(nullptr, false);
  return line;
}

class FrontEndDoorTest : public FrontendManWorld {};

TEST_F(FrontEndDoorTest, WithoutAManagerTheDoorAnswersAsAnUnregisteredContract) {
  FrontendMan* pKept = FrontendMan::c_pTheInstance;
  FrontendMan::c_pTheInstance = nullptr;
  EXPECT_EQ(FrontEndService::Running(), nullptr);
  const std::string expected =
      "running 0 active 0 stack 0 top '(none)' changing 0 pop 0 close 0 prompt '' '' '' 0 0 pad 0 7 focused 0 "
      "accepts 0";
  FrontEndFallback fallback;
  WindowsFallback windowsFallback;
  EXPECT_EQ(Answers(fallback, windowsFallback), expected);
  EXPECT_EQ(Answers(FrontEndService::Instance(), WindowsService::Instance()), expected);
  // A descriptor nobody takes stays the caller's: it is freed only when the
  // caller frees it.
  auto* pDescriptor = new TestDescriptor("Untaken");
  EXPECT_FALSE(fallback.ScreenStackPush(pDescriptor));
  EXPECT_FALSE(FrontEndService::Instance().ScreenStackPush(pDescriptor));
  EXPECT_EQ(Log{}, g_Log);
  delete pDescriptor;
  EXPECT_EQ(Log{"~Untaken"}, g_Log);
  FrontendMan::c_pTheInstance = pKept;
  EXPECT_EQ(FrontEndService::Running(), &FrontEndService::Instance());
  EXPECT_EQ(m_pManager->GetPointerMode(), 0) << "the pointer mode was not set without a manager";
}

TEST_F(FrontEndDoorTest, TheAreasAboveDriveTheStackAndScreensThroughTheDoor) {
  FrontEndService& door = FrontEndService::Instance();
  // Outside a game the first screen waits for the next update; a forced
  // transition builds it at once.
  EXPECT_TRUE(door.ScreenStackPush(new TestDescriptor("A")));
  EXPECT_EQ(Log{}, g_Log);
  EXPECT_TRUE(door.IsScreenChanging());
  door.ScreenStackForceTransition();
  EXPECT_EQ(Log{"build A"}, g_Log);
  EXPECT_EQ("A", Current());
  EXPECT_EQ(door.GetActiveScreen(), m_pManager->GetActiveScreen());
  ASSERT_NE(door.GetActiveScreen(), nullptr);
  EXPECT_TRUE(door.ScreenStackPush(new TestDescriptor("B")));
  EXPECT_EQ(2, door.GetScreenStackSize());
  EXPECT_STREQ("B", door.GetTopScreenName());
  // The pop callback runs from the manager's queue.
  ZymPtr<FrontEndCallback> pBack = door.PopScreenCallback();
  ASSERT_NE(pBack.Get(), nullptr);
  pBack->queueUp("Back", 0);
  EXPECT_EQ(2, door.GetScreenStackSize()) << "queued, not run during the call";
  Step();
  EXPECT_EQ(1, door.GetScreenStackSize());
  EXPECT_STREQ("A", door.GetTopScreenName());
  ZymPtr<FrontEndCallback> pClose;
  door.GetClosePromptCallback(pClose);
  EXPECT_NE(pClose.Get(), nullptr);

  // Back to one descriptor the screen comes back with a pan; the windows
  // take the mouse once it ends.
  for (int i = 0; i < 10 && door.IsScreenChanging(); ++i) Step();
  ASSERT_FALSE(door.IsScreenChanging());
  BaseScreen* pScreen = door.GetActiveScreen();
  ASSERT_NE(pScreen, nullptr);
  BaseWindow* pItem = AddTo(pScreen->GetRootWindow(), "Item");
  BaseWindow* pLoose = MakeTop("Loose");
  WindowsService& windows = WindowsService::Instance();
  for (BaseWindow* pWindow : {pItem, pLoose})
    EXPECT_EQ(windows.CanAcceptInput(pWindow), m_pManager->CanAcceptInput(pWindow)) << pWindow->GetIdentifier();
  EXPECT_TRUE(windows.CanAcceptInput(pItem));
  windows.FocusOn(pItem, false);
  EXPECT_EQ(pItem, Focused());
  EXPECT_EQ(pItem, windows.GetFocusedWindow());
  windows.FocusOn(nullptr, false);
  EXPECT_EQ(nullptr, Focused());

  door.SetPointerMode(2);
  EXPECT_EQ(2, m_pManager->GetPointerMode());
  m_pManager->GetFrontEndPad().m_uPressed = 0x41;
  GamePad pad;
  EXPECT_TRUE(door.CopyFrontendPad(pad));
  EXPECT_EQ(0x41u, pad.m_uPressed);

  door.ClearScreenStack();
  door.ScreenStackForceTransition();
  EXPECT_EQ(0, door.GetScreenStackSize());
  EXPECT_EQ(nullptr, door.GetTopScreenName());
}

TEST_F(FrontEndDoorTest, ThePromptsDataIsKeptByTheManager) {
  FrontEndService& door = FrontEndService::Instance();
  const ZymPtr<FrontEndCallback> pYes = Note("yes"), pNo = Note("no");
  door.SetPromptData("Quit", "Prompt.Quit", "FEText.Yes", "FEText.Maybe", pYes, pNo);
  EXPECT_STREQ("Prompt.Quit", door.GetPromptText().c_str());
  EXPECT_STREQ("FEText.Yes", door.GetPromptOption1().c_str());
  EXPECT_STREQ("FEText.Maybe", door.GetPromptOption2().c_str());
  EXPECT_STREQ("Quit", m_pManager->GetPromptName().c_str());
  ZymPtr<FrontEndCallback> pPositive, pNegative;
  door.GetPromptCallbacks(pPositive, pNegative);
  EXPECT_EQ(pYes.Get(), pPositive.Get());
  EXPECT_EQ(pNo.Get(), pNegative.Get());
}

TEST_F(FrontEndDoorTest, BlockAndSkinWorkWithOrWithoutAManager) {
  FrontEndService& door = FrontEndService::Instance();
  for (const bool bManager : {true, false}) {
    SCOPED_TRACE(bManager ? "with a manager" : "without one");
    FrontendMan* pKept = FrontendMan::c_pTheInstance;
    if (!bManager) FrontendMan::c_pTheInstance = nullptr;
    EXPECT_EQ(1, door.BlockInput(true, 3));
    EXPECT_EQ(1, FrontendMan::g_iBlock[0]);
    EXPECT_EQ(1, FrontendMan::g_iBlock[1]);
    EXPECT_EQ(-1, door.BlockInput(false, 3));
    EXPECT_EQ(0, FrontendMan::g_iBlock[0]);
    const struct {
      uint32_t m_uSet;
      uint32_t m_uSkin;
      const char* m_pName;
    } skins[] = {{2, 2, "FEgfx_light"}, {1, 1, "FEgfx_dark"}, {0, 0, "FEgfx"}};
    for (const auto& s : skins) {
      door.SetSkin(s.m_uSet);
      EXPECT_EQ(s.m_uSkin, door.GetSkin());
      EXPECT_STREQ(s.m_pName, door.GetSkinName().c_str());
    }
    vistest::Logged([&] { door.SetSkin(3); });
    EXPECT_EQ(0u, door.GetSkin()) << "a skin past the table is refused";
    FrontendMan::c_pTheInstance = pKept;
  }
}

}  // namespace
}  // namespace fetest
