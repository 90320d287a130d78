/*
 * Answers the session hand-over with an empty body, changing no state.
 */
#include "online/api/SteamLobbyScreenFallback.h"

void SteamLobbyScreenFallback::HandOverSession() {}
