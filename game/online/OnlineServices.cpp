/*
 * Pairs nine global service slots with the single instance of the class that answers each, through
 * the registry it is given. Code that uses a slot then needs only the interface, and not the class
 * behind it.
 */
#include "online/OnlineServices.h"

#include "base/ServiceRegistry.h"
#include "online/BoardSocialService.h"
#include "online/LobbyService.h"
#include "online/MatchDriverService.h"
#include "online/NetworkedMatchService.h"
#include "online/OnlineAccountService.h"
#include "online/OnlineFrontEndService.h"
#include "online/OnlineScreensService.h"
#include "online/OnlineService.h"
#include "online/SteamLobbyScreenService.h"

void RegisterOnlineServices(ServiceRegistry& registry) {
  registry.Add(g_Network, &OnlineService::Instance());
  // OnlineService::NetShutdown releases this service's handles through Instance(), not through the
  // slot, so another object registered here would not be released there.
  registry.Add(g_OnlineScreens, &OnlineScreensService::Instance());
  registry.Add(g_Lobby, &LobbyService::Instance());
  registry.Add(g_OnlineAccount, &OnlineAccountService::Instance());
  registry.Add(g_NetworkedMatch, &NetworkedMatchService::Instance());
  registry.Add(g_SteamLobbyScreen, &SteamLobbyScreenService::Instance());
  registry.Add(g_MatchDriver, &MatchDriverService::Instance());
  registry.Add(g_BoardSocial, &BoardSocialService::Instance());
  registry.Add(g_OnlineFrontEnd, &OnlineFrontEndService::Instance());
}
