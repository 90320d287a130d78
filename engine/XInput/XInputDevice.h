// XInputDevice: the platform-neutral input device, base of this platform's
// keyboard, mouse and joystick. It keeps the device's manager and binding;
// everything else it answers with 0x80004001 (not implemented) or nothing.
#pragma once

#include "XApp/IXInputDevice.h"
#include "XBase/ZymObject.h"

ZYM_DECLARE_CLASS(XInputDevice);

// A derived class that declares just one of the two SetBinding overloads hides the other for calls
// made through that class, though not for calls through IXInputDevice.
class XInputDevice : public IXInputDevice, public ZymObjectBase {
  ZYM_CLASS(XInputDevice);

 public:
  // Binding values.
  static constexpr int32_t kBindingUnbound = -2;
  // Both special values are negative, which leaves 0 and above for real bindings and lets IsBound
  // be a single comparison.
  static constexpr int32_t kBindingRequested = -1;

  XInputDevice() = default;
  ~XInputDevice() override = default;

  ZRESULT Update(IXDeviceState** ppState) override;
  ZRESULT RegisterCallback(XInputDeviceCallback pCallback, const XControlDetails& details) override;
  ZRESULT UnregisterCallback(XInputDeviceCallback pCallback, const XControlDetails& details) override;
  ZRESULT RegisterAllUpdatesCallback(XInputDeviceCallback pCallback) override;
  ZRESULT UnregisterAllUpdatesCallback(XInputDeviceCallback pCallback) override;
  // Callers must expect null here, since the base has no controls to show.
  IXDeviceState* GetDeviceState() override { return nullptr; }
  ControllerTypeEnum GetControllerType() override { return kControllerType_Any; }
  bool IsConnected() override { return false; }
  ZRESULT GetControlName(ControlTypeEnum type, uint32_t index, XString& name) override;
  ZRESULT GetDeviceName(XString& name) override;
  ZRESULT SetUserData(uint32_t key, void* pData) override;
  ZRESULT GetUserData(uint32_t key, void* pData) override;
  ZRESULT SetRumble(uint8_t left, uint8_t right) override;
  ZRESULT StopRumble() override;
  ZRESULT PauseRumble() override;
  ZRESULT ResumeRumble() override;

  // The manager is not counted.
  ZRESULT SetManager(IXInputDeviceManager* pManager) override;
  IXInputDeviceManager* GetManager() override { return m_pManager; }
  ZRESULT SetBinding(int32_t binding) override;
  int32_t GetBinding() override { return m_nBinding; }
  ZRESULT Unbind() override;
  ZRESULT RequestBinding() override;
  bool IsRequestingBinding() override { return m_nBinding == kBindingRequested; }
  bool IsBound() override { return m_nBinding >= 0; }
  ZRESULT SetBinding(IXInputDeviceManager* pManager, int32_t binding) override;

 private:
  // Starts null and stays so until SetManager; Unbind does not clear it. A manager that counts its
  // devices would form a reference cycle with them if this pointer were counted too.
  IXInputDeviceManager* m_pManager = nullptr;
  // Holds the whole binding state: -2 is unbound, -1 is requested, and 3, for example, is bound
  // with number 3.
  int32_t m_nBinding = kBindingUnbound;
};
