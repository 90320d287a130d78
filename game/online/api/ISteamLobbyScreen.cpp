/*
 * Defines the global slot and, before it, the default object its constructor takes.
 */
#include "online/api/ISteamLobbyScreen.h"

#include "online/api/SteamLobbyScreenFallback.h"

namespace {
SteamLobbyScreenFallback l_steamLobbyScreenFallback;
}  // namespace

GameInterfaceSlot<ISteamLobbyScreen> g_SteamLobbyScreen("ISteamLobbyScreen", l_steamLobbyScreenFallback);
