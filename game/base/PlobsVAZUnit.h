// The game's unit "PlobsVAZ": its record, its log context and its
// initialised flag. The unit owns every game class and gives the game's log
// output its context; its start-up function, which hands the classes to the
// class manager, is the shell's (shell/PlobsVAZStartup.h).
#pragma once

#include "XBase/XUnit.h"
#include "XBase/XUnitContext.h"

ZYM_DECLARE_UNIT(PlobsVAZ);

extern XUnitContext g_PlobsVAZ_LogContext;
extern bool g_bPlobsVAZInit;
