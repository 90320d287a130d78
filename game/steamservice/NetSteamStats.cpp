// The Steam service's statistics and achievements: every read and write of
// the user's statistics waits for their arrival, requested once per run by
// the tick; the one-shot clear and reset options run when they arrive.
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

void NetSteamImpl::RequestStatsOnce() {
  if (m_bStatsRequested || m_bStatsReceived || !CheckSteamApi(NetSteam::kApi_UserStats)) return;
  SteamUserStats()->RequestCurrentStats();
  m_bStatsRequested = true;
}

void NetSteamImpl::OnStatsRecieved(UserStatsReceived_t*) {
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

void NetSteamImpl::OnStatsStored(UserStatsStored_t*) {}
