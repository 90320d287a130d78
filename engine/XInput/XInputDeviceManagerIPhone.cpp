/*
 * Owns the three devices and routes each request to one or more of them by position. The
 * constructor fills two parallel lists, and the rest of the class relies on their equal length and
 * order. Registrations, names and states go through the all-devices list, so they also reach a
 * device whose initialisation failed; updates and rumble calls go through the active list and skip
 * its null entries. Calls that visit several devices carry on after a failure and return the last
 * negative result.
 */
#include "XInput/XInputDeviceManagerIPhone.h"

#include <cstdio>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XInput/XInputUnit.h"
#include "XInput/XJoystickDeviceIPhone.h"
#include "XInput/XKeyboardDeviceIPhone.h"
#include "XInput/XMouseDeviceIPhone.h"

ZYM_DEFINE_CLASS(XInputDeviceManagerIPhone, XInputDeviceManager, XInput, kCategory_Object,
                 ZYM_GUID_PARTS_XInputDeviceManagerIPhone);
ZYM_INTERFACE_MAP(XInputDeviceManagerIPhone, ZYM_INTERFACE(IXInputDeviceManager), ZYM_INTERFACE(IXTypedObject));

// Only the joystick and "any" cases look at the list's size; the keyboard and mouse positions are
// returned even for an empty list.
int32_t GetDeviceIndex(const xtl::vector<IXInputDevice*>& devices, ControllerTypeEnum type, uint32_t deviceIndex) {
  switch (type) {
    case kControllerType_Keyboard:
      ZYM_ASSERT(deviceIndex == 0);
      return XInputDeviceManagerIPhone::kKeyboardPosition;
    case kControllerType_Mouse:
      ZYM_ASSERT(deviceIndex == 0);
      return XInputDeviceManagerIPhone::kMousePosition;
    case kControllerType_Joystick:
      // The sum is made in 64 bits so that a huge index cannot wrap: 0xFFFFFFFF + 2 would be 1 in
      // 32 bits and pass as the mouse. With three devices, joystick 0 gives 2 and joystick 1 gives
      // -1.
      return (uint64_t)deviceIndex + XInputDeviceManagerIPhone::kJoystickPosition < devices.size()
                 ? (int32_t)(deviceIndex + XInputDeviceManagerIPhone::kJoystickPosition)
                 : -1;
    // The index is itself the position here, so "any" with index 1 means the mouse.
    case kControllerType_Any:
      return deviceIndex < devices.size() ? (int32_t)deviceIndex : -1;
    default:
      return -1;
  }
}

namespace {

// A device of this unit created by class GUID, with no reference yet.
template <class T>
T* CreateDevice() {
  IUnknown* p = ZymInternalCreateInstance(CLSID_OF(T));
  // The device classes are registered together with the manager's.
  ZYM_ASSERT(p != nullptr);
  return ZymFromPrimaryInterface<T>(p);
}

void LogUnknownType(const char* pWhat) {
  g_Global_LogContext.Error() << "Failed to " << pWhat << " callback - unrecognised device type.\n";
}

}  // namespace

// The order of creation must match the position constants, and the number given to each Initialize
// is that same position.
XInputDeviceManagerIPhone::XInputDeviceManagerIPhone() {
  XKeyboardDeviceIPhone* pKeyboard = CreateDevice<XKeyboardDeviceIPhone>();
  std::printf("Create MAC keyboard\n");
  // Initialize runs before the body of AddDevice, thus before the manager takes its reference.
  AddDevice(pKeyboard, pKeyboard->Initialize(0));
  XMouseDeviceIPhone* pMouse = CreateDevice<XMouseDeviceIPhone>();
  AddDevice(pMouse, pMouse->Initialize(1));
  XJoystickDeviceIPhone* pJoystick = CreateDevice<XJoystickDeviceIPhone>();
  AddDevice(pJoystick, pJoystick->Initialize(2));
  // An extra uncounted pointer, kept even if Initialize failed; the reference held through
  // m_AllDevices keeps the joystick alive.
  m_pJoystick = pJoystick;
}

XInputDeviceManagerIPhone::~XInputDeviceManagerIPhone() {
  // The active list and m_pJoystick only borrow the devices, so they are emptied before the
  // references are released.
  m_ActiveDevices.clear();
  m_pJoystick = nullptr;
  for (IXInputDevice* p : m_AllDevices) p->Release();
  m_AllDevices.clear();
}

void XInputDeviceManagerIPhone::AddDevice(IXInputDevice* pDevice, ZRESULT initResult) {
  // A failed device leaves a null instead of a gap, so that position 2 means the joystick in both
  // lists.
  m_ActiveDevices.push_back(initResult < 0 ? nullptr : pDevice);
  // The device arrives without a reference; this one belongs to m_AllDevices and is given back in
  // the destructor.
  pDevice->AddRef();
  m_AllDevices.push_back(pDevice);
}

IXInputDevice* XInputDeviceManagerIPhone::FindDevice(ControllerTypeEnum type, uint32_t deviceIndex) {
  int32_t position = GetDeviceIndex(m_AllDevices, type, deviceIndex);
  // Checks the upper bound again because GetDeviceIndex does not do so for the keyboard and mouse.
  return position < 0 || (uint32_t)position >= m_AllDevices.size() ? nullptr : m_AllDevices[(uint32_t)position];
}

ZRESULT XInputDeviceManagerIPhone::Update() {
  // The scan may write to the active list, so it comes before the loop.
  ScanDevices(true);
  ZRESULT result = ZYM_OK;
  for (uint32_t i = 0; i < m_ActiveDevices.size(); ++i) {
    IXInputDevice* p = m_ActiveDevices[i];
    if (!p) continue;
    ZRESULT r = p->Update(nullptr);
    if (r < 0) result = r;
  }
  return result;
}

ZRESULT XInputDeviceManagerIPhone::ScanDevices(bool) {
  IXInputDevice* pKeyboard = m_AllDevices[kKeyboardPosition];
  if (!pKeyboard->IsConnected()) m_ActiveDevices[kKeyboardPosition] = pKeyboard;
  return ZYM_OK;
}

// Listing the devices also runs a scan, so this call can change the active list. The returned
// pointer leads into that list's own storage, and callers must skip null entries.
IXInputDevice** XInputDeviceManagerIPhone::GetDevices(uint32_t& count) {
  ScanDevices(true);
  count = m_ActiveDevices.size();
  return count ? m_ActiveDevices.data() : nullptr;
}

ZRESULT XInputDeviceManagerIPhone::RegisterCallback(XInputDeviceCallback pCallback, const XControlDetails& details) {
  int32_t position =
      GetDeviceIndex(m_AllDevices, (ControllerTypeEnum)details.m_uControllerType, details.m_uDeviceIndex);
  if (position < 0) return ZYM_E_FAIL;
  XControlDetails d = details;
  // Devices are handed their position, not the caller's index: joystick 0 reaches its device with
  // index 2. The caller's details stay unchanged because a copy is edited.
  d.m_uDeviceIndex = (uint32_t)position;
  return m_AllDevices[(uint32_t)position]->RegisterCallback(pCallback, d);
}

ZRESULT XInputDeviceManagerIPhone::UnregisterCallback(XInputDeviceCallback pCallback, const XControlDetails& details) {
  int32_t position =
      GetDeviceIndex(m_AllDevices, (ControllerTypeEnum)details.m_uControllerType, details.m_uDeviceIndex);
  if (position < 0) return ZYM_E_FAIL;
  XControlDetails d = details;
  // Must be the same translation as in RegisterCallback, or the device would compare a different
  // index with the one it stored.
  d.m_uDeviceIndex = (uint32_t)position;
  return m_AllDevices[(uint32_t)position]->UnregisterCallback(pCallback, d);
}

ZRESULT XInputDeviceManagerIPhone::RegisterAllUpdatesCallback(XInputDeviceCallback pCallback, ControllerTypeEnum type) {
  switch (type) {
    case kControllerType_Keyboard:
      return m_AllDevices[kKeyboardPosition]->RegisterAllUpdatesCallback(pCallback);
    case kControllerType_Mouse:
      return m_AllDevices[kMousePosition]->RegisterAllUpdatesCallback(pCallback);
    case kControllerType_Joystick:
    case kControllerType_Any: {
      // Every device: a joystick callback sees the events of all of them.
      ZRESULT result = ZYM_OK;
      // A refusal by one device does not undo the registrations already made with others.
      for (uint32_t i = 0; i < m_AllDevices.size(); ++i) {
        ZRESULT r = m_AllDevices[i]->RegisterAllUpdatesCallback(pCallback);
        if (r < 0) result = r;
      }
      return result;
    }
    default:
      LogUnknownType("register");
      return ZYM_E_FAIL;
  }
}

ZRESULT XInputDeviceManagerIPhone::UnregisterAllUpdatesCallback(XInputDeviceCallback pCallback,
                                                                ControllerTypeEnum type) {
  uint32_t first = 0;
  switch (type) {
    case kControllerType_Keyboard:
      return m_AllDevices[kKeyboardPosition]->UnregisterAllUpdatesCallback(pCallback);
    case kControllerType_Mouse:
      return m_AllDevices[kMousePosition]->UnregisterAllUpdatesCallback(pCallback);
    case kControllerType_Joystick:
      first = kJoystickPosition;
      break;
    case kControllerType_Any:
      first = 0;
      break;
    default:
      LogUnknownType("unregister");
      return ZYM_E_FAIL;
  }
  // Each device is asked even if an earlier one did not know the callback, and that failure is
  // still reported.
  ZRESULT result = ZYM_OK;
  for (uint32_t i = first; i < m_AllDevices.size(); ++i) {
    ZRESULT r = m_AllDevices[i]->UnregisterAllUpdatesCallback(pCallback);
    if (r < 0) result = r;
  }
  return result;
}

ZRESULT XInputDeviceManagerIPhone::GetDeviceState(ControllerTypeEnum type, uint32_t deviceIndex,
                                                  IXDeviceState** ppState) {
  IXInputDevice* p = FindDevice(type, deviceIndex);
  // The device is looked up before ppState is checked, so an unknown device gives ZYM_E_FAIL even
  // with a null ppState.
  if (!p) {
    if (ppState) *ppState = nullptr;
    return ZYM_E_FAIL;
  }
  if (!ppState) return ZYM_E_POINTER;
  *ppState = p->GetDeviceState();
  return ZYM_OK;
}

ZRESULT XInputDeviceManagerIPhone::GetControlName(ControllerTypeEnum type, uint32_t deviceIndex,
                                                  ControlTypeEnum controlType, uint32_t controlIndex, XString& name) {
  IXInputDevice* p = FindDevice(type, deviceIndex);
  return p ? p->GetControlName(controlType, controlIndex, name) : ZYM_E_FAIL;
}

ZRESULT XInputDeviceManagerIPhone::GetDeviceName(ControllerTypeEnum type, uint32_t deviceIndex, XString& name) {
  IXInputDevice* p = FindDevice(type, deviceIndex);
  return p ? p->GetDeviceName(name) : ZYM_E_FAIL;
}

namespace {

// Shared loop of the three rumble calls: f is called on each non-null device and returns a
// ZRESULT.
template <class F>
ZRESULT ForEachActive(const xtl::vector<IXInputDevice*>& devices, F f) {
  ZRESULT result = ZYM_OK;
  for (uint32_t i = 0; i < devices.size(); ++i) {
    if (!devices[i]) continue;
    ZRESULT r = f(devices[i]);
    if (r < 0) result = r;
  }
  return result;
}

}  // namespace

ZRESULT XInputDeviceManagerIPhone::StopAllRumbling() {
  return ForEachActive(m_ActiveDevices, [](IXInputDevice* p) { return p->StopRumble(); });
}

ZRESULT XInputDeviceManagerIPhone::PauseAllRumbling() {
  return ForEachActive(m_ActiveDevices, [](IXInputDevice* p) { return p->PauseRumble(); });
}

ZRESULT XInputDeviceManagerIPhone::ResumeAllRumbling() {
  return ForEachActive(m_ActiveDevices, [](IXInputDevice* p) { return p->ResumeRumble(); });
}

// May return null for a device that failed to initialise; the position must be within the list.
IXInputDevice* XInputDeviceManagerIPhone::GetDevice(uint32_t position) {
  ZYM_ASSERT(position < m_ActiveDevices.size());
  return m_ActiveDevices[position];
}
