// The Steam service's member records and peer-to-peer packets: records
// that follow the lobby's membership, sorted by id; sending; draining
// Steam's packet queue into the members' bounded queues; session acceptance
// and the connection check that announces the local user's reachability.
#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <limits>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "steam/SteamApi.h"
#include "steam/SteamId.h"
#include "steamservice/NetSteam.h"
#include "steamservice/NetSteamImpl.h"
#include "steamservice/SteamIdText.h"

namespace {

// Compares a record with a bare id, the argument order std::lower_bound uses, so a search needs no
// temporary record.
bool ComparePFM(const std::unique_ptr<PlayerInfo>& a, uint64_t id) { return a->GetId() < id; }

}  // namespace

// Binary search, which depends on m_players staying sorted by id. The vector owns the record: the
// pointer survives insertions, because only the unique_ptrs move, but not the record's removal.
PlayerInfo* NetSteamImpl::FindPlayer(uint64_t id) {
  auto it = std::lower_bound(m_players.begin(), m_players.end(), id, ComparePFM);
  return it != m_players.end() && (*it)->GetId() == id ? it->get() : nullptr;
}

const PlayerInfo* NetSteamImpl::FindPlayer(uint64_t id) const {
  auto it = std::lower_bound(m_players.begin(), m_players.end(), id, ComparePFM);
  return it != m_players.end() && (*it)->GetId() == id ? it->get() : nullptr;
}

// Inserts at the lower bound, which keeps the order FindPlayer relies on: with ids 10 and 30 held,
// 20 goes in before 30. An id already present returns its existing record with its state and queue
// untouched.
PlayerInfo* NetSteamImpl::AddPlayer(uint64_t id) {
  auto it = std::lower_bound(m_players.begin(), m_players.end(), id, ComparePFM);
  if (it != m_players.end() && (*it)->GetId() == id) return it->get();
  return m_players.insert(it, std::make_unique<PlayerInfo>(id))->get();
}

void NetSteamImpl::RemoveAllPlayers() { m_players.clear(); }

// Without matchmaking or a lobby nothing is removed. With a count of 0 the member list is empty
// and every record goes.
void NetSteamImpl::PrunePlayers(int32_t count) {
  ISteamMatchmaking* pMatch = SteamMatchmaking();
  if (!pMatch || m_lobby == 0) return;
  std::vector<uint64_t> members;
  for (int32_t i = 0; i < count; ++i) members.push_back(pMatch->GetLobbyMemberByIndex(m_lobby, i));
  // remove_if keeps the remaining records in their relative order, so the vector stays sorted.
  // Queued packets go with an erased record.
  m_players.erase(std::remove_if(m_players.begin(), m_players.end(),
                                 [&](const std::unique_ptr<PlayerInfo>& p) {
                                   return std::find(members.begin(), members.end(), p->GetId()) == members.end();
                                 }),
                  m_players.end());
}

// Only adds: records that exist are kept as they are, and those of departed members stay until
// PrunePlayers runs.
void NetSteamImpl::CreatePlayersOfLobby() {
  ISteamMatchmaking* pMatch = SteamMatchmaking();
  const int32_t count = pMatch->GetNumLobbyMembers(m_lobby);
  for (int32_t i = 0; i < count; ++i) {
    const uint64_t id = pMatch->GetLobbyMemberByIndex(m_lobby, i);
    if (SteamId::IsValid(id)) AddPlayer(id);
  }
}

// Walks Steam's member list because m_players is ordered by id, so an index there is not a lobby
// slot.
int32_t NetSteamImpl::SlotOf(uint64_t member) {
  ISteamMatchmaking* pMatch = SteamMatchmaking();
  if (!pMatch || m_lobby == 0) return -1;
  const int32_t count = pMatch->GetNumLobbyMembers(m_lobby);
  for (int32_t i = 0; i < count; ++i)
    if (pMatch->GetLobbyMemberByIndex(m_lobby, i) == member) return i;
  return -1;
}

// ---- Sending and receiving -----------------------------------------------------------

void NetSteam::SendMessage(uint64_t member, const void* pData, uint32_t size) {
  // Only a member with a record is sent to; for any other id the message is silently discarded.
  if (!CheckSteamApi(kApi_Networking, &m_eLastError) || !m_pImpl->FindPlayer(member)) return;
  // Buffering lets Steam hold small messages briefly to combine them. The channel, 0, must match
  // the one CacheNetworkData reads.
  SteamNetworking()->SendP2PPacket(member, pData, size, k_EP2PSendReliableWithBuffering, 0);
}

// Looks only at the member's own queue, so a packet still held by Steam does not count until
// CacheNetworkData has moved it.
bool NetSteam::IsDataAvailable(uint64_t member) {
  if (!CheckSteamApi(kApi_Networking, &m_eLastError)) return false;
  const PlayerInfo* pRecord = m_pImpl->FindPlayer(member);
  return pRecord && pRecord->HasPacket();
}

// size is the buffer's capacity on entry and the packet's length on return. False with size 0
// means nothing is queued. False with another size means the buffer is too small or null, and the
// packet stays queued: for 100 bytes and a capacity of 64, size becomes 100 and the caller can
// retry.
bool NetSteam::ReceiveMessage(uint64_t member, void* pBuffer, uint32_t& size) {
  PlayerInfo* pRecord = m_pImpl->FindPlayer(member);
  const std::vector<uint8_t>* pPacket = pRecord ? pRecord->PeekPacket() : nullptr;
  if (!pPacket) {
    size = 0;
    return false;
  }
  const uint32_t length = (uint32_t)pPacket->size();
  // An empty packet needs no buffer: it is taken from the queue and reported as true with size 0.
  if (length != 0) {
    if (length > size || !pBuffer) {
      size = length;
      return false;
    }
    std::memcpy(pBuffer, pPacket->data(), length);
  }
  size = length;
  // Popped only after the copy, because pPacket points into the queue.
  pRecord->PopPacket();
  return true;
}

void NetSteam::CacheNetworkData() {
  if (!CheckSteamApi(kApi_Networking, &m_eLastError)) return;
  ISteamNetworking* pNet = SteamNetworking();
  NetSteamImpl& s = *m_pImpl;
  uint32_t available = 0;
  while (pNet->IsP2PPacketAvailable(&available, 0)) {
    // Every packet is read, so none is left to loop on; one larger than the
    // largest message of the game is read into the buffer's bound and
    // dropped.
    const uint32_t capacity = std::min(available, NetSteamImpl::kMaxPacket);
    // The buffer only grows and is reused between packets, so it never exceeds kMaxPacket bytes
    // through this loop.
    if (s.m_packetBuffer.size() < capacity) s.m_packetBuffer.resize(capacity);
    uint32_t size = 0;
    uint64_t sender = 0;
    // A failed read ends the loop, since the same packet could otherwise be reported again without
    // end.
    if (!pNet->ReadP2PPacket(s.m_packetBuffer.data(), capacity, &size, &sender, 0)) break;
    // Tested after the read, because reading is what takes the packet off Steam's queue and tells
    // its sender.
    if (available > NetSteamImpl::kMaxPacket) {
      g_Global_LogContext.Warning().PrintF("NetSteam: a packet of %u bytes from %" PRIx64
                                           " is larger than any message and is dropped\n",
                                           available, sender);
      continue;
    }
    s.OnPacket(sender, s.m_packetBuffer.data(), std::min(size, capacity));
  }
}

// The order of the tests matters: bare hello, membership, beat, voice, then the queue. The hello
// comes first so that one from a sender without a record ends quietly instead of being logged as a
// stranger's packet.
void NetSteamImpl::OnPacket(uint64_t sender, const uint8_t* pData, uint32_t size) {
  if (size == sizeof kHello && std::memcmp(pData, kHello, sizeof kHello) == 0) return;
  PlayerInfo* pRecord = FindPlayer(sender);
  if (!pRecord) {
    g_Global_LogContext.Message().PrintF("NetSteam: a packet from %" PRIx64 ", not a member, is dropped\n", sender);
    return;
  }
  // A beat starts with the hello's bytes, so the size tells the two apart: 4 for the hello, 13 for
  // a beat.
  if (size == kBeatSize && std::memcmp(pData, kHello, sizeof kHello) == 0) {
    // Only the member's own beat, and one every kBeatGapMs at most: a beat
    // sets a value, so a flood of them changes nothing the first did not.
    ILobbyService::Beat beat;
    const bool bRead = ReadBeat(pData, &beat);
    // Zero steps means no beat was taken yet, so the first passes at once. The unsigned difference
    // stays right when the clock wraps. After a beat taken at 1000, one at 1200 is dropped and one
    // at 1250 is taken.
    if (bRead && (pRecord->GetBeat().m_steps == 0 || m_now - pRecord->GetBeatTime() >= kBeatGapMs)) {
      pRecord->SetBeat(beat, m_now);
      return;
    }
    if (const uint32_t dropped = pRecord->NoteDroppedBeat(m_now, kBeatReportMs))
      g_Global_LogContext.Warning().PrintF("NetSteam: beats from %" PRIx64
                                           " dropped, %u since the last such line: without a step count, or within "
                                           "%u ms of the last taken\n",
                                           sender, dropped, kBeatGapMs);
    // A refused beat stops here too, so it never takes room in the member's packet queue.
    return;
  }
  if (size != 0 && pData[0] == kVoiceMessageType) {
    // The type byte, the blob's u32 length, then the blob "V:...".
    if (size < 5) return;
    const uint32_t blob =
        (uint32_t)pData[1] | (uint32_t)pData[2] << 8 | (uint32_t)pData[3] << 16 | (uint32_t)pData[4] << 24;
    // The order keeps the reads in bounds: size is at least 5 here, so size - 5 cannot wrap, and a
    // blob of 2 or more that fits proves bytes 5 and 6 exist. For a packet of 12 bytes the blob
    // may be at most 7.
    if (blob > size - 5 || blob < 2 || pData[5] != 'V' || pData[6] != ':') {
      g_Global_LogContext.Warning().PrintF("NetSteam: a malformed voice message from %" PRIx64 " is dropped\n", sender);
      return;
    }
    // Passes what follows "V:": a blob of 7 leaves 5 bytes, starting at offset 7.
    m_owner.HandleVoiceMessage(sender, reinterpret_cast<const char*>(pData + 7), blob - 2);
    return;
  }
  if (!pRecord->PushPacket(pData, size))
    g_Global_LogContext.Warning().PrintF("NetSteam: the queue of %" PRIx64
                                         " is full (%u packets, %u bytes); a packet "
                                         "of %u bytes is dropped\n",
                                         sender, pRecord->GetQueuedPackets(), pRecord->GetQueuedBytes(), size);
}

// A session is accepted only while in a lobby and only from a member with a record. Any other
// request is left unanswered.
void NetSteamImpl::OnP2PSessionRequest(P2PSessionRequest_t* p) {
  if (!m_bEntered) return;
  PlayerInfo* pRecord = FindPlayer(p->m_steamIDRemote);
  if (!pRecord || !CheckSteamApi(NetSteam::kApi_Networking, &m_owner.m_eLastError)) return;
  SteamNetworking()->AcceptP2PSessionWithUser(p->m_steamIDRemote);
  // Marks the member connected at once; UpdateConnectionStatus later replaces the flag with the
  // state Steam reports.
  pRecord->SetFlag(PlayerInfo::kFlag_Connected, true);
}

// Refreshes each member's connected flag, then tells the lobby by chat line when the local user's
// overall reachability changes.
void NetSteamImpl::UpdateConnectionStatus() {
  if (!CheckSteamApi(NetSteam::kApi_Matchmaking, &m_owner.m_eLastError)) return;
  const uint64_t self = LocalId();
  if (!FindPlayer(self)) return;
  PrunePlayers(m_memberCount);
  // Looked up again because pruning may have just removed the local user's record, which would
  // leave an earlier pointer dangling.
  PlayerInfo* pSelf = FindPlayer(self);
  if (!pSelf) return;
  // Stays true when there is no other member, so a user alone in the lobby counts as connected to
  // all.
  bool bAllActive = true;
  for (const auto& record : m_players) {
    if (record->GetId() == self) continue;
    P2PSessionState_t state{};
    const bool bActive = SteamNetworking() && SteamNetworking()->GetP2PSessionState(record->GetId(), &state) &&
                         state.m_bConnectionActive != 0;
    record->SetFlag(PlayerInfo::kFlag_Connected, bActive);
    if (!bActive) bAllActive = false;
  }
  // Only a change is announced; without this test each call would send a chat line.
  if (pSelf->HasFlag(PlayerInfo::kFlag_AllConnected) == bAllActive) return;
  pSelf->SetFlag(PlayerInfo::kFlag_AllConnected, bAllActive);
  char id[SteamIdText::kMaxText];
  SteamIdText::Format(self, id);
  char line[32];
  std::snprintf(line, sizeof line, "%s%s", bAllActive ? "A:C:" : "A:D:", id);
  SendLine(line);
}

namespace {

// Assembles the value byte by byte, so neither the machine's byte order nor the pointer's
// alignment matters: 2C 01 00 00 reads as 300.
uint32_t ReadU32(const uint8_t* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

// The inverse of ReadU32: 300 is written as 2C 01 00 00.
void WriteU32(uint32_t value, uint8_t* p) {
  for (int k = 0; k < 4; ++k) p[k] = (uint8_t)(value >> (8 * k));
}

}  // namespace

// Reads the state at offset 4, the checks at 5 and the steps at 9, which ends at kBeatSize. The
// caller must have checked the size and the leading bytes. On false *pBeat is left unchanged.
bool NetSteamImpl::ReadBeat(const uint8_t* pData, ILobbyService::Beat* pBeat) {
  ILobbyService::Beat beat;
  beat.m_state = pData[4];
  beat.m_checks = ReadU32(pData + 5);
  beat.m_steps = ReadU32(pData + 9);
  // Zero is reserved for "no beat", so accepting it would make a record look as if it had never
  // received one.
  if (beat.m_steps == 0) return false;
  *pBeat = beat;
  return true;
}

// Must use the same offsets as ReadBeat; pOut needs room for kBeatSize bytes.
void NetSteamImpl::WriteBeat(const ILobbyService::Beat& beat, uint8_t* pOut) {
  std::memcpy(pOut, kHello, sizeof kHello);
  pOut[4] = beat.m_state;
  WriteU32(beat.m_checks, pOut + 5);
  WriteU32(beat.m_steps, pOut + 9);
}

void NetSteamImpl::SendBeats(uint32_t now) {
  if (m_localBeat.m_steps == 0 || (m_state != NetSteam::kState_InLobby && m_state != NetSteam::kState_Connecting))
    return;
  // The signed difference keeps the order across a clock wrap: with the next beat at 0x10 and now
  // at 0xFFFFFFF0 it is -32, so it is not yet due.
  if ((int32_t)(now - m_nextBeat) < 0) return;
  if (!CheckSteamApi(NetSteam::kApi_Networking, &m_owner.m_eLastError)) return;
  // Set only once the API check has passed, so a failed check is retried on the next call.
  // Counting from now means a late tick delays later beats instead of sending several in a row.
  m_nextBeat = now + kBeatMs;
  uint8_t beat[kBeatSize];
  WriteBeat(m_localBeat, beat);
  const uint64_t self = LocalId();
  for (const auto& record : m_players)
    if (record->GetId() != self)
      SteamNetworking()->SendP2PPacket(record->GetId(), beat, kBeatSize, k_EP2PSendReliableWithBuffering, 0);
}

// Stores the beat for SendBeats to repeat; one with zero steps stops the sending.
void NetSteam::SetLocalBeat(const ILobbyService::Beat& beat) { m_pImpl->m_localBeat = beat; }

ILobbyService::Beat NetSteam::GetMemberBeat(uint64_t member) const {
  const PlayerInfo* pRecord = m_pImpl->FindPlayer(member);
  return pRecord ? pRecord->GetBeat() : ILobbyService::Beat();
}

// The local user's own record counts as well, so the lobby is ready only when each member has its
// all-connected flag set. With no records the answer is true.
bool NetSteam::AreConnectionsReady() const {
  for (const auto& record : m_pImpl->m_players)
    if (!record->HasFlag(PlayerInfo::kFlag_AllConnected)) return false;
  return true;
}

bool NetSteam::AmIConnectedTo(uint64_t member) {
  // LocalId gives all ones when the user is unknown, so kNoId is excluded lest an unknown member
  // pass for the local user.
  if (member == m_pImpl->LocalId() && member != kNoId) return true;
  if (!m_pImpl->FindPlayer(member) || !CheckSteamApi(kApi_Networking, &m_eLastError)) return false;
  // Asks Steam for the current state instead of using the record's flag, which is only as fresh as
  // its last update.
  P2PSessionState_t state{};
  return SteamNetworking()->GetP2PSessionState(member, &state) && state.m_bConnectionActive != 0;
}

int32_t NetSteam::GetPot() const {
  // Summed in 64 bits and then capped: two pots of 1,500,000,000 make 3,000,000,000 and return
  // 2,147,483,647 instead of overflowing.
  int64_t sum = 0;
  for (const auto& record : m_pImpl->m_players) sum += record->GetPot();
  return (int32_t)std::min<int64_t>(sum, std::numeric_limits<int32_t>::max());
}

bool NetSteam::HasAllCustomLandscapeData(uint64_t member) const {
  const PlayerInfo* pRecord = m_pImpl->FindPlayer(member);
  return pRecord && pRecord->HasFlag(PlayerInfo::kFlag_HasLandscape);
}

bool NetSteam::IsPlayerTalking(uint64_t member) const {
  const PlayerInfo* pRecord = m_pImpl->FindPlayer(member);
  return pRecord && pRecord->HasFlag(PlayerInfo::kFlag_Talking);
}
