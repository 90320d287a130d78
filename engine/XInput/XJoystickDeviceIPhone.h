// XJoystickDeviceIPhone: the touch-gesture joystick, the third device of the
// input device manager. Touches arrive as entries of the touch queue (began,
// moved, ended); every update replays the queue into the table of active
// fingers, classifies the fingers into a single-finger touch, a two-finger
// pan or a pinch zoom, writes the result into a joystick state of 10 buttons
// and 22 axes and reports every changed button and axis to the callbacks.
//
// Buttons: 0 tap, 1 one finger down, 2 three fingers down, 3 two-finger pan,
// 4 pinch zoom, 5 and 6 a zoom step one way or the other. Axes: 0, 1 the
// single finger's position, 6, 7 its last movement, 10, 11 the two fingers'
// mean movement (10 taken from 1), 12, 13 their mean movement since the
// gesture started, 14 the zoom (the shrinking of their distance, scaled).
//
// The touch queue, the finger table and the gesture state are process-wide
// and outlive the device. Nothing on this platform produces touches; a
// producer appends them with ZymIphoneQueueTouch.
#pragma once

#include "XInput/XDeviceCallbacks.h"
#include "XInput/XDeviceState.h"
#include "XInput/XInputDevice.h"

ZYM_DECLARE_CLASS(XJoystickDeviceIPhone);

// One entry of the touch queue.
struct XTouchQueueEntry {
  uint32_t m_uId;
  uint8_t m_bBegan;  // 1 for a touch that begins
  uint8_t m_bMoved;  // 1 for a movement; neither for a touch that ends
  uint8_t m_nPad[2];
  float m_fA;  // the two coordinates as delivered
  float m_fB;
};
static_assert(sizeof(XTouchQueueEntry) == 16, "touch entries are 16 bytes");

constexpr uint32_t kTouchQueueSize = 32;
// At most this many entries are in use.
constexpr uint32_t kTouchQueueMax = kTouchQueueSize - 1;
extern XTouchQueueEntry touchQueue[kTouchQueueSize];
extern uint32_t g_touchQueueSize;

// One finger: x is the touch's coordinate b, y its coordinate a.
struct XTouchFinger {
  uint32_t m_uId;
  uint8_t m_bActive;
  uint8_t m_nPad[3];
  float m_fStartX, m_fStartY;  // where the touch began (or the gesture restarted)
  float m_fX, m_fY;            // last position
  float m_fPrevX, m_fPrevY;    // position before the last movement
  float m_fDX, m_fDY;          // last movement
  uint32_t m_uAge;             // updates since the touch began
  uint32_t m_uIdle;            // updates since the last movement
};
static_assert(sizeof(XTouchFinger) == 48, "finger records are 48 bytes");

constexpr uint32_t kTouchFingerRecords = 10;
// Most fingers followed at once.
constexpr uint32_t kTouchMaxFingers = 5;

struct XTouchFingerTable {
  uint32_t m_uTouching;  // raw touching word; nothing sets it on this platform
  uint32_t m_uCount;     // active fingers
  XTouchFinger m_Fingers[kTouchFingerRecords];
};
extern XTouchFingerTable g_IphoneTouchFingersRaw;
extern int32_t g_FingersTouching;

// Gesture state.
extern XTouchFinger* g_pSingleFinger;
extern XTouchFinger* g_pDualFingers[2];
extern bool g_bBothDualFingersReleased;
extern uint32_t g_u2ndSingleFingerReleasedCnt;
// Updates by which a second finger must trail the first for the first to
// stay a single-finger touch.
constexpr uint32_t kNumTicks2ndSingleFinger = 4;
extern bool g_bPoweringUpHack;
// When set, the next two-finger update restarts the gesture.
extern bool g_bZymIPhoneResetZoomFingers;
extern bool g_IphoneTouch5FingersCheat;
// Monitor of touches begun and ended per second (30 updates).
extern uint32_t g_uTouchTickMonitor;
extern uint32_t g_uTouchTickMonitorSecs;
extern uint32_t g_uNumUpDownsPerTickMonitor;

// Appends an entry to the touch queue; false when the queue is full (which is
// reported on standard output) or the id is 0, which marks a free finger
// record.
bool ZymIphoneQueueTouch(uint32_t id, bool bBegan, bool bMoved, float a, float b);

// The finger table's side of a touch beginning, moving and ending; called by
// the device's update as it replays the queue.
void ZymIphoneSetTouchDataBeginInternal(uint32_t id, float a, float b);
void ZymIphoneSetTouchPositionInternal(uint32_t id, float a, float b);
void ZymIphoneSetTouchDataEndInternal(uint32_t id);

class XJoystickDeviceIPhone : public XInputDevice {
  ZYM_CLASS(XJoystickDeviceIPhone);

 public:
  static constexpr uint32_t kButtonCount = 10;
  static constexpr uint32_t kAxisCount = 22;

  XJoystickDeviceIPhone();
  ~XJoystickDeviceIPhone() override = default;

  // Sizes the state to 10 buttons and 22 axes, all 0; 0.
  virtual ZRESULT Initialize(uint32_t index);

  // Replays the touch queue and reports the changes; hands out the state.
  ZRESULT Update(IXDeviceState** ppState) override;
  ZRESULT RegisterCallback(XInputDeviceCallback pCallback, const XControlDetails& details) override;
  ZRESULT UnregisterCallback(XInputDeviceCallback pCallback, const XControlDetails& details) override;
  ZRESULT RegisterAllUpdatesCallback(XInputDeviceCallback pCallback) override;
  ZRESULT UnregisterAllUpdatesCallback(XInputDeviceCallback pCallback) override;
  IXDeviceState* GetDeviceState() override { return &m_State; }
  ControllerTypeEnum GetControllerType() override { return kControllerType_Joystick; }
  bool IsConnected() override { return false; }
  ZRESULT GetControlName(ControlTypeEnum type, uint32_t index, XString& name) override;
  ZRESULT GetDeviceName(XString& name) override;
  ZRESULT SetUserData(uint32_t key, void* pData) override;
  ZRESULT GetUserData(uint32_t key, void* pData) override;
  ZRESULT SetRumble(uint8_t left, uint8_t right) override;
  ZRESULT StopRumble() override;
  ZRESULT PauseRumble() override;
  ZRESULT ResumeRumble() override;

  bool IsPanLocked() const { return m_bPanLocked != 0; }
  bool IsZoomLocked() const { return m_bZoomLocked != 0; }
  XDeviceCallbacks& GetCallbacks() { return m_Callbacks; }

 private:
  // Step 3 of the update: the queue into the finger table.
  static void ReplayTouchQueue();
  // Step 4: ages, idle fingers.
  static void AgeFingers();
  // Steps 5 to 8: the gesture into the buttons and axes.
  void Classify(uint8_t* pButtons, float* pAxes);
  // Steps 9 and 10: the callbacks.
  void ReportChanges(const uint8_t* pButtons, const float* pAxes);

  XDeviceState m_State;
  XDeviceCallbacks m_Callbacks;
  uint8_t m_PrevButtons[kButtonCount];
  float m_PrevAxes[kAxisCount];
  uint8_t m_bPanLocked = 0;
  uint8_t m_bZoomLocked = 0;
};
