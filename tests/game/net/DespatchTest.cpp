// The ad-hoc dispatcher: which received datagrams reach a handler, in which
// slot order, and how registrations come and go.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "AdhocTestSupport.h"
#include "net/despatch.h"
#include "net/tPacket.h"

namespace despatchtest {
namespace {

using namespace adhoctest;

std::vector<std::string> g_calls;

void HandlerA(const net::tPacket* pPacket) {
  g_calls.push_back("A" + std::to_string(pPacket->GetType()) + ":" + std::to_string(pPacket->GetSize()));
}
void HandlerB(const net::tPacket* pPacket) {
  g_calls.push_back("B" + std::to_string(pPacket->GetType()) + ":" + std::to_string(pPacket->GetSize()));
}

class DespatchTest : public AdhocFixture {
 protected:
  void SetUp() override {
    AdhocFixture::SetUp();
    g_calls.clear();
  }
};

// A datagram of the given received size whose header claims the length.
Bytes Raw(uint32_t size, uint16_t length, uint8_t type) {
  Bytes d(size, 0);
  if (size >= 2) {
    d[0] = uint8_t(length);
    d[1] = uint8_t(length >> 8);
  }
  if (size >= 3) d[2] = type;
  return d;
}

TEST_F(DespatchTest, OnlyDatagramsWhoseLengthFieldMatchesAndThatHoldAHeaderAndEightBytesAreHandled) {
  net::despatch::Insert(7, &HandlerA);
  struct Case {
    uint32_t m_size;
    uint16_t m_length;
    bool m_handled;
  };
  const Case cases[] = {
      {12, 13, false},     // the length field says more than arrived
      {13, 12, false},     // ... or less
      {11, 11, false},     // too short to be any datagram of the transport
      {12, 12, true},      // the shortest datagram
      {1440, 1440, true},  // the longest
      {300, 44, false},
  };
  for (const Case& c : cases) {
    g_calls.clear();
    Feed(Raw(c.m_size, c.m_length, 7));
    EXPECT_TRUE(net::despatch::Pump());
    EXPECT_EQ(g_calls.size(), c.m_handled ? 1u : 0u) << c.m_size << " bytes, length field " << c.m_length;
    EXPECT_TRUE(m_port.m_inbound.empty());
  }
}

TEST_F(DespatchTest, EveryWaitingDatagramIsHandledByTheHandlersOfItsTypeFromTheHighestSlotDown) {
  net::despatch::Insert(3, &HandlerA);  // slot 3
  net::despatch::Insert(5, &HandlerB);  // slot 2
  Feed(Raw(12, 12, 5));
  Feed(Raw(20, 20, 9));  // nobody's type
  Feed(Raw(16, 16, 3));
  net::despatch::Pump();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"B5:12", "A3:16"}));
}

TEST_F(DespatchTest, RemoveFreesOnlyTheSlotOfThatTypeAndHandler) {
  net::despatch::Insert(3, &HandlerA);
  net::despatch::Insert(1, &HandlerA);
  net::despatch::Remove(3, &HandlerB);  // another handler: the slot stays
  net::despatch::Remove(1, &HandlerA);
  Feed(Raw(12, 12, 3));
  Feed(Raw(12, 12, 1));
  net::despatch::Pump();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A3:12"}));
  // The freed slot takes a new registration; all four slots can be used.
  net::despatch::Insert(1, &HandlerB);
  net::despatch::Insert(0, &HandlerB);
  net::despatch::Insert(2, &HandlerB);
  g_calls.clear();
  for (uint8_t type : {0, 1, 2, 3}) Feed(Raw(12, 12, type));
  net::despatch::Pump();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"B0:12", "B1:12", "B2:12", "A3:12"}));
}

TEST_F(DespatchTest, DoneAndInitLeaveNoHandler) {
  net::despatch::Insert(3, &HandlerA);
  net::despatch::Done();
  Feed(Raw(12, 12, 3));
  net::despatch::Pump();
  net::despatch::Insert(3, &HandlerA);
  net::despatch::Init();
  Feed(Raw(12, 12, 3));
  net::despatch::Pump();
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(DespatchTest, RegisteringATypeTwiceOrAFifthHandlerHalts) {
  // Without a spooler the halt's text goes to the standard error stream.
  net::tDebug::SetSpooler(nullptr);
  net::despatch::Insert(3, &HandlerA);
  EXPECT_DEATH(net::despatch::Insert(3, &HandlerB), "g_despatches");
  net::despatch::Insert(0, &HandlerA);
  net::despatch::Insert(1, &HandlerA);
  net::despatch::Insert(2, &HandlerA);
  EXPECT_DEATH(net::despatch::Insert(4, &HandlerA), "i >= 0");
}

}  // namespace
}  // namespace despatchtest
