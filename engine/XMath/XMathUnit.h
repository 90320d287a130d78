// The math unit "XMath": its record, its log context and its start-up
// function. The unit's one module builds the inverse-square-root table.
#pragma once

#include "XBase/XUnit.h"
#include "XBase/XUnitContext.h"

ZYM_DECLARE_UNIT(XMath);

extern XUnitContext g_XMath_LogContext;

// Registers no classes; calling it links the unit into the program.
void XMathStartup();
