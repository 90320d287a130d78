#include "XBase/ZymEvents.h"

#include "XBase/ZymClock.h"
#include "XBase/ZymMemory.h"

namespace {

// Constant-initialised: events are registered during static construction.
const char* l_eventNames[kZymMaxEvents];
uint32_t l_nEventCount = 0;
// Events left until the next look at the clock.
int32_t l_nEventCountdown = 100;
uint32_t l_nLastTimeStamp = 0;
uint16_t l_nTimeStampEvent = 0;
bool l_bTimeStampEventRegistered = false;

}  // namespace

ZymEventSink g_pZymEventSink = nullptr;

uint16_t ZymRegisterEvent(const char* pName) {
  ZYM_ASSERT(pName != nullptr);
  for (uint32_t i = 0; i < l_nEventCount; ++i)
    if (std::strcmp(l_eventNames[i], pName) == 0) return (uint16_t)i;
  if (l_nEventCount == kZymMaxEvents) return kZymEventOverflowId;
  l_eventNames[l_nEventCount] = pName;
  return (uint16_t)l_nEventCount++;
}

const char* ZymGetEventName(uint16_t id) { return id < l_nEventCount ? l_eventNames[id] : nullptr; }

uint32_t ZymGetEventCount() { return l_nEventCount; }

void ZymLogEvent(uint16_t id) { ZymLogEvent(id, nullptr, 0, nullptr); }

void ZymLogEvent(uint16_t id, const void* pData, uint32_t size) { ZymLogEvent(id, pData, size, nullptr); }

void ZymLogEvent(uint16_t id, const void* pData, uint32_t size, const char* pText) {
  ZymEventSink pSink = g_pZymEventSink;
  if (!pSink) return;

  // Every 100 events the clock is read; at least 3 ms after the last time
  // stamp a new one is logged in front of the event, otherwise the clock is
  // read again 50 events later.
  if (--l_nEventCountdown <= 0) {
    uint32_t now = ZymGetSystemTime();
    if (now - l_nLastTimeStamp < 3) {
      l_nEventCountdown = 50;
    } else {
      if (!l_bTimeStampEventRegistered) {
        l_nTimeStampEvent = ZymRegisterEvent("EventLog.TimeStamp");
        l_bTimeStampEventRegistered = true;
      }
      pSink((uint16_t)(l_nTimeStampEvent & 0x7FFF), &now, sizeof(now));
      l_nEventCountdown = 100;
      l_nLastTimeStamp = now;
    }
  }

  uint32_t textLength = pText ? (uint32_t)std::strlen(pText) : 0;
  if (textLength == 0) {
    pSink((uint16_t)(id & 0x7FFF), pData, size);
    return;
  }
  // The text follows the data in one block.
  char local[256];
  uint32_t total = size + textLength;
  char* pBlock = total <= sizeof(local) ? local : static_cast<char*>(zyMemAlloc(total, nullptr));
  if (!pBlock) return;
  if (size) std::memcpy(pBlock, pData, size);
  std::memcpy(pBlock + size, pText, textLength);
  pSink((uint16_t)(id & 0x7FFF), pBlock, total);
  if (pBlock != local) zyMemFree(pBlock);
}

ZymEventSink ZymSetEventSink(ZymEventSink pSink) {
  ZymEventSink pOld = g_pZymEventSink;
  g_pZymEventSink = pSink;
  return pOld;
}

ZymEventSink ZymGetEventSink() { return g_pZymEventSink; }
