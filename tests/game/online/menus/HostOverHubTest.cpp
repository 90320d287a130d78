// The whole way of a host in the game as it runs, with the lobby service on
// a Steam hub in this process: the connection choice signs in, the hub
// opens, the game type is chosen, the host set-up publishes the match
// (which becomes a lobby of the hub that this player owns, carrying the
// match's settings) and hands over to the open lobby.
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "MenusTestSupport.h"
#include "game/steamservice/SteamServiceTestSupport.h"
#include "online/WiFiGameTypeSelectScreen.h"
#include "steam/hub/SteamHub.h"
#include "steam/hub/SteamHubStore.h"
#include "steamservice/NetSteam.h"
#include "steamservice/SteamLobbyService.h"

namespace menustest {
namespace {

using Keys_t = std::vector<std::string>;

class HostOverHubTest : public MenusFixture {
 protected:
  void SetUp() override {
    MenusFixture::SetUp();
    if (HasFatalFailure()) return;
    UseSchemes({{"FEText.Beginner", 0, 3, 10, 30}, {"FEText.Racing", 2, 5, 25, 20}});
    m_pStore = SteamHubStore::Open(":memory:");
    ASSERT_TRUE(m_pStore);
    m_pHub = std::make_unique<SteamHub>(*m_pStore);
    g_bSteamEnabled = true;
    m_pHost = std::make_unique<onlinetest::Peer>(*m_pHub, "Hostess");
    SteamLobbyService::Instance().SetSteam(&m_pHost->Steam());
    g_LobbyService.Register(&SteamLobbyService::Instance());
  }
  void TearDown() override {
    MenusFixture::TearDown();
    SteamLobbyService::Instance().SetSteam(nullptr);
    m_pHost.reset();
    m_pHub.reset();
    m_pStore.reset();
    g_bSteamEnabled = false;
    SteamContext::MakeCurrent(nullptr);
  }
  // One frame of the host's machine: its Steam client, then the screen,
  // the layer and the account service.
  void Frame(BaseScreen* pScreen) {
    onlinetest::Clock() += 16;
    m_pHost->Frame();
    Run(pScreen);
    m_pHost->Context().WaitForMessage(1);
  }

  std::unique_ptr<SteamHubStore> m_pStore;
  std::unique_ptr<SteamHub> m_pHub;
  std::unique_ptr<onlinetest::Peer> m_pHost;
};

TEST_F(HostOverHubTest, TheHostSignsInChoosesAGameTypeAndOwnsTheLobbyOfItsPublishedMatch) {
  UserProfileMan::SetIsOnlineProfile(true);
  UserProfileMan::GetCurrent()->SetNeedsSaved(false);
  WiFiSelectScreen::ScreenStackPush();
  // Held: the push of the hub ends the screen at once.
  ZymPtr<WiFiSelectScreen> pSelect(Top<WiFiSelectScreen>());
  ASSERT_TRUE(pSelect);
  Choose(MenuOf(WiFiSelectScreen::kListName), 1);
  for (int i = 0; i < 2000 && pSelect->IsBusy(); ++i) {
    Now() += 100;
    Frame(pSelect.Get());
  }
  ASSERT_FALSE(pSelect->IsBusy());
  ASSERT_TRUE(net::IsInfra());
  ASSERT_EQ(Stack(), Keys_t({"WiFiSelectScreen", "WiFiMultiplayerScreen"}));

  ZymPtr<WiFiMultiplayerScreen> pHub(Top<WiFiMultiplayerScreen>());
  ASSERT_TRUE(pHub);
  pHub->OnHostGame();
  ASSERT_NE(pHub->GetGameTypePopup(), nullptr);
  pHub->GetGameTypePopup()->OnRopeRace();
  Drain();
  Frame(pHub.Get());
  ASSERT_EQ(Stack(), Keys_t({"WiFiSelectScreen", "WiFiMultiplayerScreen", "WiFiHostSetupScreen"}));

  WiFiHostSetupScreen* pHost = Top<WiFiHostSetupScreen>();
  ASSERT_NE(pHost, nullptr);
  EXPECT_EQ(pHost->GetGameType(), WiFiHostSetupScreen::kGameType_RopeRace);
  pHost->Players() = 1;
  pHost->OnMaxPlayersChanged();
  pHost->OnStartLobby();
  ASSERT_EQ(AlertText(), "WiFi.Req.StartLobby");
  Answer(1);
  // The host form leaves (freed) and the open lobby takes its place.
  for (int i = 0; i < 2000 && TopName() != "WiFiLobbyScreen"; ++i) Frame(pHost);
  ASSERT_EQ(Stack(), Keys_t({"WiFiSelectScreen", "WiFiMultiplayerScreen", "WiFiLobbyScreen"})) << AlertText();

  // The match is a lobby of the hub, owned by this player, with the
  // match's player count among its settings.
  EXPECT_TRUE(m_pHost->Steam().IsInLobby());
  EXPECT_TRUE(m_pHost->Steam().IsThisMyLobby());
  EXPECT_NE(m_pHost->Steam().GetLobbyID(), 0u);
  const auto& data = m_pHost->m_pLink->m_data;
  EXPECT_FALSE(data.empty());
  ASSERT_TRUE(net::session.IsValid());
  EXPECT_FALSE(net::session.IsDead());
  EXPECT_TRUE(net::session.IsLocal());
}

}  // namespace
}  // namespace menustest
