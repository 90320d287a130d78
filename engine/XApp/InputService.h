// InputService: the engine service through which the game receives keyboard,
// mouse and joystick input. When the task tree gives it its birth message it
// creates this platform's input device manager and registers one all-updates
// callback per kind of device; every update empties the devices' queues, and
// the callbacks turn each device event into an input message (KeyboardMessage,
// MouseEventMessage, JoystickButtonMessage, JoystickAxisMessage,
// JoystickPovMessage) sent to the service's observers. The service keeps a
// normalised mouse position that every mouse message carries. Option-Escape
// and Option-Return go to the application instead.
#pragma once

#include "XApp/IXInputDeviceManager.h"
#include "XApp/Service.h"
#include "XBase/ZymPtr.h"

ZYM_DECLARE_CLASS(InputService);

// Message number of a mouse button, by the device's button number (first
// button 0): the second and third buttons swap places.
extern const int32_t g_pMouseButtonMap[8];

class InputService : public Service {
  ZYM_CLASS_EX(InputService, XServiceClass);

 public:
  // Messages of the option-key shortcuts, for the application.
  static constexpr uint16_t kAppMessageQuit = 512;     // Option-Escape: end the frame loop
  static constexpr uint16_t kAppMessageDisplay = 513;  // Option-Return: display request
  // The application's message handler; the application installs it. While
  // none is installed the shortcut messages go nowhere.
  typedef ZRESULT (*AppMessageHandler)(const Message* pMessage);
  static AppMessageHandler c_pAppMessageHandler;

  // The service created last; the device callbacks send through it.
  static InputService* c_pTheInstance;

  InputService();
  ~InputService() override;

  // Updates the devices; 0.
  int32_t Update(uint32_t time) override;
  // Nothing to do every 10 ms: answers 10.
  int32_t LogicUpdate(uint32_t time) override;
  // Updates the devices every frame; 0.
  int32_t GraphicUpdate(uint32_t time) override;
  // Timed and per-frame updates.
  uint32_t GetUpdateType() override;
  // The birth message creates the devices; then the base handling.
  ZRESULT HandleMessage(const Message* pMessage) override;
  // The update while the application is paused: GraphicUpdate.
  virtual int32_t PauseUpdate(uint32_t time);

  void Restart() { m_bRestart = 1; }
  bool IsRestartRequested() const { return m_bRestart != 0; }
  // No reference is added.
  IXInputDeviceManager* GetInputDeviceManager() const { return m_pDeviceManager.Get(); }

  // The normalised mouse position, -1 to 1 (up positive).
  float GetMouseX() const { return m_fMouseX; }
  float GetMouseY() const { return m_fMouseY; }

  // The engine clock's time (milliseconds) when the devices were last read,
  // and whether they have been read at all. What a key did is known only as
  // of that reading: a key seen held was held at least until then.
  uint32_t GetReadTime() const { return m_uReadTime; }
  bool HasRead() const { return m_bHasRead != 0; }

  // Message builders: each takes a message from the message pool and sends
  // it to the observers; the result is SendNotifyMessage's.
  ZRESULT HandleKeyboardPress(int32_t key, int32_t modifiers);
  ZRESULT HandleKeyboardRelease(int32_t key, int32_t modifiers);
  ZRESULT HandleMouseButtonPress(uint32_t button);
  ZRESULT HandleMouseButtonRelease(uint32_t button);
  // Axis 0 moves the mouse right, axis 1 down (by window units); any other
  // axis is the wheel.
  ZRESULT HandleMouseAxisMove(uint32_t axis, int32_t delta);
  ZRESULT HandleJoystickButtonPress(uint32_t device, uint32_t button);
  ZRESULT HandleJoystickButtonRelease(uint32_t device, uint32_t button);
  ZRESULT HandleJoystickAxisMove(uint32_t device, uint32_t axis, float value);
  ZRESULT HandleJoystickPovMove(uint32_t device, uint32_t hat, float angle);

  // The all-updates callbacks; each ignores events of other kinds of device.
  static int KeyboardCallback(IXInputDevice* pDevice, const XControlDetails& details);
  static int MouseCallback(IXInputDevice* pDevice, const XControlDetails& details);
  static int JoystickCallback(IXInputDevice* pDevice, const XControlDetails& details);

 private:
  // Creates the device manager and registers the callbacks.
  void InitializeDevices();
  void UpdateDevices();
  ZRESULT SendMouseMessage(int32_t event, int32_t button, int16_t dx, int16_t dy, float wheel);
  static void SendAppMessage(uint16_t type);

  ZymPtr<IXInputDeviceManager> m_pDeviceManager;
  float m_fMouseX = 0.0f;
  float m_fMouseY = 0.0f;
  float m_fWheelScale = 0.01f;
  float m_fXScale = 0.003125f;
  float m_fYScale = 1.0f / 240.0f;
  uint8_t m_bRestart = 0;
  uint32_t m_uReadTime = 0;
  uint8_t m_bHasRead = 0;
};
