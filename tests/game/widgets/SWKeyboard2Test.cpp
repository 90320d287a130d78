// The on-screen keyboard box: its make-up, the keys that accept and cancel
// (each queuing only its own callback, stamped "Keyboard"), its limits, the
// title that widens it, the front end held to it, and two boxes in a row.
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "MenuItemTestSupport.h"
#include "WidgetsTestSupport.h"
#include "frontend/BaseScreen.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/FrontendMan.h"
#include "frontend/StaticText.h"
#include "game/base/ScopedGameInterface.h"
#include "widgets/MenusService.h"
#include "widgets/SWKeyboard2.h"
#include "widgets/api/IMenus.h"

namespace {

// A box enters itself in static instance pointers and works through g_FrontEnd and g_Menus, so
// both services must be installed before a box opens and stay until the boxes are gone. Open and
// Close manage the references in m_Boxes, while the tests work with raw pointers.
class SWKeyboard2Test : public itemtest::ItemFixture {
 protected:
  void SetUp() override {
    itemtest::ItemFixture::SetUp();
    if (HasFatalFailure()) return;
    ZymPtr<XSpriteSetDescriptor> pFrames = widgettest::FrameSheet();
    LoadBundle("bundles:/Boxes.bdl", {{"FE_menus", pFrames.Get()}});
    // The front end's text items measure and show what is typed.
    m_UseFrontEnd.emplace(g_FrontEnd, &FrontEndService::Instance());
    // The widgets tell the front-end manager of the open box.
    m_UseHooks.emplace(g_Menus, &MenusService::Instance());
    BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "KeyboardTestScreen");
    // Carries out the pending push at once, so that the next line reads the new screen.
    m_pManager->ScreenStackForceTransition(false);
    m_pScreen = m_pManager->GetActiveScreen();
    ASSERT_NE(nullptr, m_pScreen);
  }
  void TearDown() override {
    // The fixture's references go first, so that the base teardown can destroy boxes that are
    // still open. The services are reset after it, in the reverse order of SetUp.
    m_Boxes.clear();
    itemtest::ItemFixture::TearDown();
    m_UseHooks.reset();
    m_UseFrontEnd.reset();
    // An address left here would reach the next test, whose input would then be held to a box that
    // is gone.
    EXPECT_EQ(nullptr, SWKeyboard2::c_pTheInstance);
    EXPECT_EQ(nullptr, KeyboardInputHelper::c_pTheInstance);
  }
  // Opens a box and keeps a reference in m_Boxes, which makes the returned raw pointer good until
  // Close or TearDown. If creation fails the result is null, so tests assert on it.
  SWKeyboard2* Open(const char* pTitle, bool bAccept = true, bool bCancel = true) {
    ZymPtr<SWKeyboard2> p =
        SWKeyboard2::Create(pTitle, bAccept ? FE::Bind(&wintest::Recorder::OnId, &m_Accepted) : nullptr, m_pScreen,
                            bCancel ? FE::Bind(&wintest::Recorder::OnId, &m_Cancelled) : nullptr);
    EXPECT_TRUE(p);
    m_Boxes.push_back(p);
    return p.Get();
  }
  // Does what an opener does to get rid of a box: hides it, takes it out of the root window and
  // drops the reference. The box is destroyed with that, so p must not be used afterwards.
  void Close(SWKeyboard2* p) {
    p->Hide();
    m_pScreen->GetRootWindow()->RemoveChildWindow(p);
    for (auto it = m_Boxes.begin(); it != m_Boxes.end(); ++it)
      if (it->Get() == p) {
        m_Boxes.erase(it);
        // The erase has made the iterator invalid, so the loop must end here.
        break;
      }
  }

  std::optional<ScopedGameInterface<IFrontEnd>> m_UseFrontEnd;
  std::optional<ScopedGameInterface<IMenus>> m_UseHooks;
  BaseScreen* m_pScreen = nullptr;
  std::vector<ZymPtr<SWKeyboard2>> m_Boxes;
  // Accepting and cancelling both record the same "id Keyboard", so they need a recorder each to
  // be told apart.
  wintest::Recorder m_Accepted, m_Cancelled;
};

// The parts are stacked around the box's layer of 27: the backdrop one below at 26, the frame on
// 27, the text at 28 and the caret at 29.
TEST_F(SWKeyboard2Test, TheBoxIsBuiltInItsOwnLayersInTheMiddle) {
  SWKeyboard2* p = Open("FEText.GolfersName");
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(p, SWKeyboard2::c_pTheInstance);
  // The cast is needed because the helper is a base class of the box, and its part of the object
  // may have another address than p.
  EXPECT_EQ(static_cast<KeyboardInputHelper*>(p), KeyboardInputHelper::c_pTheInstance);
  EXPECT_STREQ("Keyboard", p->GetIdentifier().c_str());
  EXPECT_EQ(m_pScreen->GetRootWindow(), p->GetParent());
  EXPECT_EQ(270.0f, p->GetSize().x);
  EXPECT_EQ(40.0f, p->GetSize().y);
  EXPECT_EQ(240.0f, p->RelativePosition().x);
  EXPECT_EQ(160.0f, p->RelativePosition().y);
  EXPECT_EQ(27, p->GetLayer());
  EXPECT_TRUE(p->IsModal());
  const XColor4ub teal = {0, 128, 128, 255};
  EXPECT_EQ(teal.g, p->GetColour().g);
  EXPECT_EQ(teal.b, p->GetColour().b);
  EXPECT_EQ(7u, p->GetMaxLength());
  EXPECT_EQ(215.0f, p->GetMaxWidth());
  ASSERT_NE(nullptr, p->GetFrame());
  EXPECT_EQ(MenuBox::kBoxType_MenuItem, p->GetFrame()->GetBoxType());
  EXPECT_EQ(27, p->GetFrame()->GetScene());
  EXPECT_EQ(-10.0f, p->GetFrame()->GetPosition().y);
  ASSERT_NE(nullptr, p->GetBackdrop());
  EXPECT_EQ(26, p->GetBackdrop()->GetScene());
  EXPECT_EQ(300.0f, p->GetBackdrop()->GetWidth());
  EXPECT_EQ(110.0f, p->GetBackdrop()->GetHeight());
  EXPECT_TRUE(p->GetBackdrop()->IsDarkBackgroundShown());
  StaticText* pText = p->GetTextItem();
  ASSERT_NE(nullptr, pText);
  EXPECT_STREQ("keyboard_text", pText->GetIdentifier().c_str());
  EXPECT_EQ(28, pText->GetLayer());
  EXPECT_EQ(-108.0f, pText->RelativePosition().x);
  ASSERT_NE(nullptr, p->GetCaret());
  EXPECT_EQ(29, p->GetCaret()->GetSceneIndex());
}

// The keys queue a callback and neither close the box nor clear its text. That is why the box
// still accepts with the keypad's Enter after Escape has been pressed.
TEST_F(SWKeyboard2Test, ReturnAcceptsEvenWhenEmptyAndEscapeOnlyCancels) {
  SWKeyboard2* p = Open("FEText.GolfersName");
  ASSERT_NE(nullptr, p);
  p->HandleKeyPress(KeyboardInputHelper::kKey_Return);
  Drain();
  EXPECT_EQ(std::vector<std::string>{"id Keyboard"}, m_Accepted.m_Runs);
  EXPECT_TRUE(m_Cancelled.m_Runs.empty());
  EXPECT_STREQ("", p->GetText().c_str());

  // Emptied so that the check after Escape cannot be met by the run that Return left behind.
  m_Accepted.m_Runs.clear();
  p->HandleKeyPress(0);  // 'a'
  p->HandleKeyPress(KeyboardInputHelper::kKey_Escape);
  Drain();
  EXPECT_TRUE(m_Accepted.m_Runs.empty());
  EXPECT_EQ(std::vector<std::string>{"id Keyboard"}, m_Cancelled.m_Runs);
  // The text stays until the opener drops the box.
  EXPECT_STREQ("a", p->GetText().c_str());
  EXPECT_EQ(p, SWKeyboard2::c_pTheInstance);

  // Enter on the keypad accepts too.
  p->HandleKeyPress(KeyboardInputHelper::kKey_NumpadEnter);
  Drain();
  EXPECT_EQ(std::vector<std::string>{"id Keyboard"}, m_Accepted.m_Runs);
}

TEST_F(SWKeyboard2Test, KeysWithoutACallbackQueueNothing) {
  SWKeyboard2* p = Open("FEText.GolfersName", false, false);
  ASSERT_NE(nullptr, p);
  p->HandleKeyPress(KeyboardInputHelper::kKey_Return);
  p->HandleKeyPress(KeyboardInputHelper::kKey_Escape);
  // The queue itself is looked at, without a Drain, since draining would empty it and hide a
  // callback queued by mistake.
  EXPECT_TRUE(Queue().IsEmpty());
}

TEST_F(SWKeyboard2Test, TheTextStopsAtSevenCharacters) {
  SWKeyboard2* p = Open("FEText.GolfersName");
  ASSERT_NE(nullptr, p);
  // Ten presses alternate between two letters, so the result shows that the first seven are kept
  // and the last three refused.
  for (int i = 0; i < 10; ++i) p->HandleKeyPress(i % 2 == 0 ? 0u : 1u);  // a, s, a, s...
  EXPECT_STREQ("asasasa", p->GetText().c_str());
  p->SetText("abcdefghij");
  EXPECT_STREQ("abcdefg", p->GetText().c_str());

  // Without the length limit the width of 215 stops it: as many letters
  // as the monospaced font fits at the label's size of 25.
  p->SetText("");
  p->SetMaxLength(200);
  for (int i = 0; i < 200; ++i) p->HandleKeyPress(0);
  // The width limit allows the whole letters that fit into 215. If a letter is one unit wide at
  // scale 1, it takes 25 here, and 215 / 25 = 8.6 leaves room for 8.
  const float letter = Width("a") * 25.0f;
  ASSERT_GT(letter, 0.0f);
  const size_t fits = size_t(215.0f / letter);
  // Shows that 200 presses are enough to run into the width, so that neither their number nor the
  // length limit of 200 decides the result.
  ASSERT_LT(fits, 200u);
  EXPECT_EQ(std::string(fits, 'a'), p->GetText().c_str());
}

// FitToTitle leaves the box at 270 for a short title and makes it 50 wider than a long one: a
// title 300 wide would give 350. The height stays at 40. The title is measured after a
// LogicUpdate, and the first box is closed before the second opens.
TEST_F(SWKeyboard2Test, ALongTitleWidensTheBoxAndAShortOneDoesNot) {
  SWKeyboard2* pShort = Open("Name");
  ASSERT_NE(nullptr, pShort);
  pShort->LogicUpdate(16);
  pShort->FitToTitle();
  EXPECT_EQ(270.0f, pShort->GetSize().x);
  Close(pShort);

  const std::string title(40, 'W');
  SWKeyboard2* pLong = Open(title.c_str());
  ASSERT_NE(nullptr, pLong);
  pLong->LogicUpdate(16);
  ASSERT_NE(nullptr, pLong->GetTitle());
  const float width = pLong->GetTitle()->GetTextWidth();
  ASSERT_GT(width, 270.0f);
  pLong->FitToTitle();
  EXPECT_EQ(width + 50.0f, pLong->GetSize().x);
  EXPECT_EQ(40.0f, pLong->GetSize().y);
}

// The other window is asked before, during and after the box's life, which shows that the box is
// what blocks it and that closing the box lifts the block.
TEST_F(SWKeyboard2Test, WhileABoxExistsOnlyItTakesInput) {
  BaseWindow* pOther = AddTo(m_pScreen->GetRootWindow(), "Other");
  EXPECT_TRUE(m_pManager->CanAcceptInput(pOther));
  SWKeyboard2* p = Open("FEText.GolfersName");
  ASSERT_NE(nullptr, p);
  EXPECT_FALSE(m_pManager->CanAcceptInput(pOther));
  EXPECT_TRUE(m_pManager->CanAcceptInput(p));
  Close(p);
  EXPECT_EQ(nullptr, SWKeyboard2::c_pTheInstance);
  EXPECT_TRUE(m_pManager->CanAcceptInput(pOther));
}

// Both boxes use the same static pointers, and the newer one has taken them over. Destroying the
// older box may therefore clear them only if they still name that box; otherwise the newer one
// would stop receiving keys.
TEST_F(SWKeyboard2Test, DestroyingAnOlderBoxLeavesTheNewerOneTyping) {
  SWKeyboard2* pOlder = Open("FEText.GolfersName");
  SWKeyboard2* pNewer = Open("FEText.GolfersName");
  ASSERT_NE(nullptr, pOlder);
  ASSERT_NE(nullptr, pNewer);
  Close(pOlder);
  EXPECT_EQ(pNewer, SWKeyboard2::c_pTheInstance);
  ASSERT_EQ(static_cast<KeyboardInputHelper*>(pNewer), KeyboardInputHelper::c_pTheInstance);
  // The key goes in through the static pointer and not through pNewer, so the test covers the way
  // by which typing finds the current box.
  KeyboardInputHelper::c_pTheInstance->HandleKeyPress(2);  // 'd'
  EXPECT_STREQ("d", pNewer->GetText().c_str());
  KeyboardInputHelper::c_pTheInstance->HandleKeyPress(KeyboardInputHelper::kKey_Return);
  Drain();
  EXPECT_EQ(std::vector<std::string>{"id Keyboard"}, m_Accepted.m_Runs);
  Close(pNewer);
  EXPECT_EQ(nullptr, SWKeyboard2::c_pTheInstance);
  EXPECT_EQ(nullptr, KeyboardInputHelper::c_pTheInstance);
}

}  // namespace
