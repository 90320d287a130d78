// ShellHooks: the links from the application object to the services that
// live outside this area: the Steam client library and the Steam service,
// the network layer, the leaderboards, the rendering hooks of the
// landscape and the custom drawing, the HUD manager and the resource
// callbacks of the landscape, the custom drawing and the particles. Each
// service fills its entries when it starts and clears them when it stops;
// an empty entry means the service is not there, and the application then
// does what the comment beside the entry says.
#pragma once

#include <cstdint>

class XGraphicalResourceManager;

struct ShellHooks {
  // ---- Steam client library -------------------------------------------
  // SteamAPI_Init: true when the library started (empty: it never starts,
  // and the game runs without the Steam features).
  bool (*SteamInit)() = nullptr;
  // Installs the warning hook that the library's messages reach with their
  // severity (empty: no messages arrive).
  void (*SteamSetWarningHook)(void (*pHook)(int severity, const char* pText)) = nullptr;
  // SteamAPI_RunCallbacks and SteamAPI_Shutdown (empty: nothing).
  void (*SteamRunCallbacks)() = nullptr;
  void (*SteamShutdown)() = nullptr;
  // NetSteam::Tick with the engine's millisecond clock and
  // NetSteam::ShutDown (empty: nothing).
  void (*NetSteamTick)(uint32_t ms) = nullptr;
  void (*NetSteamShutDown)() = nullptr;
  // SteamLeaderboards::RetrieveLeaderboardData (empty: nothing).
  void (*RetrieveLeaderboardData)() = nullptr;

  // ---- Network layer --------------------------------------------------
  // net::Shutdown, net::Update and whether its match maker reports itself
  // dead (empty NetIsDead: it is dead at once).
  void (*NetShutdown)() = nullptr;
  void (*NetUpdate)() = nullptr;
  bool (*NetIsDead)() = nullptr;

  // ---- Drawing --------------------------------------------------------
  // PCLandscape::AddRenderingHook and CustomDraw::AddRenderingHook, run
  // before the cameras are set up again (empty: nothing).
  void (*AddRenderingHooks)() = nullptr;
  // Registers the landscape and custom-draw resource callbacks
  // ("LandscapeCreate" ... "CustomDrawInstance") with the graphical resource
  // manager (empty: only "ConvertMesh" and the particle callbacks are
  // registered).
  void (*RegisterResourceCallbacks)(XGraphicalResourceManager* pGrm) = nullptr;
  // HudMan2::OnEvent on the HUD manager when it exists (empty: there is no
  // HUD manager).
  void (*SendHudEvent)(uint32_t event) = nullptr;
};

extern ShellHooks g_ShellHooks;
