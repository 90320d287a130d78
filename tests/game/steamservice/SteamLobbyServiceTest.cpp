// The network layer's finder and session over the Steam service on the
// in-process hub: this machine runs the layer (its lobby service bound to
// one peer's Steam service) while the other peer's Steam service is driven
// directly. Publishing and discovering open the finder, the session lists
// both players in ascending id, messages loop back to the host and travel
// as packets, and a received message names the peer it came from whatever
// its fields say.
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "SteamServiceTestSupport.h"
#include "XBase/ZymClock.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "game/match/MatchTestSupport.h"
#include "match/WiFiGameMachine.h"
#include "net/SessionMessages.h"
#include "net/hFinder.h"
#include "net/hGamer.h"
#include "net/hMessage.h"
#include "net/hSession.h"
#include "net/net.h"
#include "net/tFinder.h"
#include "net/tGamer.h"
#include "net/tMatch.h"
#include "net/tMessageInfra.h"
#include "net/tPlayer.h"
#include "net/tPlayerIter.h"
#include "net/tSession.h"
#include "net/tasklist.h"
#include "online/NetworkedMatchService.h"
#include "online/OnlineService.h"
#include "social/GamerProfilesService.h"
#include "steamservice/SteamLobbyService.h"

using namespace onlinetest;

namespace {

class SteamLobbyServiceTest : public OnlineFixture {
 protected:
  void SetUp() override {
    OnlineFixture::SetUp();
    m_pAlice = std::make_unique<Peer>(*hub, "alice");
    m_pBob = std::make_unique<Peer>(*hub, "bob");
  }
  void TearDown() override {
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
    m_pBob.reset();
    m_pAlice.reset();
    OnlineFixture::TearDown();
  }
  // Runs the layer on the peer's machine.
  void StartLayerOn(Peer& peer) {
    m_pLocal = &peer;
    SteamLobbyService::Instance().SetSteam(&peer.Steam());
    g_LobbyService.Register(&SteamLobbyService::Instance());
    net::Startup(1);
    ASSERT_TRUE(Run([] { return net::matron.Get()->IsInState(net::tTask::kState_Open); }));
    m_schema.Init();
    for (const char* pName : {"aMaxPlayers", "aSchemeMode", "aGameMode", "aPlayMode", "aIntRank"})
      m_schema.AppendSint32(pName);
    m_schema.AppendString("aRank");
    m_finder.Init(m_schema);
    net::hDataPage page = m_finder.GetDataPage();
    page.SetSint32("aMaxPlayers", 4);
    page.SetSint32("aSchemeMode", NetSteam::kScheme_Beginner);
    page.SetSint32("aPlayMode", NetSteam::kStyle_JustForFun);
    net::hString rank;
    rank.Init("");
    page.SetString("aRank", rank);
    m_finder.SetOpenPubSlots(3);
  }
  // Frames of both peers and of the layer until done holds.
  bool Run(const std::function<bool()>& done, int frames = 400) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Clock() += 16;
      m_pAlice->Frame();
      m_pBob->Frame();
      if (m_pLocal) m_pLocal->Use();
      net::Update();
    }
    return done();
  }
  std::vector<uint64_t> PlayerIds() {
    std::vector<uint64_t> ids;
    net::tPlayerIter it;
    for (it.Init(m_session); !it.Null(); it.Next()) ids.push_back(it.Player()->GetId());
    return ids;
  }

  std::unique_ptr<Peer> m_pAlice;
  std::unique_ptr<Peer> m_pBob;
  Peer* m_pLocal = nullptr;
  net::hDataDesc m_schema;
  net::hFinder m_finder;
  net::hSession m_session;
};

TEST_F(SteamLobbyServiceTest, APublishedMatchCarriesMessagesBothWaysWithTheirTrueSender) {
  StartLayerOn(*m_pAlice);
  m_finder.Publish();
  m_session.Init(m_finder, false);
  ASSERT_TRUE(Run([&] { return m_finder.Get()->IsInState(net::tTask::kState_Open); }));
  ASSERT_TRUE(m_pAlice->Steam().IsThisMyLobby());
  ASSERT_TRUE(Run([&] { return m_session.Get()->IsInState(net::tTask::kState_Open); }));
  EXPECT_EQ(PlayerIds(), std::vector<uint64_t>({m_pAlice->Id()}));
  EXPECT_TRUE(m_session.IsLocal());

  // Alone in the lobby, the host still hears its own message.
  net::hMessage message;
  message.Init(150);
  message.Set32(42);
  m_session.SendMessage(message);
  net::hMessage back;
  ASSERT_TRUE(Run([&] { return (back = m_session.RecvMessage(150, 150).Get()).IsValid(); }));
  EXPECT_EQ(back.GetSender(), m_pAlice->Id());

  // Outside a lobby nobody owns one; inside, both see its starter.
  EXPECT_EQ(m_pBob->Steam().GetLobbyOwnerID(), NetSteam::kNoId);
  Join(*m_pBob, *m_pAlice, {m_pAlice.get(), m_pBob.get()});
  std::vector<uint64_t> both = {m_pAlice->Id(), m_pBob->Id()};
  std::sort(both.begin(), both.end());
  ASSERT_TRUE(Run([&] { return PlayerIds() == both; }));
  EXPECT_EQ(m_finder.Get()->GetSetup()->GetUsedPubSlots(), 2);
  EXPECT_EQ(m_pAlice->Steam().GetLobbyOwnerID(), m_pAlice->Id());
  EXPECT_EQ(m_pBob->Steam().GetLobbyOwnerID(), m_pAlice->Id());
  ASSERT_TRUE(Run([&] { return m_pBob->Steam().AreConnectionsReady(); }));

  // Bob's message names Alice in its fields; the session records Bob.
  std::vector<uint8_t> packet = {155};
  for (int i = 0; i < 8; ++i) packet.push_back(uint8_t(m_pAlice->Id() >> (8 * i)));
  m_pBob->Steam().SendMessage(m_pAlice->Id(), packet.data(), (uint32_t)packet.size());
  net::hMessage got;
  ASSERT_TRUE(Run([&] { return (got = m_session.RecvMessage(150, 160).Get()).IsValid(); }));
  EXPECT_EQ(got.GetType(), 155);
  EXPECT_EQ(got.GetSender(), m_pBob->Id());
  uint64_t named = 0;
  got.Get64(&named);
  EXPECT_EQ(named, m_pAlice->Id());

  // The host's message reaches Bob as one packet.
  message.Init(151);
  message.Set8(9);
  m_session.SendMessage(message);
  std::vector<uint8_t> received(NetSteamImpl::kMaxPacket);
  uint32_t size = 0;
  ASSERT_TRUE(Run([&] {
    size = (uint32_t)received.size();
    return m_pBob->Steam().ReceiveMessage(m_pAlice->Id(), received.data(), size);
  }));
  EXPECT_EQ(std::vector<uint8_t>(received.begin(), received.begin() + size), std::vector<uint8_t>({151, 9}));

  m_session.EnterPlay();
  EXPECT_EQ(m_finder.Get()->GetSetup()->GetOpenSlots(), 0);
}

TEST_F(SteamLobbyServiceTest, DiscoverOpensOnTheFoundLobbyAndTheJoinersSessionListsBoth) {
  // Bob hosts a match of the settings Alice's finder searches with: three
  // players, beginners, just for fun.
  m_pBob->Steam().SetSchemeMode(NetSteam::kScheme_Beginner);
  m_pBob->Steam().SetGameStyle(NetSteam::kStyle_JustForFun);
  Host(*m_pBob, 3);
  StartLayerOn(*m_pAlice);
  m_finder.Discover();
  ASSERT_TRUE(Run([&] { return m_finder.Get()->IsInState(net::tTask::kState_Open); }));
  EXPECT_GT(m_pAlice->Steam().GetLobbyCount(), 0u);
  m_session.Init(m_finder, false);
  // The online set-up joins the found lobby.
  m_pAlice->Steam().JoinLobby(0);
  ASSERT_TRUE(Run([&] { return m_session.Get()->IsInState(net::tTask::kState_Open); }));
  std::vector<uint64_t> both = {m_pAlice->Id(), m_pBob->Id()};
  std::sort(both.begin(), both.end());
  ASSERT_TRUE(Run([&] { return PlayerIds() == both; }));
  EXPECT_FALSE(m_session.IsLocal());
}

TEST_F(SteamLobbyServiceTest, SessionPlayersStandForGamersNamedAsTheHubNamesTheMembers) {
  StartLayerOn(*m_pAlice);
  m_finder.Publish();
  m_session.Init(m_finder, false);
  ASSERT_TRUE(Run([&] { return m_session.Get()->IsInState(net::tTask::kState_Open); }));
  Join(*m_pBob, *m_pAlice, {m_pAlice.get(), m_pBob.get()});
  ASSERT_TRUE(Run([&] { return PlayerIds().size() == 2; }));
  // The local player stands for the well-known gamer, signed in under the
  // local user's name; the other for a gamer of the member's name.
  ASSERT_TRUE(Run([&] { return net::gamer.IsSignedIn(); }, 200));
  EXPECT_STREQ(net::gamer.GetName().GetText(), "alice");
  EXPECT_EQ(net::gamer.GetId(), m_pAlice->Id());
  // The screens see the network mode up and the signed-in local gamer.
  EXPECT_TRUE(NetworkedMatchService::Instance().IsNetworkModeUp());
  EXPECT_EQ(GamerProfilesService::Instance().GetLocalGamer(), m_pAlice->Id());
  net::hGamer bob;
  for (const net::tPlayer* p = m_session.Get()->GetHead(); p; p = p->GetNext()) {
    ASSERT_NE(p->GetGamer(), nullptr);
    if (p->GetId() == m_pBob->Id()) bob = net::hGamer(p->GetGamer());
    if (p->GetId() == m_pAlice->Id()) {
      EXPECT_EQ(p->GetGamer(), net::gamer.Get());
    }
  }
  ASSERT_TRUE(bob.IsValid());
  EXPECT_STREQ(bob.GetName().GetText(), "bob");
  EXPECT_FALSE(bob.IsLocal());
  // Bob leaves: his player and his gamer end, the local gamer stays.
  m_pBob->Steam().LeaveLobby();
  ASSERT_TRUE(Run([&] { return PlayerIds().size() == 1 && bob.IsDead(); }));
  EXPECT_EQ(bob.GetResult(), 0);
  EXPECT_TRUE(net::gamer.IsSignedIn());
}

TEST_F(SteamLobbyServiceTest, WithTheClanRuleANewcomerWithoutAClanIsKickedAndLeavesTheLobby) {
  StartLayerOn(*m_pAlice);
  m_finder.Publish();
  m_session.Init(m_finder, true);
  ASSERT_TRUE(Run([&] { return m_session.Get()->IsInState(net::tTask::kState_Open); }));
  Join(*m_pBob, *m_pAlice, {m_pAlice.get(), m_pBob.get()});
  ASSERT_TRUE(Run([&] { return !m_pBob->Steam().IsInLobby(); }));
  EXPECT_TRUE(m_pBob->Steam().WasIKicked());
  ASSERT_TRUE(Run([&] { return m_pAlice->Steam().GetLobbyMemberCount() == 1; }));
  EXPECT_EQ(PlayerIds(), std::vector<uint64_t>({m_pAlice->Id()}));
}

}  // namespace

namespace {

uint32_t HubClock() { return Clock(); }

std::vector<uint8_t> Wire(const net::hMessage& m) {
  auto* p = dynamic_cast<net::tMessageInfra*>(m.Get());
  return p ? std::vector<uint8_t>(p->GetData(), p->GetData() + p->GetSize()) : std::vector<uint8_t>();
}

}  // namespace

// The game's own machine over the real session on the hub: Alice hosts and
// starts the match; Bob, driven by hand, answers with his team. Alice's
// machine hands out the game data and the (empty) landscape as packets to
// Bob, takes his team as the second game slot and reaches the round.
TEST_F(SteamLobbyServiceTest, TheMatchMachineHandsOutTheDataOverTheSession) {
  namespace sm = SessionMessages;
  matchtest::StartEngine();
  ZymSetClockSource(&HubClock);
  StartLayerOn(*m_pAlice);
  m_finder.Publish();
  net::session.Init(m_finder, false);
  ASSERT_TRUE(Run([&] { return net::session.Get() && net::session.Get()->IsInState(net::tTask::kState_Open); }));
  Join(*m_pBob, *m_pAlice, {m_pAlice.get(), m_pBob.get()});
  ASSERT_TRUE(Run([&] { return m_pBob->Steam().AreConnectionsReady(); }));

  CommonGameData data;
  data.ResetAllData();
  data.GetGameData().m_nRandomSeed = 0x5EED;
  ZymPtr<TeamData> pOwn(ZymCreate<TeamData>());
  pOwn->SetIdent(7);
  ASSERT_TRUE(data.AppendGameSlot(pOwn, 0, "Alice"));
  INetwork& network = OnlineService::Instance();
  network.ResetMatch(WiFiGame::kMode_Lobby);
  ASSERT_TRUE(Run([&] {
    network.UpdateMatch();
    return WiFiGame::Current().m_peers.m_count == 2;
  }));
  WiFiGame::EnterPlay();

  // Bob sends his team once the hand-out has begun.
  ZymPtr<TeamData> pBobs(ZymCreate<TeamData>());
  pBobs->SetIdent(9);
  std::vector<uint8_t> archive(WiFiGame::kExchangeBuffer);
  archive.resize(WiFiGame::WriteTeam(pBobs, archive.data(), (uint32_t)archive.size()));
  ASSERT_FALSE(archive.empty());
  std::vector<uint8_t> types;
  std::vector<uint8_t> packet(NetSteamImpl::kMaxPacket);
  bool bSent = false;
  const bool bReached = Run(
      [&] {
        network.UpdateMatch();
        uint32_t size = (uint32_t)packet.size();
        while (m_pBob->Steam().ReceiveMessage(m_pAlice->Id(), packet.data(), size)) {
          types.push_back(packet[0]);
          size = (uint32_t)packet.size();
        }
        if (!bSent && std::find(types.begin(), types.end(), sm::kType_GameDataEnd) != types.end()) {
          for (uint32_t at = 0; at < archive.size(); at += WiFiGame::kHunk) {
            sm::Chunk c;
            c.m_id = m_pBob->Id();
            c.m_length = std::min<uint32_t>(WiFiGame::kHunk, (uint32_t)archive.size() - at);
            std::memcpy(c.m_bytes, archive.data() + at, c.m_length);
            const std::vector<uint8_t> w = Wire(sm::Write(sm::kType_TeamChunk, c));
            m_pBob->Steam().SendMessage(m_pAlice->Id(), w.data(), (uint32_t)w.size());
          }
          const std::vector<uint8_t> end = Wire(sm::Write(sm::kType_TeamEnd, sm::IdOnly{m_pBob->Id()}));
          m_pBob->Steam().SendMessage(m_pAlice->Id(), end.data(), (uint32_t)end.size());
          bSent = true;
        }
        return WiFiGame::Current().m_state == WiFiGame::kState_Init_Round;
      },
      4000);
  const std::string state = WiFiGame::GetCurrentStateName();
  network.ResetMatch(WiFiGame::kMode_Offline);
  Run([&] { return net::session.IsDead(); });
  net::session.Done();
  ZymSetClockSource(nullptr);
  ASSERT_TRUE(bReached) << state;

  // Bob saw the whole hand-out in order, his own team's messages aside.
  const std::vector<uint8_t> order = {sm::kType_StartPlay, sm::kType_GameDataChunk, sm::kType_GameDataEnd,
                                      sm::kType_TeamChunk, sm::kType_TeamEnd,       sm::kType_LandSize,
                                      sm::kType_LandEnd};
  std::vector<uint8_t> seen;
  for (uint8_t t : types)
    if (seen.empty() || seen.back() != t) seen.push_back(t);
  EXPECT_EQ(order, seen);
  // Both teams are game slots, in ascending identifier order; the game data
  // stayed the host's.
  EXPECT_EQ(0x5EEDu, data.GetGameData().m_nRandomSeed);
  ASSERT_EQ(2u, CommonGameData::GetGameSlotCount());
  const bool bAliceFirst = m_pAlice->Id() < m_pBob->Id();
  EXPECT_EQ(bAliceFirst ? 7u : 9u, CommonGameData::GetGameSlotTeam(0)->GetIdent());
  EXPECT_EQ(bAliceFirst ? 9u : 7u, CommonGameData::GetGameSlotTeam(1)->GetIdent());
}
