// The input service over this platform's devices, driven as the application
// drives it: window events fed to the application's event target between
// frames, the task manager updated once per frame, and the input messages that
// reach an observer.
#include <cstdio>
#include <gtest/gtest.h>

#include "InputTestSupport.h"
#include "XApp/Entity.h"
#include "XApp/InputService.h"
#include "XApp/JoystickAxisMessage.h"
#include "XApp/JoystickButtonMessage.h"
#include "XApp/KeyboardMessage.h"
#include "XApp/MouseEventMessage.h"
#include "XApp/TaskManager.h"
#include "XApp/TimerService.h"
#include "XApp/XAppUnit.h"
#include "XBase/Vezed.h"
#include "XBase/XString.h"
#include "XInput/XInputDeviceManagerIPhone.h"
#include "XInput/XJoystickDeviceIPhone.h"
#include "XInput/XMouseDeviceIPhone.h"

using namespace inputtest;

// Keeps every input message it is told of as a line of text, and the mouse
// messages whole.
ZYM_DECLARE_CLASS(InputLog);

class InputLog : public Entity {
  ZYM_CLASS_EX(InputLog, XEntityClass);

 public:
  struct Mouse {
    int32_t event, button;
    int16_t dx, dy;
    float x, y, wheel;
  };
  std::vector<std::string> m_lines;
  std::vector<Mouse> m_mouse;
  ObserverHandle m_handle;

  ZRESULT HandleMessage(const Message* p) override {
    char b[160];
    switch (p->GetType()) {
      case KeyboardMessage::kType: {
        auto* k = static_cast<const KeyboardMessage*>(p);
        std::snprintf(b, sizeof(b), "key %d %s mods 0x%x", k->m_nKey, k->m_bPressed ? "down" : "up",
                      (unsigned)k->m_nModifiers);
        break;
      }
      case MouseEventMessage::kType: {
        auto* m = static_cast<const MouseEventMessage*>(p);
        m_mouse.push_back(Mouse{m->m_nEvent, m->m_nButton, m->m_nDeltaX, m->m_nDeltaY, m->m_fX, m->m_fY, m->m_fWheel});
        std::snprintf(b, sizeof(b), "mouse %d button %d d %d,%d", m->m_nEvent, m->m_nButton, m->m_nDeltaX,
                      m->m_nDeltaY);
        break;
      }
      case JoystickButtonMessage::kType: {
        auto* j = static_cast<const JoystickButtonMessage*>(p);
        std::snprintf(b, sizeof(b), "jbutton %d dev %d %s", j->m_nButton, j->m_nDevice, j->m_bPressed ? "down" : "up");
        break;
      }
      case JoystickAxisMessage::kType: {
        auto* j = static_cast<const JoystickAxisMessage*>(p);
        std::snprintf(b, sizeof(b), "jaxis %d dev %d %g", j->m_nAxis, j->m_nDevice, j->m_fValue);
        break;
      }
      default:
        return Entity::HandleMessage(p);
    }
    m_lines.push_back(b);
    return ZYM_OK;
  }
};

ZYM_DEFINE_CLASS_FULL(InputLog, XEntityClass, Entity, XApp, kCategory_Entity, 0, nullptr, 0xB0000201, 0x0001, 0x0001,
                      0x0001, 0x000000000201);
ZYM_INTERFACE_MAP(InputLog, ZYM_INTERFACE(IXSerializable));

namespace {

typedef std::vector<std::string> Lines;

std::vector<uint16_t> g_appMessages;
ZRESULT RecordAppMessage(const Message* p) {
  g_appMessages.push_back(p->GetType());
  return ZYM_OK;
}

class InputServiceDevicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartInputUnit();
    ResetTouchState();
    g_appMessages.clear();
    InputService::c_pAppMessageHandler = &RecordAppMessage;
    m_handlersBefore = XInputEventTarget::GetHandlerCount();
    Stdout out;
    // As the application starts its engine tasks.
    m_tasks = ZymCreate<TaskManager>();
    m_tasks->Initialize();
    m_tasks->SetUnquantised(true);
    m_tasks->AddTask(ZymCreate<TimerService>(), TaskManager::kRootTaskId);
    IUnknown* p = ZymGetVezed()->CreateInstance(CLSID_InputService);
    ASSERT_NE(p, nullptr);
    m_service = ZymFromPrimaryInterface<InputService>(p);
    m_tasks->AddTask(m_service, TaskManager::kRootTaskId);
    m_birth = out.Take();
    m_log = ZymCreate<InputLog>();
    m_service->AddObserver(m_log, &m_log->m_handle, 0, nullptr);
    // Modifiers and the wheel of an earlier test are let go.
    FeedQuiet({XInputEvent::ModifiersChanged(0)});
    Frame();
    Frame();
    m_log->m_lines.clear();
    m_log->m_mouse.clear();
  }
  void TearDown() override {
    {
      Stdout quiet;
      Feed(XInputEvent::ModifiersChanged(0));
      InputService::c_pAppMessageHandler = nullptr;
      m_service = nullptr;
      m_tasks->KillAllTasks();
      m_tasks = nullptr;
      m_log = nullptr;
    }
    // The devices went with the service.
    EXPECT_EQ(XInputEventTarget::GetHandlerCount(), m_handlersBefore);
    ResetTouchState();
  }

  // One frame of the application: the task manager's update at the next
  // frame time (20 ms apart).
  Lines Frame() {
    m_log->m_lines.clear();
    m_log->m_mouse.clear();
    Stdout quiet;
    uint32_t t = m_time;
    m_tasks->Update(t);
    m_time += 20;
    return m_log->m_lines;
  }
  // Window events fed between frames, their printing swallowed.
  void FeedQuiet(std::initializer_list<XInputEvent> events) {
    Stdout quiet;
    for (const XInputEvent& e : events) Feed(e);
  }

  ZymPtr<TaskManager> m_tasks;
  InputService* m_service = nullptr;
  ZymPtr<InputLog> m_log;
  std::string m_birth;
  uint32_t m_time = 0;
  uint32_t m_handlersBefore = 0;
};

TEST_F(InputServiceDevicesTest, BirthBuildsTheDevices) {
  size_t a = m_birth.find("Create MAC keyboard\nInstall kb Event Handler\nJoystick iphone init\n");
  size_t b = m_birth.find("initting iphone input manager\n");
  EXPECT_NE(a, std::string::npos) << m_birth;
  EXPECT_NE(b, std::string::npos) << m_birth;
  EXPECT_LT(a, b);
  IXInputDeviceManager* manager = m_service->GetInputDeviceManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetClass(), &XInputDeviceManagerIPhone::c_class);
  // Keyboard and mouse: their own callback and the joystick's; the joystick
  // its own.
  auto* pManager = static_cast<XInputDeviceManagerIPhone*>(manager);
  const auto& devices = pManager->GetAllDevices();
  ASSERT_EQ(devices.size(), 3u);
  EXPECT_EQ(XInputEventTarget::GetHandlerCount(), m_handlersBefore + 8);
  // The key names reach the game through the manager.
  XString name;
  EXPECT_EQ(manager->GetControlName(kControllerType_Keyboard, 0, kControlType_Button, 53, name), ZYM_OK);
  EXPECT_STREQ(name.c_str(), "ESC");
  XString none("x");
  EXPECT_EQ(manager->GetControlName(kControllerType_Joystick, 0, kControlType_Axis, 0, none), ZYM_OK);
  EXPECT_STREQ(none.c_str(), "x");
  EXPECT_EQ(manager->GetControlName((ControllerTypeEnum)3, 0, kControlType_Button, 0, none), ZYM_E_FAIL);
}

TEST_F(InputServiceDevicesTest, KeysArriveAtTheNextFrameWithTheModifierWordTheyCameWith) {
  // A shift pressed and let go around a key within one frame: the key is
  // still shifted.
  FeedQuiet({XInputEvent::ModifiersChanged(0x200), XInputEvent::KeyDown(12), XInputEvent::KeyUp(12),
             XInputEvent::ModifiersChanged(0)});
  EXPECT_EQ(Frame(),
            Lines({"key 60 down mods 0x200", "key 12 down mods 0x200", "key 12 up mods 0x200", "key 60 up mods 0x0"}));
  FeedQuiet({XInputEvent::ModifiersChanged(0x200), XInputEvent::KeyDown(12)});
  EXPECT_EQ(Frame(), Lines({"key 60 down mods 0x200", "key 12 down mods 0x200"}));
  EXPECT_TRUE(Frame().empty());
  // The logic updates between frames drain nothing.
  FeedQuiet({XInputEvent::KeyUp(12)});
  EXPECT_EQ(m_service->LogicUpdate(m_time), 10);
  EXPECT_EQ(Frame(), Lines({"key 12 up mods 0x200"}));
}

TEST_F(InputServiceDevicesTest, OptionEscapeIsAnOrdinaryKey) {
  // The keyboard keeps no key state, so the option shortcuts never fire.
  FeedQuiet({XInputEvent::ModifiersChanged(0x800), XInputEvent::KeyDown(53), XInputEvent::KeyDown(36)});
  EXPECT_EQ(Frame(), Lines({"key 61 down mods 0x800", "key 53 down mods 0x800", "key 36 down mods 0x800"}));
  EXPECT_TRUE(g_appMessages.empty());
}

TEST_F(InputServiceDevicesTest, MouseMovesWheelAndButtons) {
  FeedQuiet({XInputEvent::MouseMoved(320.0f, 200.0f, 3.7f, -2.2f)});
  EXPECT_EQ(Frame(), Lines({"mouse 0 button 8 d 3,0", "mouse 0 button 8 d 0,-2"}));
  ASSERT_EQ(m_log->m_mouse.size(), 2u);
  const float x = 3.0f * 0.003125f;
  const float y = 2.0f * (1.0f / 240.0f);
  EXPECT_EQ(m_log->m_mouse[0].x, x);
  EXPECT_EQ(m_log->m_mouse[0].y, 0.0f);
  EXPECT_EQ(m_log->m_mouse[1].x, x);
  EXPECT_EQ(m_log->m_mouse[1].y, y);
  EXPECT_EQ(m_service->GetMouseX(), x);
  EXPECT_EQ(m_service->GetMouseY(), y);
  // The window position is published for the game.
  EXPECT_EQ(gMousePos.x, 320.0f);
  EXPECT_EQ(gMousePos.y, 200.0f);

  FeedQuiet({XInputEvent::MouseWheel(2, 0, 0)});
  EXPECT_EQ(Frame(), Lines({"mouse 4 button 8 d 0,0"}));
  EXPECT_EQ(m_log->m_mouse[0].wheel, 2.0f * 0.01f);
  EXPECT_EQ(Frame(), Lines({"mouse 4 button 8 d 0,0"}));
  EXPECT_EQ(m_log->m_mouse[0].wheel, 0.0f);
  EXPECT_TRUE(Frame().empty());

  // Right and middle buttons arrive as 2 and 1; the position rides along.
  FeedQuiet({XInputEvent::MouseDown(2, 0, 0), XInputEvent::MouseUp(2, 0, 0), XInputEvent::MouseDown(3, 0, 0),
             XInputEvent::MouseDown(1, 0, 0)});
  EXPECT_EQ(Frame(), Lines({"mouse 2 button 2 d 0,0", "mouse 3 button 2 d 0,0", "mouse 2 button 1 d 0,0",
                            "mouse 2 button 0 d 0,0"}));
  for (const InputLog::Mouse& m : m_log->m_mouse) {
    EXPECT_EQ(m.x, x);
    EXPECT_EQ(m.y, y);
  }
  // Far to the right: held at the edge.
  FeedQuiet({XInputEvent::MouseDragged(0, 0, 1000.0f, 0.0f), XInputEvent::MouseDragged(0, 0, 5.0f, 0.0f)});
  Frame();
  EXPECT_EQ(m_service->GetMouseX(), 1.0f);
  EXPECT_EQ(m_log->m_mouse.back().x, 1.0f);
}

TEST_F(InputServiceDevicesTest, KeysComeBeforeTheMouseWithinAFrame) {
  FeedQuiet({XInputEvent::MouseDown(1, 0, 0), XInputEvent::KeyDown(0)});
  EXPECT_EQ(Frame(), Lines({"key 0 down mods 0x0", "mouse 2 button 0 d 0,0"}));
}

TEST_F(InputServiceDevicesTest, TouchesBecomeJoystickMessages) {
  ASSERT_TRUE(ZymIphoneQueueTouch(1, true, false, 6.0f, 5.0f));
  EXPECT_EQ(Frame(), Lines({"jaxis 0 dev 0 5", "jaxis 1 dev 0 6", "jbutton 1 dev 0 down"}));
  ASSERT_TRUE(ZymIphoneQueueTouch(1, false, false, 0.0f, 0.0f));
  EXPECT_EQ(Frame(), Lines({"jbutton 0 dev 0 down", "jbutton 1 dev 0 up"}));
  EXPECT_EQ(Frame(), Lines({"jbutton 0 dev 0 up"}));
}

TEST_F(InputServiceDevicesTest, RemovingTheServiceTakesTheDevicesAway) {
  ZymPtr<InputService> keep = m_service;
  m_tasks->KillAllTasks();
  EXPECT_EQ(XInputEventTarget::GetHandlerCount(), m_handlersBefore + 8);
  keep = nullptr;
  m_service = nullptr;
  EXPECT_EQ(XInputEventTarget::GetHandlerCount(), m_handlersBefore);
  EXPECT_EQ(Feed(XInputEvent::KeyDown(1)), 0u);
  EXPECT_EQ(InputService::c_pTheInstance, nullptr);
}

}  // namespace
