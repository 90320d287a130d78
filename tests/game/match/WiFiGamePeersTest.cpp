// The peer table of a networked match: following the members present in
// ascending identifier order, the loss of the host, the ninth peer, who
// counts as host, which game slots still have a peer, and the messages
// kept per peer, judged by their recorded sender.
#include <gtest/gtest.h>
#include <vector>

#include "../net/NetTestSupport.h"
#include "match/WiFiGame.h"
#include "net/tMessageInfra.h"

namespace {

using WiFiGame::PeerTable;

class WiFiGamePeersTest : public ::testing::Test {
 protected:
  void SetUp() override { nettest::InstallHooks(net::hDebug::kLevel_Warn); }
  bool Follow(std::vector<uint64_t> ids, uint64_t local) {
    std::vector<char> flags;
    for (uint64_t id : ids) flags.push_back(id == local);
    bool locals[16] = {};
    for (size_t i = 0; i < flags.size(); ++i) locals[i] = flags[i];
    return m_table.Follow(ids.data(), locals, (uint32_t)ids.size(), &m_host);
  }
  std::vector<uint64_t> Ids() const {
    std::vector<uint64_t> ids;
    for (uint32_t i = 0; i < m_table.m_count; ++i) ids.push_back(m_table.m_peers[i].m_id);
    return ids;
  }
  static net::hMessage From(uint64_t sender, uint8_t type = 141) {
    const uint8_t bytes[] = {type};
    net::tMessageInfra* p = net::tMessageInfra::CreateFromBytes(bytes, 1);
    net::hMessage m(p);
    p->SetSender(sender);
    return m;
  }
  PeerTable m_table;
  uint64_t m_host = 0;
};

TEST_F(WiFiGamePeersTest, FollowsTheMembersInAscendingOrder) {
  ASSERT_TRUE(Follow({0x30, 0x10}, 0x30));
  EXPECT_EQ((std::vector<uint64_t>{0x10, 0x30}), Ids());
  EXPECT_EQ(0x30u, m_table.Local()->m_id);
  ASSERT_TRUE(Follow({0x30, 0x10, 0x20, 0x20}, 0x30));
  EXPECT_EQ((std::vector<uint64_t>{0x10, 0x20, 0x30}), Ids());
  m_table.m_peers[0].m_gameSlot = 0;
  m_table.m_peers[2].m_gameSlot = 2;
  // The host leaves: its record goes and no host is known.
  m_host = 0x10;
  ASSERT_TRUE(Follow({0x30, 0x20}, 0x30));
  EXPECT_EQ((std::vector<uint64_t>{0x20, 0x30}), Ids());
  EXPECT_EQ(0u, m_host);
  EXPECT_FALSE(m_table.HasGameSlot(0));
  EXPECT_TRUE(m_table.HasGameSlot(2));
  EXPECT_EQ(2u, m_table.m_peers[1].m_gameSlot);  // moved with its record
}

TEST_F(WiFiGamePeersTest, ANinthPeerCannotJoin) {
  ASSERT_TRUE(Follow({1, 2, 3, 4, 5, 6, 7, 8}, 1));
  EXPECT_FALSE(Follow({1, 2, 3, 4, 5, 6, 7, 8, 9}, 1));
  EXPECT_NE(std::string::npos, nettest::Spooled().find("ninth peer"));
}

TEST_F(WiFiGamePeersTest, WhoCountsAsHost) {
  EXPECT_TRUE(m_table.AmWeHost(0));  // no peers
  ASSERT_TRUE(Follow({0x10, 0x20}, 0x20));
  EXPECT_TRUE(m_table.AmWeHost(0x20));
  EXPECT_FALSE(m_table.AmWeHost(0x10));
  // The host has left: the lowest identifier counts.
  EXPECT_FALSE(m_table.AmWeHost(0x99));
  ASSERT_TRUE(Follow({0x20}, 0x20));
  EXPECT_TRUE(m_table.AmWeHost(0x99));
}

TEST_F(WiFiGamePeersTest, MessagesAreKeptByTheirRecordedSender) {
  ASSERT_TRUE(Follow({0x10, 0x20}, 0x10));
  for (uint32_t i = 0; i < WiFiGame::Peer::kMaxQueued; ++i) ASSERT_TRUE(m_table.Queue(From(0x20)));
  EXPECT_EQ(16u, m_table.m_peers[1].m_queued);
  EXPECT_EQ(0u, m_table.m_peers[0].m_queued);
  // A seventeenth spoils the match; a stranger's message is dropped.
  EXPECT_FALSE(m_table.Queue(From(0x20)));
  EXPECT_TRUE(m_table.Queue(From(0x77)));
  EXPECT_NE(std::string::npos, nettest::Spooled().find("no peer of the match"));
  // Clearing for a new match of the same lobby keeps the peers.
  m_table.m_peers[1].m_gameSlot = 1;
  m_table.Clear(true);
  EXPECT_EQ((std::vector<uint64_t>{0x10, 0x20}), Ids());
  EXPECT_EQ(0u, m_table.m_peers[1].m_queued);
  EXPECT_EQ(1u, m_table.m_peers[1].m_gameSlot);
  m_table.Clear(false);
  EXPECT_EQ(0u, m_table.m_count);
  EXPECT_EQ(0u, m_table.m_peers[1].m_id);
}

// The lead-turn counts used for the source choice are the ones this peer
// saw: every turn's lead records the counter, whatever a summary claims.
TEST_F(WiFiGamePeersTest, LeadTurnsAreThoseSeenHere) {
  ASSERT_TRUE(Follow({0x10, 0x20, 0x30}, 0x10));
  for (uint32_t i = 0; i < 3; ++i) m_table.m_peers[i].m_gameSlot = i;
  m_table.m_peers[0].m_leadTurns = 1;  // the host after the player data
  uint32_t robin = 3;
  EXPECT_EQ(1, m_table.NoteLead(1, ++robin));
  EXPECT_EQ(2, m_table.NoteLead(2, ++robin));
  EXPECT_EQ(-1, m_table.NoteLead(7, ++robin));  // no peer plays slot 7
  EXPECT_EQ(1, m_table.NoteLead(1, ++robin));
  uint32_t counts[PeerTable::kMaxPeers] = {};
  m_table.GetLeadTurns(counts);
  EXPECT_EQ((std::vector<uint32_t>{1, 7, 5}), std::vector<uint32_t>(counts, counts + 3));
  EXPECT_EQ(1, WiFiGame::ChooseSource(counts, 3));
}

}  // namespace
