// The input unit "XInput": its record, its log context and its start-up
// function, which hands the unit's classes (the input devices and the device
// managers) to the class manager.
#pragma once

#include "XBase/XUnit.h"
#include "XBase/XUnitContext.h"

ZYM_DECLARE_UNIT(XInput);

extern XUnitContext g_XInput_LogContext;

void XInputStartup();
