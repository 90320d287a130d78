// The render manager unit "XRender": its record, its log context and its
// start-up function, which hands the unit's classes (the generic and this
// platform's render manager) to the class manager.
#pragma once

#include "XBase/XUnit.h"
#include "XBase/XUnitContext.h"

ZYM_DECLARE_UNIT(XRender);

extern XUnitContext g_XRender_LogContext;

void XRenderStartup();
