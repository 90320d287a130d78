/*
 * Checks the settings an event log context picks up and the events it registers and delivers over
 * its lifetime. Settings source and event sink are process-wide hooks: each test installs its own
 * before building a context and puts the old one back afterwards. The sink records every delivery
 * in a shared list, which is examined once the context is gone.
 */
#include <gtest/gtest.h>
#include <vector>

#include "XBase/XEventLogContext.h"
#include "XBase/ZymConfig.h"
#include "XBase/ZymEvents.h"

namespace {

struct Delivered {
  uint16_t m_nId;
  const void* m_pData;
  uint32_t m_nSize;
};
std::vector<Delivered> g_delivered;

void Sink(uint16_t id, const void* pData, uint32_t size) { g_delivered.push_back({id, pData, size}); }

// The table is static because its pointer is used after the return, and a null name ends it. The
// two names are spelled in different case, yet both settings must be found.
const ZymConfigVar* EventLogSettings(int) {
  static const ZymConfigVar vars[] = {
      {"ZYM.EventLog.BufferSize", "1234"}, {"zym.eventlog.usehighmemory", "0"}, {nullptr, nullptr}};
  return vars;
}

const ZymConfigVar* NoSettings(int) {
  static const ZymConfigVar vars[] = {{nullptr, nullptr}};
  return vars;
}

TEST(XEventLogContextTest, ReadsItsSettingsWithDefaults) {
  ZymConfigVarsSource old = ZymSetConfigVarsOverride(&NoSettings);
  {
    XEventLogContext context;
    EXPECT_TRUE(context.IsEnabled());
    // With an empty settings table the buffer size falls back to 0x10000, which is 65536, and high
    // memory stays on.
    EXPECT_EQ(context.GetBufferSize(), 0x10000u);
    EXPECT_TRUE(context.UsesHighMemory());
  }
  ZymSetConfigVarsOverride(&EventLogSettings);
  {
    XEventLogContext context;
    EXPECT_TRUE(context.IsEnabled());
    EXPECT_EQ(context.GetBufferSize(), 1234u);
    EXPECT_FALSE(context.UsesHighMemory());
  }
  ZymSetConfigVarsOverride(old);
}

TEST(XEventLogContextTest, RegistersItsEventsAndMarksStartAndEnd) {
  ZymEventSink oldSink = ZymSetEventSink(&Sink);
  g_delivered.clear();
  // The ids are copied out because the context no longer exists when the deliveries are compared.
  uint16_t start = 0, end = 0, stamp = 0;
  {
    XEventLogContext context;
    start = context.GetStartEvent();
    end = context.GetEndEvent();
    stamp = context.GetTimeStampEvent();
    const char* names[] = {"EventLog.Start",     "EventLog.End",         "EventLog.Marker",
                           "EventLog.TimeStamp", "EventLog.OpenBracket", "EventLog.CloseBracket"};
    uint16_t ids[] = {context.GetStartEvent(),     context.GetEndEvent(),         context.GetMarkerEvent(),
                      context.GetTimeStampEvent(), context.GetOpenBracketEvent(), context.GetCloseBracketEvent()};
    for (int i = 0; i < 6; ++i) EXPECT_STREQ(ZymGetEventName(ids[i]), names[i]);
  }
  ZymSetEventSink(oldSink);

  std::vector<Delivered> events;
  // Time stamp events are left out so that the expected sequence does not depend on how many of
  // them arrive.
  for (const Delivered& d : g_delivered)
    if (d.m_nId != stamp) events.push_back(d);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].m_nId, start);
  EXPECT_EQ(events[1].m_nId, end);
  EXPECT_EQ(events[2].m_nId, 0xFFFF);
  EXPECT_EQ(events[2].m_pData, nullptr);
  // The last delivery carries a null pointer together with a nonzero size, so a sink must not
  // treat this size as a count of readable bytes.
  EXPECT_EQ(events[2].m_nSize, 0xDEADu);
}

TEST(XEventLogContextTest, WithoutSinkNothingIsDelivered) {
  ZymEventSink oldSink = ZymSetEventSink(nullptr);
  g_delivered.clear();
  { XEventLogContext context; }
  ZymSetEventSink(oldSink);
  EXPECT_TRUE(g_delivered.empty());
}

}  // namespace
