// The application unit "XApp": its record, its log context and its start-up
// function, which hands the unit's classes (the task manager, the task kinds
// and their class objects, the engine services) to the class manager.
#pragma once

#include "XBase/XUnit.h"
#include "XBase/XUnitContext.h"

ZYM_DECLARE_UNIT(XApp);

extern XUnitContext g_XApp_LogContext;

void XAppStartup();
