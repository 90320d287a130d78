/*
 * Keeps all interface slots in one linked list, and writes the log lines for calls that reach a
 * fallback and for slots left empty.
 */
#include "base/GameInterfaceSlotBase.h"

#include <cstring>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

constinit GameInterfaceSlotBase* GameInterfaceSlotBase::c_pFirst = nullptr;

// m_pNext takes the old head before the body replaces it. Nothing unlinks a slot, so it must
// outlive every walk of the list.
GameInterfaceSlotBase::GameInterfaceSlotBase(const char* pName) : m_pName(pName), m_pNext(c_pFirst) { c_pFirst = this; }

void GameInterfaceSlotBase::NoteFallback() {
  if (m_bNoted) return;
  // Only registering a non-null implementation clears this, so a slot emptied later warns once
  // more.
  m_bNoted = true;
  g_PlobsVAZ_LogContext.Warning().PrintF("Interface %s is not registered: its callers take their fallback\n", m_pName);
}

void GameInterfaceSlotBase::NoteUnansweredMethod(bool& bNoted, const char* pMethod, const char* pConsequence) {
  if (bNoted) return;
  bNoted = true;
  g_PlobsVAZ_LogContext.Warning().PrintF("%s is answered by no area: %s\n", pMethod,
                                         pConsequence ? pConsequence : "its callers take the fallback's answer");
}

uint32_t GameInterfaceSlotBase::ReportUnregistered() {
  // Selection by name order: the list is short and the report rare.
  uint32_t count = 0;
  const char* pLast = nullptr;
  for (;;) {
    const GameInterfaceSlotBase* pNext = nullptr;
    for (const GameInterfaceSlotBase* p = c_pFirst; p; p = p->m_pNext) {
      // Each pass takes the smallest name above the last one: IBubbles and IBackdrop come out as
      // IBackdrop, IBubbles, then none, returning 2. Slots sharing a name count once.
      if (p->IsRegistered() || (pLast && std::strcmp(p->m_pName, pLast) <= 0)) continue;
      if (!pNext || std::strcmp(p->m_pName, pNext->m_pName) < 0) pNext = p;
    }
    if (!pNext) return count;
    g_PlobsVAZ_LogContext.Message().PrintF("Interface %s is not registered\n", pNext->m_pName);
    pLast = pNext->m_pName;
    ++count;
  }
}
