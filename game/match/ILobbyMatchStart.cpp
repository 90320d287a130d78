/*
 * Defines the lobby match start slot over a file-local fallback object.
 */
#include "match/ILobbyMatchStart.h"

namespace {
LobbyMatchStartFallback l_fallback;
}  // namespace

GameInterfaceSlot<ILobbyMatchStart> g_LobbyMatchStart("ILobbyMatchStart", l_fallback);
