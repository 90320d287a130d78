// XInputDeviceManager: the platform-neutral device manager, base of this
// platform's. It has no devices of its own: its update and fresh binding work
// over whatever GetDevices lists, and everything else answers 0x80004001 (not
// implemented) or nothing.
#pragma once

#include "XApp/IXInputDeviceManager.h"
#include "XBase/ZymObject.h"

ZYM_DECLARE_CLASS(XInputDeviceManager);

class XInputDeviceManager : public IXInputDeviceManager, public ZymObjectBase {
  ZYM_CLASS(XInputDeviceManager);

 public:
  XInputDeviceManager() = default;
  ~XInputDeviceManager() override = default;

  // Updates every listed device; the last negative result, else 0.
  ZRESULT Update() override;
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
  int32_t GetFreshBinding() override;
};
