// The client's link to a hub over ENet: one reliable ordered channel. A
// thread of the link services the connection, so that it stays up while the
// game's thread is busy (a long load); messages wait in queues between the
// two threads, and queueing a message wakes the link's thread at once. The
// connection counts as lost when the hub stops answering
// for a few seconds.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "steam/SteamLink.h"

struct _ENetHost;
struct _ENetPeer;

class SteamEnetLink : public SteamLink {
 public:
  // Connects to "host:port", asking again while no answer comes; null when
  // the hub has not answered when the time is up.
  static std::unique_ptr<SteamLink> Open(const char* pHostPort, uint32_t timeoutMs);
  ~SteamEnetLink() override;

  bool Send(std::vector<uint8_t>&& message) override;
  bool Receive(std::vector<uint8_t>* message) override;
  bool WaitForMessage(uint32_t timeoutMs) override;
  bool IsOpen() override;
  void Close() override;

 private:
  SteamEnetLink(_ENetHost* pHost, _ENetPeer* pPeer, int wakeFd);
  void Run();
  void Wake();

  _ENetHost* m_pHost;
  _ENetPeer* m_pPeer;
  int m_wakeFd;  // an eventfd that Send and Close signal
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::deque<std::vector<uint8_t>> m_inbox;
  std::deque<std::vector<uint8_t>> m_outbox;
  bool m_bClosed = false;
  bool m_bStop = false;
  std::thread m_thread;
};
