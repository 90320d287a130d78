// The scene-graph unit "XS": its record, its log context and its start-up
// function, which hands the unit's classes to the class manager.
#pragma once

#include "XBase/XUnit.h"
#include "XBase/XUnitContext.h"

ZYM_DECLARE_UNIT(XS);

extern XUnitContext g_XS_LogContext;
// Whether the unit has been initialised; false until then.
extern bool g_bXSInit;

void XSStartup();
