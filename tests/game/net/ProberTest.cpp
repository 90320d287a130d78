// Game discovery: a searcher's probes and its table of games, a host's
// answers and stop announcements, and the datagrams the table refuses.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "AdhocTestSupport.h"
#include "net/hString.h"
#include "net/prober.h"

namespace probertest {
namespace {

using namespace adhoctest;

Bytes Probe() { return Datagram(12, 0, 0).Get(); }
Bytes Advert(uint64_t nonce, const std::string& name) {
  return Datagram(76, 0, 1).Put64(4, nonce).PutText(12, name).Get();
}
Bytes StopAnnouncement(uint64_t nonce) { return Datagram(12, 0, 2).Put64(4, nonce).Get(); }

class ProberTest : public AdhocFixture {
 protected:
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < net::prober::GetGameCount(); ++i) names.push_back(net::prober::GetGameName(i).GetText());
    return names;
  }
};

TEST_F(ProberTest, ASearcherThatHearsNoHostProbesEverySecond) {
  net::prober::Init();
  Run(3500);
  const std::vector<Bytes> probes = m_port.Sent(0, 0);
  ASSERT_EQ(probes.size(), 4u);  // 10, 1020, 2030 and 3040 ms in
  EXPECT_EQ(probes[0], Bytes({12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(m_port.m_sent.size(), 4u);
  EXPECT_EQ(net::prober::GetGameCount(), 0);
  EXPECT_EQ(net::prober::GetRevision(), 0u);
}

TEST_F(ProberTest, AHostAnswersABurstOfProbesOnceHalfASecondAfterTheFirst) {
  net::prober::Init(Text("Sunday Foursome"));
  Run(200);
  EXPECT_TRUE(m_port.m_sent.empty());  // a host speaks only when asked
  Feed(Probe());
  Run(100);  // the probe is heard 210 ms in
  Feed(Probe());
  Run(1000);
  const std::vector<Bytes> adverts = m_port.TakeSent(0, 1);
  ASSERT_EQ(adverts.size(), 1u);
  EXPECT_EQ(adverts[0].size(), 76u);
  EXPECT_EQ(Read64(adverts[0], 4), kLocalNonce);
  EXPECT_EQ(ReadText(adverts[0], 12, 64), "Sunday Foursome");
  EXPECT_EQ(adverts[0][75], 0);

  // After Stop the host answers with stop announcements.
  net::prober::Stop();
  Feed(Probe());
  Run(1000);
  EXPECT_TRUE(m_port.Sent(0, 1).empty());
  const std::vector<Bytes> stops = m_port.Sent(0, 2);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].size(), 12u);
  EXPECT_EQ(Read64(stops[0], 4), kLocalNonce);
}

TEST_F(ProberTest, AGameStaysWhileItAdvertisesAndGoesThreeSecondsAfterItsLast) {
  net::prober::Init();
  Frame();
  Feed(Advert(0xA1, "Links"));
  Frame();  // heard at 0 ms: kept until 3000
  ASSERT_EQ(Names(), (std::vector<std::string>{"Links"}));
  EXPECT_EQ(net::prober::GetGameNonce(0), 0xA1u);
  EXPECT_EQ(net::prober::GetRevision(), 1u);
  for (int i = 0; i < 3; ++i) {
    Run(1000);
    Feed(Advert(0xA1, "Renamed"));  // the stored name is kept
    Frame();
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"Links"}));
  EXPECT_EQ(net::prober::GetRevision(), 1u);
  // The last advertisement came 3000 ms in: the game is dropped by the
  // first pump after 6000.
  Advance(3000);
  Frame();
  EXPECT_EQ(net::prober::GetGameCount(), 1);
  Advance(1);
  Frame();
  EXPECT_EQ(net::prober::GetGameCount(), 0);
  EXPECT_EQ(net::prober::GetRevision(), 2u);
}

TEST_F(ProberTest, TheTableHoldsEightGamesAndAStopAnnouncementRemovesAGameAtOnce) {
  net::prober::Init();
  for (uint64_t g = 1; g <= 9; ++g) Feed(Advert(g, "game" + std::to_string(g)));
  Frame();
  ASSERT_EQ(net::prober::GetGameCount(), 8);
  EXPECT_EQ(net::prober::GetRevision(), 8u);
  // The stopped game's place takes the last entry.
  Feed(StopAnnouncement(2));
  Feed(StopAnnouncement(0x999));  // unknown: nothing changes
  Frame();
  EXPECT_EQ(Names(), (std::vector<std::string>{"game1", "game8", "game3", "game4", "game5", "game6", "game7"}));
  EXPECT_EQ(net::prober::GetRevision(), 9u);
  // Room again: the ninth game is taken when it advertises next.
  Feed(Advert(9, "game9"));
  Frame();
  EXPECT_EQ(net::prober::GetGameCount(), 8);
  EXPECT_EQ(net::prober::GetGameNonce(7), 9u);
}

TEST_F(ProberTest, MalformedDiscoveryDatagramsAreDropped) {
  net::prober::Init();
  Bytes unterminated = Advert(0xB1, "x");
  for (size_t i = 12; i < 76; ++i) unterminated[i] = 'x';
  const Bytes cases[] = {
      unterminated,
      Datagram(75, 0, 1).Put64(4, 0xB2).PutText(12, "short").Get(),
      Datagram(77, 0, 1).Put64(4, 0xB3).PutText(12, "long").Get(),
      Datagram(76, 0, 5).Put64(4, 0xB4).PutText(12, "unknown kind").Get(),
  };
  for (const Bytes& d : cases) Feed(d);
  Frame();
  EXPECT_EQ(net::prober::GetGameCount(), 0);
  // A stop announcement of the wrong length removes nothing.
  Feed(Advert(0xB5, "kept"));
  Feed(Datagram(13, 0, 2).Put64(4, 0xB5).Get());
  Frame();
  EXPECT_EQ(Names(), (std::vector<std::string>{"kept"}));
}

TEST_F(ProberTest, DoneKeepsTheCountButReleasesTheNames) {
  net::prober::Init();
  Feed(Advert(0xC1, "Dunes"));
  Frame();
  net::prober::Done();
  Feed(Advert(0xC2, "Heath"));  // no longer heard
  Frame();
  EXPECT_EQ(net::prober::GetGameCount(), 1);
  EXPECT_STREQ(net::prober::GetGameName(0).GetText(), "");
  net::prober::Init();
  EXPECT_EQ(net::prober::GetGameCount(), 0);
}

}  // namespace
}  // namespace probertest
