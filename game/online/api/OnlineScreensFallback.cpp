/*
 * Gives the IOnlineScreens slot a default object whose calls open and start nothing. The push
 * methods go through OnlineScreenNotBuilt and the score and download methods through
 * OnlineOffline, which log the call the first time. The two yes-or-no queries and
 * LobbySchemeChanged answer without a log line.
 */
#include "online/api/OnlineScreensFallback.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

namespace {
OnlineScreensFallback l_theOnlineScreensFallback;

// A screen a golf menu would push that is not built: said once in the log,
// so a choice that leads nowhere is never silent.
void OnlineScreenNotBuilt(bool& bSaid, const char* pName) {
  // The flag belongs to the calling method, as a function static. It is shared by all objects,
  // derived fakes included, and is not cleared again, so each screen is logged once per run.
  if (bSaid) return;
  bSaid = true;
  g_PlobsVAZ_LogContext.Warning().PrintF("Golf menus: the screen %s is not built; nothing is pushed\n", pName);
}

// Said once in the log, so an offline answer is never silent.
void OnlineOffline(bool& bSaid, const char* pWhat) {
  if (bSaid) return;
  bSaid = true;
  g_PlobsVAZ_LogContext.Warning().PrintF("Screens: %s is not built; offline answer\n", pWhat);
}
}  // namespace

// The fallback object is defined above the slot because objects of one source file are constructed
// in order of definition, so it exists when the slot takes it.
GameInterfaceSlot<IOnlineScreens> g_OnlineScreens("IOnlineScreens", l_theOnlineScreensFallback);

void OnlineScreensFallback::PushLeaderboardsScreen() {
  static bool s_bSaid = false;
  OnlineScreenNotBuilt(s_bSaid, "LeaderboardsScreen_PC");
}
void OnlineScreensFallback::PushOnlineEntryScreen() {
  static bool s_bSaid = false;
  OnlineScreenNotBuilt(s_bSaid, "XboxLiveScreen");
}
void OnlineScreensFallback::PushConnectionChoiceScreen() {
  static bool s_bSaid = false;
  OnlineScreenNotBuilt(s_bSaid, "WiFiSelectScreen");
}
void OnlineScreensFallback::PushWarZoneMatchSetUp() {
  static bool s_bSaid = false;
  OnlineScreenNotBuilt(s_bSaid, "WarZoneMatchSetUp");
}
void OnlineScreensFallback::PushPCMultiPlayerScreen() {
  static bool s_bSaid = false;
  OnlineScreenNotBuilt(s_bSaid, "PCMultiPlayerScreen");
}
void OnlineScreensFallback::PushSteamLobbyScreen() {
  static bool s_bSaid = false;
  OnlineScreenNotBuilt(s_bSaid, "SteamLobbyScreen");
}
bool OnlineScreensFallback::SteamLobbyScreenExists() { return false; }
void OnlineScreensFallback::LobbySchemeChanged() {}
void OnlineScreensFallback::SubmitLeaderboardData() {
  static bool s_bSaid = false;
  OnlineOffline(s_bSaid, "the Steam leaderboards");
}
void OnlineScreensFallback::OfferSurvivalHighScore(uint32_t, uint32_t) {
  static bool s_bSaid = false;
  OnlineOffline(s_bSaid, "the Steam statistics");
}
bool OnlineScreensFallback::StartBoardSnapshotDownloads(uint64_t) {
  static bool s_bSaid = false;
  OnlineOffline(s_bSaid, "The board snapshot download");
  // False means nothing was started, and AreBoardSnapshotDownloadsBusy agrees, so a caller that
  // polls it does not wait.
  return false;
}
bool OnlineScreensFallback::AreBoardSnapshotDownloadsBusy() { return false; }
void OnlineScreensFallback::PushBoardSnapshotScreen() {
  static bool s_bSaid = false;
  OnlineScreenNotBuilt(s_bSaid, "WiFiBoardSnapshotLoadScreen");
}
bool OnlineScreensFallback::StartStatsSummary(uint64_t) {
  static bool s_bSaid = false;
  OnlineOffline(s_bSaid, "The statistics summary");
  return false;
}
