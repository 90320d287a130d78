// The Steam service's statistics and achievements: every read and write of
// the user's statistics waits for their arrival, requested once per run by
// the tick; the one-shot clear and reset options run when they arrive.
//
// The other members' standings: a ranked match's pot is the sum of the
// stakes the members announce, and an honest member stakes what the rules
// take from its own ranked points (SteamAchievements::ComputeStake of its
// points and games played in the lobby's scheme mode). When the match
// starts the service reads every other member's statistics as the hub
// keeps them, and holds each member's stake to what those allow; a stake
// announced before they arrive waits for them. Where they cannot be had, a
// stake is held to the range the rules give (1 to kMaxContribution).
#include <cinttypes>
#include <cstdint>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "core/GameOptionFlags.h"
#include "steam/SteamApi.h"
#include "steamservice/NetSteam.h"
#include "steamservice/NetSteamImpl.h"
#include "steamservice/SteamAchievements.h"

void NetSteam::AwardAchievement(const char* pName) {
  if (!pName || !CheckSteamApi(kApi_UserStats) || g_bFilesHaveBeenModified) return;
  SteamUserStats()->SetAchievement(pName);
  SteamUserStats()->StoreStats();
}

void NetSteam::RemoveAchievement(const char* pName) {
  if (!pName || !CheckSteamApi(kApi_UserStats)) return;
  SteamUserStats()->ClearAchievement(pName);
  SteamUserStats()->StoreStats();
}

bool NetSteam::HasAchievement(const char* pName) {
  if (!pName || !m_pImpl->m_bStatsReceived || !CheckSteamApi(kApi_UserStats)) return false;
  bool achieved = false;
  if (!SteamUserStats()->GetAchievement(pName, &achieved)) return false;
  return achieved;
}

int32_t NetSteam::GetIntegerStat(const char* pName) {
  if (!pName || !m_pImpl->m_bStatsReceived || !CheckSteamApi(kApi_UserStats)) return 0;
  int32_t value = 0;
  if (!SteamUserStats()->GetStat(pName, &value)) return 0;
  return value;
}

void NetSteam::SetIntegerStat(const char* pName, int32_t value) {
  if (!pName || !m_pImpl->m_bStatsReceived || !CheckSteamApi(kApi_UserStats)) return;
  SteamUserStats()->SetStat(pName, value);
  SteamUserStats()->StoreStats();
}

int32_t NetSteam::GetAchievementIcon(const char* pName) {
  if (!pName || !CheckSteamApi(kApi_UserStats)) return -1;
  return SteamUserStats()->GetAchievementIcon(pName);
}

const char* NetSteam::GetAchievementDisplayAttribute(const char* pName, const char* pKey) {
  if (!pName || !pKey || !CheckSteamApi(kApi_UserStats)) return nullptr;
  return SteamUserStats()->GetAchievementDisplayAttribute(pName, pKey);
}

bool NetSteam::HaveStatsArrived() const { return m_pImpl->m_bStatsReceived; }

void NetSteamImpl::OnStatsRecieved(UserStatsReceived_t* p) {
  if (p->m_steamIDUser != LocalId()) {
    TakeStanding(p->m_steamIDUser, p->m_eResult == k_EResultOK);
    return;
  }
  m_bStatsReceived = true;
  // The one-shot options act on the singleton's statistics only; a test's
  // own service object is not the one the achievement rules reach.
  if (&m_owner != NetSteam::PeekInstance()) return;
  if (g_bClearAchievements) {
    g_Global_LogContext.Message().PrintF("NetSteam: clearing every achievement\n");
    SteamAchievements::ClearAllAchievements();
    g_bClearAchievements = false;
  }
  if (g_bResetStats) {
    g_Global_LogContext.Message().PrintF("NetSteam: resetting every statistic\n");
    SteamAchievements::ResetAllStats();
    g_bResetStats = false;
  }
}

void NetSteamImpl::AskStanding(PlayerInfo& record) {
  if (record.GetId() == LocalId()) return;
  if (!CheckSteamApi(NetSteam::kApi_UserStats) || SteamUserStats()->RequestUserStats(record.GetId()) == 0) {
    record.SetStanding(PlayerInfo::kStanding_Unknowable);
    g_Global_LogContext.Warning().PrintF("NetSteam: the statistics of %" PRIx64
                                         " cannot be asked; its stake is held to the rules' range\n",
                                         record.GetId());
    return;
  }
  record.SetStanding(PlayerInfo::kStanding_Asked);
}

void NetSteamImpl::AskStandings() {
  for (const auto& record : m_players) AskStanding(*record);
}

void NetSteamImpl::TakeStanding(uint64_t member, bool bRead) {
  PlayerInfo* pRecord = FindPlayer(member);
  // Statistics nobody here asked for change nothing.
  if (!pRecord || pRecord->GetStanding() != PlayerInfo::kStanding_Asked) return;
  if (bRead) {
    for (uint32_t mode = 0; mode < PlayerInfo::kSchemeModes; ++mode) {
      SteamAchievements::StatNameEnum points, games;
      if (!SteamAchievements::GetRankedStats((NetSteam::SchemeModeEnum)mode, &points, &games)) continue;
      // A statistic the hub does not hold is 0, as the member's own read of
      // it would be.
      int32_t p = 0, g = 0;
      if (!SteamUserStats() || !SteamUserStats()->GetUserStat(member, SteamAchievements::GetStatName(points), &p))
        p = 0;
      if (!SteamUserStats() || !SteamUserStats()->GetUserStat(member, SteamAchievements::GetStatName(games), &g)) g = 0;
      pRecord->SetRanked(mode, p, g);
    }
    pRecord->SetStanding(PlayerInfo::kStanding_Known);
  } else {
    pRecord->SetStanding(PlayerInfo::kStanding_Unknowable);
    g_Global_LogContext.Warning().PrintF(
        "NetSteam: the statistics of %" PRIx64 " could not be read; its stake is held to the rules' range\n", member);
  }
  const int32_t pending = pRecord->GetPendingStake();
  if (pending != 0) {
    pRecord->SetPendingStake(0);
    TakeStake(*pRecord, pending);
  }
}

bool NetSteamImpl::TakeStake(PlayerInfo& record, int32_t amount) {
  const uint64_t member = record.GetId();
  // This machine's own stake is the one its rules took.
  if (member != LocalId()) {
    switch (record.GetStanding()) {
      case PlayerInfo::kStanding_None:
        AskStanding(record);
        if (record.GetStanding() != PlayerInfo::kStanding_Asked) break;
        [[fallthrough]];
      case PlayerInfo::kStanding_Asked:
        record.SetPendingStake(amount);
        g_Global_LogContext.Message().PrintF(
            "NetSteam: the stake of %d by %" PRIx64 " waits for the member's statistics\n", (int)amount, member);
        return true;
      case PlayerInfo::kStanding_Known: {
        const NetSteam::SchemeModeEnum mode = m_owner.GetSchemeMode();
        const int32_t points = record.GetRankedPoints((uint32_t)mode);
        const int32_t games = record.GetRankedGames((uint32_t)mode);
        const int32_t most = SteamAchievements::ComputeStake(points, games);
        if (amount > most) {
          g_Global_LogContext.Warning().PrintF("NetSteam: a stake of %d by %" PRIx64
                                               " refused: %d points after %d "
                                               "games stake at most %d\n",
                                               (int)amount, member, (int)points, (int)games, (int)most);
          return false;
        }
        break;
      }
      case PlayerInfo::kStanding_Unknowable:
        break;
    }
  }
  record.SetPot(amount);
  return true;
}

void NetSteamImpl::RequestStatsOnce() {
  if (m_bStatsRequested || m_bStatsReceived || !CheckSteamApi(NetSteam::kApi_UserStats)) return;
  SteamUserStats()->RequestCurrentStats();
  m_bStatsRequested = true;
}

void NetSteamImpl::OnStatsStored(UserStatsStored_t*) {}
