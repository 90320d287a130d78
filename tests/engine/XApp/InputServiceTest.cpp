// The input service over a scripted device manager: creating the manager at
// birth, updating it every frame and rebuilding it when it fails, and turning
// device events into input messages for the observers; the input mapper.
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "TestTasks.h"
#include "XApp/InputMapper.h"
#include "XApp/InputService.h"
#include "XApp/JoystickAxisMessage.h"
#include "XApp/JoystickButtonMessage.h"
#include "XApp/JoystickPovMessage.h"
#include "XApp/KeyboardMessage.h"
#include "XApp/MouseEventMessage.h"
#include "XApp/TaskDeathMessage.h"
#include "XApp/XAppUnit.h"
#include "XBase/Vezed.h"

namespace {

// --- A device manager that records what the service asks of it ---------------------

std::vector<std::string> g_calls;
// What ScriptedDeviceManager::Update answers. A test sets it to a failing code to make the service
// rebuild its manager. It is global, so SetUp puts it back to ZYM_OK before each test.
ZRESULT g_updateResult = ZYM_OK;
// Raised by the constructor and lowered by the destructor of ScriptedDeviceManager, so it shows
// both a leaked manager and a rebuild that left the old one alive. TearDown expects 0 once the
// tasks are gone.
int g_liveManagers = 0;

// Turns a callback into a word for the call log by comparing its address with the service's three
// static callbacks. Anything else becomes "?", so a wrong registration shows up as a mismatch in
// the expected list.
std::string CallbackName(XInputDeviceCallback p) {
  if (p == &InputService::MouseCallback) return "mouse";
  if (p == &InputService::KeyboardCallback) return "keyboard";
  if (p == &InputService::JoystickCallback) return "joystick";
  return "?";
}

}  // namespace

ZYM_DECLARE_CLASS(ScriptedDeviceManager);

// The service reaches this class through the class registry: the definition below gives it the
// platform manager's GUID, and SetUp registers it before a service is born. Update, ScanDevices
// and RegisterAllUpdatesCallback append to g_calls, in call order, which is what the life tests
// compare. The remaining calls leave no entry; most of them answer ZYM_E_NOTIMPL.
class ScriptedDeviceManager : public IXInputDeviceManager, public ZymObjectBase {
  ZYM_CLASS(ScriptedDeviceManager);

 public:
  ScriptedDeviceManager() { ++g_liveManagers; }
  ~ScriptedDeviceManager() override { --g_liveManagers; }

  ZRESULT Update() override {
    g_calls.push_back("Update");
    return g_updateResult;
  }
  // The argument goes into the log text, so a test that expects "ScanDevices(false)" checks the
  // flag as well as the call.
  ZRESULT ScanDevices(bool b) override {
    g_calls.push_back(std::string("ScanDevices(") + (b ? "true" : "false") + ")");
    return ZYM_OK;
  }
  // Reports an empty list with both a zero count and a null pointer, so a caller has nothing to
  // walk.
  IXInputDevice** GetDevices(uint32_t& count) override {
    count = 0;
    return nullptr;
  }
  ZRESULT RegisterCallback(XInputDeviceCallback, const XControlDetails&) override { return ZYM_E_NOTIMPL; }
  ZRESULT UnregisterCallback(XInputDeviceCallback, const XControlDetails&) override { return ZYM_E_NOTIMPL; }
  // The device kind is logged as its enum number. In the expected lists keyboard is 0, mouse is 1
  // and joystick is 2, so a callback registered for the wrong kind fails the comparison.
  ZRESULT RegisterAllUpdatesCallback(XInputDeviceCallback p, ControllerTypeEnum type) override {
    g_calls.push_back("RegisterAll(" + CallbackName(p) + "," + std::to_string(type) + ")");
    return ZYM_OK;
  }
  ZRESULT UnregisterAllUpdatesCallback(XInputDeviceCallback, ControllerTypeEnum) override { return ZYM_E_NOTIMPL; }
  ZRESULT GetDeviceState(ControllerTypeEnum, uint32_t, IXDeviceState**) override { return ZYM_E_NOTIMPL; }
  ZRESULT GetControlName(ControllerTypeEnum, uint32_t, ControlTypeEnum, uint32_t, XString&) override {
    return ZYM_E_NOTIMPL;
  }
  ZRESULT GetDeviceName(ControllerTypeEnum, uint32_t, XString&) override { return ZYM_E_NOTIMPL; }
  ZRESULT StopAllRumbling() override { return ZYM_E_NOTIMPL; }
  ZRESULT PauseAllRumbling() override { return ZYM_E_NOTIMPL; }
  ZRESULT ResumeAllRumbling() override { return ZYM_E_NOTIMPL; }
  IXInputDevice* GetDevice(uint32_t) override { return nullptr; }
  int32_t GetFreshBinding() override { return -1; }
};

// Answers for the platform manager's class GUID.
ZYM_DEFINE_CLASS(ScriptedDeviceManager, ScriptedDeviceManager, XApp, kCategory_Object,
                 ZYM_GUID_PARTS_XInputDeviceManagerIPhone);
ZYM_INTERFACE_MAP(ScriptedDeviceManager, ZYM_INTERFACE(IXInputDeviceManager), ZYM_INTERFACE(IXTypedObject));

namespace {

// --- A device to hand to the callbacks -------------------------------------------

class ButtonState : public IXDeviceState {
 public:
  // One byte per button, all zero (released) at the start. The shortcut test sets entry 61 to hold
  // option, and later cuts the vector to 61 entries, so that the last valid index is 60 and entry
  // 61 does not exist.
  std::vector<uint8_t> m_buttons = std::vector<uint8_t>(256, 0);
  // The count follows the vector's present size, so a test can shorten the state with resize. The
  // pointer stays valid only until the next resize. An empty vector gives null explicitly, because
  // data() on an empty vector need not be null.
  uint8_t* GetButtons(uint32_t& count) override {
    count = (uint32_t)m_buttons.size();
    return m_buttons.empty() ? nullptr : m_buttons.data();
  }
  float* GetAxes(uint32_t& count) override { return Empty<float>(count); }
  int32_t* GetDiffs(uint32_t& count) override { return Empty<int32_t>(count); }
  float* GetPOVs(uint32_t& count) override { return Empty<float>(count); }

 private:
  template <class T>
  static T* Empty(uint32_t& count) {
    count = 0;
    return nullptr;
  }
};

// Only GetDeviceState carries data here: it hands out m_state, whose buttons a test edits between
// callbacks. AddRef and Release keep no count and never delete, because the tests create this
// device on the stack.
class StateDevice : public IXInputDevice {
 public:
  ButtonState m_state;
  ZRESULT QueryInterface(const _GUID&, void** ppv) override {
    *ppv = nullptr;
    return ZYM_E_NOINTERFACE;
  }
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }
  ZymClass* GetClass() override { return nullptr; }
  ZRESULT Update(IXDeviceState**) override { return ZYM_OK; }
  ZRESULT RegisterCallback(XInputDeviceCallback, const XControlDetails&) override { return ZYM_OK; }
  ZRESULT UnregisterCallback(XInputDeviceCallback, const XControlDetails&) override { return ZYM_OK; }
  ZRESULT RegisterAllUpdatesCallback(XInputDeviceCallback) override { return ZYM_OK; }
  ZRESULT UnregisterAllUpdatesCallback(XInputDeviceCallback) override { return ZYM_OK; }
  IXDeviceState* GetDeviceState() override { return &m_state; }
  ControllerTypeEnum GetControllerType() override { return kControllerType_Keyboard; }
  bool IsConnected() override { return false; }
  ZRESULT GetControlName(ControlTypeEnum, uint32_t, XString&) override { return ZYM_OK; }
  ZRESULT GetDeviceName(XString&) override { return ZYM_OK; }
  ZRESULT SetUserData(uint32_t, void*) override { return ZYM_OK; }
  ZRESULT GetUserData(uint32_t, void*) override { return ZYM_OK; }
  ZRESULT SetRumble(uint8_t, uint8_t) override { return ZYM_OK; }
  ZRESULT StopRumble() override { return ZYM_OK; }
  ZRESULT PauseRumble() override { return ZYM_OK; }
  ZRESULT ResumeRumble() override { return ZYM_OK; }
  ZRESULT SetManager(IXInputDeviceManager*) override { return ZYM_OK; }
  IXInputDeviceManager* GetManager() override { return nullptr; }
  ZRESULT SetBinding(int32_t) override { return ZYM_OK; }
  int32_t GetBinding() override { return -2; }
  ZRESULT Unbind() override { return ZYM_OK; }
  ZRESULT RequestBinding() override { return ZYM_OK; }
  bool IsRequestingBinding() override { return false; }
  bool IsBound() override { return false; }
  ZRESULT SetBinding(IXInputDeviceManager*, int32_t) override { return ZYM_OK; }
};

// The braces clear the structure first, so a field that a helper does not set cannot carry a stray
// value into the callback. Button, Diff and Value build on this and add the one field that their
// kind of event needs.
XControlDetails Details(uint32_t controller, uint32_t control, uint32_t device, uint32_t index, uint32_t extra = 0) {
  XControlDetails d = {};
  d.m_uControllerType = controller;
  d.m_uControlType = control;
  d.m_uDeviceIndex = device;
  d.m_uControlIndex = index;
  d.m_uExtra = extra;
  return d;
}
// The extra word is what KeyboardCallback passes on as the modifiers: 0x1200 here is expected back
// as "mods 0x1200". It stays 0 when a test does not care.
XControlDetails Button(uint32_t controller, uint32_t device, uint32_t index, bool pressed, uint32_t extra = 0) {
  XControlDetails d = Details(controller, kControlType_Button, device, index, extra);
  d.m_bPressed = pressed ? 1 : 0;
  return d;
}
// Fixed to the mouse, device 0. In the tests index 0 moves x, index 1 moves y and index 2 turns
// the wheel.
XControlDetails Diff(uint32_t index, int32_t delta) {
  XControlDetails d = Details(kControllerType_Mouse, kControlType_Difference, 0, index);
  d.m_nDelta = delta;
  return d;
}
XControlDetails Value(uint32_t control, uint32_t device, uint32_t index, float value) {
  XControlDetails d = Details(kControllerType_Joystick, control, device, index);
  d.m_fValue = value;
  return d;
}

std::vector<uint16_t> g_appMessages;
// Installed as InputService::c_pAppMessageHandler by the shortcut test. It keeps the type and not
// the pointer, so nothing depends on how long the message lives.
ZRESULT RecordAppMessage(const Message* p) {
  g_appMessages.push_back(p->GetType());
  return ZYM_OK;
}

}  // namespace

// --- An observer that keeps a copy of every input message --------------------------

struct SeenMessage {
  uint16_t type = 0;
  int32_t number = 0;  // key, event, button, axis or hat
  int32_t second = 0;  // modifiers or the mouse button
  int16_t dx = 0, dy = 0;
  uint32_t device = 0, pressed = 0;
  float x = 0, y = 0, value = 0;  // mouse position and wheel; axis value or angle

  // Gives one line per message so that whole sequences can be compared as lists of strings. For a
  // mouse event the position and wheel are left out, and tests that care read x, y and value
  // directly. Axis and hat values print with %g, so -2.5f comes out as "-2.5".
  std::string Text() const {
    char b[160];
    switch (type) {
      case KeyboardMessage::kType:
        std::snprintf(b, sizeof(b), "key %d mods 0x%x %s", number, (unsigned)second, pressed ? "down" : "up");
        break;
      case MouseEventMessage::kType:
        std::snprintf(b, sizeof(b), "mouse event %d button %d d %d,%d", number, second, dx, dy);
        break;
      case JoystickButtonMessage::kType:
        std::snprintf(b, sizeof(b), "jbutton %d dev %u %s", number, device, pressed ? "down" : "up");
        break;
      case JoystickAxisMessage::kType:
        std::snprintf(b, sizeof(b), "jaxis %d dev %u %g", number, device, value);
        break;
      case JoystickPovMessage::kType:
        std::snprintf(b, sizeof(b), "jpov %d dev %u %g", number, device, value);
        break;
      default:
        std::snprintf(b, sizeof(b), "type %u", type);
    }
    return b;
  }
};

ZYM_DECLARE_CLASS(InputRecorder);

// Copies the fields out of each message instead of keeping the pointer. Messages are built in a
// pool that wraps round and reuses its memory, so an old pointer could later show another message.
class InputRecorder : public Entity {
  ZYM_CLASS_EX(InputRecorder, XEntityClass);

 public:
  std::vector<SeenMessage> m_seen;
  // Returned for each recorded message. A failing value makes this observer refuse, which keeps
  // the message from observers added earlier.
  ZRESULT m_answer = ZYM_OK;
  // The link by which the service lists this observer. It lives inside the recorder, so it has to
  // be off the service's list, or the service gone, before the recorder is destroyed.
  ObserverHandle m_handle;

  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const SeenMessage& s : m_seen) out.push_back(s.Text());
    return out;
  }

  // The type selects the cast, so each case reads only the fields of its own message class.
  // SeenMessage starts zeroed, and fields that a kind does not have stay 0.
  ZRESULT HandleMessage(const Message* p) override {
    SeenMessage s;
    s.type = p->GetType();
    switch (s.type) {
      case KeyboardMessage::kType: {
        auto* k = static_cast<const KeyboardMessage*>(p);
        s.number = k->m_nKey;
        s.second = k->m_nModifiers;
        s.pressed = k->m_bPressed;
        break;
      }
      case MouseEventMessage::kType: {
        auto* m = static_cast<const MouseEventMessage*>(p);
        s.number = m->m_nEvent;
        s.second = m->m_nButton;
        s.dx = m->m_nDeltaX;
        s.dy = m->m_nDeltaY;
        s.x = m->m_fX;
        s.y = m->m_fY;
        s.value = m->m_fWheel;
        EXPECT_EQ(m->m_nUnused, 0);
        break;
      }
      case JoystickButtonMessage::kType: {
        auto* j = static_cast<const JoystickButtonMessage*>(p);
        s.number = j->m_nButton;
        s.device = j->m_nDevice;
        s.pressed = j->m_bPressed;
        break;
      }
      case JoystickAxisMessage::kType: {
        auto* j = static_cast<const JoystickAxisMessage*>(p);
        s.number = j->m_nAxis;
        s.device = j->m_nDevice;
        s.value = j->m_fValue;
        break;
      }
      case JoystickPovMessage::kType: {
        auto* j = static_cast<const JoystickPovMessage*>(p);
        s.number = j->m_nHat;
        s.device = j->m_nDevice;
        s.value = j->m_fAngle;
        break;
      }
      default:
        // Returns before the push_back below, so messages that are not input go to the entity base
        // and leave no entry in m_seen.
        return Entity::HandleMessage(p);
    }
    m_seen.push_back(s);
    return m_answer;
  }
};

ZYM_DEFINE_CLASS_FULL(InputRecorder, XEntityClass, Entity, XApp, kCategory_Entity, 0, nullptr, 0xB0000101, 0x0001,
                      0x0001, 0x0001, 0x000000000101);
ZYM_INTERFACE_MAP(InputRecorder, ZYM_INTERFACE(IXSerializable));

namespace {

// Each test gets a fresh task manager and recorder, while the class registry, the logs and the
// service's static members are shared by the whole process. SetUp and TearDown therefore reset
// those by hand, and a test that changes the registry must restore it before it ends.
class InputServiceTest : public ::testing::Test {
 protected:
  // The scripted class has to be registered before a service is added, because the service creates
  // its manager at birth. The flag passed to MakeTaskManager selects the scheduling; the quantised
  // test replaces this manager with one made with false.
  void SetUp() override {
    ZymGetVezed()->RegisterClass(&ScriptedDeviceManager::c_class);
    g_calls.clear();
    g_updateResult = ZYM_OK;
    g_appMessages.clear();
    m_manager = MakeTaskManager(true);
    m_recorder = ZymCreate<InputRecorder>();
  }
  // The order matters. The static handler is cleared so that it does not outlast the test. The
  // tasks and their manager go before the recorder, so the service is gone while the recorder's
  // handle still exists. Only then can the counts show that no device manager and no service
  // instance survived, and the class is unregistered last.
  void TearDown() override {
    InputService::c_pAppMessageHandler = nullptr;
    m_manager->KillAllTasks();
    m_manager = nullptr;
    m_recorder = nullptr;
    EXPECT_EQ(g_liveManagers, 0);
    EXPECT_EQ(InputService::c_pTheInstance, nullptr);
    ZymGetVezed()->UnregisterClass(&ScriptedDeviceManager::c_class);
  }

  // An input service added under the root, as the application adds it, with
  // the recorder observing it.
  InputService* AddService() {
    // A raw pointer that holds no reference: it is good only while the service stays in the task
    // tree, so tests must not use it after dropping m_manager.
    InputService* s = ZymCreate<InputService>();
    testing::internal::CaptureStdout();
    m_manager->AddTask(s, TaskManager::kRootTaskId);
    m_birthOutput = testing::internal::GetCapturedStdout();
    // Added after birth, so the recorder sees only what is sent from here on. An observer added
    // later is placed ahead of it and is told first.
    s->AddObserver(m_recorder, &m_recorder->m_handle, 0, nullptr);
    return s;
  }
  void Run(uint32_t t) { m_manager->Update(t); }
  std::vector<std::string> Seen() const { return m_recorder->Texts(); }

  ZymPtr<TaskManager> m_manager;
  // Held here and never added as a task, so killing the tasks does not take the recorder away.
  ZymPtr<InputRecorder> m_recorder;
  std::string m_birthOutput;
};

// --- Life of the service ---------------------------------------------------------

TEST_F(InputServiceTest, BirthCreatesTheManagerAndRegistersOneCallbackPerKindOfDevice) {
  InputService* s = ZymCreate<InputService>();
  // The instance pointer is set as soon as the service is created, while the device manager stays
  // null until AddTask brings the birth message.
  EXPECT_EQ(InputService::c_pTheInstance, s);
  EXPECT_EQ(s->GetInputDeviceManager(), nullptr);
  testing::internal::CaptureStdout();
  m_manager->AddTask(s, TaskManager::kRootTaskId);
  testing::internal::GetCapturedStdout();
  ASSERT_NE(s->GetInputDeviceManager(), nullptr);
  // Shows that the lookup by GUID really found the scripted class; the call log would mean nothing
  // otherwise.
  EXPECT_EQ(s->GetInputDeviceManager()->GetClass(), &ScriptedDeviceManager::c_class);
  // The service holds the one reference.
  EXPECT_EQ(static_cast<ScriptedDeviceManager*>(s->GetInputDeviceManager())->GetRefCount(), 1u);
  // The order is part of the check: the scan comes first, then mouse, keyboard and joystick.
  EXPECT_EQ(g_calls, std::vector<std::string>({"ScanDevices(false)", "RegisterAll(mouse,1)", "RegisterAll(keyboard,0)",
                                               "RegisterAll(joystick,2)"}));
  // The base handling gave the service its id.
  EXPECT_NE(s->GetTaskId(), BaseTask::kNoTask);
}

TEST_F(InputServiceTest, BirthPrintsALine) {
  AddService();
  EXPECT_EQ(m_birthOutput, "initting iphone input manager\n");
}

TEST_F(InputServiceTest, AMissingManagerClassStops) {
  ZymGetVezed()->UnregisterClass(&ScriptedDeviceManager::c_class);
  // The statement runs in a child process, so the service made inside it never enters this
  // process's task manager. Output is captured there too, which keeps the birth line off the
  // console.
  EXPECT_DEATH(
      {
        testing::internal::CaptureStdout();
        InputService* s = ZymCreate<InputService>();
        m_manager->AddTask(s, TaskManager::kRootTaskId);
      },
      "Assertion failed");
  // TearDown unregisters the class again, so the registry has to be back in the state that SetUp
  // left.
  ZymGetVezed()->RegisterClass(&ScriptedDeviceManager::c_class);
}

TEST_F(InputServiceTest, DevicesAreUpdatedOncePerFrameAndTheLogicUpdateDoesNothing) {
  InputService* s = AddService();
  EXPECT_EQ(s->GetUpdateType(), 6u);
  g_calls.clear();
  // Frames at 0, 25 and 50: the 10 ms logic updates add no device update.
  Run(0);
  Run(25);
  Run(50);
  // Three frames give three entries. Logic updates falling due every 10 ms between 0 and 50 would
  // have added more if they touched the devices.
  EXPECT_EQ(g_calls, std::vector<std::string>({"Update", "Update", "Update"}));
  // The answer is the interval in milliseconds until the next logic update, not an error code.
  EXPECT_EQ(s->LogicUpdate(60), 10);
  // Still listed for per-frame updates: GraphicUpdate answers 0.
  EXPECT_EQ(m_manager->GetTaskTree()->GetScheduleState(TaskManager::TaskTree::kTaskCategoryService).m_PerFrame.size(),
            1u);
  g_calls.clear();
  // Each of the three entry points updates the devices once and answers 0, hence three entries
  // below from three direct calls.
  EXPECT_EQ(s->PauseUpdate(70), 0);
  EXPECT_EQ(s->Update(70), 0);
  EXPECT_EQ(s->GraphicUpdate(70), 0);
  EXPECT_EQ(g_calls, std::vector<std::string>({"Update", "Update", "Update"}));
}

TEST_F(InputServiceTest, QuantisedSchedulingUpdatesTheDevicesThroughUpdate) {
  // Dropped before the next line builds its replacement, so the two task managers never exist side
  // by side.
  m_manager = nullptr;
  m_manager = MakeTaskManager(false);
  AddService();
  g_calls.clear();
  // The first timed update answers 0, which moves the service to the
  // per-frame list, updated in the same pass.
  Run(0);
  // Both entries come from the single Run(0): one from the timed update, one from the per-frame
  // list. The next Run adds just one, since the service is by then only on the per-frame list.
  EXPECT_EQ(g_calls, std::vector<std::string>({"Update", "Update"}));
  Run(33);
  EXPECT_EQ(g_calls, std::vector<std::string>({"Update", "Update", "Update"}));
}

TEST_F(InputServiceTest, AFailingManagerIsRebuilt) {
  InputService* s = AddService();
  g_calls.clear();
  // Stays in force during the rebuild, so the new manager would fail as well if it were updated in
  // the same frame. The list below has a single "Update", which shows that it is not.
  g_updateResult = ZYM_E_FAIL;
  testing::internal::CaptureStdout();
  Run(0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "initting iphone input manager\n");
  EXPECT_EQ(g_calls, std::vector<std::string>({"Update", "ScanDevices(false)", "RegisterAll(mouse,1)",
                                               "RegisterAll(keyboard,0)", "RegisterAll(joystick,2)"}));
  // The old manager is gone, the new one in its place.
  EXPECT_EQ(g_liveManagers, 1);
  EXPECT_NE(s->GetInputDeviceManager(), nullptr);
  g_updateResult = ZYM_OK;
  g_calls.clear();
  Run(20);
  // One "Update" and no scan or registration: the rebuilt manager is kept once it answers ZYM_OK.
  EXPECT_EQ(g_calls, std::vector<std::string>({"Update"}));
}

TEST_F(InputServiceTest, RestartAndTheInstance) {
  InputService* s = AddService();
  EXPECT_FALSE(s->IsRestartRequested());
  s->Restart();
  EXPECT_TRUE(s->IsRestartRequested());
  // Creating a second service takes over the instance pointer even though it is never added as a
  // task. Destroying it leaves the pointer null and does not hand it back to the first service,
  // which is still alive.
  ZymPtr<InputService> other = ZymCreate<InputService>();
  EXPECT_EQ(InputService::c_pTheInstance, other.Get());
  other = nullptr;
  // The service created last is gone: nothing sends through it.
  EXPECT_EQ(InputService::c_pTheInstance, nullptr);
  XControlDetails d = Button(kControllerType_Keyboard, 0, 12, true);
  // The callbacks are static and reach the service through the instance pointer. With that null
  // the key is dropped and the answer is 0, so the recorder, still attached to the first service,
  // sees nothing.
  EXPECT_EQ(InputService::KeyboardCallback(nullptr, d), 0);
  EXPECT_TRUE(Seen().empty());
}

// --- Keyboard ---------------------------------------------------------------------

TEST_F(InputServiceTest, KeysBecomeKeyboardMessagesWithTheModifierWord) {
  AddService();
  StateDevice keyboard;
  InputService::KeyboardCallback(&keyboard, Button(kControllerType_Keyboard, 0, 12, true, 0x1200));
  InputService::KeyboardCallback(&keyboard, Button(kControllerType_Keyboard, 0, 12, false, 0x200));
  // Events of other devices are not keys.
  InputService::KeyboardCallback(&keyboard, Button(kControllerType_Mouse, 0, 1, true));
  InputService::KeyboardCallback(&keyboard, Button(kControllerType_Joystick, 0, 1, true));
  EXPECT_EQ(Seen(), std::vector<std::string>({"key 12 mods 0x1200 down", "key 12 mods 0x200 up"}));
}

TEST_F(InputServiceTest, OptionShortcutsGoToTheApplication) {
  AddService();
  InputService::c_pAppMessageHandler = &RecordAppMessage;
  StateDevice keyboard;
  // Without option held: ordinary keys.
  InputService::KeyboardCallback(&keyboard, Button(kControllerType_Keyboard, 0, 53, true, 0x800));
  InputService::KeyboardCallback(&keyboard, Button(kControllerType_Keyboard, 0, 36, true, 0x800));
  EXPECT_TRUE(g_appMessages.empty());
  // Marks option as held in the device's state. The shortcut is decided from this entry and not
  // from the modifier word, which is 0x800 both before and after.
  keyboard.m_state.m_buttons[61] = 1;
  InputService::KeyboardCallback(&keyboard, Button(kControllerType_Keyboard, 0, 53, true, 0x800));
  InputService::KeyboardCallback(&keyboard, Button(kControllerType_Keyboard, 0, 36, true, 0x800));
  // Releases and other keys stay keys.
  InputService::KeyboardCallback(&keyboard, Button(kControllerType_Keyboard, 0, 53, false, 0x800));
  InputService::KeyboardCallback(&keyboard, Button(kControllerType_Keyboard, 0, 12, true, 0x800));
  // Key 53 gives 512 and key 36 gives 513, in the order pressed, and only for presses made while
  // entry 61 is set.
  EXPECT_EQ(g_appMessages, std::vector<uint16_t>({512, 513}));
  // The first two lines are the presses from before option was held. The same presses with option
  // held are missing, because they went to the application instead of the observers.
  EXPECT_EQ(Seen(), std::vector<std::string>({"key 53 mods 0x800 down", "key 36 mods 0x800 down",
                                              "key 53 mods 0x800 up", "key 12 mods 0x800 down"}));
  // A keyboard whose state is too short keeps no option key.
  keyboard.m_state.m_buttons.resize(61);
  m_recorder->m_seen.clear();
  // With 61 entries, index 61 is out of range, so the press must count as made without option and
  // arrive as an ordinary key.
  InputService::KeyboardCallback(&keyboard, Button(kControllerType_Keyboard, 0, 53, true));
  EXPECT_EQ(Seen(), std::vector<std::string>({"key 53 mods 0x0 down"}));
}

// --- Mouse --------------------------------------------------------------------------

TEST_F(InputServiceTest, MouseMovesAreNormalisedAndClamped) {
  InputService* s = AddService();
  // 3 to the right, 2 up.
  InputService::MouseCallback(nullptr, Diff(0, 3));
  InputService::MouseCallback(nullptr, Diff(1, -2));
  // The factor is 1/320, so 3 units move x by 0.009375. The expression is written out in full
  // because the checks below compare floats exactly.
  const float x1 = 0.0f + 3.0f * 0.003125f;
  // The y axis is flipped: a negative device delta means up and raises y. A delta of -2 gives
  // 2/240, about 0.0083.
  const float y1 = 0.0f - (-2.0f) * (1.0f / 240.0f);
  ASSERT_EQ(m_recorder->m_seen.size(), 2u);
  EXPECT_EQ(Seen(), std::vector<std::string>({"mouse event 0 button 8 d 3,0", "mouse event 0 button 8 d 0,-2"}));
  EXPECT_EQ(m_recorder->m_seen[0].x, x1);
  // The first message was sent before the y move, so it still holds the starting y. The second
  // carries the x left by the first, since the service keeps the position between events.
  EXPECT_EQ(m_recorder->m_seen[0].y, 0.0f);
  EXPECT_EQ(m_recorder->m_seen[1].x, x1);
  EXPECT_EQ(m_recorder->m_seen[1].y, y1);
  EXPECT_EQ(m_recorder->m_seen[1].value, 0.0f);
  EXPECT_FLOAT_EQ(y1, 2.0f / 240.0f);
  // Far to the right and down: held at the edges.
  s->HandleMouseAxisMove(0, 1000);
  // x is already held at 1 after 1000 units, which alone would add 3.125. Ten more must change
  // nothing, so the excess is not stored up: the move back by 320 below starts from 1.
  s->HandleMouseAxisMove(0, 10);
  s->HandleMouseAxisMove(1, 1000);
  EXPECT_EQ(s->GetMouseX(), 1.0f);
  EXPECT_EQ(s->GetMouseY(), -1.0f);
  EXPECT_EQ(m_recorder->m_seen.back().x, 1.0f);
  EXPECT_EQ(m_recorder->m_seen.back().y, -1.0f);
  // Back by 320 units is the whole way across once.
  s->HandleMouseAxisMove(0, -320);
  // 320 times 0.003125 is exactly 1, so x goes from 1 to 0 with no rounding error.
  EXPECT_EQ(s->GetMouseX(), 0.0f);
  // Deltas travel as 16 bits.
  s->HandleMouseAxisMove(0, 65537);
  // 65537 is 0x10001, and its low 16 bits are 1.
  EXPECT_EQ(m_recorder->m_seen.back().dx, 1);
}

TEST_F(InputServiceTest, WheelAndButtons) {
  AddService();
  InputService::MouseCallback(nullptr, Diff(2, 2));
  // A wheel delta of 0 still produces a message, with a wheel value of 0; the count of 3 below
  // relies on that.
  InputService::MouseCallback(nullptr, Diff(2, 0));
  InputService::MouseCallback(nullptr, Diff(2, -3));
  ASSERT_EQ(m_recorder->m_seen.size(), 3u);
  EXPECT_EQ(m_recorder->m_seen[0].Text(), "mouse event 4 button 8 d 0,0");
  EXPECT_EQ(m_recorder->m_seen[0].value, 2.0f * 0.01f);
  EXPECT_EQ(m_recorder->m_seen[1].value, 0.0f);
  EXPECT_EQ(m_recorder->m_seen[2].value, -3.0f * 0.01f);
  m_recorder->m_seen.clear();
  // Device buttons 0 (left), 1 (right), 2 (middle), 3, and one past the map.
  struct {
    uint32_t device;
    int32_t message;
  } buttons[] = {{0, 0}, {1, 2}, {2, 1}, {3, 3}, {7, 7}, {9, 9}};
  // Device buttons 1 and 2 change places in the message, since right is 2 and middle is 1 there;
  // the other numbers pass through, including 9, which is past the map. A press gives event 2 and
  // a release event 3.
  for (auto& b : buttons) {
    InputService::MouseCallback(nullptr, Button(kControllerType_Mouse, 0, b.device, true));
    InputService::MouseCallback(nullptr, Button(kControllerType_Mouse, 0, b.device, false));
    // Guards the index below: with fewer than two messages, size() - 2 would wrap to a huge
    // unsigned number.
    ASSERT_GE(m_recorder->m_seen.size(), 2u);
    EXPECT_EQ(m_recorder->m_seen[m_recorder->m_seen.size() - 2].Text(),
              "mouse event 2 button " + std::to_string(b.message) + " d 0,0");
    EXPECT_EQ(m_recorder->m_seen.back().Text(), "mouse event 3 button " + std::to_string(b.message) + " d 0,0");
  }
  // Other devices' events are not mouse events.
  InputService::MouseCallback(nullptr, Button(kControllerType_Keyboard, 0, 1, true));
  // Six buttons with a press and a release each make 12, so the keyboard event added none.
  EXPECT_EQ(m_recorder->m_seen.size(), 12u);
}

TEST_F(InputServiceTest, AMouseAxisOrHatStops) {
  AddService();
  // An axis or a hat from a mouse stops the process instead of being ignored, unlike events from
  // other devices. Each check runs in a child process, so the fixture's service carries on.
  EXPECT_DEATH(InputService::MouseCallback(nullptr, Details(kControllerType_Mouse, kControlType_Axis, 0, 0)),
               "Assertion failed");
  EXPECT_DEATH(InputService::MouseCallback(nullptr, Details(kControllerType_Mouse, kControlType_POV, 0, 0)),
               "Assertion failed");
}

// --- Joystick -----------------------------------------------------------------------

TEST_F(InputServiceTest, JoystickEventsBecomeJoystickMessages) {
  AddService();
  InputService::JoystickCallback(nullptr, Value(kControlType_Axis, 0, 14, -2.5f));
  InputService::JoystickCallback(nullptr, Value(kControlType_POV, 1, 0, 1.5f));
  InputService::JoystickCallback(nullptr, Button(kControllerType_Joystick, 3, 4, true));
  InputService::JoystickCallback(nullptr, Button(kControllerType_Joystick, 3, 4, false));
  // The device travels as 8 bits.
  InputService::JoystickCallback(nullptr, Button(kControllerType_Joystick, 258, 6, true));
  // Differences are not joystick events; nor are other devices' events.
  InputService::JoystickCallback(nullptr, Details(kControllerType_Joystick, kControlType_Difference, 0, 1));
  InputService::JoystickCallback(nullptr, Button(kControllerType_Keyboard, 0, 12, true));
  InputService::JoystickCallback(nullptr, Diff(0, 3));
  // Eight callbacks give five messages. Device 258 arrives as 2, because 258 is 256 + 2 and only
  // the low 8 bits are kept. Axis and hat values pass through unscaled.
  EXPECT_EQ(Seen(), std::vector<std::string>({"jaxis 14 dev 0 -2.5", "jpov 0 dev 1 1.5", "jbutton 4 dev 3 down",
                                              "jbutton 4 dev 3 up", "jbutton 6 dev 2 down"}));
}

// --- Observers ----------------------------------------------------------------------

TEST_F(InputServiceTest, EveryObserverIsToldMostRecentFirst) {
  InputService* s = AddService();
  ZymPtr<InputRecorder> second = ZymCreate<InputRecorder>();
  s->AddObserver(second, &second->m_handle, 0, nullptr);
  second->m_answer = ZYM_E_FAIL;
  // The newer observer refuses: the older one is not told, and the failure
  // comes back.
  EXPECT_EQ(s->HandleKeyboardPress(12, 0), ZYM_E_FAIL);
  EXPECT_EQ(second->m_seen.size(), 1u);
  EXPECT_TRUE(m_recorder->m_seen.empty());
  second->m_answer = ZYM_OK;
  EXPECT_EQ(s->HandleKeyboardRelease(12, 0), ZYM_OK);
  // The second recorder saw both the press and the release, while the older one saw only the
  // release, after the newer one accepted it.
  EXPECT_EQ(second->m_seen.size(), 2u);
  EXPECT_EQ(Seen(), std::vector<std::string>({"key 12 mods 0x0 up"}));
  // Taken off the list while both ends exist: this recorder is released at the end of the test,
  // but the service lives on until TearDown.
  second->m_handle.Detach();
}

TEST_F(InputServiceTest, MessagesComeFromTheMessagePool) {
  InputService* s = AddService();
  const MessagePool& pool = m_manager->GetMessagePool();
  uint32_t before = pool.GetWritePosition();
  s->HandleKeyboardPress(1, 0);
  uint32_t afterKey = pool.GetWritePosition();
  // A growing write position shows that the message was taken from the pool. This holds only while
  // no wrap falls between the two readings, since a wrap would set the position back towards the
  // start.
  EXPECT_GT(afterKey, before);
  s->HandleMouseAxisMove(0, 1);
  EXPECT_GT(pool.GetWritePosition(), afterKey);
}

// --- Input mapper -------------------------------------------------------------------

TEST_F(InputServiceTest, TheMapperObservesTheServiceFromItsBirth) {
  InputService* s = AddService();
  InputMapper* mapper = ZymCreate<InputMapper>();
  // Creating the mapper does not attach it; that happens when AddTask delivers its birth, so the
  // service must already exist by then.
  EXPECT_FALSE(mapper->GetObserverHandle().IsAttached());
  m_manager->AddTask(mapper, TaskManager::kRootTaskId);
  EXPECT_NE(mapper->GetTaskId(), BaseTask::kNoTask);
  ASSERT_TRUE(mapper->GetObserverHandle().IsAttached());
  EXPECT_EQ(mapper->GetObserverHandle().m_pObserved, s);
  EXPECT_EQ(s->GetFirstObserver(), &mapper->GetObserverHandle());
  // Input reaches the mapper and then the older observer.
  EXPECT_EQ(s->HandleJoystickButtonPress(0, 1), ZYM_OK);
  EXPECT_EQ(s->HandleKeyboardPress(12, 0), ZYM_OK);
  EXPECT_EQ(Seen(), std::vector<std::string>({"jbutton 1 dev 0 down", "key 12 mods 0x0 down"}));
  // Other messages go to the task base.
  TaskDeathMessage death;
  EXPECT_EQ(mapper->HandleMessage(&death), ZYM_OK);
  // The task base handled the death message and cleared the id, which shows that the mapper passes
  // on what it does not handle itself.
  EXPECT_EQ(mapper->GetTaskId(), BaseTask::kNoTask);
}

TEST_F(InputServiceTest, AMapperBornWithoutAServiceObservesNothing) {
  // No service was added, so there is no instance to observe. Birth must get through that and
  // leave the handle unattached.
  InputMapper* mapper = ZymCreate<InputMapper>();
  m_manager->AddTask(mapper, TaskManager::kRootTaskId);
  EXPECT_FALSE(mapper->GetObserverHandle().IsAttached());
}

TEST_F(InputServiceTest, TheMapperLetsGoWhenDestroyed) {
  InputService* s = AddService();
  InputMapper* mapper = ZymCreate<InputMapper>();
  uint32_t id = m_manager->AddTask(mapper, TaskManager::kRootTaskId);
  // Removal alone does not yet free the mapper; the update on the next line does. Only after that
  // can its handle be expected to be off the service's list.
  m_manager->GetTaskTree()->RemoveTask(id);
  Run(0);  // releases the removed mapper
  // The mapper's handle was at the head of the list. With the recorder first again, the key press
  // below reaches it without passing through a destroyed observer.
  EXPECT_EQ(s->GetFirstObserver(), &m_recorder->m_handle);
  EXPECT_EQ(s->HandleKeyboardPress(12, 0), ZYM_OK);
  EXPECT_EQ(Seen(), std::vector<std::string>({"key 12 mods 0x0 down"}));
}

}  // namespace
