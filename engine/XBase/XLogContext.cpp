#include "XBase/XLogContext.h"

#include "XBase/XEventLogStream.h"

// Both contexts are constant-initialised: before logging is set up, after
// it is torn down and during static construction and destruction they hand
// out a text stream without a target.
constinit XLogContext g_Global_LogContext;
constinit XLogContext g_GlobalApp_LogContext;

namespace {

XTextStream& Face(XEventLogStream* pStream) {
  if (pStream) return *pStream;
  // Never destroyed; its target stays null, so it writes nowhere.
  constinit static XTextStream s_nowhere;
  s_nowhere.SetTarget(nullptr);
  return s_nowhere;
}

}  // namespace

XTextStream& XLogContext::Message() { return Face(m_pMessage); }
XTextStream& XLogContext::Detail() { return Face(m_pDetail); }
XTextStream& XLogContext::Warning() { return Face(m_pWarning); }
XTextStream& XLogContext::Error() { return Face(m_pError); }
