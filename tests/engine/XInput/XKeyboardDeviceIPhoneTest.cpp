// The keyboard: keys and modifier changes from the window's events into the
// queue, the queue's limit, the update passing them on with the modifier word,
// registrations, key names and the device's other operations.
#include <gtest/gtest.h>
#include <string>

#include "InputTestSupport.h"
#include "XBase/XString.h"
#include "XInput/XKeyboardDeviceIPhone.h"

using namespace inputtest;

namespace {

// Runs a keyboard through its whole path: Feed sends an event to the handlers that Initialize
// installed, these put keys into the queue, and Update empties the queue into the registered
// callbacks. RecordEvent collects the calls in g_events, which EventTexts turns into strings such
// as "key 12 down mods 0x0". The last modifier word is static and outlives a keyboard, so both
// SetUp and TearDown bring it back to zero.
class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartInputUnit();
    // Swallows the line Initialize prints, which is checked in a test of its own.
    Stdout quiet;
    m_kb = ZymCreate<XKeyboardDeviceIPhone>();
    EXPECT_EQ(m_kb->Initialize(0), ZYM_OK);
    // Modifiers of an earlier test are let go.
    Feed(XInputEvent::ModifiersChanged(0));
    // Empties the queue of any modifier releases the event above produced. This comes before
    // RecordEvent is registered, so they never reach a test's events.
    m_kb->Update(nullptr);
    ASSERT_EQ(m_kb->RegisterAllUpdatesCallback(&RecordEvent), ZYM_OK);
    g_events.clear();
  }
  void TearDown() override {
    Stdout quiet;
    // Must come before the keyboard is dropped: without its handlers nobody would hear the event
    // and the static modifier word would stay set for the next test.
    Feed(XInputEvent::ModifiersChanged(0));
    m_kb = nullptr;
    g_events.clear();
  }

  std::vector<std::string> Update() {
    // Clearing first makes the returned texts those of this update alone.
    g_events.clear();
    EXPECT_EQ(m_kb->Update(nullptr), ZYM_OK);
    return EventTexts();
  }
  // Feeds events with their printing captured; the output.
  std::string FeedAll(std::initializer_list<XInputEvent> events) {
    // The capture must be in place before the first event, since the returned text is also used to
    // show that keys print nothing.
    Stdout out;
    for (const XInputEvent& e : events) Feed(e);
    return out.Take();
  }

  ZymPtr<XKeyboardDeviceIPhone> m_kb;
};

TEST_F(KeyboardTest, InitializeInstallsThreeHandlersAndPrints) {
  Stdout out;
  ZymPtr<XKeyboardDeviceIPhone> kb = ZymCreate<XKeyboardDeviceIPhone>();
  // Taken after the fixture's own keyboard has installed its handlers, so the difference of three
  // belongs to this second keyboard alone.
  uint32_t before = XInputEventTarget::GetHandlerCount();
  EXPECT_EQ(kb->Initialize(0), ZYM_OK);
  EXPECT_EQ(XInputEventTarget::GetHandlerCount(), before + 3);
  // Installed once however often it is initialised.
  EXPECT_EQ(kb->Initialize(0), ZYM_OK);
  EXPECT_EQ(XInputEventTarget::GetHandlerCount(), before + 3);
  kb = nullptr;
  // Destroying the keyboard removes its handlers; otherwise the target would go on calling them
  // with a pointer to a dead object.
  EXPECT_EQ(XInputEventTarget::GetHandlerCount(), before);
  // The line appears twice although the second call installed nothing: the message is printed for
  // each Initialize, not for each installation.
  EXPECT_EQ(out.Take(), "Install kb Event Handler\nInstall kb Event Handler\n");
}

TEST_F(KeyboardTest, KeysPassInOrderEachWithTheModifierWordItCameWith) {
  // Keys pass without a word in the log.
  EXPECT_EQ(FeedAll({XInputEvent::KeyDown(12), XInputEvent::KeyUp(12), XInputEvent::KeyDown(53)}), "");
  // Nothing is passed on until Update, so all three keys are still waiting, oldest at index 0.
  ASSERT_EQ(m_kb->GetQueuedCount(), 3u);
  EXPECT_EQ(m_kb->GetQueued(1).m_uKeyCode, 12u);
  EXPECT_EQ(m_kb->GetQueued(1).m_uDown, 0u);
  // Each key keeps the modifier word of its time: a shift pressed, a key,
  // and the shift let go within one update still give a shifted key.
  FeedAll({XInputEvent::ModifiersChanged(0x200), XInputEvent::KeyDown(45), XInputEvent::KeyUp(45),
           XInputEvent::ModifiersChanged(0)});
  // Modifier changes enter the same queue as ordinary keys, here as key 60, which keeps them in
  // order with key 45. A modifier's own entry carries the word after the change: 0x200 when
  // pressed, 0x0 when let go.
  EXPECT_EQ(Update(), std::vector<std::string>({"key 12 down mods 0x0", "key 12 up mods 0x0", "key 53 down mods 0x0",
                                                "key 60 down mods 0x200", "key 45 down mods 0x200",
                                                "key 45 up mods 0x200", "key 60 up mods 0x0"}));
  for (const Event& e : g_events) {
    EXPECT_EQ(e.device, static_cast<IXInputDevice*>(m_kb.Get()));
    EXPECT_EQ(e.details.m_uDeviceIndex, 0u);
  }
  // Update takes out what it passes on, so a second update has nothing to repeat.
  EXPECT_EQ(m_kb->GetQueuedCount(), 0u);
  EXPECT_TRUE(Update().empty());
}

TEST_F(KeyboardTest, RepeatsAreNotReported) {
  // Key code 0 is a real key, the letter A, so a zero code can't stand for an empty entry.
  FeedAll({XInputEvent::KeyDown(0), XInputEvent::KeyRepeat(0), XInputEvent::KeyRepeat(0), XInputEvent::KeyUp(0)});
  EXPECT_EQ(Update(), std::vector<std::string>({"key 0 down mods 0x0", "key 0 up mods 0x0"}));
}

TEST_F(KeyboardTest, ModifierChangesBecomeKeys) {
  // Shift, then control as well.
  EXPECT_EQ(FeedAll({XInputEvent::ModifiersChanged(0x200), XInputEvent::ModifiersChanged(0x1200)}), "");
  // The word is not compared bit by bit with the one before it. A word that isn't zero presses
  // every modifier set in it, so 0x1200, control 0x1000 plus shift 0x200, presses 60 a second
  // time. Only a zero word releases, and it releases the modifiers of the word before it.
  EXPECT_EQ(Update(),
            std::vector<std::string>({"key 60 down mods 0x200", "key 62 down mods 0x1200", "key 60 down mods 0x1200"}));
  // Control let go: shift is pressed again, control never released...
  FeedAll({XInputEvent::ModifiersChanged(0x200)});
  EXPECT_EQ(Update(), std::vector<std::string>({"key 60 down mods 0x200"}));
  // ...and letting go of shift releases only the last set.
  FeedAll({XInputEvent::ModifiersChanged(0)});
  EXPECT_EQ(Update(), std::vector<std::string>({"key 60 up mods 0x0"}));
  // Both at once, released at once: control first.
  FeedAll({XInputEvent::ModifiersChanged(0x1200), XInputEvent::ModifiersChanged(0)});
  // The order comes from the fixed order in which modifiers are reported, control (62) before
  // shift (60), not from the order of the bits or of the key codes.
  EXPECT_EQ(Update(), std::vector<std::string>({"key 62 down mods 0x1200", "key 60 down mods 0x1200",
                                                "key 62 up mods 0x0", "key 60 up mods 0x0"}));
  // Every modifier, in the reporting order.
  FeedAll({XInputEvent::ModifiersChanged(0x21F00), XInputEvent::ModifiersChanged(0)});
  // 0x21F00 has six bits set: 0x20000, 0x1000, 0x800, 0x400, 0x200 and 0x100. Each gives one key,
  // so twelve entries are expected: six presses, then six releases in the same order.
  std::vector<std::string> expected;
  for (const char* code : {"62", "60", "61", "55", "57", "63"})
    expected.push_back(std::string("key ") + code + " down mods 0x21f00");
  for (const char* code : {"62", "60", "61", "55", "57", "63"})
    expected.push_back(std::string("key ") + code + " up mods 0x0");
  EXPECT_EQ(Update(), expected);
  // Bits that name no modifier give no key.
  FeedAll({XInputEvent::ModifiersChanged(0x80), XInputEvent::ModifiersChanged(0)});
  EXPECT_TRUE(Update().empty());
  // The stored word follows the last change, even where the changes gave no key.
  EXPECT_EQ(XKeyboardDeviceIPhone::sKeyPress::c_uModifierID, 0u);
}

TEST_F(KeyboardTest, TheQueueKeepsFortyNineKeysDroppingTheOldestPresses) {
  Stdout quiet;
  // Sixty presses against room for 49: keys 0 to 10 are dropped, which leaves 11 to 59.
  for (uint32_t i = 0; i < 60; ++i) Feed(XInputEvent::KeyDown(i));
  EXPECT_EQ(m_kb->GetQueuedCount(), 49u);
  std::vector<std::string> seen = Update();
  ASSERT_EQ(seen.size(), 49u);
  // The eleven oldest presses made room.
  EXPECT_EQ(seen.front(), "key 11 down mods 0x0");
  EXPECT_EQ(seen.back(), "key 59 down mods 0x0");
  // Room again after the update.
  Feed(XInputEvent::KeyDown(1));
  // The count is 1 and not 49 because the update emptied the full queue.
  EXPECT_EQ(m_kb->GetQueuedCount(), 1u);
  Update();
}

TEST_F(KeyboardTest, ABurstNeverLosesARelease) {
  Stdout quiet;
  // Thirty keys held from an earlier frame are let go while thirty others
  // are pressed, all in one frame.
  for (uint32_t i = 0; i < 30; ++i) {
    // The release goes in ahead of the press in each round, so the two kinds alternate in the
    // queue and a dropped press has to be taken from between two releases.
    Feed(XInputEvent::KeyUp(i));
    Feed(XInputEvent::KeyDown(30 + i));
  }
  std::vector<std::string> seen = Update();
  // All 30 releases stay, with 19 of the 30 presses: 60 events less the 11 that did not fit.
  ASSERT_EQ(seen.size(), 49u);
  std::vector<std::string> expected;
  for (uint32_t i = 0; i < 30; ++i) {
    // The releases are expected without a gap, while presses start at key 41, reached when i is
    // 11. What remains keeps the order in which it came.
    expected.push_back("key " + std::to_string(i) + " up mods 0x0");
    // The eleven oldest presses (30 to 40) went.
    if (30 + i > 40) expected.push_back("key " + std::to_string(30 + i) + " down mods 0x0");
  }
  EXPECT_EQ(seen, expected);
  // A queue of nothing but releases loses its oldest release.
  for (uint32_t i = 0; i < 50; ++i) Feed(XInputEvent::KeyUp(i));
  // Fifty releases are one too many and there is no press to give up, so the release of key 0 goes
  // and key 1 leads.
  seen = Update();
  ASSERT_EQ(seen.size(), 49u);
  EXPECT_EQ(seen.front(), "key 1 up mods 0x0");
  EXPECT_EQ(seen.back(), "key 49 up mods 0x0");
}

TEST_F(KeyboardTest, EveryAllUpdatesCallbackHearsEveryKey) {
  ASSERT_EQ(m_kb->RegisterAllUpdatesCallback(&RecordEventToo), ZYM_OK);
  FeedAll({XInputEvent::KeyDown(3)});
  // Both callbacks write to the same list, so the key appears once for each of them.
  EXPECT_EQ(Update(), std::vector<std::string>({"key 3 down mods 0x0", "key 3 down mods 0x0"}));
  EXPECT_EQ(m_kb->UnregisterAllUpdatesCallback(&RecordEvent), ZYM_OK);
  EXPECT_EQ(m_kb->GetCallbacks().GetAllUpdates().size(), 1u);
  // The entry left must be the other callback: removal goes by function pointer, not by position.
  EXPECT_EQ(m_kb->GetCallbacks().GetAllUpdates()[0], &RecordEventToo);
  Stdout out;
  // Unregistering the same callback again is an error with a message, not a silent success.
  EXPECT_EQ(m_kb->UnregisterAllUpdatesCallback(&RecordEvent), ZYM_E_FAIL);
  EXPECT_NE(out.Take().find("Failed to unregister callback - callback not found.\n"), std::string::npos);
}

TEST_F(KeyboardTest, PerControlRegistrations) {
  // Zeroing the whole record matters because unregistration compares words this test never sets.
  XControlDetails d = {};
  d.m_uControllerType = kControllerType_Any;
  d.m_uControlIndex = 53;
  d.m_uExtra = 0x800;
  ASSERT_EQ(m_kb->RegisterCallback(&RecordEvent, d), ZYM_OK);
  // A reference to the device's own list, so the check for an empty list near the end sees the
  // later removal.
  auto& list = m_kb->GetCallbacks().GetPerControl();
  ASSERT_EQ(list.size(), 1u);
  // "Any device" is stored as a keyboard registration.
  EXPECT_EQ(list[0].m_Details.m_uControllerType, (uint32_t)kControllerType_Keyboard);
  EXPECT_EQ(list[0].m_Details.m_uControlIndex, 53u);
  EXPECT_EQ(list[0].m_pCallback, &RecordEvent);
  // Registered, not dispatched: keys go to the all-updates callbacks only.
  FeedAll({XInputEvent::KeyDown(53)});
  // RecordEvent is registered both ways here. A single event shows that only the all-updates
  // registration was called; dispatch per control would have made it two.
  EXPECT_EQ(Update().size(), 1u);

  Stdout out;
  XControlDetails wrong = d;
  wrong.m_uControllerType = 3;
  EXPECT_EQ(m_kb->RegisterCallback(&RecordEvent, wrong), ZYM_E_FAIL);
  wrong.m_uControllerType = kControllerType_Mouse;
  // Unregistering checks the device type before it searches the list, so this failure has a
  // message different from that of a callback not found.
  EXPECT_EQ(m_kb->UnregisterCallback(&RecordEvent, wrong), ZYM_E_FAIL);
  // Unregistration matches the callback and the first five words.
  XControlDetails other = d;
  // Differs from the registration in this one word, which is enough to miss it.
  other.m_uExtra = 0;
  EXPECT_EQ(m_kb->UnregisterCallback(&RecordEvent, other), ZYM_E_FAIL);
  // The reverse case: matching details with another callback.
  EXPECT_EQ(m_kb->UnregisterCallback(&RecordEventToo, d), ZYM_E_FAIL);
  XControlDetails same = d;
  // Names the keyboard outright, which is the type the "any device" registration was stored under.
  same.m_uControllerType = kControllerType_Keyboard;
  same.m_uValueWord = 77;  // the value is not compared
  EXPECT_EQ(m_kb->UnregisterCallback(&RecordEvent, same), ZYM_OK);
  EXPECT_TRUE(list.empty());
  // Holds the messages of all four refused calls. The two that found no match print the same text,
  // so three searches cover them.
  std::string text = out.Take();
  EXPECT_NE(text.find("Failed to register keyboard callback - wrong device specified.\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Failed to unregister keyboard callback - wrong device specified.\n"), std::string::npos);
  EXPECT_NE(text.find("Failed to unregister callback - callback not found.\n"), std::string::npos);
}

TEST_F(KeyboardTest, KeyNamesByMacKeyCode) {
  // Apple's virtual key codes of the US ANSI keyboard.
  const struct {
    uint32_t code;
    const char* name;
  } keys[] = {
      {0x00, "A"},
      {0x0B, "B"},
      {0x08, "C"},
      {0x02, "D"},
      {0x0E, "E"},
      {0x03, "F"},
      {0x05, "G"},
      {0x04, "H"},
      {0x22, "I"},
      {0x26, "J"},
      {0x28, "K"},
      {0x25, "L"},
      {0x2E, "M"},
      {0x2D, "N"},
      {0x1F, "O"},
      {0x23, "P"},
      {0x0C, "Q"},
      {0x0F, "R"},
      {0x01, "S"},
      {0x11, "T"},
      {0x20, "U"},
      {0x09, "V"},
      {0x0D, "W"},
      {0x07, "X"},
      {0x10, "Y"},
      {0x06, "Z"},
      {0x1D, "0"},
      {0x12, "1"},
      {0x13, "2"},
      {0x14, "3"},
      {0x15, "4"},
      {0x17, "5"},
      {0x16, "6"},
      {0x1A, "7"},
      {0x1C, "8"},
      {0x19, "9"},
      {0x24, "RETURN"},
      {0x30, "TAB"},
      {0x31, "SPACE"},
      {0x33, "BACKSPACE"},
      {0x35, "ESC"},
      {0x32, "`"},
      {0x2A, "\\"},
      {0x27, "QUOTE"},
      {0x37, "COMMAND"},
      {0x38, "SHIFT"},
      {0x3C, "SHIFT"},
      {0x39, "CAPSLOCK"},
      {0x3A, "ALT"},
      {0x3D, "ALT"},
      {0x3B, "CTRL"},
      {0x3E, "CTRL"},
      {0x3F, "FN"},
      {0x7A, "F1"},
      {0x78, "F2"},
      {0x63, "F3"},
      {0x76, "F4"},
      {0x60, "F5"},
      {0x61, "F6"},
      {0x62, "F7"},
      {0x64, "F8"},
      {0x65, "F9"},
      {0x6D, "F10"},
      {0x67, "F11"},
      {0x6F, "F12"},
      {0x69, "F13"},
      {0x6B, "F14"},
      {0x71, "F15"},
      {0x6A, "F16"},
      {0x40, "F17"},
      {0x4F, "F18"},
      {0x50, "F19"},
      {0x5A, "F20"},
      {0x52, "NUMPAD 0"},
      {0x53, "NUMPAD 1"},
      {0x54, "NUMPAD 2"},
      {0x55, "NUMPAD 3"},
      {0x56, "NUMPAD 4"},
      {0x57, "NUMPAD 5"},
      {0x58, "NUMPAD 6"},
      {0x59, "NUMPAD 7"},
      {0x5B, "NUMPAD 8"},
      {0x5C, "NUMPAD 9"},
      {0x41, "NUMPAD ."},
      {0x43, "NUMPAD *"},
      {0x45, "NUMPAD +"},
      {0x4B, "NUMPAD /"},
      {0x4C, "NUMPAD ENTER"},
      {0x4E, "NUMPAD -"},
      {0x51, "NUMPAD ="},
      {0x47, "NUM LOCK"},
      {0x48, "VOLUME UP"},
      {0x49, "VOLUME DOWN"},
      {0x4A, "MUTE"},
      {0x72, "HELP"},
      {0x73, "HOME"},
      {0x74, "PGUP"},
      {0x75, "DELETE"},
      {0x77, "END"},
      {0x79, "PGDN"},
      {0x7B, "LEFT"},
      {0x7C, "RIGHT"},
      {0x7D, "DOWN"},
      {0x7E, "UP"},
      // Codes without a key, and codes past the table.
      {0x0A, "unknown"},
      {0x34, "unknown"},
      {0x36, "unknown"},
      {0x5D, "unknown"},
      {0x66, "unknown"},
      {127, "unknown"},
      {255, "unknown"},
      {100000, "unknown"},
  };
  for (const auto& k : keys) {
    // A fresh string in each round, so a name left over from the previous code can't pass for this
    // one.
    XString name;
    // The call succeeds for codes without a key as well; callers learn of those only from the text
    // "unknown".
    EXPECT_EQ(m_kb->GetControlName(kControlType_Button, k.code, name), ZYM_OK);
    EXPECT_STREQ(name.c_str(), k.name) << "key code " << k.code;
  }
  // Gaps in the table must hold text and not null, since the names are read as C strings.
  for (uint32_t i = 0; i < kKeyNameCount; ++i) EXPECT_NE(g_keyNames[i], nullptr) << i;
}

TEST_F(KeyboardTest, StateAndOtherOperations) {
  IXDeviceState* state = m_kb->GetDeviceState();
  ASSERT_NE(state, nullptr);
  uint32_t count = 0;
  uint8_t* buttons = state->GetButtons(count);
  // Stops the test on a wrong count, because the loop below reads that many bytes.
  ASSERT_EQ(count, 256u);
  // The keys are not kept in the state.
  FeedAll({XInputEvent::KeyDown(12), XInputEvent::ModifiersChanged(0x800)});
  Update();
  // The pointer was taken before the update and is read after it, so the state has to keep its
  // buffer. A caller wanting to know whether a key is held must track the callbacks, as polling
  // these bytes shows nothing.
  for (uint32_t i = 0; i < count; ++i) EXPECT_EQ(buttons[i], 0) << i;
  EXPECT_EQ(state->GetAxes(count), nullptr);
  // The count is overwritten with 0 and doesn't keep the 256 from the buttons, so a loop over the
  // null axes runs no rounds.
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(state->GetDiffs(count), nullptr);
  EXPECT_EQ(state->GetPOVs(count), nullptr);

  EXPECT_EQ(m_kb->GetControllerType(), kControllerType_Keyboard);
  EXPECT_FALSE(m_kb->IsConnected());
  XString name("x");
  EXPECT_EQ(m_kb->GetDeviceName(name), ZYM_OK);
  // The call reports success but leaves the string alone, which the "x" put in beforehand makes
  // visible.
  EXPECT_STREQ(name.c_str(), "x");
  EXPECT_EQ(m_kb->SetUserData(1, nullptr), ZYM_OK);
  EXPECT_EQ(m_kb->GetUserData(1, nullptr), ZYM_OK);
  EXPECT_EQ(m_kb->SetRumble(1, 2), ZYM_OK);
  EXPECT_EQ(m_kb->StopRumble(), ZYM_OK);
  EXPECT_EQ(m_kb->PauseRumble(), ZYM_OK);
  EXPECT_EQ(m_kb->ResumeRumble(), ZYM_OK);
  // A pointer that isn't null, so the null found afterwards must have been written by Update. It
  // is never followed.
  IXDeviceState* handed = reinterpret_cast<IXDeviceState*>(1);
  EXPECT_EQ(m_kb->Update(&handed), ZYM_OK);
  EXPECT_EQ(handed, nullptr);
}

TEST_F(KeyboardTest, BindingAndManager) {
  IXInputDevice* d = m_kb;
  // -2 is the value of a device that isn't bound.
  EXPECT_EQ(d->GetBinding(), -2);
  EXPECT_FALSE(d->IsBound());
  EXPECT_EQ(d->RequestBinding(), ZYM_OK);
  EXPECT_TRUE(d->IsRequestingBinding());
  // A request alone doesn't bind the device; SetBinding does that, and ends the request.
  EXPECT_FALSE(d->IsBound());
  // An invented address that is only stored and compared; calling through it would crash.
  IXInputDeviceManager* manager = reinterpret_cast<IXInputDeviceManager*>(0x1000);
  EXPECT_EQ(d->SetBinding(manager, 3), ZYM_OK);
  EXPECT_EQ(d->GetManager(), manager);
  EXPECT_EQ(d->GetBinding(), 3);
  EXPECT_TRUE(d->IsBound());
  EXPECT_FALSE(d->IsRequestingBinding());
  EXPECT_EQ(d->SetBinding(0), ZYM_OK);
  // 0 is a valid binding, so testing the number for nonzero would take this device for unbound.
  EXPECT_TRUE(d->IsBound());
  EXPECT_EQ(d->Unbind(), ZYM_OK);
  EXPECT_EQ(d->GetBinding(), -2);
  // Also takes the invented address out of the device before the keyboard is destroyed.
  EXPECT_EQ(d->SetManager(nullptr), ZYM_OK);
  EXPECT_EQ(d->GetManager(), nullptr);
}

// A callback that enters the device again while its update is still passing on keys.
int UpdateAgain(IXInputDevice* pDevice, const XControlDetails&) { return pDevice->Update(nullptr); }

TEST_F(KeyboardTest, AnUpdateFromInsideAnUpdateStops) {
  m_kb->RegisterAllUpdatesCallback(&UpdateAgain);
  // A key has to be waiting: with an empty queue the callback would not be called and nothing
  // would stop.
  FeedAll({XInputEvent::KeyDown(1)});
  // The death test runs the statement in a child process, so the failed assertion ends that
  // process and the test itself goes on.
  EXPECT_DEATH(m_kb->Update(nullptr), "Assertion failed");
}

TEST_F(KeyboardTest, ADestroyedKeyboardHearsNothing) {
  m_kb = nullptr;
  // The result is the number of handlers called, and zero shows that the destroyed keyboard left
  // none behind for key presses.
  EXPECT_EQ(Feed(XInputEvent::KeyDown(1)), 0u);
  EXPECT_EQ(Feed(XInputEvent::ModifiersChanged(0)), 0u);
}

TEST(XInputDevice, TheGenericDeviceImplementsNothingButItsBinding) {
  // Needed here because this test doesn't use the fixture, whose SetUp starts the unit for the
  // others.
  StartInputUnit();
  ZymPtr<XInputDevice> d = ZymCreate<XInputDevice>();
  IXDeviceState* state = reinterpret_cast<IXDeviceState*>(1);
  EXPECT_EQ(d->Update(&state), ZYM_E_NOTIMPL);
  // The out pointer is cleared even though the call fails, so a caller that ignores the result
  // gets null and not a stale pointer.
  EXPECT_EQ(state, nullptr);
  XControlDetails details = {};
  EXPECT_EQ(d->RegisterCallback(&RecordEvent, details), ZYM_E_NOTIMPL);
  EXPECT_EQ(d->UnregisterCallback(&RecordEvent, details), ZYM_E_NOTIMPL);
  EXPECT_EQ(d->RegisterAllUpdatesCallback(&RecordEvent), ZYM_E_NOTIMPL);
  EXPECT_EQ(d->UnregisterAllUpdatesCallback(&RecordEvent), ZYM_E_NOTIMPL);
  EXPECT_EQ(d->GetDeviceState(), nullptr);
  EXPECT_EQ(d->GetControllerType(), kControllerType_Any);
  EXPECT_FALSE(d->IsConnected());
  XString name;
  EXPECT_EQ(d->GetControlName(kControlType_Button, 0, name), ZYM_E_NOTIMPL);
  EXPECT_EQ(d->GetDeviceName(name), ZYM_E_NOTIMPL);
  EXPECT_EQ(d->SetUserData(0, nullptr), ZYM_E_NOTIMPL);
  EXPECT_EQ(d->GetUserData(0, nullptr), ZYM_E_NOTIMPL);
  EXPECT_EQ(d->SetRumble(0, 0), ZYM_E_NOTIMPL);
  EXPECT_EQ(d->StopRumble(), ZYM_E_NOTIMPL);
  EXPECT_EQ(d->PauseRumble(), ZYM_E_NOTIMPL);
  EXPECT_EQ(d->ResumeRumble(), ZYM_E_NOTIMPL);
  // Binding is the part that works in the generic device, and a null manager is accepted along
  // with the number.
  EXPECT_EQ(d->SetBinding(nullptr, 5), ZYM_OK);
  EXPECT_TRUE(d->IsBound());
  EXPECT_EQ(d->GetBinding(), 5);
}

}  // namespace
