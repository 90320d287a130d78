// The particle unit "XSPx": its record, its log context and the start-up
// function that hands the unit's classes to the class manager. Its modules
// seed the particle random generator ("EmitterRnd") and name two of the
// unit's action methods in the log so that the linker keeps them
// ("XSPxVoodoo").
#pragma once

#include "XBase/XUnit.h"
#include "XBase/XUnitContext.h"

ZYM_DECLARE_UNIT(XSPx);

extern XUnitContext g_XSPx_LogContext;

void XSPxStartup();
