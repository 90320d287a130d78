// Units and helpers shared by the unit, module and start-up tests.
//
// TestUnits.cpp registers, during static construction and in this order, a
// module of "TestLateUnit" before that unit exists, then the units "XZip",
// "TestUnitA", "XMath", "XLandscape" (with an XUnitContext) and
// "TestLateUnit". Units made inside a test come after all of them.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "XBase/XAutoInit.h"
#include "XBase/XUnit.h"
#include "XBase/XUnitContext.h"

extern XAutoInit g_TestEarlyModule;
extern XUnit g_TestZipUnit;
extern XUnit g_TestUnitA;
extern XUnit g_TestMathUnit;
extern XUnit g_TestLandscapeUnit;
extern XUnitContext g_TestLandscape_LogContext;
extern XUnit g_TestLateUnit;

// A unit made inside a test and unlinked again when it goes; declare it
// before the modules that belong to it.
struct ScopedUnit {
  ScopedUnit(const char* pName, IXUnitContext* pContext = nullptr, bool system = true)
      : m_unit(pName, nullptr, pContext, system) {}
  ~ScopedUnit() { XAutoInitManager::UnregisterUnit(&m_unit); }
  XUnit m_unit;
};

// Runs XAutoInitManager::Initialize for the given units only: the others
// are shown as initialised for the length of the call.
inline ZRESULT InitializeOnly(std::initializer_list<XUnit*> units) {
  std::vector<XUnit*> hidden;
  for (XUnit* u = XAutoInitManager::GetFirstUnit(); u; u = u->m_pNext) {
    if (u->m_bInitialized || std::find(units.begin(), units.end(), u) != units.end()) continue;
    u->m_bInitialized = 1;
    hidden.push_back(u);
  }
  ZRESULT r = XAutoInitManager::Initialize();
  for (XUnit* u : hidden) u->m_bInitialized = 0;
  return r;
}

inline std::vector<std::string> UnitNames() {
  std::vector<std::string> names;
  for (XUnit* u = XAutoInitManager::GetFirstUnit(); u; u = u->m_pNext) names.push_back(u->m_pName);
  return names;
}

// The names of `all` that appear in `wanted`, in the order of `all`.
inline std::vector<std::string> KeepOnly(const std::vector<std::string>& all, const std::vector<std::string>& wanted) {
  std::vector<std::string> kept;
  for (const std::string& s : all)
    if (std::find(wanted.begin(), wanted.end(), s) != wanted.end()) kept.push_back(s);
  return kept;
}
