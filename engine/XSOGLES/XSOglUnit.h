// The OpenGL back-end unit "XSOgl": its record, its log context and its
// start-up function, which hands the unit's classes (the window, screen,
// render surface, context, draw and compile actions and the resource
// manager) to the class manager.
#pragma once

#include "XBase/XUnit.h"
#include "XBase/XUnitContext.h"

ZYM_DECLARE_UNIT(XSOgl);

extern XUnitContext g_XSOgl_LogContext;

void XSOglStartup();
