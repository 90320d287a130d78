// Ad-hoc membership: admitting joiners on the host, joining from the other
// side, heartbeats and time-outs, leaving and kicks, and the datagrams the
// module refuses.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "AdhocTestSupport.h"
#include "net/confab.h"
#include "net/hString.h"

namespace confabtest {
namespace {

using namespace adhoctest;

constexpr uint64_t kAnn = 0xA0A0;
constexpr uint64_t kBob = 0xB0B0;
constexpr uint64_t kCid = 0xC0C0;
constexpr uint64_t kHostNonce = 0x5555666677778888ull;
constexpr uint64_t kHostId = ~kHostNonce;

struct Roster {
  uint32_t m_revision;
  std::vector<RosterEntry> m_entries;  // the used entries, in order
};

Roster ReadAck(const Bytes& ack) {
  Roster r{Read32(ack, 12), {}};
  for (uint32_t i = 0; i < 4; ++i)
    if (Read64(ack, 16 + 8 * i))
      r.m_entries.push_back({Read64(ack, 16 + 8 * i), ReadText(ack, 48 + 64 * i, 64), ack[304 + i]});
  return r;
}

class ConfabTest : public AdhocFixture {
 protected:
  // Hosts with the limit and runs one frame.
  void Host(int limit) {
    net::confab::InitH(Text("Hugh"), limit);
    Frame();
  }
  // A member's heartbeat to this host.
  void Heartbeat(uint64_t id, uint32_t revision, uint64_t nonce = kLocalNonce) {
    Feed(Syn(nonce, revision, {id, kLocalId}));
  }
  // The last roster this machine sent since the test last looked.
  Roster LastAck() {
    std::vector<Bytes> acks = m_port.TakeSent(1, 2);
    EXPECT_FALSE(acks.empty());
    return acks.empty() ? Roster{} : ReadAck(acks.back());
  }
  std::vector<uint64_t> Ids() const {
    std::vector<uint64_t> ids;
    for (int i = 0; i < net::confab::kConnect_Limit; ++i) ids.push_back(net::confab::GetConnectionId(i));
    return ids;
  }
  // Joins the host and takes the roster that admits this machine on
  // channel 2.
  void JoinAsSecond() {
    net::confab::InitJ(Text("Joe"), kHostNonce);
    Frame();
    Feed(Ack(kHostNonce, 1, {{kHostId, "Hugh", 1}, {kLocalId, "Joe", 2}}));
    Frame();
  }
};

TEST_F(ConfabTest, AHostWithLimitTwoAdmitsOneJoinerAndAnswersTheNextTooManyConnections) {
  Host(2);
  EXPECT_TRUE(net::confab::IsBusy());
  EXPECT_TRUE(net::confab::IsLocal());
  EXPECT_EQ(net::confab::GetNonce(), kLocalNonce);
  EXPECT_EQ(net::confab::GetChannel(0), 1);
  Feed(Req(kLocalNonce, kAnn, "Ann"));
  Run(1100);
  EXPECT_TRUE(Logged("added new connection Ann on channel 2"));
  EXPECT_EQ(Ids(), (std::vector<uint64_t>{kLocalId, kAnn, 0, 0}));
  EXPECT_EQ(net::confab::GetChannel(1), 2);
  EXPECT_STREQ(net::confab::GetConnectionName(1).GetText(), "Ann");
  Roster r = LastAck();
  EXPECT_EQ(r.m_revision, 1u);
  ASSERT_EQ(r.m_entries.size(), 2u);
  EXPECT_EQ(r.m_entries[0].m_id, kLocalId);
  EXPECT_EQ(r.m_entries[0].m_name, "Hugh");
  EXPECT_EQ(r.m_entries[0].m_channel, 1);
  EXPECT_EQ(r.m_entries[1].m_id, kAnn);
  EXPECT_EQ(r.m_entries[1].m_name, "Ann");
  EXPECT_EQ(r.m_entries[1].m_channel, 2);

  Feed(Req(kLocalNonce, kBob, "Bob"));
  Run(1100);
  EXPECT_TRUE(Logged("too many connections\n"));
  EXPECT_EQ(Ids(), (std::vector<uint64_t>{kLocalId, kAnn, 0, 0}));
  r = LastAck();  // the host keeps acking the roster without Bob
  ASSERT_EQ(r.m_entries.size(), 2u);
  EXPECT_EQ(r.m_entries[1].m_id, kAnn);
}

TEST_F(ConfabTest, TheHostRepeatsTheRosterUntilEveryMemberReportsItsRevisionAndPlaysOnceClosed) {
  Host(4);
  Feed(Req(kLocalNonce, kAnn, "Ann"));
  Run(2500);
  EXPECT_GE(m_port.TakeSent(1, 2).size(), 2u);  // Ann has not reported revision 1 yet
  Heartbeat(kAnn, 1);
  Run(2500);
  EXPECT_EQ(m_port.TakeSent(1, 2).size(), 1u);  // one final ack, then none
  Run(2500);
  EXPECT_TRUE(m_port.Sent(1, 2).empty());
  EXPECT_TRUE(net::confab::IsBusy());  // still open
  net::confab::Play();
  Frame();
  EXPECT_FALSE(net::confab::IsBusy());
  EXPECT_TRUE(Logged("all clients are now in synch"));
  // A closed game admits nobody.
  Feed(Req(kLocalNonce, kBob, "Bob"));
  Frame();
  EXPECT_TRUE(Logged("not hosting or not open"));
  EXPECT_EQ(net::confab::GetConnectionId(2), 0u);
}

TEST_F(ConfabTest, AHostThatPlaysWithNoJoinersSettlesAtItsNextPump) {
  Host(3);
  net::confab::Play();
  Frame();
  EXPECT_FALSE(net::confab::IsBusy());
  EXPECT_FALSE(net::confab::IsDead());
}

TEST_F(ConfabTest, EveryMemberSendsAHeartbeatEverySecond) {
  Host(4);
  Feed(Req(kLocalNonce, kAnn, "Ann"));
  m_port.m_sent.clear();
  Run(3100);
  const std::vector<Bytes> syns = m_port.Sent(1, 0);
  ASSERT_EQ(syns.size(), 3u);
  EXPECT_EQ(Read64(syns[0], 4), kLocalNonce);
  EXPECT_EQ(Read32(syns[0], 12), 1u);  // record 0's revision
  EXPECT_EQ(Read64(syns[0], 16), kLocalId);
  EXPECT_EQ(Read64(syns[0], 24), kAnn);
}

TEST_F(ConfabTest, ChannelsAreNeverZeroNorRepeatedAndRoundFrom255) {
  Host(2);
  std::vector<int> channels;
  for (uint64_t k = 1; k <= 256; ++k) {
    Feed(Req(kLocalNonce, 0x1000 + k, "guest"));
    Frame();
    channels.push_back(net::confab::GetChannel(1));
    net::confab::Kick(0x1000 + k);
  }
  for (size_t i = 0; i < 254; ++i) EXPECT_EQ(channels[i], int(i) + 2);
  // After 255 comes 1, which the host uses: 2 is next.
  EXPECT_EQ(channels[254], 2);
  EXPECT_EQ(channels[255], 3);
}

TEST_F(ConfabTest, AKickedConnectionIsRefusedUntil32LaterKicksPushItOut) {
  Host(4);
  Feed(Req(kLocalNonce, kAnn, "Ann"));
  Frame();
  net::confab::Kick(kAnn);
  EXPECT_EQ(Ids(), (std::vector<uint64_t>{kLocalId, 0, 0, 0}));
  for (int i = 0; i < 31; ++i) net::confab::Kick(0x7000 + i);
  Feed(Req(kLocalNonce, kAnn, "Ann"));
  Frame();
  EXPECT_EQ(net::confab::GetConnectionId(1), 0u);
  net::confab::Kick(0x8000);
  Feed(Req(kLocalNonce, kAnn, "Ann"));
  Frame();
  EXPECT_EQ(net::confab::GetConnectionId(1), kAnn);
  // Leaving (rst) kicks as well.
  Feed(Rst(kLocalNonce, kAnn));
  Feed(Req(kLocalNonce, kAnn, "Ann"));
  Frame();
  EXPECT_EQ(net::confab::GetConnectionId(1), 0u);
}

TEST_F(ConfabTest, MembersNotHeardForTwentySecondsOrThatLostUsAreRemoved) {
  Host(4);
  Feed(Req(kLocalNonce, kAnn, "Ann"));
  Feed(Req(kLocalNonce, kBob, "Bob"));
  Frame();
  Heartbeat(kBob, 0);
  Frame();
  // Bob's list no longer holds this machine: Bob has dropped us.
  Feed(Syn(kLocalNonce, 0, {kBob}));
  Frame();
  EXPECT_TRUE(Logged("Bob has lost contact with us"));
  EXPECT_EQ(Ids(), (std::vector<uint64_t>{kLocalId, kAnn, 0, 0}));
  // Ann keeps quiet.
  Run(19990);
  EXPECT_EQ(net::confab::GetConnectionId(1), kAnn);
  Run(30);
  EXPECT_EQ(net::confab::GetConnectionId(1), 0u);
  EXPECT_TRUE(Logged("removed Ann"));
  EXPECT_FALSE(net::confab::IsDead());  // the open game goes on
}

TEST_F(ConfabTest, AJoinerAsksEverySecondUntilARosterListsItAndSettlesWhenRevisionsAgree) {
  net::confab::InitJ(Text("Joe"), kHostNonce);
  EXPECT_FALSE(net::confab::IsLocal());
  Frame();
  std::vector<Bytes> reqs = m_port.TakeSent(1, 1);
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(Read64(reqs[0], 4), kHostNonce);
  EXPECT_EQ(Read64(reqs[0], 12), kLocalId);
  EXPECT_EQ(ReadText(reqs[0], 20, 64), "Joe");
  // A roster that does not list this machine yet changes nothing.
  Feed(Ack(kHostNonce, 1, {{kHostId, "Hugh", 1}}));
  Run(2000);
  EXPECT_TRUE(Logged("local connection not in list"));
  EXPECT_EQ(m_port.Sent(1, 1).size(), 2u);
  EXPECT_EQ(net::confab::GetChannel(0), 0);

  Feed(Ack(kHostNonce, 3, {{kHostId, "Hugh", 1}, {kLocalId, "Joe", 2}}));
  Frame();
  EXPECT_TRUE(Logged("local connection has joined the confab"));
  EXPECT_EQ(net::confab::GetChannel(0), 2);
  EXPECT_EQ(net::confab::GetConnectionId(1), kHostId);
  EXPECT_EQ(net::confab::GetChannel(1), 1);
  EXPECT_TRUE(net::confab::IsBusy());  // the host has not reported revision 3
  m_port.m_sent.clear();
  Run(2000);
  EXPECT_TRUE(m_port.Sent(1, 1).empty());  // no more requests
  Feed(Syn(kHostNonce, 3, {kHostId, kLocalId}));
  Frame();
  EXPECT_TRUE(Logged("first contact from Hugh"));
  Frame();
  EXPECT_FALSE(net::confab::IsBusy());
  EXPECT_TRUE(Logged("now in synch"));

  // A roster without this machine, once it has a channel, ends membership.
  Feed(Ack(kHostNonce, 4, {{kHostId, "Hugh", 1}}));
  Frame();
  EXPECT_TRUE(net::confab::IsDead());
}

TEST_F(ConfabTest, AJoinerWithoutAnAnswerGivesUpAfterTwentySeconds) {
  net::confab::InitJ(Text("Joe"), kHostNonce);
  // Another member leaving meanwhile is no reason to give up.
  Feed(Rst(kHostNonce, kCid));
  Run(19000);
  EXPECT_TRUE(net::confab::IsBusy());
  EXPECT_FALSE(net::confab::IsDead());
  Run(1100);
  EXPECT_FALSE(net::confab::IsBusy());
  EXPECT_TRUE(net::confab::IsDead());
}

TEST_F(ConfabTest, AJoinerThatLeavesSendsRstUntilTheHostDropsIt) {
  JoinAsSecond();
  m_port.m_sent.clear();
  net::confab::Kick(kHostId);
  EXPECT_TRUE(net::confab::IsBusy());
  Run(2000);
  const std::vector<Bytes> rsts = m_port.Sent(1, 3);
  ASSERT_EQ(rsts.size(), 2u);
  EXPECT_EQ(Read64(rsts[0], 12), kLocalId);
  Feed(Ack(kHostNonce, 2, {{kHostId, "Hugh", 1}}));
  Frame();
  EXPECT_TRUE(net::confab::IsDead());
}

TEST_F(ConfabTest, RostersComeOnlyFromTheHost) {
  JoinAsSecond();
  // A roster that names another first is not the host's.
  Feed(Ack(kHostNonce, 9, {{kCid, "Cid", 1}, {kLocalId, "Joe", 7}}));
  Frame();
  EXPECT_EQ(net::confab::GetChannel(0), 2);
  EXPECT_EQ(Ids(), (std::vector<uint64_t>{kLocalId, kHostId, 0, 0}));
  // The host's roster with a newcomer is taken.
  Feed(Ack(kHostNonce, 2, {{kHostId, "Hugh", 1}, {kLocalId, "Joe", 2}, {kCid, "Cid", 3}}));
  Frame();
  EXPECT_EQ(Ids(), (std::vector<uint64_t>{kLocalId, kHostId, kCid, 0}));
  EXPECT_EQ(net::confab::GetChannel(2), 3);
  EXPECT_STREQ(net::confab::GetConnectionName(2).GetText(), "Cid");
}

TEST_F(ConfabTest, AHostTakesNoRosterAndNoConnectionIdZero) {
  Host(4);
  Feed(Ack(kLocalNonce, 5, {{kAnn, "Ann", 1}, {kLocalId, "Hugh", 2}}));
  Feed(Req(kLocalNonce, 0, "nobody"));
  Frame();
  EXPECT_EQ(Ids(), (std::vector<uint64_t>{kLocalId, 0, 0, 0}));
  EXPECT_EQ(net::confab::GetChannel(0), 1);
}

TEST_F(ConfabTest, MalformedMembershipDatagramsAreDropped) {
  Host(4);
  Bytes unterminated = Req(kLocalNonce, kBob, "Bob");
  for (size_t i = 20; i < 84; ++i) unterminated[i] = 'b';
  struct Case {
    Bytes m_datagram;
    const char* m_log;
  };
  const Case cases[] = {
      {Req(kLocalNonce ^ 1, kAnn, "Ann"), "invalid nonce (0x1122334455667789)"},
      {Datagram(85, 1, 1).Put64(4, kLocalNonce).Put64(12, kAnn).Get(), "invalid packet size"},
      {unterminated, "malformed name"},
  };
  for (const Case& c : cases) {
    ClearLog();
    Feed(c.m_datagram);
    Frame();
    EXPECT_TRUE(Logged(c.m_log)) << c.m_log;
    EXPECT_EQ(Ids(), (std::vector<uint64_t>{kLocalId, 0, 0, 0})) << c.m_log;
  }
}

}  // namespace
}  // namespace confabtest
