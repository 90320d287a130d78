// The landscape unit "XLandscape": its record, its log context and the
// start-up function that hands the level data classes (the bitmap
// landscapes of every platform a level archive may name) to the class
// manager.
#pragma once

#include "XBase/XUnit.h"
#include "XBase/XUnitContext.h"

ZYM_DECLARE_UNIT(XLandscape);

extern XUnitContext g_XLandscape_LogContext;
// Whether the unit has been initialised; false until then.
extern bool g_bXLandscapeInit;

void XLandscapeStartup();
