// The application's event target: handlers installed per class and kind of
// event, called in installation order, removed by their user data.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XInput/XInputEventTarget.h"

namespace {

// Each handler appends its letter, the event's kind and its user data, so "A1:1" reads as
// HandlerA, kind 1, data "1". One comparison then checks who ran, in what order and with which
// pointer.
std::vector<std::string> g_calls;

int32_t HandlerA(const XInputEvent& e, void* p) {
  g_calls.push_back("A" + std::to_string(e.m_uKind) + ":" + static_cast<const char*>(p));
  return 0;
}
int32_t HandlerB(const XInputEvent& e, void* p) {
  g_calls.push_back("B" + std::to_string(e.m_uKind) + ":" + static_cast<const char*>(p));
  return 0;
}

TEST(XInputEventTarget, CallsTheHandlersOfTheEventsClassAndKindInOrder) {
  g_calls.clear();
  // The array's address, not its text, is what RemoveEventHandlers is given later, so both arrays
  // must outlive their registrations.
  char one[] = "1";
  char two[] = "2";
  const XInputEventType keys[] = {{kEventClassKeyboard, kEventRawKeyDown}, {kEventClassKeyboard, kEventRawKeyUp}};
  const XInputEventType mouseDown = {kEventClassMouse, kEventMouseDown};
  // The target is shared by the whole process, so counts are compared with this baseline instead
  // of with zero.
  uint32_t before = XInputEventTarget::GetHandlerCount();
  ASSERT_EQ(XInputEventTarget::InstallEventHandler(&HandlerA, 2, keys, one), ZYM_OK);
  ASSERT_EQ(XInputEventTarget::InstallEventHandler(&HandlerB, 1, &mouseDown, two), ZYM_OK);
  ASSERT_EQ(XInputEventTarget::InstallEventHandler(&HandlerB, 1, &keys[0], two), ZYM_OK);
  // One entry per class and kind: the first call adds two, the other two calls one each.
  EXPECT_EQ(XInputEventTarget::GetHandlerCount(), before + 4);
  EXPECT_EQ(XInputEventTarget::InstallEventHandler(nullptr, 1, keys, one), ZYM_E_POINTER);

  EXPECT_EQ(XInputEventTarget::DispatchEvent(XInputEvent::KeyDown(3)), 2u);
  EXPECT_EQ(XInputEventTarget::DispatchEvent(XInputEvent::KeyUp(3)), 1u);
  // Nobody wants repeats or moves.
  EXPECT_EQ(XInputEventTarget::DispatchEvent(XInputEvent::KeyRepeat(3)), 0u);
  EXPECT_EQ(XInputEventTarget::DispatchEvent(XInputEvent::MouseMoved(1, 2, 3, 4)), 0u);
  EXPECT_EQ(XInputEventTarget::DispatchEvent(XInputEvent::MouseDown(1, 0, 0)), 1u);
  // Kinds are unique only within a class: key down and mouse down are both kind 1, hence "B1:2"
  // twice, once from each class.
  EXPECT_EQ(g_calls, std::vector<std::string>({"A1:1", "B1:2", "A3:1", "B1:2"}));

  // A count of 2 also shows that the refused null handler left no entry under this pointer.
  EXPECT_EQ(XInputEventTarget::RemoveEventHandlers(one), 2u);
  EXPECT_EQ(XInputEventTarget::RemoveEventHandlers(one), 0u);
  g_calls.clear();
  EXPECT_EQ(XInputEventTarget::DispatchEvent(XInputEvent::KeyDown(3)), 1u);
  EXPECT_EQ(g_calls, std::vector<std::string>({"B1:2"}));
  // Removal crosses classes: this pointer stands behind one mouse entry and one keyboard entry.
  EXPECT_EQ(XInputEventTarget::RemoveEventHandlers(two), 2u);
  EXPECT_EQ(XInputEventTarget::GetHandlerCount(), before);
}

TEST(XInputEventTarget, EventsCarryTheirParameters) {
  XInputEvent k = XInputEvent::KeyDown(53);
  EXPECT_EQ(k.m_uClass, 0x6B657962u);  // 'keyb'
  EXPECT_TRUE(k.Has(XInputEvent::kParamKeyCode));
  // Has tells a parameter that was not given from one whose value happens to be zero.
  EXPECT_FALSE(k.Has(XInputEvent::kParamKeyModifiers));
  XInputEvent m = XInputEvent::ModifiersChanged(0x1200);
  EXPECT_EQ(m.m_uKind, 4u);
  EXPECT_EQ(m.m_uModifiers, 0x1200u);
  XInputEvent d = XInputEvent::MouseDragged(10, 20, 1.5f, -2.5f);
  EXPECT_EQ(d.m_uClass, 0x6D6F7573u);  // 'mous'
  EXPECT_EQ(d.m_uKind, 6u);
  EXPECT_TRUE(d.Has(XInputEvent::kParamMouseLocation) && d.Has(XInputEvent::kParamMouseDelta));
  EXPECT_FALSE(d.Has(XInputEvent::kParamMouseButton));
  XInputEvent w = XInputEvent::MouseWheel(-2, 0, 0);
  EXPECT_EQ(w.m_uKind, 10u);
  // The delta is signed, so the direction of the wheel survives.
  EXPECT_EQ(w.m_nWheelDelta, -2);
  EXPECT_EQ(XInputEvent::MouseUp(3, 0, 0).m_uKind, 2u);
  EXPECT_EQ(XInputEvent::MouseMoved(0, 0, 0, 0).m_uKind, 5u);
}

}  // namespace
