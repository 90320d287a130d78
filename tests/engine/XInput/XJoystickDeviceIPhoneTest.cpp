// The touch joystick: touches replayed from the queue into the finger table,
// the single-finger touch and tap, the two-finger pan and pinch zoom with
// their locks and zoom steps, three and six fingers, idle fingers, the tick
// monitor, and the callbacks told of every changed button and axis.
#include <cmath>
#include <gtest/gtest.h>

#include "InputTestSupport.h"
#include "XBase/XString.h"
#include "XInput/XJoystickDeviceIPhone.h"

using namespace inputtest;

namespace {

class JoystickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartInputUnit();
    ResetTouchState();
    m_joystick = ZymCreate<XJoystickDeviceIPhone>();
    Stdout out;
    EXPECT_EQ(m_joystick->Initialize(2), ZYM_OK);
    EXPECT_EQ(out.Take(), "Joystick iphone init\n");
    ASSERT_EQ(m_joystick->RegisterAllUpdatesCallback(&RecordEvent), ZYM_OK);
    g_events.clear();
  }
  void TearDown() override {
    m_joystick = nullptr;
    ResetTouchState();
    g_events.clear();
  }

  // Touches, with x and y as the finger table keeps them (the queue carries
  // them as b and a).
  void Down(uint32_t id, float x, float y) { ASSERT_TRUE(ZymIphoneQueueTouch(id, true, false, y, x)); }
  void Move(uint32_t id, float x, float y) { ASSERT_TRUE(ZymIphoneQueueTouch(id, false, true, y, x)); }
  void Up(uint32_t id) { ASSERT_TRUE(ZymIphoneQueueTouch(id, false, false, 0.0f, 0.0f)); }

  // One device update: the reported events as text; its printing in m_out.
  std::vector<std::string> Update() {
    g_events.clear();
    Stdout out;
    IXDeviceState* state = nullptr;
    EXPECT_EQ(m_joystick->Update(&state), ZYM_OK);
    EXPECT_EQ(state, m_joystick->GetDeviceState());
    m_out = out.Take();
    return EventTexts();
  }
  void Updates(uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) Update();
  }
  float Axis(uint32_t i) {
    uint32_t count = 0;
    float* axes = m_joystick->GetDeviceState()->GetAxes(count);
    return i < count ? axes[i] : NAN;
  }
  uint8_t ButtonState(uint32_t i) {
    uint32_t count = 0;
    uint8_t* buttons = m_joystick->GetDeviceState()->GetButtons(count);
    return i < count ? buttons[i] : 0xFF;
  }

  ZymPtr<XJoystickDeviceIPhone> m_joystick;
  std::string m_out;
};

typedef std::vector<std::string> Texts;

// The zoom axis for a start and a current distance, computed in double.
double Zoom(double startDistance, double distance) { return 125.0 * 0.001700051 * (startDistance - distance); }

TEST_F(JoystickTest, WithoutTouchesNothingIsReported) {
  uint32_t count = 0;
  IXDeviceState* state = m_joystick->GetDeviceState();
  state->GetButtons(count);
  EXPECT_EQ(count, 10u);
  state->GetAxes(count);
  EXPECT_EQ(count, 22u);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Update().empty());
  EXPECT_EQ(m_joystick->GetControllerType(), kControllerType_Joystick);
  XString name("x");
  EXPECT_EQ(m_joystick->GetControlName(kControlType_Axis, 3, name), ZYM_OK);
  EXPECT_STREQ(name.c_str(), "x");
}

TEST_F(JoystickTest, OneFingerDownMovingAndLiftedLate) {
  Down(1, 10, 20);
  EXPECT_EQ(Update(), Texts({"axis 0 10", "axis 1 20", "jbutton 1 down"}));
  EXPECT_EQ(g_IphoneTouchFingersRaw.m_uCount, 1u);
  EXPECT_EQ(g_FingersTouching, 1);
  EXPECT_EQ(g_pSingleFinger, &g_IphoneTouchFingersRaw.m_Fingers[0]);
  Move(1, 13, 24);
  EXPECT_EQ(Update(), Texts({"axis 0 13", "axis 1 24", "axis 6 3", "axis 7 4"}));
  // The last movement stays until the next one.
  EXPECT_TRUE(Update().empty());
  Move(1, 13, 24);
  EXPECT_EQ(Update(), Texts({"axis 6 0", "axis 7 0"}));
  // Lifted after 4 updates: no tap.
  Up(1);
  EXPECT_EQ(Update(), Texts({"jbutton 1 up"}));
  EXPECT_EQ(g_IphoneTouchFingersRaw.m_uCount, 0u);
  EXPECT_EQ(g_pSingleFinger, nullptr);
  EXPECT_TRUE(Update().empty());
  // The finger's position stays in the axes.
  EXPECT_EQ(Axis(0), 13.0f);
}

TEST_F(JoystickTest, AQuickLiftIsATap) {
  Down(1, 5, 6);
  EXPECT_EQ(Update(), Texts({"axis 0 5", "axis 1 6", "jbutton 1 down"}));
  Up(1);
  EXPECT_EQ(Update(), Texts({"jbutton 0 down", "jbutton 1 up"}));
  EXPECT_EQ(Update(), Texts({"jbutton 0 up"}));
  // Lifted in the second update after the first: still a tap.
  Down(2, 5, 6);
  Update();
  Update();
  Up(2);
  EXPECT_EQ(Update(), Texts({"jbutton 0 down", "jbutton 1 up"}));
  // A third update is too late.
  Update();
  Down(3, 5, 6);
  Updates(3);
  Up(3);
  EXPECT_EQ(Update(), Texts({"jbutton 1 up"}));
}

TEST_F(JoystickTest, ATouchBeganAndEndedInOneUpdateLastsOneUpdate) {
  Down(1, 5, 6);
  Up(1);
  EXPECT_EQ(Update(), Texts({"axis 0 5", "axis 1 6", "jbutton 1 down"}));
  EXPECT_EQ(m_out, "XInput - up in same frame as previous\n");
  EXPECT_EQ(g_touchQueueSize, 1u);
  EXPECT_EQ(Update(), Texts({"jbutton 0 down", "jbutton 1 up"}));
  EXPECT_EQ(g_touchQueueSize, 0u);
  EXPECT_EQ(m_out, "");
}

TEST_F(JoystickTest, TheQueueIsReplayedInOrderAndDeferredEntriesKeepTheirPlace) {
  // A second begin of the same finger waits, and so does everything of that
  // finger behind it; other fingers go on.
  Down(1, 1, 1);
  Down(1, 2, 2);
  Up(1);
  Down(2, 3, 3);
  Update();
  EXPECT_EQ(m_out, "XInput - down in same frame as previous\nXInput - up in same frame as previous\n");
  ASSERT_EQ(g_touchQueueSize, 2u);
  EXPECT_EQ(touchQueue[0].m_uId, 1u);
  EXPECT_EQ(touchQueue[0].m_bBegan, 1);
  EXPECT_EQ(touchQueue[1].m_bBegan, 0);
  EXPECT_EQ(g_IphoneTouchFingersRaw.m_uCount, 2u);
  // The late begin finds finger 1 still there: a record is filled again.
  Update();
  EXPECT_EQ(g_touchQueueSize, 1u);
  EXPECT_EQ(g_IphoneTouchFingersRaw.m_uCount, 3u);
  // A movement of an unknown finger is reported and dropped.
  Move(7, 1, 1);
  Update();
  EXPECT_EQ(m_out, "*** zym cant find finger id 0x7\n");
  EXPECT_EQ(g_touchQueueSize, 0u);
}

TEST_F(JoystickTest, AFingerEndedInTheUpdateItBeganIsReported) {
  Down(1, 1, 1);
  Down(2, 2, 2);
  Up(1);
  Update();
  EXPECT_EQ(m_out, "XInput -               serious failure input lost!\n");
  EXPECT_EQ(g_IphoneTouchFingersRaw.m_uCount, 1u);
  EXPECT_EQ(g_IphoneTouchFingersRaw.m_Fingers[0].m_uId, 2u);
  // An end of an unknown finger only counts.
  uint32_t upDowns = g_uNumUpDownsPerTickMonitor;
  Up(9);
  Update();
  EXPECT_EQ(g_uNumUpDownsPerTickMonitor, upDowns + 1);
  EXPECT_EQ(g_IphoneTouchFingersRaw.m_uCount, 1u);
  EXPECT_EQ(g_IphoneTouchFingersRaw.m_Fingers[0].m_uId, 2u);
}

TEST_F(JoystickTest, TheTouchQueueHoldsThirtyOneEntries) {
  for (uint32_t i = 0; i < 31; ++i) EXPECT_TRUE(ZymIphoneQueueTouch(100 + i, false, true, 0, 0));
  Stdout out;
  EXPECT_FALSE(ZymIphoneQueueTouch(200, true, false, 0, 0));
  EXPECT_EQ(out.Take(), "XInput - touch queue full\n");
  EXPECT_EQ(g_touchQueueSize, 31u);
  // Id 0 marks a free finger record.
  g_touchQueueSize = 0;
  EXPECT_FALSE(ZymIphoneQueueTouch(0, true, false, 0, 0));
  EXPECT_EQ(g_touchQueueSize, 0u);
}

TEST_F(JoystickTest, PinchZoomWithStepsOneWayAndTheOther) {
  Down(1, 0, 0);
  Down(2, 1000, 0);
  // Two fingers at rest: a zoom of nothing.
  EXPECT_EQ(Update(), Texts({"axis 10 1", "jbutton 4 down"}));
  EXPECT_EQ(g_pDualFingers[0], &g_IphoneTouchFingersRaw.m_Fingers[0]);
  EXPECT_EQ(g_pDualFingers[1], &g_IphoneTouchFingersRaw.m_Fingers[1]);
  EXPECT_FALSE(g_bBothDualFingersReleased);
  // Together by 400: zoom locked.
  Move(1, 200, 0);
  Move(2, 800, 0);
  Texts seen = Update();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].rfind("axis 14 ", 0), 0u);
  EXPECT_NEAR(Axis(14), Zoom(1000, 600), 1e-3);
  EXPECT_TRUE(m_joystick->IsZoomLocked());
  EXPECT_FALSE(m_joystick->IsPanLocked());
  // Past 100: one step, and the zoom is measured from here.
  Move(1, 260, 0);
  Move(2, 740, 0);
  seen = Update();
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_NEAR(Axis(14), Zoom(1000, 480), 1e-3);
  EXPECT_GT(Axis(14), 100.0f);
  EXPECT_EQ(seen.back(), "jbutton 6 down");
  EXPECT_EQ(g_IphoneTouchFingersRaw.m_Fingers[0].m_fStartX, 260.0f);
  EXPECT_EQ(g_IphoneTouchFingersRaw.m_Fingers[1].m_fStartX, 740.0f);
  EXPECT_EQ(Update(), Texts({"axis 14 0", "jbutton 6 up"}));
  // Apart past 100: the other step.
  Move(1, 0, 0);
  Move(2, 1000, 0);
  seen = Update();
  EXPECT_NEAR(Axis(14), Zoom(480, 1000), 1e-3);
  EXPECT_EQ(seen.back(), "jbutton 5 down");
  EXPECT_EQ(ButtonState(4), 1);
  // Both lifted: everything of the gesture is let go.
  Up(1);
  Up(2);
  EXPECT_EQ(Update(), Texts({"axis 10 0", "axis 14 0", "jbutton 4 up", "jbutton 5 up"}));
  EXPECT_FALSE(m_joystick->IsZoomLocked());
  EXPECT_TRUE(g_bBothDualFingersReleased);
}

TEST_F(JoystickTest, APanLocksUntilEveryFingerIsLifted) {
  Down(1, 100, 100);
  Down(2, 300, 100);
  EXPECT_EQ(Update(), Texts({"axis 10 1", "jbutton 4 down"}));
  // Both 30 to the right: 30 x 0.20833333 = 6.25 above 5.
  Move(1, 130, 100);
  Move(2, 330, 100);
  EXPECT_EQ(Update(), Texts({"axis 10 -29", "axis 12 30", "jbutton 3 down", "jbutton 4 up"}));
  EXPECT_TRUE(m_joystick->IsPanLocked());
  // A pinch that outweighs the pan stays a pan.
  Move(1, 200, 110);
  Move(2, 260, 110);
  Texts seen = Update();
  EXPECT_NEAR(Axis(14), Zoom(200, 60), 1e-3);
  EXPECT_EQ(Axis(11), 10.0f);
  EXPECT_EQ(Axis(13), 10.0f);
  EXPECT_EQ(ButtonState(3), 1);
  EXPECT_EQ(ButtonState(4), 0);
  // One finger left: no gesture, but the lock holds...
  Up(2);
  EXPECT_EQ(Update(), Texts({"axis 10 0", "axis 11 0", "axis 14 0", "jbutton 3 up"}));
  EXPECT_TRUE(m_joystick->IsPanLocked());
  // ...no single touch either, the finger being left of a gesture...
  EXPECT_EQ(g_pSingleFinger, nullptr);
  EXPECT_TRUE(Update().empty());
  // ...until the last finger goes.
  Up(1);
  EXPECT_TRUE(Update().empty());
  EXPECT_FALSE(m_joystick->IsPanLocked());
}

TEST_F(JoystickTest, ASmallPanIsNotLocked) {
  Down(1, 100, 100);
  Down(2, 300, 100);
  Update();
  // 20 up: 20 x 0.20833333 is below 5.
  Move(1, 100, 120);
  Move(2, 300, 120);
  Update();
  EXPECT_EQ(ButtonState(3), 1);
  EXPECT_FALSE(m_joystick->IsPanLocked());
  // Back: the zoom (nothing) is no smaller than the pan (nothing).
  Move(1, 100, 100);
  Move(2, 300, 100);
  Update();
  EXPECT_EQ(ButtonState(3), 0);
  EXPECT_EQ(ButtonState(4), 1);
}

TEST_F(JoystickTest, ResettingTheZoomFingersRestartsTheGesture) {
  Down(1, 0, 0);
  Down(2, 100, 0);
  Update();
  Move(1, 10, 5);
  Move(2, 50, 5);
  Update();
  EXPECT_NE(Axis(14), 0.0f);
  EXPECT_NE(Axis(12), 0.0f);
  g_bZymIPhoneResetZoomFingers = true;
  Update();
  EXPECT_FALSE(g_bZymIPhoneResetZoomFingers);
  EXPECT_EQ(Axis(12), 0.0f);
  EXPECT_EQ(Axis(13), 0.0f);
  EXPECT_EQ(Axis(14), 0.0f);
}

TEST_F(JoystickTest, ThreeFingers) {
  Down(1, 0, 0);
  Down(2, 10, 0);
  Down(3, 20, 0);
  EXPECT_EQ(Update(), Texts({"axis 10 1", "jbutton 2 down", "jbutton 4 down"}));
  EXPECT_EQ(g_pDualFingers[1], &g_IphoneTouchFingersRaw.m_Fingers[1]);
  Up(3);
  EXPECT_EQ(Update(), Texts({"jbutton 2 up"}));
}

TEST_F(JoystickTest, ASixthFingerStartsOver) {
  for (uint32_t id = 1; id <= 4; ++id) Down(id, (float)id, 0);
  Update();
  EXPECT_FALSE(g_IphoneTouch5FingersCheat);
  Down(5, 5, 0);
  Update();
  EXPECT_TRUE(g_IphoneTouch5FingersCheat);
  EXPECT_EQ(g_IphoneTouchFingersRaw.m_uCount, 5u);
  Down(6, 60, 70);
  Update();
  EXPECT_EQ(g_IphoneTouchFingersRaw.m_uCount, 1u);
  EXPECT_EQ(g_FingersTouching, 1);
  EXPECT_EQ(g_IphoneTouchFingersRaw.m_Fingers[0].m_uId, 6u);
  EXPECT_EQ(g_IphoneTouchFingersRaw.m_Fingers[0].m_fX, 60.0f);
  EXPECT_EQ(g_IphoneTouchFingersRaw.m_Fingers[0].m_fY, 70.0f);
  for (uint32_t i = 1; i < kTouchFingerRecords; ++i) EXPECT_EQ(g_IphoneTouchFingersRaw.m_Fingers[i].m_bActive, 0);
}

TEST_F(JoystickTest, ALateSecondFingerTakesOverTheSingleTouch) {
  Down(1, 10, 10);
  EXPECT_EQ(Update(), Texts({"axis 0 10", "axis 1 10", "jbutton 1 down"}));
  Updates(5);
  // Seven updates against one apart: more than 4.
  Down(2, 50, 60);
  EXPECT_EQ(Update(), Texts({"axis 0 50", "axis 1 60", "jbutton 1 up"}));
  EXPECT_EQ(g_pSingleFinger, &g_IphoneTouchFingersRaw.m_Fingers[1]);
  EXPECT_EQ(g_pDualFingers[0], nullptr);
  EXPECT_EQ(g_u2ndSingleFingerReleasedCnt, 1u);
  Move(2, 52, 61);
  EXPECT_EQ(Update(), Texts({"axis 0 52", "axis 1 61", "axis 6 2", "axis 7 1"}));
  // The newer finger lifted: one update of grace, then the first finger is
  // the single touch again.
  Up(2);
  EXPECT_TRUE(Update().empty());
  EXPECT_EQ(g_u2ndSingleFingerReleasedCnt, 0u);
  EXPECT_EQ(Update(), Texts({"axis 0 10", "axis 1 10", "axis 6 0", "axis 7 0", "jbutton 1 down"}));
}

TEST_F(JoystickTest, AnOlderFingerLiftedLeavesTheNewerSingleTouch) {
  Down(1, 10, 10);
  Updates(7);
  Down(2, 50, 60);
  Update();
  ASSERT_EQ(g_pSingleFinger, &g_IphoneTouchFingersRaw.m_Fingers[1]);
  // The first finger goes: the newer one moves to the first record and the
  // single touch follows it.
  Up(1);
  Move(2, 55, 66);
  EXPECT_EQ(Update(), Texts({"axis 0 55", "axis 1 66", "axis 6 5", "axis 7 6"}));
  EXPECT_EQ(g_pSingleFinger, &g_IphoneTouchFingersRaw.m_Fingers[0]);
  EXPECT_EQ(g_IphoneTouchFingersRaw.m_Fingers[0].m_uId, 2u);
}

TEST_F(JoystickTest, AnEarlySecondFingerMakesATwoFingerGesture) {
  Down(1, 10, 10);
  Update();
  Update();
  Down(2, 50, 10);
  EXPECT_EQ(Update(), Texts({"axis 10 1", "jbutton 1 up", "jbutton 4 down"}));
  EXPECT_EQ(g_pSingleFinger, nullptr);
  EXPECT_EQ(g_pDualFingers[0], &g_IphoneTouchFingersRaw.m_Fingers[0]);
}

TEST_F(JoystickTest, IdleFingersAreLetGoWhenTouchesComeAndGoTooFast) {
  Down(1, 0, 0);
  Update();
  // As if many touches had come and gone.
  g_uNumUpDownsPerTickMonitor = 100;
  Updates(59);
  EXPECT_EQ(g_touchQueueSize, 0u);
  Update();
  EXPECT_EQ(g_IphoneTouchFingersRaw.m_Fingers[0].m_uIdle, 61u);
  EXPECT_EQ(m_out, "XInput - releasing idle finger 0x1\n");
  ASSERT_EQ(g_touchQueueSize, 1u);
  EXPECT_EQ(touchQueue[0].m_uId, 1u);
  EXPECT_EQ(touchQueue[0].m_bBegan, 0);
  EXPECT_EQ(touchQueue[0].m_bMoved, 0);
  EXPECT_EQ(Update(), Texts({"jbutton 1 up"}));
  EXPECT_EQ(g_IphoneTouchFingersRaw.m_uCount, 0u);
}

TEST_F(JoystickTest, AFingerIdleTooLongClearsTheTable) {
  Down(1, 0, 0);
  Down(2, 100, 0);
  Update();
  Move(2, 101, 0);
  Updates(149);
  // Finger 1 has been idle 150 updates.
  EXPECT_EQ(g_IphoneTouchFingersRaw.m_uCount, 2u);
  EXPECT_TRUE(m_out.empty());
  Update();
  EXPECT_EQ(m_out, "\n\nAuto 5 finger trick!\n");
  EXPECT_EQ(g_IphoneTouchFingersRaw.m_uCount, 0u);
  EXPECT_EQ(g_FingersTouching, 0);
  EXPECT_EQ(ButtonState(4), 0);
}

TEST_F(JoystickTest, TheTickMonitorCountsSecondsOfTouches) {
  // Thirty updates to a second, the threshold growing with the seconds.
  Updates(31);
  EXPECT_EQ(g_uTouchTickMonitor, 31u);
  Update();
  EXPECT_EQ(g_uTouchTickMonitor, 0u);
  EXPECT_EQ(g_uTouchTickMonitorSecs, 0u);  // nothing counted
  g_uNumUpDownsPerTickMonitor = 5;
  Updates(32);
  EXPECT_EQ(g_uTouchTickMonitorSecs, 1u);
  Updates(61);
  EXPECT_EQ(g_uTouchTickMonitorSecs, 1u);
  Update();
  EXPECT_EQ(g_uTouchTickMonitorSecs, 2u);
  EXPECT_EQ(g_uNumUpDownsPerTickMonitor, 5u);
  // Past 3 seconds both start over.
  g_uTouchTickMonitorSecs = 4;
  g_uTouchTickMonitor = 0;
  Updates(151);
  EXPECT_EQ(g_uTouchTickMonitorSecs, 4u);
  Update();
  EXPECT_EQ(g_uTouchTickMonitorSecs, 0u);
  EXPECT_EQ(g_uNumUpDownsPerTickMonitor, 0u);
}

TEST_F(JoystickTest, EachCallbackHearsEveryChangeInTurn) {
  ASSERT_EQ(m_joystick->RegisterAllUpdatesCallback(&RecordEventToo), ZYM_OK);
  Down(1, 5, 6);
  Update();
  ASSERT_EQ(g_events.size(), 6u);
  EXPECT_EQ(EventTexts(), Texts({"axis 0 5", "axis 1 6", "jbutton 1 down", "axis 0 5", "axis 1 6", "jbutton 1 down"}));
  for (const Event& e : g_events) {
    EXPECT_EQ(e.device, static_cast<IXInputDevice*>(m_joystick.Get()));
    EXPECT_EQ(e.details.m_uDeviceIndex, 0u);
    EXPECT_EQ(e.details.m_uExtra, 0u);
  }
}

TEST_F(JoystickTest, PerControlCallbacksHearTheirButtonFirst) {
  XControlDetails one = {};
  one.m_uControllerType = kControllerType_Joystick;
  one.m_uControlType = kControlType_Button;
  one.m_uDeviceIndex = 2;
  one.m_uControlIndex = 1;
  ASSERT_EQ(m_joystick->RegisterCallback(&RecordEventToo, one), ZYM_OK);
  XControlDetails tap = one;
  tap.m_uControllerType = kControllerType_Any;
  tap.m_uControlIndex = 0;
  ASSERT_EQ(m_joystick->RegisterCallback(&RecordEventToo, tap), ZYM_OK);
  // Axes and buttons out of range are never called.
  XControlDetails axis = one;
  axis.m_uControlType = kControlType_Axis;
  axis.m_uControlIndex = 0;
  ASSERT_EQ(m_joystick->RegisterCallback(&RecordEventToo, axis), ZYM_OK);
  XControlDetails far = one;
  far.m_uControlIndex = 40;
  ASSERT_EQ(m_joystick->RegisterCallback(&RecordEventToo, far), ZYM_OK);

  Down(1, 5, 6);
  EXPECT_EQ(Update(), Texts({"jbutton 1 down", "axis 0 5", "axis 1 6", "jbutton 1 down"}));
  EXPECT_EQ(g_events[0].details.m_uDeviceIndex, 2u);
  Up(1);
  EXPECT_EQ(Update(), Texts({"jbutton 1 up", "jbutton 0 down", "jbutton 0 down", "jbutton 1 up"}));
  // The registration keeps the last value it was called with.
  EXPECT_EQ(m_joystick->GetCallbacks().GetPerControl()[1].m_Details.m_bPressed, 1);

  Stdout out;
  XControlDetails wrong = one;
  wrong.m_uControllerType = kControllerType_Mouse;
  EXPECT_EQ(m_joystick->RegisterCallback(&RecordEvent, wrong), ZYM_E_FAIL);
  EXPECT_NE(out.Take().find("Failed to register joystick callback - wrong device specified.\n"), std::string::npos);
}

}  // namespace
