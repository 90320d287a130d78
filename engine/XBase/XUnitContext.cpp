/*
 * Builds a unit's four log streams, each writing into the matching stream of the parent context
 * that the unit's system flag selects, and destroys them again on clean-up.
 */
#include "XBase/XUnitContext.h"

#include <cstdio>

#include "XBase/XEventLogStream.h"
#include "XBase/XUnit.h"

namespace {

XEventLogStream* CreateUnitStream(XEventLogStream* pParent, const XString& prefix) {
  // Without the parent stream (logging down) the unit stream writes nowhere.
  if (!pParent) return nullptr;
  XEventLogStream* p = ZymCreate<XEventLogStream>(static_cast<IXSequentialStream*>(pParent));
  if (p) p->SetLinePrefix(prefix);
  return p;
}

void DestroyStream(XEventLogStream*& p) {
  if (p) ZymDestroyObject(p);
  // Clearing the caller's pointer lets Cleanup run repeatedly, or before any Initialize, without
  // destroying a stream twice.
  p = nullptr;
}

}  // namespace

ZRESULT XUnitContext::Initialize(XUnit* pUnit) {
  // Streams from an earlier Initialize are destroyed first, as the assignments below would
  // otherwise lose them.
  Cleanup(pUnit);
  XLogContext& parent = pUnit->m_bSystem ? g_Global_LogContext : g_GlobalApp_LogContext;
  char text[256];
  std::snprintf(text, sizeof(text), "%-10s | ", pUnit->m_pName ? pUnit->m_pName : "");
  XString prefix(text);
  m_pMessage = CreateUnitStream(parent.m_pMessage, prefix);
  m_pDetail = CreateUnitStream(parent.m_pDetail, prefix);
  m_pWarning = CreateUnitStream(parent.m_pWarning, prefix);
  m_pError = CreateUnitStream(parent.m_pError, prefix);
  return ZYM_OK;
}

ZRESULT XUnitContext::Cleanup(XUnit*) {
  DestroyStream(m_pMessage);
  DestroyStream(m_pDetail);
  DestroyStream(m_pWarning);
  DestroyStream(m_pError);
  return ZYM_OK;
}
