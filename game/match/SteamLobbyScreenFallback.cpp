/*
 * Handing over the session does nothing in this fallback.
 */
#include "match/SteamLobbyScreenFallback.h"

void SteamLobbyScreenFallback::HandOverSession() {}
