// Peer-to-peer packets as the Steam service reads them: the input's first
// byte picks the sender (the local user, the starter, another member or a
// stranger), the rest is one packet. Hellos and strangers' packets are
// dropped, a member's progress beat sets its record's beat, voice messages
// are handled and never queued and set only their sender's talking flag (a
// voice naming another member is refused), other packets are queued whole
// within the member's bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzSteamService.h"
#include "FuzzSupport.h"
#include "steamservice/NetSteam.h"
#include "steamservice/NetSteamImpl.h"

namespace SteamPeerPacketsFuzz {

int Initialize(int*, char***) {
  FuzzSteam::Start();
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size == 0 || size > NetSteamImpl::kMaxPacket + 1) return 0;
  FuzzSteam::Reset();
  const uint64_t sender = FuzzSteam::Sender(pData[0]);
  std::vector<char> bytes = FuzzSteam::Exact(pData + 1, size - 1);
  NetSteam& steam = FuzzSteam::Service();
  NetSteamImpl& s = *steam.GetImpl();
  const uint8_t* pPacket = reinterpret_cast<const uint8_t*>(bytes.data());
  const uint32_t n = (uint32_t)bytes.size();
  for (const auto& p : s.m_players) p->SetFlag(PlayerInfo::kFlag_Talking, true);
  s.OnPacket(sender, pPacket, n);
  for (const auto& p : s.m_players)
    if (!p->HasFlag(PlayerInfo::kFlag_Talking) && p->GetId() != sender) std::abort();
  FuzzSteam::CheckRecords();
  const bool hello = n == 4 && std::memcmp(pPacket, NetSteamImpl::kHello, 4) == 0;
  const bool beat = n == NetSteamImpl::kBeatSize && std::memcmp(pPacket, NetSteamImpl::kHello, 4) == 0;
  const bool voice = n != 0 && pPacket[0] == NetSteamImpl::kVoiceMessageType;
  const PlayerInfo* pRecord = s.FindPlayer(sender);
  const bool queued = pRecord && pRecord->HasPacket();
  if (queued != (pRecord && !hello && !beat && !voice)) std::abort();
  if (beat && pRecord) {
    // A fresh record takes the beat as it came, unless it has no count.
    const ILobbyService::Beat got = steam.GetMemberBeat(sender);
    const uint32_t steps =
        (uint32_t)pPacket[9] | (uint32_t)pPacket[10] << 8 | (uint32_t)pPacket[11] << 16 | (uint32_t)pPacket[12] << 24;
    const uint32_t checks =
        (uint32_t)pPacket[5] | (uint32_t)pPacket[6] << 8 | (uint32_t)pPacket[7] << 16 | (uint32_t)pPacket[8] << 24;
    if (got.m_steps != steps || (steps != 0 && (got.m_checks != checks || got.m_state != pPacket[4]))) std::abort();
  }
  Fuzz::CountTaken(queued || (beat && pRecord));
  if (queued) {
    std::vector<uint8_t> out(n + 1);
    uint32_t got = (uint32_t)out.size();
    if (!steam.ReceiveMessage(sender, out.data(), got) || got != n ||
        (n != 0 && std::memcmp(out.data(), pPacket, n) != 0))
      std::abort();
  }
  return 0;
}

}  // namespace SteamPeerPacketsFuzz

ZYM_FUZZ_TARGET(SteamPeerPackets, SteamPeerPacketsFuzz::TestOneInput, SteamPeerPacketsFuzz::Initialize);
