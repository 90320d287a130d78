// The lobby-chat lines of the Steam service: the visible chat and the
// administration lines (kick, readiness, pot, custom landscape, connection
// readiness, start), sent and received. A received line is judged by the
// sender the Steam client reports: the starter's lines (K, S, L) act only
// when the starter sent them, a member's own announcements (Q, M, P, C, D
// and chat) only when the id they name is the sender, and readiness answers
// (R, N) when sent by the starter or by the member named. Ids and numbers
// are read whole, only in the form their writer gives them (SteamIdText,
// LobbyValueText); a stake is taken only in a ranked match once it has
// started, within what the member's standing allows (NetSteamStats.cpp).
// Every line refused is logged.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClock.h"
#include "steam/SteamApi.h"
#include "steamservice/LobbyValueText.h"
#include "steamservice/NetSteam.h"
#include "steamservice/NetSteamImpl.h"
#include "steamservice/SteamAchievements.h"
#include "steamservice/SteamIdText.h"

namespace {

// A line naming one id: the prefix and the id.
void FormatIdLine(char* pOut, size_t size, const char* pPrefix, uint64_t id) {
  char text[SteamIdText::kMaxText];
  SteamIdText::Format(id, text);
  std::snprintf(pOut, size, "%s%s", pPrefix, text);
}

}  // namespace

void NetSteamImpl::SendLine(const char* pLine) {
  if (!SteamMatchmaking() || m_lobby == 0) return;
  SteamMatchmaking()->SendLobbyChatMsg(m_lobby, pLine, (int)std::strlen(pLine) + 1);
}

void NetSteam::SendChatLine(const char* pText) {
  if (!CheckSteamApi(kApi_Matchmaking, &m_eLastError)) return;
  const uint64_t self = CheckSteamApi(kApi_User) ? m_pImpl->LocalId() : kNoId;
  char id[SteamIdText::kMaxText];
  SteamIdText::Format(self, id);
  // Lines are cut to what a receiver reads (1023 characters).
  char line[NetSteamImpl::kChatBuffer];
  std::snprintf(line, sizeof line, "C:%s:%s", id, pText ? pText : "");
  m_pImpl->SendLine(line);
}

bool NetSteam::GetChatLine(uint64_t& sender, XString& text, bool& bTeam) {
  NetSteamImpl& s = *m_pImpl;
  if (s.m_chat.empty()) return false;
  NetSteamImpl::ChatInfo line = std::move(s.m_chat.front());
  s.m_chat.erase(s.m_chat.begin());
  sender = line.m_sender;
  text = line.m_text;
  bTeam = line.m_bTeam;
  return line.m_sender != kNoId;
}

void NetSteam::KickPlayer(uint64_t member) {
  if (!CheckSteamApi(kApi_Matchmaking, &m_eLastError) || m_pImpl->m_lobby == 0) return;
  char line[32];
  FormatIdLine(line, sizeof line, "A:K:", member);
  m_pImpl->SendLine(line);
}

void NetSteam::SetPlayerReady(bool bReady) {
  if (!CheckSteamApi(kApi_Matchmaking, &m_eLastError)) return;
  const uint64_t self = m_pImpl->LocalId();
  const PlayerInfo* pSelf = m_pImpl->FindPlayer(self);
  const bool bNow = pSelf && pSelf->HasFlag(PlayerInfo::kFlag_Ready);
  if (bReady == bNow) return;
  char line[32];
  FormatIdLine(line, sizeof line, bReady ? "A:Q:T:" : "A:Q:F:", self);
  m_pImpl->SendLine(line);
}

void NetSteam::SetContribution(int32_t amount) {
  if (!CheckSteamApi(kApi_Matchmaking, &m_eLastError)) return;
  char id[SteamIdText::kMaxText];
  SteamIdText::Format(m_pImpl->LocalId(), id);
  char line[48];
  std::snprintf(line, sizeof line, "A:P:%s:%d", id, (int)amount);
  m_pImpl->SendLine(line);
}

void NetSteam::ServerLoadedCustomlandscape() {
  if (!m_pImpl->m_bOwner || !CheckSteamApi(kApi_Matchmaking, &m_eLastError)) return;
  for (const auto& record : m_pImpl->m_players) {
    record->SetFlag(PlayerInfo::kFlag_HasLandscape, false);
    char line[32];
    FormatIdLine(line, sizeof line, "A:L:", record->GetId());
    m_pImpl->SendLine(line);
  }
}

void NetSteam::ClientReceivedCustomlandscape() {
  if (!CheckSteamApi(kApi_Matchmaking, &m_eLastError)) return;
  const uint64_t self = m_pImpl->LocalId();
  PlayerInfo* pSelf = m_pImpl->FindPlayer(self);
  if (!pSelf || pSelf->HasFlag(PlayerInfo::kFlag_HasLandscape)) return;
  pSelf->SetFlag(PlayerInfo::kFlag_HasLandscape, true);
  char line[32];
  FormatIdLine(line, sizeof line, "A:M:", self);
  m_pImpl->SendLine(line);
}

void NetSteam::StartGame() {
  if (!CheckSteamApi(kApi_Matchmaking, &m_eLastError)) return;
  NetSteamImpl& s = *m_pImpl;
  if (s.m_lobby == 0) return;
  ISteamMatchmaking* pMatch = SteamMatchmaking();
  const int32_t count = pMatch->GetNumLobbyMembers(s.m_lobby);
  if (count <= 0) return;
  s.PrunePlayers(count);
  // Up to 250 members of 17 characters each.
  std::string line = "A:S:" + std::to_string(count);
  for (int32_t i = 0; i < count; ++i) {
    char id[SteamIdText::kMaxText];
    SteamIdText::Format(pMatch->GetLobbyMemberByIndex(s.m_lobby, i), id);
    line += ':';
    line += id;
  }
  s.SendLine(line.c_str());
  s.SetData("GameInProgress", "true");
  pMatch->SetLobbyMemberLimit(s.m_lobby, count);
}

// ---- Reception ---------------------------------------------------------------------

void NetSteamImpl::OnLobbyChatMsg(LobbyChatMsg_t* p) {
  if (m_state != NetSteam::kState_WaitingToEnter && m_state != NetSteam::kState_InLobby &&
      m_state != NetSteam::kState_Connecting)
    return;
  if (!CheckSteamApi(NetSteam::kApi_Matchmaking, &m_owner.m_eLastError)) return;
  if (m_lobby == 0 || p->m_ulSteamIDLobby != m_lobby) return;
  char buffer[kChatBuffer];
  uint64_t sender = 0;
  EChatEntryType type = k_EChatEntryTypeInvalid;
  const int32_t size =
      SteamMatchmaking()->GetLobbyChatEntry(m_lobby, (int)p->m_iChatID, &sender, buffer, (int)sizeof buffer, &type);
  if (size <= 0) return;
  OnChatLine(sender, buffer, (uint32_t)std::min<int32_t>(size, (int32_t)sizeof buffer));
}

void NetSteamImpl::OnChatLine(uint64_t sender, const char* pLine, uint32_t size) {
  // The text up to its terminator, cut at 1023 characters.
  char text[kChatBuffer];
  const uint32_t n = std::min<uint32_t>(size, kChatBuffer - 1);
  if (n != 0) std::memcpy(text, pLine, n);
  text[n] = '\0';
  const size_t length = std::strlen(text);
  if (length < 2) return;
  // Every line of the game's is its kind letter and a colon.
  if (text[1] != ':' && (text[0] == 'A' || text[0] == 'C' || text[0] == 'N' || text[0] == 'V')) {
    g_Global_LogContext.Warning().PrintF("NetSteam: a lobby line \"%.64s\" from %" PRIx64 " is malformed; dropped\n",
                                         text, sender);
    return;
  }
  switch (text[0]) {
    case 'A':
      m_owner.HandleAdminMessage(sender, text + 2);
      break;
    case 'C':
      m_owner.HandleChatMessage(sender, text + 2, false);
      break;
    case 'N':
      m_owner.HandleChatMessage(sender, text + 2, true);
      break;
    case 'V':
      // Voice travels as packets; a voice line on the chat is not decoded.
      g_Global_LogContext.Message().PrintF("NetSteam: a voice line on the lobby chat from %" PRIx64 " is ignored\n",
                                           sender);
      break;
    default:
      break;
  }
}

void NetSteam::HandleChatMessage(uint64_t sender, const char* pText, bool bTeam) {
  uint64_t id = 0;
  size_t used = 0;
  // The sender's id as the line writes it, then the colon before the text.
  if (!SteamIdText::Parse(pText, std::strlen(pText), &id, &used) || pText[used] != ':') {
    g_Global_LogContext.Warning().PrintF("NetSteam: a chat line \"%.64s\" from %" PRIx64 " is malformed; dropped\n",
                                         pText, sender);
    return;
  }
  if (id != sender) {
    g_Global_LogContext.Warning().PrintF("NetSteam: a chat line of %" PRIx64 " sent by %" PRIx64 " is dropped\n", id,
                                         sender);
    return;
  }
  const char* pLine = pText + used + 1;
  if (*pLine == '\0') return;
  std::vector<NetSteamImpl::ChatInfo>& chat = m_pImpl->m_chat;
  if (chat.size() >= NetSteamImpl::kMaxChatLines) {
    g_Global_LogContext.Warning().PrintF("NetSteam: %u chat lines wait unread; the oldest is dropped\n",
                                         NetSteamImpl::kMaxChatLines);
    chat.erase(chat.begin());
  }
  chat.push_back({id, ZymGetSystemTime(), XString(pLine), bTeam});
}

namespace {

// An administration line's single id argument, which must end the line.
bool ReadIdArgument(const char* pArguments, uint64_t* pId) { return SteamIdText::ParseAll(pArguments, pId); }

// The owner's start line after "A:S:": the member count as "%d" (1 to the
// most a lobby holds), then ":" and an id for each member, and nothing more.
bool IsStartLine(const char* pArguments) {
  int32_t count = 0;
  const char* p = nullptr;
  if (!LobbyValueText::ReadLeadingNumber(pArguments, &count, &p) || count < 1 ||
      count > (int32_t)SteamLimits::kMaxLobbyMembers)
    return false;
  for (int32_t i = 0; i < count; ++i) {
    uint64_t id = 0;
    size_t used = 0;
    if (*p != ':' || !SteamIdText::Parse(p + 1, std::strlen(p + 1), &id, &used)) return false;
    p += 1 + used;
  }
  return *p == '\0';
}

}  // namespace

void NetSteam::HandleAdminMessage(uint64_t sender, const char* pText) {
  NetSteamImpl& s = *m_pImpl;
  auto refuse = [&](const char* pWhy) {
    g_Global_LogContext.Warning().PrintF("NetSteam: lobby line \"A:%.64s\" from %" PRIx64 " refused: %s\n", pText,
                                         sender, pWhy);
  };
  const char kind = pText[0];
  if (kind == '\0' || pText[1] != ':') return refuse("malformed");
  const char* pArguments = pText + 2;
  uint64_t id = 0;
  switch (kind) {
    case 'K':
      if (!s.IsStarter(sender)) return refuse("only the starter kicks");
      if (!ReadIdArgument(pArguments, &id)) return refuse("malformed");
      HandleKickMessage(sender, pArguments);
      return;
    case 'Q':
      HandleReadyRequest(sender, pArguments);
      return;
    case 'S':
      if (!s.IsStarter(sender)) return refuse("only the starter starts");
      if (!IsStartLine(pArguments)) return refuse("malformed");
      if (g_bSteamEnabled && s.m_state != kState_Connecting) {
        s.m_state = kState_Connecting;
        // The stakes come once the match has started: each member's is held
        // to its standing, read now.
        s.AskStandings();
      }
      return;
    case 'P': {
      size_t used = 0;
      if (!SteamIdText::Parse(pArguments, std::strlen(pArguments), &id, &used) || pArguments[used] != ':')
        return refuse("malformed");
      if (id != sender) return refuse("a pot is announced by its member");
      int32_t amount = 0;
      if (!LobbyValueText::ReadNumber(pArguments + used + 1, &amount))
        return refuse("the amount is not a number as a stake is written");
      // A stake is 1 to the largest a player's points can give.
      if (amount < SteamAchievements::kMinContribution || amount > SteamAchievements::kMaxContribution)
        return refuse("an amount no member stakes");
      if (s.m_state != kState_Connecting) return refuse("a stake before the match has started");
      PlayerInfo* pRecord = s.FindPlayer(id);
      if (!pRecord) return refuse("it names no member");
      if (GetGameStyle() != kStyle_Ranked || !SteamAchievements::GetRankedStats(GetSchemeMode(), nullptr, nullptr))
        return refuse("the match is not ranked");
      s.TakeStake(*pRecord, amount);
      return;
    }
    default:
      break;
  }
  const bool bKnown = kind == 'L' || kind == 'M' || kind == 'C' || kind == 'D' || kind == 'R' || kind == 'N';
  // Other letters are no line of the game's.
  if (!bKnown) return;
  if (!ReadIdArgument(pArguments, &id)) return refuse("malformed");
  PlayerInfo* pRecord = s.FindPlayer(id);
  switch (kind) {
    case 'L':
      if (!s.IsStarter(sender)) return refuse("only the starter hands out landscapes");
      break;
    case 'M':
    case 'C':
    case 'D':
      if (id != sender) return refuse("a member announces only itself");
      break;
    default:
      if (id != sender && !s.IsStarter(sender)) return refuse("readiness comes from the member or the starter");
      break;
  }
  if (!pRecord) return refuse("it names no member");
  switch (kind) {
    case 'L':
      pRecord->SetFlag(PlayerInfo::kFlag_HasLandscape, false);
      return;
    case 'M':
      pRecord->SetFlag(PlayerInfo::kFlag_HasLandscape, true);
      return;
    case 'C':
    case 'D':
      pRecord->SetFlag(PlayerInfo::kFlag_AllConnected, kind == 'C');
      return;
    default:
      pRecord->SetFlag(PlayerInfo::kFlag_Ready, kind == 'R');
      return;
  }
}

void NetSteam::HandleKickMessage(uint64_t, const char* pArguments) {
  if (!CheckSteamApi(kApi_User, &m_eLastError)) return;
  uint64_t id = 0;
  if (!ReadIdArgument(pArguments, &id)) return;
  if (id != SteamUser()->GetSteamID()) return;
  g_Global_LogContext.Message().PrintF("NetSteam: kicked from lobby %" PRIx64 "\n", m_pImpl->m_lobby);
  LeaveLobby();
  m_pImpl->m_bKicked = true;
}

void NetSteam::HandleReadyRequest(uint64_t sender, const char* pArguments) {
  if (!CheckSteamApi(kApi_Matchmaking, &m_eLastError)) return;
  const char wanted = pArguments[0];
  uint64_t id = 0;
  if ((wanted != 'T' && wanted != 'F') || pArguments[1] != ':' || !ReadIdArgument(pArguments + 2, &id)) {
    g_Global_LogContext.Warning().PrintF("NetSteam: a ready request \"%.64s\" from %" PRIx64 " is malformed\n",
                                         pArguments, sender);
    return;
  }
  if (id != sender) {
    g_Global_LogContext.Warning().PrintF("NetSteam: a ready request for %" PRIx64 " sent by %" PRIx64 " is refused\n",
                                         id, sender);
    return;
  }
  const PlayerInfo* pRecord = m_pImpl->FindPlayer(id);
  if (!pRecord) {
    g_Global_LogContext.Warning().PrintF("NetSteam: a ready request of %" PRIx64 ", no member, is refused\n", id);
    return;
  }
  if (pRecord->HasFlag(PlayerInfo::kFlag_Ready) == (wanted == 'T')) return;
  // Only the requester's own answer counts anywhere, so the requester
  // answers and the other members stay quiet.
  if (m_pImpl->LocalId() != id) return;
  char line[32];
  FormatIdLine(line, sizeof line, wanted == 'T' ? "A:R:" : "A:N:", id);
  m_pImpl->SendLine(line);
}
