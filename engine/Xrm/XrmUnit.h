// The graphical resource unit "Xrm": its record, its log context, the item
// GUIDs of bundle files and of the bundle string tables, and the start-up
// function that hands the unit's classes to the class manager.
#pragma once

#include "XBase/XUnit.h"
#include "XBase/XUnitContext.h"

ZYM_DECLARE_UNIT(Xrm);

extern XUnitContext g_Xrm_LogContext;
// Whether the unit has been initialised; false until then.
extern bool g_bXrmInit;

// Item type of every resource descriptor in a bundle or section bundle.
ZYM_DECLARE_GUID(GUID_GraphicalResource);
// Item type of the XBundleStringTables object in "bundles:/BundleStrings.zym".
ZYM_DECLARE_GUID(GUID_BundleStringTables);

void XrmStartup();
