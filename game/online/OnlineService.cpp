#include "online/OnlineService.h"

#include "online/NetSteam.h"

OnlineService& OnlineService::Instance() {
  static OnlineService s_service;
  return s_service;
}

void OnlineService::NetSteamTick(uint32_t ms) { NetSteam::GetInstance()->Tick(ms); }

void OnlineService::NetSteamShutDown() { NetSteam::ShutDown(); }

uint32_t OnlineService::GetSteamGameStyle() { return (uint32_t)NetSteam::GetInstance()->GetGameStyle(); }

bool OnlineService::HasAcceptedInvitation() { return NetSteam::GetInstance()->HasAcceptedInvitation(); }
