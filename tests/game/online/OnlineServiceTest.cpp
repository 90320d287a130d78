// The network interface's Steam entries as the program registers them: the
// tick, the shut-down, the lobby's game style and the accepted invitation
// come from the Steam service's singleton; so do the screens' questions
// about the lobby, its members and their custom landscape.
#include <gtest/gtest.h>

#include "game/steamservice/SteamServiceTestSupport.h"
#include "input/VPadStatus.h"
#include "match/WiFiGameMachine.h"
#include "online/LobbyService.h"
#include "online/NetworkedMatchService.h"
#include "online/OnlineScreensService.h"
#include "online/OnlineService.h"
#include "social/GamerProfilesService.h"

using namespace onlinetest;

namespace {

class OnlineServiceTest : public OnlineFixture {
 protected:
  void TearDown() override {
    NetSteam::ShutDown();
    OnlineFixture::TearDown();
  }
};

}  // namespace

TEST_F(OnlineServiceTest, TheSteamEntriesAnswerFromTheService) {
  auto client = steamtest::Client(*hub, "alice");
  SteamContext::MakeCurrent(client.get());
  INetwork& network = OnlineService::Instance();
  EXPECT_EQ(network.GetSteamGameStyle(), (uint32_t)NetSteam::kStyle_Ranked);
  NetSteam::GetInstance()->SetGameStyle(NetSteam::kStyle_Private);
  EXPECT_EQ(network.GetSteamGameStyle(), (uint32_t)NetSteam::kStyle_Private);
  EXPECT_FALSE(network.HasAcceptedInvitation());

  // The tick runs the service: a lobby asked for is entered.
  NetSteam::GetInstance()->SetGameStyle(NetSteam::kStyle_JustForFun);
  NetSteam::GetInstance()->SetMaxPlayers(2);
  NetSteam::GetInstance()->StartLobby(false);
  ASSERT_TRUE(steamtest::PumpUntil({client.get()}, [&] {
    network.NetSteamTick(Clock());
    return NetSteam::GetInstance()->IsInLobby();
  }));
  // An overlay join request to a lobby of the game is accepted.
  auto friendClient = steamtest::Client(*hub, "bob");
  SteamContext::MakeCurrent(friendClient.get());
  ASSERT_TRUE(friendClient->SendJoinRequest(client->GetSteamID(), NetSteam::GetInstance()->GetLobbyID()));
  SteamContext::MakeCurrent(client.get());
  ASSERT_TRUE(steamtest::PumpUntil({client.get()}, [&] { return network.HasAcceptedInvitation(); }));

  // Shut down, the next use makes a fresh service.
  network.NetSteamShutDown();
  EXPECT_FALSE(network.HasAcceptedInvitation());
  EXPECT_EQ(network.GetSteamGameStyle(), (uint32_t)NetSteam::kStyle_Ranked);
}

// The networked match's entries drive the game's own machine: a reset into
// a lobby's match makes it active, its locks nest, every team is present
// while nobody is known, and a step with no network layer up ends it.
TEST_F(OnlineServiceTest, TheMatchEntriesRunTheGamesOwnMachine) {
  INetwork& network = OnlineService::Instance();
  network.ResetMatch(WiFiGame::kMode_Lobby);
  EXPECT_TRUE(network.IsMatchActive());
  EXPECT_FALSE(network.IsMatchInPlay());
  EXPECT_STREQ("Idle", WiFiGame::GetCurrentStateName());
  network.EnterMatchLock();
  network.EnterMatchLock();
  network.LeaveMatchLock();
  EXPECT_EQ(1, WiFiGame::Current().m_stall.m_locks);
  EXPECT_FALSE(network.IsTeamPresent(0));
  VPadStatus pad{};
  pad.m_uButtons = 3;
  network.SetMatchInput(&pad);
  EXPECT_FALSE(network.GetMatchInput(&pad));
  network.UpdateMatch();
  EXPECT_FALSE(network.IsMatchActive());
  EXPECT_EQ(0, WiFiGame::Current().m_stall.m_locks);
  EXPECT_TRUE(network.IsTeamPresent(0));
}

// The screens' lobby questions as the landscape set-up and the main menu
// ask them: the Steam service's own lobby, members and landscape notices.
TEST_F(OnlineServiceTest, TheScreensLobbyQuestionsAnswerFromTheSteamService) {
  ILobby& lobby = LobbyService::Instance();
  // No Steam service: no lobby and no members.
  NetSteam::ShutDown();
  EXPECT_FALSE(lobby.IsInLobby());
  EXPECT_TRUE(lobby.IsThisMyLobby());
  EXPECT_EQ(lobby.GetLobbyMemberCount(), 0u);
  EXPECT_EQ(GamerProfilesService::Instance().GetLocalGamer(), 0u);
  EXPECT_FALSE(NetworkedMatchService::Instance().IsNetworkModeUp());

  Peer host(*hub, "alice", true);
  Peer bob(*hub, "bob");
  Host(host);
  Join(bob, host, {&host, &bob});
  host.Use();
  EXPECT_TRUE(lobby.IsInLobby());
  EXPECT_TRUE(lobby.IsThisMyLobby());
  ASSERT_EQ(lobby.GetLobbyMemberCount(), 2u);
  const uint64_t members[2] = {lobby.GetLobbyPlayerId(0), lobby.GetLobbyPlayerId(1)};
  EXPECT_TRUE((members[0] == host.Id() && members[1] == bob.Id()) ||
              (members[0] == bob.Id() && members[1] == host.Id()));

  // The host hands out a landscape: bob holds it once his notice arrives.
  lobby.ServerLoadedCustomLandscape();
  EXPECT_FALSE(lobby.HasAllCustomLandscapeData(bob.Id()));
  bob.Use();
  bob.Steam().ClientReceivedCustomlandscape();
  ASSERT_TRUE(RunUntil({&host, &bob}, [&] {
    host.Use();
    return lobby.HasAllCustomLandscapeData(bob.Id());
  }));
}
