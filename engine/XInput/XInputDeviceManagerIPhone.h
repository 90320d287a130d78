// XInputDeviceManagerIPhone: this platform's input device manager. It creates
// the keyboard, the mouse and the touch joystick by class GUID, initialises
// them and keeps them in that order: every device in the all-devices list
// (counted), and in the active list each device whose initialisation
// succeeded (null otherwise). Registrations are routed to the device of the
// right kind; Update updates every active device.
#pragma once

#include "XApp/XtlVector.h"
#include "XInput/XInputDeviceManager.h"

class XJoystickDeviceIPhone;

ZYM_DECLARE_CLASS(XInputDeviceManagerIPhone);

// The position in the all-devices list of the device of a kind and index
// (keyboard 0, mouse 1, joystick n at n + 2, any device n at n), or -1. The
// keyboard and mouse must be asked for with index 0.
int32_t GetDeviceIndex(const xtl::vector<IXInputDevice*>& devices, ControllerTypeEnum type, uint32_t deviceIndex);

class XInputDeviceManagerIPhone : public XInputDeviceManager {
  ZYM_CLASS(XInputDeviceManagerIPhone);

 public:
  // Positions of the devices.
  enum : uint32_t {
    kKeyboardPosition = 0,
    kMousePosition = 1,
    kJoystickPosition = 2,
  };

  // Creates and initialises the three devices.
  XInputDeviceManagerIPhone();
  // Releases the devices.
  ~XInputDeviceManagerIPhone() override;

  ZRESULT Update() override;
  // Puts the keyboard back in the first active position.
  ZRESULT ScanDevices(bool bRescan) override;
  IXInputDevice** GetDevices(uint32_t& count) override;
  ZRESULT RegisterCallback(XInputDeviceCallback pCallback, const XControlDetails& details) override;
  ZRESULT UnregisterCallback(XInputDeviceCallback pCallback, const XControlDetails& details) override;
  ZRESULT RegisterAllUpdatesCallback(XInputDeviceCallback pCallback, ControllerTypeEnum type) override;
  ZRESULT UnregisterAllUpdatesCallback(XInputDeviceCallback pCallback, ControllerTypeEnum type) override;
  ZRESULT GetDeviceState(ControllerTypeEnum type, uint32_t deviceIndex, IXDeviceState** ppState) override;
  ZRESULT GetControlName(ControllerTypeEnum type, uint32_t deviceIndex, ControlTypeEnum controlType,
                         uint32_t controlIndex, XString& name) override;
  ZRESULT GetDeviceName(ControllerTypeEnum type, uint32_t deviceIndex, XString& name) override;
  ZRESULT StopAllRumbling() override;
  ZRESULT PauseAllRumbling() override;
  ZRESULT ResumeAllRumbling() override;
  IXInputDevice* GetDevice(uint32_t position) override;

  const xtl::vector<IXInputDevice*>& GetAllDevices() const { return m_AllDevices; }
  XJoystickDeviceIPhone* GetJoystick() const { return m_pJoystick; }

 private:
  // The device of a kind and index, or null.
  IXInputDevice* FindDevice(ControllerTypeEnum type, uint32_t deviceIndex);
  // Adds a created device to both lists after its Initialize.
  void AddDevice(IXInputDevice* pDevice, ZRESULT initResult);

  XJoystickDeviceIPhone* m_pJoystick = nullptr;
  xtl::vector<IXInputDevice*> m_AllDevices;
  xtl::vector<IXInputDevice*> m_ActiveDevices;
};
