// OnlineService: the network layer's answers to INetwork (NetworkService)
// with the Steam service's: its tick and shut-down for the application, and
// the lobby's game style and the accepted overlay invitation for the game
// flow. The program's composition registers Instance() in g_Network.
#pragma once

#include "net/NetworkService.h"

class OnlineService : public NetworkService {
 public:
  static OnlineService& Instance();

  // NetSteam::Tick.
  void NetSteamTick(uint32_t ms) override;
  // NetSteam::ShutDown.
  void NetSteamShutDown() override;
  // NetSteam::GetGameStyle.
  uint32_t GetSteamGameStyle() override;
  // NetSteam::HasAcceptedInvitation.
  bool HasAcceptedInvitation() override;
};
