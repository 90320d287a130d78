// Interfaces of a unit's log context: the unit hook is told when its unit
// is initialised and cleaned up, so that the context can create and release
// the unit's log streams. Unit contexts are static records, not counted
// objects.
#pragma once

#include "XBase/ZymBase.h"

struct XUnit;

class IXUnitHook {
 public:
  virtual ZRESULT Initialize(XUnit* pUnit) = 0;
  virtual ZRESULT Cleanup(XUnit* pUnit) = 0;

 protected:
  ~IXUnitHook() = default;
};

class IXUnitContext : public IXUnitHook {
 protected:
  ~IXUnitContext() = default;
};
