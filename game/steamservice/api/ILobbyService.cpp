/*
 * Defines the lobby slot after its fallback object, so the fallback is constructed first.
 */
#include "steamservice/api/ILobbyService.h"

#include "steamservice/api/LobbyServiceFallback.h"

namespace {
LobbyServiceFallback l_theLobbyServiceFallback;
}  // namespace

GameInterfaceSlot<ILobbyService> g_LobbyService("ILobbyService", l_theLobbyServiceFallback);
