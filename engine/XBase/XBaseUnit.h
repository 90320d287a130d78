// The base runtime unit: its record, its log context and its start-up
// function, which hands the unit's classes to the class manager.
#pragma once

#include "XBase/XUnit.h"
#include "XBase/XUnitContext.h"

ZYM_DECLARE_UNIT(XBase);

extern XUnitContext g_XBase_LogContext;

void XBaseStartup();
