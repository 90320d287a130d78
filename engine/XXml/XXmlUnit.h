// The XML archive unit "XXml": its record, its log context, the
// instance-tagging switch read at initialisation and its start-up function,
// which hands the XML archive writer and reader classes to the class
// manager. Its log lines go to the application streams.
#pragma once

#include "XBase/XUnit.h"
#include "XBase/XUnitContext.h"

ZYM_DECLARE_UNIT(XXml);

extern XUnitContext g_XXml_LogContext;

// Whether the engine setting "XXml.TaggingEnabled" was non-zero when the
// unit's "XXml_tagging" module initialised (false before and after). The
// archives give objects generated ids whatever its value.
bool XXmlIsTaggingEnabled();

void XXmlStartup();
