// XKeyboardDeviceIPhone: this platform's keyboard. Handlers installed on the
// application's event target append every key pressed or released, and every
// modifier key, as {Mac virtual key code, down, modifier word} to a small
// queue; Update passes the queued keys, in order, to the all-updates
// callbacks, each with the modifier word that was in force when it was
// queued (a Shift pressed and let go around a letter within one update still
// makes it a capital). The device state has a byte per key code but the
// device does not update it.
#pragma once

#include "XInput/XDeviceCallbacks.h"
#include "XInput/XDeviceState.h"
#include "XInput/XInputDevice.h"

struct XInputEvent;

ZYM_DECLARE_CLASS(XKeyboardDeviceIPhone);

// Key names by Mac virtual key code.
constexpr uint32_t kKeyNameCount = 127;
extern const char* const g_keyNames[kKeyNameCount];

// The event handlers, with the device as user data.
int32_t LeapardKeyBoardEventKeyDownHandler(const XInputEvent& event, void* pUserData);
int32_t LeapardKeyBoardEventKeyUpHandler(const XInputEvent& event, void* pUserData);
int32_t LeapardKeyBoardEventModifierHandler(const XInputEvent& event, void* pUserData);

class XKeyboardDeviceIPhone : public XInputDevice {
  ZYM_CLASS(XKeyboardDeviceIPhone);

 public:
  // The queue holds 50 entries, at most 49 of them in use; when it is full
  // the oldest key press makes room for the new key (during an update the
  // new key is dropped instead).
  static constexpr uint32_t kQueueSize = 50;
  static constexpr uint32_t kMaxQueued = kQueueSize - 1;
  static constexpr uint32_t kKeyCount = 256;

  // A queued key.
  struct sKeyPress {
    uint32_t m_uKeyCode;
    uint32_t m_uDown;
    // The Carbon modifier word when the key was queued.
    uint32_t m_uModifiers;
    // The Carbon modifier word of the last modifier change.
    static uint32_t c_uModifierID;
  };

  XKeyboardDeviceIPhone();
  ~XKeyboardDeviceIPhone() override;

  // Installs the key handlers and empties the queue; 0.
  virtual ZRESULT Initialize(uint32_t index);

  ZRESULT Update(IXDeviceState** ppState) override;
  ZRESULT RegisterCallback(XInputDeviceCallback pCallback, const XControlDetails& details) override;
  ZRESULT UnregisterCallback(XInputDeviceCallback pCallback, const XControlDetails& details) override;
  ZRESULT RegisterAllUpdatesCallback(XInputDeviceCallback pCallback) override;
  ZRESULT UnregisterAllUpdatesCallback(XInputDeviceCallback pCallback) override;
  IXDeviceState* GetDeviceState() override { return &m_State; }
  ControllerTypeEnum GetControllerType() override { return kControllerType_Keyboard; }
  bool IsConnected() override { return false; }
  ZRESULT GetControlName(ControlTypeEnum type, uint32_t index, XString& name) override;
  ZRESULT GetDeviceName(XString& name) override;
  ZRESULT SetUserData(uint32_t key, void* pData) override;
  ZRESULT GetUserData(uint32_t key, void* pData) override;
  ZRESULT SetRumble(uint8_t left, uint8_t right) override;
  ZRESULT StopRumble() override;
  ZRESULT PauseRumble() override;
  ZRESULT ResumeRumble() override;

  uint32_t GetQueuedCount() const { return m_uQueued; }
  const sKeyPress& GetQueued(uint32_t i) const { return m_Queue[i]; }
  XDeviceCallbacks& GetCallbacks() { return m_Callbacks; }

 private:
  friend int32_t LeapardKeyBoardEventKeyDownHandler(const XInputEvent&, void*);
  friend int32_t LeapardKeyBoardEventKeyUpHandler(const XInputEvent&, void*);
  friend int32_t LeapardKeyBoardEventModifierHandler(const XInputEvent&, void*);

  // Appends a key to the queue, making room when it is full; false when
  // the key was dropped.
  bool Append(uint32_t keyCode, uint32_t down);

  XDeviceState m_State;
  uint32_t m_uQueued = 0;
  uint32_t m_uDeviceIndex = 0;
  uint8_t m_bBusy = 0;
  sKeyPress m_Queue[kQueueSize];
  XDeviceCallbacks m_Callbacks;
};
