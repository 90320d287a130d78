// The network unit "XNet": its record, its log context and its start-up
// function, which hands the unit's class (the circular byte buffer) to the
// class manager.
#pragma once

#include "XBase/XUnit.h"
#include "XBase/XUnitContext.h"

ZYM_DECLARE_UNIT(XNet);

extern XUnitContext g_XNet_LogContext;

void XNetStartup();
