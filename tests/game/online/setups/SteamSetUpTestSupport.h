// Shared by the Steam set-up's and the Steam multiplayer menu's tests: the
// set-ups' fixture with the network layer over the Steam lobby service of a
// peer on the in-process hub (this machine), other peers that host lobbies,
// and the start-up options put back after each test.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SetUpsTestSupport.h"
#include "core/GameOptionFlags.h"
#include "game/steamservice/SteamServiceTestSupport.h"
#include "online/SteamMatchSetup.h"
#include "screens/setup/MultiPlayerScreen.h"
#include "steamservice/SteamLobbyService.h"

namespace setuptest {

class SteamSetUpFixture : public SetUpsFixture {
 protected:
  void SetUp() override {
    SetUpsFixture::SetUp();
    if (HasFatalFailure()) return;
    m_Online.SetUp();
    ResetOptions();
    m_pMe = std::make_unique<onlinetest::Peer>(*m_Online.hub, "me", true);
    SteamLobbyService::Instance().SetSteam(&m_pMe->Steam());
    g_LobbyService.Register(&SteamLobbyService::Instance());
  }
  void TearDown() override {
    SetUpsFixture::TearDown();
    SteamLobbyService::Instance().SetSteam(nullptr);
    SteamLobbyService::Instance().SetChosenLobby(0);
    m_Hosts.clear();
    m_pMe.reset();
    m_Online.TearDown();
    ResetOptions();
  }
  static void ResetOptions() {
    g_pszForceMatchType[0] = g_pszForceGameStyle[0] = g_pszForceTeamName[0] = '\0';
    g_pszForceMultiplayerOption[0] = '\0';
    g_uForceNumPlayers = 0;
    g_bAutoStartMatch = g_bAutoCreateLobby = false;
    g_bCheckForSteam = true;
    g_bRequestedLobbyDataFromExternalInvite = g_bRecievedLobbyDataFromExternalInvite = false;
    SteamMatchSetup::c_bDoStickyInit = true;
    SteamMatchSetup::g_uAutoLobbyID = 0;
    SteamMatchSetup::g_bCreateLobbyOnly = false;
    SteamMatchSetup::l_uAutoStartCountdown = 2;
    g_uTeamDataHack = 0;
    g_uSchemeDataHack = g_uGameTypeHack = g_uPlayerHack = 0xFFFFFFFFu;
    MultiPlayerScreen::ResetForcedOptionCountdown();
  }
  static void SetText(char* pTarget, const char* pText) { std::snprintf(pTarget, kGameOptionTextSize, "%s", pText); }
  // A peer hosting a lobby of the style, scheme mode and game mode.
  onlinetest::Peer& HostLobby(NetSteam::GameStyleEnum style, NetSteam::SchemeModeEnum scheme, uint32_t maxPlayers = 4) {
    const std::string name = "host" + std::to_string(m_Hosts.size());
    m_Hosts.push_back(std::make_unique<onlinetest::Peer>(*m_Online.hub, name.c_str()));
    onlinetest::Peer& host = *m_Hosts.back();
    host.Steam().SetGameStyle(style);
    host.Steam().SetSchemeMode(scheme);
    host.Steam().SetGameMode(NetSteam::kMode_Deathmatch);
    m_Online.Host(host, maxPlayers);
    m_pMe->Use();
    return host;
  }
  // One frame: the peers' clients and services, the network layer and the
  // screen's logic.
  void Frame(BaseScreen* pScreen) {
    onlinetest::Clock() += 16;
    for (auto& h : m_Hosts) h->Frame();
    m_pMe->Frame();
    m_pMe->Use();
    NetStep(pScreen);
  }
  bool FramesUntil(BaseScreen* pScreen, const std::function<bool()>& done, int count = 400) {
    for (int i = 0; i < count && !done(); ++i) Frame(pScreen);
    return done();
  }
  bool OnStack(const char* pName) const {
    for (const std::string& s : Stack())
      if (s == pName) return true;
    return false;
  }
  // The row of the menu with the identifier (none: the row count).
  static uint32_t RowOf(ScrolledMenu* pMenu, const char* pIdentifier) {
    uint32_t i = 0;
    while (pMenu && i < pMenu->CountItems() && !(pMenu->GetItem(i)->GetIdentifier() == pIdentifier)) ++i;
    return i;
  }

  struct OnlinePart : public onlinetest::OnlineFixture {
    void TestBody() override {}
    using onlinetest::OnlineFixture::Host;
    using onlinetest::OnlineFixture::SetUp;
    using onlinetest::OnlineFixture::TearDown;
  } m_Online;
  std::unique_ptr<onlinetest::Peer> m_pMe;
  std::vector<std::unique_ptr<onlinetest::Peer>> m_Hosts;
};

}  // namespace setuptest
