/*
 * Reads the event-log settings, registers the log's events and brackets its lifetime with a start
 * and an end event.
 */
#include "XBase/XEventLogContext.h"

#include "XBase/ZymConfig.h"
#include "XBase/ZymEvents.h"

XEventLogContext::XEventLogContext() {
  // Each value keeps its default when the key is absent.
  ZymGetInternalConfigVar("ZYM.EventLog.Enable", &m_nEnable);
  ZymGetInternalConfigVar("ZYM.EventLog.BufferSize", &m_nBufferSize);
  ZymGetInternalConfigVar("ZYM.EventLog.UseHighMemory", &m_nUseHighMemory);
  m_nStartEvent = ZymRegisterEvent("EventLog.Start");
  m_nEndEvent = ZymRegisterEvent("EventLog.End");
  m_nMarkerEvent = ZymRegisterEvent("EventLog.Marker");
  m_nTimeStampEvent = ZymRegisterEvent("EventLog.TimeStamp");
  m_nOpenBracketEvent = ZymRegisterEvent("EventLog.OpenBracket");
  m_nCloseBracketEvent = ZymRegisterEvent("EventLog.CloseBracket");
  // The start event can be logged only once its id has been registered above.
  ZymLogEvent(m_nStartEvent);
}

XEventLogContext::~XEventLogContext() {
  ZymLogEvent(m_nEndEvent);
  // The closing record follows the end event; its size argument is a marker, not a byte count, as
  // the data is null.
  if (ZymEventSink pSink = ZymGetEventSink()) pSink(kEndOfLogId, nullptr, kEndOfLogSize);
}
