/*
 * Defines the Steam lobby screen slot and the file-local fallback it is given.
 */
#include "match/ISteamLobbyScreen.h"

#include "match/SteamLobbyScreenFallback.h"

namespace {
SteamLobbyScreenFallback l_steamLobbyScreenFallback;
}  // namespace

GameInterfaceSlot<ISteamLobbyScreen> g_SteamLobbyScreen("ISteamLobbyScreen", l_steamLobbyScreenFallback);
