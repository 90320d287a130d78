// The controls screen with the key-binding items reaching it through the
// front end's services: a captured key already bound in the category swaps
// the two bindings and both rows show it; defaults then No keep the live
// bindings; an accepted change lands in "keyboard.dat"; leaving without a
// change asks nothing.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

#include "XApp/KeyboardMessage.h"
#include "ZymHelp/ZymUserDocPath.h"
#include "frontend/ClsInfo.h"
#include "frontend/FrontEndService.h"
#include "frontend/api/IFrontEnd.h"
#include "game/base/ScopedGameInterface.h"
#include "game/screens/SettingsScreensTestSupport.h"
#include "profile/ControlMappingItem.h"
#include "profile/UserProfileWiz.h"
#include "screens/ScreensService.h"
#include "screens/settings/ControllerScreenPC.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"

namespace controlstest {

using CMI = ControlMappingItem;

// The Mac key codes of the default bindings used here.
constexpr int32_t kSpace = 49;
constexpr int32_t kReturn = 36;
constexpr int32_t kKeyR = 15;

class ControllerScreenPCTest : public screentest::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    if (HasFatalFailure()) return;
    // A writable array, because mkdtemp replaces the six X characters in place with the name it
    // creates.
    char pattern[] = "/tmp/controlsscreenXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    m_strFolder = std::string(pattern) + "/";
    // Points the user document path at the temporary folder, so the test's "keyboard.dat" is
    // written there and not among the user's own files. File names are appended directly, hence
    // the slash added above.
    std::snprintf(g_UserDocPath, sizeof g_UserDocPath, "%s", m_strFolder.c_str());
    m_pHooks = std::make_unique<ScopedGameInterface<IScreens>>(g_Screens, &ScreensService::Instance());
    m_pFrontEnd = std::make_unique<ScopedGameInterface<IFrontEnd>>(g_FrontEnd, &FrontEndService::Instance());
    LoadTexts({{"FEText.ControlShootActivate", "Shoot"}, {"FEText.ControlClubPanal", "Clubs"}});
    ZymPtr<XSpriteSetDescriptor> pTab = itemtest::Sheet("Keyboard_Icon", 64, 16);
    LoadBundle("bundles:/Tabs.bdl", {{"Keyboard_Icon", pTab.Get()}});
    // The profile and control map state is static and outlives a test. Both are put back before
    // each one, since a test may change a live binding and the next expects the defaults.
    UserProfileWiz::ResetClassState();
    CMI::InitializeControlMap();
    // A screen to lie beneath the controls screen, so that leaving it lowers the stack by one
    // instead of emptying it.
    BaseScreen::ScreenStackPushT(ClsInfo<RuvaBaseScreen>(), "RuvaBaseScreen");
  }
  // The screens come down while the two service interfaces are still in place, and those are then
  // removed in the reverse order of their setting.
  void TearDown() override {
    m_pWiz = nullptr;
    UserProfileWiz::ResetClassState();
    ScreenFixture::TearDown();
    m_pFrontEnd.reset();
    m_pHooks.reset();
    // The files go before the folder, as a folder that still holds files cannot be removed. A test
    // that never saved has no such file, and the failed removal is ignored.
    for (const char* pName : {"keyboard.dat", "Profile_PROFILES.DAT"}) std::remove((m_strFolder + pName).c_str());
    std::remove(m_strFolder.c_str());
    g_UserDocPath[0] = 0;
  }
  // A fatal assertion needs a function that returns void, so this one only records a null screen
  // and each caller asserts on it before use.
  ControllerScreenPC* Open() {
    ControllerScreenPC::ScreenStackPush();
    ControllerScreenPC* p = Active<ControllerScreenPC>();
    EXPECT_NE(nullptr, p);
    return p;
  }
  // Selects the action's row and ends the capture with the key.
  static void Capture(ControllerScreenPC* p, uint32_t action, int32_t key) {
    p->OnRow(static_cast<int32_t>(action));
    ASSERT_TRUE(p->GetItem(0, action)->IsAwaitingMapping());
    KeyboardMessage message(key, 0, 1);
    p->GetItem(0, action)->SwallowInput(&message);
  }
  // The copy the screen edits, against the bindings in use that Live reads. Both look at category
  // 0, and the tests compare them to see when a change takes effect.
  static int32_t Pending(uint32_t action) { return CMI::c_DummyControlChanges[0][action].m_nIndex; }
  static int32_t Live(uint32_t action) { return CMI::s_ControlMappingInfo[0][action].m_nIndex; }

  std::string m_strFolder;
  std::unique_ptr<ScopedGameInterface<IScreens>> m_pHooks;
  std::unique_ptr<ScopedGameInterface<IFrontEnd>> m_pFrontEnd;
  ZymPtr<UserProfileWiz> m_pWiz;
};

TEST_F(ControllerScreenPCTest, AKeyBoundInTheCategorySwapsWithTheCapturedOne) {
  ASSERT_EQ(kSpace, Live(0));
  ASSERT_EQ(kReturn, Live(1));
  ControllerScreenPC* p = Open();
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(0u, ControllerScreenPC::m_uCurrentCat);
  ASSERT_NE(nullptr, p->GetMenu());
  EXPECT_EQ(ControllerScreenPC::kNumActions + 1, p->GetMenu()->CountItems()) << "the actions and the reset entry";
  EXPECT_TRUE(ControllerScreenPC::IsRelevantInput(KeyboardMessage::kType));
  // Copied before the capture, since the rows' texts are about to change. They must differ, or the
  // text checks at the end would pass without a swap.
  const std::string spaceText = p->GetItem(0, 0)->GetBindingText().c_str();
  const std::string returnText = p->GetItem(0, 1)->GetBindingText().c_str();
  ASSERT_NE(spaceText, returnText);
  // While a row captures, the list and the back button cannot be chosen.
  p->OnRow(0);
  EXPECT_FALSE(p->GetBackButton()->IsSelectable());
  // Return (36) already belongs to action 1, so giving it to action 0 hands Space (49) to action 1
  // instead of leaving one key on two actions.
  KeyboardMessage message(kReturn, 0, 1);
  p->GetItem(0, 0)->SwallowInput(&message);
  EXPECT_TRUE(p->GetBackButton()->IsSelectable());
  EXPECT_TRUE(p->IsKeyChanged());
  EXPECT_EQ(kReturn, Pending(0));
  EXPECT_EQ(kSpace, Pending(1)) << "the two swap";
  EXPECT_EQ(kSpace, Live(0)) << "the live bindings wait for the accept";
  EXPECT_EQ(returnText, p->GetItem(0, 0)->GetBindingText().c_str());
  EXPECT_EQ(spaceText, p->GetItem(0, 1)->GetBindingText().c_str()) << "both rows show the new texts";
}

TEST_F(ControllerScreenPCTest, DefaultsThenNoOnExitKeepTheLiveBindings) {
  // A live binding that differs from the default.
  CMI::s_ControlMappingInfo[0][3].m_nIndex = kSpace + 100;
  ControllerScreenPC* p = Open();
  ASSERT_NE(nullptr, p);
  // Counted with the controls screen open, so one less means that it has closed.
  const int32_t depth = m_pManager->GetStackSize();
  p->ResetToDefault();
  ASSERT_TRUE(GenericScreen::IsInStack(ControllerScreenPC::kResetAlert));
  Answer(1);
  // The answer is only stored by the alert; the screen acts on it in its next update.
  p->LogicUpdate(m_uTime += 16);
  EXPECT_FALSE(GenericScreen::IsInStack(ControllerScreenPC::kResetAlert));
  // The default of action 3 is 15, while its live binding stays at 149 until a change is accepted.
  // Answer 2 on the exit alert is the No that drops the pending copy.
  EXPECT_EQ(kKeyR, Pending(3)) << "the pending copy holds the defaults";
  EXPECT_TRUE(p->IsKeyChanged());
  p->ExitScreen();
  ASSERT_TRUE(GenericScreen::IsInStack(ControllerScreenPC::kExitAlert));
  Answer(2);
  p->LogicUpdate(m_uTime += 16);
  EXPECT_EQ(depth - 1, m_pManager->GetStackSize());
  EXPECT_EQ(kSpace + 100, Live(3));
}

TEST_F(ControllerScreenPCTest, LeavingUnchangedAsksNothingAndAnAcceptSavesTheNewKey) {
  ControllerScreenPC* p = Open();
  ASSERT_NE(nullptr, p);
  int32_t depth = m_pManager->GetStackSize();
  // With nothing changed the screen leaves within this call, with no alert to answer and no update
  // needed.
  p->ExitScreen();
  EXPECT_FALSE(GenericScreen::IsInStack(ControllerScreenPC::kExitAlert));
  EXPECT_EQ(depth - 1, m_pManager->GetStackSize());

  // Opened again at once, within the wait after a capture, it still lists
  // the actions.
  p = Open();
  ASSERT_NE(nullptr, p);
  Capture(p, 2, kSpace);
  p->OnRow(2);
  ASSERT_TRUE(CMI::IsBusy());
  // Popped directly rather than through ExitScreen, so the pending Space on action 2 is abandoned
  // without a question and must not appear in the saved file.
  m_pManager->ScreenStackPop();

  m_pWiz = ZymCreate<UserProfileWiz>();
  UserProfileWiz::Open();
  // Each update moves the storage work on by a step; the bound of 100 keeps a stuck wizard from
  // hanging the test.
  for (int i = 0; i < 100 && UserProfileWiz::IsBusy(); ++i) m_pWiz->LogicUpdate(0);
  p = Open();
  ASSERT_NE(nullptr, p);
  ASSERT_TRUE(CMI::IsBusy());
  ASSERT_NE(nullptr, p->GetItem(0, 3));
  depth = m_pManager->GetStackSize();
  Capture(p, 3, kKeyR + 1);
  p->ExitScreen();
  Answer(1);
  p->LogicUpdate(m_uTime += 16);
  EXPECT_EQ(depth - 1, m_pManager->GetStackSize());
  EXPECT_EQ(kKeyR + 1, Live(3));
  // The accept changes the live binding at once, but the file is written by the wizard's later
  // updates, so it can be read only after the loop below.
  ASSERT_TRUE(UserProfileWiz::IsBusy()) << "a save is requested";
  for (int i = 0; i < 100 && UserProfileWiz::IsBusy(); ++i) m_pWiz->LogicUpdate(0);
  ASSERT_FALSE(UserProfileWiz::IsBusy());
  std::ifstream in(m_strFolder + "keyboard.dat", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // KeyMapFromBytes gets a bare pointer with no length, so the size has to be right before the
  // bytes are read.
  ASSERT_EQ(CMI::kKeyMapSize, bytes.size());
  CMI::KeyMap saved;
  CMI::KeyMapFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), saved);
  EXPECT_EQ(kKeyR + 1, saved[0][3].m_nIndex);
  // Action 0 still holds Space, which shows that the swap abandoned earlier did not leak into the
  // accepted bindings.
  EXPECT_EQ(kSpace, saved[0][0].m_nIndex);
}

}  // namespace controlstest
