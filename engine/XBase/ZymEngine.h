// Engine start and stop: ZymInitialize starts logging, registers the
// classes with the object manager, files the component records and runs
// every unit's auto-initialised modules; ZymCleanup undoes it in reverse.
#pragma once

#include "XBase/ZymBase.h"

extern bool g_bIsUsingMFC;

ZRESULT ZymInitialize(uint32_t flags);
ZRESULT ZymCleanup();
bool ZymIsInitialized();
