// Peer-to-peer packets through the Steam hub: the round trip of a small
// packet between two clients in one process (in-process transport) and
// over ENet on loopback through tools/steamhub's server, side by side with
// a plain ENet echo between two hosts (the baseline: "ratio" is the hub's
// round trip over the plain one); and packets per second of 1 KiB packets
// one way through the hub over ENet.
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <enet/enet.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "steam/SteamContext.h"
#include "steam/SteamEnet.h"
#include "steam/SteamEnetLink.h"
#include "steam/hub/SteamEnetHubServer.h"
#include "steam/hub/SteamHub.h"
#include "steam/hub/SteamHubStore.h"
#include "steam/hub/SteamLocalLink.h"

namespace {

using Clock = std::chrono::steady_clock;

// Members are destroyed in reverse order, so hub goes before the store it was built on; keep store
// declared first.
struct Hub {
  Hub() {
    store = SteamHubStore::Open(":memory:");
    hub = std::make_unique<SteamHub>(*store);
  }
  std::unique_ptr<SteamHubStore> store;
  std::unique_ptr<SteamHub> hub;
};

// The hub's ENet server on a thread of its own.
struct EnetHub : Hub {
  // The Hub base is built first, so *hub exists by the time Listen needs it. Port 0 lets the
  // system pick a free port, which is why the address is put together from GetPort afterwards. The
  // thread starts last because Run uses server.
  EnetHub() {
    server = SteamEnetHubServer::Listen(*hub, "127.0.0.1:0");
    address = "127.0.0.1:" + std::to_string(server->GetPort());
    thread = std::thread([this] { server->Run(); });
  }
  // join waits for Run to return, so Stop has to come first. Only then are the server and, after
  // it, the base's hub destroyed.
  ~EnetHub() {
    server->Stop();
    thread.join();
  }
  std::unique_ptr<SteamEnetHubServer> server;
  std::string address;
  std::thread thread;
};

// Waits for the next packet of c (pumping it); false after 10 seconds.
bool Take(SteamContext& c, std::vector<uint8_t>& buffer, uint64_t* pFrom) {
  // Set once on entry, so the limit covers the whole wait and not each poll.
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  for (;;) {
    c.RunCallbacks();
    uint32_t size = 0;
    if (c.IsP2PPacketAvailable(&size, 0))
      return c.ReadP2PPacket(buffer.data(), (uint32_t)buffer.size(), &size, pFrom, 0);
    // Tested only after a poll found nothing, so a packet that is already there is still returned
    // past the deadline.
    if (Clock::now() > deadline) return false;
    c.WaitForMessage(1);
  }
}

// Opens the session both ways.
bool Open(SteamContext& a, SteamContext& b) {
  std::vector<uint8_t> buffer(16);
  uint64_t from;
  const uint8_t x = 0;
  // Both sides send before either reads. Each Take then removes the other side's one-byte packet,
  // so these do not turn up in the caller's timed loop.
  a.SendP2PPacket(b.GetSteamID(), &x, 1, k_EP2PSendReliable, 0);
  b.SendP2PPacket(a.GetSteamID(), &x, 1, k_EP2PSendReliable, 0);
  return Take(a, buffer, &from) && Take(b, buffer, &from);
}

// Drives both clients from the calling thread, so one iteration is two one-way trips of 64 bytes,
// each finished before the next begins.
void RoundTrips(benchmark::State& state, SteamContext& a, SteamContext& b) {
  if (!Open(a, b)) {
    state.SkipWithError("no session");
    return;
  }
  std::vector<uint8_t> packet(64, 1), buffer(64);
  uint64_t from;
  for (auto _ : state) {
    a.SendP2PPacket(b.GetSteamID(), packet.data(), (uint32_t)packet.size(), k_EP2PSendReliable, 0);
    if (!Take(b, buffer, &from)) return state.SkipWithError("lost a packet");
    b.SendP2PPacket(a.GetSteamID(), packet.data(), (uint32_t)packet.size(), k_EP2PSendReliable, 0);
    if (!Take(a, buffer, &from)) return state.SkipWithError("lost a packet");
  }
  // kIsRate divides by the elapsed time: 500 iterations in 0.05 s show as 10,000.
  state.counters["round trips/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

void BM_InProcessRoundTrip(benchmark::State& state) {
  Hub h;
  // h is declared before both contexts and so outlives them; their links are built on its hub.
  auto a = SteamContext::Connect(std::make_unique<SteamLocalLink>(*h.hub), "a", 1000);
  auto b = SteamContext::Connect(std::make_unique<SteamLocalLink>(*h.hub), "b", 1000);
  RoundTrips(state, *a, *b);
}
BENCHMARK(BM_InProcessRoundTrip)->UseRealTime();

// The plain ENet round trip: a host echoing to another, no hub between.
double PlainEnetRoundTripSeconds(int count) {
  SteamEnet::Start();
  ENetAddress address{};
  enet_address_set_host(&address, "127.0.0.1");
  // Port 0 again asks for a free port; the one really bound is read from server->address below.
  address.port = 0;
  ENetHost* server = enet_host_create(&address, 1, 1, 0, 0);
  std::atomic<bool> stop{false};
  std::thread echo([&] {
    while (!stop) {
      ENetEvent e;
      // The 1 ms timeout brings the loop back to look at stop even when nothing arrives.
      if (enet_host_service(server, &e, 1) > 0 && e.type == ENET_EVENT_TYPE_RECEIVE) {
        enet_peer_send(e.peer, 0, enet_packet_create(e.packet->data, e.packet->dataLength, ENET_PACKET_FLAG_RELIABLE));
        // A received packet belongs to the receiver. The reply holds its own copy of the data, so
        // this one can go.
        enet_packet_destroy(e.packet);
        // Sends the reply now instead of at the next service call, which would add to the measured
        // trip.
        enet_host_flush(server);
      }
    }
  });
  ENetHost* client = enet_host_create(nullptr, 1, 1, 0, 0);
  ENetAddress to = address;
  to.port = server->address.port;
  enet_address_set_host(&to, "127.0.0.1");
  ENetPeer* peer = enet_host_connect(client, &to, 1, 0);
  ENetEvent e;
  // Waits up to two seconds for the connection event, keeping the handshake out of the timed part.
  enet_host_service(client, &e, 2000);
  std::vector<uint8_t> packet(64, 1);
  const auto start = Clock::now();
  int got = 0;
  for (int i = 0; i < count; ++i) {
    enet_peer_send(peer, 0, enet_packet_create(packet.data(), packet.size(), ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(client);
    for (;;) {
      if (enet_host_service(client, &e, 1) > 0 && e.type == ENET_EVENT_TYPE_RECEIVE) {
        enet_packet_destroy(e.packet);
        ++got;
        break;
      }
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // The echo thread uses server until it ends, so it is joined before the hosts are destroyed.
  stop = true;
  echo.join();
  enet_peer_disconnect_now(peer, 0);
  enet_host_destroy(client);
  enet_host_destroy(server);
  return got == count ? seconds / count : 0;
}

void BM_EnetHubRoundTrip(benchmark::State& state) {
  EnetHub h;
  auto a = SteamContext::Connect(SteamEnetLink::Open(h.address.c_str(), 2000), "a", 2000);
  auto b = SteamContext::Connect(SteamEnetLink::Open(h.address.c_str(), 2000), "b", 2000);
  if (!a || !b) return state.SkipWithError("no hub");
  // This interval also takes in the session opening inside RoundTrips, spread over the iterations.
  const auto start = Clock::now();
  RoundTrips(state, *a, *b);
  const double hub = std::chrono::duration<double>(Clock::now() - start).count() / (double)state.iterations();
  const double plain = PlainEnetRoundTripSeconds(200);
  state.counters["plain us"] = plain * 1e6;
  // With 120 us through the hub and 40 us plain, the ratio is 3; a baseline of 0 gives 0 instead
  // of a division by zero.
  state.counters["ratio"] = plain > 0 ? hub / plain : 0;
}
// Wall time is used because time spent blocked on the network is not CPU time. The fixed count
// avoids trial runs, each of which would set up a hub and measure the baseline again.
BENCHMARK(BM_EnetHubRoundTrip)->UseRealTime()->Iterations(500);

// Each iteration queues a whole batch before b reads anything, so this measures throughput and not
// latency.
void BM_EnetHubPacketsPerSecond(benchmark::State& state) {
  EnetHub h;
  auto a = SteamContext::Connect(SteamEnetLink::Open(h.address.c_str(), 2000), "a", 2000);
  auto b = SteamContext::Connect(SteamEnetLink::Open(h.address.c_str(), 2000), "b", 2000);
  if (!a || !b || !Open(*a, *b)) return state.SkipWithError("no hub");
  std::vector<uint8_t> packet(1024, 1), buffer(1024);
  uint64_t from;
  const int batch = 1000;
  for (auto _ : state) {
    for (int i = 0; i < batch; ++i)
      a->SendP2PPacket(b->GetSteamID(), packet.data(), (uint32_t)packet.size(), k_EP2PSendReliable, 0);
    for (int i = 0; i < batch; ++i)
      if (!Take(*b, buffer, &from)) return state.SkipWithError("lost a packet");
  }
  // One iteration counts as 1000 packets and 1,024,000 bytes.
  state.SetItemsProcessed(state.iterations() * batch);
  state.SetBytesProcessed(state.iterations() * batch * (int64_t)packet.size());
}
BENCHMARK(BM_EnetHubPacketsPerSecond)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
