// Voice messages after their "V:": the sender's id, a colon, the u16 voice
// length and the voice, exactly the input's bytes. Voice of the local user
// and of non-members changes nothing; a member's message sets its talking
// flag only when the length it claims is there and not zero.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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
  if (size > 65536) return 0;
  FuzzSteam::Reset();
  std::vector<char> text = FuzzSteam::Exact(pData, size);
  NetSteam& steam = FuzzSteam::Service();
  NetSteamImpl& s = *steam.GetImpl();
  for (const auto& p : s.m_players) p->SetFlag(PlayerInfo::kFlag_Talking, true);
  steam.HandleVoiceMessage(text.data(), (uint32_t)text.size());
  FuzzSteam::CheckRecords();
  // Taken: the message names a member other than the local user, so its
  // voice is read.
  uint64_t sender = 0;
  size_t used = 0;
  Fuzz::CountTaken(SteamIdText::Parse(text.data(), text.size(), &sender, &used) && sender != FuzzSteam::Sender(0) &&
                   s.FindPlayer(sender) != nullptr);
  // Only the local user's record is never touched.
  if (!s.FindPlayer(FuzzSteam::Sender(0))->HasFlag(PlayerInfo::kFlag_Talking)) std::abort();
  return 0;
}

}  // namespace SteamVoiceMessagesFuzz

ZYM_FUZZ_TARGET(SteamVoiceMessages, SteamVoiceMessagesFuzz::TestOneInput, SteamVoiceMessagesFuzz::Initialize);
