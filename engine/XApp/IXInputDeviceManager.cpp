/*
 * Gives the interface GUID that the input service asks for its value.
 */
#include "XApp/IXInputDeviceManager.h"

ZYM_DEFINE_GUID(IID_IXInputDeviceManager, 0x86FDDB63, 0x0409, 0x4144, 0x8D20, 0x332248244DA5);
