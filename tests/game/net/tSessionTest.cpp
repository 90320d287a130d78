// The session over a scripted lobby: players follow the lobby's members in
// identifier order, the host's clan rule refuses newcomers, sent messages
// loop back to the local player and go to every other one, and received
// packets become messages that record the member they were read from,
// with the types nothing takes, oversized packets and floods dropped.
#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "ScriptedLobby.h"
#include "XBase/ZymClock.h"
#include "net/hMessage.h"
#include "net/hPlayer.h"
#include "net/hSession.h"
#include "net/net.h"
#include "net/tDataDesc.h"
#include "net/tMatch.h"
#include "net/tMessageInfra.h"
#include "net/tPlayer.h"
#include "net/tPlayerIter.h"
#include "net/tSession.h"
#include "net/tasklist.h"

namespace SessionTests {
namespace {

using net::tTask;

using nettest::Bytes;
using nettest::kHost;
using nettest::kPeerA;
using nettest::kPeerB;
using nettest::ScriptedLobby;

bool PumpUntil(const std::function<bool()>& condition, int limit = 64) {
  for (int i = 0; i < limit; ++i) {
    if (condition()) return true;
    net::Update();
  }
  return condition();
}

std::string Trail() { return std::string(net::GetTrail(), net::GetTrailSize()); }

std::vector<uint64_t> PlayerIds(const net::hSession& session) {
  std::vector<uint64_t> ids;
  net::tPlayerIter it;
  for (it.Init(session); !it.Null(); it.Next()) ids.push_back(it.Player()->GetId());
  return ids;
}

// A packet: the type byte and the fields that follow it.
Bytes Packet(uint8_t type, std::initializer_list<uint8_t> fields = {}) {
  Bytes bytes{type};
  bytes.insert(bytes.end(), fields);
  return bytes;
}

class tSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_LobbyService.Register(&m_lobby);
    net::Startup(1);
    ASSERT_TRUE(PumpUntil([] { return net::matron.Get()->IsInState(tTask::kState_Open); }));
  }
  void TearDown() override {
    m_session.Kill();
    EXPECT_TRUE(PumpUntil([&] { return m_session.IsDead(); }));
    m_session.Done();
    net::Shutdown();
    EXPECT_TRUE(PumpUntil([] { return net::matron.IsDead(); }));
    net::Update();
    EXPECT_EQ(net::tasklist::GetCount(), 0u);
    g_LobbyService.Register(nullptr);
  }
  void Open(bool bClanRule = false) {
    m_session.Init(bClanRule);
    ASSERT_TRUE(m_session.IsValid());
    ASSERT_TRUE(PumpUntil([&] { return m_session.Get()->IsInState(tTask::kState_Open); }));
    net::Update();
  }

  ScriptedLobby m_lobby;
  net::hSession m_session;
};

TEST_F(tSessionTest, PlayersFollowTheMembersInAscendingIdWhateverTheJoinOrder) {
  Open();
  EXPECT_EQ(PlayerIds(m_session), std::vector<uint64_t>({kHost}));
  const uint32_t revision = m_session.GetRevision();
  // The later-numbered member enters first; a member listed twice makes
  // one player.
  m_lobby.m_members = {kHost, kPeerA};
  net::Update();
  m_lobby.m_members = {kPeerA, kHost, kPeerB, kPeerB};
  ASSERT_TRUE(PumpUntil([&] { return PlayerIds(m_session).size() == 3; }));
  EXPECT_EQ(PlayerIds(m_session), std::vector<uint64_t>({kHost, kPeerB, kPeerA}));
  EXPECT_EQ(m_session.GetRevision(), revision + 2);
  net::tPlayerIter it;
  it.Init(m_session);
  EXPECT_TRUE(net::hPlayer(it.Player()).IsLocal());
  EXPECT_FALSE(net::hPlayer(it.Next()).IsLocal());

  // A member that leaves is dropped from the list.
  m_lobby.m_members = {kHost, kPeerA};
  ASSERT_TRUE(PumpUntil([&] { return PlayerIds(m_session).size() == 2; }));
  EXPECT_EQ(PlayerIds(m_session), std::vector<uint64_t>({kHost, kPeerA}));
  EXPECT_EQ(m_session.GetRevision(), revision + 3);
  EXPECT_TRUE(m_lobby.m_kicked.empty());
}

TEST_F(tSessionTest, ClanRuleKicksANewcomerWithoutAClan) {
  Open(true);
  EXPECT_TRUE(m_session.IsLocal());
  m_lobby.m_members = {kHost, kPeerA};
  for (int i = 0; i < 4; ++i) net::Update();
  EXPECT_EQ(PlayerIds(m_session), std::vector<uint64_t>({kHost}));
  // Kicked once, not again at every frame while the kick takes effect.
  EXPECT_EQ(m_lobby.m_kicked, std::vector<uint64_t>({kPeerA}));
  EXPECT_NE(Trail().find("refused"), std::string::npos);

  // Only the host applies the rule: a joining machine lists the member.
  m_lobby.m_bHost = false;
  EXPECT_FALSE(m_session.IsLocal());
  m_lobby.m_members = {kHost, kPeerB};
  ASSERT_TRUE(PumpUntil([&] { return PlayerIds(m_session).size() == 2; }));
  EXPECT_EQ(m_lobby.m_kicked, std::vector<uint64_t>({kPeerA}));
}

TEST_F(tSessionTest, SentMessagesLoopBackToTheLocalPlayerAndGoToEveryOther) {
  Open();
  // The host alone in the lobby still receives its own message.
  net::hMessage message;
  message.Init(150);
  message.Set32(0xA1B2C3D4u);
  m_session.SendMessage(message);
  ASSERT_TRUE(PumpUntil([&] { return m_session.Get()->GetQueuedCount() == 1; }));
  net::hMessage back = m_session.RecvMessage(150, 150);
  ASSERT_TRUE(back.IsValid());
  EXPECT_EQ(back.GetSender(), kHost);
  uint32_t value = 0;
  back.Get32(&value);
  EXPECT_EQ(value, 0xA1B2C3D4u);
  EXPECT_TRUE(m_lobby.m_sent.empty());

  m_lobby.m_members = {kHost, kPeerA, kPeerB};
  ASSERT_TRUE(PumpUntil([&] { return PlayerIds(m_session).size() == 3; }));
  message.Init(151);
  message.Set8(7);
  m_session.SendMessage(message);
  ASSERT_TRUE(PumpUntil([&] { return m_lobby.m_sent.size() == 2; }));
  EXPECT_EQ(m_lobby.m_sent[0].first, kPeerB);
  EXPECT_EQ(m_lobby.m_sent[1].first, kPeerA);
  for (const auto& [member, bytes] : m_lobby.m_sent) EXPECT_EQ(bytes, Packet(151, {7}));
  EXPECT_TRUE(m_session.RecvMessage(151, 151).IsValid());
}

TEST_F(tSessionTest, ReceivedMessagesAreTakenByTypeRangeAndCarryTheirTrueSender) {
  m_lobby.m_members = {kHost, kPeerA, kPeerB};
  Open();
  // B's message names A in its fields; the session records B.
  m_lobby.m_inbox[kPeerB].push_back(Packet(140));
  m_lobby.m_inbox[kPeerB].push_back(Packet(155, {0x05, 0, 0, 0, 0, 0, 0x10, 0x01}));
  ASSERT_TRUE(PumpUntil([&] { return m_session.Get()->GetQueuedCount() == 2; }));
  net::hMessage message = m_session.RecvMessage(150, 160);
  ASSERT_TRUE(message.IsValid());
  EXPECT_EQ(message.GetType(), 155);
  EXPECT_EQ(message.GetSender(), kPeerB);
  uint64_t named = 0;
  message.Get64(&named);
  EXPECT_EQ(named, kPeerA);
  EXPECT_FALSE(m_session.RecvMessage(150, 160).IsValid());
  net::hMessage left = m_session.RecvMessage(128, 255);
  ASSERT_TRUE(left.IsValid());
  EXPECT_EQ(left.GetType(), 140);
  EXPECT_EQ(left.GetSender(), kPeerB);
}

TEST_F(tSessionTest, TypesNothingTakesAreDroppedOnArrival) {
  m_lobby.m_members = {kHost, kPeerA};
  Open();
  struct Case {
    uint8_t type;
    bool bKept;
  };
  const Case cases[] = {{0, false},   {127, false}, {128, true}, {156, true}, {157, false}, {163, true}, {164, false},
                        {166, false}, {168, false}, {169, true}, {174, true}, {175, false}, {255, false}};
  for (const Case& c : cases) {
    m_lobby.m_inbox[kPeerA].push_back(Packet(c.type, {1, 2}));
    net::Update();
    net::Update();
    net::hMessage message = m_session.RecvMessage(0, 255);
    EXPECT_EQ(message.IsValid(), c.bKept) << int(c.type);
    if (message.IsValid()) {
      EXPECT_EQ(message.GetType(), c.type);
    }
  }
  // An empty packet has no type and is dropped too.
  m_lobby.m_inbox[kPeerA].push_back(Bytes());
  net::Update();
  EXPECT_EQ(m_session.Get()->GetQueuedCount(), 0u);
}

TEST_F(tSessionTest, AFloodingSenderIsBoundedWhileOthersStillGetThrough) {
  m_lobby.m_members = {kHost, kPeerA, kPeerB};
  Open();
  const uint32_t flood = net::tSession::kQueuedPerSender_Limit + 40;
  for (uint32_t i = 0; i < flood; ++i) m_lobby.m_inbox[kPeerA].push_back(Packet(150, {uint8_t(i)}));
  m_lobby.m_inbox[kPeerB].push_back(Packet(152));
  net::Update();
  net::Update();
  EXPECT_EQ(m_session.Get()->GetQueuedCount(), net::tSession::kQueuedPerSender_Limit + 1);
  EXPECT_NE(Trail().find("wait to be taken: message of type 150 dropped"), std::string::npos);
  net::hMessage fromB = m_session.RecvMessage(152, 152);
  ASSERT_TRUE(fromB.IsValid());
  EXPECT_EQ(fromB.GetSender(), kPeerB);
  // Taking A's messages makes room for A again, in the order they came.
  net::hMessage first = m_session.RecvMessage(150, 150);
  uint8_t index = 99;
  first.Get8(&index);
  EXPECT_EQ(index, 0);
  m_lobby.m_inbox[kPeerA].push_back(Packet(151));
  net::Update();
  EXPECT_TRUE(m_session.RecvMessage(151, 151).IsValid());
}

TEST_F(tSessionTest, APacketLargerThanTheBufferIsDroppedAndTheNextOneRead) {
  m_lobby.m_members = {kHost, kPeerA};
  Open();
  // The largest packet fits; one byte more does not and is dropped with a
  // line instead of being asked for again at every frame.
  Bytes largest(net::tSession::kPacket_Limit, 0);
  largest[0] = 150;
  Bytes larger(net::tSession::kPacket_Limit + 1, 0);
  larger[0] = 151;
  m_lobby.m_inbox[kPeerA] = {larger, largest, Packet(152)};
  net::Update();
  net::Update();
  EXPECT_TRUE(m_lobby.m_inbox[kPeerA].empty());
  EXPECT_NE(Trail().find("does not fit the 8205-byte buffer: dropped"), std::string::npos);
  EXPECT_FALSE(m_session.RecvMessage(151, 151).IsValid());
  EXPECT_TRUE(m_session.RecvMessage(150, 150).IsValid());
  EXPECT_TRUE(m_session.RecvMessage(152, 152).IsValid());
}

TEST_F(tSessionTest, LosingTheLobbyEndsTheSessionFailed) {
  m_lobby.m_members = {kHost, kPeerA};
  Open();
  m_lobby.m_bInLobby = false;
  ASSERT_TRUE(PumpUntil([&] { return m_session.IsDead(); }));
  EXPECT_EQ(m_session.GetResult(), net::kResult_Failed);
  EXPECT_TRUE(PlayerIds(m_session).empty());
}

TEST_F(tSessionTest, PlayersStandForGamersNamedAfterTheMembers) {
  m_lobby.m_localName = "alice";
  m_lobby.m_names[kPeerA] = "bob";
  m_lobby.m_members = {kHost, kPeerA};
  Open();
  net::tPlayerIter it;
  it.Init(m_session);
  net::hPlayer local(it.Player());
  net::hPlayer peer(it.Next());
  ASSERT_EQ(peer.GetId(), kPeerA);
  // The local player stands for the well-known gamer, made on a signed-in
  // account named after the local user; the other for a gamer of its own.
  EXPECT_TRUE(local.Get()->IsInState(net::tPlayer::kFlag_ForGamer));
  EXPECT_EQ(local.GetGamer().Get(), net::gamer.Get());
  EXPECT_TRUE(net::gamer.IsLocal());
  EXPECT_STREQ(local.GetName().GetText(), "alice");
  EXPECT_EQ(net::gamer.GetId(), kHost);
  net::hGamer peerGamer = peer.GetGamer();
  ASSERT_TRUE(peerGamer.IsValid());
  EXPECT_NE(peerGamer.Get(), net::gamer.Get());
  EXPECT_FALSE(peerGamer.IsLocal());
  EXPECT_STREQ(peer.GetName().GetText(), "bob");
  EXPECT_EQ(peer.Get()->GetClanId(), 0u);
  // The gamer of a member that leaves ends with its player; the local
  // gamer stays.
  m_lobby.m_members = {kHost};
  ASSERT_TRUE(PumpUntil([&] { return PlayerIds(m_session).size() == 1; }));
  ASSERT_TRUE(PumpUntil([&] { return peerGamer.IsDead(); }));
  EXPECT_EQ(peerGamer.GetResult(), 0);
  EXPECT_FALSE(net::gamer.IsDead());

  // A player made through its handle for a gamer takes the local user's
  // identifier when the gamer is local.
  net::hPlayer made;
  made.Init(m_session, net::gamer);
  ASSERT_TRUE(made.IsValid());
  EXPECT_EQ(made.GetId(), kHost);
  EXPECT_TRUE(made.IsLocal());
  net::hPlayer none;
  none.Init(m_session, net::hGamer());
  EXPECT_FALSE(none.IsValid());
  made.Kill();
}

TEST_F(tSessionTest, ALobbyOfMoreMembersThanTheLayerHasRoomForIsTakenOnlyAsFarAsItGoes) {
  // A joined lobby whose host lets in as many members as the service
  // reports: each member's gamer and player are tasks, and the layer's
  // task list is bounded.
  m_lobby.m_bHost = false;
  for (uint64_t i = 2; i < 66; ++i) m_lobby.m_members.push_back(kHost + i);
  Open();
  for (int i = 0; i < 8; ++i) net::Update();
  EXPECT_EQ(PlayerIds(m_session).size(), 16u);
  EXPECT_LE(net::tasklist::GetCount(), net::tasklist::g_task_limit);
  EXPECT_NE(Trail().find("no room for member"), std::string::npos);
}

TEST_F(tSessionTest, ASessionOfAMatchRunsWithoutAFinder) {
  net::hMatch match(net::tMatch::Create(net::tDataDesc::Create()));
  ASSERT_TRUE(match.IsValid());
  m_lobby.m_members = {kHost, kPeerA};
  m_session.Init(match);
  ASSERT_TRUE(m_session.IsValid());
  ASSERT_TRUE(PumpUntil([&] { return m_session.Get()->IsInState(tTask::kState_Open); }));
  net::Update();
  EXPECT_EQ(m_session.Get()->GetMatch(), match.Get());
  // No slot counts to keep: the newcomer is not refused as one too many.
  EXPECT_EQ(PlayerIds(m_session), std::vector<uint64_t>({kHost, kPeerA}));
  m_session.EnterPlay();
  net::Update();
  EXPECT_TRUE(m_session.Get()->IsInState(tTask::kState_Open));
}

uint32_t g_now = 0;
uint32_t TestClock() { return g_now; }

TEST_F(tSessionTest, NotBeingInALobbyInTimeEndsTheSessionPending) {
  m_lobby.m_bInLobby = false;
  g_now = 0xFFFF0000u;  // the deadline lies past the clock's wrap
  ZymSetClockSource(&TestClock);
  m_session.Init(false);
  for (int i = 0; i < 8; ++i) net::Update();
  g_now += net::tSession::kLobbyWait_Ms - 1;
  for (int i = 0; i < 8; ++i) net::Update();
  EXPECT_FALSE(m_session.IsDead());
  g_now += 1;
  const bool bEnded = PumpUntil([&] { return m_session.IsDead(); });
  ZymSetClockSource(nullptr);
  ASSERT_TRUE(bEnded);
  EXPECT_EQ(m_session.GetResult(), net::kResult_Pending);
}

TEST_F(tSessionTest, OnlyTheHostKicksAndNeverItsOwnPlayer) {
  m_lobby.m_members = {kHost, kPeerA};
  Open();
  net::tPlayerIter it;
  it.Init(m_session);
  net::hPlayer local(it.Player());
  net::hPlayer peer(it.Next());
  ASSERT_EQ(peer.GetId(), kPeerA);
  m_session.Kick(local);
  m_lobby.m_bHost = false;
  m_session.Kick(peer);
  for (int i = 0; i < 4; ++i) net::Update();
  EXPECT_EQ(PlayerIds(m_session), std::vector<uint64_t>({kHost, kPeerA}));
  m_lobby.m_bHost = true;
  m_session.Kick(peer);
  ASSERT_TRUE(PumpUntil([&] { return PlayerIds(m_session).size() == 1; }));
  EXPECT_EQ(PlayerIds(m_session), std::vector<uint64_t>({kHost}));
  EXPECT_TRUE(m_session.Get()->IsInState(tTask::kState_Open));
}

TEST_F(tSessionTest, WithoutASessionTheHandleForwardsToTheAdhocTransport) {
  // No session: nothing to take, and the ad-hoc transport is not running.
  EXPECT_FALSE(m_session.RecvMessage(128, 255).IsValid());
  EXPECT_EQ(m_session.GetRevision(), 0u);
}

}  // namespace
}  // namespace SessionTests
