// A unit's log context: four log streams over the system context's streams
// (engine units) or the application context's (the others), each starting
// its lines with the unit's name left-aligned in 10 columns and " | ". The
// streams exist while the unit is initialised; before and after, the
// context writes nowhere.
#pragma once

#include "XBase/IXUnitContext.h"
#include "XBase/XLogContext.h"

class XUnitContext : public XLogContext, public IXUnitContext {
 public:
  // Constant-initialised, so that it is usable whatever the order of static
  // construction.
  constexpr XUnitContext() {}

  ZRESULT Initialize(XUnit* pUnit) override;
  ZRESULT Cleanup(XUnit* pUnit) override;
};
