/*
 * Turns device events into pooled messages for observers. An update calls the device manager,
 * which calls back the static callbacks; these find the service through c_pTheInstance, since they
 * get no service pointer, and pass the event to the builder for its kind. The builders take
 * messages from the shared MessagePool, so a pool must exist before any event arrives. The mouse
 * position is the one piece of input state kept between events, and the manager is rebuilt when
 * its update fails.
 */
#include "XApp/InputService.h"

#include <cstdio>

#include "XApp/JoystickAxisMessage.h"
#include "XApp/JoystickButtonMessage.h"
#include "XApp/JoystickPovMessage.h"
#include "XApp/KeyboardMessage.h"
#include "XApp/MessagePool.h"
#include "XApp/MouseEventMessage.h"
#include "XApp/XAppUnit.h"
#include "XBase/Vezed.h"
#include "XBase/ZymClock.h"

ZYM_DEFINE_CLASS_FULL(InputService, XServiceClass, Service, XApp, kCategory_Service, 0, nullptr, 0x6BB32FD3, 0xA370,
                      0x4960, 0x850C, 0x15E9F7BD677A);
ZYM_INTERFACE_MAP(InputService, ZYM_INTERFACE(IXSerializable), ZYM_INTERFACE(IXTypedObject));

const int32_t g_pMouseButtonMap[8] = {0, 2, 1, 3, 4, 5, 6, 7};

InputService::AppMessageHandler InputService::c_pAppMessageHandler = nullptr;
InputService* InputService::c_pTheInstance = nullptr;

namespace {

// ZYM_GUID over a macro holding the five parts.
#define ZYM_GUID_OF_PARTS_(...) ZYM_GUID(__VA_ARGS__)
// The variadic helper lets the parts macro expand first, so that ZYM_GUID receives five arguments
// instead of one macro name.
const _GUID kDeviceManagerClass = ZYM_GUID_OF_PARTS_(ZYM_GUID_PARTS_XInputDeviceManagerIPhone);
#undef ZYM_GUID_OF_PARTS_

// Mac virtual key codes and the device-state byte of the option key.
constexpr uint32_t kKeyReturn = 36;
constexpr uint32_t kKeyEscape = 53;
constexpr uint32_t kKeyOption = 61;

float Clamp1(float v) { return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v); }

MessagePool& Pool() {
  ZYM_ASSERT(MessagePool::c_pInstance != nullptr);
  return *MessagePool::c_pInstance;
}

// Whether the device keeps the option key down in its state.
bool IsOptionHeld(IXInputDevice* pDevice) {
  IXDeviceState* pState = pDevice ? pDevice->GetDeviceState() : nullptr;
  if (!pState) return false;
  uint32_t count = 0;
  const uint8_t* pButtons = pState->GetButtons(count);
  // The state holds one byte per key, indexed by key code, so byte 61 can be read only when there
  // are at least 62. A missing or shorter state counts as the key being up.
  return pButtons && count > kKeyOption && pButtons[kKeyOption] != 0;
}

}  // namespace

// A later service takes over the pointer, and with it all device events.
InputService::InputService() { c_pTheInstance = this; }

InputService::~InputService() {
  // The devices go with the manager; nothing may send through this service
  // afterwards.
  m_pDeviceManager = nullptr;
  // The pointer is cleared only if it still names this service; a service created later keeps its
  // place.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

// Runs at birth and again after a failed update. Callbacks are registered with the manager object
// itself, so each new manager needs all three registered again or its kind of device falls silent.
void InputService::InitializeDevices() {
  IXInputDeviceManager* pManager = nullptr;
  ZymGetVezed()->CreateInstance(kDeviceManagerClass, IID_IXInputDeviceManager, reinterpret_cast<void**>(&pManager));
  std::printf("initting iphone input manager\n");
  ZYM_ASSERT(pManager != nullptr);
  // QueryInterface added the reference the service keeps.
  m_pDeviceManager.Attach(pManager);
  m_pDeviceManager->ScanDevices(false);
  m_pDeviceManager->RegisterAllUpdatesCallback(&MouseCallback, kControllerType_Mouse);
  m_pDeviceManager->RegisterAllUpdatesCallback(&KeyboardCallback, kControllerType_Keyboard);
  m_pDeviceManager->RegisterAllUpdatesCallback(&JoystickCallback, kControllerType_Joystick);
}

void InputService::UpdateDevices() {
  // Stamped before the reading: the messages it sends carry what the keys
  // did up to this time.
  m_uReadTime = ZymGetSystemTime();
  m_bHasRead = 1;
  // The callbacks run inside this Update call, so messages reach the observers before it returns.
  // A negative result drops the old manager before its replacement is created; the new devices are
  // first updated at the next service update.
  if (m_pDeviceManager && m_pDeviceManager->Update() < 0) {
    // A failing manager is rebuilt with new devices.
    m_pDeviceManager = nullptr;
    InitializeDevices();
  }
}

int32_t InputService::Update(uint32_t) {
  UpdateDevices();
  return 0;
}

int32_t InputService::LogicUpdate(uint32_t) { return 10; }

int32_t InputService::GraphicUpdate(uint32_t) {
  UpdateDevices();
  return 0;
}

uint32_t InputService::GetUpdateType() { return kUpdateTimed | kUpdatePerFrame; }

ZRESULT InputService::HandleMessage(const Message* pMessage) {
  if (pMessage->GetType() == kMsgTaskBirth) InitializeDevices();
  return Service::HandleMessage(pMessage);
}

// Devices are still read while the application is paused, so observers go on getting input and
// must ignore it themselves if they should.
int32_t InputService::PauseUpdate(uint32_t time) { return GraphicUpdate(time); }

// The message lives in the ring pool and is not freed here. An observer that needs it beyond the
// current frame must copy its fields, because the pool reuses the memory once it wraps.
ZRESULT InputService::HandleKeyboardPress(int32_t key, int32_t modifiers) {
  return SendNotifyMessage(Pool().New<KeyboardMessage>(key, modifiers, (uint8_t)1));
}

ZRESULT InputService::HandleKeyboardRelease(int32_t key, int32_t modifiers) {
  return SendNotifyMessage(Pool().New<KeyboardMessage>(key, modifiers, (uint8_t)0));
}

// The position is taken from the members at this moment, so a handler that moves the mouse must
// update them before it calls this.
ZRESULT InputService::SendMouseMessage(int32_t event, int32_t button, int16_t dx, int16_t dy, float wheel) {
  return SendNotifyMessage(Pool().New<MouseEventMessage>(event, button, dx, dy, m_fMouseX, m_fMouseY, wheel));
}

namespace {
// Buttons past the map keep their number.
int32_t MapMouseButton(uint32_t button) {
  // Button 1 becomes 2 and button 2 becomes 1, while button 9 lies past the eight entries and
  // stays 9. The bounds test must come before the lookup.
  return button < sizeof(g_pMouseButtonMap) / sizeof(g_pMouseButtonMap[0]) ? g_pMouseButtonMap[button]
                                                                           : (int32_t)button;
}
}  // namespace

ZRESULT InputService::HandleMouseButtonPress(uint32_t button) {
  return SendMouseMessage(MouseEventMessage::kEventButtonPress, MapMouseButton(button), 0, 0, 0.0f);
}

ZRESULT InputService::HandleMouseButtonRelease(uint32_t button) {
  return SendMouseMessage(MouseEventMessage::kEventButtonRelease, MapMouseButton(button), 0, 0, 0.0f);
}

// The axes arrive as separate events, so a diagonal move gives two messages, each with one of dx
// and dy at zero. The second already carries the position changed by the first.
ZRESULT InputService::HandleMouseAxisMove(uint32_t axis, int32_t delta) {
  switch (axis) {
    case 0:
      // From x = 0 a delta of 32 gives 32 * 0.003125 = 0.1. The position stops at -1 and 1, but
      // the message still carries the raw delta, so observers can follow movement past the edge.
      m_fMouseX = Clamp1(m_fMouseX + (float)delta * m_fXScale);
      return SendMouseMessage(MouseEventMessage::kEventMove, MouseEventMessage::kNoButton, (int16_t)delta, 0, 0.0f);
    case 1:
      // Window y grows downwards; the normalised y grows upwards.
      m_fMouseY = Clamp1(m_fMouseY - (float)delta * m_fYScale);
      return SendMouseMessage(MouseEventMessage::kEventMove, MouseEventMessage::kNoButton, 0, (int16_t)delta, 0.0f);
    default:
      // The wheel leaves the position alone and reports a scaled amount: a delta of 5 becomes 5 *
      // 0.01 = 0.05.
      return SendMouseMessage(MouseEventMessage::kEventWheel, MouseEventMessage::kNoButton, 0, 0,
                              (float)delta * m_fWheelScale);
  }
}

// Joystick button numbers go out as the device gives them, without a map like the mouse's. Axis
// values and hat angles are likewise passed on unscaled.
ZRESULT InputService::HandleJoystickButtonPress(uint32_t device, uint32_t button) {
  return SendNotifyMessage(Pool().New<JoystickButtonMessage>((int32_t)button, (uint8_t)device, (uint8_t)1));
}

ZRESULT InputService::HandleJoystickButtonRelease(uint32_t device, uint32_t button) {
  return SendNotifyMessage(Pool().New<JoystickButtonMessage>((int32_t)button, (uint8_t)device, (uint8_t)0));
}

ZRESULT InputService::HandleJoystickAxisMove(uint32_t device, uint32_t axis, float value) {
  return SendNotifyMessage(Pool().New<JoystickAxisMessage>((int32_t)axis, (uint8_t)device, value));
}

ZRESULT InputService::HandleJoystickPovMove(uint32_t device, uint32_t hat, float angle) {
  return SendNotifyMessage(Pool().New<JoystickPovMessage>((int32_t)hat, (uint8_t)device, angle));
}

// This goes straight to the application's handler and bypasses the observers; the handler's result
// is dropped. The pool block is taken even when no handler is installed.
void InputService::SendAppMessage(uint16_t type) {
  const Message* pMessage = Pool().New<Message>(type);
  if (c_pAppMessageHandler) c_pAppMessageHandler(pMessage);
}

int InputService::KeyboardCallback(IXInputDevice* pDevice, const XControlDetails& details) {
  if (details.m_uControllerType != kControllerType_Keyboard) return 0;
  InputService* pService = c_pTheInstance;
  if (!pService) return 0;
  uint32_t key = details.m_uControlIndex;
  bool bPressed = details.m_bPressed != 0;
  // Only the press counts as a shortcut. With option held, Escape (53) sends message 512 and
  // observers get no press, yet the later release is still sent to them, so they must accept a
  // release without a press. The option state is looked up last, for these two keys only.
  if (bPressed && (key == kKeyEscape || key == kKeyReturn) && IsOptionHeld(pDevice)) {
    SendAppMessage(key == kKeyEscape ? kAppMessageQuit : kAppMessageDisplay);
    return 0;
  }
  // m_uExtra supplies the modifier word of the message, for presses and releases alike.
  if (bPressed) return pService->HandleKeyboardPress((int32_t)key, (int32_t)details.m_uExtra);
  return pService->HandleKeyboardRelease((int32_t)key, (int32_t)details.m_uExtra);
}

int InputService::MouseCallback(IXInputDevice*, const XControlDetails& details) {
  if (details.m_uControllerType != kControllerType_Mouse) return 0;
  InputService* pService = c_pTheInstance;
  if (!pService) return 0;
  // Buttons carry a pressed flag and differences a signed delta, so the control type decides which
  // fields of the details are read.
  if (details.m_uControlType == kControlType_Button) {
    if (details.m_bPressed) return pService->HandleMouseButtonPress(details.m_uControlIndex);
    return pService->HandleMouseButtonRelease(details.m_uControlIndex);
  }
  // The mouse reports buttons and differences only.
  ZYM_ASSERT(details.m_uControlType == kControlType_Difference);
  return pService->HandleMouseAxisMove(details.m_uControlIndex, details.m_nDelta);
}

int InputService::JoystickCallback(IXInputDevice*, const XControlDetails& details) {
  if (details.m_uControllerType != kControllerType_Joystick) return 0;
  InputService* pService = c_pTheInstance;
  if (!pService) return 0;
  // m_fValue has two meanings here: the position for an axis and the angle for a hat. Other
  // control types are ignored with 0.
  switch (details.m_uControlType) {
    case kControlType_Axis:
      return pService->HandleJoystickAxisMove(details.m_uDeviceIndex, details.m_uControlIndex, details.m_fValue);
    case kControlType_POV:
      return pService->HandleJoystickPovMove(details.m_uDeviceIndex, details.m_uControlIndex, details.m_fValue);
    case kControlType_Button:
      if (details.m_bPressed)
        return pService->HandleJoystickButtonPress(details.m_uDeviceIndex, details.m_uControlIndex);
      return pService->HandleJoystickButtonRelease(details.m_uDeviceIndex, details.m_uControlIndex);
    default:
      return 0;
  }
}
