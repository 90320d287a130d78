// The entry points of our Steam layer: start-up from the environment
// (ZYM_STEAM_HUB "host:port" and ZYM_STEAM_USER, the user's name), the
// callback pump, shut-down, listener registration and the interface
// accessors. The accessors and registrations act on the current client; a
// process may hold several clients (SteamContext) and switch between them.
#pragma once

#include <cstdint>

#include "steam/ISteamClient.h"
#include "steam/ISteamFriends.h"
#include "steam/ISteamMatchmaking.h"
#include "steam/ISteamNetworking.h"
#include "steam/ISteamUser.h"
#include "steam/ISteamUserStats.h"
#include "steam/ISteamUtils.h"
#include "steam/SteamTypes.h"

class CCallbackBase;

// Connects to the hub named by the environment and signs in; false when the
// variables are missing, the hub does not answer or refuses the name. True
// at once while the client it made is connected; a client whose hub was
// lost is replaced by a new sign-in, which keeps its callback listeners and
// warning hook.
bool SteamAPI_Init();
// The same without holding the caller up, for menus that retry it while
// the hub is away: true at once while a client is connected; otherwise the
// first call starts the connection on a thread of its own and returns
// false, as do the calls while it is under way; the first call after it
// reached the hub signs in (true when the hub takes the name).
bool SteamAPI_TryInit();
// Delivers everything that arrived since the last call, on the calling
// thread: callbacks to their listeners, call results to theirs.
void SteamAPI_RunCallbacks();
// Closes the connection and forgets the client made by SteamAPI_Init (a
// connection SteamAPI_TryInit started is waited for and closed).
void SteamAPI_Shutdown();
void SteamAPI_RegisterCallback(CCallbackBase* pCallback, int iCallback);
void SteamAPI_UnregisterCallback(CCallbackBase* pCallback);
void SteamAPI_RegisterCallResult(CCallbackBase* pCallback, SteamAPICall_t hAPICall);
void SteamAPI_UnregisterCallResult(CCallbackBase* pCallback, SteamAPICall_t hAPICall);

// Lockstep with the hub's other stepping clients (a hub started for tests;
// SteamContext): the current client joins with a window of steps; before
// each logic step the caller waits for its go (the messages that arrive
// meanwhile are applied in order, as SteamAPI_RunCallbacks would), and
// after it reports it. False, and nothing waits, without a client. The
// wait with a time-out says whether the go came (true without a client).
// A client that says it is idle, waiting for another client to act, is
// held while every stepping client is idle.
bool SteamAPI_StartStepping(uint32_t window);
void SteamAPI_WaitForStep();
bool SteamAPI_WaitForStep(uint32_t timeoutMs);
void SteamAPI_StepDone();
void SteamAPI_StopStepping();
void SteamAPI_SetStepIdle(bool idle);

// Null while no client is current.
ISteamClient* SteamClient();
ISteamMatchmaking* SteamMatchmaking();
ISteamNetworking* SteamNetworking();
ISteamFriends* SteamFriends();
ISteamUser* SteamUser();
ISteamUtils* SteamUtils();
ISteamUserStats* SteamUserStats();
