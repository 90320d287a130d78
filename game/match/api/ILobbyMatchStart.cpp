/*
 * Defines the global g_LobbyMatchStart slot, backed by its file-local fallback object.
 */
#include "match/api/ILobbyMatchStart.h"

namespace {
LobbyMatchStartFallback l_theLobbyMatchStartFallback;
}  // namespace

GameInterfaceSlot<ILobbyMatchStart> g_LobbyMatchStart("ILobbyMatchStart", l_theLobbyMatchStartFallback);
