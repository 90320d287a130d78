// The session lobbies' hand-shake over the in-process hub: this machine
// (Alice) runs the network layer and one lobby's state, the other member
// (Bob) is scripted and speaks the lobby messages as raw packets. The
// host's table, token and answers in each lobby's column; requests judged
// against the token; forged host messages and forged reports for somebody
// else change nothing; on a member, only the host's messages act. The
// alliance a newcomer takes is checked against a table worked out by hand.
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "LobbyPacketSupport.h"
#include "MatchTestSupport.h"
#include "XApp/XAppUnit.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XCtr/XCtrUnit.h"
#include "XNet/XNetUnit.h"
#include "data/CommonGameData.h"
#include "game/base/ScopedGameInterface.h"
#include "game/steamservice/SteamServiceTestSupport.h"
#include "input/GamePad.h"
#include "match/LobbyHandshake.h"
#include "match/WiFiGameMachine.h"
#include "net/hDataDesc.h"
#include "net/hDataPage.h"
#include "net/hFinder.h"
#include "net/hMessage.h"
#include "net/hSession.h"
#include "net/hString.h"
#include "net/net.h"
#include "net/tFinder.h"
#include "net/tSession.h"
#include "net/tasklist.h"
#include "online/api/INetwork.h"
#include "online/api/NetworkFallback.h"
#include "online/api/SteamLobbyScreenFallback.h"
#include "shell/PlobsVAZStartup.h"
#include "steamservice/SteamLobbyService.h"
#include "widgets/basescreens/GenericScreen.h"

namespace lobbyhandshaketest {

using namespace onlinetest;
using lobbytest::OfType;
using lobbytest::Packet;
using lobbytest::Read32;
using lobbytest::Read64;
using lobbytest::Writer;

class ActiveMatch : public NetworkFallback {
 public:
  bool IsMatchActive() override { return true; }
  bool IsMatchInPlay() override { return false; }
};

// The screen side of the hand-shake: counts its repopulations.
struct CountingScreen : public LobbyHandshake::Screen {
  void Repopulate() override { ++m_repopulated; }
  void KeepSelection(uint32_t count) override {
    if (m_selected >= count) m_selected = 0;
  }
  GamePad& LobbyPad() override { return m_pad; }
  GamePad m_pad;
  uint32_t m_repopulated = 0;
  uint32_t m_selected = 0;
};

using Column = LobbyHandshake::eColumn;

class LobbyHandshakeTest : public OnlineFixture, public ::testing::WithParamInterface<Column> {
 protected:
  void SetUp() override {
    matchtest::StartEngine();
    OnlineFixture::SetUp();
    m_pAlice = std::make_unique<Peer>(*hub, "alice", true);
    m_pBob = std::make_unique<Peer>(*hub, "bob");
    m_pOldNetwork = g_Network.Register(&m_match);
    m_pData = std::make_unique<CommonGameData>();
    g_WifiFortsMode = 0;
  }
  void TearDown() override {
    g_WifiFortsMode = 0;
    net::session.Kill();
    net::finder.Kill();
    Run([&] { return net::session.IsDead() && net::finder.IsDead(); });
    net::session.Done();
    net::finder.Done();
    net::Shutdown();
    Run([] { return net::matron.IsDead(); });
    net::Update();
    EXPECT_EQ(net::tasklist::GetCount(), 0u);
    g_LobbyService.Register(nullptr);
    SteamLobbyService::Instance().SetSteam(nullptr);
    g_Network.Register(m_pOldNetwork);
    m_pData.reset();
    m_extra.clear();
    m_pBob.reset();
    m_pAlice.reset();
    OnlineFixture::TearDown();
  }
  void StartLayer() {
    SteamLobbyService::Instance().SetSteam(&m_pAlice->Steam());
    g_LobbyService.Register(&SteamLobbyService::Instance());
    net::Startup(1);
    ASSERT_TRUE(Run([] { return net::matron.Get()->IsInState(net::tTask::kState_Open); }));
    lobbytest::InitLobbyFinder(m_schema, 4, 3);
  }
  // Frames of both peers, the layer and the lobby's pump until done holds.
  bool Run(const std::function<bool()>& done, int frames = 400) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Clock() += 16;
      m_pAlice->Frame();
      m_pBob->Frame();
      for (std::unique_ptr<Peer>& pPeer : m_extra) pPeer->Frame();
      m_pAlice->Use();
      net::Update();
      if (m_pLobby) m_pLobby->Pump(&m_screen);
    }
    return done();
  }
  void Frames(int n) {
    int i = 0;
    Run([&] { return i++ >= n; }, n + 1);
  }
  std::vector<Packet> Drain() { return lobbytest::Heard(*m_pBob, *m_pAlice); }
  void BobSays(const Writer& w) {
    m_pBob->Steam().SendMessage(m_pAlice->Id(), w.bytes.data(), (uint32_t)w.bytes.size());
    m_pAlice->Use();
  }
  // Alice hosts and Bob joins; the lobby of the column holds both.
  void AliceHostsBobJoins(Column column) {
    StartLayer();
    net::finder.Publish();
    net::session.Init(net::finder, false);
    ASSERT_TRUE(Run([&] { return net::session.Get()->IsInState(net::tTask::kState_Open); }));
    Join(*m_pBob, *m_pAlice, {m_pAlice.get(), m_pBob.get()});
    m_pAlice->Use();
    ASSERT_TRUE(Run([&] { return m_pBob->Steam().AreConnectionsReady(); }));
    m_pLobby = std::make_unique<LobbyHandshake>(column);
    m_pLobby->ResetForPush();
    ASSERT_TRUE(Run([&] { return m_pLobby->m_player_count == 2; }));
    Frames(10);
  }
  // The messages Bob sent that Alice's session still holds, taken one by
  // one as a member of a lobby whose host is Bob would take them.
  std::vector<net::hMessage> Received(uint8_t low, uint8_t high) {
    std::vector<net::hMessage> out;
    for (net::hMessage m = net::session.RecvMessage(low, high); m.IsValid(); m = net::session.RecvMessage(low, high))
      out.push_back(m);
    return out;
  }
  // Frames of the hub and the layer without the lobby's pump.
  void NetFrames(int n) {
    for (int i = 0; i < n; ++i) {
      Clock() += 16;
      m_pAlice->Frame();
      m_pBob->Frame();
      for (std::unique_ptr<Peer>& pPeer : m_extra) pPeer->Frame();
      m_pAlice->Use();
      net::Update();
    }
  }

  std::unique_ptr<Peer> m_pAlice;
  std::unique_ptr<Peer> m_pBob;
  ActiveMatch m_match;
  INetwork* m_pOldNetwork = nullptr;
  std::unique_ptr<CommonGameData> m_pData;
  net::hDataDesc m_schema;
  std::unique_ptr<LobbyHandshake> m_pLobby;
  CountingScreen m_screen;
  // More members of the hub than Alice and Bob.
  std::vector<std::unique_ptr<Peer>> m_extra;
};

// The Steam lobby screen as the hand-shake sees it: counts the hand-overs.
struct CountingSteamLobbyScreen : public SteamLobbyScreenFallback {
  void HandOverSession() override { ++m_handOvers; }
  uint32_t m_handOvers = 0;
};

TEST_P(LobbyHandshakeTest, EveryPushTakesTheLobbyMessagesOverFromTheSteamLobbyScreen) {
  CountingSteamLobbyScreen steamLobby;
  ScopedGameInterface<ISteamLobbyScreen> scoped(g_SteamLobbyScreen, &steamLobby);
  ASSERT_NO_FATAL_FAILURE(AliceHostsBobJoins(GetParam()));
  EXPECT_EQ(steamLobby.m_handOvers, 1u);
  EXPECT_EQ(m_pLobby->m_player_count, 2u);
  m_pLobby->ResetForPush();
  EXPECT_EQ(steamLobby.m_handOvers, 2u);
}

TEST_P(LobbyHandshakeTest, TheHostsTableTokenAndAnnouncementsFollowTheSessionsPlayers) {
  const Column column = GetParam();
  ASSERT_NO_FATAL_FAILURE(AliceHostsBobJoins(column));
  const LobbyHandshake& l = *m_pLobby;
  const uint64_t alice = m_pAlice->Id(), bob = m_pBob->Id();
  // The local player first with alliance 0, Bob the lowest free one.
  EXPECT_EQ(l.m_player_array[0].m_id, alice);
  EXPECT_EQ(l.m_player_array[1].m_id, bob);
  EXPECT_EQ(l.m_local_pid, alice);
  EXPECT_EQ(l.m_player_array[0].m_alliance, 0u);
  EXPECT_EQ(l.m_player_array[1].m_alliance, 1u);
  EXPECT_EQ(l.m_player_array[1].m_teamSize, 4u);
  EXPECT_STREQ(l.m_player_array[1].m_name.c_str(), "bob");
  EXPECT_EQ(l.m_alliance_count, 2u);
  EXPECT_GT(m_screen.m_repopulated, 0u);
  // The open lobby keeps the token; the others count each newcomer.
  const uint32_t token = column == LobbyHandshake::kColumn_Open ? 1u : 3u;
  EXPECT_EQ(l.m_token, token);

  const std::vector<Packet> heard = Drain();
  std::vector<uint64_t> announced;
  for (const Packet& p : OfType(heard, 128)) announced.push_back(Read64(p, 1));
  std::sort(announced.begin(), announced.end());
  std::vector<uint64_t> ids = {alice, bob};
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(announced, ids);
  const std::vector<Packet> tables = OfType(heard, 158);
  ASSERT_FALSE(tables.empty());
  const Packet& table = tables.back();
  ASSERT_EQ(table.size(), 1u + 4u * 10u);
  EXPECT_EQ(Read64(table, 1), alice);
  EXPECT_EQ(Read64(table, 11), bob);
  EXPECT_EQ(table[19], 1);
  EXPECT_EQ(Read64(table, 21), ~0ull);
  EXPECT_EQ(table[29], 0);
  EXPECT_EQ(table[30], 4);
  const std::vector<Packet> status = OfType(heard, 162);
  ASSERT_FALSE(status.empty());
  EXPECT_EQ(Read64(status.back(), 1), alice);
  EXPECT_EQ(Read32(status.back(), 1 + 8 + 1 + 8), token);
  const std::vector<Packet> sides = OfType(heard, 161);
  ASSERT_FALSE(sides.empty());
  ASSERT_EQ(sides.back().size(), 10u);
  EXPECT_EQ(sides.back()[9], 2);

  // Bob leaves: his slot goes, the local player stays first and the
  // selected row falls back.
  m_screen.m_selected = 1;
  m_pBob->Steam().LeaveLobby();
  m_pAlice->Use();
  ASSERT_TRUE(Run([&] { return l.m_player_count == 1; }));
  EXPECT_EQ(l.m_player_array[0].m_id, alice);
  EXPECT_EQ(l.m_player_array[1].m_id, 0u);
  EXPECT_EQ(m_screen.m_selected, 0u);
}

TEST_P(LobbyHandshakeTest, ANewcomerAfterADepartureTakesTheLowestFreeAlliance) {
  const Column column = GetParam();
  ASSERT_NO_FATAL_FAILURE(AliceHostsBobJoins(column));
  const LobbyHandshake& l = *m_pLobby;
  m_extra.push_back(std::make_unique<Peer>(*hub, "carol"));
  Peer& carol = *m_extra.back();
  Join(carol, *m_pAlice, {m_pAlice.get(), m_pBob.get(), &carol});
  m_pAlice->Use();
  ASSERT_TRUE(Run([&] { return l.m_player_count == 3; }));
  ASSERT_NE(m_pLobby->FindSlot(carol.Id()), nullptr);
  EXPECT_EQ(m_pLobby->FindSlot(carol.Id())->m_alliance, 2u);
  EXPECT_EQ(l.m_alliance_count, 3u);
  // Bob leaves: alliances 0 and 2 stay in use.
  m_pBob->Steam().LeaveLobby();
  m_pAlice->Use();
  ASSERT_TRUE(Run([&] { return l.m_player_count == 2; }));
  EXPECT_EQ(l.m_player_array[0].m_id, m_pAlice->Id());
  EXPECT_EQ(l.m_player_array[1].m_id, carol.Id());
  m_extra.push_back(std::make_unique<Peer>(*hub, "dave"));
  Peer& dave = *m_extra.back();
  Join(dave, *m_pAlice, {m_pAlice.get(), &carol, &dave});
  m_pAlice->Use();
  ASSERT_TRUE(Run([&] { return l.m_player_count == 3; }));
  ASSERT_NE(m_pLobby->FindSlot(dave.Id()), nullptr);
  EXPECT_EQ(m_pLobby->FindSlot(dave.Id())->m_alliance, 1u);
  // Each newcomer moved the token on, except in the open lobby.
  EXPECT_EQ(l.m_token, column == LobbyHandshake::kColumn_Open ? 1u : 5u);
}

TEST_P(LobbyHandshakeTest, InFortModeADepartureCanLeaveTheHostTooFewAlliances) {
  g_WifiFortsMode = 1;
  ASSERT_NO_FATAL_FAILURE(AliceHostsBobJoins(GetParam()));
  LobbyHandshake& l = *m_pLobby;
  // The notice is the screen's: a screen object of the class exists.
  l.m_self = true;
  m_extra.push_back(std::make_unique<Peer>(*hub, "carol"));
  Peer& carol = *m_extra.back();
  Join(carol, *m_pAlice, {m_pAlice.get(), m_pBob.get(), &carol});
  m_pAlice->Use();
  ASSERT_TRUE(Run([&] { return l.m_player_count == 3; }));
  // Alliances 0, 1, 0.
  EXPECT_EQ(l.FindSlot(m_pBob->Id())->m_alliance, 1u);
  EXPECT_EQ(l.FindSlot(carol.Id())->m_alliance, 0u);
  EXPECT_FALSE(l.m_bTFAOpen);
  m_pBob->Steam().LeaveLobby();
  m_pAlice->Use();
  ASSERT_TRUE(Run([&] { return l.m_player_count == 2; }));
  EXPECT_EQ(l.m_alliance_count, 1u);
  EXPECT_TRUE(l.m_bTFAOpen);
  l.m_self = false;
  GenericScreen::HideAlertEx(LobbyHandshake::kTooFew);
}

TEST_P(LobbyHandshakeTest, RequestsAreJudgedByTokenAndForgeriesChangeNothing) {
  const Column column = GetParam();
  ASSERT_NO_FATAL_FAILURE(AliceHostsBobJoins(column));
  const LobbyHandshake& l = *m_pLobby;
  const uint64_t alice = m_pAlice->Id(), bob = m_pBob->Id();
  const uint32_t token = l.m_token;
  auto slotOf = [&](uint64_t id) { return m_pLobby->FindSlot(id); };
  Drain();

  // An old token: refused with the host's token.
  BobSays(Writer(129).U64(bob).U32(token - 1));
  Frames(10);
  std::vector<Packet> heard = Drain();
  ASSERT_EQ(OfType(heard, 130).size(), 1u);
  EXPECT_EQ(Read64(OfType(heard, 130)[0], 1), bob);
  EXPECT_EQ(Read32(OfType(heard, 130)[0], 9), token);
  EXPECT_TRUE(OfType(heard, 131).empty());

  // The host's token: accepted (the player-match lobby's request carries
  // the reserved word, which every member keeps).
  Writer request(129);
  request.U64(bob).U32(token);
  if (column == LobbyHandshake::kColumn_Player) request.U32(77);
  BobSays(request);
  Frames(10);
  heard = Drain();
  ASSERT_EQ(OfType(heard, 131).size(), 1u);
  EXPECT_EQ(Read64(OfType(heard, 131)[0], 1), bob);
  EXPECT_EQ(Read32(OfType(heard, 131)[0], 9), token);
  EXPECT_EQ(slotOf(bob)->m_reserved, column == LobbyHandshake::kColumn_Player ? 77u : 0u);

  // Forgeries from Bob: an acceptance and a withdrawal for Alice, an
  // alliance table, a reset, a status with a token of all ones, reports
  // about Alice; none acts and none is answered.
  BobSays(Writer(131).U64(alice).U32(token));
  BobSays(Writer(131).U64(bob).U32(token));
  BobSays(Writer(133).U64(bob));
  BobSays(Writer(132).U64(alice).U32(token));
  Writer table(158);
  table.U64(alice).U8(3).U8(1).U64(bob).U8(3).U8(1).U64(~0ull).U8(0).U8(4).U64(~0ull).U8(0).U8(4);
  BobSays(table);
  BobSays(Writer(162).U64(bob).U8(50).U64(0).U32(0xFFFFFFFFu));
  BobSays(Writer(129).U64(alice).U32(token));
  BobSays(Writer(161).U64(alice).U8(1));
  BobSays(Writer(162).U64(alice).U8(9).U64(9).U32(token));
  Frames(10);
  heard = Drain();
  EXPECT_EQ(slotOf(alice)->m_ready, LobbySlot::kReady_No);
  EXPECT_EQ(slotOf(alice)->m_alliance, 0u);
  EXPECT_EQ(slotOf(bob)->m_alliance, 1u);
  EXPECT_EQ(slotOf(bob)->m_teamSize, 4u);
  EXPECT_EQ(l.m_token, token);
  EXPECT_EQ(slotOf(alice)->m_affiliation, 2u);
  EXPECT_NE(slotOf(alice)->m_completion, 9u);
  EXPECT_TRUE(OfType(heard, 130).empty());
  EXPECT_TRUE(OfType(heard, 131).empty());
  EXPECT_TRUE(OfType(heard, 133).empty());
  // Bob's own reports count for his slot.
  EXPECT_EQ(slotOf(bob)->m_completion, 50u);

  // The forged token wrapped nothing: the host's token still lets Bob in.
  BobSays(Writer(129).U64(bob).U32(token));
  Frames(10);
  EXPECT_EQ(OfType(Drain(), 131).size(), 1u);

  // Bob withdraws for himself: the host confirms.
  BobSays(Writer(132).U64(bob));
  Frames(10);
  heard = Drain();
  ASSERT_EQ(OfType(heard, 133).size(), 1u);
  EXPECT_EQ(Read64(OfType(heard, 133)[0], 1), bob);
}

TEST_P(LobbyHandshakeTest, OnAMemberOnlyTheHostsMessagesAct) {
  // Alice's table as a member's: Bob is taken as the session's host, and
  // Bob's messages are handed to the lobby one by one.
  const Column column = GetParam();
  ASSERT_NO_FATAL_FAILURE(AliceHostsBobJoins(column));
  LobbyHandshake& l = *m_pLobby;
  const uint64_t alice = m_pAlice->Id(), bob = m_pBob->Id();
  // No pump from here; what the pump sent is drained first.
  std::unique_ptr<LobbyHandshake> hold = std::move(m_pLobby);
  NetFrames(10);
  Received(0, 255);
  l.m_token = 2;

  struct Case {
    const char* what;
    Writer message;
    uint64_t host;
    uint32_t readyBefore;    // Alice's ready state before
    uint32_t token;          // the own token afterwards
    uint32_t readyAfter;     // Alice's ready state afterwards
    uint32_t allianceAfter;  // Alice's alliance afterwards
  };
  const bool bOpen = column == LobbyHandshake::kColumn_Open;
  const uint32_t kNo = LobbySlot::kReady_No, kAsked = LobbySlot::kReady_Asked, kYes = LobbySlot::kReady_Accepted;
  Writer table(158), badTable(158);
  table.U64(alice).U8(2).U8(3).U64(bob).U8(1).U8(4).U64(~0ull).U8(0).U8(4).U64(~0ull).U8(0).U8(4);
  badTable.U64(alice).U8(7).U8(3).U64(~0ull).U8(0).U8(4).U64(~0ull).U8(0).U8(4).U64(~0ull).U8(0).U8(4);
  const Case cases[] = {
      {"a stranger's status token", Writer(162).U64(bob).U8(1).U64(0).U32(9), alice, kAsked, 2, kAsked, 0},
      {"the host's status token", Writer(162).U64(bob).U8(1).U64(0).U32(5), bob, kAsked, 5, kAsked, 0},
      {"a lower token from the host", Writer(162).U64(bob).U8(1).U64(0).U32(3), bob, kAsked, 5, kAsked, 0},
      {"an alliance past 3", badTable, bob, kAsked, 5, kAsked, 0},
      {"a stranger's table", table, alice, kAsked, 5, kAsked, 0},
      {"the host's table", table, bob, kAsked, 5, kAsked, 2},
      {"an acceptance with an old token", Writer(131).U64(alice).U32(4), bob, kAsked, 5, kAsked, 2},
      {"a stranger's acceptance", Writer(131).U64(alice).U32(5), alice, kAsked, 5, kAsked, 2},
      {"the host's acceptance", Writer(131).U64(alice).U32(5), bob, kAsked, 5, kYes, 2},
      {"a stranger's reset", Writer(134).U64(alice), alice, kYes, 5, kYes, 2},
      {"the host's reset", Writer(134).U64(alice), bob, kYes, 5, kNo, 2},
      {"a stranger's withdrawal done", Writer(133).U64(alice), alice, kYes, 5, kYes, 2},
      {"the host's withdrawal done", Writer(133).U64(alice), bob, kYes, 5, kNo, 2},
      {"a stranger's refusal", Writer(130).U64(alice).U32(8), alice, kAsked, 5, kAsked, 2},
      // The open lobby ignores a refusal below its token; the others
      // refuse and take a newer token from it.
      {"a refusal with an old token", Writer(130).U64(alice).U32(3), bob, kAsked, 5, bOpen ? kAsked : kNo, 2},
      {"a refusal with a newer token", Writer(130).U64(alice).U32(8), bob, kAsked, bOpen ? 5u : 8u, kNo, 2},
  };
  for (const Case& c : cases) {
    l.FindSlot(alice)->m_ready = c.readyBefore;
    BobSays(c.message);
    NetFrames(6);
    std::vector<net::hMessage> got = Received(128, 162);
    ASSERT_EQ(got.size(), 1u) << c.what;
    net::hMessage& m = got[0];
    if (m.GetType() >= 158)
      l.TakeTeamMessage(m, false, c.host);
    else
      l.TakeReadyMessage(m, false, c.host);
    EXPECT_EQ(l.m_token, c.token) << c.what;
    EXPECT_EQ(l.FindSlot(alice)->m_ready, c.readyAfter) << c.what;
    EXPECT_EQ(l.FindSlot(alice)->m_alliance, c.allianceAfter) << c.what;
  }
  // Even the host reports only its own status: one naming Alice changes
  // neither her slot nor the token.
  const uint8_t completion = l.FindSlot(alice)->m_completion;
  BobSays(Writer(162).U64(alice).U8(9).U64(9).U32(50));
  NetFrames(6);
  std::vector<net::hMessage> got = Received(162, 162);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_FALSE(l.TakeTeamMessage(got[0], false, bob));
  EXPECT_EQ(l.FindSlot(alice)->m_completion, completion);
  EXPECT_EQ(l.FindSlot(alice)->m_rating, 0u);
  EXPECT_EQ(l.m_token, bOpen ? 5u : 8u);
}

// A player's reports and requests with values no honest player sends, with
// words its lobby's request does not have, or naming somebody else are
// refused with a log line and change nothing. In the all-gamers match a
// player rates itself by its points (1 to 1,000,000); in the others nobody
// rates.
TEST_P(LobbyHandshakeTest, APlayersDishonestReportsAreRefusedWithALogLine) {
  const Column column = GetParam();
  ASSERT_NO_FATAL_FAILURE(AliceHostsBobJoins(column));
  const LobbyHandshake& l = *m_pLobby;
  const uint64_t alice = m_pAlice->Id(), bob = m_pBob->Id();
  const uint32_t token = l.m_token;
  const WiFiGame::eMode mode = WiFiGame::GetMode();
  WiFiGame::Reset(WiFiGame::kMode_AllGamers);
  BobSays(Writer(162).U64(bob).U8(40).U64(500).U32(token));
  BobSays(Writer(161).U64(bob).U8(1));
  Frames(10);
  ASSERT_EQ(m_pLobby->FindSlot(bob)->m_rating, 500u);
  ASSERT_EQ(m_pLobby->FindSlot(bob)->m_affiliation, 1u);
  Drain();
  struct Case {
    const char* m_pWhat;
    Writer m_message;
    WiFiGame::eMode m_mode;
  };
  const WiFiGame::eMode kRated = WiFiGame::kMode_AllGamers;
  Writer noCreatures(158);
  noCreatures.U64(bob).U8(1).U8(0).U64(~0ull).U8(0).U8(4).U64(~0ull).U8(0).U8(4).U64(~0ull).U8(0).U8(4);
  Writer twoSides(161);
  twoSides.U64(bob).U8(1).U64(bob).U8(2);
  // The player-match lobby's request carries one reserved word; the others
  // carry none.
  Writer extraWords(129);
  extraWords.U64(bob).U32(token).U32(1);
  if (column == LobbyHandshake::kColumn_Player) extraWords.U32(2);
  const Case cases[] = {
      {"a completion above 100", Writer(162).U64(bob).U8(101).U64(500).U32(token), kRated},
      {"a rating above 1,000,000", Writer(162).U64(bob).U8(40).U64(1000001).U32(token), kRated},
      {"a rating of 0 in the all-gamers match", Writer(162).U64(bob).U8(40).U64(0).U32(token), kRated},
      {"a rating in a match without ratings", Writer(162).U64(bob).U8(40).U64(500).U32(token), WiFiGame::kMode_Lobby},
      {"a status naming the host", Writer(162).U64(alice).U8(9).U64(9).U32(token), kRated},
      {"a side of 3", Writer(161).U64(bob).U8(3), kRated},
      {"two sides", twoSides, kRated},
      {"a side for the host", Writer(161).U64(alice).U8(2), kRated},
      {"a team of no creatures", noCreatures, kRated},
      {"a request for the host", Writer(129).U64(alice).U32(token), kRated},
      {"a request with words it does not have", extraWords, kRated},
      {"a withdrawal for the host", Writer(132).U64(alice), kRated},
      {"a player's acceptance", Writer(131).U64(bob).U32(token), kRated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pWhat);
    WiFiGame::Reset(c.m_mode);
    LobbySlot before[LobbyHandshake::kSlots];
    std::copy(std::begin(l.m_player_array), std::end(l.m_player_array), before);
    const uint32_t tokenBefore = l.m_token;
    std::string logged;
    {
      LogLines log;
      BobSays(c.m_message);
      Frames(10);
      logged = log.Take();
    }
    EXPECT_TRUE(logged.find("LobbyHandshake: message") != std::string::npos ||
                logged.find("dropped") != std::string::npos)
        << logged;
    for (uint32_t i = 0; i < LobbyHandshake::kSlots; ++i) {
      const LobbySlot& now = l.m_player_array[i];
      const LobbySlot& old = before[i];
      // Alice's own status comes back to her at every broadcast.
      if (now.m_id != alice) {
        EXPECT_EQ(now.m_completion, old.m_completion);
        EXPECT_EQ(now.m_rating, old.m_rating);
      }
      EXPECT_EQ(now.m_affiliation, old.m_affiliation);
      EXPECT_EQ(now.m_alliance, old.m_alliance);
      EXPECT_EQ(now.m_teamSize, old.m_teamSize);
      EXPECT_EQ(now.m_ready, old.m_ready);
      EXPECT_EQ(now.m_reserved, old.m_reserved);
    }
    EXPECT_EQ(l.m_token, tokenBefore);
    const std::vector<Packet> heard = Drain();
    EXPECT_TRUE(OfType(heard, 130).empty());
    EXPECT_TRUE(OfType(heard, 131).empty());
    EXPECT_TRUE(OfType(heard, 133).empty());
  }
  WiFiGame::Reset(mode);
}

INSTANTIATE_TEST_SUITE_P(Columns, LobbyHandshakeTest,
                         ::testing::Values(LobbyHandshake::kColumn_Open, LobbyHandshake::kColumn_Player,
                                           LobbyHandshake::kColumn_Ranked));

TEST(LobbyAlliances, NewcomersTakeTheLowestFreeAllianceOrAlternateInFortMode) {
  struct Case {
    std::vector<uint32_t> used;
    bool bForts;
    uint32_t want;
  };
  const Case cases[] = {
      {{}, false, 0},        {{0}, false, 1},       {{0, 1}, false, 2}, {{0, 1, 2}, false, 3}, {{0, 2}, false, 1},
      {{1, 2, 3}, false, 0}, {{0, 1, 3}, false, 2}, {{9, 0}, false, 1}, {{}, true, 0},         {{0}, true, 1},
      {{0, 1}, true, 0},     {{0, 1, 0}, true, 1},  {{1}, true, 0},     {{0, 2}, true, 1},     {{1, 3, 0}, true, 0},
  };
  for (const Case& c : cases) {
    const auto allianceOf = [&c](uint32_t i) { return c.used[i]; };
    EXPECT_EQ(LobbyHandshake::ChooseAlliance((uint32_t)c.used.size(), allianceOf, c.bForts), c.want)
        << c.used.size() << " used, forts " << c.bForts;
  }
  // Players arriving one by one: 0, 1, 2, 3; in fort mode 0, 1, 0, 1.
  for (const bool bForts : {false, true}) {
    std::vector<uint32_t> got;
    for (uint32_t k = 0; k < 4; ++k)
      got.push_back(LobbyHandshake::ChooseAlliance(
          k, [&got](uint32_t i) { return got[i]; }, bForts));
    EXPECT_EQ(got, bForts ? std::vector<uint32_t>({0, 1, 0, 1}) : std::vector<uint32_t>({0, 1, 2, 3}));
  }
}

TEST(LobbyAlliances, TheCountKnowsOnlyTheIndicesZeroToThree) {
  const uint32_t alliances[5] = {0, 0, 9, 3, 4};
  const auto allianceOf = [&alliances](uint32_t i) { return alliances[i]; };
  const uint32_t want[6] = {0, 1, 1, 1, 2, 2};
  for (uint32_t n = 0; n <= 5; ++n) EXPECT_EQ(LobbyHandshake::CountAlliances(n, allianceOf), want[n]) << n;
}

TEST(LobbyAlliances, TheRatingIsTheirPointsOverTenBetweenOneAndAMillion) {
  const std::pair<int64_t, uint64_t> cases[] = {{0, 1},
                                                {9, 1},
                                                {10, 1},
                                                {15, 1},
                                                {99, 9},
                                                {12345, 1234},
                                                {10000000, 1000000},
                                                {10000001, 1000000},
                                                {4294967296ll, 1000000},
                                                {-1, 1000000}};
  for (const auto& [points, rating] : cases) EXPECT_EQ(LobbyHandshake::RatingOfPoints(points), rating) << points;
}

}  // namespace lobbyhandshaketest
