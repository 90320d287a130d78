// The game's unit "PlobsVAZ": its record, its log context, its initialised
// flag and its start-up function, which hands the game's classes to the
// class manager. The unit owns every game class and gives the game's log
// output its context.
#pragma once

#include "XBase/XUnit.h"
#include "XBase/XUnitContext.h"

ZYM_DECLARE_UNIT(PlobsVAZ);

extern XUnitContext g_PlobsVAZ_LogContext;
extern bool g_bPlobsVAZInit;

// Registers the game's classes; runs after the engine units' start-up
// functions and before ZymInitialize. Creates no objects.
void PlobsVAZStartup();
