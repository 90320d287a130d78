/*
 * Supplies the manager behaviour that needs nothing but a device list. Update and GetFreshBinding
 * fetch that list through the virtual GetDevices, so a derived manager that overrides it gets both
 * for its own devices. The list may contain null entries, and both loops skip them.
 */
#include "XInput/XInputDeviceManager.h"

#include "XInput/XInputUnit.h"

ZYM_DEFINE_CLASS(XInputDeviceManager, XInputDeviceManager, XInput, kCategory_Object, 0x8EB4C68E, 0x4337, 0x4B77, 0x850B,
                 0x78693D60A4EE);
ZYM_INTERFACE_MAP(XInputDeviceManager, ZYM_INTERFACE(IXInputDeviceManager), ZYM_INTERFACE(IXTypedObject));

ZRESULT XInputDeviceManager::Update() {
  uint32_t count = 0;
  IXInputDevice** ppDevices = GetDevices(count);
  ZRESULT result = ZYM_OK;
  for (uint32_t i = 0; i < count; ++i) {
    if (!ppDevices[i]) continue;
    ZRESULT r = ppDevices[i]->Update(nullptr);
    // A failure does not stop the loop, so the remaining devices are still updated. Positive
    // results are dropped, and a later failure replaces an earlier one.
    if (r < 0) result = r;
  }
  return result;
}

ZRESULT XInputDeviceManager::ScanDevices(bool) { return ZYM_E_NOTIMPL; }

// The zero count goes with the null list, so loops over it never touch the pointer.
IXInputDevice** XInputDeviceManager::GetDevices(uint32_t& count) {
  count = 0;
  return nullptr;
}

ZRESULT XInputDeviceManager::RegisterCallback(XInputDeviceCallback, const XControlDetails&) { return ZYM_E_NOTIMPL; }
ZRESULT XInputDeviceManager::UnregisterCallback(XInputDeviceCallback, const XControlDetails&) { return ZYM_E_NOTIMPL; }
ZRESULT XInputDeviceManager::RegisterAllUpdatesCallback(XInputDeviceCallback, ControllerTypeEnum) {
  return ZYM_E_NOTIMPL;
}
ZRESULT XInputDeviceManager::UnregisterAllUpdatesCallback(XInputDeviceCallback, ControllerTypeEnum) {
  return ZYM_E_NOTIMPL;
}
ZRESULT XInputDeviceManager::GetDeviceState(ControllerTypeEnum, uint32_t, IXDeviceState**) { return ZYM_E_NOTIMPL; }
ZRESULT XInputDeviceManager::GetControlName(ControllerTypeEnum, uint32_t, ControlTypeEnum, uint32_t, XString&) {
  return ZYM_E_NOTIMPL;
}
ZRESULT XInputDeviceManager::GetDeviceName(ControllerTypeEnum, uint32_t, XString&) { return ZYM_E_NOTIMPL; }
ZRESULT XInputDeviceManager::StopAllRumbling() { return ZYM_E_NOTIMPL; }
ZRESULT XInputDeviceManager::PauseAllRumbling() { return ZYM_E_NOTIMPL; }
ZRESULT XInputDeviceManager::ResumeAllRumbling() { return ZYM_E_NOTIMPL; }
IXInputDevice* XInputDeviceManager::GetDevice(uint32_t) { return nullptr; }

int32_t XInputDeviceManager::GetFreshBinding() {
  uint32_t count = 0;
  IXInputDevice** ppDevices = GetDevices(count);
  uint32_t taken = 0;
  for (uint32_t i = 0; i < count; ++i) {
    // Bindings are folded into 32 bits, so 33 marks bit 1. IsBound is tested first because an
    // unbound device's negative number would also mark a bit.
    if (ppDevices[i] && ppDevices[i]->IsBound()) taken |= 1u << ((uint32_t)ppDevices[i]->GetBinding() % 32u);
  }
  // The limit is tested before the shift, since shifting a 32-bit value by 32 is undefined. With
  // bits 0 and 1 set, the scan stops at 2.
  int32_t run = 0;
  while (run < 32 && (taken & (1u << run))) ++run;
  return run - 1;
}
