// Lobby-chat lines as they arrive from the hub: the input's first byte picks
// the sender the hub reports (the local user, the starter, another member
// or a stranger), the rest is the line's bytes. Whatever the line, records
// stay sorted and bounded, pots never go below zero, only the starter moves
// the service to connecting, and a stored chat line names its own sender.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzSteamService.h"
#include "FuzzSupport.h"
#include "steamservice/NetSteam.h"
#include "steamservice/NetSteamImpl.h"

namespace LobbyChatLinesFuzz {

namespace {

// What a line can change: the service's state, its chat, and each record's
// id, flags and stake.
std::vector<int64_t> Fingerprint(const NetSteamImpl& s) {
  std::vector<int64_t> v{(int64_t)s.m_state, (int64_t)s.m_bKicked, (int64_t)s.m_chat.size()};
  for (const auto& p : s.m_players) {
    v.push_back((int64_t)p->GetId());
    v.push_back((int64_t)p->GetFlags());
    v.push_back((int64_t)p->GetPot());
  }
  return v;
}

}  // namespace

int Initialize(int*, char***) {
  FuzzSteam::Start();
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size == 0 || size > 4096) return 0;
  FuzzSteam::Reset();
  const uint64_t sender = FuzzSteam::Sender(pData[0]);
  std::vector<char> line = FuzzSteam::Exact(pData + 1, size - 1);
  NetSteam& steam = FuzzSteam::Service();
  NetSteamImpl& s = *steam.GetImpl();
  const std::vector<int64_t> before = Fingerprint(s);
  s.OnChatLine(sender, line.data(), (uint32_t)line.size());
  FuzzSteam::CheckRecords();
  // Taken: the line changed something.
  Fuzz::CountTaken(Fingerprint(s) != before);
  if (s.m_state == NetSteam::kState_Connecting && !s.IsStarter(sender)) std::abort();
  for (const NetSteamImpl::ChatInfo& c : s.m_chat)
    if (c.m_sender != sender) std::abort();
  return 0;
}

}  // namespace LobbyChatLinesFuzz

ZYM_FUZZ_TARGET(LobbyChatLines, LobbyChatLinesFuzz::TestOneInput, LobbyChatLinesFuzz::Initialize);
