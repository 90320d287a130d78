// XMouseDeviceIPhone: this platform's mouse. Handlers installed on the
// application's event target append buttons (first button 0), movements
// (split into a horizontal and a vertical difference, truncated to whole
// window units) and wheel movements to a small queue; Update passes them, in
// order, to the all-updates callbacks as buttons and differences (0
// horizontal, 1 vertical, 2 wheel). A wheel movement is followed one update
// later by a wheel difference of 0. The last mouse location is published in
// gMousePos after every update.
#pragma once

#include "XInput/XDeviceCallbacks.h"
#include "XInput/XDeviceState.h"
#include "XInput/XInputDevice.h"

struct XInputEvent;

ZYM_DECLARE_CLASS(XMouseDeviceIPhone);

// The mouse location in window coordinates from the top left, as of the
// last mouse update.
struct XMousePosition {
  float x;
  float y;
};
extern XMousePosition gMousePos;

// The event handlers, with the device as user data.
int32_t LeapardMouseEventButtonDownHandler(const XInputEvent& event, void* pUserData);
int32_t LeapardMouseEventButtonUpHandler(const XInputEvent& event, void* pUserData);
int32_t LeapardMouseEventMovedHandler(const XInputEvent& event, void* pUserData);
int32_t LeapardMouseEventDraggedHandler(const XInputEvent& event, void* pUserData);
int32_t LeapardMouseEventWheelHandler(const XInputEvent& event, void* pUserData);

class XMouseDeviceIPhone : public XInputDevice {
  ZYM_CLASS(XMouseDeviceIPhone);

 public:
  // The queue holds 50 entries, at most 49 of them in use. When a burst
  // fills it, a movement is added to the movement queued last and a wheel
  // turn to the wheel turn queued last; otherwise the oldest movement or
  // wheel turn makes room (added to the next one of its kind, if any), and
  // only a queue of buttons loses its oldest button. During an update new events that do not fit are dropped.
  static constexpr uint32_t kQueueSize = 50;
  static constexpr uint32_t kMaxQueued = kQueueSize - 1;

  // Kinds of queued event.
  enum : uint32_t {
    kKindButton = 0,
    kKindMoveX = 1,
    kKindMoveY = 2,
    kKindWheel = 3,
  };
  // The difference numbers.
  enum : uint32_t {
    kDiffX = 0,
    kDiffY = 1,
    kDiffWheel = 2,
  };

  struct sMouseEvent {
    uint32_t m_uButton;
    uint32_t m_uDown;
    uint32_t m_uKind;
    int32_t m_nValue;
  };

  XMouseDeviceIPhone();
  ~XMouseDeviceIPhone() override;

  // Installs the mouse handlers and empties the queue; 0.
  virtual ZRESULT Initialize(uint32_t index);

  ZRESULT Update(IXDeviceState** ppState) override;
  ZRESULT RegisterCallback(XInputDeviceCallback pCallback, const XControlDetails& details) override;
  ZRESULT UnregisterCallback(XInputDeviceCallback pCallback, const XControlDetails& details) override;
  ZRESULT RegisterAllUpdatesCallback(XInputDeviceCallback pCallback) override;
  ZRESULT UnregisterAllUpdatesCallback(XInputDeviceCallback pCallback) override;
  IXDeviceState* GetDeviceState() override { return &m_State; }
  ControllerTypeEnum GetControllerType() override { return kControllerType_Mouse; }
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
  const sMouseEvent& GetQueued(uint32_t i) const { return m_Queue[i]; }
  float GetPositionX() const { return m_fPosX; }
  float GetPositionY() const { return m_fPosY; }
  XDeviceCallbacks& GetCallbacks() { return m_Callbacks; }

 private:
  friend int32_t LeapardMouseEventButtonDownHandler(const XInputEvent&, void*);
  friend int32_t LeapardMouseEventButtonUpHandler(const XInputEvent&, void*);
  friend int32_t LeapardMouseEventMovedHandler(const XInputEvent&, void*);
  friend int32_t LeapardMouseEventWheelHandler(const XInputEvent&, void*);

  // Free entries in the queue.
  uint32_t Room() const { return kMaxQueued - m_uQueued; }
  void Append(uint32_t button, uint32_t down, uint32_t kind, int32_t value);
  // Adds a movement to the movement queued last, when the last two
  // entries are one; false otherwise.
  bool MergeMotion(int32_t dx, int32_t dy);
  // Adds a wheel turn to the last entry when it is one; false otherwise.
  bool MergeWheel(int32_t delta);
  // Frees at least n entries (see kQueueSize); false during an update.
  bool MakeRoom(uint32_t n);
  void RemoveAt(uint32_t index, uint32_t count);

  XDeviceState m_State;
  uint32_t m_uQueued = 0;
  sMouseEvent m_Queue[kQueueSize];
  uint8_t m_bBusy = 0;
  float m_fPosX = 0.0f;
  float m_fPosY = 0.0f;
  XDeviceCallbacks m_Callbacks;
  uint32_t m_uDeviceIndex = 0;
};
