#include "steam/SteamEnetLink.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <enet/enet.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

#include "steam/SteamEnet.h"
#include "steam/SteamTypes.h"

namespace {

// How long a close waits for what was sent to leave.
constexpr int kCloseMs = 1000;
// The longest sleep between two services of ENet's timers.
constexpr int kTickMs = 10;
// How long the first connection attempt waits for the hub's answer before
// the request is made anew, and the longest any attempt waits (each waits
// twice as long as the one before). ENet sends a lost request again only
// after some seconds (it has no round trip measured yet to go by), so a
// request or answer lost on the way would cost most of the time allowed.
constexpr uint32_t kFirstAttemptMs = 500;
constexpr uint32_t kLongestAttemptMs = 1000;

}  // namespace

std::unique_ptr<SteamLink> SteamEnetLink::Open(const char* pHostPort, uint32_t timeoutMs) {
  ENetAddress address{};
  if (!SteamEnet::Start() || !SteamEnet::ParseAddress(pHostPort, &address)) return nullptr;
  ENetHost* pHost = enet_host_create(nullptr, 1, 1, 0, 0);
  if (!pHost) {
    std::fprintf(stderr, "steam: cannot make an ENet host\n");
    return nullptr;
  }
  // The request is made anew whenever an attempt has had no answer (a
  // request or its answer lost on the way), each attempt waiting longer,
  // until the time is up.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  ENetPeer* pPeer = nullptr;
  uint32_t attemptMs = kFirstAttemptMs;
  uint32_t attempts = 0;
  for (;;) {
    const auto now = std::chrono::steady_clock::now();
    const int64_t left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
    // The last moments make no new request: its answer could not come.
    if (left <= 0 || (attempts > 0 && left < kTickMs)) break;
    if (pPeer) enet_peer_reset(pPeer);
    pPeer = enet_host_connect(pHost, &address, 1, 0);
    if (!pPeer) break;
    ++attempts;
    const auto attemptEnd = now + std::chrono::milliseconds(std::min<int64_t>(left, attemptMs));
    attemptMs = std::min(attemptMs * 2, kLongestAttemptMs);
    bool connected = false;
    for (;;) {
      const int64_t wait =
          std::chrono::duration_cast<std::chrono::milliseconds>(attemptEnd - std::chrono::steady_clock::now()).count();
      if (wait <= 0) break;
      ENetEvent event;
      const int got = enet_host_service(pHost, &event, (uint32_t)wait);
      if (got < 0) {
        // The socket's error (nobody listens there): the attempt waits on.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<int64_t>(wait, kTickMs)));
        continue;
      }
      if (got == 0) continue;
      if (event.type == ENET_EVENT_TYPE_CONNECT && event.peer == pPeer) {
        connected = true;
        break;
      }
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
      // A refusal or a given-up request waits out its attempt's time too,
      // so that a hub that is not there is not asked thousands of times.
    }
    if (connected) {
      if (attempts > 1) std::fprintf(stderr, "steam: the hub at %s answered attempt %u\n", pHostPort, attempts);
      SteamEnet::SetTimeouts(pPeer);
      const int wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
      if (wakeFd < 0) {
        std::fprintf(stderr, "steam: no wake-up descriptor for the link\n");
        enet_peer_reset(pPeer);
        enet_host_destroy(pHost);
        return nullptr;
      }
      return std::unique_ptr<SteamLink>(new SteamEnetLink(pHost, pPeer, wakeFd));
    }
  }
  std::fprintf(stderr, "steam: no hub answers at %s (%u attempts in %u ms)\n", pHostPort, attempts, timeoutMs);
  if (pPeer) enet_peer_reset(pPeer);
  enet_host_destroy(pHost);
  return nullptr;
}

SteamEnetLink::SteamEnetLink(ENetHost* pHost, ENetPeer* pPeer, int wakeFd)
    : m_pHost(pHost), m_pPeer(pPeer), m_wakeFd(wakeFd), m_thread([this] { Run(); }) {}

SteamEnetLink::~SteamEnetLink() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bStop = true;
  }
  Wake();
  m_thread.join();
  enet_host_destroy(m_pHost);
  close(m_wakeFd);
}

void SteamEnetLink::Run() {
  bool connected = true;
  for (;;) {
    std::deque<std::vector<uint8_t>> out;
    bool stop;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      out.swap(m_outbox);
      stop = m_bStop || m_bClosed;
    }
    for (std::vector<uint8_t>& m : out) {
      ENetPacket* p = enet_packet_create(m.data(), m.size(), ENET_PACKET_FLAG_RELIABLE);
      if (p && enet_peer_send(m_pPeer, 0, p) != 0) enet_packet_destroy(p);
    }
    if (stop) break;
    // Sleep until the hub sends or the game's thread queues a message (the
    // wake-up descriptor), at most a tick of ENet's timers.
    if (out.empty()) {
      pollfd fds[2] = {{m_pHost->socket, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
      if (poll(fds, 2, kTickMs) > 0 && (fds[1].revents & POLLIN)) {
        uint64_t n;
        if (read(m_wakeFd, &n, sizeof n) < 0) {
          // Nothing to take: a wake-up that raced another read.
        }
      }
    }
    SteamEnet::KeepAlive(m_pPeer);
    ENetEvent event;
    int got = enet_host_service(m_pHost, &event, 0);
    while (got > 0) {
      if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        std::vector<uint8_t> m(event.packet->data, event.packet->data + event.packet->dataLength);
        enet_packet_destroy(event.packet);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_inbox.push_back(std::move(m));
        m_cv.notify_all();
      } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
        connected = false;
        break;
      }
      got = enet_host_check_events(m_pHost, &event);
    }
    if (!connected || got < 0) break;
  }
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bClosed = true;
    m_cv.notify_all();
  }
  if (!connected) return;
  // A polite close: what was sent goes out first, then the hub learns of the
  // close at once instead of by time-out.
  enet_peer_disconnect_later(m_pPeer, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCloseMs);
  ENetEvent event;
  while (std::chrono::steady_clock::now() < deadline && enet_host_service(m_pHost, &event, 10) >= 0) {
    if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    if (event.type == ENET_EVENT_TYPE_DISCONNECT) return;
    event.type = ENET_EVENT_TYPE_NONE;
  }
  enet_peer_reset(m_pPeer);
}

bool SteamEnetLink::Send(std::vector<uint8_t>&& message) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_bClosed || message.size() > SteamLimits::kMaxMessage) return false;
    m_outbox.push_back(std::move(message));
  }
  Wake();
  return true;
}

void SteamEnetLink::Wake() {
  const uint64_t one = 1;
  if (write(m_wakeFd, &one, sizeof one) < 0) {
    // The counter is full: the thread is awake anyway.
  }
}

bool SteamEnetLink::Receive(std::vector<uint8_t>* message) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_inbox.empty()) return false;
  *message = std::move(m_inbox.front());
  m_inbox.pop_front();
  return true;
}

bool SteamEnetLink::WaitForMessage(uint32_t timeoutMs) {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !m_inbox.empty() || m_bClosed; });
  return !m_inbox.empty();
}

bool SteamEnetLink::IsOpen() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return !m_bClosed || !m_inbox.empty();
}

void SteamEnetLink::Close() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bClosed = true;
  }
  Wake();
}
