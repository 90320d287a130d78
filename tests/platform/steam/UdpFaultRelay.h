// UdpFaultRelay: a small UDP proxy of the tests that stands between game
// processes and the hub on loopback and spoils their datagrams on the way,
// as a bad network would. It listens on a port of its own; every client
// address that sends to it gets a socket of its own towards the hub, so the
// hub sees one address per client, and the hub's answers go back to the
// client that socket serves.
//
// Faults, in both directions, drawn from a random stream of a given seed:
// a share of the datagrams lost, a share sent twice, each datagram held for
// a delay drawn between two bounds (datagrams overtake each other when the
// bounds differ), and cuts: for a given time from a given moment nothing
// gets through. Its own thread does the work from Start to Stop (or the
// destructor); the settings may change while it runs.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class UdpFaultRelay {
 public:
  struct Faults {
    double m_loss = 0.0;       // share of datagrams lost (0 to 1)
    double m_duplicate = 0.0;  // share of datagrams sent twice
    uint32_t m_minDelayMs = 0;
    uint32_t m_maxDelayMs = 0;
  };
  struct Counts {
    uint64_t m_received = 0;
    uint64_t m_sent = 0;
    uint64_t m_lost = 0;
    uint64_t m_duplicated = 0;
    uint64_t m_cut = 0;
    // Datagrams sent on after one taken later on the same way (to the hub
    // from one client, or back to it).
    uint64_t m_overtaken = 0;
  };

  UdpFaultRelay() = default;
  ~UdpFaultRelay();
  UdpFaultRelay(const UdpFaultRelay&) = delete;
  UdpFaultRelay& operator=(const UdpFaultRelay&) = delete;

  // Listens on a free loopback port and relays to the hub at "host:port";
  // false (and a line on the standard error) when it cannot.
  bool Start(const std::string& hubAddress, uint32_t seed, const Faults& faults);
  void Stop();
  // "127.0.0.1:port" of the relay, for the game to take as the hub.
  std::string GetAddress() const;

  void SetFaults(const Faults& faults);
  // Nothing gets through for the time, from now on.
  void Cut(uint32_t ms);
  // Whether a cut is on now.
  bool IsCut() const;
  Counts GetCounts() const;

 private:
  void Run();

  mutable std::mutex m_mutex;
  Faults m_faults;
  Counts m_counts;
  std::chrono::steady_clock::time_point m_cutUntil{};
  uint32_t m_seed = 1;
  uint32_t m_hubHost = 0;  // network order
  uint16_t m_hubPort = 0;  // network order
  uint16_t m_port = 0;
  int m_listenFd = -1;
  int m_wakeFd = -1;
  std::atomic<bool> m_bStop{false};
  std::thread m_thread;
};
