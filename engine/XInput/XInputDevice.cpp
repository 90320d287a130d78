/*
 * Gives a device default answers and keeps the one piece of state shared by all devices: a manager
 * pointer and a binding number. The binding setters move that number between unbound, requested
 * and bound, and the queries in the class only compare it.
 */
#include "XInput/XInputDevice.h"

#include "XInput/XInputUnit.h"

ZYM_DEFINE_CLASS(XInputDevice, XInputDevice, XInput, kCategory_Object, 0x10222B44, 0xC1B5, 0x4034, 0x8292,
                 0x3A98D97A8919);
ZYM_INTERFACE_MAP(XInputDevice, ZYM_INTERFACE(IXInputDevice), ZYM_INTERFACE(IXTypedObject));

// Clears the caller's pointer even though the call fails, so no stale state is read; a null
// ppState is allowed.
ZRESULT XInputDevice::Update(IXDeviceState** ppState) {
  if (ppState) *ppState = nullptr;
  return ZYM_E_NOTIMPL;
}

ZRESULT XInputDevice::RegisterCallback(XInputDeviceCallback, const XControlDetails&) { return ZYM_E_NOTIMPL; }
ZRESULT XInputDevice::UnregisterCallback(XInputDeviceCallback, const XControlDetails&) { return ZYM_E_NOTIMPL; }
ZRESULT XInputDevice::RegisterAllUpdatesCallback(XInputDeviceCallback) { return ZYM_E_NOTIMPL; }
ZRESULT XInputDevice::UnregisterAllUpdatesCallback(XInputDeviceCallback) { return ZYM_E_NOTIMPL; }
ZRESULT XInputDevice::GetControlName(ControlTypeEnum, uint32_t, XString&) { return ZYM_E_NOTIMPL; }
ZRESULT XInputDevice::GetDeviceName(XString&) { return ZYM_E_NOTIMPL; }
ZRESULT XInputDevice::SetUserData(uint32_t, void*) { return ZYM_E_NOTIMPL; }
ZRESULT XInputDevice::GetUserData(uint32_t, void*) { return ZYM_E_NOTIMPL; }
ZRESULT XInputDevice::SetRumble(uint8_t, uint8_t) { return ZYM_E_NOTIMPL; }
ZRESULT XInputDevice::StopRumble() { return ZYM_E_NOTIMPL; }
ZRESULT XInputDevice::PauseRumble() { return ZYM_E_NOTIMPL; }
ZRESULT XInputDevice::ResumeRumble() { return ZYM_E_NOTIMPL; }

ZRESULT XInputDevice::SetManager(IXInputDeviceManager* pManager) {
  m_pManager = pManager;
  return ZYM_OK;
}

// The value is not checked: passing -1 or -2 has the same effect as RequestBinding or Unbind.
ZRESULT XInputDevice::SetBinding(int32_t binding) {
  m_nBinding = binding;
  return ZYM_OK;
}

ZRESULT XInputDevice::Unbind() {
  m_nBinding = kBindingUnbound;
  return ZYM_OK;
}

// Replaces any binding held until now, so IsBound turns false.
ZRESULT XInputDevice::RequestBinding() {
  m_nBinding = kBindingRequested;
  return ZYM_OK;
}

ZRESULT XInputDevice::SetBinding(IXInputDeviceManager* pManager, int32_t binding) {
  // Through the interface, so that a device's own versions are used.
  IXInputDevice* pThis = this;
  // The manager goes first, so that it is already in place when SetBinding runs; its result is
  // dropped and only the binding's is returned.
  pThis->SetManager(pManager);
  return pThis->SetBinding(binding);
}
