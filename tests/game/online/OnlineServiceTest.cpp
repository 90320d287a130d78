// The network interface's Steam entries as the program registers them: the
// tick, the shut-down, the lobby's game style and the accepted invitation
// come from the Steam service's singleton.
#include <gtest/gtest.h>

#include "OnlineTestSupport.h"
#include "online/OnlineService.h"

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
