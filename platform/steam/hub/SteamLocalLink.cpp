#include "steam/hub/SteamLocalLink.h"

#include <chrono>

#include "steam/hub/SteamHub.h"

SteamLocalLink::SteamLocalLink(SteamHub& hub) : m_hub(hub), m_conn(hub.Connect(this)) {}

SteamLocalLink::~SteamLocalLink() { Close(); }

bool SteamLocalLink::Send(std::vector<uint8_t>&& message) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_bClosed) return false;
  }
  m_hub.Receive(m_conn, message.data(), message.size());
  return true;
}

bool SteamLocalLink::Receive(std::vector<uint8_t>* message) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_inbox.empty()) return false;
  *message = std::move(m_inbox.front());
  m_inbox.pop_front();
  return true;
}

bool SteamLocalLink::WaitForMessage(uint32_t timeoutMs) {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !m_inbox.empty() || m_bClosed; });
  return !m_inbox.empty();
}

bool SteamLocalLink::IsOpen() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return !m_bClosed || !m_inbox.empty();
}

void SteamLocalLink::Close() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_bClosed) return;
    m_bClosed = true;
  }
  m_hub.Disconnect(m_conn);
}

void SteamLocalLink::Deliver(const uint8_t* pData, size_t size) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_bClosed) return;
  m_inbox.emplace_back(pData, pData + size);
  m_cv.notify_all();
}

void SteamLocalLink::Drop() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_bClosed = true;
  m_cv.notify_all();
}
