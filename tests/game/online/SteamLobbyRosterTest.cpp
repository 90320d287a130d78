// The game lobby's roster and ready hand-shake over the in-process hub: this
// machine (Alice) runs the network layer and the lobby's module state, the
// other member (Bob) is scripted and speaks session messages as raw
// packets. The host's table, token and answers; a member's requests judged
// against its token; forged host messages and forged reports for somebody
// else change nothing; on a member, the host's messages do act.
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "XApp/XAppUnit.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XCtr/XCtrUnit.h"
#include "XNet/XNetUnit.h"
#include "data/CommonGameData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "game/base/ScopedGameInterface.h"
#include "game/match/LobbyPacketSupport.h"
#include "game/steamservice/SteamServiceTestSupport.h"
#include "match/WiFiGameMachine.h"
#include "net/hDataDesc.h"
#include "net/hDataPage.h"
#include "net/hFinder.h"
#include "net/hSession.h"
#include "net/hString.h"
#include "net/net.h"
#include "net/tFinder.h"
#include "net/tPlayer.h"
#include "net/tPlayerIter.h"
#include "net/tSession.h"
#include "net/tasklist.h"
#include "online/SteamLobbyScreen.h"
#include "online/api/INetwork.h"
#include "online/api/NetworkFallback.h"
#include "shell/PlobsVAZStartup.h"
#include "shell/api/ApplicationFallback.h"
#include "shell/api/IApplication.h"
#include "steamservice/SteamLobbyService.h"

using namespace onlinetest;

namespace {

// The networked match as the lobby sees it: active, not in play.
class ActiveMatch : public NetworkFallback {
 public:
  bool IsMatchActive() override { return true; }
  bool IsMatchInPlay() override { return false; }
};

using lobbytest::OfType;
using lobbytest::Packet;
using lobbytest::Read32;
using lobbytest::Read64;
using lobbytest::Writer;

// The engine's classes (the team records the lobby hands over are made by
// class).
void StartLobbyEngine() {
  static bool s_started = false;
  if (s_started) return;
  s_started = true;
  XBaseStartup();
  XCtrStartup();
  XNetStartup();
  XAppStartup();
  PlobsVAZStartup();
  ASSERT_EQ(ZymInitialize(0), ZYM_OK);
  ZymClassManager::InitAllClasses();
}

class SteamLobbyRosterTest : public OnlineFixture {
 protected:
  void SetUp() override {
    StartLobbyEngine();
    OnlineFixture::SetUp();
    m_pAlice = std::make_unique<Peer>(*hub, "alice", true);
    m_pBob = std::make_unique<Peer>(*hub, "bob");
    m_pOldNetwork = g_Network.Register(&m_match);
    m_pData = std::make_unique<CommonGameData>();
    SteamLobbyScreen::ResetModule();
  }
  void TearDown() override {
    SteamLobbyScreen::State() = SteamLobbyScreen::Module();
    m_session.Kill();
    m_finder.Kill();
    Run([&] { return m_session.IsDead() && m_finder.IsDead(); });
    m_session.Done();
    m_finder.Done();
    net::Shutdown();
    Run([] { return net::matron.IsDead(); });
    net::Update();
    EXPECT_EQ(net::tasklist::GetCount(), 0u);
    g_LobbyService.Register(nullptr);
    SteamLobbyService::Instance().SetSteam(nullptr);
    g_Network.Register(m_pOldNetwork);
    m_pData.reset();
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
  // Frames of both peers, the layer and the roster pump until done holds.
  bool Run(const std::function<bool()>& done, int frames = 400) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Clock() += 16;
      m_pAlice->Frame();
      m_pBob->Frame();
      m_pAlice->Use();
      net::Update();
      if (m_bPump) SteamLobbyScreen::Pump(nullptr);
    }
    return done();
  }
  void Frames(int n) {
    int i = 0;
    Run([&] { return i++ >= n; }, n + 1);
  }
  // Every packet Bob has from Alice, in order.
  std::vector<Packet> Drain() { return lobbytest::Heard(*m_pBob, *m_pAlice); }
  void BobSays(const Writer& w) {
    m_pBob->Steam().SendMessage(m_pAlice->Id(), w.bytes.data(), (uint32_t)w.bytes.size());
    m_pAlice->Use();
  }
  static const SteamLobbyScreen::Row* RowOf(uint64_t id) {
    const SteamLobbyScreen::Module& m = SteamLobbyScreen::State();
    for (uint32_t i = 0; i < m.m_uPlayerCount; ++i)
      if (m.m_Rows[i].m_uId == id) return &m.m_Rows[i];
    return nullptr;
  }
  void GiveTeam() {
    ZymPtr<TeamData> pTeam = ZymCreate<TeamData>();
    ASSERT_TRUE(pTeam);
    SteamLobbyScreen::State().m_Teams.push_back(pTeam);
  }
  // Alice hosts and Bob joins; the roster holds both.
  void AliceHostsBobJoins() {
    StartLayer();
    m_finder.Publish();
    m_session.Init(m_finder, false);
    ASSERT_TRUE(Run([&] { return m_session.Get()->IsInState(net::tTask::kState_Open); }));
    Join(*m_pBob, *m_pAlice, {m_pAlice.get(), m_pBob.get()});
    m_pAlice->Use();
    ASSERT_TRUE(Run([&] { return m_pBob->Steam().AreConnectionsReady(); }));
    SteamLobbyScreen::ResetModule();
    m_bPump = true;
    ASSERT_TRUE(Run([&] { return SteamLobbyScreen::State().m_uPlayerCount == 2; }));
    Frames(10);
  }

  // Bob hosts; Alice's layer finds and joins his lobby; the roster holds
  // both and Alice's token is still 0.
  void BobHostsAliceJoins() {
    m_pBob->Steam().SetSchemeMode(NetSteam::kScheme_Beginner);
    m_pBob->Steam().SetGameStyle(NetSteam::kStyle_JustForFun);
    Host(*m_pBob, 3);
    StartLayer();
    m_finder.Discover();
    ASSERT_TRUE(Run([&] { return m_finder.Get()->IsInState(net::tTask::kState_Open); }));
    m_session.Init(m_finder, false);
    m_pAlice->Steam().JoinLobby(0);
    ASSERT_TRUE(Run([&] { return m_session.Get()->IsInState(net::tTask::kState_Open); }));
    ASSERT_TRUE(Run([&] { return m_pAlice->Steam().AreConnectionsReady(); }));
    ASSERT_FALSE(m_session.IsLocal());
    SteamLobbyScreen::ResetModule();
    ASSERT_EQ(SteamLobbyScreen::State().m_uToken, 0u);
    ASSERT_NO_FATAL_FAILURE(GiveTeam());
    m_bPump = true;
    ASSERT_TRUE(Run([&] { return SteamLobbyScreen::State().m_uPlayerCount == 2; }));
  }

  std::unique_ptr<Peer> m_pAlice;
  std::unique_ptr<Peer> m_pBob;
  ActiveMatch m_match;
  INetwork* m_pOldNetwork = nullptr;
  std::unique_ptr<CommonGameData> m_pData;
  net::hDataDesc m_schema;
  // The lobby works on the layer's well-known finder and session.
  net::hFinder& m_finder = net::finder;
  net::hSession& m_session = net::session;
  bool m_bPump = false;
};

// Once a session lobby takes the session over, the roster step without a
// screen leaves the lobby messages in the session for it; a new Steam
// lobby takes them again.
TEST_F(SteamLobbyRosterTest, ASessionLobbyTakingTheSessionOverKeepsItsMessages) {
  ASSERT_NO_FATAL_FAILURE(AliceHostsBobJoins());
  const uint64_t bob = m_pBob->Id();
  SteamLobbyScreen::HandOverSession();
  BobSays(Writer(161).U64(bob).U8(1));
  Frames(10);
  EXPECT_EQ(RowOf(bob)->m_uAffiliation, 2u);
  net::hMessage message = net::session.RecvMessage(158, 162);
  ASSERT_TRUE(message.IsValid());
  EXPECT_EQ(message.GetType(), 161u);
  EXPECT_EQ(message.GetSender(), bob);

  SteamLobbyScreen::ResetModule();
  ASSERT_TRUE(Run([&] { return SteamLobbyScreen::State().m_uPlayerCount == 2; }));
  BobSays(Writer(161).U64(bob).U8(1));
  EXPECT_TRUE(Run([&] { return RowOf(bob)->m_uAffiliation == 1u; }));
}

TEST_F(SteamLobbyRosterTest, TheHostsTableTokenAndAnnouncementsFollowTheSessionsPlayers) {
  ASSERT_NO_FATAL_FAILURE(AliceHostsBobJoins());
  const SteamLobbyScreen::Module& m = SteamLobbyScreen::State();
  // Rows in session order (ascending id); the first gets alliance 0, the
  // second the lowest free one; the token counts the newcomers from 1.
  std::vector<uint64_t> ids = {m_pAlice->Id(), m_pBob->Id()};
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(m.m_Rows[0].m_uId, ids[0]);
  EXPECT_EQ(m.m_Rows[1].m_uId, ids[1]);
  EXPECT_EQ(m.m_Rows[0].m_uAlliance, 0u);
  EXPECT_EQ(m.m_Rows[1].m_uAlliance, 1u);
  EXPECT_EQ(m.m_uToken, 3u);
  EXPECT_EQ(m.m_uLocalPid, m_pAlice->Id());
  EXPECT_EQ(m.m_uAllianceCount, 2u);
  ASSERT_NE(RowOf(m_pBob->Id()), nullptr);
  EXPECT_STREQ(RowOf(m_pBob->Id())->m_strName.c_str(), "bob");
  EXPECT_EQ(RowOf(m_pBob->Id())->m_uCount, 4u);

  // Bob heard a newcomer notice for each player and the alliance table
  // naming both rows, followed by two unused rows.
  const std::vector<Packet> heard = Drain();
  std::vector<uint64_t> announced;
  for (const Packet& p : OfType(heard, 128)) announced.push_back(Read64(p, 1));
  std::sort(announced.begin(), announced.end());
  EXPECT_EQ(announced, ids);
  const std::vector<Packet> tables = OfType(heard, 158);
  ASSERT_FALSE(tables.empty());
  const Packet& table = tables.back();
  ASSERT_EQ(table.size(), 1u + 4u * 10u);
  EXPECT_EQ(Read64(table, 1), ids[0]);
  EXPECT_EQ(Read64(table, 11), ids[1]);
  EXPECT_EQ(table[19], 1);
  EXPECT_EQ(Read64(table, 21), ~0ull);
  EXPECT_EQ(table[30], 4);
  // The periodic status carries the host's token.
  const std::vector<Packet> status = OfType(heard, 162);
  ASSERT_FALSE(status.empty());
  EXPECT_EQ(Read32(status.back(), 1 + 8 + 1 + 8), 3u);

  // Bob leaves: his row goes and the table closes up.
  m_pBob->Steam().LeaveLobby();
  m_pAlice->Use();
  ASSERT_TRUE(Run([&] { return m.m_uPlayerCount == 1; }));
  EXPECT_EQ(m.m_Rows[0].m_uId, m_pAlice->Id());
  EXPECT_EQ(m.m_Rows[1].m_uId, ~0ull);
}

TEST_F(SteamLobbyRosterTest, AMembersRequestsAreJudgedByTokenAndItsForgeriesChangeNothing) {
  ASSERT_NO_FATAL_FAILURE(AliceHostsBobJoins());
  ASSERT_NO_FATAL_FAILURE(GiveTeam());
  const SteamLobbyScreen::Module& m = SteamLobbyScreen::State();
  const uint64_t bob = m_pBob->Id();
  const uint64_t alice = m_pAlice->Id();
  Drain();

  // A request with the token Bob had before any status: refused.
  BobSays(Writer(129).U64(bob).U32(0));
  Frames(10);
  std::vector<Packet> heard = Drain();
  ASSERT_EQ(OfType(heard, 130).size(), 1u);
  EXPECT_EQ(Read64(OfType(heard, 130)[0], 1), bob);
  EXPECT_EQ(Read32(OfType(heard, 130)[0], 9), 3u);
  EXPECT_TRUE(OfType(heard, 131).empty());
  EXPECT_EQ(RowOf(bob)->m_uReady, 0u);

  // With the host's token: accepted, and his row is ready.
  BobSays(Writer(129).U64(bob).U32(3));
  Frames(10);
  heard = Drain();
  ASSERT_EQ(OfType(heard, 131).size(), 1u);
  EXPECT_EQ(Read64(OfType(heard, 131)[0], 1), bob);
  EXPECT_EQ(RowOf(bob)->m_uReady, 3u);

  // An old token again: refused, and the row falls back to not ready.
  BobSays(Writer(129).U64(bob).U32(2));
  Frames(10);
  heard = Drain();
  EXPECT_EQ(OfType(heard, 130).size(), 1u);
  EXPECT_EQ(RowOf(bob)->m_uReady, 0u);

  // Forgeries: Bob accepting himself, an alliance table, a reset, a
  // withdrawal done, a huge token, and requests and reports for Alice.
  const uint32_t aliceAlliance = RowOf(alice)->m_uAlliance;
  BobSays(Writer(131).U64(bob).U32(3));
  Writer table(158);
  table.U64(alice).U8(3).U8(1).U64(bob).U8(3).U8(1).U64(~0ull).U8(0).U8(4).U64(~0ull).U8(0).U8(4);
  BobSays(table);
  BobSays(Writer(162).U64(bob).U8(50).U64(0).U32(0xFFFFFFF0u));
  BobSays(Writer(129).U64(alice).U32(3));
  BobSays(Writer(161).U64(alice).U8(1));
  BobSays(Writer(162).U64(alice).U8(9).U64(9).U32(3));
  Frames(10);
  heard = Drain();
  EXPECT_EQ(RowOf(bob)->m_uReady, 0u);
  EXPECT_EQ(RowOf(alice)->m_uAlliance, aliceAlliance);
  EXPECT_EQ(RowOf(bob)->m_uAlliance, 1u);
  EXPECT_EQ(RowOf(bob)->m_uCount, 4u);
  EXPECT_EQ(m.m_uToken, 3u);
  EXPECT_EQ(RowOf(alice)->m_uAffiliation, 2u);
  EXPECT_NE(RowOf(alice)->m_uCompletion, 9u);
  // Bob's own status still counts for his row.
  EXPECT_EQ(RowOf(bob)->m_uCompletion, 50u);
  // No answer went out to the forged request for Alice.
  EXPECT_TRUE(OfType(heard, 130).empty());
  EXPECT_TRUE(OfType(heard, 131).empty());

  // The host's token still lets Bob in: the forged token wrapped nothing.
  BobSays(Writer(129).U64(bob).U32(3));
  Frames(10);
  EXPECT_EQ(OfType(Drain(), 131).size(), 1u);
  EXPECT_EQ(RowOf(bob)->m_uReady, 3u);

  // Bob withdraws: the host confirms and his row is not ready.
  BobSays(Writer(132).U64(bob).U32(3));
  Frames(10);
  heard = Drain();
  ASSERT_EQ(OfType(heard, 133).size(), 1u);
  EXPECT_EQ(Read64(OfType(heard, 133)[0], 1), bob);
  EXPECT_EQ(RowOf(bob)->m_uReady, 0u);

  // The host's own request goes through the same messages.
  SteamLobbyScreen::SendMessage(SteamLobbyScreen::kMsg_ReadyRequest);
  EXPECT_EQ(RowOf(alice)->m_uReady, 2u);
  Frames(10);
  EXPECT_EQ(RowOf(alice)->m_uReady, 3u);
}

// A member's reports and requests with values no honest member sends, of
// the wrong length, or naming somebody else are refused with a log line and
// change nothing; its honest report still counts. In the all-gamers match a
// member rates itself by its points (1 to 1,000,000); in the others nobody
// rates.
TEST_F(SteamLobbyRosterTest, AMembersDishonestReportsAreRefusedWithALogLine) {
  ASSERT_NO_FATAL_FAILURE(AliceHostsBobJoins());
  const SteamLobbyScreen::Module& m = SteamLobbyScreen::State();
  const uint64_t bob = m_pBob->Id();
  const uint64_t alice = m_pAlice->Id();
  const WiFiGame::eMode mode = WiFiGame::GetMode();
  WiFiGame::Reset(WiFiGame::kMode_AllGamers);
  BobSays(Writer(162).U64(bob).U8(40).U64(500).U32(3));
  BobSays(Writer(161).U64(bob).U8(1));
  Frames(10);
  ASSERT_EQ(RowOf(bob)->m_uCompletion, 40u);
  ASSERT_EQ(RowOf(bob)->m_uRating, 500u);
  ASSERT_EQ(RowOf(bob)->m_uAffiliation, 1u);
  Drain();
  struct Case {
    const char* m_pWhat;
    Writer m_message;
    WiFiGame::eMode m_mode;
  };
  Writer table(158);
  table.U64(alice).U8(3).U8(1).U64(bob).U8(3).U8(1).U64(~0ull).U8(0).U8(4).U64(~0ull).U8(0).U8(4);
  Writer noCreatures(158);
  noCreatures.U64(bob).U8(1).U8(0).U64(~0ull).U8(0).U8(4).U64(~0ull).U8(0).U8(4).U64(~0ull).U8(0).U8(4);
  const Case cases[] = {
      {"a completion above 100", Writer(162).U64(bob).U8(101).U64(500).U32(3), WiFiGame::kMode_AllGamers},
      {"a rating above 1,000,000", Writer(162).U64(bob).U8(40).U64(1000001).U32(3), WiFiGame::kMode_AllGamers},
      {"a rating of 0 in the all-gamers match", Writer(162).U64(bob).U8(40).U64(0).U32(3), WiFiGame::kMode_AllGamers},
      {"a rating in a match without ratings", Writer(162).U64(bob).U8(40).U64(500).U32(3), WiFiGame::kMode_Lobby},
      {"a status without its token", Writer(162).U64(bob).U8(90).U64(900), WiFiGame::kMode_AllGamers},
      {"a status naming the host", Writer(162).U64(alice).U8(9).U64(9).U32(3), WiFiGame::kMode_AllGamers},
      {"a side of 3", Writer(161).U64(bob).U8(3), WiFiGame::kMode_AllGamers},
      {"a side of 0", Writer(161).U64(bob).U8(0), WiFiGame::kMode_AllGamers},
      {"a side for the host", Writer(161).U64(alice).U8(2), WiFiGame::kMode_AllGamers},
      {"a member's alliance table", table, WiFiGame::kMode_AllGamers},
      {"a team of no creatures", noCreatures, WiFiGame::kMode_AllGamers},
      {"a request for the host", Writer(129).U64(alice).U32(3), WiFiGame::kMode_AllGamers},
      {"a request without its token", Writer(129).U64(bob), WiFiGame::kMode_AllGamers},
      {"a request with a word too many", Writer(129).U64(bob).U32(3).U32(0), WiFiGame::kMode_AllGamers},
      {"a withdrawal for the host", Writer(132).U64(alice).U32(3), WiFiGame::kMode_AllGamers},
      {"a member's acceptance", Writer(131).U64(bob).U32(3), WiFiGame::kMode_AllGamers},
      {"a member's reset", Writer(134).U64(alice), WiFiGame::kMode_AllGamers},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pWhat);
    WiFiGame::Reset(c.m_mode);
    const SteamLobbyScreen::Module before = m;
    std::string logged;
    {
      LogLines log;
      BobSays(c.m_message);
      Frames(10);
      logged = log.Take();
    }
    EXPECT_TRUE(logged.find("SteamLobbyScreen: message") != std::string::npos ||
                logged.find("dropped") != std::string::npos)
        << logged;
    for (uint32_t i = 0; i < SteamLobbyScreen::kNumRows; ++i) {
      EXPECT_EQ(m.m_Rows[i].m_uCompletion, before.m_Rows[i].m_uCompletion);
      EXPECT_EQ(m.m_Rows[i].m_uRating, before.m_Rows[i].m_uRating);
      EXPECT_EQ(m.m_Rows[i].m_uAffiliation, before.m_Rows[i].m_uAffiliation);
      EXPECT_EQ(m.m_Rows[i].m_uAlliance, before.m_Rows[i].m_uAlliance);
      EXPECT_EQ(m.m_Rows[i].m_uCount, before.m_Rows[i].m_uCount);
      EXPECT_EQ(m.m_Rows[i].m_uReady, before.m_Rows[i].m_uReady);
    }
    EXPECT_EQ(m.m_uToken, before.m_uToken);
    // Nothing was answered.
    const std::vector<Packet> heard = Drain();
    EXPECT_TRUE(OfType(heard, 130).empty());
    EXPECT_TRUE(OfType(heard, 131).empty());
    EXPECT_TRUE(OfType(heard, 133).empty());
  }
  // Bob's honest report still counts, in either kind of match.
  WiFiGame::Reset(WiFiGame::kMode_AllGamers);
  BobSays(Writer(162).U64(bob).U8(100).U64(1000000).U32(3));
  BobSays(Writer(161).U64(bob).U8(2));
  Frames(10);
  EXPECT_EQ(RowOf(bob)->m_uCompletion, 100u);
  EXPECT_EQ(RowOf(bob)->m_uRating, 1000000u);
  EXPECT_EQ(RowOf(bob)->m_uAffiliation, 2u);
  WiFiGame::Reset(WiFiGame::kMode_Lobby);
  BobSays(Writer(162).U64(bob).U8(30).U64(0).U32(3));
  Frames(10);
  EXPECT_EQ(RowOf(bob)->m_uCompletion, 30u);
  EXPECT_EQ(RowOf(bob)->m_uRating, 0u);
  WiFiGame::Reset(mode);
}

TEST_F(SteamLobbyRosterTest, OnAMemberOnlyTheHostsMessagesAct) {
  ASSERT_NO_FATAL_FAILURE(BobHostsAliceJoins());
  const SteamLobbyScreen::Module& m = SteamLobbyScreen::State();
  const uint64_t bob = m_pBob->Id();
  const uint64_t alice = m_pAlice->Id();
  // A member sends no newcomer notices and keeps its token.
  EXPECT_TRUE(OfType(Drain(), 128).empty());
  EXPECT_EQ(m.m_uToken, 0u);

  // The host's status raises the token; its table sets the alliances.
  BobSays(Writer(162).U64(bob).U8(100).U64(0).U32(3));
  Writer table(158);
  table.U64(alice).U8(2).U8(3).U64(bob).U8(1).U8(4).U64(~0ull).U8(0).U8(4).U64(~0ull).U8(0).U8(4);
  BobSays(table);
  Frames(10);
  EXPECT_EQ(m.m_uToken, 3u);
  EXPECT_EQ(RowOf(alice)->m_uAlliance, 2u);
  EXPECT_EQ(RowOf(alice)->m_uCount, 3u);

  // The host's acceptance makes Alice ready; its reset clears every row.
  SteamLobbyScreen::SendMessage(SteamLobbyScreen::kMsg_ReadyRequest);
  BobSays(Writer(131).U64(alice).U32(3));
  Frames(10);
  EXPECT_EQ(RowOf(alice)->m_uReady, 3u);
  BobSays(Writer(134).U64(alice));
  Frames(10);
  EXPECT_EQ(RowOf(alice)->m_uReady, 0u);

  // A new game set-up from the host drops readiness, even one that does
  // not read (it is refused with a log line and changes no game data).
  SteamLobbyScreen::SendMessage(SteamLobbyScreen::kMsg_ReadyRequest);
  BobSays(Writer(131).U64(alice).U32(3));
  Frames(10);
  ASSERT_EQ(RowOf(alice)->m_uReady, 3u);
  const uint32_t gameType = CommonGameData::GetGameType();
  BobSays(Writer(170).U32(6).U8(1).U8(2).U8(3).U8(4).U8(5).U8(6));
  Frames(10);
  EXPECT_EQ(RowOf(alice)->m_uReady, 0u);
  EXPECT_EQ(CommonGameData::GetGameType(), gameType);
}

// The application as far as the HUD's safe zone goes.
class SafeZoneApp : public ApplicationFallback {
 public:
  float GetSafeZonePc() override { return m_fZone; }
  void SetSafeZonePc(float fraction) override { m_fZone = fraction; }
  float m_fZone = 0.0f;
};

// While a game lobby screen exists the HUD's safe-zone fraction is a tenth;
// the fraction before it comes back when it goes.
TEST(SteamLobbyScreenSafeZone, IsATenthWhileTheScreenExists) {
  StartLobbyEngine();
  SafeZoneApp app;
  app.m_fZone = 0.03f;
  ScopedGameInterface<IApplication> use(g_App, &app);
  {
    ZymPtr<SteamLobbyScreen> pScreen(ZymCreate<SteamLobbyScreen>());
    ASSERT_TRUE(pScreen);
    EXPECT_EQ(SteamLobbyScreen::kfSafeZone, app.m_fZone);
    EXPECT_EQ(0.1f, app.m_fZone);
  }
  EXPECT_EQ(0.03f, app.m_fZone);
}

// A member that has not yet heard the host's token takes the host's
// acceptance of somebody's readiness at a newer token: the row is ready and
// the token the host's. An acceptance at an older token than the member
// holds is stale and changes nothing.
TEST_F(SteamLobbyRosterTest, AMemberTakesTheHostsAcceptanceAtANewerToken) {
  ASSERT_NO_FATAL_FAILURE(BobHostsAliceJoins());
  const SteamLobbyScreen::Module& m = SteamLobbyScreen::State();
  const uint64_t bob = m_pBob->Id();
  ASSERT_EQ(m.m_uToken, 0u);
  BobSays(Writer(131).U64(bob).U32(3));
  Frames(10);
  EXPECT_EQ(RowOf(bob)->m_uReady, 3u);
  EXPECT_EQ(m.m_uToken, 3u);
  BobSays(Writer(133).U64(bob));
  Frames(10);
  ASSERT_EQ(RowOf(bob)->m_uReady, 0u);
  BobSays(Writer(131).U64(bob).U32(2));
  Frames(10);
  EXPECT_EQ(RowOf(bob)->m_uReady, 0u);
  EXPECT_EQ(m.m_uToken, 3u);
}

// A member that asks before the host's status has brought it the roster's
// token is refused; it takes the host's token from the refusal and asks
// again, so that one press makes it ready. A refusal at the token it holds
// (the host's start under way) stands.
TEST_F(SteamLobbyRosterTest, AMemberRefusedForAnOldTokenAsksAgainWithTheHosts) {
  ASSERT_NO_FATAL_FAILURE(BobHostsAliceJoins());
  const SteamLobbyScreen::Module& m = SteamLobbyScreen::State();
  const uint64_t alice = m_pAlice->Id();
  Drain();
  SteamLobbyScreen::SendMessage(SteamLobbyScreen::kMsg_ReadyRequest);
  Frames(10);
  std::vector<Packet> heard = Drain();
  ASSERT_EQ(OfType(heard, 129).size(), 1u);
  EXPECT_EQ(Read32(OfType(heard, 129)[0], 9), 0u);
  BobSays(Writer(130).U64(alice).U32(3));
  Frames(10);
  EXPECT_EQ(m.m_uToken, 3u);
  heard = Drain();
  ASSERT_EQ(OfType(heard, 129).size(), 1u);
  EXPECT_EQ(Read64(OfType(heard, 129)[0], 1), alice);
  EXPECT_EQ(Read32(OfType(heard, 129)[0], 9), 3u);
  EXPECT_EQ(RowOf(alice)->m_uReady, 2u);
  BobSays(Writer(131).U64(alice).U32(3));
  Frames(10);
  EXPECT_EQ(RowOf(alice)->m_uReady, 3u);
  // Withdrawn, then refused at the token Alice holds: no new request.
  BobSays(Writer(133).U64(alice));
  SteamLobbyScreen::SendMessage(SteamLobbyScreen::kMsg_ReadyRequest);
  Frames(10);
  Drain();
  BobSays(Writer(130).U64(alice).U32(3));
  Frames(10);
  EXPECT_TRUE(OfType(Drain(), 129).empty());
  EXPECT_EQ(RowOf(alice)->m_uReady, 0u);
}

TEST(SteamLobbyChat, LinesBreakAtTheLastSpaceThatFitsOrAtTheWidth) {
  // Every character is 10 units wide: 24 fit in 240.
  const auto fit = [](const std::string& rest) { return (uint32_t)std::min<size_t>(rest.size(), 24); };
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"short line", {"short line"}},
      {"", {""}},
      {"abcdefghijklmnopqrstuvwxyz", {"abcdefghijklmnopqrstuvwx", "yz"}},
      {"the quick brown fox jumps over the lazy dog", {"the quick brown fox", " jumps over the lazy dog"}},
      {"aaaaaaaaaaaaaaaaaaaaaaa bbbb", {"aaaaaaaaaaaaaaaaaaaaaaa", " bbbb"}},
      {" leadingspacethenaverylongword", {" leadingspacethenaverylo", "ngword"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SteamLobbyScreen::BreakChatLine(c.text, fit), c.pieces) << c.text;
  // Nothing fits at all: one character per piece, so the line still ends.
  const auto none = [](const std::string&) { return 0u; };
  EXPECT_EQ(SteamLobbyScreen::BreakChatLine("ab", none), std::vector<std::string>({"a", "b"}));
}

TEST(SteamLobbySchemeMode, TitlesMapToTheirModesAndPlayerMadeSchemesToNone) {
  EXPECT_EQ(SteamLobbyScreen::SchemeModeOfTitle("FEText.Beginner", false), 1);
  EXPECT_EQ(SteamLobbyScreen::SchemeModeOfTitle("Full Plobage", false), 4);
  EXPECT_EQ(SteamLobbyScreen::SchemeModeOfTitle("FEText.BnG", false), 9);
  EXPECT_EQ(SteamLobbyScreen::SchemeModeOfTitle("FEText.WarZone1", false), 8);
  EXPECT_EQ(SteamLobbyScreen::SchemeModeOfTitle("FEText.Beginner", true), 0);
  EXPECT_EQ(SteamLobbyScreen::SchemeModeOfTitle("FEText.Beginners", false), 0);
  EXPECT_EQ(SteamLobbyScreen::SchemeModeOfTitle(nullptr, false), 0);
}

}  // namespace
