/*
 * Hands the registration class of each online screen and helper to ZymClassManager in one pass.
 * Each entry comes from a GetRegistrationClass function declared in that class's own header, so a
 * new class needs both an include above and a line in RegisterOnlineClasses. No screen is pushed
 * here; that is left to the ScreenStackPush calls of the services.
 */
#include "online/OnlineClasses.h"

#include "XBase/ZymClassManager.h"
#include "online/ChatMan.h"
#include "online/ChatScreen.h"
#include "online/CurrentGamesScreen_PC.h"
#include "online/CustomMatchSetUp.h"
#include "online/DownloadScreen.h"
#include "online/GameshareScreen.h"
#include "online/LeaderboardsScreen_PC.h"
#include "online/PCMultiPlayerScreen.h"
#include "online/QuickMatchSetUp.h"
#include "online/SteamFriendSelectScreen.h"
#include "online/SteamLobbyList.h"
#include "online/SteamLobbyScreen.h"
#include "online/SteamMatchSetup.h"
#include "online/UserProfileClanScreen.h"
#include "online/VoiceChatScreen.h"
#include "online/WarZoneMatchSetUp.h"
#include "online/WiFiBoardAwardsScreen.h"
#include "online/WiFiBoardRankSelectScreen.h"
#include "online/WiFiBoardSelectScreen.h"
#include "online/WiFiBoardSetupScreen.h"
#include "online/WiFiBoardSnapshotLoadScreen.h"
#include "online/WiFiBoardSnapshotSaveScreen.h"
#include "online/WiFiBoardSnapshotViewScreen.h"
#include "online/WiFiBoardSummaryScreen.h"
#include "online/WiFiBoardViewerScreen.h"
#include "online/WiFiFindGamesScreen.h"
#include "online/WiFiFindSetupScreen.h"
#include "online/WiFiGameTypeSelectScreen.h"
#include "online/WiFiHostSetupScreen.h"
#include "online/WiFiLobbyScreen.h"
#include "online/WiFiMatchDetailsScreen.h"
#include "online/WiFiMultiplayerScreen.h"
#include "online/WiFiSelectScreen.h"
#include "online/WifiPlayerLobbyScreen.h"
#include "online/WifiRankedLobbyScreen.h"
#include "online/XboxLiveMatchSetUp.h"
#include "online/XboxLiveScreen.h"

// Naming each function here also makes the linker bring in that class's object file when the code
// sits in a static library, which a self-registering object alone wouldn't ensure. Nothing
// remembers an earlier call, so a second one would hand the same classes over again.
void RegisterOnlineClasses() {
  ZymClassManager::RegisterClass(ChatMan_GetRegistrationClass());
  // OnlineScreensService pushes this one as its leaderboards screen.
  ZymClassManager::RegisterClass(LeaderboardsScreen_PC_GetRegistrationClass());
  ZymClassManager::RegisterClass(VoiceChatScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(ChatScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WiFiGameTypeSelectScreen_GetRegistrationClass());
  // This one is opened through Create with a parent screen and a match, not through a push, and
  // reports itself open by a global flag.
  ZymClassManager::RegisterClass(WiFiMatchDetailsScreen_GetRegistrationClass());
  // OnlineScreensService tests this class's instance pointer before passing on a scheme change.
  ZymClassManager::RegisterClass(SteamLobbyScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(SteamFriendSelectScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(SteamLobbyList_GetRegistrationClass());
  ZymClassManager::RegisterClass(CurrentGamesScreen_PC_GetRegistrationClass());
  ZymClassManager::RegisterClass(WiFiBoardSnapshotViewScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WiFiBoardRankSelectScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WiFiBoardSelectScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WiFiBoardSetupScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WiFiBoardViewerScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WiFiBoardAwardsScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WiFiBoardSummaryScreen_GetRegistrationClass());
  // The load screen is pushed with the snapshot files that OnlineScreensService downloaded, so it
  // takes an argument the other pushes from that service don't have.
  ZymClassManager::RegisterClass(WiFiBoardSnapshotLoadScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WiFiBoardSnapshotSaveScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(DownloadScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(GameshareScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileClanScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WiFiFindSetupScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WiFiFindGamesScreen_GetRegistrationClass());
  // OnlineFrontEndService pushes this as the open lobby; the player and ranked lobbies below are
  // separate classes with their own registration.
  ZymClassManager::RegisterClass(WiFiLobbyScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WifiPlayerLobbyScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WifiRankedLobbyScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(XboxLiveMatchSetUp_GetRegistrationClass());
  ZymClassManager::RegisterClass(CustomMatchSetUp_GetRegistrationClass());
  ZymClassManager::RegisterClass(QuickMatchSetUp_GetRegistrationClass());
  // The match set-ups are registered one by one, even where they serve similar menus, because each
  // has its own registration class.
  ZymClassManager::RegisterClass(WarZoneMatchSetUp_GetRegistrationClass());
  // The online menus: connection choice, hub, entry and host set-up.
  ZymClassManager::RegisterClass(WiFiSelectScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WiFiMultiplayerScreen_GetRegistrationClass());
  // OnlineScreensService pushes this as the online entry screen, while the connection choice is
  // WiFiSelectScreen.
  ZymClassManager::RegisterClass(XboxLiveScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WiFiHostSetupScreen_GetRegistrationClass());
  // The Steam match set-up and multiplayer menu.
  ZymClassManager::RegisterClass(SteamMatchSetup_GetRegistrationClass());
  ZymClassManager::RegisterClass(PCMultiPlayerScreen_GetRegistrationClass());
}
