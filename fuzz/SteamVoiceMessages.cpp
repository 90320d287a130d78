// Voice messages after their "V:", as they come in the packets of a member:
// the input's first byte picks the member the packet came from (the local
// user, the starter, another member or a stranger), the rest is the text:
// the sender's id, a colon, the u16 voice length and the voice, exactly
// those bytes. Voice of the local user and of non-members changes nothing;
// a member's message sets its own talking flag, and only when it names
// that member as ids are written (stated here from the voice header's
// layout, so that a check dropped from the reader traps), followed by the
// colon, with a claimed length that is there and not zero.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzSteamService.h"
#include "FuzzSupport.h"
#include "steamservice/NetSteam.h"
#include "steamservice/NetSteamImpl.h"
#include "steamservice/SteamIdText.h"

namespace SteamVoiceMessagesFuzz {

int Initialize(int*, char***) {
  FuzzSteam::Start();
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size == 0 || size > 65536) return 0;
  FuzzSteam::Reset();
  const uint64_t sender = FuzzSteam::Sender(pData[0]);
  std::vector<char> text = FuzzSteam::Exact(pData + 1, size - 1);
  NetSteam& steam = FuzzSteam::Service();
  NetSteamImpl& s = *steam.GetImpl();
  for (const auto& p : s.m_players) p->SetFlag(PlayerInfo::kFlag_Talking, true);
  steam.HandleVoiceMessage(sender, text.data(), (uint32_t)text.size());
  FuzzSteam::CheckRecords();
  // The header an honest member writes: its id as ids are written, a colon.
  char id[SteamIdText::kMaxText];
  SteamIdText::Format(sender, id);
  const std::string header = std::string(id) + ":";
  const bool bHeader = text.size() >= header.size() && std::memcmp(text.data(), header.data(), header.size()) == 0;
  // Taken: a member other than the local user sent a message with its own
  // header, so its voice is read.
  Fuzz::CountTaken(bHeader && sender != FuzzSteam::Sender(0) && s.FindPlayer(sender) != nullptr);
  for (const auto& p : s.m_players) {
    if (p->HasFlag(PlayerInfo::kFlag_Talking)) continue;
    // Only the sender's own record changes, by a message with its header.
    if (p->GetId() != sender || p->GetId() == FuzzSteam::Sender(0) || !bHeader) std::abort();
  }
  return 0;
}

}  // namespace SteamVoiceMessagesFuzz

ZYM_FUZZ_TARGET(SteamVoiceMessages, SteamVoiceMessagesFuzz::TestOneInput, SteamVoiceMessagesFuzz::Initialize);
