// Peer-to-peer packets through the hub: a first packet without a session
// raises 1202 and waits until accepted, then arrives whole and the session
// is active on both sides; packets stay in order per pair; a sender's own
// earlier packet opens the way back; undelivered bytes per receiver are
// capped; closing a session drops what waits; an accept of a user that
// has asked for nothing opens no session.
#include <gtest/gtest.h>
#include <numeric>
#include <random>

#include "SteamTestSupport.h"

using namespace steamtest;

namespace {

class SteamRelayTest : public ::testing::Test, public HubFixture {
 protected:
  void SetUp() override {
    a = Client(*hub, "alice");
    b = Client(*hub, "bob");
    ASSERT_TRUE(a && b);
  }
  std::vector<uint8_t> Read(SteamContext& c, uint64_t* pFrom) {
    uint32_t size = 0;
    if (!c.IsP2PPacketAvailable(&size, 0)) return {};
    std::vector<uint8_t> out(size);
    uint32_t got = 0;
    EXPECT_TRUE(c.ReadP2PPacket(out.data(), size, &got, pFrom, 0));
    out.resize(got);
    return out;
  }
  std::unique_ptr<SteamContext> a, b;
};

std::vector<uint8_t> Bytes(size_t n, uint32_t seed) {
  std::vector<uint8_t> v(n);
  std::mt19937 rng(seed);
  for (uint8_t& x : v) x = (uint8_t)rng();
  return v;
}

}  // namespace

TEST_F(SteamRelayTest, AFirstPacketWaitsForTheAcceptThenArrivesWhole) {
  Recorder bHeard(*b, {P2PSessionRequest_t::k_iCallback});
  const std::vector<uint8_t> packet = Bytes(6144, 1);
  ASSERT_TRUE(
      a->SendP2PPacket(b->GetSteamID(), packet.data(), (uint32_t)packet.size(), k_EP2PSendReliableWithBuffering, 0));
  ASSERT_TRUE(PumpUntil({b.get()}, [&] { return !bHeard.Ids().empty(); }));
  EXPECT_EQ(bHeard.All<P2PSessionRequest_t>()[0].m_steamIDRemote, a->GetSteamID());
  Pump({a.get(), b.get()});
  uint32_t size = 0;
  EXPECT_FALSE(b->IsP2PPacketAvailable(&size, 0));  // undelivered until accepted
  P2PSessionState_t state;
  EXPECT_FALSE(b->GetP2PSessionState(a->GetSteamID(), &state) && state.m_bConnectionActive);

  ASSERT_TRUE(b->AcceptP2PSessionWithUser(a->GetSteamID()));
  ASSERT_TRUE(PumpUntil({b.get()}, [&] { return b->IsP2PPacketAvailable(&size, 0); }));
  uint64_t from = 0;
  EXPECT_EQ(Read(*b, &from), packet);
  EXPECT_EQ(from, a->GetSteamID());
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] {
    P2PSessionState_t sa, sb;
    return a->GetP2PSessionState(b->GetSteamID(), &sa) && sa.m_bConnectionActive &&
           b->GetP2PSessionState(a->GetSteamID(), &sb) && sb.m_bConnectionActive;
  }));
  EXPECT_EQ(bHeard.All<P2PSessionRequest_t>().size(), 1u);  // one request, however many packets
}

TEST_F(SteamRelayTest, PacketsStayInOrderPerPairAndChannel) {
  b->AcceptP2PSessionWithUser(a->GetSteamID());
  std::vector<std::vector<uint8_t>> sent;
  for (uint32_t i = 0; i < 200; ++i) {
    sent.push_back(Bytes(1 + (i * 37) % 3000, i));
    ASSERT_TRUE(
        a->SendP2PPacket(b->GetSteamID(), sent.back().data(), (uint32_t)sent.back().size(), k_EP2PSendReliable, 0));
  }
  const std::vector<uint8_t> side = Bytes(10, 99);
  ASSERT_TRUE(a->SendP2PPacket(b->GetSteamID(), side.data(), (uint32_t)side.size(), k_EP2PSendReliable, 1));
  std::vector<std::vector<uint8_t>> got;
  ASSERT_TRUE(PumpUntil({b.get()}, [&] {
    uint64_t from;
    for (std::vector<uint8_t> p = Read(*b, &from); !p.empty(); p = Read(*b, &from)) got.push_back(p);
    return got.size() == sent.size();
  }));
  EXPECT_EQ(got, sent);
  uint32_t size = 0;
  ASSERT_TRUE(b->IsP2PPacketAvailable(&size, 1));
  EXPECT_EQ(size, side.size());
}

TEST_F(SteamRelayTest, ASendersOwnPacketOpensTheWayBack) {
  // B sends first (its packet waits at A); A's reply needs no accept by B.
  Recorder aHeard(*a, {P2PSessionRequest_t::k_iCallback});
  Recorder bHeard(*b, {P2PSessionRequest_t::k_iCallback});
  const uint8_t hello[4] = {'F', 'P', 'Z', 'S'};
  ASSERT_TRUE(b->SendP2PPacket(a->GetSteamID(), hello, 4, k_EP2PSendReliable, 0));
  ASSERT_TRUE(a->SendP2PPacket(b->GetSteamID(), hello, 4, k_EP2PSendReliable, 0));
  uint32_t size = 0;
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] {
    uint32_t s2 = 0;
    return a->IsP2PPacketAvailable(&size, 0) && b->IsP2PPacketAvailable(&s2, 0);
  }));
  EXPECT_EQ(aHeard.All<P2PSessionRequest_t>().size(), 1u);
  EXPECT_TRUE(bHeard.All<P2PSessionRequest_t>().empty());
}

TEST_F(SteamRelayTest, UndeliveredBytesPerReceiverAreCapped) {
  const std::vector<uint8_t> mib(SteamLimits::kMaxPacket, 7);
  EXPECT_FALSE(a->SendP2PPacket(b->GetSteamID(), mib.data(), SteamLimits::kMaxPacket + 1, k_EP2PSendReliable, 0));
  for (int i = 0; i < 18; ++i)
    ASSERT_TRUE(a->SendP2PPacket(b->GetSteamID(), mib.data(), (uint32_t)mib.size(), k_EP2PSendReliable, 0));
  Pump({b.get()});
  b->AcceptP2PSessionWithUser(a->GetSteamID());
  int n = 0;
  ASSERT_TRUE(PumpUntil({b.get()}, [&] {
    uint64_t from;
    while (!Read(*b, &from).empty()) ++n;
    return n >= 16;
  }));
  Pump({a.get(), b.get()});
  uint32_t size;
  EXPECT_FALSE(b->IsP2PPacketAvailable(&size, 0));
  EXPECT_EQ(n, 16);  // 16 MiB waited; the rest was dropped
  // With the session up, packets no longer wait and the cap does not apply.
  for (int i = 0; i < 18; ++i)
    ASSERT_TRUE(a->SendP2PPacket(b->GetSteamID(), mib.data(), (uint32_t)mib.size(), k_EP2PSendReliable, 0));
  n = 0;
  EXPECT_TRUE(PumpUntil({b.get()}, [&] {
    uint64_t from;
    while (!Read(*b, &from).empty()) ++n;
    return n == 18;
  }));
}

TEST_F(SteamRelayTest, ClosingASessionEndsItOnBothSides) {
  b->AcceptP2PSessionWithUser(a->GetSteamID());
  const uint8_t first = 0;
  ASSERT_TRUE(a->SendP2PPacket(b->GetSteamID(), &first, 1, k_EP2PSendReliable, 0));
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] {
    P2PSessionState_t s;
    return a->GetP2PSessionState(b->GetSteamID(), &s) && s.m_bConnectionActive;
  }));
  b->CloseP2PSessionWithUser(a->GetSteamID());
  ASSERT_TRUE(PumpUntil({a.get()}, [&] {
    P2PSessionState_t s;
    return a->GetP2PSessionState(b->GetSteamID(), &s) && !s.m_bConnectionActive;
  }));
  Recorder bHeard(*b, {P2PSessionRequest_t::k_iCallback});
  const uint8_t x = 1;
  a->SendP2PPacket(b->GetSteamID(), &x, 1, k_EP2PSendReliable, 0);
  EXPECT_TRUE(PumpUntil({b.get()}, [&] { return !bHeard.Ids().empty(); }));
}

TEST_F(SteamRelayTest, ReadingIntoASmallBufferCutsAndConsumes) {
  b->AcceptP2PSessionWithUser(a->GetSteamID());
  const std::vector<uint8_t> packet = Bytes(20, 5);
  a->SendP2PPacket(b->GetSteamID(), packet.data(), 20, k_EP2PSendReliable, 0);
  uint32_t size = 0;
  ASSERT_TRUE(PumpUntil({b.get()}, [&] { return b->IsP2PPacketAvailable(&size, 0); }));
  EXPECT_EQ(size, 20u);
  uint8_t small[10];
  uint32_t got = 0;
  uint64_t from = 0;
  ASSERT_TRUE(b->ReadP2PPacket(small, sizeof small, &got, &from, 0));
  EXPECT_EQ(got, 10u);
  EXPECT_TRUE(std::equal(small, small + 10, packet.begin()));
  EXPECT_FALSE(b->IsP2PPacketAvailable(&size, 0));
}

TEST_F(SteamRelayTest, AnAcceptNobodyAskedForOpensNoSession) {
  // Carol is in no game with Alice, who has sent her nothing; Carol's
  // accept of Alice must not open a session Alice never asked for.
  auto c = Client(*hub, "carol");
  ASSERT_TRUE(c);
  Recorder aHeard(*a, {P2PSessionRequest_t::k_iCallback});
  ASSERT_TRUE(c->AcceptP2PSessionWithUser(a->GetSteamID()));
  // A packet Carol sends Bob after the accept: once it is through, the hub
  // has handled the accept (one connection's messages stay in order).
  b->AcceptP2PSessionWithUser(c->GetSteamID());
  const uint8_t x = 3;
  ASSERT_TRUE(c->SendP2PPacket(b->GetSteamID(), &x, 1, k_EP2PSendReliable, 0));
  uint32_t size = 0;
  ASSERT_TRUE(PumpUntil({b.get()}, [&] { return b->IsP2PPacketAvailable(&size, 0); }));
  Pump({a.get(), c.get()});
  P2PSessionState_t s;
  EXPECT_FALSE(a->GetP2PSessionState(c->GetSteamID(), &s) && s.m_bConnectionActive);
  EXPECT_FALSE(c->GetP2PSessionState(a->GetSteamID(), &s) && s.m_bConnectionActive);
  EXPECT_TRUE(aHeard.Ids().empty());
  EXPECT_FALSE(a->IsP2PPacketAvailable(&size, 0));
  // Alice's own packet is the request: it opens the session Carol has
  // accepted ahead, and arrives.
  ASSERT_TRUE(a->SendP2PPacket(c->GetSteamID(), &x, 1, k_EP2PSendReliable, 0));
  ASSERT_TRUE(PumpUntil({c.get()}, [&] { return c->IsP2PPacketAvailable(&size, 0); }));
  EXPECT_TRUE(PumpUntil({a.get(), c.get()}, [&] {
    P2PSessionState_t sa, sc;
    return a->GetP2PSessionState(c->GetSteamID(), &sa) && sa.m_bConnectionActive &&
           c->GetP2PSessionState(a->GetSteamID(), &sc) && sc.m_bConnectionActive;
  }));
}
