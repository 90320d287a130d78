/*
 * Registers the class of ParserMan with the class manager.
 */
#include "core/CoreClasses.h"

#include "XBase/ZymClassManager.h"
#include "core/ParserMan.h"

void RegisterCoreClasses() { ZymClassManager::RegisterClass(ParserMan_GetRegistrationClass()); }
