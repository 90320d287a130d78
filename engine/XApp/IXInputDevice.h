// The input device interface: a keyboard, a mouse or a joystick whose Update
// passes every new event, as an XControlDetails record, to the callbacks
// registered with it. The input service (InputService) reaches the devices
// only through this interface and the device manager's (IXInputDeviceManager);
// the devices themselves belong to the input unit.
#pragma once

#include "XBase/IUnknown.h"

class XString;
class IXInputDevice;
class IXInputDeviceManager;

ZYM_DECLARE_GUID(IID_IXInputDevice);

// Kinds of device.
enum ControllerTypeEnum : uint32_t {
  kControllerType_Keyboard = 0,
  kControllerType_Mouse = 1,
  kControllerType_Joystick = 2,
  kControllerType_Any = 5,
};

// Kinds of control, in the order of the device state's lists.
enum ControlTypeEnum : uint32_t {
  kControlType_Button = 0,
  kControlType_Axis = 1,
  kControlType_Difference = 2,  // a relative axis
  kControlType_POV = 3,         // a point-of-view hat
};

// One event of a device as its callbacks get it, and the key of a
// per-control registration: nine 32-bit words.
struct XControlDetails {
  uint32_t m_uControllerType;  // ControllerTypeEnum
  uint32_t m_uControlType;     // ControlTypeEnum
  uint32_t m_uDeviceIndex;     // index of the device among those of its kind
  uint32_t m_uControlIndex;    // key code, button number or axis number
  uint32_t m_uExtra;           // keyboard: the Carbon modifier word; others 0
  union {
    uint8_t m_bPressed;  // buttons: nonzero when pressed
    int32_t m_nDelta;    // differences
    float m_fValue;      // axes and hats
    uint32_t m_uValueWord;
  };
  uint32_t m_uUnused[3];  // not set by the devices
};
static_assert(sizeof(XControlDetails) == 36, "the details are nine 32-bit words");

// A device callback; its result is ignored.
typedef int (*XInputDeviceCallback)(IXInputDevice* pDevice, const XControlDetails& details);

// The controls of a device: buttons (bytes), axes, differences and hats.
// Each operation gives the list's length and its first element, or null when
// the list is empty.
class IXDeviceState {
 public:
  virtual uint8_t* GetButtons(uint32_t& count) = 0;
  virtual float* GetAxes(uint32_t& count) = 0;
  virtual int32_t* GetDiffs(uint32_t& count) = 0;
  virtual float* GetPOVs(uint32_t& count) = 0;

 protected:
  ~IXDeviceState() = default;
};

class IXInputDevice : public IXTypedObject {
 public:
  // Passes the queued events to the callbacks; a device that keeps a state
  // hands it out through the pointer when one is given.
  virtual ZRESULT Update(IXDeviceState** ppState) = 0;
  // Per-control registrations: the callback with a copy of the details.
  virtual ZRESULT RegisterCallback(XInputDeviceCallback pCallback, const XControlDetails& details) = 0;
  virtual ZRESULT UnregisterCallback(XInputDeviceCallback pCallback, const XControlDetails& details) = 0;
  // Callbacks called for every event of the device.
  virtual ZRESULT RegisterAllUpdatesCallback(XInputDeviceCallback pCallback) = 0;
  virtual ZRESULT UnregisterAllUpdatesCallback(XInputDeviceCallback pCallback) = 0;
  virtual IXDeviceState* GetDeviceState() = 0;
  virtual ControllerTypeEnum GetControllerType() = 0;
  virtual bool IsConnected() = 0;
  virtual ZRESULT GetControlName(ControlTypeEnum type, uint32_t index, XString& name) = 0;
  virtual ZRESULT GetDeviceName(XString& name) = 0;
  virtual ZRESULT SetUserData(uint32_t key, void* pData) = 0;
  virtual ZRESULT GetUserData(uint32_t key, void* pData) = 0;
  virtual ZRESULT SetRumble(uint8_t left, uint8_t right) = 0;
  virtual ZRESULT StopRumble() = 0;
  virtual ZRESULT PauseRumble() = 0;
  virtual ZRESULT ResumeRumble() = 0;
  virtual ZRESULT SetManager(IXInputDeviceManager* pManager) = 0;
  virtual IXInputDeviceManager* GetManager() = 0;
  // Bindings: -2 unbound, -1 asking for one, 0 or more bound to that number.
  virtual ZRESULT SetBinding(int32_t binding) = 0;
  virtual int32_t GetBinding() = 0;
  virtual ZRESULT Unbind() = 0;
  virtual ZRESULT RequestBinding() = 0;
  virtual bool IsRequestingBinding() = 0;
  virtual bool IsBound() = 0;
  virtual ZRESULT SetBinding(IXInputDeviceManager* pManager, int32_t binding) = 0;

 protected:
  ~IXInputDevice() = default;
};
