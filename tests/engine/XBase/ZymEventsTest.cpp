#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "XBase/ZymClock.h"
#include "XBase/ZymEvents.h"

namespace {

struct LoggedEvent {
  uint16_t m_nId;
  std::string m_data;
  uint32_t m_nSize;
};
std::vector<LoggedEvent> g_logged;

void RecordEvent(uint16_t id, const void* pData, uint32_t size) {
  std::string data = pData ? std::string(static_cast<const char*>(pData), size) : std::string();
  g_logged.push_back({id, data, size});
}

class ZymEventsTest : public testing::Test {
 protected:
  void SetUp() override { g_logged.clear(); }
  void TearDown() override { ZymSetEventSink(m_pOldSink); }
  ZymEventSink m_pOldSink = ZymGetEventSink();
};

TEST_F(ZymEventsTest, RegisteringANameTwiceGivesTheSameId) {
  uint16_t a = ZymRegisterEvent("Test.EventA");
  std::string copy = "Test.EventA";
  EXPECT_EQ(ZymRegisterEvent(copy.c_str()), a);
  EXPECT_STREQ(ZymGetEventName(a), "Test.EventA");
  // A name never seen before in this process: the registry keeps the
  // pointer, so the text must stay.
  static std::deque<std::string> s_names;
  s_names.push_back("Test.EventB." + std::to_string(s_names.size()));
  uint32_t count = ZymGetEventCount();
  uint16_t b = ZymRegisterEvent(s_names.back().c_str());
  EXPECT_EQ(b, count);
  EXPECT_EQ(ZymGetEventCount(), count + 1);
  // Names compare with case.
  EXPECT_NE(ZymRegisterEvent("test.eventa"), a);
  EXPECT_EQ(ZymGetEventName((uint16_t)ZymGetEventCount()), nullptr);
}

TEST_F(ZymEventsTest, NothingIsDeliveredWithoutASink) {
  ZymSetEventSink(nullptr);
  ZymLogEvent(ZymRegisterEvent("Test.Silent"));
  EXPECT_TRUE(g_logged.empty());
}

TEST_F(ZymEventsTest, SinkGetsTheIdTheDataAndTheAppendedText) {
  ZymSetEventSink(&RecordEvent);
  uint16_t id = ZymRegisterEvent("Test.Data");
  const uint32_t value = 0x04030201;
  ZymLogEvent(id);
  ZymLogEvent(id, &value, 4);
  ZymLogEvent(id, &value, 4, "name");
  std::string longText(600, 'q');
  ZymLogEvent(0x8000 | id, "ab", 2, longText.c_str());
  ZymSetEventSink(m_pOldSink);

  // Time stamps may come in between; they are checked elsewhere.
  uint16_t stampId = ZymRegisterEvent("EventLog.TimeStamp");
  std::vector<LoggedEvent> events;
  for (const LoggedEvent& e : g_logged)
    if (e.m_nId != stampId) events.push_back(e);
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].m_nId, id);
  EXPECT_EQ(events[0].m_nSize, 0u);
  EXPECT_EQ(events[1].m_data, std::string("\x01\x02\x03\x04", 4));
  EXPECT_EQ(events[2].m_data, std::string("\x01\x02\x03\x04name", 8));
  EXPECT_EQ(events[2].m_nSize, 8u);
  // The id is cut to 15 bits.
  EXPECT_EQ(events[3].m_nId, id);
  EXPECT_EQ(events[3].m_data, "ab" + longText);
}

TEST_F(ZymEventsTest, TimeStampEveryHundredEventsAtLeastThreeMillisecondsApart) {
  ZymSetEventSink(&RecordEvent);
  uint16_t id = ZymRegisterEvent("Test.Tick");
  uint16_t stampId = ZymRegisterEvent("EventLog.TimeStamp");
  // Run up to a time stamp so the count starts afresh. The clock is read
  // once before the pause so that the pause shows in its readings.
  ZymGetSystemTime();
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  bool stamped = false;
  for (int k = 0; k < 200 && !stamped; ++k) {
    ZymLogEvent(id);
    stamped = g_logged.size() >= 2 && g_logged[g_logged.size() - 2].m_nId == stampId;
  }
  ASSERT_TRUE(stamped);
  const LoggedEvent& first = g_logged[g_logged.size() - 2];
  ASSERT_EQ(first.m_nSize, 4u);
  uint32_t lastStamp = 0;
  std::memcpy(&lastStamp, first.m_data.data(), 4);
  EXPECT_EQ(g_logged.back().m_nId, id);

  // The next 99 events get no stamp; after a pause the 100th does, in
  // front of it.
  g_logged.clear();
  for (int k = 0; k < 99; ++k) ZymLogEvent(id);
  EXPECT_EQ(g_logged.size(), 99u);
  for (const LoggedEvent& e : g_logged) EXPECT_EQ(e.m_nId, id);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ZymLogEvent(id);
  ASSERT_EQ(g_logged.size(), 101u);
  EXPECT_EQ(g_logged[99].m_nId, stampId);
  EXPECT_EQ(g_logged[100].m_nId, id);
  uint32_t stamp = 0;
  std::memcpy(&stamp, g_logged[99].m_data.data(), 4);
  EXPECT_GE(stamp - lastStamp, 3u);
}

// Fills the registry, checks what happens past its limit and exits with 0
// when all is as it should be.
[[noreturn]] void FillRegistryAndExit() {
  static std::vector<std::string> names;
  names.reserve(kZymMaxEvents + 2);
  bool ok = true;
  uint16_t last = 0;
  while (ZymGetEventCount() < kZymMaxEvents) {
    names.push_back("Test.Fill." + std::to_string(names.size()));
    last = ZymRegisterEvent(names.back().c_str());
  }
  ok = ok && last == kZymMaxEvents - 1;
  ok = ok && ZymRegisterEvent("Test.OneTooMany") == kZymEventOverflowId;
  ok = ok && ZymRegisterEvent("Test.AnotherTooMany") == kZymEventOverflowId;
  ok = ok && ZymGetEventCount() == kZymMaxEvents;
  // Names already in the table still find their ids.
  ok = ok && ZymRegisterEvent(names.back().c_str()) == kZymMaxEvents - 1;
  std::exit(ok ? 0 : 1);
}

TEST(ZymEventsDeathTest, RegistryPastItsLimitHandsOutTheOverflowId) {
  // Filling the table is done in a child process so that this process keeps
  // room for its own names.
  EXPECT_EXIT(FillRegistryAndExit(), testing::ExitedWithCode(0), "");
}

}  // namespace
