/*
 * Stands between UDP clients on loopback and a hub, and loses, delays, duplicates or cuts
 * datagrams in both directions. Start checks the hub's address, opens the listening socket and
 * starts the thread of Run, which alone uses the queue of held datagrams and the client maps. Each
 * client address gets its own socket towards the hub, so a reply's socket tells whose it is.
 * Faults, the end of a cut and the counts are shared with callers under m_mutex. Stop ends the
 * thread before it closes the descriptors that thread polls.
 */
#include "UdpFaultRelay.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <queue>
#include <random>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Clients (game processes, or their links made anew) one relay serves.
constexpr size_t kMaxClients = 64;
// The largest datagram taken.
constexpr size_t kMaxDatagram = 65536;
// The longest sleep between two looks at the stop flag.
constexpr int kIdleMs = 50;

// Port 0 lets the system choose a free port. The socket must be non-blocking, because Run reads
// each one until the receive fails.
int LoopbackSocket(uint16_t port) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // Room for bursts while the relay's thread waits for the processor: the
  // relay itself loses nothing it was not asked to.
  const int room = 1 << 22;
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Packs address and port into one number, the port in the low 16 bits, so two clients on the same
// host get different keys. Both parts stay in network order, which is enough for comparing.
uint64_t Key(const sockaddr_in& a) { return (uint64_t(a.sin_addr.s_addr) << 16) | a.sin_port; }

// A datagram held back until its time.
struct Held {
  Clock::time_point m_due;
  uint64_t m_order;
  int m_fd;
  sockaddr_in m_to;
  std::vector<uint8_t> m_bytes;
  // With std::greater this puts the earliest due time on top of the queue; equal times fall back
  // to the order taken, so datagrams with equal due times are not swapped.
  bool operator>(const Held& o) const { return m_due != o.m_due ? m_due > o.m_due : m_order > o.m_order; }
};

}  // namespace

UdpFaultRelay::~UdpFaultRelay() { Stop(); }

bool UdpFaultRelay::Start(const std::string& hubAddress, uint32_t seed, const Faults& faults) {
  const size_t colon = hubAddress.rfind(':');
  in_addr host{};
  if (colon == std::string::npos || inet_pton(AF_INET, hubAddress.substr(0, colon).c_str(), &host) != 1) {
    std::fprintf(stderr, "relay: \"%s\" is not an IPv4 host:port\n", hubAddress.c_str());
    return false;
  }
  const int port = std::atoi(hubAddress.c_str() + colon + 1);
  if (port <= 0 || port > 65535) {
    std::fprintf(stderr, "relay: \"%s\" names no port\n", hubAddress.c_str());
    return false;
  }
  m_hubHost = host.s_addr;
  m_hubPort = htons(uint16_t(port));
  m_seed = seed;
  m_faults = faults;
  m_listenFd = LoopbackSocket(0);
  m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  if (m_listenFd < 0 || m_wakeFd < 0 || getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
    std::fprintf(stderr, "relay: cannot listen on loopback\n");
    // Closes whichever of the two descriptors did open.
    Stop();
    return false;
  }
  m_port = ntohs(bound.sin_port);
  // Must be cleared before the thread starts: after an earlier Stop it is still true, and Run
  // would return at once.
  m_bStop = false;
  m_thread = std::thread([this] { Run(); });
  return true;
}

void UdpFaultRelay::Stop() {
  m_bStop = true;
  if (m_wakeFd >= 0) {
    const uint64_t one = 1;
    if (write(m_wakeFd, &one, sizeof one) < 0) {
      // Full counter: the thread wakes anyway.
    }
  }
  if (m_thread.joinable()) m_thread.join();
  if (m_listenFd >= 0) close(m_listenFd);
  if (m_wakeFd >= 0) close(m_wakeFd);
  // With these at -1 and the thread joined, a further Stop, such as the destructor's, finds
  // nothing to close.
  m_listenFd = m_wakeFd = -1;
}

std::string UdpFaultRelay::GetAddress() const { return "127.0.0.1:" + std::to_string(m_port); }

void UdpFaultRelay::SetFaults(const Faults& faults) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_faults = faults;
}

void UdpFaultRelay::Cut(uint32_t ms) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // A new cut replaces the old one, even with an earlier end: Cut(500) followed at once by
  // Cut(100) lasts about 100 ms.
  m_cutUntil = Clock::now() + std::chrono::milliseconds(ms);
}

bool UdpFaultRelay::IsCut() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return Clock::now() < m_cutUntil;
}

UdpFaultRelay::Counts UdpFaultRelay::GetCounts() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_counts;
}

void UdpFaultRelay::Run() {
  // A seed repeats the sequence of draws; which datagram meets which draw still depends on arrival
  // order.
  std::mt19937 random(m_seed);
  std::uniform_real_distribution<double> share(0.0, 1.0);
  std::priority_queue<Held, std::vector<Held>, std::greater<Held>> held;
  uint64_t order = 0;
  // Client address -> its socket towards the hub, and back.
  std::map<uint64_t, int> upstream;
  std::map<int, sockaddr_in> clientOf;
  sockaddr_in hub{};
  hub.sin_family = AF_INET;
  hub.sin_addr.s_addr = m_hubHost;
  hub.sin_port = m_hubPort;
  std::vector<uint8_t> buffer(kMaxDatagram);
  // Per way (socket and address sent to): the latest taken of those sent.
  std::map<std::pair<int, uint64_t>, uint64_t> latestSent;

  // One datagram taken: lost, cut, or held for its delay (twice when
  // duplicated).
  auto take = [&](int fd, const sockaddr_in& to, const uint8_t* pData, size_t size) {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_counts.m_received;
    if (Clock::now() < m_cutUntil) {
      ++m_counts.m_cut;
      return;
    }
    if (share(random) < m_faults.m_loss) {
      ++m_counts.m_lost;
      return;
    }
    const int copies = share(random) < m_faults.m_duplicate ? 2 : 1;
    if (copies == 2) ++m_counts.m_duplicated;
    // Each copy draws its own delay and gets its own order number, so the second may leave before
    // the first.
    for (int c = 0; c < copies; ++c) {
      const uint32_t low = m_faults.m_minDelayMs;
      const uint32_t high = std::max(low, m_faults.m_maxDelayMs);
      // Both ends are included: 10 and 30 give 10 + random % 21, so 10 to 30 ms. A maximum below
      // the minimum was raised to it above, which gives a fixed delay.
      const uint32_t delay = low + (high > low ? uint32_t(random() % (high - low + 1)) : 0);
      held.push(Held{Clock::now() + std::chrono::milliseconds(delay), order++, fd, to,
                     std::vector<uint8_t>(pData, pData + size)});
    }
  };

  while (!m_bStop) {
    // Whatever is due goes out (unless a cut began meanwhile).
    const Clock::time_point now = Clock::now();
    while (!held.empty() && held.top().m_due <= now) {
      // A reference into the queue, so the pop has to wait until after the send.
      const Held& h = held.top();
      bool cut;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        cut = now < m_cutUntil;
        if (cut) {
          ++m_counts.m_cut;
        } else {
          ++m_counts.m_sent;
          // The first datagram of a way records its own number and is not overtaken. If 4, 6 and 5
          // leave in that order, 5 is below the recorded 6 and counts as overtaken, and 6 stays
          // recorded.
          const auto way = latestSent.try_emplace({h.m_fd, Key(h.m_to)}, h.m_order).first;
          if (h.m_order < way->second)
            ++m_counts.m_overtaken;
          else
            way->second = h.m_order;
        }
      }
      if (!cut)
        sendto(h.m_fd, h.m_bytes.data(), h.m_bytes.size(), 0, reinterpret_cast<const sockaddr*>(&h.m_to),
               sizeof h.m_to);
      held.pop();
    }
    int wait = kIdleMs;
    if (!held.empty())
      wait = int(std::min<int64_t>(
          kIdleMs, std::chrono::duration_cast<std::chrono::milliseconds>(held.top().m_due - Clock::now()).count() + 1));
    // The code below relies on these places: 0 is the listening socket, 1 the wake descriptor, and
    // clients start at 2. A client added this round is polled from the next one.
    std::vector<pollfd> fds{{m_listenFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    for (const auto& [fd, client] : clientOf) fds.push_back({fd, POLLIN, 0});
    // After a timeout the loop starts over, to look at the stop flag and send what has come due.
    if (poll(fds.data(), fds.size(), std::max(0, wait)) <= 0) continue;
    if (fds[1].revents & POLLIN) {
      uint64_t n;
      if (read(m_wakeFd, &n, sizeof n) < 0) {
        // Raced another read: nothing to take.
      }
    }
    if (fds[0].revents & POLLIN) {
      for (;;) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n =
            recvfrom(m_listenFd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
        // Only a negative result ends the reading; an empty datagram gives 0 and is passed on like
        // the others.
        if (n < 0) break;
        auto it = upstream.find(Key(from));
        if (it == upstream.end()) {
          // Datagrams from clients beyond the limit are dropped before take, so they appear in no
          // count.
          if (upstream.size() >= kMaxClients) continue;
          const int fd = LoopbackSocket(0);
          if (fd < 0) continue;
          it = upstream.emplace(Key(from), fd).first;
          clientOf[fd] = from;
        }
        take(it->second, hub, buffer.data(), size_t(n));
      }
    }
    for (size_t i = 2; i < fds.size(); ++i) {
      if (!(fds[i].revents & POLLIN)) continue;
      const sockaddr_in client = clientOf[fds[i].fd];
      for (;;) {
        const ssize_t n = recv(fds[i].fd, buffer.data(), buffer.size(), 0);
        if (n < 0) break;
        // Replies leave through the listening socket, so the client sees them come from the
        // address it sent to.
        take(m_listenFd, client, buffer.data(), size_t(n));
      }
    }
  }
  // clientOf has one entry for each socket made towards the hub, so this closes them all.
  // Datagrams still held are discarded unsent.
  for (const auto& [fd, client] : clientOf) close(fd);
}
