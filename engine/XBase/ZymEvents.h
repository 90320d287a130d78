// The registry of named events (16-bit ids) and the event-logging entry
// points. No event sink is installed in this system; ids are still handed
// out so that callers behave the same either way.
#pragma once

#include "XBase/ZymBase.h"

// Most event names the registry holds.
constexpr uint32_t kZymMaxEvents = 4096;
// The id handed out for every name registered once the table is full.
constexpr uint16_t kZymEventOverflowId = 0x7FFF;

// The id of the name (compared case-sensitively), registering it if new.
// The registry keeps the caller's pointer: names must be constants.
uint16_t ZymRegisterEvent(const char* pName);
// Name of a registered id, or null.
const char* ZymGetEventName(uint16_t id);
uint32_t ZymGetEventCount();

// Log one event: the id, optional data and an optional text appended to the
// data (without its NUL). Nothing happens without an installed sink.
void ZymLogEvent(uint16_t id);
void ZymLogEvent(uint16_t id, const void* pData, uint32_t size);
void ZymLogEvent(uint16_t id, const void* pData, uint32_t size, const char* pText);

// Receives logged events: the id (15 bits), the data and its size.
typedef void (*ZymEventSink)(uint16_t id, const void* pData, uint32_t size);
// Installs the sink (null removes it); returns the old one.
ZymEventSink ZymSetEventSink(ZymEventSink pSink);
ZymEventSink ZymGetEventSink();
// The installed sink, for the hot callers that only build an event's data
// when a sink listens.
extern ZymEventSink g_pZymEventSink;
