// What the online front end's tests share: the in-process hub held beside
// a fixture of another kind, the screens over the hub (with Alice, the
// game's own Steam service, as this machine's user), and the lobby screens'
// fixture, where Alice runs the network layer over the Steam lobby service
// and Bob is a scripted member.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/base/ScopedGameInterface.h"
#include "game/match/LobbyPacketSupport.h"
#include "game/screens/ScreensTestSupport.h"
#include "game/steamservice/SteamServiceTestSupport.h"
#include "match/api/IMatchStart.h"
#include "net/hDataDesc.h"
#include "net/hFinder.h"
#include "net/hSession.h"
#include "net/net.h"
#include "net/tFinder.h"
#include "net/tSession.h"
#include "online/api/INetwork.h"
#include "online/api/NetworkFallback.h"
#include "steamservice/SteamLobbyService.h"

namespace fronttest {

// The front end's screens with the hub: the hub comes up after the screens
// and goes after them.
class HubScreensFixture : public screentest::ScreensFixture {
 protected:
  void SetUp() override {
    screentest::ScreensFixture::SetUp();
    if (HasFatalFailure()) return;
    m_Online.SetUp();
  }
  void TearDown() override {
    screentest::ScreensFixture::TearDown();
    m_Online.TearDown();
  }
  // Pushes the screen and runs a step; the active screen as a T (a failure
  // and null when it is not one).
  template <class T>
  T* PushScreen() {
    T::ScreenStackPush();
    Run(1);
    auto* pScreen = dynamic_cast<T*>(m_pManager->GetActiveScreen());
    EXPECT_NE(pScreen, nullptr);
    return pScreen;
  }
  // Moves the clock a step and runs a frame of each client: the others,
  // then this machine's.
  static void FramePeers(const std::vector<std::unique_ptr<onlinetest::Peer>>& others, onlinetest::Peer& local) {
    onlinetest::Clock() += 16;
    for (const auto& p : others) p->Frame();
    local.Frame();
  }

  onlinetest::HubPart m_Online;
};

// The screens over the hub with Alice, whose Steam service is the game's
// one instance, as this machine's user.
class AliceScreensFixture : public HubScreensFixture {
 protected:
  void SetUp() override {
    HubScreensFixture::SetUp();
    if (HasFatalFailure()) return;
    m_pAlice = std::make_unique<onlinetest::Peer>(*m_Online.hub, "alice", true);
  }
  void TearDown() override {
    m_pAlice.reset();
    HubScreensFixture::TearDown();
  }

  std::unique_ptr<onlinetest::Peer> m_pAlice;
};

// The network service while a match is set up: a match is active (unless
// the test says otherwise) but not in play; the resets and leaves asked
// for are kept.
class ActiveMatch : public NetworkFallback {
 public:
  bool IsMatchActive() override { return m_bActive; }
  bool IsMatchInPlay() override { return false; }
  void ResetMatch(uint32_t how) override { m_resets.push_back(how); }
  void LeavePlay() override { ++m_leaves; }
  bool m_bActive = true;
  std::vector<uint32_t> m_resets;
  uint32_t m_leaves = 0;
};

// Counts the lobby's hand-overs to the networked match.
class CountingStart : public IMatchStart {
 public:
  void EnterPlay() override { ++m_uCalls; }
  uint32_t m_uCalls = 0;
};

// The lobby screens' fixture: Alice's network layer over the Steam lobby
// service, Bob a scripted client, the match and its start faked. The tear-
// down ends the session, the finder and the layer before the clients go.
class LobbyScreensFixture : public AliceScreensFixture {
 protected:
  void SetUp() override {
    AliceScreensFixture::SetUp();
    if (HasFatalFailure()) return;
    m_pBob = std::make_unique<onlinetest::Peer>(*m_Online.hub, "bob");
    m_UseNetwork.emplace(g_Network, &m_match);
    m_UseStart.emplace(g_MatchStart, &m_start);
  }
  void TearDown() override {
    net::session.Kill();
    net::finder.Kill();
    RunNet([] { return net::session.IsDead() && net::finder.IsDead(); });
    net::session.Done();
    net::finder.Done();
    net::Shutdown();
    RunNet([] { return net::matron.IsDead(); });
    net::Update();
    g_LobbyService.Register(nullptr);
    SteamLobbyService::Instance().SetSteam(nullptr);
    m_UseStart.reset();
    m_UseNetwork.reset();
    m_pBob.reset();
    AliceScreensFixture::TearDown();
  }
  // One step of everything: the clients, the layer and the screen.
  void Step() {
    RunNetStep();
    Run(1);
  }
  bool RunAll(const std::function<bool()>& done, int steps = 600) {
    for (int i = 0; i < steps; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  // Steps of the clients and the layer only, until done holds.
  bool RunNet(const std::function<bool()>& done) {
    for (int i = 0; i < 400 && !done(); ++i) RunNetStep();
    return done();
  }
  // Alice's Steam service serves the lobbies and her network layer starts.
  void StartAlicesNetwork() {
    SteamLobbyService::Instance().SetSteam(&m_pAlice->Steam());
    g_LobbyService.Register(&SteamLobbyService::Instance());
    net::Startup(1);
    ASSERT_TRUE(RunNet([] { return net::matron.Get()->IsInState(net::tTask::kState_Open); }));
  }
  // The finder, made ready by the caller, publishes the lobby and the
  // session opens on it.
  void PublishSession() {
    net::finder.Publish();
    net::session.Init(net::finder, false);
    ASSERT_TRUE(RunNet([] { return net::session.Get()->IsInState(net::tTask::kState_Open); }));
  }
  // Bob joins Alice's lobby; Alice's client is the current one after.
  void BobJoins() {
    m_Online.Join(*m_pBob, *m_pAlice, {m_pAlice.get(), m_pBob.get()});
    m_pAlice->Use();
  }
  void BobSays(const std::vector<uint8_t>& bytes) {
    m_pBob->Steam().SendMessage(m_pAlice->Id(), bytes.data(), (uint32_t)bytes.size());
    m_pAlice->Use();
  }
  void BobSays(const lobbytest::Writer& w) { BobSays(w.bytes); }

  std::unique_ptr<onlinetest::Peer> m_pBob;
  ActiveMatch m_match;
  CountingStart m_start;
  std::optional<ScopedGameInterface<INetwork>> m_UseNetwork;
  std::optional<ScopedGameInterface<IMatchStart>> m_UseStart;
  net::hDataDesc m_schema;

 private:
  void RunNetStep() {
    onlinetest::Clock() += 16;
    m_pAlice->Frame();
    m_pBob->Frame();
    m_pAlice->Use();
    net::Update();
  }
};

}  // namespace fronttest
