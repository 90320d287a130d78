// The frame of the network layer: the three calls through which the game
// drives it (Startup, Update once per logic step, Shutdown), the mode it
// runs in, and the well-known handles the game's screens share. Startup(1)
// runs infrastructure mode with a service root; any other mode runs ad hoc.
// Shutdown does not wait: the root finishes its clean-up on later updates,
// so callers pump Update until net::matron.IsDead().
#pragma once

#include <cstdint>

#include "net/hFinder.h"
#include "net/hGamer.h"
#include "net/hSession.h"
#include "net/tMatron.h"

namespace net {

// The service root, the local gamer, the match finder and the session;
// empty at program start and never destroyed.
extern hMatron& matron;
extern hGamer& gamer;
extern hFinder& finder;
extern hSession& session;

// The debug trail's size: the spooler installed at start-up keeps the
// layer's diagnostic text in it (and writes it to the engine log).
constexpr uint32_t kTrailSize = 1048576;

// Nothing while net::matron holds a root. Otherwise sets up the
// diagnostics (global level 3, "net::tBitDemon" and "net::tSession" 3, the
// trail spooler), installs the engine allocator as the memory hooks and
// clears the task list's kill flag; mode 1 starts the service root (title
// 4893), any other mode starts the ad-hoc transport; last the trail is
// emptied.
void Startup(int32_t mode);
// Steps every task, releases a dead root, and pumps the ad-hoc transport.
void Update();
// Mode 0; lets go of the gamer, finder and session, asks the root to stop,
// stops the ad-hoc transport and lets go of the setup and diagnostics.
void Shutdown();
// Mode 1 (infrastructure), mode -1 (ad hoc).
bool IsInfra();
bool IsAdhoc();
int32_t GetMode();

// The trail's text and the bytes in use.
const char* GetTrail();
uint32_t GetTrailSize();

}  // namespace net
