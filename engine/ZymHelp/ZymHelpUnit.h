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

// Every engine unit's start-up function, in the engine's start-up order
// (XApp, XBase, XCtr, XInput, XMath, ZymHelp, XRender, Xrm, XS, XSAnim,
// XSound, XNet, XXml, XZip, XSPx, XSOgl, XLandscape). A program calls it once before
// ZymInitialize, then starts its own units.
void ZymStartEngineUnits();
