// The sound unit "XSound": its record, its log context, its initialised
// flag and its start-up function, which hands the unit's classes (the bank
// classes, the sound instance classes and the audio manager) to the class
// manager.
#pragma once

#include "XBase/XUnit.h"
#include "XBase/XUnitContext.h"

ZYM_DECLARE_UNIT(XSound);

extern XUnitContext g_XSound_LogContext;
extern bool g_bXSoundInit;

void XSoundStartup();
