/*
 * Puts hand-made SDL events into SDL's own queue and checks what the pump turns them into. Each
 * test pushes a sequence through the fixture's helpers, drains the pump into a vector and compares
 * it with the expected events in order, so an event that is wrongly dropped, added or reordered
 * shows up. The queue belongs to the whole process, so the fixture empties it before each test.
 * The window has to be open before anything is pushed, since the helpers stamp its id on the
 * events.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <vector>

#include "platform/PlatformEventPump.h"
#include "platform/PlatformKeys.h"
#include "platform/PlatformWindow.h"

namespace {

using T = PlatformEventType;

class PlatformEventPumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(m_Window.Create("events", 0, 0, 64, 48), ZYM_OK);
    // Opening a window can queue events of its own, and an earlier test may have left some behind.
    // Without this loop they would come out ahead of the pushed ones and upset the counts and
    // indexes the tests rely on.
    PlatformEvent e;
    while (m_Pump.Poll(&e)) {
    }
  }

  // SDL_PushEvent copies the event, so callers can pass a local. It returns 1 on success and 0
  // when a filter drops the event, which also fails here. The assertion leaves only this helper,
  // so the test itself runs on after a failure.
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

  // The caller gives the modifier state as it stands after the key has moved: pressing left Shift
  // passes KMOD_LSHIFT, releasing it passes KMOD_NONE. Pushing an event does not update SDL's own
  // keyboard state, so the two must be kept consistent by hand.
  void PushKey(uint32_t type, SDL_Scancode scancode, uint16_t mod, bool repeat = false) {
    SDL_Event e = {};
    e.type = type;
    e.key.windowID = m_Window.GetId();
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    e.key.keysym.mod = mod;
    Push(e);
  }

  void PushButton(uint32_t type, uint8_t button, int x, int y) {
    SDL_Event e = {};
    e.type = type;
    e.button.windowID = m_Window.GetId();
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }

  // The state is a mask of the buttons held during the move, not a pressed or released flag as in
  // the button events.
  void PushMotion(uint32_t state, int x, int y, int xrel, int yrel) {
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = m_Window.GetId();
    e.motion.state = state;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    Push(e);
  }

  void PushWheel(int x, int y, bool flipped, int mouseX = 0, int mouseY = 0) {
    SDL_Event e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = m_Window.GetId();
    e.wheel.x = x;
    e.wheel.y = y;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = mouseX;
    e.wheel.mouseY = mouseY;
    Push(e);
  }

  // For SDL_WINDOWEVENT_SIZE_CHANGED the two data values are the new width and height.
  void PushWindow(uint8_t event, uint32_t windowId, int data1 = 0, int data2 = 0) {
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId;
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    Push(e);
  }

  // Empties the queue, keeping the order in which the events came out.
  std::vector<PlatformEvent> Drain() {
    std::vector<PlatformEvent> events;
    PlatformEvent e;
    while (m_Pump.Poll(&e)) events.push_back(e);
    return events;
  }

  PlatformWindow m_Window;
  PlatformEventPump m_Pump;
};

TEST_F(PlatformEventPumpTest, NothingPendingGivesNoEvent) {
  PlatformEvent e;
  // An empty queue must give false and also leave the type as None.
  EXPECT_FALSE(m_Pump.Poll(&e));
  EXPECT_EQ(e.type, T::None);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_A, 0);
  EXPECT_FALSE(m_Pump.Poll(nullptr));  // no place to put it: it stays pending
  EXPECT_TRUE(m_Pump.Poll(&e));
  EXPECT_EQ(e.type, T::KeyDown);
  EXPECT_FALSE(m_Pump.Poll(&e));
}

// Keys come out as Mac key codes with the Carbon modifier word; modifier keys
// come out as modifier changes, once per change of the word, as the window
// system reports them to the engine's keyboard device.
TEST_F(PlatformEventPumpTest, KeysAndModifiers) {
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_LCTRL, KMOD_LSHIFT | KMOD_LCTRL);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_LSHIFT | KMOD_LCTRL);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_LSHIFT | KMOD_LCTRL, true);
  PushKey(SDL_KEYUP, SDL_SCANCODE_A, KMOD_LSHIFT | KMOD_LCTRL);
  // Both Shift keys share the bit 0x200, so with left Shift still held the word stays 0x1200 when
  // right Shift goes down and when it comes up again.
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT, KMOD_LSHIFT | KMOD_RSHIFT | KMOD_LCTRL);  // no change
  PushKey(SDL_KEYUP, SDL_SCANCODE_RSHIFT, KMOD_LSHIFT | KMOD_LCTRL);                  // no change
  PushKey(SDL_KEYUP, SDL_SCANCODE_LCTRL, KMOD_LSHIFT);
  PushKey(SDL_KEYUP, SDL_SCANCODE_LSHIFT, KMOD_NONE);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_CAPSLOCK, KMOD_CAPS);
  PushKey(SDL_KEYUP, SDL_SCANCODE_CAPSLOCK, KMOD_CAPS);  // the lock stays on: no change
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_F24, KMOD_CAPS);     // no Mac key code: passed over
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, KMOD_CAPS);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_LGUI, KMOD_CAPS | KMOD_LGUI);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_Q, KMOD_CAPS | KMOD_LGUI);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_RALT, KMOD_CAPS | KMOD_LGUI | KMOD_RALT);

  // Sixteen keys are pushed and twelve events expected: the two right Shift events, the Caps Lock
  // release and F24 give none. The words are sums of bits, for example 0xD00 at the end is Command
  // 0x100, Caps Lock 0x400 and Option 0x800.
  const struct {
    T type;
    uint32_t key;
    uint32_t modifiers;
  } expected[] = {
      {T::ModifiersChanged, 0, 0x200}, {T::ModifiersChanged, 0, 0x1200}, {T::KeyDown, 0x00, 0x1200},
      {T::KeyRepeat, 0x00, 0x1200},    {T::KeyUp, 0x00, 0x1200},         {T::ModifiersChanged, 0, 0x200},
      {T::ModifiersChanged, 0, 0},     {T::ModifiersChanged, 0, 0x400},  {T::KeyDown, 0x35, 0x400},
      {T::ModifiersChanged, 0, 0x500}, {T::KeyDown, 0x0C, 0x500},        {T::ModifiersChanged, 0, 0xD00},
  };
  const std::vector<PlatformEvent> events = Drain();
  ASSERT_EQ(events.size(), std::size(expected));
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].type, expected[i].type) << i;
    EXPECT_EQ(events[i].modifiers, expected[i].modifiers) << i;
    // The zero key in the ModifiersChanged rows is only a filler, so the key code is compared for
    // real keys alone.
    if (expected[i].type != T::ModifiersChanged) {
      EXPECT_EQ(events[i].keyCode, expected[i].key) << i;
    }
  }
  // The pump still holds the last word once the queue is empty.
  EXPECT_EQ(m_Pump.GetModifiers(), 0xD00u);
}

TEST_F(PlatformEventPumpTest, MouseButtonsMovesAndWheel) {
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 11, 21);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 2);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 3, 4);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_X1, 5, 6);
  PushMotion(0, 30, 40, 3, -2);
  // A held button in the mask makes this a drag, where the same kind of event with mask 0 above is
  // a plain move.
  PushMotion(SDL_BUTTON_LMASK, 31, 38, 1, -2);
  PushWheel(0, 2, false, 7, 8);
  PushWheel(0, 1, true);
  PushWheel(-1, 3, false);  // both axes: two events, vertical first
  PushWheel(0, 0, false);   // nothing
  // SDL numbers the right button 3 and the middle one 2, the reverse of the expected numbers, so
  // the release is checked as well as the press.
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 0);

  const std::vector<PlatformEvent> e = Drain();
  // Twelve pushes give twelve events only because the two-axis wheel adds one and the zero wheel
  // takes one away.
  ASSERT_EQ(e.size(), 12u);
  EXPECT_EQ(e[0].type, T::MouseDown);
  EXPECT_EQ(e[0].button, 1u);
  EXPECT_EQ(e[0].x, 10.0f);
  EXPECT_EQ(e[0].y, 20.0f);
  EXPECT_EQ(e[1].type, T::MouseUp);
  EXPECT_EQ(e[1].button, 1u);
  EXPECT_EQ(e[1].x, 11.0f);
  EXPECT_EQ(e[2].type, T::MouseDown);
  EXPECT_EQ(e[2].button, 2u);  // Carbon's secondary button is the right one
  EXPECT_EQ(e[3].type, T::MouseDown);
  EXPECT_EQ(e[3].button, 3u);  // and the tertiary the middle one
  EXPECT_EQ(e[4].type, T::MouseUp);
  EXPECT_EQ(e[4].button, 4u);
  EXPECT_EQ(e[5].type, T::MouseMoved);
  EXPECT_EQ(e[5].x, 30.0f);
  EXPECT_EQ(e[5].y, 40.0f);
  EXPECT_EQ(e[5].dx, 3.0f);
  EXPECT_EQ(e[5].dy, -2.0f);
  EXPECT_EQ(e[6].type, T::MouseDragged);
  EXPECT_EQ(e[6].dx, 1.0f);
  EXPECT_EQ(e[7].type, T::MouseWheel);
  EXPECT_EQ(e[7].wheelAxis, (uint32_t)kPlatformWheelAxisY);
  EXPECT_EQ(e[7].wheelDelta, 2);
  EXPECT_EQ(e[7].x, 7.0f);
  EXPECT_EQ(e[7].y, 8.0f);
  EXPECT_EQ(e[8].type, T::MouseWheel);
  EXPECT_EQ(e[8].wheelDelta, -1);  // a flipped wheel reports the motion the user meant
  EXPECT_EQ(e[9].type, T::MouseWheel);
  EXPECT_EQ(e[9].wheelAxis, (uint32_t)kPlatformWheelAxisY);
  EXPECT_EQ(e[9].wheelDelta, 3);
  EXPECT_EQ(e[10].type, T::MouseWheel);
  EXPECT_EQ(e[10].wheelAxis, (uint32_t)kPlatformWheelAxisX);
  EXPECT_EQ(e[10].wheelDelta, -1);
  EXPECT_EQ(e[11].type, T::MouseUp);
  EXPECT_EQ(e[11].button, 2u);
}

TEST_F(PlatformEventPumpTest, WindowEventsCloseAndQuit) {
  const uint32_t id = m_Window.GetId();
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST, id);
  PushWindow(SDL_WINDOWEVENT_MINIMIZED, id);
  PushWindow(SDL_WINDOWEVENT_EXPOSED, id);  // nothing for the engine
  PushWindow(SDL_WINDOWEVENT_RESTORED, id);
  PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED, id);
  PushWindow(SDL_WINDOWEVENT_SIZE_CHANGED, id, 100, 50);
  // With no window to ask for its drawable, the event's own 120 by 90 is expected as the drawable
  // size.
  PushWindow(SDL_WINDOWEVENT_SIZE_CHANGED, id + 1000, 120, 90);  // no such window
  PushWindow(SDL_WINDOWEVENT_SIZE_CHANGED, id, 0, 50);           // nonsense size
  PushWindow(SDL_WINDOWEVENT_CLOSE, id);
  // Text input is a type the pump passes over, so it must not show up between the close and the
  // quit.
  SDL_Event text = {};
  text.type = SDL_TEXTINPUT;
  Push(text);
  SDL_Event quit = {};
  quit.type = SDL_QUIT;
  Push(quit);

  // The pushed resize does not change the real window, so its drawable size can differ from the
  // event's 100 by 50. That lets the checks below tell the two sources apart.
  uint32_t drawableWidth = 0, drawableHeight = 0;
  m_Window.GetDrawableSize(&drawableWidth, &drawableHeight);
  const std::vector<PlatformEvent> e = Drain();
  // Of eleven pushed events, the exposed one, the one of zero width and the text input give
  // nothing, which leaves eight.
  ASSERT_EQ(e.size(), 8u);
  EXPECT_EQ(e[0].type, T::FocusLost);
  EXPECT_EQ(e[1].type, T::WindowMinimized);
  EXPECT_EQ(e[2].type, T::WindowRestored);
  EXPECT_EQ(e[3].type, T::FocusGained);
  EXPECT_EQ(e[4].type, T::WindowResized);
  EXPECT_EQ(e[4].width, 100u);
  EXPECT_EQ(e[4].height, 50u);
  // The drawable's size is the window's own, read from the window.
  EXPECT_EQ(e[4].drawableWidth, drawableWidth);
  EXPECT_EQ(e[4].drawableHeight, drawableHeight);
  EXPECT_EQ(e[5].type, T::WindowResized);
  EXPECT_EQ(e[5].drawableWidth, 120u);
  EXPECT_EQ(e[5].drawableHeight, 90u);
  EXPECT_EQ(e[6].type, T::WindowClose);
  EXPECT_EQ(e[7].type, T::Quit);
}

}  // namespace
