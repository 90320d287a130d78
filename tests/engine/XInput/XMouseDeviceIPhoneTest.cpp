// The mouse: buttons, movements and the wheel from the window's events into
// the queue, the queue's limit, and the update passing them on as buttons and
// differences, with the wheel coming to rest one update later and the
// position published in gMousePos.
#include <gtest/gtest.h>
#include <string>

#include "InputTestSupport.h"
#include "XBase/XString.h"
#include "XInput/XMouseDeviceIPhone.h"

using namespace inputtest;

namespace {

class MouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartInputUnit();
    m_mouse = ZymCreate<XMouseDeviceIPhone>();
    EXPECT_EQ(m_mouse->Initialize(1), ZYM_OK);
    // A wheel of an earlier test comes to rest.
    m_mouse->Update(nullptr);
    ASSERT_EQ(m_mouse->RegisterAllUpdatesCallback(&RecordEvent), ZYM_OK);
    g_events.clear();
  }
  void TearDown() override {
    m_mouse = nullptr;
    g_events.clear();
  }
  std::vector<std::string> Update() {
    g_events.clear();
    EXPECT_EQ(m_mouse->Update(nullptr), ZYM_OK);
    return EventTexts();
  }

  ZymPtr<XMouseDeviceIPhone> m_mouse;
};

TEST_F(MouseTest, InitializeInstallsFiveHandlers) {
  ZymPtr<XMouseDeviceIPhone> mouse = ZymCreate<XMouseDeviceIPhone>();
  uint32_t before = XInputEventTarget::GetHandlerCount();
  EXPECT_EQ(mouse->Initialize(1), ZYM_OK);
  EXPECT_EQ(XInputEventTarget::GetHandlerCount(), before + 5);
  mouse = nullptr;
  EXPECT_EQ(XInputEventTarget::GetHandlerCount(), before);
}

TEST_F(MouseTest, MovementsAreTruncatedToWholeUnits) {
  Feed(XInputEvent::MouseMoved(100.5f, 40.25f, 3.7f, -2.2f));
  Feed(XInputEvent::MouseDragged(101.0f, 41.0f, -0.9f, 0.99f));
  ASSERT_EQ(m_mouse->GetQueuedCount(), 4u);
  EXPECT_EQ(m_mouse->GetQueued(0).m_uKind, (uint32_t)XMouseDeviceIPhone::kKindMoveX);
  EXPECT_EQ(m_mouse->GetQueued(1).m_uKind, (uint32_t)XMouseDeviceIPhone::kKindMoveY);
  EXPECT_EQ(m_mouse->GetPositionX(), 101.0f);
  EXPECT_EQ(Update(), std::vector<std::string>({"diff 0 3", "diff 1 -2", "diff 0 0", "diff 1 0"}));
  for (const Event& e : g_events) {
    EXPECT_EQ(e.device, static_cast<IXInputDevice*>(m_mouse.Get()));
    EXPECT_EQ(e.details.m_uDeviceIndex, 0u);
    EXPECT_EQ(e.details.m_uExtra, 0u);
  }
  // The last location is published by the update.
  EXPECT_EQ(gMousePos.x, 101.0f);
  EXPECT_EQ(gMousePos.y, 41.0f);
  // Movements too large for 32 bits saturate.
  Feed(XInputEvent::MouseMoved(0, 0, 1e12f, -1e12f));
  EXPECT_EQ(Update(), std::vector<std::string>({"diff 0 2147483647", "diff 1 -2147483648"}));
}

TEST_F(MouseTest, ButtonsCountFromZero) {
  Stdout out;
  Feed(XInputEvent::MouseDown(1, 5, 6));
  Feed(XInputEvent::MouseDown(2, 5, 6));
  Feed(XInputEvent::MouseUp(2, 5, 6));
  Feed(XInputEvent::MouseDown(3, 5, 6));
  Feed(XInputEvent::MouseUp(3, 5, 6));
  Feed(XInputEvent::MouseUp(1, 5, 6));
  // An event without a button is no button.
  XInputEvent none = XInputEvent::MouseDown(0, 5, 6);
  Feed(none);
  none.m_uParams = 0;
  none.m_nMouseButton = 1;
  Feed(none);
  // Buttons pass without a word in the log.
  EXPECT_EQ(out.Take(), "");
  EXPECT_EQ(Update(), std::vector<std::string>({"button 0 down", "button 1 down", "button 1 up", "button 2 down",
                                                "button 2 up", "button 0 up"}));
  // A click does not move the published position.
  EXPECT_EQ(m_mouse->GetPositionX(), 0.0f);
}

TEST_F(MouseTest, TheWheelComesToRestOneUpdateLater) {
  Feed(XInputEvent::MouseWheel(2, 0, 0));
  EXPECT_EQ(Update(), std::vector<std::string>({"diff 2 2"}));
  EXPECT_EQ(Update(), std::vector<std::string>({"diff 2 0"}));
  EXPECT_TRUE(Update().empty());
  // The rest comes before the next update's events.
  Feed(XInputEvent::MouseWheel(-1, 0, 0));
  Feed(XInputEvent::MouseWheel(-3, 0, 0));
  EXPECT_EQ(Update(), std::vector<std::string>({"diff 2 -1", "diff 2 -3"}));
  {
    Stdout quiet;
    Feed(XInputEvent::MouseDown(1, 0, 0));
  }
  EXPECT_EQ(Update(), std::vector<std::string>({"diff 2 0", "button 0 down"}));
  // A wheel event without its delta moves by 0.
  XInputEvent w = XInputEvent::MouseWheel(5, 0, 0);
  w.m_uParams = 0;
  Feed(w);
  EXPECT_EQ(Update(), std::vector<std::string>({"diff 2 0"}));
  EXPECT_EQ(Update(), std::vector<std::string>({"diff 2 0"}));
}

TEST_F(MouseTest, TheQueueKeepsFortyNineEntriesCoalescingMovements) {
  Stdout quiet;
  for (int i = 0; i < 30; ++i) Feed(XInputEvent::MouseWheel(i, 0, 0));
  EXPECT_EQ(m_mouse->GetQueuedCount(), 30u);
  // 19 entries left: 9 movements of two; the last three join the ninth.
  for (int i = 0; i < 12; ++i) Feed(XInputEvent::MouseMoved((float)i, 0, 1, -2));
  EXPECT_EQ(m_mouse->GetQueuedCount(), 48u);
  EXPECT_EQ(m_mouse->GetQueued(46).m_nValue, 4);
  EXPECT_EQ(m_mouse->GetQueued(47).m_nValue, -8);
  // The location still follows the mouse.
  EXPECT_EQ(m_mouse->GetPositionX(), 11.0f);
  // The press fits; the release takes the place of the oldest wheel turn.
  Feed(XInputEvent::MouseDown(1, 0, 0));
  Feed(XInputEvent::MouseUp(1, 0, 0));
  EXPECT_EQ(m_mouse->GetQueuedCount(), 49u);
  std::vector<std::string> seen = Update();
  ASSERT_EQ(seen.size(), 49u);
  // The oldest wheel turn (0) joined the next one.
  EXPECT_EQ(seen.front(), "diff 2 1");
  EXPECT_EQ(seen[46], "diff 1 -8");
  EXPECT_EQ(seen[47], "button 0 down");
  EXPECT_EQ(seen.back(), "button 0 up");
  EXPECT_EQ(m_mouse->GetQueuedCount(), 0u);
  Update();
}

TEST_F(MouseTest, ABurstKeepsEveryButtonAndTheWholeMovement) {
  Stdout quiet;
  // A drag: press, a long run of movements, release, all in one frame.
  Feed(XInputEvent::MouseDown(1, 0, 0));
  int32_t total = 0;
  for (int i = 0; i < 200; ++i) {
    Feed(XInputEvent::MouseDragged((float)i, 0, 3, 0));
    total += 3;
    EXPECT_LE(m_mouse->GetQueuedCount(), 49u);
  }
  Feed(XInputEvent::MouseUp(1, 0, 0));
  std::vector<std::string> seen = Update();
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen.front(), "button 0 down");
  EXPECT_EQ(seen.back(), "button 0 up");
  // The oldest movement made room for the release and joined the next one:
  // together the movements still carry the whole distance.
  int32_t sum = 0;
  for (const std::string& text : seen)
    if (text.rfind("diff 0 ", 0) == 0) sum += std::stoi(text.substr(7));
  EXPECT_EQ(sum, total);
  // Wheel turns on a full queue add up.
  for (int i = 0; i < 49; ++i) Feed(XInputEvent::MouseDown(1, 0, 0));
  Feed(XInputEvent::MouseWheel(5, 0, 0));
  Feed(XInputEvent::MouseWheel(7, 0, 0));
  seen = Update();
  ASSERT_EQ(seen.size(), 49u);
  // A queue of buttons gives up its oldest button for the wheel.
  EXPECT_EQ(seen.back(), "diff 2 12");
  Update();
}

TEST_F(MouseTest, RegistrationsAndOtherOperations) {
  XControlDetails d = {};
  d.m_uControllerType = kControllerType_Any;
  EXPECT_EQ(m_mouse->RegisterCallback(&RecordEvent, d), ZYM_OK);
  EXPECT_EQ(m_mouse->GetCallbacks().GetPerControl()[0].m_Details.m_uControllerType, (uint32_t)kControllerType_Mouse);
  Stdout out;
  d.m_uControllerType = kControllerType_Keyboard;
  EXPECT_EQ(m_mouse->RegisterCallback(&RecordEvent, d), ZYM_E_FAIL);
  EXPECT_EQ(m_mouse->UnregisterCallback(&RecordEvent, d), ZYM_E_FAIL);
  std::string text = out.Take();
  EXPECT_NE(text.find("Failed to register mouse callback - wrong device specified.\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Failed to unregister mouse callback - wrong device specified.\n"), std::string::npos);
  d.m_uControllerType = kControllerType_Mouse;
  EXPECT_EQ(m_mouse->UnregisterCallback(&RecordEvent, d), ZYM_OK);

  uint32_t count = 1;
  IXDeviceState* state = m_mouse->GetDeviceState();
  EXPECT_EQ(state->GetButtons(count), nullptr);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(m_mouse->GetControllerType(), kControllerType_Mouse);
  EXPECT_FALSE(m_mouse->IsConnected());
  XString name("x");
  EXPECT_EQ(m_mouse->GetControlName(kControlType_Button, 0, name), ZYM_OK);
  EXPECT_STREQ(name.c_str(), "x");
  EXPECT_EQ(m_mouse->StopRumble(), ZYM_OK);
}

}  // namespace
