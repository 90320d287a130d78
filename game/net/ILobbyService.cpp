/*
 * Defines the global g_LobbyService slot, backed by a file-local fallback.
 */
#include "net/ILobbyService.h"

#include "net/LobbyServiceFallback.h"

namespace {
LobbyServiceFallback l_fallback;
}  // namespace

GameInterfaceSlot<ILobbyService> g_LobbyService("ILobbyService", l_fallback);
