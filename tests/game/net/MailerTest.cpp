// Ad-hoc message streams: packing messages into packets, putting received
// packets back into order, confirmations and resends, bringing a newcomer
// in, packet ids that run round, and the packets and messages refused.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "AdhocTestSupport.h"
#include "net/confab.h"
#include "net/hMessage.h"
#include "net/hString.h"
#include "net/mailer.h"

namespace mailertest {
namespace {

using namespace adhoctest;

constexpr uint64_t kAnn = 0xA0A0;
constexpr uint64_t kBob = 0xB0B0;
// This machine hosts on channel 1; Ann joins on channel 2, Bob on 3.
constexpr uint8_t kLocal = 1;
constexpr uint8_t kAnnChannel = 2;
constexpr uint8_t kBobChannel = 3;

// A message as it travels: type byte and one 8-bit value.
Bytes Msg(uint8_t type, uint8_t value) { return Bytes{type, value}; }

// The messages of a data packet, each as its bytes.
std::vector<Bytes> Messages(const Bytes& packet) {
  std::vector<Bytes> found;
  uint32_t offset = 28;
  while (offset + 2 <= packet.size()) {
    const uint16_t size = Read16(packet, offset);
    found.emplace_back(packet.begin() + offset + 2, packet.begin() + offset + 2 + size);
    offset += 2 + size;
  }
  return found;
}

class MailerTest : public AdhocFixture {
 protected:
  // Hosts with room for four, admits Ann, starts the streams and binds them.
  void SetUp() override {
    AdhocFixture::SetUp();
    net::confab::InitH(Text("Hugh"), 4);
    Feed(Req(kLocalNonce, kAnn, "Ann"));
    Frame();
    ASSERT_EQ(net::confab::GetChannel(1), kAnnChannel);
    net::mailer::Init();
    Frame();
    m_port.m_sent.clear();
  }

  void SendMsg(uint8_t type, uint8_t value) {
    net::hMessage m;
    m.Init(type);
    m.Set8(value);
    net::mailer::Send(m);
  }
  // A message of the given total size: type, blob length and filler.
  net::hMessage Sized(uint8_t type, uint32_t size) {
    net::hMessage m;
    m.Init(type);
    std::vector<uint8_t> filler(size - 5, 0x5A);
    m.SetBlob(filler.data(), uint32_t(filler.size()));
    return m;
  }
  // The type and value of every message Recv gives for the range, in order.
  std::vector<Bytes> Drain(uint8_t lo = 0, uint8_t hi = 255) {
    std::vector<Bytes> got;
    for (;;) {
      net::hMessage m = net::mailer::Recv(lo, hi);
      if (!m.IsValid()) break;
      uint8_t value = 0;
      m.Get8(&value);
      got.push_back(Bytes{m.GetType(), value});
    }
    return got;
  }
  // Ann's data packets and confirmations; ackId is the next id Ann expects
  // from this machine (0: none yet).
  Bytes FromAnn(uint16_t id, const std::vector<Bytes>& messages, uint16_t ackId = 0) {
    return Data(kLocalNonce, kAnnChannel, id, {{kLocal, ackId}}, messages);
  }
  // The data packets that carried messages since the test last looked.
  std::vector<Bytes> SentPackets() {
    std::vector<Bytes> packets;
    for (const Bytes& d : m_port.TakeSent(3, 0))
      if (d.size() > 28) packets.push_back(d);
    return packets;
  }
};

TEST_F(MailerTest, PacketsArrivingThreeOneTwoAreDeliveredOneTwoThreeAndALateDuplicateIsDropped) {
  Feed(Sync(kLocalNonce, kAnnChannel, kLocal, 1));
  Feed(FromAnn(3, {Msg(200, 3)}));
  Feed(FromAnn(1, {Msg(200, 1)}));
  Feed(FromAnn(2, {Msg(200, 2)}));
  Frame();
  EXPECT_EQ(Drain(), (std::vector<Bytes>{Msg(200, 1), Msg(200, 2), Msg(200, 3)}));
  Feed(FromAnn(2, {Msg(200, 2)}));
  Frame();
  EXPECT_TRUE(Drain().empty());
  // This machine tells Ann it expects 4 next.
  Run(300);
  const std::vector<Bytes> acks = m_port.Sent(3, 0);
  ASSERT_FALSE(acks.empty());
  EXPECT_EQ(acks.back()[16], kAnnChannel);
  EXPECT_EQ(Read16(acks.back(), 20), 4);
}

TEST_F(MailerTest, PacketsQueuedBeforeTheSyncAreDeliveredByTheSendersNextResend) {
  Feed(FromAnn(1, {Msg(201, 1)}));
  Feed(FromAnn(2, {Msg(201, 2)}));
  Frame();
  Feed(Sync(kLocalNonce, kAnnChannel, kLocal, 1));
  Frame();
  EXPECT_TRUE(Drain().empty());
  Feed(FromAnn(1, {Msg(201, 1)}));  // Ann resends what nobody confirmed
  Frame();
  EXPECT_EQ(Drain(), (std::vector<Bytes>{Msg(201, 1), Msg(201, 2)}));
}

TEST_F(MailerTest, MessagesOfOneTickShareAPacketAndOneThatDoesNotFitOpensTheNext) {
  SendMsg(150, 1);
  SendMsg(151, 2);
  SendMsg(152, 3);
  Run(260);
  std::vector<Bytes> packets = SentPackets();
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(Read16(packets[0], 0), 28 + 3 * 4);
  EXPECT_EQ(Read64(packets[0], 4), kLocalNonce);
  EXPECT_EQ(packets[0][12], kLocal);
  EXPECT_EQ(Read16(packets[0], 14), 1);
  EXPECT_EQ(Messages(packets[0]), (std::vector<Bytes>{Msg(150, 1), Msg(151, 2), Msg(152, 3)}));

  // The largest message fills a packet of its own; the next opens another.
  net::mailer::Send(Sized(160, 1410));
  SendMsg(161, 4);
  Run(600);
  packets = SentPackets();
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(packets[0].size(), 1440u);
  EXPECT_EQ(Read16(packets[0], 14), 2);
  EXPECT_EQ(Read16(packets[1], 14), 3);
  EXPECT_EQ(Messages(packets[1]), (std::vector<Bytes>{Msg(161, 4)}));
}

TEST_F(MailerTest, AMessageTooLongForAPacketOrSentTwiceIsRefused) {
  net::hMessage big = Sized(170, 1411);
  net::mailer::Send(big);
  EXPECT_TRUE(Logged("1411 bytes long"));
  EXPECT_TRUE(big.Get()->IsWritable());
  net::hMessage once;
  once.Init(171);
  net::mailer::Send(once);
  ClearLog();
  net::mailer::Send(once);
  EXPECT_TRUE(Logged("not sent"));
  Run(2000);
  std::vector<Bytes> packets = SentPackets();
  ASSERT_FALSE(packets.empty());
  for (const Bytes& p : packets) EXPECT_EQ(Messages(p), (std::vector<Bytes>{Bytes{171}}));
  EXPECT_EQ(net::mailer::Recv(0, 255).GetType(), 171);
  EXPECT_FALSE(net::mailer::Recv(0, 255).IsValid());
}

TEST_F(MailerTest, ASenderReadsItsOwnMessagesInArrivalOrderAndRecvLeavesOtherTypes) {
  Feed(Sync(kLocalNonce, kAnnChannel, kLocal, 1));
  Frame();
  SendMsg(150, 1);
  Feed(FromAnn(1, {Msg(160, 2), Msg(170, 3)}));
  Frame();
  SendMsg(160, 4);
  EXPECT_EQ(Drain(160, 160), (std::vector<Bytes>{Msg(160, 2), Msg(160, 4)}));
  EXPECT_EQ(Drain(), (std::vector<Bytes>{Msg(150, 1), Msg(170, 3)}));
}

TEST_F(MailerTest, EveryMessageRecordsTheMemberOfItsStreamWhateverItsFieldsSay) {
  Feed(Sync(kLocalNonce, kAnnChannel, kLocal, 1));
  Frame();
  SendMsg(150, 1);
  // Ann's message carries Bob's id as its value: the sender is still Ann.
  Feed(FromAnn(1, {Msg(160, uint8_t(kBob))}));
  Frame();
  net::hMessage own = net::mailer::Recv(150, 150);
  net::hMessage fromAnn = net::mailer::Recv(160, 160);
  ASSERT_TRUE(own.IsValid());
  ASSERT_TRUE(fromAnn.IsValid());
  EXPECT_EQ(fromAnn.GetSender(), kAnn);
  EXPECT_EQ(own.GetSender(), net::confab::GetConnectionId(0));
  EXPECT_NE(own.GetSender(), kAnn);
}

TEST_F(MailerTest, UnconfirmedPacketsAreResentEvery1500MsUntilConfirmed) {
  SendMsg(150, 1);
  Run(260);
  ASSERT_EQ(SentPackets().size(), 1u);
  Run(1400);
  EXPECT_TRUE(SentPackets().empty());
  Run(260);
  ASSERT_EQ(SentPackets().size(), 1u);
  // A bare confirmation (28 bytes) releases it and delivers nothing.
  Feed(Data(kLocalNonce, kAnnChannel, 0, {{kLocal, 2}}, {}));
  Run(3000);
  EXPECT_TRUE(SentPackets().empty());
  EXPECT_EQ(Drain(), (std::vector<Bytes>{Msg(150, 1)}));  // only this machine's own
}

TEST_F(MailerTest, WithNoOtherMemberEveryPacketIsReleasedAtOnce) {
  net::confab::Kick(kAnn);
  Frame();
  SendMsg(150, 1);
  Run(3000);
  EXPECT_FALSE(m_port.Sent(3, 0).empty());  // bare acknowledgements still go
  EXPECT_TRUE(SentPackets().empty());
}

TEST_F(MailerTest, ANewcomerIsSyncedToTheNextIdAndHoldsPacketsBackUntilItConfirms) {
  // Packets 1 to 4 go and Ann confirms them; 5 to 9 go and wait.
  // One tick every 260 ms of 10 ms frames: each Run(260) sends the
  // packet just made.
  for (uint8_t i = 1; i <= 4; ++i) {
    SendMsg(150, i);
    Run(260);
  }
  Feed(FromAnn(1, {}, 5));
  Frame();
  for (uint8_t i = 5; i <= 9; ++i) {
    SendMsg(150, i);
    Run(260);
  }
  // Bob joins: his stream starts at packet 10.
  Feed(Req(kLocalNonce, kBob, "Bob"));
  Frame();
  ASSERT_EQ(net::confab::GetChannel(2), kBobChannel);
  m_port.m_sent.clear();
  Run(1000);
  const std::vector<Bytes> syncs = m_port.Sent(3, 2);
  ASSERT_GE(syncs.size(), 3u);  // one each tick
  for (const Bytes& sync : syncs) {
    EXPECT_EQ(sync[12], kLocal);
    EXPECT_EQ(sync[13], kBobChannel);
    EXPECT_EQ(Read16(sync, 14), 10);
  }
  // Ann confirms everything; Bob's stream still holds the packets back.
  Feed(FromAnn(2, {}, 10));
  Run(2000);
  EXPECT_FALSE(SentPackets().empty());
  // Bob confirms 10: nothing is held and the syncs stop.
  Feed(Data(kLocalNonce, kBobChannel, 0, {{kLocal, 10}}, {}));
  Run(300);
  m_port.m_sent.clear();
  Run(3000);
  EXPECT_TRUE(SentPackets().empty());
  EXPECT_TRUE(m_port.Sent(3, 2).empty());
}

TEST_F(MailerTest, ReceivedPacketIdsRunRoundFrom65535To1) {
  Feed(Sync(kLocalNonce, kAnnChannel, kLocal, 65534));
  Feed(FromAnn(1, {Msg(200, 3)}));
  Feed(FromAnn(65535, {Msg(200, 2)}));
  Feed(FromAnn(65534, {Msg(200, 1)}));
  Frame();
  EXPECT_EQ(Drain(), (std::vector<Bytes>{Msg(200, 1), Msg(200, 2), Msg(200, 3)}));
  Feed(FromAnn(65535, {Msg(200, 9)}));  // delivered already
  Frame();
  EXPECT_TRUE(Drain().empty());
}

TEST_F(MailerTest, SentPacketIdsRunRoundAndConfirmationsAfterTheWrapReleaseThem) {
  // Alone, every packet is released at the next pump, and the next
  // message opens a new one: run the ids up to 65530.
  net::confab::Kick(kAnn);
  Frame();
  net::hMessage m;
  for (int i = 0; i < 65530; ++i) {
    m.Init(150);
    net::mailer::Send(m);
    net::mailer::Recv(0, 255);
    net::mailer::Pump();
  }
  // Bob joins at 65531 and gets 65531 to 65535, then 1: one packet a tick.
  Feed(Req(kLocalNonce, kBob, "Bob"));
  Frame();
  Frame();
  for (int i = 0; i < 6; ++i) {
    net::mailer::Send(Sized(150, 1410));
    net::mailer::Recv(0, 255);
  }
  m_port.m_sent.clear();
  Run(1560);
  const std::vector<Bytes> syncs = m_port.Sent(3, 2);
  ASSERT_FALSE(syncs.empty());
  EXPECT_EQ(Read16(syncs[0], 14), 65531);
  std::vector<Bytes> packets = SentPackets();
  ASSERT_EQ(packets.size(), 6u);
  std::vector<uint16_t> ids;
  for (const Bytes& p : packets) ids.push_back(Read16(p, 14));
  EXPECT_EQ(ids, (std::vector<uint16_t>{65531, 65532, 65533, 65534, 65535, 1}));
  // Bob expects 2 next: everything from 65531 on has reached him.
  Feed(Data(kLocalNonce, kBobChannel, 0, {{kLocal, 2}}, {}));
  Run(300);
  m_port.m_sent.clear();
  Run(3000);
  EXPECT_TRUE(SentPackets().empty());
}

TEST_F(MailerTest, StreamsFollowTheMembership) {
  const uint32_t revision = net::mailer::GetRevision();
  EXPECT_EQ(net::mailer::GetStreamId(0), kLocalId);
  EXPECT_EQ(net::mailer::GetStreamId(1), kAnn);
  EXPECT_STREQ(net::mailer::GetStreamName(1).GetText(), "Ann");
  EXPECT_EQ(net::mailer::GetStreamId(2), 0u);
  EXPECT_FALSE(net::mailer::GetStreamName(2).IsValid());
  EXPECT_EQ(net::mailer::GetStreamId(7), 0u);
  net::confab::Kick(kAnn);
  Frame();
  EXPECT_EQ(net::mailer::GetRevision(), revision + 1);
  EXPECT_EQ(net::mailer::GetStreamId(1), 0u);
}

TEST_F(MailerTest, DataFromOutsideTheStreamsIsDroppedAndSplittingStopsAtThePacketsEnd) {
  Feed(Sync(kLocalNonce, kAnnChannel, kLocal, 1));
  Frame();
  Bytes overrun = FromAnn(2, {Msg(210, 1), Msg(211, 2)});
  overrun[28 + 4] = 9;  // the second message claims more bytes than follow
  struct Case {
    Bytes m_datagram;
    std::vector<Bytes> m_delivered;
  };
  const Case cases[] = {
      {Data(kLocalNonce ^ 1, kAnnChannel, 1, {}, {Msg(200, 1)}), {}},    // another session
      {Data(kLocalNonce, kLocal, 1, {}, {Msg(200, 1)}), {}},             // this machine's channel
      {Data(kLocalNonce, kBobChannel, 1, {}, {Msg(200, 1)}), {}},        // no member's channel
      {FromAnn(1, {Msg(100, 1), Bytes{}, Msg(200, 1)}), {Msg(200, 1)}},  // only the game's types
      {overrun, {Msg(210, 1)}},
      {Datagram(27, 3, 0).Put64(4, kLocalNonce).Put8(12, kAnnChannel).Put16(14, 3).Get(), {}},  // short
      {FromAnn(3, {Msg(212, 3)}), {Msg(212, 3)}},
  };
  for (const Case& c : cases) {
    Feed(c.m_datagram);
    Frame();
    EXPECT_EQ(Drain(), c.m_delivered);
  }
}

TEST_F(MailerTest, AConfirmationOfAPacketNotYetMadeIsIgnored) {
  SendMsg(150, 1);
  Run(260);
  ASSERT_EQ(SentPackets().size(), 1u);
  Feed(Data(kLocalNonce, kAnnChannel, 0, {{kLocal, 100}}, {}));
  Run(1600);
  EXPECT_EQ(SentPackets().size(), 1u);  // packet 1 is still resent
}

}  // namespace
}  // namespace mailertest
