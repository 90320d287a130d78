/*
 * Points g_LobbyService at the shared SteamLobbyService object, through the registry handed in.
 */
#include "steamservice/SteamServiceServices.h"

#include "base/ServiceRegistry.h"
#include "steamservice/SteamLobbyService.h"

void RegisterSteamServiceServices(ServiceRegistry& registry) {
  registry.Add(g_LobbyService, &SteamLobbyService::Instance());
}
