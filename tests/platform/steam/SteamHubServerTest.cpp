// The hub's ENet server against connections that never sign in: sixty-four
// of them held open (every place the hub once had) do not keep a new player
// from signing in, nor drop a player already signed in, and each is let go
// once its sign-in deadline has passed. And games through the test relay:
// a link opens and signs in whatever datagrams its first seconds lose, and
// a link in lockstep with the hub survives a cut shorter than the links'
// time-out whatever its round trip, while a long cut loses it in bounds.
#include <atomic>
#include <chrono>
#include <enet/enet.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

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

namespace {

// A hub server of its own, with one client reaching it through a relay
// that holds every datagram for a fixed time each way; the client steps in
// lockstep on a thread of its own (a step every 4 ms, as a game on the
// stepped clock), so that both ends send all the time, as in a match.
class SteppingThroughRelay : public HubFixture {
 public:
  explicit SteppingThroughRelay(uint32_t delayMs) : m_delayMs(delayMs) {}
  ~SteppingThroughRelay() {
    m_bStop = true;
    if (m_stepper.joinable()) m_stepper.join();
    m_client.reset();
    if (m_server) m_server->Stop();
    if (m_serverThread.joinable()) m_serverThread.join();
  }
  // Starts everything; false (with a failure) when something does not.
  bool Start(uint32_t seed) {
    hub->AllowLockstep(true);
    m_server = SteamEnetHubServer::Listen(*hub, "127.0.0.1:0");
    if (!m_server) return false;
    m_serverThread = std::thread([this] { m_server->Run(); });
    UdpFaultRelay::Faults faults;
    faults.m_minDelayMs = faults.m_maxDelayMs = m_delayMs;
    if (!m_relay.Start("127.0.0.1:" + std::to_string(m_server->GetPort()), seed, faults)) return false;
    m_client = SteamContext::Connect(SteamEnetLink::Open(m_relay.GetAddress().c_str(), 5000), "stepper", 5000);
    if (!m_client || !m_client->StartStepping(8)) return false;
    m_stepper = std::thread([this] {
      while (!m_bStop && m_client->IsConnected()) {
        m_client->WaitForStep();
        if (!m_client->IsConnected()) break;
        m_client->StepDone();
        m_steps = m_client->GetStepsLet();
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
      }
      m_lostAt = std::chrono::steady_clock::now();
      m_bLost = !m_client->IsConnected();
    });
    return true;
  }
  UdpFaultRelay& Relay() { return m_relay; }
  uint32_t StepsLet() const { return m_steps; }
  bool Lost() const { return m_bLost; }
  std::chrono::steady_clock::time_point LostAt() const { return m_lostAt; }

 private:
  uint32_t m_delayMs;
  std::unique_ptr<SteamEnetHubServer> m_server;
  std::thread m_serverThread;
  UdpFaultRelay m_relay;
  std::unique_ptr<SteamContext> m_client;
  std::thread m_stepper;
  std::atomic<bool> m_bStop{false};
  std::atomic<bool> m_bLost{false};
  std::atomic<uint32_t> m_steps{0};
  std::chrono::steady_clock::time_point m_lostAt{};
};

}  // namespace

// ENet sends an unanswered message again after a time that doubles with
// each try: were it let grow, a link whose round trip took some tens of
// milliseconds would try its oldest message last inside a 3 s cut and next
// only past the 5 s minimum, and be given up although the link came back
// in between. Every round trip here is cut for 3 s while the client steps;
// every link steps on after it. A cut that lasts is noticed by the client
// about the minimum after it and well before the hub's clock would stop a game for
// good. The runs are concurrent, each with a hub of its own.
TEST(SteamHubTimeOutTest, ACutShorterThanTheTimeOutNeverLosesALinkAndALongOneDoes) {
  struct Case {
    uint32_t delayMs;  // each way
    uint32_t cutMs;
  };
  const Case cases[] = {{0, 3000},  {10, 3000}, {25, 3000},  {35, 3000}, {40, 3000},
                        {45, 3000}, {60, 3000}, {100, 3000}, {30, 20000}};
  std::vector<std::unique_ptr<SteppingThroughRelay>> runs;
  uint32_t seed = 40;
  for (const Case& c : cases) {
    runs.push_back(std::make_unique<SteppingThroughRelay>(c.delayMs));
    ASSERT_TRUE(runs.back()->Start(seed++)) << c.delayMs;
  }
  // Long enough for ENet's measure of each round trip to settle.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  std::vector<uint32_t> before;
  const auto cutAt = std::chrono::steady_clock::now();
  for (size_t i = 0; i < runs.size(); ++i) {
    before.push_back(runs[i]->StepsLet());
    runs[i]->Relay().Cut(cases[i].cutMs);
  }
  std::this_thread::sleep_for(std::chrono::seconds(16));
  for (size_t i = 0; i < runs.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(testing::Message() << c.delayMs << " ms each way, cut " << c.cutMs << " ms");
    EXPECT_GT(before[i], 0u);
    if (c.cutMs < 5000) {
      EXPECT_FALSE(runs[i]->Lost());
      EXPECT_GT(runs[i]->StepsLet(), before[i] + 100);
    } else {
      ASSERT_TRUE(runs[i]->Lost());
      // ENet counts the minimum from the oldest message left unanswered,
      // which may have left before the cut: one that reached the relay just
      // before it was let through and its answer cut. So the earliest loss
      // is the minimum less a round trip and however late the relay's and
      // the client's threads ran on a busy machine (half a second allowed).
      const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(runs[i]->LostAt() - cutAt).count();
      EXPECT_GE(ms, 5000 - 2 * int64_t(c.delayMs) - 500);
      EXPECT_LE(ms, 14000);
    }
  }
}
