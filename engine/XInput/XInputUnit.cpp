/*
 * Defines the input unit's record with its GUID and log context, and hands the registration
 * classes of the input devices and device managers to the class manager.
 */
#include "XInput/XInputUnit.h"

#include "XBase/ZymClassManager.h"
#include "XInput/XInputDevice.h"
#include "XInput/XInputDeviceManager.h"
#include "XInput/XInputDeviceManagerIPhone.h"
#include "XInput/XJoystickDeviceIPhone.h"
#include "XInput/XKeyboardDeviceIPhone.h"
#include "XInput/XMouseDeviceIPhone.h"

ZYM_DEFINE_GUID(GUID_XInput, 0x8C371A6D, 0x612B, 0x435D, 0x9D56, 0x743FB49C4EB2);

// Constant initialization makes this ready before any dynamic initialization runs, so the unit
// record below can take its address at start-up.
constinit XUnitContext g_XInput_LogContext;
XUnit g_XInputUnit("XInput", &GUID_XInput, &g_XInput_LogContext, true);

void XInputStartup() {
  ZymClassManager::RegisterClass(XKeyboardDeviceIPhone_GetRegistrationClass());
  ZymClassManager::RegisterClass(XMouseDeviceIPhone_GetRegistrationClass());
  ZymClassManager::RegisterClass(XInputDeviceManagerIPhone_GetRegistrationClass());
  ZymClassManager::RegisterClass(XJoystickDeviceIPhone_GetRegistrationClass());
  ZymClassManager::RegisterClass(XInputDeviceManager_GetRegistrationClass());
  ZymClassManager::RegisterClass(XInputDevice_GetRegistrationClass());
}
