// The tests' fault relay against a UDP echo standing in for the hub:
// without faults every datagram comes back whole and in order; a share
// lost or sent twice is lost or doubled in each direction, as counted;
// delays hold every datagram at least the least delay each way and let
// later ones overtake earlier ones; a cut lets nothing through for its
// time and everything after it.
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "UdpFaultRelay.h"

namespace {

using Clock = std::chrono::steady_clock;

int Bound() {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  // Room for bursts while a thread waits for the processor.
  const int room = 1 << 22;
  if (fd >= 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

uint16_t PortOf(int fd) {
  sockaddr_in a{};
  socklen_t n = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  return ntohs(a.sin_port);
}

// An echo on its own thread: every datagram goes back to its sender.
class Echo {
 public:
  Echo() : m_fd(Bound()) {
    m_thread = std::thread([this] {
      std::vector<uint8_t> b(65536);
      while (!m_bStop) {
        pollfd p{m_fd, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        sockaddr_in from{};
        socklen_t n = sizeof from;
        const ssize_t got = recvfrom(m_fd, b.data(), b.size(), 0, reinterpret_cast<sockaddr*>(&from), &n);
        if (got >= 0) sendto(m_fd, b.data(), size_t(got), 0, reinterpret_cast<sockaddr*>(&from), n);
      }
    });
  }
  ~Echo() {
    m_bStop = true;
    m_thread.join();
    close(m_fd);
  }
  std::string Address() const { return "127.0.0.1:" + std::to_string(PortOf(m_fd)); }

 private:
  int m_fd;
  std::atomic<bool> m_bStop{false};
  std::thread m_thread;
};

// A client of the relay: sends numbered datagrams, gathers what comes back.
class EchoClient {
 public:
  explicit EchoClient(const std::string& relay) : m_fd(Bound()) {
    m_to.sin_family = AF_INET;
    m_to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    m_to.sin_port = htons(uint16_t(std::stoi(relay.substr(relay.rfind(':') + 1))));
  }
  ~EchoClient() { close(m_fd); }
  void Send(uint32_t number, size_t size = 64) {
    std::vector<uint8_t> b(size, uint8_t(number));
    std::memcpy(b.data(), &number, sizeof number);
    sendto(m_fd, b.data(), b.size(), 0, reinterpret_cast<const sockaddr*>(&m_to), sizeof m_to);
  }
  // The numbers that come back within the time, in order of arrival.
  std::vector<uint32_t> Gather(int ms) {
    std::vector<uint32_t> got;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    std::vector<uint8_t> b(65536);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return got;
      pollfd p{m_fd, POLLIN, 0};
      if (poll(&p, 1, int(left)) <= 0) continue;
      const ssize_t n = recv(m_fd, b.data(), b.size(), 0);
      uint32_t number = 0;
      if (n >= 4) std::memcpy(&number, b.data(), sizeof number);
      if (n >= 4) got.push_back(number);
    }
  }

 private:
  int m_fd;
  sockaddr_in m_to{};
};

}  // namespace

TEST(UdpFaultRelayTest, FaultsAsAskedInBothDirections) {
  Echo echo;
  struct Case {
    const char* name;
    UdpFaultRelay::Faults faults;
    uint32_t count;
  };
  const Case cases[] = {
      {"none", {}, 300},
      {"a third lost", {1.0 / 3.0, 0.0, 0, 0}, 900},
      {"a third doubled", {0.0, 1.0 / 3.0, 0, 0}, 900},
      {"every one doubled", {0.0, 1.0, 0, 0}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UdpFaultRelay relay;
    ASSERT_TRUE(relay.Start(echo.Address(), 5, c.faults));
    EchoClient client(relay.GetAddress());
    std::vector<uint32_t> got;
    for (uint32_t i = 0; i < c.count; ++i) {
      client.Send(i, 4 + (i * 97) % 1400);
      // Paced and gathered as they come, so that no socket buffer on the
      // way overflows.
      if (i % 10 == 9) {
        const std::vector<uint32_t> more = client.Gather(5);
        got.insert(got.end(), more.begin(), more.end());
      }
    }
    // The rest is gathered until the relay's counts balance with what came
    // back (and, where the faults fix it, every datagram is back), however
    // long a busy machine keeps the relay and the echo from running; a
    // datagram really missing fails the checks below after the bound.
    const uint32_t whole = c.faults.m_loss == 0.0 && c.faults.m_duplicate == 0.0 ? c.count
                           : c.faults.m_duplicate == 1.0                         ? 4u * c.count
                                                                                 : 0u;
    const auto bound = Clock::now() + std::chrono::seconds(30);
    UdpFaultRelay::Counts n = relay.GetCounts();
    while (Clock::now() < bound) {
      const std::vector<uint32_t> more = client.Gather(100);
      got.insert(got.end(), more.begin(), more.end());
      n = relay.GetCounts();
      if (more.empty() && n.m_received == c.count + n.m_sent - got.size() && got.size() >= whole) break;
    }
    // Both ways: what the echo got, and what came back.
    EXPECT_EQ(n.m_received, c.count + n.m_sent - got.size());
    const double ways = 2.0 * c.count;
    EXPECT_NEAR(double(n.m_lost) / ways, c.faults.m_loss * (1.0 - c.faults.m_loss / 2.0), 0.05);
    if (c.faults.m_loss == 0.0 && c.faults.m_duplicate == 0.0) {
      std::vector<uint32_t> in(c.count);
      for (uint32_t i = 0; i < c.count; ++i) in[i] = i;
      EXPECT_EQ(got, in);
    }
    if (c.faults.m_duplicate == 1.0) {
      EXPECT_EQ(got.size(), 4u * c.count);
    }
    // Without delays nothing overtakes.
    EXPECT_EQ(0u, n.m_overtaken);
    if (c.faults.m_duplicate > 0.0 && c.faults.m_duplicate < 1.0) {
      EXPECT_NEAR(double(n.m_duplicated) / double(n.m_received), c.faults.m_duplicate, 0.05);
    }
  }
}

TEST(UdpFaultRelayTest, DelaysReorderAndCutsHoldEverything) {
  Echo echo;
  UdpFaultRelay relay;
  ASSERT_TRUE(relay.Start(echo.Address(), 9, {0.0, 0.0, 50, 150}));
  EchoClient client(relay.GetAddress());
  const auto start = Clock::now();
  for (uint32_t i = 0; i < 200; ++i) client.Send(i);
  std::vector<uint32_t> got;
  for (std::vector<uint32_t> more = client.Gather(100);
       got.size() < 200 && Clock::now() - start < std::chrono::seconds(60); more = client.Gather(100))
    got.insert(got.end(), more.begin(), more.end());
  ASSERT_EQ(got.size(), 200u);
  // Nothing before the least delay both ways; later ones overtook.
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(100));
  uint32_t overtaken = 0;
  for (size_t i = 1; i < got.size(); ++i) overtaken += got[i] < got[i - 1];
  EXPECT_GT(overtaken, 10u);
  // The relay counts what it let overtake, on both ways: at least what one
  // round trip shows.
  EXPECT_GE(relay.GetCounts().m_overtaken, overtaken);

  // A cut: nothing through while it lasts, everything after. The first cut
  // lasts far longer than the relay may take on a busy machine to see the
  // datagrams sent into it; a short one then ends by itself.
  relay.SetFaults({});
  relay.Cut(600000);
  EXPECT_TRUE(relay.IsCut());
  for (uint32_t i = 0; i < 20; ++i) client.Send(i);
  std::vector<uint32_t> through;
  const auto bound = Clock::now() + std::chrono::seconds(60);
  while (relay.GetCounts().m_cut < 20 && Clock::now() < bound) {
    const std::vector<uint32_t> more = client.Gather(50);
    through.insert(through.end(), more.begin(), more.end());
  }
  EXPECT_EQ(relay.GetCounts().m_cut, 20u);
  EXPECT_TRUE(through.empty());
  relay.Cut(200);
  while (relay.IsCut() && Clock::now() < bound) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(relay.IsCut());
  for (uint32_t i = 0; i < 20; ++i) client.Send(i);
  while (through.size() < 20 && Clock::now() < bound + std::chrono::seconds(60)) {
    const std::vector<uint32_t> more = client.Gather(100);
    through.insert(through.end(), more.begin(), more.end());
  }
  EXPECT_EQ(through.size(), 20u);
  EXPECT_EQ(relay.GetCounts().m_cut, 20u);
}
