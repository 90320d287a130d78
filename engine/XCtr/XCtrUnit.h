// The container unit "XCtr": its record, its log context and its start-up
// function, which hands the unit's classes (the plain container class, the
// action classes and the container class-object class) to the class
// manager.
#pragma once

#include "XBase/XUnit.h"
#include "XBase/XUnitContext.h"

ZYM_DECLARE_UNIT(XCtr);

extern XUnitContext g_XCtr_LogContext;

void XCtrStartup();
