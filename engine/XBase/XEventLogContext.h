// The engine's event log, built on the game thread before ZymInitialize and
// destroyed after ZymCleanup: it reads the event-log settings, registers the
// event log's own events and marks the start and end of the log. No buffer
// is made here; events reach only an installed sink.
#pragma once

#include "XBase/ZymBase.h"

class XEventLogContext {
 public:
  XEventLogContext();
  ~XEventLogContext();
  XEventLogContext(const XEventLogContext&) = delete;
  XEventLogContext& operator=(const XEventLogContext&) = delete;

  bool IsEnabled() const { return m_nEnable != 0; }
  uint32_t GetBufferSize() const { return m_nBufferSize; }
  bool UsesHighMemory() const { return m_nUseHighMemory != 0; }

  uint16_t GetStartEvent() const { return m_nStartEvent; }
  uint16_t GetEndEvent() const { return m_nEndEvent; }
  uint16_t GetMarkerEvent() const { return m_nMarkerEvent; }
  uint16_t GetTimeStampEvent() const { return m_nTimeStampEvent; }
  uint16_t GetOpenBracketEvent() const { return m_nOpenBracketEvent; }
  uint16_t GetCloseBracketEvent() const { return m_nCloseBracketEvent; }

  // Delivered to the sink, with no data, when the context is destroyed.
  static constexpr uint16_t kEndOfLogId = 0xFFFF;
  static constexpr uint32_t kEndOfLogSize = 0xDEAD;

 private:
  uint32_t m_nEnable = 1;
  uint32_t m_nBufferSize = 0x10000;
  uint32_t m_nUseHighMemory = 1;
  uint16_t m_nStartEvent;
  uint16_t m_nEndEvent;
  uint16_t m_nMarkerEvent;
  uint16_t m_nTimeStampEvent;
  uint16_t m_nOpenBracketEvent;
  uint16_t m_nCloseBracketEvent;
};
