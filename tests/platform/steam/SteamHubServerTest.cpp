// The hub's ENet server against connections that never sign in: sixty-four
// of them held open (every place the hub once had) do not keep a new player
// from signing in, nor drop a player already signed in, and each is let go
// once its sign-in deadline has passed. And games through the test relay:
// a link opens and signs in whatever datagrams its first seconds lose.
#include <atomic>
#include <chrono>
#include <enet/enet.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

#include "SteamTestSupport.h"
#include "UdpFaultRelay.h"
#include "steam/SteamEnet.h"
#include "steam/SteamEnetLink.h"
#include "steam/hub/SteamEnetHubServer.h"

using namespace steamtest;

namespace {

class SteamHubServerTest : public ::testing::Test, public HubFixture {
 protected:
  void SetUp() override {
    server = SteamEnetHubServer::Listen(*hub, "127.0.0.1:0");
    ASSERT_TRUE(server);
    address = "127.0.0.1:" + std::to_string(server->GetPort());
    thread = std::thread([this] { server->Run(); });
  }
  void TearDown() override {
    if (server) server->Stop();
    if (thread.joinable()) thread.join();
  }
  std::unique_ptr<SteamContext> SignIn(const std::string& at, const char* name) {
    return SteamContext::Connect(SteamEnetLink::Open(at.c_str(), 5000), name, 5000);
  }
  std::unique_ptr<SteamEnetHubServer> server;
  std::string address;
  std::thread thread;
};

// Raw ENet connections that say nothing: their host is serviced on a
// thread of its own, so that they answer the hub's pings and stay open
// until the hub lets them go.
class IdleConnections {
 public:
  IdleConnections(const std::string& address, size_t count) {
    ENetAddress a{};
    if (!SteamEnet::Start() || !SteamEnet::ParseAddress(address.c_str(), &a)) return;
    m_pHost = enet_host_create(nullptr, count, 1, 0, 0);
    if (!m_pHost) return;
    for (size_t i = 0; i < count; ++i) enet_host_connect(m_pHost, &a, 1, 0);
    m_thread = std::thread([this] {
      while (!m_bStop) {
        ENetEvent e;
        while (enet_host_service(m_pHost, &e, 5) > 0) {
          if (e.type == ENET_EVENT_TYPE_CONNECT) ++m_connected;
          if (e.type == ENET_EVENT_TYPE_DISCONNECT) ++m_dropped;
          if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
        }
      }
    });
  }
  ~IdleConnections() {
    m_bStop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_pHost) enet_host_destroy(m_pHost);
  }
  size_t Connected() const { return m_connected; }
  size_t Dropped() const { return m_dropped; }

 private:
  ENetHost* m_pHost = nullptr;
  std::atomic<bool> m_bStop{false};
  std::atomic<size_t> m_connected{0};
  std::atomic<size_t> m_dropped{0};
  std::thread m_thread;
};

bool WaitFor(const std::function<bool()>& done, int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace

TEST_F(SteamHubServerTest, IdleConnectionsNeverLockAPlayerOut) {
  auto alice = SignIn(address, "alice");
  ASSERT_TRUE(alice);
  // As many connections as the hub once had places, none of which signs in.
  IdleConnections idle(address, 64);
  ASSERT_TRUE(WaitFor([&] { return idle.Connected() == 64; }, 10000)) << idle.Connected();
  // A new player gets in meanwhile; the one signed in before stays.
  auto bob = SignIn(address, "bob");
  ASSERT_TRUE(bob);
  EXPECT_TRUE(bob->BLoggedOn());
  Pump({alice.get(), bob.get()});
  EXPECT_TRUE(alice->IsConnected());
  // Only a few of the idle ones are kept waiting at once, and every one is
  // let go once its deadline has passed.
  EXPECT_GE(idle.Dropped(), 64 - SteamEnetHubServer::kMaxUnsigned);
  EXPECT_TRUE(WaitFor([&] { return idle.Dropped() == 64; }, int(SteamEnetHubServer::kSignInMs) + 5000))
      << idle.Dropped();
  Pump({alice.get(), bob.get()});
  EXPECT_TRUE(alice->IsConnected());
  EXPECT_TRUE(bob->IsConnected());
}

TEST_F(SteamHubServerTest, ALinkSignsInWhateverItsFirstSecondsLose) {
  // Every datagram of the first seconds is lost both ways (ENet by itself
  // would not send its request again before the time is up), then a
  // twentieth of them: the link makes its request anew until the hub
  // answers, within its time.
  struct Case {
    uint32_t cutMs;
    double loss;
  };
  const Case cases[] = {{0, 0.0}, {3700, 0.0}, {2000, 0.05}};
  uint32_t n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cutMs);
    UdpFaultRelay relay;
    UdpFaultRelay::Faults faults;
    faults.m_loss = c.loss;
    ASSERT_TRUE(relay.Start(address, 7 + n, faults));
    if (c.cutMs) relay.Cut(c.cutMs);
    const std::string name = "player" + std::to_string(n++);
    auto p = SignIn(relay.GetAddress(), name.c_str());
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->BLoggedOn());
    if (c.cutMs) {
      EXPECT_GT(relay.GetCounts().m_cut, 0u);
    }
  }
}
