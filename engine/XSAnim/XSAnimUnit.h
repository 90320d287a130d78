// The animation unit "XSAnim": its record, its log context, the item GUIDs
// under which a mesh resource's graph set holds its animation data, and the
// start-up function that hands the unit's classes to the class manager.
#pragma once

#include "XBase/XUnit.h"
#include "XBase/XUnitContext.h"

ZYM_DECLARE_UNIT(XSAnim);

extern XUnitContext g_XSAnim_LogContext;

// Graph-set item of a mesh resource's XAnimClipLibrary.
ZYM_DECLARE_GUID(GUID_AnimClipLibrary);
// Graph-set item of a mesh resource's XPaperClipLibrary.
ZYM_DECLARE_GUID(GUID_PaperClipLibrary);

void XSAnimStartup();
