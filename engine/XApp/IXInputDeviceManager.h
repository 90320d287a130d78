// The input device manager interface: creates and lists the devices, routes
// callback registrations to them by controller type and updates them all.
// The input service creates this platform's manager by its class GUID, which
// is given here so that the service needs nothing else of the input unit.
#pragma once

#include "XApp/IXInputDevice.h"

ZYM_DECLARE_GUID(IID_IXInputDeviceManager);

// The class GUID of XInputDeviceManagerIPhone, in the five parts ZYM_GUID
// takes. The input unit defines the class with it.
#define ZYM_GUID_PARTS_XInputDeviceManagerIPhone 0x3D614BDB, 0x32F4, 0x45B2, 0x8151, 0x0FA9FC96DA8B

class IXInputDeviceManager : public IXTypedObject {
 public:
  // Updates every device; the last negative device result, else 0.
  virtual ZRESULT Update() = 0;
  virtual ZRESULT ScanDevices(bool bRescan) = 0;
  // The devices in use and their number; null when there are none.
  virtual IXInputDevice** GetDevices(uint32_t& count) = 0;
  virtual ZRESULT RegisterCallback(XInputDeviceCallback pCallback, const XControlDetails& details) = 0;
  virtual ZRESULT UnregisterCallback(XInputDeviceCallback pCallback, const XControlDetails& details) = 0;
  virtual ZRESULT RegisterAllUpdatesCallback(XInputDeviceCallback pCallback, ControllerTypeEnum type) = 0;
  virtual ZRESULT UnregisterAllUpdatesCallback(XInputDeviceCallback pCallback, ControllerTypeEnum type) = 0;
  virtual ZRESULT GetDeviceState(ControllerTypeEnum type, uint32_t deviceIndex, IXDeviceState** ppState) = 0;
  virtual ZRESULT GetControlName(ControllerTypeEnum type, uint32_t deviceIndex, ControlTypeEnum controlType,
                                 uint32_t controlIndex, XString& name) = 0;
  virtual ZRESULT GetDeviceName(ControllerTypeEnum type, uint32_t deviceIndex, XString& name) = 0;
  virtual ZRESULT StopAllRumbling() = 0;
  virtual ZRESULT PauseAllRumbling() = 0;
  virtual ZRESULT ResumeAllRumbling() = 0;
  virtual IXInputDevice* GetDevice(uint32_t position) = 0;
  // The last number of the run of bindings taken by the devices that starts
  // at 0; -1 when binding 0 is free.
  virtual int32_t GetFreshBinding() = 0;

 protected:
  ~IXInputDeviceManager() = default;
};
