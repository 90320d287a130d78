// Packets from the members of a lobby to the session: the input is a run
// of steps, each a step byte and its operands: a packet from one of three
// members (member byte, 16-bit length, bytes), a member entering or
// leaving, a message this machine sends, a read of a type range, a frame
// of the layer, and the switch between hosting and joining with or
// without the clan rule. Every message the session hands out must lie in
// the range asked for and name as its sender a member that sent it a
// packet (or this machine, for its own messages); at the end the session
// and the layer stop and no task is left.
//
// With the environment variable ZYM_SESSION_PACKETS_SEEDS set to a folder,
// the program writes its seed inputs there and exits.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "net/hMessage.h"
#include "net/hSession.h"
#include "net/net.h"
#include "net/tSession.h"
#include "net/tasklist.h"
#include "steamservice/api/LobbyServiceFallback.h"

namespace SessionPacketsFuzz {

namespace {

constexpr uint64_t kLocal = 0x0110000000000001ull;
constexpr uint64_t kPeers[3] = {0x0110000000000002ull, 0x0110000000000003ull, 0x0110000000000004ull};

enum : uint8_t {
  kStep_Packet = 0,
  kStep_Member = 1,
  kStep_Send = 2,
  kStep_Recv = 3,
  kStep_Frame = 4,
  kStep_Mode = 5,
  kStep_Count = 6,
};

// A lobby whose members and packets the input decides.
class InputLobby : public LobbyServiceFallback {
 public:
  bool IsInLobby() override { return true; }
  bool IsThisMyLobby() override { return m_bHost; }
  uint32_t GetLobbyMemberCount() override { return (uint32_t)m_members.size(); }
  uint64_t GetLobbyPlayerID(uint32_t index) override { return index < m_members.size() ? m_members[index] : kNoId; }
  uint64_t GetLocalPlayerID() override { return kLocal; }
  bool IsDataAvailable(uint64_t member) override { return !m_inbox[member].empty(); }
  bool ReceiveMessage(uint64_t member, void* pBuffer, uint32_t& size) override {
    std::deque<std::string>& queue = m_inbox[member];
    if (queue.empty()) return false;
    const uint32_t length = (uint32_t)queue.front().size();
    if (length > size) {
      size = length;
      return false;
    }
    size = length;
    if (length) std::memcpy(pBuffer, queue.front().data(), length);
    queue.pop_front();
    return true;
  }
  void DropMessage(uint64_t member) override {
    if (!m_inbox[member].empty()) m_inbox[member].pop_front();
  }

  bool m_bHost = true;
  std::vector<uint64_t> m_members{kLocal};
  std::map<uint64_t, std::deque<std::string>> m_inbox;
};

struct Writer {
  std::string m_bytes;
  Writer& U8(uint8_t v) {
    m_bytes.push_back(char(v));
    return *this;
  }
  Writer& Packet(uint8_t member, const std::string& bytes) {
    U8(kStep_Packet).U8(member).U8(uint8_t(bytes.size())).U8(uint8_t(bytes.size() >> 8));
    m_bytes += bytes;
    return *this;
  }
};

Fuzz::SeedList MakeSeeds() {
  Fuzz::SeedList seeds;
  Writer host;
  // The session opens over a few frames and then makes the members'
  // players: packets sent after that come out as messages.
  host.U8(kStep_Member).U8(0).U8(kStep_Member).U8(1);
  for (int i = 0; i < 4; ++i) host.U8(kStep_Frame);
  host.Packet(0, std::string("\x96\x01\x02\x03", 4)).Packet(1, std::string("\x8c", 1)).U8(kStep_Frame);
  host.U8(kStep_Send).U8(150).U8(kStep_Frame).U8(kStep_Recv).U8(150).U8(160).U8(kStep_Recv).U8(0).U8(255);
  host.U8(kStep_Member).U8(0).U8(kStep_Frame);
  seeds.push_back({"host.bin", host.m_bytes});
  Writer clan;
  clan.U8(kStep_Mode).U8(3).U8(kStep_Member).U8(2).U8(kStep_Frame).Packet(2, std::string("\xa0", 1));
  clan.U8(kStep_Frame).U8(kStep_Recv).U8(128).U8(255);
  seeds.push_back({"clan.bin", clan.m_bytes});
  return seeds;
}

void Frame() { net::Update(); }

}  // namespace

int TestOneInput(const uint8_t* pData, size_t size) {
  InputLobby lobby;
  g_LobbyService.Register(&lobby);
  size_t at = 0;
  bool bClanRule = false;
  if (at < size && pData[0] == kStep_Mode && size > 1) {
    lobby.m_bHost = (pData[1] & 1) != 0;
    bClanRule = (pData[1] & 2) != 0;
    at = 2;
  }
  net::Startup(1);
  for (int i = 0; i < 16; ++i) net::Update();
  net::hSession session;
  session.Init(bClanRule);
  std::set<uint64_t> senders{kLocal};
  // Taken: a member's packet came out of the session as a message.
  bool bTaken = false;
  while (at < size) {
    const uint8_t step = pData[at++] % kStep_Count;
    switch (step) {
      case kStep_Packet: {
        if (at + 3 > size) {
          at = size;
          break;
        }
        const uint64_t member = kPeers[pData[at] % 3];
        const uint32_t length = uint32_t(pData[at + 1]) | uint32_t(pData[at + 2]) << 8;
        at += 3;
        const uint32_t taken = uint32_t(std::min<size_t>(length, size - at));
        lobby.m_inbox[member].push_back(std::string(reinterpret_cast<const char*>(pData + at), taken));
        // A length past the input stands for a packet larger than any
        // buffer: its bytes are repeated up to that length.
        if (taken < length && taken > 0)
          lobby.m_inbox[member].back().resize(length + net::tSession::kPacket_Limit, char(pData[at]));
        at += taken;
        senders.insert(member);
        break;
      }
      case kStep_Member: {
        if (at >= size) break;
        const uint64_t member = kPeers[pData[at++] % 3];
        auto it = std::find(lobby.m_members.begin(), lobby.m_members.end(), member);
        if (it == lobby.m_members.end())
          lobby.m_members.push_back(member);
        else
          lobby.m_members.erase(it);
        break;
      }
      case kStep_Send: {
        if (at >= size) break;
        net::hMessage message;
        message.Init(uint8_t(pData[at++] | 0x80));
        message.Set32(uint32_t(at));
        session.SendMessage(message);
        break;
      }
      case kStep_Recv: {
        if (at + 2 > size) {
          at = size;
          break;
        }
        const uint8_t lo = pData[at];
        const uint8_t hi = pData[at + 1];
        at += 2;
        net::hMessage message = session.RecvMessage(lo, hi);
        if (!message.IsValid()) break;
        if (message.GetType() < lo || message.GetType() > hi) std::abort();
        if (!senders.count(message.GetSender())) std::abort();
        bTaken = bTaken || message.GetSender() != kLocal;
        uint64_t field = 0;
        message.Get64(&field);
        uint8_t block[64];
        uint32_t length = sizeof(block);
        message.GetBlob(block, &length);
        if (length > sizeof(block)) std::abort();
        break;
      }
      case kStep_Frame:
        Frame();
        break;
      case kStep_Mode:
        if (at < size) lobby.m_bHost = (pData[at++] & 1) != 0;
        break;
    }
  }
  Frame();
  Fuzz::CountTaken(bTaken);
  session.Kill();
  for (int i = 0; i < 64 && !session.IsDead(); ++i) net::Update();
  if (!session.IsDead()) std::abort();
  session.Done();
  net::Shutdown();
  for (int i = 0; i < 64 && !net::matron.IsDead(); ++i) net::Update();
  net::Update();
  if (net::tasklist::GetCount() != 0) std::abort();
  g_LobbyService.Register(nullptr);
  return 0;
}

int Initialize(int*, char***) {
  Fuzz::StartGameUnitsOnce("ZYM_SESSION_PACKETS_SEEDS", &MakeSeeds);
  return 0;
}

}  // namespace SessionPacketsFuzz

ZYM_FUZZ_TARGET(SessionPackets, SessionPacketsFuzz::TestOneInput, SessionPacketsFuzz::Initialize);
