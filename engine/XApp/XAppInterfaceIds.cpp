// The interface identifiers of the XApp unit, defined in one place for
// all of its interface headers.
#include "XApp/IXConnection.h"
#include "XApp/IXInputDevice.h"
#include "XApp/IXInputDeviceManager.h"

ZYM_DEFINE_GUID(IID_IXConnection, 0x61D8A3F0, 0x2C57, 0x4E19, 0xB846, 0x7A0E93D15C2B);
ZYM_DEFINE_GUID(IID_IXInputDevice, 0x1D44C93D, 0x95F5, 0x44A6, 0xB116, 0xF85D2CC2C3C0);
ZYM_DEFINE_GUID(IID_IXInputDeviceManager, 0x86FDDB63, 0x0409, 0x4144, 0x8D20, 0x332248244DA5);
