// XDeviceCallbacks: the callback registrations of one input device and their
// rules. A per-control registration (CallbackData) is the callback with a
// copy of the details it was registered with; an all-updates registration is
// the callback alone, called for every event of the device. A device takes
// registrations for its own kind of device or for any device (stored as its
// own kind).
#pragma once

#include "XApp/IXInputDevice.h"
#include "XApp/XtlVector.h"

struct CallbackData {
  XInputDeviceCallback m_pCallback;
  XControlDetails m_Details;
};

class XDeviceCallbacks {
 public:
  // The device's kind, and its name in the registration error lines
  // ("keyboard", "mouse", "joystick").
  XDeviceCallbacks(ControllerTypeEnum type, const char* pDeviceName) : m_Type(type), m_pDeviceName(pDeviceName) {}
  XDeviceCallbacks(const XDeviceCallbacks&) = delete;
  XDeviceCallbacks& operator=(const XDeviceCallbacks&) = delete;

  // Appends the callback with a copy of the details; details of another
  // kind of device are refused with 0x80004005.
  ZRESULT Register(XInputDeviceCallback pCallback, const XControlDetails& details);
  // Removes the first registration of the callback whose controller type,
  // control type, device index, control index and extra word match.
  ZRESULT Unregister(XInputDeviceCallback pCallback, const XControlDetails& details);
  ZRESULT RegisterAllUpdates(XInputDeviceCallback pCallback);
  // Removes the callback's first all-updates registration.
  ZRESULT UnregisterAllUpdates(XInputDeviceCallback pCallback);
  // Calls every all-updates callback with the details, in registration
  // order.
  void CallAllUpdates(IXInputDevice* pDevice, const XControlDetails& details) const;

  xtl::vector<CallbackData>& GetPerControl() { return m_PerControl; }
  const xtl::vector<XInputDeviceCallback>& GetAllUpdates() const { return m_AllUpdates; }

 private:
  // The registration's controller type with "any device" made the device's
  // own, or false for another kind of device.
  bool AcceptType(uint32_t type, uint32_t* pStored) const;

  ControllerTypeEnum m_Type;
  const char* m_pDeviceName;
  xtl::vector<CallbackData> m_PerControl;
  xtl::vector<XInputDeviceCallback> m_AllUpdates;
};

// Details of one event, unused words zero.
inline XControlDetails MakeControlDetails(uint32_t controllerType, uint32_t controlType, uint32_t deviceIndex,
                                          uint32_t controlIndex, uint32_t extra) {
  XControlDetails d = {};
  d.m_uControllerType = controllerType;
  d.m_uControlType = controlType;
  d.m_uDeviceIndex = deviceIndex;
  d.m_uControlIndex = controlIndex;
  d.m_uExtra = extra;
  return d;
}
