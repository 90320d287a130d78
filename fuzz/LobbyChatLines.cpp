// Lobby-chat lines as they arrive from the hub: the input's first byte picks
// the sender the hub reports (the local user, the starter, another member
// or a stranger; bits 0 and 1), whether the match has started (bit 2) and
// whether it is ranked (bit 3); the rest is the line's bytes. The other
// member's standing is known (1000 points before any game: a stake of at
// most 110), the starter's is still asked for. Whatever the line, records
// stay sorted and bounded, pots never go below zero, only the starter moves
// the service to connecting, and a stored chat line names its own sender.
// What a line changes it changes only as a line of that form honestly
// written says (stated here from the line catalogue, apart from the
// readers, so that a check dropped from them traps): a start is the
// starter's member count and ids; a flag changes for the id the line names
// as its writer writes it; a stake is its member's own, announced as "%d"
// writes it, in a started ranked match, 1 to 236,223,201 and within what
// the member's standing allows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSteamService.h"
#include "FuzzSupport.h"
#include "steamservice/NetSteam.h"
#include "steamservice/NetSteamImpl.h"
#include "steamservice/SteamAchievements.h"
#include "steamservice/SteamIdText.h"

namespace LobbyChatLinesFuzz {

namespace {

constexpr int32_t kMostStake = 236223201;
constexpr int32_t kMemberPoints = 1000;

// What a line can change: the service's state, its chat, and each record's
// id, flags, stake and waiting stake.
std::vector<int64_t> Fingerprint(const NetSteamImpl& s) {
  std::vector<int64_t> v{(int64_t)s.m_state, (int64_t)s.m_bKicked, (int64_t)s.m_chat.size()};
  for (const auto& p : s.m_players) {
    v.push_back((int64_t)p->GetId());
    v.push_back((int64_t)p->GetFlags());
    v.push_back((int64_t)p->GetPot());
    v.push_back((int64_t)p->GetPendingStake());
  }
  return v;
}

std::string Hex(uint64_t id) {
  char text[SteamIdText::kMaxText];
  SteamIdText::Format(id, text);
  return text;
}

// The start line as the starter writes it: "A:S:", the member count (1 to
// 250, no leading zero), then ":" and an id for each member.
bool IsStartLine(const std::string& line) {
  if (line.compare(0, 4, "A:S:") != 0) return false;
  size_t at = 4, digits = 0;
  uint32_t count = 0;
  while (at < line.size() && line[at] >= '0' && line[at] <= '9' && digits < 4) {
    count = count * 10 + (uint32_t)(line[at++] - '0');
    ++digits;
  }
  if (digits == 0 || line[4] == '0' || count < 1 || count > 250) return false;
  for (uint32_t i = 0; i < count; ++i) {
    if (at >= line.size() || line[at++] != ':') return false;
    const size_t first = at;
    while (at < line.size() && ((line[at] >= '0' && line[at] <= '9') || (line[at] >= 'a' && line[at] <= 'f'))) ++at;
    if (at == first || at - first > 16 || line[first] == '0') return false;
  }
  return at == line.size();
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
  const uint64_t starter = FuzzSteam::Sender(1);
  const uint64_t member = FuzzSteam::Sender(2);
  const bool bStarted = (pData[0] & 4) != 0;
  const bool bRanked = (pData[0] & 8) != 0;
  std::vector<char> line = FuzzSteam::Exact(pData + 1, size - 1);
  NetSteam& steam = FuzzSteam::Service();
  NetSteamImpl& s = *steam.GetImpl();
  s.m_state = bStarted ? NetSteam::kState_Connecting : NetSteam::kState_InLobby;
  s.m_gameStyle = bRanked ? NetSteam::kStyle_Ranked : NetSteam::kStyle_JustForFun;
  s.m_schemeMode = NetSteam::kScheme_Pro;
  PlayerInfo& memberRecord = *s.FindPlayer(member);
  memberRecord.SetStanding(PlayerInfo::kStanding_Known);
  for (uint32_t mode = 0; mode < PlayerInfo::kSchemeModes; ++mode) memberRecord.SetRanked(mode, kMemberPoints, 0);
  s.FindPlayer(starter)->SetStanding(PlayerInfo::kStanding_Asked);

  std::vector<int32_t> pots, pending;
  std::vector<uint32_t> flags;
  for (const auto& p : s.m_players) {
    pots.push_back(p->GetPot());
    pending.push_back(p->GetPendingStake());
    flags.push_back(p->GetFlags());
  }
  const std::vector<int64_t> before = Fingerprint(s);
  s.OnChatLine(sender, line.data(), (uint32_t)line.size());
  FuzzSteam::CheckRecords();
  // Taken: the line changed something.
  Fuzz::CountTaken(Fingerprint(s) != before);

  // The line as the service read it: up to its terminator.
  std::string text(line.data(), line.size());
  text = text.substr(0, text.find('\0'));
  if (s.m_state == NetSteam::kState_Connecting && !bStarted && (!s.IsStarter(sender) || !IsStartLine(text)))
    std::abort();
  for (const NetSteamImpl::ChatInfo& c : s.m_chat) {
    if (c.m_sender != sender) std::abort();
    if (text.compare(2, std::string::npos, Hex(sender) + ":" + c.m_text.c_str()) != 0) std::abort();
  }
  for (size_t i = 0; i < s.m_players.size(); ++i) {
    const PlayerInfo& p = *s.m_players[i];
    const uint64_t id = p.GetId();
    // A flag changes by "A:<kind>:<id>" naming its record as ids are written.
    if (i < flags.size() && p.GetFlags() != flags[i] &&
        (text.size() < 4 || text.compare(0, 2, "A:") != 0 || text[3] != ':' || text.substr(4) != Hex(id)))
      std::abort();
    if (i >= pots.size()) std::abort();
    const bool bPot = p.GetPot() != pots[i];
    const bool bPending = p.GetPendingStake() != pending[i];
    if (!bPot && !bPending) continue;
    const int32_t stake = bPot ? p.GetPot() : p.GetPendingStake();
    // Only a member's own stake in a started ranked match, as written.
    if (id != sender || !bStarted || !bRanked) std::abort();
    if (text != "A:P:" + Hex(id) + ":" + std::to_string(stake)) std::abort();
    if (stake < 1 || stake > kMostStake) std::abort();
    if (id == member && stake > SteamAchievements::ComputeStake(kMemberPoints, 0)) std::abort();
    // A stake waits only while its member's standing is asked for.
    if (bPending && id != starter) std::abort();
  }
  return 0;
}

}  // namespace LobbyChatLinesFuzz

ZYM_FUZZ_TARGET(LobbyChatLines, LobbyChatLinesFuzz::TestOneInput, LobbyChatLinesFuzz::Initialize);
