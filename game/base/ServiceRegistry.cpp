/*
 * Uses a fixed array as a stack: m_uCount is both the fill level and the index of the next free
 * entry.
 */
#include "base/ServiceRegistry.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

bool ServiceRegistry::Remember(GameInterfaceSlotBase& slot, void (*pfnCleanUp)()) {
  if (m_uCount >= kMaxServices) {
    g_PlobsVAZ_LogContext.Error().PrintF("Interface %s is not registered: more than %u services\n", slot.GetName(),
                                         kMaxServices);
    return false;
  }
  m_Entries[m_uCount++] = Entry{&slot, pfnCleanUp};
  return true;
}

void ServiceRegistry::Clear() {
  while (m_uCount > 0) {
    // The entry leaves the count before its calls run, so a clean-up that reads GetCount no longer
    // finds it counted.
    const Entry entry = m_Entries[--m_uCount];
    entry.pSlot->Unregister();
    if (entry.pfnCleanUp) entry.pfnCleanUp();
  }
}
