// The helper unit "ZymHelp": its record, its log context and its start-up
// function. The unit holds the command line and the option machinery that
// the application base applies at start-up.
#pragma once

#include "XBase/XUnit.h"
#include "XBase/XUnitContext.h"

ZYM_DECLARE_UNIT(ZymHelp);

extern XUnitContext g_ZymHelp_LogContext;

// Hands the unit's registered classes to the class manager.
void ZymHelpStartup();
