/*
 * Keeps the process-wide list of units, each with its own list of modules, and runs their init and
 * clean-up functions. Records may register in any order: a module whose unit is not listed yet
 * waits in a pending list until RegisterUnit collects it. Initialize walks both levels forwards
 * and marks each finished unit, while Cleanup recurses to the end of each list first and so works
 * backwards. The lists are linked through the records themselves, so a record must stay alive
 * while it is listed.
 */
#include "XBase/XAutoInit.h"

#include "XBase/IXUnitContext.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymEvents.h"

namespace {

// The engine's units in their initialisation order, with their system flag.
// A program's own units are not named here: they come after these unless
// their priority puts them in front.
struct UnitTableEntry {
  const char* m_pName;
  uint8_t m_bSystem;
};
const UnitTableEntry l_unitTable[] = {
    {"XLandscape", 0}, {"XApp", 1},    {"XCtr", 1},    {"XInput", 1}, {"XMath", 1}, {"XNet", 1},
    {"XBase", 1},      {"ZymHelp", 1}, {"XRender", 1}, {"Xrm", 1},    {"XS", 1},    {"XSAnim", 1},
    {"XSOgl", 1},      {"XSound", 1},  {"XSPx", 0},    {"XXml", 0},   {"XZip", 1},
};
constexpr uint32_t kUnitTableSize = sizeof(l_unitTable) / sizeof(l_unitTable[0]);

// Constant-initialised, so that records may register in any order during
// static construction.
XUnit* l_pFirstUnit = nullptr;
// Modules whose unit has not registered yet, in registration order.
XAutoInit* l_pFirstPendingModule = nullptr;
bool l_bNewUnitEventRegistered = false;
uint16_t l_nNewUnitEvent = 0;

// The table index is the rank: "XMath" gives 4 and "XBase" 6. A null or unlisted name gives 17,
// behind every listed unit.
uint32_t UnitRank(const XUnit* pUnit) {
  if (pUnit->m_pName)
    for (uint32_t i = 0; i < kUnitTableSize; ++i)
      if (std::strcmp(l_unitTable[i].m_pName, pUnit->m_pName) == 0) return i;
  return kUnitTableSize;
}

// Whether unit a stays in front of a newly registered unit b.
bool RanksBefore(const XUnit* a, const XUnit* b) {
  if (a->m_nPriority != b->m_nPriority) return a->m_nPriority > b->m_nPriority;
  // Equal ranks count as before, which keeps units of the same rank in registration order.
  return UnitRank(a) <= UnitRank(b);
}

bool IsUnitRegistered(const XUnit* pUnit) {
  for (XUnit* u = l_pFirstUnit; u; u = u->m_pNext)
    if (u == pUnit) return true;
  return false;
}

// Scans the whole list and remembers the slot behind the last module of greater or equal priority.
// With 10, 0, -100 listed, a new 0 lands between the old 0 and -100. Working on the link itself
// spares a special case for the head.
void InsertModule(XUnit* pUnit, XAutoInit* pModule) {
  XAutoInit** pp = &pUnit->m_pModules;
  for (XAutoInit** q = pp; *q; q = &(*q)->m_pNext)
    if ((*q)->m_nPriority >= pModule->m_nPriority) pp = &(*q)->m_pNext;
  pModule->m_pNext = *pp;
  *pp = pModule;
}

bool UnlinkModule(XAutoInit** ppHead, XAutoInit* pModule) {
  for (XAutoInit** pp = ppHead; *pp; pp = &(*pp)->m_pNext) {
    if (*pp == pModule) {
      *pp = pModule->m_pNext;
      pModule->m_pNext = nullptr;
      return true;
    }
  }
  return false;
}

}  // namespace

XAutoInit::XAutoInit(XUnit* pUnit, const char* pName, XAutoInitFn pInit, XAutoInitFn pCleanup, int32_t priority)
    : m_pNext(nullptr), m_pName(pName), m_pInit(pInit), m_pCleanup(pCleanup), m_nPriority(priority), m_pUnit(pUnit) {
  XAutoInitManager::RegisterModule(this);
}

XAutoInit::~XAutoInit() { XAutoInitManager::UnregisterModule(this); }

int XAutoInitManager::GetUnitSystemFlag(const char* pName) {
  if (pName)
    for (const UnitTableEntry& e : l_unitTable)
      if (std::strcmp(e.m_pName, pName) == 0) return e.m_bSystem;
  return -1;
}

XUnit* XAutoInitManager::GetFirstUnit() { return l_pFirstUnit; }

void XAutoInitManager::RegisterUnit(XUnit* pUnit) {
  ZYM_ASSERT(pUnit != nullptr);
  XUnit* pAfter = nullptr;
  for (XUnit* u = l_pFirstUnit; u; u = u->m_pNext) {
    ZYM_ASSERT(u != pUnit);
    ZYM_ASSERT(u->m_pNext != u);
    // The last unit that ranks before the new one wins. If only "XBase" is listed and "XMath"
    // arrives with equal priority, 6 <= 4 fails, pAfter stays null and "XMath" becomes the head.
    if (RanksBefore(u, pUnit)) pAfter = u;
  }
  if (pAfter) {
    pUnit->m_pNext = pAfter->m_pNext;
    pAfter->m_pNext = pUnit;
  } else {
    pUnit->m_pNext = l_pFirstUnit;
    l_pFirstUnit = pUnit;
  }
  pUnit->m_bFlag2 = 0;

  // Take over the modules that were waiting for this unit.
  for (XAutoInit** pp = &l_pFirstPendingModule; *pp;) {
    XAutoInit* m = *pp;
    if (m->m_pUnit == pUnit) {
      *pp = m->m_pNext;
      m->m_pNext = nullptr;
      InsertModule(pUnit, m);
    } else {
      // Advances only past a module that stays; after a removal the link already names the next
      // one.
      pp = &m->m_pNext;
    }
  }
}

void XAutoInitManager::UnregisterUnit(XUnit* pUnit) {
  ZYM_ASSERT(pUnit != nullptr);
  // Modules still linked here would be lost with the unit's list.
  ZYM_ASSERT(pUnit->m_pModules == nullptr);
  for (XUnit** pp = &l_pFirstUnit; *pp; pp = &(*pp)->m_pNext) {
    if (*pp == pUnit) {
      *pp = pUnit->m_pNext;
      pUnit->m_pNext = nullptr;
      return;
    }
  }
}

void XAutoInitManager::RegisterModule(XAutoInit* pModule) {
  ZYM_ASSERT(pModule != nullptr);
  ZYM_ASSERT(pModule->m_pUnit != nullptr);
  if (IsUnitRegistered(pModule->m_pUnit)) {
    InsertModule(pModule->m_pUnit, pModule);
    return;
  }
  // Appended at the tail, so that modules of equal priority still keep their registration order
  // when RegisterUnit takes them over.
  XAutoInit** pp = &l_pFirstPendingModule;
  while (*pp) pp = &(*pp)->m_pNext;
  pModule->m_pNext = nullptr;
  *pp = pModule;
}

void XAutoInitManager::UnregisterModule(XAutoInit* pModule) {
  if (!pModule) return;
  // The unit is followed only after its address was found in the list, since its record may
  // already be gone. A module not found there may still be pending.
  if (pModule->m_pUnit && IsUnitRegistered(pModule->m_pUnit) && UnlinkModule(&pModule->m_pUnit->m_pModules, pModule))
    return;
  UnlinkModule(&l_pFirstPendingModule, pModule);
}

ZRESULT XAutoInitManager::Initialize() {
  if (!l_bNewUnitEventRegistered) {
    l_nNewUnitEvent = ZymRegisterEvent("Zym.NewUnit");
    l_bNewUnitEventRegistered = true;
  }
  for (XUnit* u = l_pFirstUnit; u; u = u->m_pNext) {
    // Finished units are skipped, so a further call initialises just the units that are not marked
    // yet.
    if (u->m_bInitialized) continue;
    g_Global_LogContext.Message() << "Initialising unit '" << u->m_pName << "'\n";
    // The event's payload is the unit's address itself, not a copy of the record.
    const void* pData = u;
    ZymLogEvent(l_nNewUnitEvent, &pData, sizeof(pData), u->m_pName);
    // The context comes up before the modules and is cleaned up after them in CleanupUnit.
    if (u->m_pContext) u->m_pContext->Initialize(u);
    for (XAutoInit* m = u->m_pModules; m; m = m->m_pNext) {
      if (!m->m_pInit) continue;
      g_Global_LogContext.Message() << "Initialising module '" << m->m_pName << "'\n";
      ZRESULT r = m->m_pInit();
      if (r < 0) {
        g_Global_LogContext.Error() << "Init failed! Error " << (int)r << "\r\n";
        // The unit stays unmarked, so another call would start again at its first module.
        return r;
      }
    }
    u->m_bInitialized = 1;
  }
  return ZYM_OK;
}

void XAutoInitManager::Cleanup(XUnit* pUnit) {
  if (!pUnit) pUnit = l_pFirstUnit;
  if (!pUnit) return;
  // Recursing before the clean-up turns units A, B, C into C, B, A.
  if (pUnit->m_pNext) Cleanup(pUnit->m_pNext);
  CleanupUnit(pUnit);
}

void XAutoInitManager::CleanupUnit(XUnit* pUnit) {
  g_Global_LogContext.Message() << "Cleanup unit '" << pUnit->m_pName << "'\n";
  // m_bInitialized is not consulted, so clean-up functions must cope with an init that never ran.
  Cleanup(pUnit->m_pModules);
  if (pUnit->m_pContext) pUnit->m_pContext->Cleanup(pUnit);
  pUnit->m_bInitialized = 0;
}

void XAutoInitManager::Cleanup(XAutoInit* pModule) {
  if (!pModule) return;
  // The modules behind this one first, so the list is undone last first.
  Cleanup(pModule->m_pNext);
  // Tested after the recursion, so a module without a clean-up function does not cut off those
  // behind it.
  if (!pModule->m_pCleanup) return;
  g_Global_LogContext.Message() << "Cleanup module '" << pModule->m_pName << "'\n";
  ZRESULT r = pModule->m_pCleanup();
  // A failure is only logged, and the remaining modules are still cleaned up.
  if (r < 0) g_Global_LogContext.Error() << "Cleanup failed! Error " << (int)r << "\r\n";
}
