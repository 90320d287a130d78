// Runs the auto-initialised modules of every engine unit: units in list
// order, each unit's modules by priority, and cleans them up in reverse.
// Lines go to the system message and error streams.
#pragma once

#include "XBase/ZymBase.h"

struct XUnit;
struct XAutoInit;

class XAutoInitManager {
 public:
  // Links a unit into the unit list after the units that rank before it:
  // higher priority first, then the order of the engine's unit table, then
  // registration order. Linking a unit twice is an invariant violation.
  static void RegisterUnit(XUnit* pUnit);
  // Unlinks a unit that is no longer used (units built at run time, e.g.
  // by tests); its modules must be unregistered first.
  static void UnregisterUnit(XUnit* pUnit);
  // Links a module into its unit's list after the modules of greater or
  // equal priority.
  static void RegisterModule(XAutoInit* pModule);
  static void UnregisterModule(XAutoInit* pModule);

  // Initialises every unit not yet initialised; returns the first negative
  // module status (ending the pass there) or 0.
  static ZRESULT Initialize();
  // Cleans up the unit and every unit after it, the last first; null means
  // all units.
  static void Cleanup(XUnit* pUnit);
  static void CleanupUnit(XUnit* pUnit);
  static void Cleanup(XAutoInit* pModule);

  static XUnit* GetFirstUnit();
  // The unit table's name for the system flag: 1 for engine units, 0 for the
  // others; -1 for a name the table does not hold.
  static int GetUnitSystemFlag(const char* pName);
};
