// The zip unit: its record, its log context and its start-up function,
// which hands the zip manager and archive classes to the class manager.
#pragma once

#include "XBase/XUnit.h"
#include "XBase/XUnitContext.h"

ZYM_DECLARE_UNIT(XZip);

extern XUnitContext g_XZip_LogContext;

void XZipStartup();
