#include "XBase/XUnit.h"

#include "XBase/XAutoInitManager.h"

XUnit::XUnit(const char* name, const _GUID* guid, IXUnitContext* context, bool system, int8_t priority)
    : m_pName(name),
      m_pReserved(nullptr),
      m_pModules(nullptr),
      m_pNext(nullptr),
      m_pGuid(guid),
      m_nPriority(priority),
      m_pContext(context),
      m_bInitialized(0),
      m_bFlag2(0),
      m_bSystem(system ? 1 : 0) {
  int tableFlag = XAutoInitManager::GetUnitSystemFlag(name);
  if (tableFlag >= 0) m_bSystem = (uint8_t)tableFlag;
  // Modules constructed before this record are waiting on the pending list
  // and join it here.
  XAutoInitManager::RegisterUnit(this);
}
