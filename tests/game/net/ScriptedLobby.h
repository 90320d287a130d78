// A lobby service for the network layer's tests: the test sets the
// members, whether this machine hosts, the packets waiting from each
// member and what becomes of searches and lobby creations.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "steamservice/api/LobbyServiceFallback.h"

namespace nettest {

using Bytes = std::vector<uint8_t>;

// The values do not rise in the order of the names: kPeerB lies between kHost and kPeerA, so a
// list sorted by id differs from one in the order kHost, kPeerA, kPeerB.
constexpr uint64_t kHost = 0x0110000000000001ull;
constexpr uint64_t kPeerA = 0x0110000000000005ull;
constexpr uint64_t kPeerB = 0x0110000000000003ull;

// A lobby whose members, host, packets, searches and lobby creations the
// test sets; it records the settings, searches, kicks and packets sent.
class ScriptedLobby : public LobbyServiceFallback {
 public:
  bool IsInLobby() override { return m_bInLobby; }
  bool IsThisMyLobby() override { return m_bInLobby && m_bHost; }
  // Clearing m_bInLobby alone takes this machine out of the lobby: the count drops to 0, while
  // GetLobbyPlayerID and GetLobbyOwnerID still answer from m_members.
  uint32_t GetLobbyMemberCount() override { return m_bInLobby ? (uint32_t)m_members.size() : 0; }
  uint64_t GetLobbyPlayerID(uint32_t index) override { return index < m_members.size() ? m_members[index] : kNoId; }
  uint64_t GetLocalPlayerID() override { return m_local; }
  const char* GetLocalPlayerName() override { return m_localName.c_str(); }
  // The pointer leads into the string stored in m_names, so it holds only until that entry is
  // changed or erased. A member without an entry has an empty name, not a null one.
  const char* GetLobbyPlayerName(uint64_t member) override {
    auto it = m_names.find(member);
    return it == m_names.end() ? "" : it->second.c_str();
  }
  // The first member is the owner whatever m_bHost says, so a test that moves the host elsewhere
  // has to arrange both.
  uint64_t GetLobbyOwnerID() override { return m_members.empty() ? kNoId : m_members[0]; }
  void KickPlayer(uint64_t member) override { m_kicked.push_back(member); }
  // The bytes are copied, so the caller may reuse its buffer at once. Nothing reaches an inbox;
  // the test plays the answering peer itself.
  void SendMessage(uint64_t member, const void* pData, uint32_t size) override {
    const uint8_t* p = static_cast<const uint8_t*>(pData);
    m_sent.push_back({member, Bytes(p, p + size)});
  }
  bool IsDataAvailable(uint64_t member) override { return !m_inbox[member].empty(); }
  // The size is the buffer's capacity on entry and the packet's length on return. A packet that
  // does not fit stays queued and its length is reported: 57 waiting bytes against a size of 32
  // return false with the size at 57. An empty queue returns false with the size untouched.
  bool ReceiveMessage(uint64_t member, void* pBuffer, uint32_t& size) override {
    std::deque<Bytes>& queue = m_inbox[member];
    if (queue.empty()) return false;
    if (queue.front().size() > size) {
      size = (uint32_t)queue.front().size();
      return false;
    }
    size = (uint32_t)queue.front().size();
    if (size) std::memcpy(pBuffer, queue.front().data(), size);
    queue.pop_front();
    return true;
  }
  void DropMessage(uint64_t member) override {
    if (!m_inbox[member].empty()) m_inbox[member].pop_front();
  }
  void SetMaxPlayers(uint32_t count) override { m_calls.push_back("max " + std::to_string(count)); }
  void SetSchemeMode(int32_t mode) override { m_calls.push_back("scheme " + std::to_string(mode)); }
  void SetGameMode(int32_t mode) override { m_calls.push_back("mode " + std::to_string(mode)); }
  void SetGameStyle(int32_t style) override { m_calls.push_back("style " + std::to_string(style)); }
  void SetRank(const char* pText) override { m_calls.push_back(std::string("rank ") + pText); }
  void SetRankIntValue(int32_t value) override { m_calls.push_back("intrank " + std::to_string(value)); }
  void FindLobby() override { m_calls.push_back("find"); }
  bool NoLobbiesAvailable() override { return m_bNoLobbies; }
  uint32_t GetLobbyCount() override { return m_lobbyCount; }
  void ForceLobbyFound(uint64_t lobby) override { m_calls.push_back("force " + std::to_string(lobby)); }
  uint64_t GetChosenLobby() override { return 77; }
  // Creation and entry both finish within the call, so a test that wants another outcome has to
  // set the two states afterwards.
  void CreateLobby() override {
    m_calls.push_back("create");
    m_created = 1;
    m_entered = 1;
  }
  int32_t GetLobbyCreatedState() override { return m_created; }
  int32_t GetLobbyEnteredState() override { return m_entered; }

  bool m_bInLobby = true;
  bool m_bHost = true;
  uint64_t m_local = kHost;
  std::string m_localName = "host";
  std::map<uint64_t, std::string> m_names;
  std::vector<uint64_t> m_members{kHost};
  std::vector<uint64_t> m_kicked;
  std::vector<std::pair<uint64_t, Bytes>> m_sent;
  std::map<uint64_t, std::deque<Bytes>> m_inbox;
  std::vector<std::string> m_calls;
  bool m_bNoLobbies = false;
  uint32_t m_lobbyCount = 0;
  int32_t m_created = 0;
  int32_t m_entered = 0;
};

}  // namespace nettest
