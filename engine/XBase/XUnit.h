// An engine unit: a static record naming a part of the engine (or of the
// game) that owns classes and auto-initialised modules.
//
// Units link themselves into the unit list when constructed. Modules that
// are constructed before their unit wait on a pending list until the unit
// registers, so the order of static construction between source files does
// not matter. Units of equal priority run in the order of the engine's unit
// table (unknown names after them, in registration order), and the unit
// table decides the system flag of the units it names.
#pragma once

#include "XBase/ZymBase.h"

struct XAutoInit;
class IXUnitContext;

struct XUnit {
  const char* m_pName;
  const void* m_pReserved;
  XAutoInit* m_pModules;
  XUnit* m_pNext;
  const _GUID* m_pGuid;
  int8_t m_nPriority;
  IXUnitContext* m_pContext;
  uint8_t m_bInitialized;
  uint8_t m_bFlag2;
  // 1: the unit's log streams hang off the system streams; 0: off the
  // application streams.
  uint8_t m_bSystem;

  // Links the unit into the unit list (static construction). The system
  // argument applies to units the unit table does not name.
  XUnit(const char* name, const _GUID* guid, IXUnitContext* context, bool system, int8_t priority = 0);
  XUnit(const XUnit&) = delete;
  XUnit& operator=(const XUnit&) = delete;
};

// Declares a unit record g_<Unit>Unit with its GUID GUID_<Unit>.
#define ZYM_DECLARE_UNIT(U)   \
  ZYM_DECLARE_GUID(GUID_##U); \
  extern XUnit g_##U##Unit
