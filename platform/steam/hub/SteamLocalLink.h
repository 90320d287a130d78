// The in-process transport: a client's link straight into a hub in the same
// process. Sending hands the message to the hub at once; the hub's messages
// wait in a queue until the client takes them. Used by tests, which can
// hold several clients of one hub this way.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "steam/SteamLink.h"
#include "steam/hub/SteamHubPeer.h"

class SteamHub;

class SteamLocalLink : public SteamLink, public SteamHubPeer {
 public:
  explicit SteamLocalLink(SteamHub& hub);
  ~SteamLocalLink() override;

  bool Send(std::vector<uint8_t>&& message) override;
  bool Receive(std::vector<uint8_t>* message) override;
  bool WaitForMessage(uint32_t timeoutMs) override;
  bool IsOpen() override;
  void Close() override;

  void Deliver(const uint8_t* pData, size_t size) override;
  void Drop() override;

 private:
  SteamHub& m_hub;
  uint32_t m_conn;
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::deque<std::vector<uint8_t>> m_inbox;
  bool m_bClosed = false;
};
