// The device managers: this platform's three devices and their lists, the
// routing of registrations by kind of device, lookups, bindings and the
// update; the platform-neutral manager.
#include <gtest/gtest.h>

#include "InputTestSupport.h"
#include "XBase/XString.h"
#include "XInput/XInputDeviceManager.h"
#include "XInput/XInputDeviceManagerIPhone.h"
#include "XInput/XJoystickDeviceIPhone.h"
#include "XInput/XKeyboardDeviceIPhone.h"
#include "XInput/XMouseDeviceIPhone.h"

using namespace inputtest;

namespace {

// Gives each test a fresh manager with its three devices. The text printed while the manager is
// created is kept in m_created, and the handler count taken beforehand lets tests measure what the
// devices add and whether they remove it again.
class ManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartInputUnit();
    ResetTouchState();
    // Must be read before the manager exists, because creating the devices installs their
    // handlers.
    m_handlersBefore = XInputEventTarget::GetHandlerCount();
    Stdout out;
    m_manager = ZymCreate<XInputDeviceManagerIPhone>();
    m_created = out.Take();
    g_events.clear();
  }
  void TearDown() override {
    // Drops the fixture's reference, so the manager and its devices go and take their handlers
    // with them. A test that kept another reference would fail the count below.
    m_manager = nullptr;
    EXPECT_EQ(XInputEventTarget::GetHandlerCount(), m_handlersBefore);
    // The recorded events still point at the devices just destroyed.
    g_events.clear();
  }

  // These casts are unchecked and rely on the creation order keyboard, mouse, joystick.
  // CreatesKeyboardMouseAndJoystick verifies that order by class; if it changes, these three
  // accessors must change too.
  XKeyboardDeviceIPhone* Keyboard() { return static_cast<XKeyboardDeviceIPhone*>(m_manager->GetAllDevices()[0]); }
  XMouseDeviceIPhone* Mouse() { return static_cast<XMouseDeviceIPhone*>(m_manager->GetAllDevices()[1]); }
  XJoystickDeviceIPhone* Joystick() { return static_cast<XJoystickDeviceIPhone*>(m_manager->GetAllDevices()[2]); }

  ZymPtr<XInputDeviceManagerIPhone> m_manager;
  std::string m_created;
  uint32_t m_handlersBefore = 0;
};

XControlDetails Details(uint32_t controller, uint32_t device, uint32_t index) {
  // Fields not set below stay zero, the control type among them.
  XControlDetails d = {};
  d.m_uControllerType = controller;
  d.m_uDeviceIndex = device;
  d.m_uControlIndex = index;
  return d;
}

TEST_F(ManagerTest, CreatesKeyboardMouseAndJoystick) {
  // Compared whole, so any extra line printed during creation fails the test.
  EXPECT_EQ(m_created, "Create MAC keyboard\nInstall kb Event Handler\nJoystick iphone init\n");
  const auto& all = m_manager->GetAllDevices();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->GetClass(), &XKeyboardDeviceIPhone::c_class);
  EXPECT_EQ(all[1]->GetClass(), &XMouseDeviceIPhone::c_class);
  EXPECT_EQ(all[2]->GetClass(), &XJoystickDeviceIPhone::c_class);
  EXPECT_EQ(m_manager->GetJoystick(), Joystick());
  // The manager holds the one reference of each.
  EXPECT_EQ(Keyboard()->GetRefCount(), 1u);
  EXPECT_EQ(Mouse()->GetRefCount(), 1u);
  EXPECT_EQ(Joystick()->GetRefCount(), 1u);
  // Every device initialised: all of them active.
  uint32_t count = 0;
  IXInputDevice** active = m_manager->GetDevices(count);
  ASSERT_EQ(count, 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(active[i], all[i]);
    EXPECT_EQ(m_manager->GetDevice(i), all[i]);
  }
  // An index one past the end stops the program instead of giving null.
  EXPECT_DEATH(m_manager->GetDevice(3), "Assertion failed");
  // A rescan must leave the existing devices in place; the next line checks that the first is
  // still the same object.
  EXPECT_EQ(m_manager->ScanDevices(true), ZYM_OK);
  EXPECT_EQ(m_manager->GetDevice(0), all[0]);
  // Keyboard and mouse handlers on the event target.
  EXPECT_EQ(XInputEventTarget::GetHandlerCount(), m_handlersBefore + 8);
}

TEST_F(ManagerTest, DevicePositionsByKind) {
  const auto& all = m_manager->GetAllDevices();
  // For a named kind the index counts within that kind, so joystick 0 is position 2. For
  // kControllerType_Any it is the position itself, so 2 gives 2 and 3, past the end, gives -1.
  // Index 0xFFFFFFFF checks that a huge unsigned value is not taken for a valid one, and kinds 3
  // and 4 match no device.
  const struct {
    uint32_t type, index;
    int32_t position;
  } cases[] = {
      {kControllerType_Keyboard, 0, 0},
      {kControllerType_Mouse, 0, 1},
      {kControllerType_Joystick, 0, 2},
      {kControllerType_Joystick, 1, -1},
      {kControllerType_Joystick, 0xFFFFFFFF, -1},
      {kControllerType_Any, 0, 0},
      {kControllerType_Any, 2, 2},
      {kControllerType_Any, 3, -1},
      {3, 0, -1},
      {4, 0, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetDeviceIndex(all, (ControllerTypeEnum)c.type, c.index), c.position) << c.type << "/" << c.index;
  // There is one keyboard and one mouse, and a higher index for them asserts, while a missing
  // joystick just gives -1.
  EXPECT_DEATH(GetDeviceIndex(all, kControllerType_Keyboard, 1), "Assertion failed");
  EXPECT_DEATH(GetDeviceIndex(all, kControllerType_Mouse, 1), "Assertion failed");
}

// The manager finds the device, then stores the details with the index replaced by the device's
// position in the full list. Mouse 0 is stored as device 1 and joystick 0 as device 2.
TEST_F(ManagerTest, PerControlRegistrationsGoToTheDeviceWithItsPosition) {
  EXPECT_EQ(m_manager->RegisterCallback(&RecordEvent, Details(kControllerType_Keyboard, 0, 53)), ZYM_OK);
  EXPECT_EQ(m_manager->RegisterCallback(&RecordEvent, Details(kControllerType_Mouse, 0, 1)), ZYM_OK);
  EXPECT_EQ(m_manager->RegisterCallback(&RecordEvent, Details(kControllerType_Joystick, 0, 4)), ZYM_OK);
  EXPECT_EQ(m_manager->RegisterCallback(&RecordEvent, Details(kControllerType_Any, 2, 5)), ZYM_OK);
  // No second joystick.
  EXPECT_EQ(m_manager->RegisterCallback(&RecordEvent, Details(kControllerType_Joystick, 1, 4)), ZYM_E_FAIL);
  EXPECT_EQ(m_manager->UnregisterCallback(&RecordEvent, Details(kControllerType_Joystick, 1, 4)), ZYM_E_FAIL);

  ASSERT_EQ(Keyboard()->GetCallbacks().GetPerControl().size(), 1u);
  EXPECT_EQ(Keyboard()->GetCallbacks().GetPerControl()[0].m_Details.m_uDeviceIndex, 0u);
  ASSERT_EQ(Mouse()->GetCallbacks().GetPerControl().size(), 1u);
  EXPECT_EQ(Mouse()->GetCallbacks().GetPerControl()[0].m_Details.m_uDeviceIndex, 1u);
  // A reference to the live list, so the check for emptiness at the end sees the entries go.
  auto& joystick = Joystick()->GetCallbacks().GetPerControl();
  // Two entries: the one for joystick 0 and the one for any device at position 2. The refused
  // registration for joystick 1 left nothing behind.
  ASSERT_EQ(joystick.size(), 2u);
  EXPECT_EQ(joystick[0].m_Details.m_uDeviceIndex, 2u);
  EXPECT_EQ(joystick[0].m_Details.m_uControlIndex, 4u);
  // Registered as kControllerType_Any, but stored under the kind of the device it resolved to.
  EXPECT_EQ(joystick[1].m_Details.m_uControllerType, (uint32_t)kControllerType_Joystick);
  EXPECT_EQ(joystick[1].m_Details.m_uDeviceIndex, 2u);

  // Unregistered the way they were registered.
  EXPECT_EQ(m_manager->UnregisterCallback(&RecordEvent, Details(kControllerType_Joystick, 0, 4)), ZYM_OK);
  // The details must be translated here just as they were on registering, or the stored entry
  // would not match.
  EXPECT_EQ(m_manager->UnregisterCallback(&RecordEvent, Details(kControllerType_Any, 2, 5)), ZYM_OK);
  EXPECT_EQ(m_manager->UnregisterCallback(&RecordEvent, Details(kControllerType_Mouse, 0, 1)), ZYM_OK);
  EXPECT_EQ(m_manager->UnregisterCallback(&RecordEvent, Details(kControllerType_Keyboard, 0, 53)), ZYM_OK);
  EXPECT_TRUE(joystick.empty());
  EXPECT_TRUE(Keyboard()->GetCallbacks().GetPerControl().empty());
}

TEST_F(ManagerTest, AllUpdatesRegistrationsByKind) {
  // Reads the three lists anew on each call, in the order keyboard, mouse, joystick.
  auto counts = [&]() {
    return std::vector<uint32_t>({Keyboard()->GetCallbacks().GetAllUpdates().size(),
                                  Mouse()->GetCallbacks().GetAllUpdates().size(),
                                  Joystick()->GetCallbacks().GetAllUpdates().size()});
  };
  EXPECT_EQ(m_manager->RegisterAllUpdatesCallback(&RecordEvent, kControllerType_Keyboard), ZYM_OK);
  EXPECT_EQ(counts(), std::vector<uint32_t>({1, 0, 0}));
  EXPECT_EQ(m_manager->RegisterAllUpdatesCallback(&RecordEvent, kControllerType_Mouse), ZYM_OK);
  EXPECT_EQ(counts(), std::vector<uint32_t>({1, 1, 0}));
  // A joystick callback hears every device.
  EXPECT_EQ(m_manager->RegisterAllUpdatesCallback(&RecordEventToo, kControllerType_Joystick), ZYM_OK);
  EXPECT_EQ(counts(), std::vector<uint32_t>({2, 2, 1}));
  EXPECT_EQ(m_manager->RegisterAllUpdatesCallback(&RecordEventToo, kControllerType_Any), ZYM_OK);
  // The same callback is added again without a check for duplicates: keyboard and mouse now hold
  // RecordEvent once and RecordEventToo twice, the joystick RecordEventToo twice.
  EXPECT_EQ(counts(), std::vector<uint32_t>({3, 3, 2}));
  // Capturing starts before the first refused kind and ends after the last, so both messages are
  // in the text searched at the end.
  Stdout out;
  EXPECT_EQ(m_manager->RegisterAllUpdatesCallback(&RecordEvent, (ControllerTypeEnum)3), ZYM_E_FAIL);
  EXPECT_EQ(counts(), std::vector<uint32_t>({3, 3, 2}));

  // Unregistering a joystick callback reaches the joystick only.
  EXPECT_EQ(m_manager->UnregisterAllUpdatesCallback(&RecordEventToo, kControllerType_Joystick), ZYM_OK);
  // One call removes one entry, so the joystick still has the second RecordEventToo.
  EXPECT_EQ(counts(), std::vector<uint32_t>({3, 3, 1}));
  EXPECT_EQ(m_manager->UnregisterAllUpdatesCallback(&RecordEventToo, kControllerType_Any), ZYM_OK);
  EXPECT_EQ(counts(), std::vector<uint32_t>({2, 2, 0}));
  // A device without it answers the failure, the others still let go.
  EXPECT_EQ(m_manager->UnregisterAllUpdatesCallback(&RecordEventToo, kControllerType_Any), ZYM_E_FAIL);
  // Keyboard and mouse each lost their last RecordEventToo and keep RecordEvent. The joystick had
  // none left, which made the overall answer a failure.
  EXPECT_EQ(counts(), std::vector<uint32_t>({1, 1, 0}));
  EXPECT_EQ(m_manager->UnregisterAllUpdatesCallback(&RecordEvent, kControllerType_Keyboard), ZYM_OK);
  EXPECT_EQ(m_manager->UnregisterAllUpdatesCallback(&RecordEvent, kControllerType_Mouse), ZYM_OK);
  EXPECT_EQ(counts(), std::vector<uint32_t>({0, 0, 0}));
  EXPECT_EQ(m_manager->UnregisterAllUpdatesCallback(&RecordEvent, (ControllerTypeEnum)4), ZYM_E_FAIL);
  std::string text = out.Take();
  EXPECT_NE(text.find("Failed to register callback - unrecognised device type.\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Failed to unregister callback - unrecognised device type.\n"), std::string::npos);
}

TEST_F(ManagerTest, LookupsAndRumble) {
  IXDeviceState* state = nullptr;
  EXPECT_EQ(m_manager->GetDeviceState(kControllerType_Keyboard, 0, &state), ZYM_OK);
  EXPECT_EQ(state, Keyboard()->GetDeviceState());
  EXPECT_EQ(m_manager->GetDeviceState(kControllerType_Joystick, 0, &state), ZYM_OK);
  EXPECT_EQ(state, Joystick()->GetDeviceState());
  EXPECT_EQ(m_manager->GetDeviceState(kControllerType_Any, 1, &state), ZYM_OK);
  EXPECT_EQ(state, Mouse()->GetDeviceState());
  EXPECT_EQ(m_manager->GetDeviceState(kControllerType_Joystick, 1, &state), ZYM_E_FAIL);
  // The pointer still held the mouse's state from the call before, so null here shows that a
  // failed lookup clears the output.
  EXPECT_EQ(state, nullptr);
  XString name("x");
  EXPECT_EQ(m_manager->GetDeviceName(kControllerType_Mouse, 0, name), ZYM_OK);
  // Position 7 is beyond the three devices.
  EXPECT_EQ(m_manager->GetDeviceName(kControllerType_Any, 7, name), ZYM_E_FAIL);
  EXPECT_EQ(m_manager->GetControlName(kControllerType_Keyboard, 0, kControlType_Button, 126, name), ZYM_OK);
  EXPECT_STREQ(name.c_str(), "UP");
  EXPECT_EQ(m_manager->StopAllRumbling(), ZYM_OK);
  EXPECT_EQ(m_manager->PauseAllRumbling(), ZYM_OK);
  EXPECT_EQ(m_manager->ResumeAllRumbling(), ZYM_OK);
}

// The answer is the end of the unbroken run of bindings counted from 0, or -1 when no device has
// binding 0. Bindings 0 and 1 give 1; adding 2 gives 2.
TEST_F(ManagerTest, FreshBindings) {
  IXInputDevice* k = Keyboard();
  IXInputDevice* m = Mouse();
  IXInputDevice* j = Joystick();
  EXPECT_EQ(m_manager->GetFreshBinding(), -1);
  k->SetBinding(0);
  m->SetBinding(1);
  EXPECT_EQ(m_manager->GetFreshBinding(), 1);
  j->SetBinding(2);
  EXPECT_EQ(m_manager->GetFreshBinding(), 2);
  m->Unbind();
  // Bindings 0 and 2 remain. The gap at 1 ends the run, so 2 does not count.
  EXPECT_EQ(m_manager->GetFreshBinding(), 0);
  // Asking for a binding gives up the one held: with 0 no longer taken the run is empty, although
  // the joystick still has 2.
  k->RequestBinding();
  EXPECT_EQ(m_manager->GetFreshBinding(), -1);
  // Bindings count modulo 32.
  k->SetBinding(32);
  // 32 and 33 count as 0 and 1, so the run ends at 1.
  m->SetBinding(33);
  j->Unbind();
  EXPECT_EQ(m_manager->GetFreshBinding(), 1);
}

TEST_F(ManagerTest, UpdateEmptiesEveryDevice) {
  m_manager->RegisterAllUpdatesCallback(&RecordEvent, kControllerType_Keyboard);
  m_manager->RegisterAllUpdatesCallback(&RecordEvent, kControllerType_Mouse);
  // This adds the callback to keyboard and mouse a second time, as well as to the joystick.
  m_manager->RegisterAllUpdatesCallback(&RecordEvent, kControllerType_Joystick);
  {
    // The capture ends with this block. It must be over before another begins, since gtest allows
    // only one capture of standard output at a time.
    Stdout quiet;
    Feed(XInputEvent::KeyDown(7));
    Feed(XInputEvent::MouseWheel(1, 0, 0));
    // Of the last two arguments, 2 and 1, the second arrives as axis 0 and the first as axis 1.
    ASSERT_TRUE(ZymIphoneQueueTouch(3, true, false, 2.0f, 1.0f));
  }
  EXPECT_EQ(m_manager->Update(), ZYM_OK);
  // The joystick callback sits on every device, so keyboard and mouse
  // events reach this callback twice.
  EXPECT_EQ(EventTexts(), std::vector<std::string>({"key 7 down mods 0x0", "key 7 down mods 0x0", "diff 2 1",
                                                    "diff 2 1", "axis 0 1", "axis 1 2", "jbutton 1 down"}));
  // Without this the second comparison would also see the events of the first update.
  g_events.clear();
  EXPECT_EQ(m_manager->Update(), ZYM_OK);
  // After a turn the wheel reports one zero difference at the next update, again heard twice. The
  // key and the touch, already delivered, do not come again.
  EXPECT_EQ(EventTexts(), std::vector<std::string>({"diff 2 0", "diff 2 0"}));
  EXPECT_EQ(Keyboard()->GetQueuedCount(), 0u);
}

// Uses no fixture, so it has to start the units itself.
TEST(XInputDeviceManager, TheGenericManagerHasNoDevices) {
  StartInputUnit();
  ZymPtr<XInputDeviceManager> m = ZymCreate<XInputDeviceManager>();
  // Starts at a value other than 0 so that the check below proves GetDevices wrote to it.
  uint32_t count = 7;
  EXPECT_EQ(m->GetDevices(count), nullptr);
  EXPECT_EQ(count, 0u);
  // With no devices, updating still succeeds and the binding query gives -1; these are not treated
  // as unimplemented.
  EXPECT_EQ(m->Update(), ZYM_OK);
  EXPECT_EQ(m->GetFreshBinding(), -1);
  // Gives null here, where this platform's manager asserts on an index it does not have.
  EXPECT_EQ(m->GetDevice(0), nullptr);
  EXPECT_EQ(m->ScanDevices(false), ZYM_E_NOTIMPL);
  XControlDetails d = {};
  // ZYM_E_NOTIMPL marks an operation this manager does not offer at all, as opposed to the
  // ZYM_E_FAIL this platform's manager gives for a device it cannot find.
  EXPECT_EQ(m->RegisterCallback(&RecordEvent, d), ZYM_E_NOTIMPL);
  EXPECT_EQ(m->UnregisterCallback(&RecordEvent, d), ZYM_E_NOTIMPL);
  EXPECT_EQ(m->RegisterAllUpdatesCallback(&RecordEvent, kControllerType_Any), ZYM_E_NOTIMPL);
  EXPECT_EQ(m->UnregisterAllUpdatesCallback(&RecordEvent, kControllerType_Any), ZYM_E_NOTIMPL);
  IXDeviceState* state = nullptr;
  EXPECT_EQ(m->GetDeviceState(kControllerType_Keyboard, 0, &state), ZYM_E_NOTIMPL);
  XString name;
  EXPECT_EQ(m->GetControlName(kControllerType_Keyboard, 0, kControlType_Button, 0, name), ZYM_E_NOTIMPL);
  EXPECT_EQ(m->GetDeviceName(kControllerType_Keyboard, 0, name), ZYM_E_NOTIMPL);
  EXPECT_EQ(m->StopAllRumbling(), ZYM_E_NOTIMPL);
  EXPECT_EQ(m->PauseAllRumbling(), ZYM_E_NOTIMPL);
  EXPECT_EQ(m->ResumeAllRumbling(), ZYM_E_NOTIMPL);
}

}  // namespace
